// The controls of the program's windows, on Qt Widgets.
//
// Every control is the Qt widget itself (an Edit is a QLineEdit, ...) and a Control: its id, its
// hyperlabel, its styles from the layout table, its value, its geometry in the owner's canvas
// (origin lower-left, y upward) and the events it reports to its owner Window. A control is
// created as a child of its owner's canvas and belongs to it (Qt deletes it with the window).
//
// Styles (styles.h) a control takes from its table row:
//   all:         WS_VISIBLE (else hidden), WS_DISABLED, WS_TABSTOP (reached by Tab; otherwise
//                only by a click), WS_GROUP (radio groups), WS_EX_RIGHT (text right-aligned)
//   Label:       SS_LEFT (wrapping), SS_CENTER, SS_RIGHT, SS_LEFTNOWORDWRAP, SS_NOPREFIX ('&' is
//                shown as it is; otherwise "&x" shows x and "&&" one '&')
//   Edit:        ES_READONLY, ES_UPPERCASE, ES_LOWERCASE, ES_NUMBER (digits only), ES_PASSWORD,
//                ES_CENTER, ES_RIGHT, ES_MULTILINE (a MultiLineEdit); the text limit of the row
//   ComboBox:    CBS_DROPDOWNLIST (choose only) or CBS_DROPDOWN (editable), CBS_SORT; the height
//                of the row is the height of the opened list, the box keeps its own height
//   ListBox:     LBS_SORT, LBS_MULTIPLESEL, LBS_DISABLENOSCROLL (the scroll bar stays, disabled
//                while every entry fits)
//   CheckBox:    BS_AUTO3STATE / BS_3STATE (three states), BS_LEFTTEXT
//   Slider:      TBS_VERT (vertical), TBS_AUTOTICKS
//   PushButton:  BS_DEFPUSHBUTTON
// Values (what a form's fields read and write): an edit its text, a combo or list box the value
// paired with the chosen entry (NIL when none is chosen), a check box or radio button TRUE or
// FALSE (NIL for the third state), a slider its position, the others their caption.
#pragma once

#include "platform/ui/layout.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

#include "platform/runtime/value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;

namespace platform::ui {

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget& widget() { return *widget_; }
  const QWidget& widget() const { return *widget_; }
  Window& owner() const { return *owner_; }
  int id() const { return id_; }
  ControlKind kind() const { return kind_; }

  // Setting a hyperlabel shows its caption (when not empty) on controls with a caption and its
  // description as the tooltip.
  const HyperLabel& hyperLabel() const { return label_; }
  bool hasHyperLabel() const { return hasLabel_; }
  void setHyperLabel(HyperLabel label);
  // The hyperlabel's name ("" without one).
  const std::string& name() const { return label_.name; }

  // The caption, or the text of an edit (UTF-8).
  virtual std::string text() const = 0;
  virtual void setText(std::string_view text) = 0;
  virtual Value value() const;
  virtual void setValue(const Value& value);

  // Geometry in the owner's canvas. (Names differ from QWidget's so that both stay usable.)
  Point origin() const;
  void setOrigin(Point origin);
  Extent extent() const;
  void setExtent(Extent size);
  PixelRect canvasRect() const;  // y downward
  void setCanvasRect(const PixelRect& rect);

  bool shown() const;  // shown, as far as the control itself is concerned
  void showControl();
  void hideControl();
  bool enabled() const;
  // Enables the control and tells the owner (onControlEnabled).
  void enable();
  void disable();
  bool focused() const;
  void takeFocus();

  std::uint32_t styleBits() const { return style_; }
  std::uint32_t exStyleBits() const { return exStyle_; }
  // Sets or clears style bits and applies them.
  void setStyleBits(std::uint32_t bits, bool on);
  void setExStyleBits(std::uint32_t bits, bool on);

