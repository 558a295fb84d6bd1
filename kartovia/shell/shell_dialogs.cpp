#include "kartovia/shell/shell_dialogs.h"

namespace kv::shell {

namespace {

class Unshown final : public ShellDialogs {
public:
    void runModal(ShellDialog&) override {}
    void showHelp(std::string_view) override {}
};

Unshown gUnshown;
ShellDialogs* gDialogs = &gUnshown;

}  // namespace

void ShellDialog::end(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

ShellDialogs& shellDialogs() { return *gDialogs; }

ShellDialogs* setShellDialogs(ShellDialogs* dialogs) {
    ShellDialogs* previous = gDialogs == &gUnshown ? nullptr : gDialogs;
    gDialogs = dialogs != nullptr ? dialogs : &gUnshown;
    return previous;
}

void ScriptedShellDialogs::runModal(ShellDialog& dialog) {
    shown_.push_back(dialog.caption());
    if (actions_.empty()) return;
    Action action = std::move(actions_.front());
    actions_.pop_front();
    if (action) action(dialog);
}

}  // namespace kv::shell
