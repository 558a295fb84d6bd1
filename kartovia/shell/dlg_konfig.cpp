#include "kartovia/shell/dlg_konfig.h"

#include "platform/ui/styles.h"

namespace kv::shell {

namespace ui = platform::ui;

const ui::FormLayout& DLGKONFIG_FRM() {
    static const ui::FormLayout layout = [] {
        ui::FormLayout l;
        l.name = "DLGKONFIG_FRM";
        l.rect = {0, 0, 250, 51};
        l.dialogFont = ui::FontDef("MS Shell Dlg", 8);
        l.style = ui::WS_POPUP | ui::WS_SYSMENU;
        l.fonts = {ui::FontDef("Arial", 10, true), ui::FontDef("Arial", 8, true)};
        constexpr std::uint32_t child = ui::WS_VISIBLE | ui::WS_CHILD;
        constexpr std::uint32_t button = child | ui::WS_TABSTOP;
        using K = ui::ControlKind;
        l.controls = {
            ui::ControlRow(100, K::Edit, "KOM", "", {2, 17, 246, 12},
                           button | ui::WS_BORDER | ui::ES_AUTOHSCROLL, 0, 2),
            ui::ControlRow(101, K::PushButton, "BUTKONFSICHERN", "Einstellung sichern", {2, 34, 78, 15}, button, 0, 2),
            ui::ControlRow(102, K::PushButton, "BUTKONFLADEN", "Einstellung laden", {82, 34, 78, 15}, button, 0, 2),
            ui::ControlRow(103, K::Label, "TEXT1", "Bezeichnung der Einstellung", {2, 4, 246, 10},
                           child | ui::SS_CENTER | ui::SS_NOPREFIX, 0, 1),
            ui::ControlRow(104, K::PushButton, "BUTHILFE", "Hilfe", {162, 34, 32, 15}, button, 0, 2),
            ui::ControlRow(105, K::PushButton, "BUTABBRECHEN", "Abbrechen", {197, 34, 51, 15}, button, 0, 2),
        };
        return l;
    }();
    return layout;
}

DLGKONFIG::DLGKONFIG(const ui::Window* ownerWindow, SettingsFileOwner& owner, std::string description,
                     const Localisation& languages)
    : ShellDialog(ownerWindow), _OAUFRUFER(owner), _CBEZEICHNUNG(std::move(description)) {
    SPRACHE(languages);
    kom_ = _CBEZEICHNUNG.empty() ? _ATEXTE.text(2) : _CBEZEICHNUNG;
}

void DLGKONFIG::SPRACHE(const Localisation& languages) {
    std::vector<std::optional<std::string>> names;
    for (const auto& row : DLGKONFIG_FRM().controls) names.emplace_back(row.name);
    controlTexts_ = languages.GETSPRACHFILECONTROL("DLGKONFIG", names);
    _ATEXTE = languages.GETSPRACHFILETEXT("DLGKONFIG");
}

void DLGKONFIG::BUTKONFSICHERN() {
    _OAUFRUFER.PROKONFSICHERN(kom_);
    end(1);
}

void DLGKONFIG::BUTKONFLADEN() {
    kom_ = _OAUFRUFER.PROKONFLADEN();
    end(1);
}

void DLGKONFIG::BUTHILFE() const { shellDialogs().showHelp("a_konfiguration"); }

void DLGKONFIG::CLOSE() {
    _ATEXTE = NumberedTexts();
    end(0);
}

}  // namespace kv::shell
