// What every single-line edit and every text control of the program reports to the window that
// owns it, when that window implements the receiver (a dynamic_cast on the owner at each event):
//
//   a key pressed in a single-line edit (every key but Ctrl, Tab and Enter)  TASTEKEYBOARD
//   Enter released in a single-line edit (Ctrl always false)                 TASTEKEYBOARD
//   the left button released over a single-line edit                         TASTEGEDRMOUSE with the
//                                                                            control under the cursor
//   Tab released in any control (it arrives at the one that took the focus)  STATUSDESC
//
// The control handles the key or click itself first, then the owner hears of it; a press of Tab
// or Enter belongs to the window's keyboard navigation, so Enter reaches the owner once, on its
// release. Ctrl is read from the key event's modifiers: a program-wide Ctrl-down flag kept by
// edits alone would stay set after a release of Ctrl elsewhere and turn plain keys into
// shortcuts.
//
// An owner may take a key instead of the edit (replacesEditKey): the edit then does not run its
// own handling of it, so that the owner's cut, copy and paste do not come on top of the edit's.
//
// No Qt here: the interfaces only name the control.
#pragma once

#include <string>

namespace platform::ui {

class Control;

class TastekeyboardReceiver {
 public:
  virtual ~TastekeyboardReceiver() = default;
  // The edit's name, Ctrl held, the Windows key code, the key's text.
  virtual void TASTEKEYBOARD(const std::string& name, bool ctrl, int keyCode, const std::string& character) = 0;
  // True when the owner handles the key in place of the edit's own handling.
  virtual bool replacesEditKey(const std::string& name, bool ctrl, int keyCode) const {
    (void)name, (void)ctrl, (void)keyCode;
    return false;
  }
};

class TastegedrmouseReceiver {
 public:
  virtual ~TastegedrmouseReceiver() = default;
  // The control under the mouse cursor when the left button was released over one of the
  // owner's edits (an edit keeps the mouse while the button is down, so it need not be that edit).
  virtual void TASTEGEDRMOUSE(Control& control) = 0;
};

class StatusdescReceiver {
 public:
  virtual ~StatusdescReceiver() = default;
  // The control that Tab has just brought the focus to.
  virtual void STATUSDESC(Control& control) = 0;
};

}  // namespace platform::ui
