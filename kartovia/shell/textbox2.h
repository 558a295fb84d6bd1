#pragma once
// TEXTBOX2: a message box with the buttons Yes, No and a third one whose caption the caller
// gives (the main window's question whether the user accepts the map service's notice). The
// replies are IDYES (6), IDNO (7), and IDCANCEL (2) for the third button, Esc and the close box.
// It goes through the user-dialog service (platform::ui::userDialogs()), so tests answer it.

#include <string>

#include "platform/ui/userDialogs.h"

namespace kv::shell {

class TEXTBOX2 {
public:
    // INIT(owner, caption, text, type, caption of the third button): the type's icon and
    // modality bits are kept and its buttons become Yes, No and the third (MB_YESNOCANCEL).
    TEXTBOX2(const platform::ui::Window* owner, std::string caption, std::string text, unsigned type,
             std::string thirdButton);
    // Shows the box modally; the reply of the button pressed.
    int SHOW() const;
    const platform::ui::MessageBoxRequest& request() const { return request_; }

private:
    platform::ui::MessageBoxRequest request_;
};

}  // namespace kv::shell
