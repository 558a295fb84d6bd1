#include "kartovia/shell/viewer_programs_dialog.h"

#include "kartovia/shell/pictures.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/shell/window_texts.h"
#include "kartovia/util/windowplace.h"

namespace kv::shell {

namespace ui = platform::ui;

const ui::FormLayout& DLGEDITOR_FRM() {
    static const ui::FormLayout layout = [] {
        using ui::ControlKind;
        using ui::ControlRow;
        constexpr std::uint32_t child = ui::WS_VISIBLE | ui::WS_CHILD;
        constexpr std::uint32_t edit = child | ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_AUTOHSCROLL;
        constexpr std::uint32_t button = child | ui::WS_TABSTOP;
        ui::FormLayout l;
        l.name = "DLGEDITOR_FRM";
        l.rect = {0, 0, 264, 120};
        l.dialogFont = ui::FontDef("MS Shell Dlg", 8);
        l.caption = "Auswahl von Dateiwerkzeugen";
        l.style = ui::WS_POPUP | ui::WS_SYSMENU;
        l.fonts = {ui::FontDef("Arial", 10, true), ui::FontDef("Arial", 8, true)};
        l.controls = {
            ControlRow(100, ControlKind::Edit, "EDITTEXT", "", {2, 17, 212, 15}, edit, 0, 1),
            ControlRow(101, ControlKind::Edit, "EDITDBASE", "", {2, 49, 212, 15}, edit, 0, 1),
            ControlRow(102, ControlKind::PushButton, "EDITHILFE", "Hilfe", {2, 103, 83, 15}, button, 0, 2),
            ControlRow(103, ControlKind::PushButton, "EDITABBRECHEN", "Abbrechen", {90, 103, 83, 15}, button, 0, 2),
            ControlRow(104, ControlKind::PushButton, "EDITWEITER", "Übernehmen", {178, 103, 84, 15}, button, 0, 2),
            ControlRow(105, ControlKind::Label, "TEXT1", "Programm zur Anzeige von Textdateien", {2, 4, 259, 10},
                       child | ui::SS_LEFT, 0, 1),
            ControlRow(106, ControlKind::Label, "TEXT2", "Programm zur Anzeige von dBase-Dateien", {2, 36, 259, 10},
                       child | ui::SS_LEFT, 0, 1),
            ControlRow(107, ControlKind::PushButton, "BUTSUCHTEXTED", "Suchen", {218, 17, 43, 15}, button, 0, 2),
            ControlRow(108, ControlKind::PushButton, "BUTSUCHDBASEED", "Suchen", {218, 49, 43, 15}, button, 0, 2),
            ControlRow(109, ControlKind::Label, "TEXT3", "Pfad für die Protokoll- und GoogleEarth-Dateien",
                       {2, 68, 259, 10}, child | ui::SS_LEFT, 0, 1),
            ControlRow(110, ControlKind::Edit, "EDITPROTO", "", {2, 81, 212, 15}, edit, 0, 1),
            ControlRow(111, ControlKind::PushButton, "BUTSUCHPROTOPATH", "Wählen", {218, 81, 43, 15}, button, 0, 2),
        };
        return l;
    }();
    return layout;
}

ViewerProgramsDialog::ViewerProgramsDialog(WINSHELL& shell)
    : ui::Window(&shell, ui::WindowKind::Dialog),
      shell_(shell),
      model_(shell.directories(), shell.config(), shell.languages(), shell.messages().error) {
    setWindowIcon(ICOAPP_FRM());
    form_ = ui::buildForm(*this, DLGEDITOR_FRM());
    setCaption(DLGEDITOR_FRM().caption);
    setFixedSize(size());
    bindCommand("EDITHILFE", [this] { model_.EDITHILFE(); });
    bindCommand("EDITABBRECHEN", [this] { model_.EDITABBRECHEN(); });
    bindCommand("EDITWEITER", [this] { model_.EDITWEITER(); });
    bindCommand("BUTSUCHTEXTED", [this] { model_.BUTSUCHTEXTED(); });
    bindCommand("BUTSUCHDBASEED", [this] { model_.BUTSUCHDBASEED(); });
    bindCommand("BUTSUCHPROTOPATH", [this] { model_.BUTSUCHPROTOPATH(); });
    applyLanguageTexts(*this, shell.languages(), "DLGEDITOR");
    model_.setView(this);
    model_.INIT();
    FENAUFFENZENTRIEREN(*this);
}

ViewerProgramsDialog::~ViewerProgramsDialog() { model_.setView(nullptr); }

ui::Edit& ViewerProgramsDialog::edit(Field field) const {
    const int id = field == kTextViewer ? 100 : field == kDBaseViewer ? 101 : 110;
    return *static_cast<ui::Edit*>(form_.byId(id));
}

void ViewerProgramsDialog::showHelp(std::string_view keyword) { shell_.showHelp(keyword); }

void ViewerProgramsDialog::endDialog() {
    if (isModalRunning())
        endModal(1);
    else
        hideWindow();
}

}  // namespace kv::shell