  // The font the control was given by face and points (none until setFontDef).
  const std::optional<FontDef>& fontDef() const { return fontDef_; }
  void setFontDef(const FontDef& font);
  // The text colour (a COLORREF); none: the style's.
  const std::optional<std::uint32_t>& textColor() const { return textColor_; }
  void setTextColor(std::uint32_t colorref);

  // Tooltip from the description while the owner shows tooltips; a caption cut to its place
  // shows whole in it always.
  void updateToolTip();

 protected:
  Control(QWidget* self, Window& owner, int id, ControlKind kind, std::uint32_t style = WS_VISIBLE | WS_CHILD,
          std::uint32_t exStyle = 0);
  // Applies style_ and exStyle_ to the widget (called at creation and on every change).
  virtual void applyStyles();
  virtual void fontChanged() {}
  virtual bool hasCaption() const { return true; }
  // The whole caption while the control shows it cut, else empty.
  virtual QString cutCaption() const { return {}; }

 private:
  class EventHook;
  QWidget* widget_;
  Window* owner_;
  int id_;
  ControlKind kind_;
  HyperLabel label_;
  bool hasLabel_ = false;
  std::uint32_t style_;
  std::uint32_t exStyle_;
  std::optional<FontDef> fontDef_;
  std::optional<std::uint32_t> textColor_;
  EventHook* hook_ = nullptr;
};

// The text a static control shows for a caption: "&x" becomes x and "&&" one '&'.
std::string withoutMnemonics(std::string_view caption);

class Label : public QLabel, public Control {
 public:
  Label(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD, std::uint32_t exStyle = 0);
  std::string text() const override { return caption_; }
  void setText(std::string_view text) override;

 protected:
  void applyStyles() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  QString cutCaption() const override;

 private:
  // Shows shown_, or up to an ellipsis where a line is all its place holds and it is too long.
  void fitCaption();

  std::string caption_;
  QString shown_;        // the caption as the style shows it: mnemonics taken out, line breaks
  bool wraps_ = false;   // the style breaks lines at words
  bool cut_ = false;
};

// A group box: an etched frame with its title at the upper left; nothing else is painted, so a
// window's picture shows through.
class GroupBox : public QGroupBox, public Control {
 public:
  GroupBox(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | BS_GROUPBOX, std::uint32_t exStyle = 0);
  std::string text() const override;
  void setText(std::string_view text) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class Edit : public QLineEdit, public Control {
 public:
  Edit(Window& owner, int id,
       std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, std::uint32_t exStyle = 0);
  std::string text() const override;
  void setText(std::string_view text) override;
  // At most `limit` characters; 0 removes the limit.
  void setTextLimit(int limit);
  int textLimit() const { return limit_; }
  // Typing replaces the character after the cursor instead of inserting.
  void setOverwriteMode(bool on) { overwrite_ = on; }
  bool overwriteMode() const { return overwrite_; }
  bool isReadOnlyEdit() const { return isReadOnly(); }

 protected:
  void applyStyles() override;
  bool hasCaption() const override { return false; }
  void keyPressEvent(QKeyEvent* event) override;
  // An edit keeps its selection while another control has the focus, and a focus the program
  // gives it back (not a click, not Tab) finds the selection as it was. Qt's edit drops it.
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  struct KeptSelection {
    int anchor;
    int cursor;
    QString text;
  };
  int limit_ = 0;
  bool overwrite_ = false;
  std::optional<KeptSelection> kept_;
};

class MultiLineEdit : public QPlainTextEdit, public Control {
 public:
  MultiLineEdit(Window& owner, int id,
                std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE,
                std::uint32_t exStyle = 0);
  std::string text() const override;
  // Line ends "\r\n" and "\n" both break lines.
  void setText(std::string_view text) override;

