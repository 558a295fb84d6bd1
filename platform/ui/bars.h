// Bars of the program's windows: the progress bar control, a window's own scroll bars and a
// window's tool bar.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

// A progress bar: a position within a range, shown as the filled part of the bar (range 0 to 100
// until changed). The control is a frame round a QProgressBar (bar()).
class ProgressBar : public QWidget, public Control {
 public:
  ProgressBar(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD, std::uint32_t exStyle = 0);
  std::string text() const override { return {}; }
  void setText(std::string_view) override {}
  Value value() const override { return Value(position()); }
  void setValue(const Value& value) override;

  // A range whose ends are given in either order; the position is kept inside it.
  void setPositionRange(int lowest, int highest);
  int position() const { return bar_->value(); }
  // Moves the bar; a position outside the range is taken as the nearer end of the range.
  void setPosition(int position);
  QProgressBar& bar() const { return *bar_; }

 protected:
  bool hasCaption() const override { return false; }

 private:
  QProgressBar* bar_;
};

// What a window's scroll bar reports: the kind of move and the thumb position after it. Kind 0 is
// the end of a scroll (the user let go of the thumb); every other move is kind 1.
struct ScrollEvent {
  enum : int { End = 0, Moved = 1 };
  bool windowScroll = true;  // the window's own bar, not a scroll bar control
  int type = Moved;
  int position = 0;
};

// A window's own scroll bar, laid along an edge of its canvas by the window; range 0 to 100.
// Moves by the user are reported through the handler; setting the thumb from code reports nothing.
class ScrollBar : public QScrollBar {
 public:
  ScrollBar(Qt::Orientation orientation, QWidget& parent, std::function<void(const ScrollEvent&)> handler);
  int thumbPosition() const { return QScrollBar::value(); }
  void setThumbPosition(int position);
  // The bar's thickness in pixels (what it takes off the window's visible area).
  int thickness() const;

 private:
  std::function<void(const ScrollEvent&)> handler_;
  bool programmatic_ = false;
};

// A window's tool bar. A flat bar shows its buttons without raised edges.
class ToolBar : public QToolBar {
 public:
  explicit ToolBar(QWidget* parent = nullptr);
  bool isFlat() const { return flat_; }
  void setFlat(bool on);
  // Asks for a repaint of the whole bar later.
  virtual void REPAINT() { update(); }

 protected:
  void actionEvent(QActionEvent* event) override;

 private:
  void applyFlat();
  bool flat_ = true;
};

}  // namespace platform::ui
