#include "kartovia/shell/shell_dialog_views.h"

#include <QKeyEvent>

#include "kartovia/shell/pictures.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/util/windowplace.h"

namespace kv::shell {

namespace ui = platform::ui;

ShellDialogView::ShellDialogView(ShellDialog& model, const ui::FormLayout& layout,
                                 const std::vector<ControlText>& texts)
    : ui::Window(const_cast<ui::Window*>(model.owner()), ui::WindowKind::Dialog), model_(model) {
    setWindowIcon(ICOAPP_FRM());
    form_ = ui::buildForm(*this, layout);
    // The texts of the language where it has them; the others keep the layout's.
    for (std::size_t i = 0; i < layout.controls.size() && i < texts.size(); ++i) {
        ui::Control* control = form_.byName(layout.controls[i].name);
        const ControlText& t = texts[i];
        if (control == nullptr || (t.caption.empty() && t.description.empty())) continue;
        ui::HyperLabel label = control->hyperLabel();
        if (!t.caption.empty()) label.caption = t.caption;
        if (!t.description.empty()) label.description = t.description;
        control->setHyperLabel(label);
    }
    setCaption(model_.caption());
    setFixedSize(size());
    model_.setWindow(this);
}

ShellDialogView::~ShellDialogView() { model_.setWindow(nullptr); }

int ShellDialogView::exec() {
    FENAUFFENZENTRIEREN(*this);
    if (model_.ended()) return model_.RESULT();
    showModal();
    return model_.RESULT();
}

void ShellDialogView::bindButton(const char* name, std::function<void()> action) {
    bindCommand(name, [this, action = std::move(action)] {
        action();
        if (model_.ended()) endModal(model_.RESULT());
    });
}

void ShellDialogView::keyPressEvent(QKeyEvent* event) {
    // Esc is the dialog's cancel, as its close box.
    if (event->key() == Qt::Key_Escape) {
        requestClose();
        return;
    }
    ui::Window::keyPressEvent(event);
}

void ShellDialogView::onClose() {
    if (!model_.ended()) model_.CLOSE();
}

// ---- List-choice dialogs -------------------------------------------------------------------

ChoiceDialogView::ChoiceDialogView(DLGCHOOSE& model)
    : ShellDialogView(model, DLGCHOOSE_FRM(), model.controlTexts()), choice_(model) {
    list_ = dynamic_cast<ui::ListBox*>(form_.byName("COMCHOOSE"));
    for (const ChoiceEntry& e : choice_.entries()) list_->addEntry(e.text, platform::Value(e.value));
    list_->setCurrentEntry(choice_.selected() - 1);
    bindButton("CHOOSEHILFE", [this] { choice_.CHOOSEHILFE(); });
    bindButton("CHOOSEABBRECHEN", [this] { choice_.CHOOSEABBRECHEN(); });
    bindButton("CHOOSEWEITER", [this] { choice_.CHOOSEWEITER(); });
    list_->takeFocus();
}

void ChoiceDialogView::onControlSelection(ui::Control& control) {
    if (&control == list_) choice_.select(list_->currentEntry() + 1);
}

void ChoiceDialogView::onControlDoubleClicked(ui::Control& control) {
    if (&control != list_) return;
    choice_.select(list_->currentEntry() + 1);
    choice_.doubleClicked();
    if (model_.ended()) endModal(model_.RESULT());
}

// ---- Settings-file dialog ------------------------------------------------------------------

SettingsDialogView::SettingsDialogView(DLGKONFIG& model)
    : ShellDialogView(model, DLGKONFIG_FRM(), model.controlTexts()), settings_(model) {
    edit_ = dynamic_cast<ui::Edit*>(form_.byName("KOM"));
    edit_->setText(settings_.KOM());
    bindButton("BUTKONFSICHERN", [this] {
        settings_.setKOM(edit_->text());
        settings_.BUTKONFSICHERN();
    });
    bindButton("BUTKONFLADEN", [this] {
        settings_.BUTKONFLADEN();
        edit_->setText(settings_.KOM());
    });
    bindButton("BUTHILFE", [this] { settings_.BUTHILFE(); });
    bindButton("BUTABBRECHEN", [this] { settings_.BUTABBRECHEN(); });
    edit_->takeFocus();
}

// ---- The service ---------------------------------------------------------------------------

void QtShellDialogs::runModal(ShellDialog& dialog) {
    if (auto* choice = dynamic_cast<DLGCHOOSE*>(&dialog)) {
        ChoiceDialogView view(*choice);
        view.exec();
    } else if (auto* settings = dynamic_cast<DLGKONFIG*>(&dialog)) {
        SettingsDialogView view(*settings);
        view.exec();
    }
}

void QtShellDialogs::showHelp(std::string_view keyword) {
    if (WINSHELL* shell = shellObject()) shell->showHelp(keyword);
}

void installQtShellDialogs() {
    static QtShellDialogs dialogs;
    setShellDialogs(&dialogs);
}

}  // namespace kv::shell
