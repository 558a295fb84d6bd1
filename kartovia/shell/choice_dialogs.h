#pragma once
// The two list-choice dialogs on the layout DLGCHOOSE_FRM (a list and three buttons): the
// language choice DLGSPRACHE of the shell's language command and the unit choice DLGEINHEIT of
// the main window's multiplier buttons. Plain C++ models: the view (shell_dialog_views.h) shows
// the list, reports the user's row (select) and calls the button of the same name; a double
// click on a row is Übernehmen. The close box ends with 0.
//
//     DLGEINHEIT units(mainWindowWindow, "Quell", languages);
//     shellDialogs().runModal(units);
//     if (units.RESULT() != 0) { x = units.CEINHEIT(); ... }

#include <array>
#include <string>
#include <vector>

#include "kartovia/shell/languages.h"
#include "kartovia/shell/shell_dialogs.h"
#include "platform/ui/layout.h"

namespace kv::shell {

// The layout of both dialogs: 204 x 129 dialog units; CHOOSEHILFE (100), CHOOSEABBRECHEN (101),
// CHOOSEWEITER (102) and the list COMCHOOSE (103).
const platform::ui::FormLayout& DLGCHOOSE_FRM();

// One row of the list: the text shown and its value.
struct ChoiceEntry {
    std::string text;
    std::string value;
    friend bool operator==(const ChoiceEntry&, const ChoiceEntry&) = default;
};

// What both dialogs share: the texts, the list and the buttons.
class DLGCHOOSE : public ShellDialog {
public:
    std::string caption() const override { return _ATEXTE.text(1); }
    // The texts of the layout's controls in the current language, in the layout's row order
    // (empty where the language file has none: the control keeps its layout text).
    const std::vector<ControlText>& controlTexts() const { return controlTexts_; }
    // The numbered texts of the class (text 1 the caption); dropped when the dialog closes.
    NumberedTexts _ATEXTE;

    const std::vector<ChoiceEntry>& entries() const { return entries_; }
    // The selected row, from 1; 0 when none is.
    int selected() const { return selected_; }
    // The user selects a row (out of range: none).
    void select(int row);

    void CHOOSEABBRECHEN() { end(0); }
    void CHOOSEHILFE() const;
    virtual void CHOOSEWEITER() = 0;
    // A double click on a row: the same as Übernehmen.
    void doubleClicked() { CHOOSEWEITER(); }
    void CLOSE() override;

protected:
    DLGCHOOSE(const platform::ui::Window* owner, const Localisation& languages, const char* className,
              const char* helpKeyword);
    // SPRACHE: the numbered texts and the control texts of the class.
    void SPRACHE();
    void fill(std::vector<ChoiceEntry> entries, int selected);

    const Localisation& languages_;

private:
    const char* className_;
    const char* helpKeyword_;
    std::vector<ControlText> controlTexts_;
    std::vector<ChoiceEntry> entries_;
    int selected_ = 0;
};

// The language choice: one row per row of the language table (display name, code), the current
// language selected. Result 1 only for another language, after a confirmation (Yes) when the
// language table warns of that language.
class DLGSPRACHE : public DLGCHOOSE {
public:
    DLGSPRACHE(const platform::ui::Window* owner, const Localisation& languages);
    // The code of the selected row ("" when none is selected).
    std::string CSPRACHE() const;
    void CHOOSEWEITER() override;
    // The row of the current language (the last of several rows with its code; 1 when none).
    int _NAKTUELL = 1;

private:
    void EINTRAGSPRACHEN();
};

// The unit choice for the source ("Quell"; a side beginning with "Q") or the target multipliers:
// one line per unit of the unit table, row 1 selected. Source lines give the length of one unit
// in metres ("0.30480000 metre = 1 foot"), target lines the count of units in one metre
// ("3.28083990 foot = 1 metre"). Result 1 when the user took a line.
class DLGEINHEIT : public DLGCHOOSE {
public:
    // Units in one metre, in the order of the language file's DLGEINHEIT_UNIT texts.
    static const std::array<double, 12>& factors();

    DLGEINHEIT(const platform::ui::Window* owner, std::string side, const Localisation& languages);
    // The number of the selected line, at most 12 characters, trailing zeros removed ("1852.0").
    std::string CEINHEIT() const;
    void CHOOSEWEITER() override { end(1); }

private:
    void FORMATEINHEIT(const std::string& side);
};

}  // namespace kv::shell
