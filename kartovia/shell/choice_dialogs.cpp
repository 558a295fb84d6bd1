#include "kartovia/shell/choice_dialogs.h"

#include "kartovia/util/numtext.h"
#include "kartovia/util/services.h"
#include "platform/ui/styles.h"
#include "platform/ui/userDialogs.h"

namespace kv::shell {

namespace ui = platform::ui;

const ui::FormLayout& DLGCHOOSE_FRM() {
    static const ui::FormLayout layout = [] {
        ui::FormLayout l;
        l.name = "DLGCHOOSE_FRM";
        l.rect = {0, 0, 204, 129};
        l.dialogFont = ui::FontDef("MS Shell Dlg", 8);
        l.style = ui::WS_POPUP | ui::WS_SYSMENU;
        l.fonts = {ui::FontDef("Arial", 8, true), ui::FontDef("Arial", 8)};
        constexpr std::uint32_t button = ui::WS_VISIBLE | ui::WS_CHILD | ui::WS_TABSTOP;
        using K = ui::ControlKind;
        l.controls = {
            ui::ControlRow(100, K::PushButton, "CHOOSEHILFE", "Hilfe", {2, 113, 62, 15}, button, 0, 1),
            ui::ControlRow(101, K::PushButton, "CHOOSEABBRECHEN", "Abbrechen", {69, 113, 64, 15}, button, 0, 1),
            ui::ControlRow(102, K::PushButton, "CHOOSEWEITER", "Übernehmen", {138, 113, 64, 15}, button, 0, 1),
            ui::ControlRow(103, K::ListBox, "COMCHOOSE", "", {0, 0, 202, 110},
                           button | ui::WS_BORDER | ui::WS_VSCROLL | ui::LBS_NOTIFY | ui::LBS_DISABLENOSCROLL |
                               ui::LBS_NOINTEGRALHEIGHT,
                           ui::WS_EX_CLIENTEDGE, 2),
        };
        return l;
    }();
    return layout;
}

DLGCHOOSE::DLGCHOOSE(const ui::Window* owner, const Localisation& languages, const char* className,
                     const char* helpKeyword)
    : ShellDialog(owner), languages_(languages), className_(className), helpKeyword_(helpKeyword) {}

void DLGCHOOSE::SPRACHE() {
    std::vector<std::optional<std::string>> names;
    for (const auto& row : DLGCHOOSE_FRM().controls) names.emplace_back(row.name);
    controlTexts_ = languages_.GETSPRACHFILECONTROL(className_, names);
    _ATEXTE = languages_.GETSPRACHFILETEXT(className_);
}

void DLGCHOOSE::fill(std::vector<ChoiceEntry> entries, int selected) {
    entries_ = std::move(entries);
    select(selected);
}

void DLGCHOOSE::select(int row) { selected_ = row >= 1 && row <= static_cast<int>(entries_.size()) ? row : 0; }

void DLGCHOOSE::CHOOSEHILFE() const { shellDialogs().showHelp(helpKeyword_); }

void DLGCHOOSE::CLOSE() {
    _ATEXTE = NumberedTexts();
    end(0);
}

// ---- Language ------------------------------------------------------------------------------

DLGSPRACHE::DLGSPRACHE(const ui::Window* owner, const Localisation& languages)
    : DLGCHOOSE(owner, languages, "DLGSPRACHE", "a_spracheauswahl") {
    SPRACHE();
    EINTRAGSPRACHEN();
}

void DLGSPRACHE::EINTRAGSPRACHEN() {
    _NAKTUELL = 1;
    std::vector<ChoiceEntry> rows;
    const auto& table = languages_.table().rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        rows.push_back({table[i].displayName, table[i].code});
        if (table[i].code == languages_.language()) _NAKTUELL = static_cast<int>(i) + 1;
    }
    fill(std::move(rows), _NAKTUELL);
}

std::string DLGSPRACHE::CSPRACHE() const {
    return selected() > 0 ? entries()[static_cast<std::size_t>(selected() - 1)].value : std::string();
}

void DLGSPRACHE::CHOOSEWEITER() {
    const int n = selected();
    bool goOn = false;
    const auto& table = languages_.table().rows();
    if (n > 0 && n != _NAKTUELL && n <= static_cast<int>(table.size())) {
        goOn = true;
        if (table[static_cast<std::size_t>(n - 1)].warning) {
            std::string message = _ATEXTE.text(2);
            const std::size_t current = static_cast<std::size_t>(_NAKTUELL - 1);
            if (current >= table.size() || table[current].code != "eng") message += "\n\n" + _ATEXTE.text(3);
            TON(static_cast<int>(ui::MB_ICONQUESTION));
            const ui::Window* boxOwner = window() != nullptr ? window() : owner();
            const int reply = ui::userDialogs().messageBox(
                ui::MessageBoxRequest(boxOwner, _ATEXTE.text(1), message, ui::MB_YESNO | ui::MB_ICONQUESTION));
            if (reply == ui::IDNO) goOn = false;
        }
    }
    end(goOn ? 1 : 0);
}

// ---- Units ---------------------------------------------------------------------------------

const std::array<double, 12>& DLGEINHEIT::factors() {
    // Units in one metre; the quotients are those of the unit's length in metres.
    static const std::array<double, 12> kFactors = {
        1.0,
        1.0 / 0.3048,               // international foot
        1.0 / 0.9144,               // international yard
        1.0936151944444,            // British yard, 0.914398414616 m
        3.2808333333333,            // US survey foot, 1200/3937 m
        1.0936111111111,            // US survey yard, 3600/3937 m
        3.1862355555555,            // Rhenish foot, 0.31385 m
        1.000013355,                // 0.99998664518 m
        1.0 / 1852.0,               // international nautical mile
        1.0 / 1609.344,             // international mile
        1.0 / 0.3047995102481469,   // Indian foot
        1.0 / 0.9143985307444408,   // Indian yard
    };
    return kFactors;
}

DLGEINHEIT::DLGEINHEIT(const ui::Window* owner, std::string side, const Localisation& languages)
    : DLGCHOOSE(owner, languages, "DLGEINHEIT", "a_einheitauswahl") {
    SPRACHE();
    FORMATEINHEIT(side);
}

void DLGEINHEIT::FORMATEINHEIT(const std::string& side) {
    const NumberedTexts names = languages_.GETSPRACHFILETEXT("DLGEINHEIT", "UNIT");
    const bool source = !side.empty() && side.front() == 'Q';
    const std::string& metre = _ATEXTE.text(2);
    std::vector<ChoiceEntry> lines;
    for (std::size_t i = 0; i < factors().size(); ++i) {
        const double factor = factors()[i];
        const std::string& name = names.text(static_cast<int>(i) + 1);
        if (source)
            lines.push_back({NORMNUM(Value(1.0 / factor), 12) + " " + metre + " = 1 " + name, {}});
        else
            lines.push_back({NORMNUM(Value(factor), 12) + " " + name + " = 1 " + metre, {}});
    }
    fill(std::move(lines), 1);
}

std::string DLGEINHEIT::CEINHEIT() const {
    if (selected() == 0) return NORMNUM(Value(std::string()), 12, true);
    const std::string& line = entries()[static_cast<std::size_t>(selected() - 1)].text;
    return NORMNUM(Value(line.substr(0, line.find(' '))), 12, true);
}

}  // namespace kv::shell
