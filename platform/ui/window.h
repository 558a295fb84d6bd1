// Windows of the program: top-level windows, dialogs and windows embedded in another window's
// canvas, on Qt Widgets.
//
// A Window is a frame (the QWidget itself) holding an optional menu bar, the canvas and an
// optional status bar, top to bottom. The canvas is the window's client area: the program draws
// on it (paintCanvas) and its controls and embedded windows are children of it.
//
// Coordinates: an origin is the lower-left corner of a window or control in the canvas of its
// owner with the y axis upward (for a top-level window without owner: in the primary screen),
// and sizes are whole pixels. Qt's own geometry (y downward) stays available on the widgets.
//
// Events reach the window as virtual methods (onSizing, onTimer, onControlClicked, ...), which
// subclasses override and which other windows may call to pass an event on (the shell hands its
// sizing to the main window). Live resizes: Linux has no size/move loop, so a run of resize
// (or move) events that the window system reports is one loop, which ends after a short quiet
// period (setSizeMoveQuietPeriod); tests drive it with noteLiveResize(), noteLiveMove() and
// finishSizeMoveLoop(). Only top-level windows see such loops; a window that hosts an embedded
// one passes its own on (onSizing, onExitSizeMove of the child).
//
// Lifetime: an embedded window belongs to its owner's canvas and an owned top-level window to its
// owner (Qt deletes them with it); a window without owner belongs to whoever made it. Closing a
// window hides it; it is deleted by its owner (delete, or deleteLater from inside its events).
// The program calls installQtServices() (qtServices.h) once its QApplication exists.
#pragma once

#include "platform/ui/layout.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMenuBar;
class QTimer;
class QVBoxLayout;
class QEventLoop;

namespace platform::ui {

class Control;
class Window;

// A point with the y axis upward, and a size, in pixels.
struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
struct Extent {
  int width = 0;
  int height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

// What a window or control tells about itself: its name (its identity for the program: the
// language file keys its texts by it, a push button's click calls the owner's command of that
// name), its caption, and a description shown as tooltip and in the status bar.
struct HyperLabel {
  HyperLabel() = default;
  HyperLabel(std::string labelName, std::string labelCaption = {}, std::string labelDescription = {},
             std::string labelHelpContext = {})
      : name(std::move(labelName)),
        caption(std::move(labelCaption)),
        description(std::move(labelDescription)),
        helpContext(std::move(labelHelpContext)) {}
  std::string name;
  std::string caption;
  std::string description;
  std::string helpContext;
  friend bool operator==(const HyperLabel&, const HyperLabel&) = default;
};

// A key as a control saw it: the Windows virtual-key code (13 Enter, 9 Tab, 17 Ctrl, 'A'..'Z',
// '0'..'9', ...), the text it types (UTF-8) and the modifiers held.
struct KeyInfo {
  int keyCode = 0;
  std::string text;
  bool pressed = true;  // false: released
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool autoRepeat = false;
};
// The Windows virtual-key code of a Qt key (0 for keys without one).
int windowsKeyCode(int qtKey);

// A mouse button pressed or released on a window's canvas.
struct MouseEvent {
  enum : int { Left = 1, Right = 2, Middle = 3 };
  Point position;  // canvas pixels, y upward
  int button = Left;
  bool isLeftButton() const { return button == Left; }
};

// Where descriptions of the control under the cursor go: the shell's status bar installs itself.
class StatusDescriptionTarget {
 public:
  virtual ~StatusDescriptionTarget() = default;
  virtual void showDescription(std::string_view text) = 0;
};
StatusDescriptionTarget* statusDescriptionTarget();
// Installs the target (not owned); null removes it. Returns the one installed before.
StatusDescriptionTarget* setStatusDescriptionTarget(StatusDescriptionTarget* target);

enum class WindowKind {
  Embedded,  // a child window in the owner's canvas (needs an owner)
  TopLevel,  // a window of its own on the desktop, kept above its owner when it has one
  Dialog,    // a dialog window, kept above its owner; modal through showModal()
};

class Window : public QWidget {
  Q_OBJECT

