#include "kartovia/graphics/windows/gDataWindow.h"

namespace kv {

GDATAWINDOW::GDATAWINDOW(platform::ui::Window* owner, const platform::ui::FormLayout* resource)
    : GFormWindowBase(owner, owner != nullptr ? platform::ui::WindowKind::Embedded : platform::ui::WindowKind::TopLevel,
                      resource, 7) {}

}  // namespace kv
