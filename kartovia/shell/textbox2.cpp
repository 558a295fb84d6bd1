#include "kartovia/shell/textbox2.h"

namespace kv::shell {

namespace ui = platform::ui;

TEXTBOX2::TEXTBOX2(const ui::Window* owner, std::string caption, std::string text, unsigned type,
                   std::string thirdButton)
    : request_(owner, std::move(caption), std::move(text), type | ui::MB_YESNOCANCEL, std::move(thirdButton)) {}

int TEXTBOX2::SHOW() const { return ui::userDialogs().messageBox(request_); }

}  // namespace kv::shell
