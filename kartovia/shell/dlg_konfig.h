#pragma once
// DLGKONFIG: the small modal dialog of the settings-file family, opened by an owner's
// BUTKONFIGURATION. It shows the owner's one-line description of its settings for editing and
// calls the owner back: "Einstellung sichern" sends PROKONFSICHERN with the edited description,
// "Einstellung laden" PROKONFLADEN (whose returned description it shows); either ends the dialog
// whatever the owner did, as do "Abbrechen" and the close box. The dialog itself reads and writes
// no file and shows no message: the owner runs its file dialog and its file (SettingsFiles,
// settings_files.h).
//
// A plain C++ model; the view (shell_dialog_views.h) mirrors the edit KOM and calls the button
// methods. An owner's BUTKONFIGURATION:
//
//     kv::shell::DLGKONFIG dialog(window, *this, _CHKOM, languages);
//     kv::shell::shellDialogs().runModal(dialog);

#include <string>
#include <vector>

#include "kartovia/shell/languages.h"
#include "kartovia/shell/shell_dialogs.h"
#include "platform/ui/layout.h"

namespace kv::shell {

// The call-backs every owner of a settings file implements.
class SettingsFileOwner {
public:
    virtual ~SettingsFileOwner() = default;
    // Lets the user choose the file and saves the owner's settings with this description
    // (stored as the owner's description only when the file was written).
    virtual void PROKONFSICHERN(const std::string& description) = 0;
    // Lets the user choose a file, loads and applies it; returns the owner's description
    // afterwards: the loaded one, or the unchanged one when nothing was loaded.
    virtual std::string PROKONFLADEN() = 0;
};

// The layout: 250 x 51 dialog units; TEXT1 (103), the edit KOM (100), the buttons
// BUTKONFSICHERN (101), BUTKONFLADEN (102), BUTHILFE (104) and BUTABBRECHEN (105).
const platform::ui::FormLayout& DLGKONFIG_FRM();

class DLGKONFIG : public ShellDialog {
public:
    // INIT: the owner window (centring, modality), the owner that answers the call-backs and its
    // description; the texts; the edit holds the description, or text 2 when it is empty.
    DLGKONFIG(const platform::ui::Window* ownerWindow, SettingsFileOwner& owner, std::string description,
              const Localisation& languages);

    std::string caption() const override { return _ATEXTE.text(1); }
    // The texts of the layout's controls, in the layout's row order.
    const std::vector<ControlText>& controlTexts() const { return controlTexts_; }

    // The edit's text; the view sets it as the user types.
    const std::string& KOM() const { return kom_; }
    void setKOM(std::string text) { kom_ = std::move(text); }

    void BUTKONFSICHERN();
    void BUTKONFLADEN();
    void BUTABBRECHEN() { end(0); }
    void BUTHILFE() const;
    void CLOSE() override;

    NumberedTexts _ATEXTE;
    SettingsFileOwner& _OAUFRUFER;
    const std::string _CBEZEICHNUNG;

private:
    void SPRACHE(const Localisation& languages);

    std::vector<ControlText> controlTexts_;
    std::string kom_;
};

}  // namespace kv::shell
