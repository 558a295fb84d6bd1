#pragma once
// The Qt views of the shell's modal dialogs (shell_dialogs.h) and the Qt ShellDialogs service
// that runs them: the list-choice dialogs DLGSPRACHE and DLGEINHEIT on DLGCHOOSE_FRM and the
// settings-file dialog DLGKONFIG on DLGKONFIG_FRM. Each view builds its form from the layout,
// takes the model's texts (caption text 1; control captions and descriptions where the language
// file has them), centres itself over the model's owner and mirrors the user's actions into the
// model; it ends its modal run when the model has ended. The close box and Esc are the model's
// CLOSE (result 0). Plain dialogs: no drawing context.

#include <string>

#include "kartovia/shell/choice_dialogs.h"
#include "kartovia/shell/dlg_konfig.h"
#include "kartovia/shell/shell_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/window.h"

namespace kv::shell {

// The common part: the form, the texts, the end of the modal run.
class ShellDialogView : public platform::ui::Window {
public:
    // Shows the dialog modally until the model ends; returns the model's result.
    int exec();
    const platform::ui::Form& form() const { return form_; }

protected:
    ShellDialogView(ShellDialog& model, const platform::ui::FormLayout& layout,
                    const std::vector<ControlText>& texts);
    ~ShellDialogView() override;
    // Binds a button's command: the model's method, then the end when the model has ended.
    void bindButton(const char* name, std::function<void()> action);
    void keyPressEvent(QKeyEvent* event) override;
    void onClose() override;

    ShellDialog& model_;
    platform::ui::Form form_;
};

class ChoiceDialogView : public ShellDialogView {
public:
    explicit ChoiceDialogView(DLGCHOOSE& model);
    platform::ui::ListBox& list() const { return *list_; }

protected:
    void onControlSelection(platform::ui::Control& control) override;
    void onControlDoubleClicked(platform::ui::Control& control) override;

private:
    DLGCHOOSE& choice_;
    platform::ui::ListBox* list_ = nullptr;
};

class SettingsDialogView : public ShellDialogView {
public:
    explicit SettingsDialogView(DLGKONFIG& model);
    platform::ui::Edit& edit() const { return *edit_; }

private:
    DLGKONFIG& settings_;
    platform::ui::Edit* edit_ = nullptr;
};

// The Qt service: runs each dialog in its view; help goes to the shell's help display.
class QtShellDialogs : public ShellDialogs {
public:
    void runModal(ShellDialog& dialog) override;
    void showHelp(std::string_view keyword) override;
};

// Installs the Qt service as the process-wide one (once the QApplication exists).
void installQtShellDialogs();

}  // namespace kv::shell
