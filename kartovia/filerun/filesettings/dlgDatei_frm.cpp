/*
 * Describes the window as one table of control rows and builds the control models from it. The
 * table is made once; each control's constructor fetches its row by id, so ids tie the table to
 * the members, while names serve the later lookups of control, colour and picture. After
 * construction the models are gathered in one list, which name search and owner assignment both
 * walk. The kind lists add a numbered choice on top and report changes to their entries or choice
 * through the shared control base.
 */
#include "kartovia/filerun/filesettings/dlgDatei_frm.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/styles.h"

namespace kv::filesettings {

namespace ui = platform::ui;

// The static local is filled by the lambda on the first call, once even if several threads arrive
// together, and later calls return the same object. The reference therefore stays valid for the
// rest of the program, and so do references to single rows, which row() hands out. Being const,
// the layout cannot be altered per window.
const ui::FormLayout& dlgDatei_frm() {
  static const ui::FormLayout layout = [] {
    using ui::ControlKind;
    using ui::ControlRow;
    // The style sets build on one another: child is in all of them, tab adds the tab stop, and
    // combo, check and edit start from tab. A flag added to tab thus reaches lists, check boxes,
    // edits, push buttons and help buttons, but not radio buttons, labels or frames, which start
    // from child.
    constexpr std::uint32_t child = ui::WS_VISIBLE | ui::WS_CHILD;
    constexpr std::uint32_t tab = child | ui::WS_TABSTOP;
    // CBS_DROPDOWNLIST lets the user pick an entry but not type one, which suits KindListModel:
    // its value is the key of an entry or empty.
    constexpr std::uint32_t combo = tab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL;
    constexpr std::uint32_t check = tab | ui::BS_AUTOCHECKBOX;
    constexpr std::uint32_t radio = child | ui::BS_AUTORADIOBUTTON;
    // ES_AUTOHSCROLL lets text run on beyond the visible width, so a filter word may be longer
    // than its 67-unit box shows.
    constexpr std::uint32_t edit = tab | ui::WS_BORDER | ui::ES_AUTOHSCROLL;
    constexpr std::uint32_t digits = edit | ui::ES_NUMBER;
    constexpr std::uint32_t label = child | ui::SS_LEFT;
    constexpr std::uint32_t group = child | ui::BS_GROUPBOX;
    // Font numbers count from 1 in the order of l.fonts below: 1 is its first entry, 3 its last. A
    // font inserted in front there would shift all three, so new fonts belong at the end.
    constexpr int arial8 = 1, arial8Bold = 2, arial10Bold = 3;
    // The height of 87 units covers the opened list as well as the closed box. That is why the
    // rectangle, from y 14 to 101, overlaps the controls that start at y 29.
    const auto kinds = [&](int id, const char* name, ui::DialogUnitRect r) {
      return ControlRow(id, ControlKind::ComboBox, name, "", r, combo, 0, arial8);
    };
    const auto box = [&](int id, const char* name, const char* text, ui::DialogUnitRect r) {
      return ControlRow(id, ControlKind::CheckBox, name, text, r, check, 0, arial8Bold);
    };
    // WS_GROUP on the first button of a pair starts a new group, which lasts until the next
    // control with that flag. WORTFILTERODER starts one and WORTSELEKTODER the next; without the
    // second flag all four buttons would be one group, and choosing a link for the selection words
    // would clear the one for the filter words. The second button of a pair must follow the first
    // in the table.
    const auto option = [&](int id, const char* name, const char* text, ui::DialogUnitRect r, bool first) {
      return ControlRow(id, ControlKind::RadioButton, name, text, r, radio | (first ? ui::WS_GROUP : 0u), 0, arial8Bold);
    };
    // Only counts and positions ask for digits. XMIN to YMAX stay plain edits, because ES_NUMBER
    // would refuse a typed minus sign or decimal point. The limit goes with the digits: 3 for
    // positions, 2 for character counts, 1 for separators and decimal places.
    const auto field = [&](int id, const char* name, ui::DialogUnitRect r, int limit = 0, bool onlyDigits = false) {
      return ControlRow(id, ControlKind::Edit, name, "", r, onlyDigits ? digits : edit, 0, arial8, {}, limit);
    };
    // The extra style is added to the tab style, with 0 for an ordinary button. BUTPORTRAIT passes
    // BS_BITMAP, so it shows a picture in place of its text.
    const auto button = [&](int id, const char* name, const char* text, ui::DialogUnitRect r, int font,
                            std::uint32_t extra) {
      return ControlRow(id, ControlKind::PushButton, name, text, r, tab | extra, 0, font);
    };
    // Labels beside a field start 3 units after it: a 21-unit field at x 5 ends at 26 and its
    // label starts at 29, a 13-unit one ends at 18 and its label starts at 21. If a field is
    // widened, its label must move too.
    const auto text = [&](int id, const char* name, const char* caption, ui::DialogUnitRect r) {
      return ControlRow(id, ControlKind::Label, name, caption, r, label, 0, arial8Bold);
    };
    // Frames carry no text of their own; the headings are the separate TEXTGRUPPE labels, placed 5
    // units above the frame's top edge.
    const auto frame = [&](int id, const char* name, ui::DialogUnitRect r) {
      return ControlRow(id, ControlKind::GroupBox, name, "", r, group, 0, arial8Bold);
    };
    // A help button has its own window class, named last, so the two arguments before it must be
    // filled in to reach that place. Each stands where its heading ends: the first heading runs
    // from x 2 for 200 units, so its button is at 202.
    const auto help = [&](int id, const char* name, ui::DialogUnitRect r) {
      return ControlRow(id, ControlKind::Custom, name, "?", r, tab, 0, arial10Bold, {}, 0, "GFORMPUSHBUTTON");
    };
    ui::FormLayout l;
    l.name = "DLGDATEI_FRM";
    l.rect = {12, 20, 434, 346};
    // Dialog units are measured from this font, so changing its face or size rescales every
    // rectangle in the table, not just the text.
    l.dialogFont = ui::FontDef("MS Sans Serif", 8);
    l.caption = "";
    l.style = ui::WS_POPUP | ui::WS_SYSMENU;
    l.fonts = {ui::FontDef("Arial", 8), ui::FontDef("Arial", 8, true), ui::FontDef("Arial", 10, true)};
    // Ids must be unique, because row() takes the first match, and each must agree with the
    // constructor below. The order is that of the ids, not of the screen: rows 177 to 180, for
    // instance, lie among the input fields at y 98 and 108. Renaming a control also affects
    // control(), textColourOf and pictureOf, which compare these names exactly.
    l.controls = {
        kinds(100, "DATFORMQUELL", {5, 14, 208, 87}),
        box(101, "ZEILENUNAB", "Text-Datei ist nicht zeilenweise organisiert", {5, 29, 208, 10}),
        box(102, "SEPARATORQUELL", "Separator zum Auffinden verwenden", {5, 39, 208, 10}),
        field(103, "SEPARATORQUELLWERT", {5, 49, 13, 10}, 1),
        field(104, "LESEPOSITION", {5, 59, 21, 9}, 3, true),
        field(105, "PUNKTBEZPOS", {5, 68, 21, 10}, 3, true),
        field(106, "PUNKTBESPOS", {5, 78, 21, 10}, 3, true),
        field(107, "ZEICHENXANZAHL", {5, 88, 21, 10}, 2, true),
        box(108, "DEZIKOMMA", "Komma als Dezimaltrennzeichen zulassen", {5, 118, 208, 10}),
        box(109, "KOORDVERTAUSCHTQ", "E/N-Koord. sind vertauscht angeordnet", {5, 128, 208, 9}),
        field(110, "ZEILENUEBERLESEN", {5, 155, 21, 9}, 3, true),
        box(111, "LEERZEILEAKTIV", "Leerzeilen in der Eingabedatei ausfiltern ", {5, 164, 208, 10}),
        box(112, "WORTFILTERAKTIV", "Zeilen mit diesen Suchwörtern ausfiltern:", {5, 177, 208, 10}),
        field(113, "WORTFILTER1", {5, 187, 67, 9}),
        field(114, "WORTFILTER2", {74, 187, 67, 9}),
        field(115, "WORTFILTER3", {144, 187, 69, 9}),
        option(116, "WORTFILTERODER", "'OR'-verknüpfen", {5, 196, 104, 10}, true),
        option(117, "WORTFILTERUND", "'AND'-verknüpfen", {109, 196, 104, 10}, false),
        box(118, "WORTSELEKTAKTIV", "Nur Zeilen mit diesen Suchwörtern zulassen:", {5, 209, 208, 10}),
        field(119, "WORTSELEKT1", {5, 219, 67, 9}),
        field(120, "WORTSELEKT2", {74, 219, 67, 9}),
        field(121, "WORTSELEKT3", {144, 219, 69, 9}),
        option(122, "WORTSELEKTODER", "'OR'-verknüpfen", {5, 228, 104, 10}, true),
        option(123, "WORTSELEKTUND", "'AND'-verknüpfen", {109, 228, 104, 10}, false),
        box(124, "WERTBESCHRAENKEN", "Werte der Koordinaten beschränken:", {5, 241, 208, 10}),
        field(125, "XMIN", {72, 251, 69, 9}),
        field(126, "XMAX", {144, 251, 69, 9}),
        field(127, "YMIN", {72, 263, 69, 10}),
        field(128, "YMAX", {144, 263, 69, 10}),
        kinds(129, "DATFORMZIEL", {221, 14, 208, 87}),
        field(130, "NACHKOMMAANZAHL", {221, 29, 13, 10}, 1, true),
        box(131, "NACHKOMMAAUTO", "Anzahl Nachkommastellen automatisch", {221, 39, 208, 10}),
        box(132, "NACHKOMMAOPT", "Anzahl Nachkommastellen maximal", {221, 49, 208, 10}),
        box(133, "SEPARATORZIEL", "Koordinaten mit Separator schreiben", {221, 59, 208, 9}),
        field(134, "SEPARATORZIELWERT", {221, 68, 13, 10}, 1),
        box(135, "DATEIERWEITERN", "Datei um neue Datensätze erweitern", {221, 78, 208, 10}),
        box(136, "NULLFUEHREND", "Führende Leerzeichen in Nullen wandeln", {221, 88, 208, 10}),
        box(137, "QUELLUNDZIEL", "Quellkoordinaten in die Datei schreiben", {221, 98, 208, 10}),
        box(138, "SCHREIBEFEHLER", "Fehlermeldungen in die Datei schreiben", {221, 108, 208, 10}),
        box(139, "TEXTUEBERNAHME", "Führenden und anhängendenText kopieren", {221, 118, 208, 10}),
        box(140, "FILTERUEBERNAHME", "Ausgefilterte Zeilen in die Datei kopieren", {221, 128, 208, 9}),
        box(141, "FELDUEBERNAHME", "Alle dBase- / CSV-Datenfelder kopieren", {221, 137, 208, 10}),
        box(142, "DEZIKOMMAZ", "Komma als Dezimaltrennzeichen verwenden", {221, 147, 208, 10}),
        box(143, "KOORDVERTAUSCHTZ", "E/N-Koordinaten vertauscht anordnen", {221, 157, 208, 10}),
        button(144, "BUTPORTRAIT", "Push", {221, 201, 211, 77}, arial8Bold, ui::BS_BITMAP),
        button(145, "BUTDATEINAMEOEFFNENQ", "Eingabedatei öffnen", {5, 292, 101, 15}, arial8Bold, 0),
        button(146, "BUTEDITQUELLDATEI", "Eingabedatei ansehen", {112, 292, 101, 15}, arial8Bold, 0),
        ControlRow(147, ControlKind::Edit, "DATEINAMEQ", "", {5, 310, 208, 12}, edit | ui::ES_READONLY, 0, arial10Bold),
        button(148, "BUTDATEINAMEOEFFNENZ", "Ausgabedatei öffnen", {221, 292, 101, 15}, arial8Bold, 0),
        button(149, "BUTEDITZIELDATEI", "Ausgabedatei ansehen", {328, 292, 101, 15}, arial8Bold, 0),
        ControlRow(150, ControlKind::Edit, "DATEINAMEZ", "", {221, 310, 208, 12}, edit | ui::ES_READONLY, 0, arial10Bold),
        button(151, "BUTDATEISTANDARD", "Dateien schließen", {2, 329, 72, 15}, arial8, 0),
        button(152, "BUTSTANDARD", "Grundeinstellung", {80, 329, 74, 15}, arial8, 0),
        button(153, "BUTKONFIGURATION", "Einstellung sichern / laden", {160, 329, 96, 15}, arial8, 0),
        button(154, "BUTHILFE", "Hilfe", {325, 329, 35, 15}, arial8, 0),
        button(155, "BUTBEENDEN", "Fenster schliessen", {365, 329, 67, 15}, arial8, 0),
        text(156, "TEXT1", "Position der Koordinaten im Datensatz", {29, 59, 184, 9}),
        text(157, "TEXTXANZAHL", "Anzahl Zeichen in der E-Koordinate", {29, 88, 184, 10}),
        text(158, "TEXT3", "Anzahl der Nachkommastellen vorgeben", {237, 29, 192, 10}),
        text(159, "TEXT4", "Separator für die Zielkoordinaten", {237, 68, 192, 10}),
        text(160, "TEXT5", "Separator in den Quellkoordinaten", {21, 49, 192, 10}),
        text(161, "TEXT6", "Zeilen am Dateianfang ausfiltern", {29, 155, 184, 9}),
        text(162, "TEXT7", "E (min, max):", {5, 251, 64, 9}),
        text(163, "TEXT8", "N (min, max):", {5, 263, 64, 10}),
        text(164, "TEXT9", "Position der Punktbezeichnung im Datensatz", {29, 68, 184, 10}),
        text(165, "TEXT10", "Position der Punktbeschreibung im Datensatz", {29, 78, 184, 10}),
        text(166, "TEXT11", "Hinweis über die korrekte Einstellung aller Filter", {221, 172, 211, 27}),
        text(167, "TEXTGRUPPE1", "Einstellungen für die Eingabedatei", {2, 2, 200, 9}),
        text(168, "TEXTGRUPPE2", "Einstellungen für die Ausgabedatei", {221, 2, 197, 9}),
        text(169, "TEXTGRUPPE4", "Aktive Eingabedatei", {2, 280, 212, 9}),
        text(170, "TEXTGRUPPE5", "Aktive Ausgabedatei", {218, 280, 212, 9}),
        text(171, "TEXTGRUPPE3", "Filter für die Eingabedatei", {2, 142, 200, 9}),
        frame(172, "GRUPPE1", {2, 7, 214, 133}),
        frame(173, "GRUPPE2", {218, 7, 214, 162}),
        frame(174, "GRUPPE3", {2, 147, 216, 131}),
        frame(175, "GRUPPE4", {2, 285, 214, 39}),
        frame(176, "GRUPPE5", {218, 285, 214, 39}),
        field(177, "ZEICHENYANZAHL", {5, 98, 21, 10}, 2, true),
        text(178, "TEXTYANZAHL", "Anzahl Zeichen in der N-Koordinate", {29, 98, 184, 10}),
        field(179, "ZEICHENZANZAHL", {5, 108, 21, 10}, 2, true),
        text(180, "TEXTZANZAHL", "Anzahl Zeichen in der ellipsoidischen Höhe", {29, 108, 184, 11}),
        help(181, "BUTHILFEEINGABE", {202, 0, 14, 12}),
        help(182, "BUTHILFEAUSGABE", {418, 0, 14, 12}),
        help(183, "BUTHILFEFILTER", {202, 140, 14, 12}),
    };
    return l;
  }();
  return layout;
}

// Headings and frames share one colour, but need two prefix tests, since TEXTGRUPPE1 does not
// begin with GRUPPE. TEXT11 is matched whole; TEXT1 and the other labels fall through to 0, as
// does any unknown name.
int textColourOf(std::string_view name) {
  if (name == "TEXT11") return kHintTextColour;
  if (name.starts_with("TEXTGRUPPE") || name.starts_with("GRUPPE")) return kGroupTextColour;
  return 0;
}

// Each picture has a single position, X for any character or 9 for a digit, in step with the limit
// of 1 these fields have in the table. An empty result means the control has no picture. The views
// point to literals and stay valid.
std::string_view pictureOf(std::string_view name) {
  if (name == "SEPARATORQUELLWERT" || name == "SEPARATORZIELWERT") return "@K X";
  if (name == "NACHKOMMAANZAHL") return "@K 9";
  return {};
}

KindListModel::KindListModel(const ui::ControlRow& row) : ControlModel(mainwin::ControlClass::List, row, false) {}

// The choice is dropped because its number would now point into a different list, even if the new
// entries are the same. Only the Entries change is reported, not a Choice change, so whoever
// refills the list must set the choice again afterwards.
void KindListModel::FILLUSING(std::vector<KindEntry> entries) {
  entries_ = std::move(entries);
  current_ = 0;
  changed(mainwin::ControlAspect::Entries);
}

// Entries count from 1, and 0 means nothing chosen. Any number outside the list becomes 0: with
// three entries, 3 is kept, while 4 and -1 clear the choice.
void KindListModel::setCurrentItemNo(int n) {
  const int chosen = n >= 1 && n <= static_cast<int>(entries_.size()) ? n : 0;
  // An unchanged choice is not reported, so a view that passes back the entry it was just told
  // about sets off no further round.
  if (chosen == current_) return;
  current_ = chosen;
  changed(mainwin::ControlAspect::Choice);
}

// The index is within bounds because FILLUSING resets the choice and setCurrentItemNo admits only
// numbers of existing entries. An empty string means no choice.
std::string KindListModel::value() const {
  return current_ > 0 ? entries_[static_cast<std::size_t>(current_ - 1)].key : std::string();
}

// The first entry with exactly this key wins, and its position is turned into a number from 1: key
// B in A, B, C is at position 1 and becomes 2. An unknown key clears the choice, so value() then
// returns an empty string and not the key that was passed.
void KindListModel::setValue(std::string_view key) {
  const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const KindEntry& e) { return e.key == key; });
  setCurrentItemNo(at == entries_.end() ? 0 : static_cast<int>(at - entries_.begin()) + 1);
}

