// The two-way mapping between the window's controls and the main window's file-run settings:
// settings -> UEBERNEHMEN -> the controls -> (the user's edits) -> SPEICHERN -> the settings.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "filesettings_fixture.h"

namespace kv::filesettings {
namespace {

using testing::FileSettingsFixture;
using W = mainwin::DTAKOORDTRANS;

// One table row, which the first test runs on a fresh window. The functions run in the order
// settings, edit, handedOver, and shown is compared between the first two. A null settings keeps
// the defaults and a null edit hands back what UEBERNEHMEN put in the controls. handedOver is
// called without a check, so a row must supply it.
struct MappingCase {
  const char* name;
  std::function<void(W&)> settings;             // from the defaults
  std::map<std::string, std::string> shown;     // control texts after UEBERNEHMEN
  std::function<void(DLGDATEI&)> edit;          // the controls changed before SPEICHERN
  std::function<void(const W&)> handedOver;     // the settings after SPEICHERN
};

// Turns a control into one comparable string by trying its concrete types in turn: a list gives
// its key (such as "CSV") rather than the text of the entry, a box or radio button "T" or "F", and
// the rest their text. The name must belong to a control of the window, since the pointer is used
// unchecked at the end.
std::string shownText(DLGDATEI& d, const std::string& name) {
  mainwin::ControlModel* c = d.control(name);
  if (auto* list = dynamic_cast<KindListModel*>(c)) return list->value();
  if (auto* box = dynamic_cast<CheckBoxModel*>(c)) return box->checked() ? "T" : "F";
  if (auto* radio = dynamic_cast<RadioButtonModel*>(c)) return radio->checked() ? "T" : "F";
  return c->text();
}

const MappingCase kCases[] = {
    {"counts 99, 1 and 21 shown empty and handed over as 99; 12 stays",
     [](W& w) {
       // 1 and 21 lie just outside the range 2 to 20, whose two ends the next row covers. 99 is
       // the value that stands for an empty field.
       w._NZEICHENXANZAHL = 99;
       w._NZEICHENYANZAHL = 1;
       w._NZEICHENZANZAHL = 21;
     },
     {{"ZEICHENXANZAHL", ""}, {"ZEICHENYANZAHL", ""}, {"ZEICHENZANZAHL", ""}},
     [](DLGDATEI& d) { d.ZEICHENZANZAHL.setText("12"); },
     [](const W& w) {
       EXPECT_EQ(w._NZEICHENXANZAHL, 99);
       // Y started as 1 and was not edited. It comes back as 99 because only the empty field is
       // read, not the old setting.
       EXPECT_EQ(w._NZEICHENYANZAHL, 99);
       EXPECT_EQ(w._NZEICHENZANZAHL, 12);
     }},
    {"counts 2 and 20 are shown",
     [](W& w) {
       // Both ends of the shown range, without an edit, so the numbers must survive the round trip
       // unchanged.
       w._NZEICHENXANZAHL = 2;
       w._NZEICHENYANZAHL = 20;
     },
     {{"ZEICHENXANZAHL", "2"}, {"ZEICHENYANZAHL", "20"}}, nullptr,
     [](const W& w) {
       EXPECT_EQ(w._NZEICHENXANZAHL, 2);
       EXPECT_EQ(w._NZEICHENYANZAHL, 20);
     }},
    {"point position 0 is empty, an empty field 0; reading position 0 is shown 0",
     [](W& w) {
       // Zero is treated differently by field: a point position of 0 leaves its field empty, while
       // a reading position of 0 is shown as "0". The 7 is cleared by the edit and must come back
       // as 0.
       w._NPUNKTBEZPOS = 0;
       w._NPUNKTBESPOS = 7;
       w._NLESEPOSITION = 0;
       w._NZEILENUEBERLESEN = 12;
     },
     {{"PUNKTBEZPOS", ""}, {"PUNKTBESPOS", "7"}, {"LESEPOSITION", "0"}, {"ZEILENUEBERLESEN", "12"}},
     [](DLGDATEI& d) { d.PUNKTBESPOS.setText(""); },
     [](const W& w) {
       EXPECT_EQ(w._NPUNKTBEZPOS, 0);
       EXPECT_EQ(w._NPUNKTBESPOS, 0);
       EXPECT_EQ(w._NLESEPOSITION, 0);
       EXPECT_EQ(w._NZEILENUEBERLESEN, 12);
     }},
    {"an empty or blank separator becomes one blank",
     [](W& w) {
       // Two ways to the same result: the source separator is empty from the start and never
       // edited, the target separator is overwritten with two blanks. Both are handed over as
       // exactly one blank.
       w._CSEPARATORQUELL = "";
       w._CSEPARATORZIEL = ",";
     },
     {{"SEPARATORQUELLWERT", ""}, {"SEPARATORZIELWERT", ","}},
     [](DLGDATEI& d) { d.SEPARATORZIELWERT.setText("  "); },
     [](const W& w) {
       EXPECT_EQ(w._CSEPARATORQUELL, " ");
       EXPECT_EQ(w._CSEPARATORZIEL, " ");
     }},
    {"numbers are their leading digits; a value beyond the word stays at its largest",
     nullptr, {},
     [](DLGDATEI& d) {
       // "12x" gives 12, since reading stops at the first non-digit. "x12" has no leading digit
       // and gives 0. The thirty digits stop at 65535, the largest unsigned 16-bit value, instead
       // of wrapping round.
       d.LESEPOSITION.setText("12x");
       d.ZEILENUEBERLESEN.setText("x12");
       d.NACHKOMMAANZAHL.setText("123456789012345678901234567890");
     },
     [](const W& w) {
       EXPECT_EQ(w._NLESEPOSITION, 12);
       EXPECT_EQ(w._NZEILENUEBERLESEN, 0);
       EXPECT_EQ(w._NNACHKOMMAANZAHL, 65535);
     }},
    {"the words' leading run: an empty first field takes none",
     nullptr, {},
     [](DLGDATEI& d) {
       d.WORTFILTERAKTIV.setChecked(true);
       // The first filter field stays empty, so the run ends before B and C and the count is 0. In
       // the selection a blank counts as empty too: A is taken, the second field ends the run, and
       // C is dropped.
       d.WORTFILTER2.setText("B");
       d.WORTFILTER3.setText("C");
       d.WORTSELEKT1.setText("A");
       d.WORTSELEKT2.setText(" ");
       d.WORTSELEKT3.setText("C");
     },
     [](const W& w) {
       // The active flag follows the box alone and stays set although no word was taken.
       EXPECT_TRUE(w._LWORTFILTERAKTIV);
       EXPECT_EQ(w._NWORTFILTERCOUNT, 0);
       EXPECT_EQ(w._CWORTFILTER2, "");
       EXPECT_EQ(w._NWORTSELEKTCOUNT, 1);
       EXPECT_EQ(w._CWORTSELEKT1, "A");
       EXPECT_EQ(w._CWORTSELEKT3, "");
     }},
    {"words are shown up to their count; the box only with words; AND as its button",
     [](W& w) {
       w._LWORTFILTERAKTIV = true;
       w._NWORTFILTERCOUNT = 2;
       // With a count of 2 the third word C is neither shown nor handed back. The selection is
       // active with a count of 0, so its box is shown unchecked and X is lost on the way back.
       w._CWORTFILTER1 = "A";
       w._CWORTFILTER2 = "B";
       w._CWORTFILTER3 = "C";
       w._LWORTFILTERUND = true;
       w._LWORTSELEKTAKTIV = true;
       w._NWORTSELEKTCOUNT = 0;
       w._CWORTSELEKT1 = "X";
     },
     {{"WORTFILTERAKTIV", "T"}, {"WORTFILTER1", "A"}, {"WORTFILTER2", "B"}, {"WORTFILTER3", ""},
      {"WORTFILTERUND", "T"}, {"WORTFILTERODER", "F"}, {"WORTSELEKTAKTIV", "F"}, {"WORTSELEKT1", ""},
      {"WORTSELEKTODER", "T"}},
     nullptr,
     [](const W& w) {
       EXPECT_EQ(w._NWORTFILTERCOUNT, 2);
       EXPECT_EQ(w._CWORTFILTER3, "");
       EXPECT_TRUE(w._LWORTFILTERUND);
       EXPECT_FALSE(w._LWORTSELEKTAKTIV);
       EXPECT_EQ(w._CWORTSELEKT1, "");
     }},
    {"limits trimmed when handed over", [](W& w) { w._CXMIN = " 5 "; }, {{"XMIN", " 5 "}},
     [](DLGDATEI& d) { d.YMAX.setText("  7,5  "); },
     [](const W& w) {
       // Blanks are kept while the text is shown (" 5 ") and go only at the hand-over. The comma
       // in "7,5" is not touched.
       EXPECT_EQ(w._CXMIN, "5");
       EXPECT_EQ(w._CYMAX, "7,5");
     }},
    {"kinds: the first set flag shown; CSV and KML handed over",
     [](W& w) {
       w._LTEXTQUELL = false;
       // Two source flags at once: the list can show one kind only, so CSV wins and the hand-over
       // clears the other flag.
       w._LCSVQUELL = true;
       w._LGENERQUELL = true;
       w._LTEXTZIEL = false;
       w._LKMLZIEL = true;
     },
     {{"DATFORMQUELL", "CSV"}, {"DATFORMZIEL", "KML"}}, nullptr,
     [](const W& w) {
       EXPECT_TRUE(w._LCSVQUELL);
       EXPECT_FALSE(w._LGENERQUELL) << "one source flag only";
       EXPECT_TRUE(w._LKMLZIEL);
       EXPECT_FALSE(w._LTEXTZIEL);
     }},
    {"no kind flag set: text; an unknown kind is handed over as text",
     [](W& w) {
       w._LTEXTQUELL = false;
       w._LTEXTZIEL = false;
     },
     {{"DATFORMQUELL", "TXT"}, {"DATFORMZIEL", "TXT"}},
     [](DLGDATEI& d) {
       // SHP is a key the source knows and sets its own flag. XYZ matches none, and the target
       // falls back to text.
       d.DATFORMQUELL.setValue("SHP");
       d.DATFORMZIEL.setValue("XYZ");
     },
     [](const W& w) {
       EXPECT_TRUE(w._LSHAPEQUELL);
       EXPECT_TRUE(w._LTEXTZIEL);
       EXPECT_FALSE(w._LKMLZIEL);
     }},
    {"check boxes and the description both ways",
     [](W& w) {
       w._LDATEIERWEITERN = true;
       w._LKOORDVERTAUSCHTZ = true;
       w._LDEZIKOMMA = true;
       w._CDKOM = "Beschreibung ä";
     },
     {{"DATEIERWEITERN", "T"}, {"KOORDVERTAUSCHTZ", "T"}, {"DEZIKOMMA", "T"}, {"QUELLUNDZIEL", "F"}},
     [](DLGDATEI& d) {
       // One box is switched on and one off, while KOORDVERTAUSCHTZ is left alone and must keep
       // its value. The description carries a character outside ASCII to show that its bytes come
       // back unchanged.
       d.QUELLUNDZIEL.setChecked(true);
       d.DATEIERWEITERN.setChecked(false);
     },
     [](const W& w) {
       EXPECT_TRUE(w._LQUELLUNDZIEL);
       EXPECT_FALSE(w._LDATEIERWEITERN);
       EXPECT_TRUE(w._LKOORDVERTAUSCHTZ);
       EXPECT_EQ(w._CDKOM, "Beschreibung ä");
     }},
};

TEST(FileSettingsMapping, SettingsToControlsAndBack) {
  for (const MappingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row, so that no setting or control text carries over from the row
    // before.
    FileSettingsFixture f;
    if (c.settings) c.settings(f.w());
    f.d().UEBERNEHMEN();
    EXPECT_TRUE(f.d()._LGESPEICHERT);
    for (const auto& [name, text] : c.shown) EXPECT_EQ(shownText(f.d(), name), text) << name;
    if (c.edit) c.edit(f.d());
    // SPEICHERN ends with SETLOGIC: the derived flags follow the settings handed over.
    f.w()._LFELDUEBERNAHMEAKTIV = f.w()._LFILTERAKTIV = f.w()._LPUNKTNAMEAKTIV = true;
    // The edits set the controls directly, without the window's event methods. Clearing the flag
    // by hand makes the check after SPEICHERN prove that SPEICHERN sets it.
    f.d()._LGESPEICHERT = false;
    f.d().SPEICHERN();
    EXPECT_TRUE(f.d()._LGESPEICHERT);
    c.handedOver(f.w());
    mainwin::DTAKOORDTRANS& w = f.w();
    // The flags as SPEICHERN left them are kept, then SETLOGIC runs again on the same settings. If
    // SPEICHERN had not derived them itself, a flag forced to true above could differ now.
    const bool fields = w._LFELDUEBERNAHMEAKTIV, filter = w._LFILTERAKTIV, names = w._LPUNKTNAMEAKTIV;
    w.SETLOGIC();
    EXPECT_EQ(fields, w._LFELDUEBERNAHMEAKTIV);
    EXPECT_EQ(filter, w._LFILTERAKTIV);
    EXPECT_EQ(names, w._LPUNKTNAMEAKTIV);
  }
}

// The round trip is not symmetric here. A checked box without words is handed over as active, but
// the next UEBERNEHMEN shows it unchecked because the count is 0, and a second SPEICHERN then
// clears the setting.
TEST(FileSettingsMapping, AnActiveFilterWithoutWordsComesBackUnchecked) {
  FileSettingsFixture f;
  f.d().WORTFILTERAKTIV.setChecked(true);
  f.d().SPEICHERN();
  EXPECT_TRUE(f.w()._LWORTFILTERAKTIV);
  EXPECT_EQ(f.w()._NWORTFILTERCOUNT, 0);
  f.d().UEBERNEHMEN();
  EXPECT_FALSE(f.d().WORTFILTERAKTIV.checked());
  f.d().SPEICHERN();
  EXPECT_FALSE(f.w()._LWORTFILTERAKTIV);
}

TEST(FileSettingsMapping, UebernehmenDiscardsPendingChangesAndShowsTheFiles) {
  FileSettingsFixture f;
  // Typing through the fixture reports the focus change, which marks the window as unsaved.
  // UEBERNEHMEN then drops the 7 and brings back the default 1.
  f.type(f.d().LESEPOSITION, "7");
  EXPECT_FALSE(f.d()._LGESPEICHERT);
  f.w()._CDATEINAMEQ = "/data/in.txt";
  f.d().UEBERNEHMEN();
  EXPECT_EQ(f.d().LESEPOSITION.text(), "1");
  EXPECT_EQ(f.d().DATEINAMEQ.text(), "/data/in.txt");
  EXPECT_TRUE(f.d()._LGESPEICHERT);
  // The file names alone: the saved flag stays.
  f.type(f.d().LESEPOSITION, "7");
  f.w()._CDATEINAMEZ = "/data/out.txt";
  f.d().UEBERNEHMDATEIEN();
  EXPECT_EQ(f.d().DATEINAMEZ.text(), "/data/out.txt");
  EXPECT_FALSE(f.d()._LGESPEICHERT);
}

}  // namespace
}  // namespace kv::filesettings
