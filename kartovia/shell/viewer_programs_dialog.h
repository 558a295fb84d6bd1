#pragma once
// The viewer programs dialog (layout DLGEDITOR_FRM): the text viewer, the dBase viewer and the
// protocol directory with a choose button each, help, cancel and accept. Modal over the shell;
// the logic is the model's (viewer_programs.h).

#include "kartovia/shell/viewer_programs.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/window.h"

namespace kv::shell {

class WINSHELL;

const platform::ui::FormLayout& DLGEDITOR_FRM();

class ViewerProgramsDialog : public platform::ui::Window, private ViewerProgramsView {
public:
    // INIT with the shell as owner: the form, the model's INIT, centred over the shell.
    explicit ViewerProgramsDialog(WINSHELL& shell);
    ~ViewerProgramsDialog() override;

    DLGEDITOR& model() { return model_; }
    platform::ui::Edit& edit(Field field) const;
    // Runs the dialog modally.
    int SHOW() { return showModal(); }

private:
    // ViewerProgramsView
    std::string entry(Field field) const override { return edit(field).text(); }
    void setEntry(Field field, const std::string& text) override { edit(field).setText(text); }
    void focusTextViewer() override { edit(kTextViewer).takeFocus(); }
    const platform::ui::Window* dialogWindow() const override { return this; }
    void showHelp(std::string_view keyword) override;
    void endDialog() override;

    WINSHELL& shell_;
    platform::ui::Form form_;
    DLGEDITOR model_;
};

}  // namespace kv::shell
