// GDATAWINDOW: the graphics form window embedded in its owner (the main window's form sits in the
// shell's canvas), or a window of its own without owner; background colour number 7. The form
// protocol: gFormWindow.h.
#pragma once

#include "kartovia/graphics/windows/gFormWindow.h"

namespace kv {

class GDATAWINDOW : public GFormWindowBase {
 public:
  // The window of the layout table (none: a window without controls).
  explicit GDATAWINDOW(platform::ui::Window* owner, const platform::ui::FormLayout* resource = nullptr);
  // The form never scrolls: its canvas is the window's.
  GDATAWINDOW& DISABLESCROLLBARS() { return *this; }

 protected:
  void beforePaintNew() override { DISABLESCROLLBARS(); }
};

}  // namespace kv
