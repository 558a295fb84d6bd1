// GDIALOGWINDOW: the graphics form window of the tool dialogs and the colour dialog, a dialog
// kept above its owner, modal when asked; background colour number 15. The form protocol:
// gFormWindow.h.
#pragma once

#include "kartovia/graphics/windows/gFormWindow.h"

namespace kv {

class GDIALOGWINDOW : public GFormWindowBase {
 public:
  GDIALOGWINDOW(platform::ui::Window* owner, const platform::ui::FormLayout* resource = nullptr, bool modal = false);
  bool isModal() const { return modal_; }
  // Shows the dialog; a modal one returns when it is closed (with the result given to endModal).
  int SHOW();

 private:
  bool modal_;
};

}  // namespace kv
