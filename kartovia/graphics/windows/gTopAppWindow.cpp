#include "kartovia/graphics/windows/gTopAppWindow.h"

namespace kv {

GTOPAPPWINDOW::GTOPAPPWINDOW(platform::ui::Window* owner)
    : GraphicsWindowBase(owner, platform::ui::WindowKind::TopLevel) {}

}  // namespace kv
