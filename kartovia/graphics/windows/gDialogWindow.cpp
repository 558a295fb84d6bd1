#include "kartovia/graphics/windows/gDialogWindow.h"

namespace kv {

GDIALOGWINDOW::GDIALOGWINDOW(platform::ui::Window* owner, const platform::ui::FormLayout* resource, bool modal)
    : GFormWindowBase(owner, platform::ui::WindowKind::Dialog, resource, 15), modal_(modal) {}

int GDIALOGWINDOW::SHOW() {
  if (modal_) return showModal();
  showWindow();
  return 0;
}

}  // namespace kv
