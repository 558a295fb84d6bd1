#include "kartovia/graphics/windows/gChildAppWindow.h"

namespace kv {

GCHILDAPPWINDOW::GCHILDAPPWINDOW(platform::ui::Window* owner)
    : GraphicsWindowBase(owner, owner != nullptr ? platform::ui::WindowKind::Embedded : platform::ui::WindowKind::TopLevel) {}

}  // namespace kv