 public:
  Window(Window* owner, WindowKind kind);
  ~Window() override;

  Window* owner() const { return owner_; }
  WindowKind kind() const { return kind_; }
  // The client area: parent of the controls and of embedded windows.
  QWidget& canvas() { return *canvas_; }
  const QWidget& canvas() const { return *canvas_; }

  // ---- geometry ----
  // The whole window (menu bar, canvas and status bar; without the window manager's frame).
  Extent windowSize() const;
  void setWindowSize(Extent size);
  // The canvas (client area) size; setCanvasSize resizes the window to give the canvas that size.
  Extent canvasSize() const;
  void setCanvasSize(Extent size);
  // The lower-left corner in the owner's canvas (or the primary screen), y upward.
  Point origin() const;
  void setOrigin(Point origin);
  // Places the window in screen (or, embedded, owner canvas) pixels from the top left.
  void moveOnScreen(int x, int y, int width, int height);
  // The canvas rectangle, y downward, of a box given by its lower-left corner (y upward) and size.
  PixelRect canvasRectOf(Point origin, Extent size) const;
  Point originOf(const PixelRect& canvasRect) const;

  // ---- state ----
  void showWindow();  // shows the window (restoring a minimised one)
  void hideWindow();
  bool isShown() const;  // the canvas is visible on the screen
  bool isMinimizedWindow() const;
  void minimizeWindow();
  void restoreWindow();
  void maximizeWindow();
  bool isMaximizedWindow() const;
  bool isOnTop() const;
  void setOnTop(bool on);
  // Raises the window above the others and activates it.
  void bringToTop();
  // Whether the user may close the window from its caption (the close box); while off, close
  // requests of the window system are refused.
  bool closeBoxEnabled() const { return closeBox_; }
  void setCloseBoxEnabled(bool on);
  void setCaption(std::string_view caption);
  std::string caption() const;
  // Asks the window to close: queryClose(), then onClose() and the window hides. True when it
  // closed.
  bool requestClose();
  // Shows the window modally and returns when it is closed or endModal() is called, with the
  // result given to endModal (0 when it was closed).
  int showModal();
  void endModal(int result);
  bool isModalRunning() const { return modalLoop_ != nullptr; }

  // ---- menu and status bar ----
  // The window takes the widgets over; a menu bar lies above the canvas, a status bar below it.
  void setMenuBar(QMenuBar* menuBar);
  QMenuBar* menuBar() const { return menuBar_; }
  void setStatusBar(QWidget* statusBar);
  QWidget* statusBar() const { return statusBar_; }

  // ---- hyperlabel, dialog units, tooltips ----
  const HyperLabel& hyperLabel() const { return hyperLabel_; }
  void setHyperLabel(HyperLabel label) { hyperLabel_ = std::move(label); }
  // The base units of the window's dialog font (set by buildForm).
  const DialogBaseUnits& dialogBaseUnits() const { return baseUnits_; }
  void setDialogBaseUnits(const DialogBaseUnits& units) { baseUnits_ = units; }
  // Whether the controls show their descriptions as tooltips (on for a new window).
  bool toolTipsShown() const { return toolTips_; }
  void setToolTipsShown(bool on);

  // ---- controls ----
  // The window's controls in creation order (the stacking order).
  const std::vector<Control*>& controls() const { return controls_; }
  Control* controlById(int id) const;
  // By hyperlabel name, compared without regard to case.
  Control* controlByName(std::string_view name) const;
  // The shown control the mouse rests on, or null.
  Control* controlUnderMouse() const;

  // ---- commands: the handlers that controls and menus name ----
  void bindCommand(std::string name, std::function<void()> handler);
  // Names compare without regard to case.
  bool implementsCommand(std::string_view name) const;
  // Calls the handler; false when there is none.
  bool invokeCommand(std::string_view name);