 protected:
  void applyStyles() override;
  bool hasCaption() const override { return false; }
};

// A combo box or list box entry's text and value.
struct Entry {
  std::string text;
  Value value;
};

class ComboBox : public QComboBox, public Control {
 public:
  ComboBox(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST,
           std::uint32_t exStyle = 0);
  // Entries; changing them or the choice from code reports no selection to the owner.
  void addEntry(std::string_view text, const Value& value);
  void clearEntries();
  void removeEntry(int index);
  int entryCount() const { return count(); }
  Entry entry(int index) const;
  // The chosen entry (0-based), -1 when none is chosen.
  int currentEntry() const { return currentIndex(); }
  void setCurrentEntry(int index);
  // The first entry carrying the value, -1 when none does.
  int findValue(const Value& value) const;
  std::string text() const override;
  // Chooses the entry of that text (or, editable, sets the edit's text).
  void setText(std::string_view text) override;
  Value value() const override;
  // Chooses the first entry that carries the value; nothing changes when none does.
  void setValue(const Value& value) override;

 protected:
  void applyStyles() override;
  bool hasCaption() const override { return false; }
  // Where a pick of the user starts: its popup, a key, the wheel.
  void showPopup() override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The choice as it was when the user's pick began; a pick that leaves it so is no selection.
  struct Choice {
    int index;
    QString text;
  };
  void notePickStart() { pickStart_ = Choice{currentIndex(), currentText()}; }
  std::optional<Choice> pickStart_;
};

class ListBox : public QListWidget, public Control {
 public:
  ListBox(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
          std::uint32_t exStyle = 0);
  void addEntry(std::string_view text, const Value& value);
  void clearEntries();
  int entryCount() const { return count(); }
  Entry entry(int index) const;
  int currentEntry() const;
  void setCurrentEntry(int index);
  int findValue(const Value& value) const;
  std::string text() const override;
  void setText(std::string_view text) override;
  Value value() const override;
  void setValue(const Value& value) override;

 protected:
  void applyStyles() override;
  bool hasCaption() const override { return false; }
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool programmatic_ = false;
};

class PushButton : public QPushButton, public Control {
 public:
  PushButton(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP,
             std::uint32_t exStyle = 0);
  std::string text() const override;
  void setText(std::string_view text) override;

 protected:
  void applyStyles() override;
  // A click: the owner's command named by the button, else onButtonWithoutCommand.
  virtual void clickedByUser();
};

class CheckBox : public QCheckBox, public Control {
 public:
  CheckBox(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX,
           std::uint32_t exStyle = 0);
  std::string text() const override;
  void setText(std::string_view text) override;
  Value value() const override;
  void setValue(const Value& value) override;

 protected:
  void applyStyles() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  QString cutCaption() const override;

 private:
  QString caption_;
};

class RadioButton : public QRadioButton, public Control {
 public:
  RadioButton(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | BS_AUTORADIOBUTTON,
              std::uint32_t exStyle = 0);
  std::string text() const override;
  void setText(std::string_view text) override;
  Value value() const override;
  void setValue(const Value& value) override;
  // Radio buttons of one group exclude each other; a button without a group stands alone.
  void joinGroup(QButtonGroup& group);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  QString cutCaption() const override;

 private:
  QString caption_;
};

class Slider : public QSlider, public Control {
 public:
  Slider(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD | WS_TABSTOP, std::uint32_t exStyle = 0);
  std::string text() const override { return {}; }
  void setText(std::string_view) override {}
  Value value() const override { return Value(QSlider::value()); }
  // Moves the thumb; reports nothing to the owner.
  void setValue(const Value& value) override;
  void setThumbPosition(int position);
  int thumbPosition() const { return QSlider::value(); }

 protected:
  void applyStyles() override;
  bool hasCaption() const override { return false; }

 private:
  bool programmatic_ = false;
};

class Picture : public QLabel, public Control {
 public:
  Picture(Window& owner, int id, std::uint32_t style = WS_VISIBLE | WS_CHILD, std::uint32_t exStyle = 0);
  std::string text() const override { return {}; }
  void setText(std::string_view) override {}
  void setImage(const QImage& image);

 protected:
  bool hasCaption() const override { return false; }
};

}  // namespace platform::ui

Q_DECLARE_METATYPE(platform::Value)