namespace {

// Throws when the constructor asks for an id the table lacks, so a mismatch shows as soon as a
// window is built. The linear search runs once per control during construction.
const ui::ControlRow& row(int id) {
  const auto& rows = dlgDatei_frm().controls;
  const auto at = std::find_if(rows.begin(), rows.end(), [id](const ui::ControlRow& r) { return r.id == id; });
  if (at == rows.end()) throw std::logic_error("dlgDatei_frm has no control " + std::to_string(id));
  return *at;
}

}  // namespace

// Id and member are paired by hand, and only a missing id is noticed. With two ids swapped, both
// members would still be built, but each from the other's row, with the wrong name, place and
// style. A new control needs a row, a member, an initialiser here and an entry in the list below.
DLGDATEI_FRM::DLGDATEI_FRM()
    : DATFORMQUELL(row(100)),
      ZEILENUNAB(row(101)),
      SEPARATORQUELL(row(102)),
      SEPARATORQUELLWERT(row(103)),
      LESEPOSITION(row(104)),
      PUNKTBEZPOS(row(105)),
      PUNKTBESPOS(row(106)),
      ZEICHENXANZAHL(row(107)),
      DEZIKOMMA(row(108)),
      KOORDVERTAUSCHTQ(row(109)),
      ZEILENUEBERLESEN(row(110)),
      LEERZEILEAKTIV(row(111)),
      WORTFILTERAKTIV(row(112)),
      WORTFILTER1(row(113)),
      WORTFILTER2(row(114)),
      WORTFILTER3(row(115)),
      WORTFILTERODER(row(116)),
      WORTFILTERUND(row(117)),
      WORTSELEKTAKTIV(row(118)),
      WORTSELEKT1(row(119)),
      WORTSELEKT2(row(120)),
      WORTSELEKT3(row(121)),
      WORTSELEKTODER(row(122)),
      WORTSELEKTUND(row(123)),
      WERTBESCHRAENKEN(row(124)),
      XMIN(row(125)),
      XMAX(row(126)),
      YMIN(row(127)),
      YMAX(row(128)),
      DATFORMZIEL(row(129)),
      NACHKOMMAANZAHL(row(130)),
      NACHKOMMAAUTO(row(131)),
      NACHKOMMAOPT(row(132)),
      SEPARATORZIEL(row(133)),
      SEPARATORZIELWERT(row(134)),
      DATEIERWEITERN(row(135)),
      NULLFUEHREND(row(136)),
      QUELLUNDZIEL(row(137)),
      SCHREIBEFEHLER(row(138)),
      TEXTUEBERNAHME(row(139)),
      FILTERUEBERNAHME(row(140)),
      FELDUEBERNAHME(row(141)),
      DEZIKOMMAZ(row(142)),
      KOORDVERTAUSCHTZ(row(143)),
      BUTPORTRAIT(row(144)),
      BUTDATEINAMEOEFFNENQ(row(145)),
      BUTEDITQUELLDATEI(row(146)),
      DATEINAMEQ(row(147)),
      BUTDATEINAMEOEFFNENZ(row(148)),
      BUTEDITZIELDATEI(row(149)),
      DATEINAMEZ(row(150)),
      BUTDATEISTANDARD(row(151)),
      BUTSTANDARD(row(152)),
      BUTKONFIGURATION(row(153)),
      BUTHILFE(row(154)),
      BUTBEENDEN(row(155)),
      TEXT1(row(156)),
      TEXTXANZAHL(row(157)),
      TEXT3(row(158)),
      TEXT4(row(159)),
      TEXT5(row(160)),
      TEXT6(row(161)),
      TEXT7(row(162)),
      TEXT8(row(163)),
      TEXT9(row(164)),
      TEXT10(row(165)),
      TEXT11(row(166)),
      TEXTGRUPPE1(row(167)),
      TEXTGRUPPE2(row(168)),
      TEXTGRUPPE4(row(169)),
      TEXTGRUPPE5(row(170)),
      TEXTGRUPPE3(row(171)),
      GRUPPE1(row(172)),
      GRUPPE2(row(173)),
      GRUPPE3(row(174)),
      GRUPPE4(row(175)),
      GRUPPE5(row(176)),
      ZEICHENYANZAHL(row(177)),
      TEXTYANZAHL(row(178)),
      ZEICHENZANZAHL(row(179)),
      TEXTZANZAHL(row(180)),
      BUTHILFEEINGABE(row(181)),
      BUTHILFEAUSGABE(row(182)),
      BUTHILFEFILTER(row(183)) {
  // The pointers lead to this object's own members, so they hold only while it stays at its
  // address. A control left out here would be built but not found by control(), and
  // setControlOwner would pass it by.
  controls_ = {&DATFORMQUELL, &ZEILENUNAB, &SEPARATORQUELL, &SEPARATORQUELLWERT, &LESEPOSITION, &PUNKTBEZPOS,
               &PUNKTBESPOS, &ZEICHENXANZAHL, &DEZIKOMMA, &KOORDVERTAUSCHTQ, &ZEILENUEBERLESEN, &LEERZEILEAKTIV,
               &WORTFILTERAKTIV, &WORTFILTER1, &WORTFILTER2, &WORTFILTER3, &WORTFILTERODER, &WORTFILTERUND,
               &WORTSELEKTAKTIV, &WORTSELEKT1, &WORTSELEKT2, &WORTSELEKT3, &WORTSELEKTODER, &WORTSELEKTUND,
               &WERTBESCHRAENKEN, &XMIN, &XMAX, &YMIN, &YMAX, &DATFORMZIEL, &NACHKOMMAANZAHL, &NACHKOMMAAUTO,
               &NACHKOMMAOPT, &SEPARATORZIEL, &SEPARATORZIELWERT, &DATEIERWEITERN, &NULLFUEHREND, &QUELLUNDZIEL,
               &SCHREIBEFEHLER, &TEXTUEBERNAHME, &FILTERUEBERNAHME, &FELDUEBERNAHME, &DEZIKOMMAZ, &KOORDVERTAUSCHTZ,
               &BUTPORTRAIT, &BUTDATEINAMEOEFFNENQ, &BUTEDITQUELLDATEI, &DATEINAMEQ, &BUTDATEINAMEOEFFNENZ,
               &BUTEDITZIELDATEI, &DATEINAMEZ, &BUTDATEISTANDARD, &BUTSTANDARD, &BUTKONFIGURATION, &BUTHILFE,
               &BUTBEENDEN, &TEXT1, &TEXTXANZAHL, &TEXT3, &TEXT4, &TEXT5, &TEXT6, &TEXT7, &TEXT8, &TEXT9, &TEXT10,
               &TEXT11, &TEXTGRUPPE1, &TEXTGRUPPE2, &TEXTGRUPPE4, &TEXTGRUPPE5, &TEXTGRUPPE3, &GRUPPE1, &GRUPPE2,
               &GRUPPE3, &GRUPPE4, &GRUPPE5, &ZEICHENYANZAHL, &TEXTYANZAHL, &ZEICHENZANZAHL, &TEXTZANZAHL,
               &BUTHILFEEINGABE, &BUTHILFEAUSGABE, &BUTHILFEFILTER};
}

// The comparison is exact, including case, and an unknown name gives null, which callers must
// expect. The model returned can be changed although the method is const.
ControlModel* DLGDATEI_FRM::control(std::string_view name) const {
  const auto at = std::find_if(controls_.begin(), controls_.end(), [&](ControlModel* c) { return c->name() == name; });
  return at == controls_.end() ? nullptr : *at;
}

// Reaches every control in the list, labels and frames included. The owner is not remembered here,
// so a control added to the list later would have to be given it separately.
void DLGDATEI_FRM::setControlOwner(mainwin::ControlOwner* owner) {
  for (ControlModel* c : controls_) c->setOwner(owner);
}

}  // namespace kv::filesettings