  // ---- timers by id ----
  // Starts or restarts timer `id` with the period; 0 stops it. Every tick calls onTimer(id).
  void setTimer(int id, unsigned milliseconds);
  unsigned timerPeriod(int id) const;

  // ---- size/move loop ----
  void noteLiveResize();
  void noteLiveMove();
  // Ends a running loop now (onExitSizeMove); nothing when none runs.
  void finishSizeMoveLoop();
  bool inSizeMoveLoop() const { return inSizeMoveLoop_; }
  static void setSizeMoveQuietPeriod(std::chrono::milliseconds period);
  static std::chrono::milliseconds sizeMoveQuietPeriod();

  // ---- events (override; call the base where it does something) ----
  virtual void onSizing() {}              // a live resize step
  virtual void onExitSizeMove() {}        // the end of a size/move loop
  virtual void onRestoreOrMaximize() {}   // restored from minimised, or maximised
  virtual void onActivate() {}            // the window became the active one
  virtual void onDeactivate() {}
  virtual void onTimer(int id) { (void)id; }
  // Check box or radio button clicked by the user.
  virtual void onControlClicked(Control& control) { (void)control; }
  // A push button clicked (by mouse or key) whose name names no command.
  virtual void onButtonWithoutCommand(Control& control) { (void)control; }
  // The user chose an entry of a combo box or list box.
  virtual void onControlSelection(Control& control) { (void)control; }
  virtual void onControlDoubleClicked(Control& control) { (void)control; }
  // A control gained or lost the keyboard focus.
  virtual void onControlFocus(Control& control, bool gained) { (void)control, (void)gained; }
  // The user moved a slider.
  virtual void onControlScrolled(Control& control) { (void)control; }
  // A key pressed or released in a control (before the control handles it).
  virtual void onControlKey(Control& control, const KeyInfo& key) { (void)control, (void)key; }
  // The left mouse button pressed on a control.
  virtual void onControlMouseDown(Control& control) { (void)control; }
  // The mouse entered a control: shows its description in the status bar (statusDescriptionTarget).
  virtual void onControlHovered(Control& control);
  // A control was enabled (Control::enable).
  virtual void onControlEnabled(Control& control) { (void)control; }
  // A radio button's check state was set (by the user or by code).
  virtual void onRadioChecked(Control& control) { (void)control; }
  // A mouse button pressed or released on the canvas (not on a control).
  virtual void onMouseButtonDown(const MouseEvent& event) { (void)event; }
  virtual void onMouseButtonUp(const MouseEvent& event) { (void)event; }
  // A close was asked for; false keeps the window open.
  virtual bool queryClose() { return true; }
  // The window closes (after queryClose agreed).
  virtual void onClose() {}

 protected:
  // Paints the canvas; the default leaves it to the canvas's background colour.
  virtual void paintCanvas(QPaintEvent& event);
  virtual void canvasResized() {}

  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class Control;
  friend class CanvasWidget;
  void addControl(Control* control);
  void removeControl(Control* control);
  QRect referenceArea() const;  // global pixels (embedded: the owner's canvas, local)
  int extraHeight() const;
  void setWindowHint(Qt::WindowType hint, bool on);

  Window* owner_;
  WindowKind kind_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* canvas_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QWidget* statusBar_ = nullptr;
  HyperLabel hyperLabel_;
  DialogBaseUnits baseUnits_;
  bool toolTips_ = true;
  bool closeBox_ = true;
  std::vector<Control*> controls_;
  struct Command {
    std::string name;
    std::function<void()> handler;
  };
  std::vector<Command> commands_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  QTimer* sizeMoveTimer_ = nullptr;
  bool inSizeMoveLoop_ = false;
  QEventLoop* modalLoop_ = nullptr;
  Qt::WindowStates lastState_ = Qt::WindowNoState;
};

}  // namespace platform::ui
