// Windows and controls that hold other windows: the client area of an MDI frame, the split
// window whose panes hold windows, and the tab control whose pages are windows.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QMdiArea>
#include <QPointer>
#include <QTabWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QMdiSubWindow;
class QSplitter;

namespace platform::ui {

// The client area of an MDI frame: child windows in frames of their own that the user moves,
// sizes, maximises and minimises inside it. It draws nothing of its own beyond its background.
class MdiClient : public QMdiArea {
 public:
  explicit MdiClient(QWidget* parent = nullptr);
  // Takes the window in as a child in a frame of its own and shows it.
  QMdiSubWindow* addChild(Window& window);
  // The child windows, in the order they were taken in.
  std::vector<Window*> childWindows() const;
  // The frame of a child window (null for a window that is none).
  QMdiSubWindow* frameOf(const Window& child) const;
  // Whether the child is maximised inside the client area.
  bool isZoomed(const Window& child) const;
};

// A window whose canvas is split into panes, columns x rows, each of which may hold a window. The
// bars between the panes can be dragged: those between columns when the first option is on, those
// between rows when the second is. The alignment code is kept for the window's users.
class SplitWindow : public Window {
 public:
  explicit SplitWindow(Window* owner, bool columnBarsMove = true, bool rowBarsMove = true, int alignment = 2);

  // Columns (width) and rows (height); 1 x 1 at first. Windows in panes beyond the new layout are
  // handed back to the split window's canvas, hidden.
  Extent paneLayout() const { return layout_; }
  void setPaneLayout(Extent columnsAndRows);
  // Pane n counts from 1, row by row from the top left. Null for an empty pane or another number.
  Window* paneClient(int pane) const;
  // Puts the window into pane n (null empties it) and shows it; from then on it belongs to the
  // split window (Qt deletes it with it).
  void setPaneClient(Window* window, int pane);
  int alignment() const { return alignment_; }
  // Lays the panes out over the canvas.
  void layoutPanes();

 protected:
  // The split window's resize handling: lays the panes out.
  void canvasResized() override { layoutPanes(); }
  // The left mouse button went up on a bar between panes: a drag may have ended.
  virtual void onSplitBarReleased() {}

 private:
  class Splitter;
  void rebuild();
  QWidget* paneHolder(int pane) const;

  Extent layout_{1, 1};
  bool columnBarsMove_;
  bool rowBarsMove_;
  int alignment_;
  QSplitter* rows_ = nullptr;
  std::vector<QWidget*> holders_;
  std::vector<QPointer<Window>> clients_;
};

// A tab control: a row of tabs over a display area that shows the page of the selected tab, each
// page a window. A selection by the user reaches the owner as onControlSelection; selecting from
// code reports nothing.
class TabControl : public QTabWidget, public Control {
 public:
  // The owner alignment by which the control fills its owner's canvas and follows its size.
  static constexpr int kFillOwner = 10;

  TabControl(Window& owner, int id, Point origin, Extent size, std::uint32_t style = WS_CHILD | WS_VISIBLE,
             std::uint32_t exStyle = 0);
  std::string text() const override { return {}; }
  void setText(std::string_view) override {}

  // Appends a tab showing the window as its page; returns the tab's index.
  int appendTab(std::string_view caption, Window& page);
  // The page of the selected tab (null when there is none or it holds no window).
  Window* selectedTabPage() const;
  // The selected tab, counted from 0; -1 when there is none.
  int selectedTab() const { return currentIndex(); }
  void selectTab(int index);
  // The window that holds the pages.
  QWidget& formSurface() const;
  // A window rectangle of the control, in screen pixels, turned into its display area (the page
  // area within those bounds).
  QRect displayAreaOf(const QRect& windowRect) const;
  // kFillOwner: the control covers its owner's canvas from now on; other codes leave it in place.
  void setOwnerAlignment(int code);
  int ownerAlignment() const { return alignment_; }

 protected:
  bool hasCaption() const override { return false; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool programmatic_ = false;
  int alignment_ = 0;
};

}  // namespace platform::ui
