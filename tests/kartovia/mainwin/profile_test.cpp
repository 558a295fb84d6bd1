// The settings profile and its stores: the golden *.kna file of the default state, the number
// fields, the earlier file-run layouts, missing against empty keys, the decimals codes, save and
// load round trips through the INI section and *.kna files, and the refusals (cancelled dialogs,
// files that cannot be made, wrong headers, a write failing half-way).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "lm_test.h"
#include "main_window_fixture.h"
#include "platform/profile/profile.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/userDialogs.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

// Binary mode keeps the CRLF line ends that the comparisons rely on. A file that cannot be opened
// gives an empty string, so a missing file shows up as a failed comparison and not as an error of
// its own.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before a caller opens it again. An existing file is replaced as a whole.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A window whose dialogs a test answers, with a user directory of its own.
struct Profiled {
  // The order of the members matters. They are destroyed in reverse, so the window goes first,
  // then the scope that refers to the dialogs, then the dialogs, and the directory they all work
  // in goes last.
  lmtest::TempDir dir;
  platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::ScopedUserDialogs scoped{dialogs};
  MainWindowFixture f;
  Profiled() {
    std::filesystem::create_directories(dir.path() / "UserData");
    // Both stores lie inside the temporary directory, so each Profiled starts without an INI
    // section or *.kna files left by another test.
    f.shellModels().setUserIniFile((dir.path() / "kartovia.ini").string());
    f.shellModels().setUserDataDirectory((dir.path() / "UserData").string() + "/");
    f.shellModels().config().settingsDirectory = dir.path().string() + "/";
  }
  DTAKOORDTRANS& w() { return f.w(); }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  // Queues the answer to the next file dialog, so it has to come before the PROKONFSICHERN or
  // PROKONFLADEN call that opens one. The filter number matters for a name without an extension:
  // under filter 1 "state" becomes "state.kna".
  void choose(const std::string& file, int filter = 1) { dialogs.answerFileDialog(platform::ui::FileChoice(file, filter)); }
};

// After the header each line is a key padded with blanks to 20 columns, its value and CRLF.
// ParaDateiNtv2BinAuto fills the 20 columns by itself, so a value would follow it with no blank
// between. The values have fixed widths too: ParaEllipsQ is 12 + 12 + 4 characters, read as
// 6378137.0, 6356752.3142 and 0010.
const char* const kGolden =
    "KARTOVIA KNA\r\n"
    "ParaKoord           00040004000300040000F00040004000300040000F\r\n"
    "ParaDateiQ          \r\n"
    "ParaDateiZ          \r\n"
    "ParaDezimal         AA\r\n"
    "ParaKonstCheck      FFFF\r\n"
    "ParaAddKonstQuell   0000000000.00000000000.0\r\n"
    "ParaAddKonstZiel    0000000000.00000000000.0\r\n"
    "ParaMultiplikQuell  0000000001.00000000001.0\r\n"
    "ParaMultiplikZiel   0000000001.00000000001.0\r\n"
    "Para3D              F\r\n"
    "ParaDateiNtv2BinAuto\r\n"
    "ParaKomKoTr         Default settings\r\n"
    "ParaBezSys          "
    "0000000000.00000000000.00000000000.00000000000.00000000000.00000000000.00000000000.0"
    "0000000000.00000000000.00000000000.00000000000.00000000000.00000000000.00000000000.011\r\n"
    "ParaKomBezSys       \r\n"
    "ParaKoordSys1       -00000000177.0000000000006.0000000500000.0000000000000.0000000000.9996"
    "000000000000.0000000000000.0000000000000.002\r\n"
    "ParaKoordSys2       -00000000177.0000000000006.0000000500000.0000000000000.0000000000.9996"
    "000000000000.0000000000000.0000000000000.002\r\n"
    "ParaKomKoordSys     \r\n"
    "ParaEllipsQ         0006378137.06356752.31420010\r\n"
    "ParaEllipsZ         0006378137.06356752.31420010\r\n"
    "ParaKomEllips       \r\n"
    "ParaDateiKonf       001000000999999000;TXTFFFFF0FF0FFFFFFF2;TFFFFTXTFFFFFFFFFFF\r\n"
    "ParaWortFilter      \r\n"
    "ParaWortSelekt      \r\n"
    "ParaWertBeschr      \r\n"
    "ParaKomDatei        \r\n";

TEST(MainWindowProfile, DefaultStateSavesTheGoldenFile) {
  Profiled p;
  p.choose(p.path("default.kna"));
  // Passing the window's own description back keeps ParaKomKoTr at its default; another text here
  // would replace that line of the file.
  p.w().PROKONFSICHERN(p.w()._CHKOM);
  EXPECT_EQ(readAll(p.path("default.kna")), kGolden);
  ASSERT_EQ(p.dialogs.fileDialogs().size(), 1u);
  const auto& request = p.dialogs.fileDialogs()[0];
  EXPECT_FALSE(request.open);
  EXPECT_FALSE(request.confirmOverwrite) << "no overwrite question";
  EXPECT_EQ(request.caption, "KARTOVIA -- " + p.w()._ASPRACHTEXTE.text(53));
  EXPECT_EQ(request.initialDirectory, p.dir.path().string() + "/");
  // The array form has one entry for each of the 25 golden lines after the header, in the order of
  // profileKeys(). The size is asserted first because the loop indexes both lists.
  const auto profile = p.w().PROFILPRG2ARRAY();
  ASSERT_EQ(profile.size(), 25u);
  for (std::size_t i = 0; i < profile.size(); ++i) EXPECT_EQ(profile[i].key, profileKeys()[i]);
}

// A number is padded with zeros behind its sign up to the width of its field. Decimals are rounded
// when they do not fit: 1234567.123456 is 14 characters, so it stands whole in the wide field and
// becomes 1234567.1235 in the field of 12. Thirteen whole digits fill the narrow field with
// asterisks, while the wide one takes them with one zero in front and without the ".0".
TEST(MainWindowProfile, NumberFields) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  struct Row {
    const char* text;
    const char* number12;
    const char* number14;
  };
  const Row rows[] = {
      {"0", "0000000000.0", "000000000000.0"},
      {"1", "0000000001.0", "000000000001.0"},
      {"-12.5", "-000000012.5", "-00000000012.5"},
      {"1.04", "000000001.04", "00000000001.04"},
      {"0.9996", "0000000.9996", "000000000.9996"},
      {"0.123456789", "000.12345679", "00000.12345679"},
      {"1,5", "0000000001.5", "000000000001.5"},
      {"1234567.123456", "1234567.1235", "1234567.123456"},
      {"1234567890123", "************", "01234567890123"},
      {"", "0000000000.0", "000000000000.0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    w._CXKONSTQ = r.text;
    // The second constant stays 2 for every row, so its unchanged text behind the first one proves
    // that no value spills out of its 12 columns.
    w._CYKONSTQ = "2";
    EXPECT_EQ(*profileValue(w.PROFILPRG2ARRAY(), "ParaAddKonstQuell"), std::string(r.number12) + "0000000002.0");
    // Number(14) through a user coordinate system's first parameter.
    w._NPAR11 = platform::Val(std::string(r.text) == "1,5" ? "1.5" : r.text);
    // The first of the eight 14-character numbers of a user system. The decimal comma is a matter
    // for the text fields, so the numeric parameter gets 1.5 in that row and both columns describe
    // the same number.
    EXPECT_EQ(profileValue(w.PROFILPRG2ARRAY(), "ParaKoordSys1")->substr(0, 14), r.number14);
  }
  // Asterisks read back as 0.
  w.PROFILARRAY2PRG({{"ParaAddKonstQuell", "************0000000002.0"}});
  // Overflow loses the value for good: 1234567890123 saved as asterisks comes back as 0. The
  // neighbouring field is cut out by position, so it is still read correctly, with its leading
  // zeros removed.
  EXPECT_EQ(w._CXKONSTQ, "0.0");
  EXPECT_EQ(w._CYKONSTQ, "2.0");
}

// The file-run settings of every layout: the fields each holds, the others left alone.
TEST(MainWindowProfile, EarlierFileRunLayouts) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // Fills fields with values that differ from the defaults, on top of a full reset. After a load,
  // a 7 in _NZEICHENYANZAHL then means the layout left the field alone, and 99 means it was set
  // back.
  const auto prime = [&w] {
    w.STANDARDDATEIPARA();
    w._NZEICHENYANZAHL = 7;
    w._NZEICHENZANZAHL = 8;
    w._LWORTFILTERUND = true;
    w._LWORTSELEKTAKTIV = true;
    w._LWORTSELEKTUND = true;
    w._LKMLZIEL = true;
    w._NPUNKTBEZPOS = 5;
    w._NPUNKTBESPOS = 6;
  };
  // 49: positions 12-14 skipped lines, "X" in 31 unread, a CSV source and a dBase target.
  prime();
  // The layout is recognised by its length, here 9+2+3+1+3+5+1+2+1+3+1+1+1+5+3+7+1 = 49, and then
  // cut by position. Changing the width of one piece would shift the rest and make the string a
  // different layout.
  const std::string layout49 = std::string("002003004") + "12" + "012" + "," + "CSV" + "TFTFT" + "3" + "TT" + "2" +
                               "FTT" + "X" + "5" + "|" + "TFTFT" + "DBF" + "TFTFTFT" + "X";
  ASSERT_EQ(layout49.size(), 49u);
  w.PROFILARRAY2PRG({{"ParaDateiKonf", layout49}});
  // The first nine digits are three numbers of three: 002, 003 and 004.
  EXPECT_EQ(w._NLESEPOSITION, 2);
  EXPECT_EQ(w._NPUNKTBEZPOS, 3);
  EXPECT_EQ(w._NPUNKTBESPOS, 4);
  EXPECT_EQ(w._NZEICHENXANZAHL, 12);
  EXPECT_EQ(w._NZEICHENYANZAHL, 7) << "not in this layout";
  EXPECT_EQ(w._NZEILENUEBERLESEN, 12);
  EXPECT_EQ(w._CSEPARATORQUELL, ",");
  EXPECT_TRUE(w._LCSVQUELL);
  EXPECT_FALSE(w._LTEXTQUELL);
  // The group "TFTFT" behind the source code, one letter for each of these five switches in this
  // order.
  EXPECT_TRUE(w._LZEILENUNAB);
  EXPECT_FALSE(w._LSEPARATORQUELL);
  EXPECT_TRUE(w._LDEZIKOMMA);
  EXPECT_FALSE(w._LKOORDVERTAUSCHTQ);
  EXPECT_TRUE(w._LWORTFILTERAKTIV);
  EXPECT_TRUE(w._LWORTFILTERUND);
  EXPECT_TRUE(w._LWORTSELEKTAKTIV);
  EXPECT_FALSE(w._LWORTSELEKTUND);
  EXPECT_TRUE(w._LLEERZEILEAKTIV);
  EXPECT_TRUE(w._LWERTBESCHRAENKEN);
  EXPECT_EQ(w._NNACHKOMMAANZAHL, 5);
  EXPECT_EQ(w._CSEPARATORZIEL, "|");
  // The group "TFTFT" behind the target separator, again one letter a switch.
  EXPECT_TRUE(w._LNACHKOMMAAUTO);
  EXPECT_FALSE(w._LNACHKOMMAOPT);
  EXPECT_TRUE(w._LQUELLUNDZIEL);
  EXPECT_FALSE(w._LDATEIERWEITERN);
  EXPECT_TRUE(w._LNULLFUEHREND);
  EXPECT_TRUE(w._LDBASEZIEL);
  EXPECT_FALSE(w._LTEXTZIEL);
  EXPECT_FALSE(w._LKMLZIEL);
  EXPECT_TRUE(w._LTEXTUEBERNAHME);
  EXPECT_FALSE(w._LSEPARATORZIEL);
  EXPECT_TRUE(w._LSCHREIBEFEHLER);
  EXPECT_FALSE(w._LFELDUEBERNAHME);
  EXPECT_TRUE(w._LFILTERUEBERNAHME);
  EXPECT_FALSE(w._LDEZIKOMMAZ);
  EXPECT_TRUE(w._LKOORDVERTAUSCHTZ);
  // The string carries 3 and 2 as counts, yet they are not taken over: no words were loaded, so
  // the count stays 0.
  EXPECT_EQ(w._NWORTFILTERCOUNT, 0) << "the word lists set the counts";

  // 42: an unknown source code is a text source; the word-list flags stay.
  prime();
  // Seven characters shorter than the 49 form: two counts, three word-list flags and both "X"
  // places are absent. The flags set by prime() therefore have to survive, and "TF" behind the
  // first group holds the blank-line and value-range switches.
  const std::string layout42 = std::string("001000000") + "04" + "000" + " " + "XYZ" + "FTFTT" + "TF" + "3" + ";" +
                               "TFFFT" + "KML" + "FTFTFTF";
  ASSERT_EQ(layout42.size(), 42u);
  w.PROFILARRAY2PRG({{"ParaDateiKonf", layout42}});
  EXPECT_EQ(w._NZEICHENXANZAHL, 4);
  EXPECT_EQ(w._NZEILENUEBERLESEN, 0);
  EXPECT_EQ(w._CSEPARATORQUELL, " ");
  EXPECT_TRUE(w._LTEXTQUELL);
  EXPECT_FALSE(w._LZEILENUNAB);
  EXPECT_TRUE(w._LSEPARATORQUELL);
  EXPECT_TRUE(w._LWORTFILTERAKTIV);
  EXPECT_TRUE(w._LLEERZEILEAKTIV);
  EXPECT_EQ(w._NNACHKOMMAANZAHL, 3);
  EXPECT_TRUE(w._LNACHKOMMAAUTO);
  EXPECT_TRUE(w._LNULLFUEHREND);
  EXPECT_TRUE(w._LKMLZIEL);
  EXPECT_FALSE(w._LTEXTZIEL);
  EXPECT_TRUE(w._LSEPARATORZIEL);
  EXPECT_EQ(w._NZEICHENYANZAHL, 7);
  EXPECT_EQ(w._NZEICHENZANZAHL, 8);
  EXPECT_TRUE(w._LWORTFILTERUND);
  EXPECT_TRUE(w._LWORTSELEKTAKTIV);
  EXPECT_TRUE(w._LWORTSELEKTUND);

  // 40: the kinds as flags; the point positions become 0 and a KML target goes.
  prime();
  // Here each side has five flags in place of a three-letter code. "FFFTF" marks the fourth source
  // kind, the shape file, and "FFFFT" the fifth target kind.
  const std::string layout40 = std::string("003") + "02" + "000" + ";" + "FFFTF" + "FFFFF" + "FT" + "9" + "," +
                               "FFFFF" + "FFFFT" + "FFFFFFF";
  ASSERT_EQ(layout40.size(), 40u);
  w.PROFILARRAY2PRG({{"ParaDateiKonf", layout40}});
  EXPECT_EQ(w._NLESEPOSITION, 3);
  EXPECT_EQ(w._NPUNKTBEZPOS, 0);
  EXPECT_EQ(w._NPUNKTBESPOS, 0);
  EXPECT_EQ(w._NZEICHENXANZAHL, 2);
  EXPECT_EQ(w._NZEILENUEBERLESEN, 0);
  EXPECT_EQ(w._CSEPARATORQUELL, ";");
  EXPECT_FALSE(w._LTEXTQUELL);
  EXPECT_TRUE(w._LSHAPEQUELL);
  EXPECT_TRUE(w._LWERTBESCHRAENKEN);
  EXPECT_EQ(w._NNACHKOMMAANZAHL, 9);
  EXPECT_EQ(w._CSEPARATORZIEL, ",");
  EXPECT_TRUE(w._LGENERZIEL);
  EXPECT_FALSE(w._LTEXTZIEL);
  EXPECT_FALSE(w._LKMLZIEL);

  // Any other length: the defaults.
  prime();
  // Seven characters match no layout, so nothing is read from the string, not even its leading
  // 003. The whole group is reset, which the 99 and the cleared KML flag show.
  w.PROFILARRAY2PRG({{"ParaDateiKonf", "0030200"}});
  EXPECT_EQ(w._NZEICHENYANZAHL, 99);
  EXPECT_FALSE(w._LKMLZIEL);
}

TEST(MainWindowProfile, MissingAndEmptyKeys) {
  Profiled p;
  DTAKOORDTRANS& w = p.w();
  // These values are set away from the defaults first; otherwise a key that was skipped could not
  // be told from a key that was reset.
  w._CXKONSTQ = "12.5";
  w._CYMULTIZ = "";
  w._CDATEINAMEQ = "/nowhere/a.txt";
  // A *.kna file with ParaKoord alone: missing keys take the defaults.
  writeAll(p.path("only.kna"), "KARTOVIA KNA\r\nParaKoord           00040004000300040000F00080001000300100000F\r\n");
  p.choose(p.path("only.kna"));
  EXPECT_EQ(w.PROKONFLADEN(), w._ASPRACHTEXTE.text(47));
  // The second half of ParaKoord belongs to the target: 0008 is its continent and 0003 its
  // coordinate system.
  EXPECT_EQ(w.ODCCOMKOORDZ.value(), 3);
  EXPECT_EQ(w.ODCCOMKONTZ.value(), 8);
  EXPECT_EQ(w._CXKONSTQ, "0.0") << "missing: the default";
  EXPECT_EQ(w._CYMULTIZ, "1.0");
  EXPECT_EQ(w.ODCXKONSTQ.text(), "0.0");
  EXPECT_EQ(w._CDATEINAMEQ, "");
  EXPECT_EQ(w._NZEICHENXANZAHL, 99);
  // The same keys empty (as the INI section gives them): the strings stay.
  w._CXKONSTQ = "12.5";
  w._CYMULTIZ = "";
  // Each key is present with an empty value, which is a different case from a key that is absent.
  // For the constants and factors, empty keeps what the window holds unless that is empty as well.
  Profile empty;
  for (std::string_view key : profileKeys()) empty.push_back({std::string(key), ""});
  w.PROFILARRAY2PRG(empty);
  EXPECT_EQ(w._CXKONSTQ, "12.5") << "empty: kept";
  EXPECT_EQ(w._CYMULTIZ, "1.0") << "empty and nothing held: the default";
  EXPECT_EQ(w._CHKOM, w._ASPRACHTEXTE.text(47));
  EXPECT_FALSE(shell::programFlags().threeDMode);
  // The decimals do not follow the rule of the text fields: an empty value sets them to 100, shown
  // as "A".
  EXPECT_EQ(w._NNKSQ, 100);
  EXPECT_EQ(w.ODCNKSSOLLZ.text(), "A");
  // A file of the header alone still refreshes the open dialogs.
  struct Dialog : shell::ToolWindow, shell::UebernehmenReceiver {
    // Counts the refresh calls. Two objects of the same type are registered under different kinds,
    // so the counts show that the kind decides who is told.
    int refreshed = 0;
    void UEBERNEHMEN() override { ++refreshed; }
    void BUTBEENDEN() override {}
    bool isMinimised() const override { return false; }
    bool isVisibleWindow() const override { return true; }
    void SHOW(int) override {}
    void TOTOP() override {}
    void placeTopLeft(int, int) override {}
  } dialog, graphics;
  p.f.registry().REGISTERCHILD(&dialog, "DATEIKONF", shell::kKindDialog);
  p.f.registry().REGISTERCHILD(&graphics, "SHAPEQUELL", shell::kKindGraphics);
  writeAll(p.path("header.kna"), "KARTOVIA KNA\r\n");
  p.choose(p.path("header.kna"));
  w.PROKONFLADEN();
  EXPECT_EQ(dialog.refreshed, 1);
  EXPECT_EQ(graphics.refreshed, 0) << "only the dialogs";
  // The two objects are declared after the fixture and die before it, so they must leave the
  // registry first or it would keep pointers to destroyed windows.
  p.f.registry().REMOVECHILD(&dialog);
  p.f.registry().REMOVECHILD(&graphics);
}

// The first character is for the source and the second for the target; a single one serves both. A
// digit stands for itself, "A" is 100 and "N" is 1000, and an unknown character counts as "A", so
// "X9" gives 100 and 9.
TEST(MainWindowProfile, DecimalsCodes) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  struct Row {
    std::optional<std::string> value;
    std::uint16_t source, target;
    const char *sourceText, *targetText;
  };
  const Row rows[] = {
      {"5", 5, 5, "5", "5"},      {"X9", 100, 9, "A", "9"},  {"NA", 1000, 100, "N", "A"},
      {"", 100, 100, "A", "A"},   {std::nullopt, 100, 100, "A", "A"}, {"0N", 0, 1000, "0", "N"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value.value_or("(missing)"));
    Profile profile;
    // With no value the profile is left without the key, which sets apart the missing case from
    // the empty one. Both end at 100, even straight after a row that had set 1000.
    if (r.value) profile.push_back({"ParaDezimal", *r.value});
    w.PROFILARRAY2PRG(profile);
    EXPECT_EQ(w._NNKSQ, r.source);
    EXPECT_EQ(w._NNKSZ, r.target);
    EXPECT_EQ(w.ODCNKSSOLLQ.text(), r.sourceText);
    EXPECT_EQ(w.ODCNKSSOLLZ.text(), r.targetText);
  }
}

// States a user may leave behind, each saved and loaded back through both stores.
struct State {
  // The setter gets the surrounding Profiled as well as the window, because some states need real
  // paths below its directory.
  const char* name;
  std::function<void(Profiled&, DTAKOORDTRANS&)> set;
};

TEST(MainWindowProfile, RoundTripsReproduceTheProfile) {
  const State states[] = {
      {"the defaults", [](Profiled&, DTAKOORDTRANS&) {}},
      {"blank-led word lists and a lone highest E",
       [](Profiled&, DTAKOORDTRANS& w) {
         // The first word is left empty while the count is 2, so the stored value begins with
         // blanks. A store that trims its values would move FEHLER to the first place.
         w._CWORTFILTER2 = "FEHLER";
         w._NWORTFILTERCOUNT = 2;
         w._CWORTSELEKT3 = "Punkt";
         w._NWORTSELEKTCOUNT = 3;
         w._CXMAX = "3600000";
         w._CYMIN = "-5";
       }},
      {"a 300-character path and a quoted description",
       [](Profiled& p, DTAKOORDTRANS& w) {
         // Two nested folders of 120 characters are needed because a single file name may not
         // exceed 255 bytes on common file systems.
         const std::string folder = p.path(std::string(120, 'd') + "/" + std::string(120, 'e'));
         std::filesystem::create_directories(folder);
         // The slash and ".txt" are the 5 characters taken off, so the path is 300 long wherever
         // the temporary directory lies. The folder may be 295 characters at most; beyond that the
         // unsigned subtraction would wrap.
         const std::string source = folder + "/" + std::string(300 - folder.size() - 5, 'Q') + ".txt";
         writeAll(source, "1 2\r\n");
         w._CDATEINAMEQ = source;
         w._CDATEINAMEZ = folder + "/Target Out.TXT";
         w._CHKOM = "\"quoted\"";
         // Outer blanks and outer quotes are what an INI reader strips, so these three
         // descriptions check that both stores hand them back intact.
         w._CDKOM = "  two blanks before, one after ";
         w._CBKOM = "'single'";
       }},
      {"3D, decimals, constants, factors, user sets",
       [](Profiled&, DTAKOORDTRANS& w) {
         w.PROSET3DMODUS(true, true);
         w.ODCNKSSOLLQ.setText("3");
         w.ODCNKSSOLLZ.setText("N");
         w._LKONSTQUELL = w._LMULTIZIEL = true;
         w._CXKONSTQ = "-12.5";
         w._CYKONSTQ = "100";
         w._CXMULTIZ = "0.9996";
         w._WDATYP = 2;
         w._NVX1 = 598.1;
         w._NMAS1 = 6.7;
         w._NHAGRQ = 6378388.0;
         w._NHAKLQ = 6356911.946;
         w._NELLQ = 1000;
         // The file kinds are separate flags, but the profile stores one code for each side. The
         // text flag has to be cleared when another kind is set, or the state would not be one
         // that a single code can describe.
         w._LCSVQUELL = true;
         w._LTEXTQUELL = false;
         w._LKMLZIEL = true;
         w._LTEXTZIEL = false;
         w._NPUNKTBESPOS = 4;
         w._CSEPARATORQUELL = ",";
       }},
  };
  for (const State& s : states) {
    for (bool kna : {true, false}) {
      SCOPED_TRACE(std::string(s.name) + (kna ? " (*.kna)" : " (INI)"));
      Profiled p;
      DTAKOORDTRANS& w = p.w();
      s.set(p, w);
      // Taken before anything is saved. The comparison is between two complete profiles, so it
      // covers all keys without naming a single field.
      const Profile before = w.PROFILPRG2ARRAY();
      Profile after;
      if (kna) {
        p.choose(p.path("state"));  // no extension: ".kna" under filter 1
        w.PROKONFSICHERN(w._CHKOM);
        ASSERT_TRUE(std::filesystem::exists(p.path("state.kna")));
        // The second window has a directory of its own and reads the file out of the first one's,
        // which still exists because p outlives this block. Nothing held in the saving window can
        // help the load.
        Profiled q;  // a fresh window loads it
        q.choose(p.path("state.kna"));
        q.w().PROKONFLADEN();
        after = q.w().PROFILPRG2ARRAY();
      } else {
        // DESTROY is what writes the INI section. The cache must be dropped afterwards, so that
        // the next window reads the file itself and not values still in memory.
        w.DESTROY();
        platform::profile::clearCache();
        MainWindowFixture again;  // the next start reads the section at INIT
        again.shellModels().setUserIniFile(p.path("kartovia.ini"));
        again.shellModels().setUserDataDirectory(p.path("UserData") + "/");
        // The INI path has to be set before this call, which reads the section from it.
        again.w().PROFILINI2PRG();
        after = again.w().PROFILPRG2ARRAY();
      }
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
    }
  }
}

// Values that the INI reader would trim or unquote are written in quotes; old unquoted values
// read as they always did.
TEST(MainWindowProfile, IniValuesKeepTheirOuterBlanks) {
  Profiled p;
  DTAKOORDTRANS& w = p.w();
  // Only the second bound is set, so the value starts with the 12 blanks of the empty first one.
  w._CXMAX = "3600000";
  w._CDKOM = " lead";
  w._CEKOM = "\"both\"";
  w._CKKOM = "plain";
  w.DESTROY();
  const std::string ini = readAll(p.path("kartovia.ini"));
  EXPECT_NE(ini.find("ParaWertBeschr=\"            3600000\"\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ParaKomDatei=\" lead\"\r\n"), std::string::npos);
  // A value already in quotes gets a second pair. The reader takes off one pair, so the user's own
  // quotes remain.
  EXPECT_NE(ini.find("ParaKomEllips=\"\"both\"\"\r\n"), std::string::npos);
  EXPECT_NE(ini.find("ParaKomKoordSys=plain\r\n"), std::string::npos);
  writeAll(p.path("old.ini"), "[ProgrammFen]\r\nParaKomKoTr=  an old one  \r\nParaWertBeschr=            3600000\r\n");
  platform::profile::clearCache();
  MainWindowFixture again;
  again.shellModels().setUserIniFile(p.path("old.ini"));
  again.w().PROFILINI2PRG();
  EXPECT_EQ(again.w()._CHKOM, "an old one");
  // The 12 leading blanks were the empty first field. Once they are trimmed, 3600000 moves up into
  // that field and is read as the lower bound, which is why new values are quoted.
  EXPECT_EQ(again.w()._CXMIN, "3600000") << "unquoted, the reader's blanks are gone as before";
}

TEST(MainWindowProfile, Refusals) {
  Profiled p;
  DTAKOORDTRANS& w = p.w();
  // The description and the full profile are kept as a baseline; the refusals from cancelled
  // dialogs to wrong headers are measured against them.
  const std::string description = w._CHKOM;
  const Profile state = w.PROFILPRG2ARRAY();
  // Cancelled dialogs: nothing at all.
  p.dialogs.answerFileDialog(std::nullopt);
  // "new" would become the description on success. That it does not appear afterwards shows that
  // the description is taken over only once a file has been written.
  w.PROKONFSICHERN("new");
  p.dialogs.answerFileDialog(std::nullopt);
  EXPECT_EQ(w.PROKONFLADEN(), description);
  EXPECT_EQ(w._CHKOM, description);
  EXPECT_FALSE(p.f.errorWindow().visible());
  // A file that cannot be made: the name, ": " and text 27.
  const std::string uncreatable = p.path("missing/folder/x.kna");
  p.choose(uncreatable);
  w.PROKONFSICHERN("new");
  EXPECT_EQ(p.f.errorWindow().GETFEHLER(), uncreatable + ": " + w._ASPRACHTEXTE.text(27));
  EXPECT_EQ(w._CHKOM, description);
  // Wrong headers: text 52, nothing applied.
  const char* headers[] = {"KARTOVIA KNA \r\nParaKoord           00080001000300100000F00080001000300100000F\r\n",
                           "KARTOVIA KND\r\nParaKoord           00080001000300100000F00080001000300100000F\r\n",
                           "kartovia kna\r\n", ""};
  // The header is compared exactly: a trailing blank, another last letter, lower case and an empty
  // file are all refused. Two of the files carry a ParaKoord for continent 8, so applying it by
  // mistake would change the profile compared below.
  for (const char* bytes : headers) {
    SCOPED_TRACE(bytes);
    writeAll(p.path("wrong.knd"), bytes);
    p.choose(p.path("wrong.knd"));
    EXPECT_EQ(w.PROKONFLADEN(), description);
    EXPECT_EQ(p.f.errorWindow().GETFEHLER(), p.path("wrong.knd") + ": " + w._ASPRACHTEXTE.text(52));
    EXPECT_EQ(w.PROFILPRG2ARRAY(), state);
  }
  // A file that cannot be read: text 27.
  p.choose(p.path("absent.kna"));
  w.PROKONFLADEN();
  EXPECT_EQ(p.f.errorWindow().GETFEHLER(), p.path("absent.kna") + ": " + w._ASPRACHTEXTE.text(27));
  // Wrong lengths and values out of range fall back silently.
  p.f.errorWindow().HIDEMELDUNG();
  // Each string misses its form by little: 113 characters where a user system has 114, a first
  // method digit of 5, 27 characters where an ellipsoid has 28, and three flags out of four.
  w.PROFILARRAY2PRG({{"ParaKoordSys1", std::string(113, '0')},
                     {"ParaBezSys", std::string(168, '0') + "51"},
                     {"ParaEllipsQ", "0006378137.06356752.3142001"},
                     {"ParaKonstCheck", "TTT"}});
  EXPECT_EQ(w._NKOORD1, 2) << "the standard user system";
  EXPECT_EQ(w._WDATYP, 1) << "method 5 is no method: the standard transition";
  EXPECT_EQ(w._NELLQ, 10);
  EXPECT_FALSE(w._LKONSTQUELL);
  EXPECT_FALSE(w.ODCKONSTQUELL.checked());
}

// A *.kna file whose selection the lists cannot take as stored is said, with what was stored
// and what was taken instead: a hint at the screen, an error while a batch runs.
TEST(MainWindowProfile, ASelectionNotTakenAsStoredIsSaid) {
  // ParaKoord holds two sides of 21 characters: continent, country, coordinate system, reference
  // system and zone in four digits each, then a flag. In "0008 0001 0999 0010 0000 F" the third
  // number is the 999 that the source's coordinate system list cannot take.
  struct Row {
    const char* name;
    std::string selection;
    // The lines said, each as {side text, list text, stored number, the list that took another}.
    std::vector<std::tuple<int, int, int, ListModel DTAKOORDTRANS::*>> lines;
    bool unknownLength = false;
    // Needed for the missing continent: when the first list takes another entry, the lists below
    // it are filled differently and may add lines. In that case only the beginning of the notes is
    // compared.
    bool more = false;  // lines of the lists that follow from the first may come after them
  };
  using W = DTAKOORDTRANS;
  const Row rows[] = {
      {"as the window saves it", "00080001000600100000F00080001000300100000F", {}},
      {"Gauss-Krueger to UTM with a zone", "00040004000200170000F00080001000300100032F", {}},
      {"an older form as it stands", "0004000400020017" "00080001000600100000", {}},
      {"nothing stored", "", {}},
      {"a coordinate system the region does not offer", "00080001099900100000F00080001000300100000F",
       {{86, 90, 999, &W::ODCCOMKOORDQ}}},
      {"a reference system the region does not offer", "00080001000600100000F00080001000399990000F",
       {{87, 91, 9999, &W::ODCCOMBEZZ}}},
      {"a zone no zone list holds", "00080001000600100000F00080001000300100500F", {{87, 92, 500, &W::ODCCOMSTRZ}}},
      {"a continent the catalogue lacks", "00990001000600100000F00080001000300100000F",
       {{86, 88, 99, &W::ODCCOMKONTQ}}, false, true},
      {"a length no selection string has", "0008000100060010", {}, true},
  };
  for (const bool batch : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.name) + (batch ? " (batch)" : ""));
      Profiled p;
      DTAKOORDTRANS& w = p.w();
      writeAll(p.path("stored.kna"), "KARTOVIA KNA\r\nParaKoord           " + r.selection + "\r\n");
      // The flag is shared by the whole process, so it is set just around the load and cleared at
      // once; left on, it would turn the hints of later rows into errors.
      shell::programFlags().batchActive = batch;
      w.PROKONFLADEN(p.path("stored.kna"));
      shell::programFlags().batchActive = false;
      std::string expected;
      if (r.unknownLength) {
        std::string text = w._ASPRACHTEXTE.text(94);
        // Text 94 has a "#" where the length goes, 16 for the row that uses it.
        text.replace(text.find('#'), 1, std::to_string(r.selection.size()));
        expected = "\r\n" + text;
      }
      for (const auto& [side, list, stored, taken] : r.lines) {
        const ListModel& l = w.*taken;
        // Guards the row itself: if the list had taken the stored number after all, the line built
        // below would read like "999 --> 999" and mean nothing.
        ASSERT_NE(l.value(), stored);
        expected += "\r\n" + w._ASPRACHTEXTE.text(side) + ", " + w._ASPRACHTEXTE.text(list) + " " +
                    std::to_string(stored) + " --> " + std::to_string(l.value()) + " " + l.currentEntry()->text;
      }
      // Asks again after the load, comparing the stored string with what the lists hold now. The
      // answer has to be the same text that the message ended with.
      const std::string notes = w.selectionNotApplied(r.selection);
      if (r.more)
        EXPECT_EQ(notes.substr(0, expected.size()), expected);
      else
        EXPECT_EQ(notes, expected);
      shell::DLGFEHLER& error = p.f.errorWindow();
      shell::DLGHINWEIS& hint = p.f.hintWindow();
      if (expected.empty()) {
        EXPECT_FALSE(error.visible()) << error.GETFEHLER();
        EXPECT_FALSE(hint.visible()) << hint.text();
        continue;
      }
      const std::string said = p.path("stored.kna") + ": " + w._ASPRACHTEXTE.text(85) + notes;
      EXPECT_EQ(batch ? error.text() : hint.text(), said);
      EXPECT_EQ(error.visible(), batch);
      EXPECT_EQ(hint.visible(), !batch);
    }
  }
}

// A *.kna file holding a value that the window replaces by its default says so, key by key, with
// what was taken instead; a value as the program writes it, an earlier layout and a blank value
// (a default by intent) say nothing.
TEST(MainWindowProfile, StoredValuesNotTakenAsStoredAreSaid) {
  const std::string golden59 = "001000000999999000;TXTFFFFF0FF0FFFFFFF2;TFFFFTXTFFFFFFFFFFF";
  const std::string layout40 = std::string("001") + "99" + "000" + ";" + "TFFFF" + "FFFFF" + "FF" + "2" + ";" +
                               "TFFFF" + "TFFFF" + "FFFFFFF";
  ASSERT_EQ(layout40.size(), 40u);
  const std::string coordSys =
      "-00000000177.0000000000006.0000000500000.0000000000000.0000000000.9996000000000000.0000000000000.0000000000000.0";
  // The text number is 97 for a value that was replaced. The grid file that does not exist uses
  // 98, and its message also names the stored path.
  struct Row {
    const char* key;
    std::string value;
    bool said;
    int text = 97;
  };
  // Rows that look alike differ in one rule: "00" as the type of a user system means none and is
  // accepted, while "99" is unknown and is reported. The 40-character layout passes because its
  // length is known; 13 characters fit no layout.
  const Row rows[] = {
      {"ParaEllipsQ", "0006378137.06356752.3142001", true},
      {"ParaEllipsZ", "   ", false},
      {"ParaEllipsZ", "0000000001.00000000002.00001000", true},  // axes the library refuses
      {"ParaEllipsZ", "0300E78137.00000000002.00000010", true},  // beyond what the field holds
      {"ParaKoordSys1", coordSys.substr(0, 113), true},
      {"ParaKoordSys2", coordSys + "00", false},  // no user system
      {"ParaKoordSys2", coordSys + "99", true},   // a type the library does not know
      {"ParaBezSys", std::string(168, '0') + "51", true},
      {"ParaBezSys", std::string(169, '0'), true},
      {"Para3D", "T", false},
      {"Para3D", "Y", true},
      {"ParaDezimal", "N5", false},
      {"ParaDezimal", "X9", true},
      {"ParaDezimal", "3?", true},
      {"ParaKonstCheck", "TFTF", false},
      {"ParaKonstCheck", "TTT", true},
      {"ParaKonstCheck", "TFTX", true},
      {"ParaDateiKonf", layout40, false},
      {"ParaDateiKonf", golden59.substr(0, 13), true},
      {"ParaDateiKonf", "001000000999999000;XYZFFFFF0FF0FFFFFFF2;TFFFFTXTFFFFFFFFFFF", true},
      {"ParaDateiKonf", "001000000999999000;TXTFFFFF0FF0FFFFFFF2;TFFFFPDFFFFFFFFFFFF", true},
      {"ParaDateiNtv2BinAuto", "/nowhere/grid.gsb", true, 98},
  };
  for (const bool batch : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.key) + " \"" + r.value + "\"" + (batch ? " (batch)" : ""));
      Profiled p;
      DTAKOORDTRANS& w = p.w();
      // Starting from the golden file leaves a single doubtful value, so exactly one note is
      // expected and it must name that key.
      std::string file = kGolden;
      const std::string key = (std::string(r.key) + std::string(20, ' ')).substr(0, 20);
      // The line break in front ties the search to the start of a line, and the padding to 20
      // columns keeps a key from matching a longer one. The value begins 22 characters further on,
      // behind CRLF and the key, and ends at the next CRLF.
      const std::size_t at = file.find("\r\n" + key);
      ASSERT_NE(at, std::string::npos);
      const std::size_t from = at + 2 + key.size();
      file.replace(from, file.find("\r\n", from) - from, r.value);
      writeAll(p.path("stored.kna"), file);
      shell::programFlags().batchActive = batch;
      w.PROKONFLADEN(p.path("stored.kna"));
      shell::programFlags().batchActive = false;
      const std::string said = std::string(r.key) + (r.text == 98 ? " " + r.value : std::string()) + ": " +
                               w._ASPRACHTEXTE.text(r.text);
      EXPECT_EQ(w.profileNotTaken(), r.said ? std::vector<std::string>{said} : std::vector<std::string>{});
      // What was not taken is replaced: the window's profile applied again is the same profile.
      const Profile applied = w.PROFILPRG2ARRAY();
      // PROFILARRAY2PRG returns the window, so its profile can be read back in one go. Applying a
      // profile that the window itself produced must change nothing, whatever replacements the
      // load made.
      EXPECT_EQ(w.PROFILARRAY2PRG(applied).PROFILPRG2ARRAY(), applied);
      shell::DLGFEHLER& error = p.f.errorWindow();
      shell::DLGHINWEIS& hint = p.f.hintWindow();
      EXPECT_FALSE(hint.visible() && !r.said) << hint.text();
      if (!r.said) continue;
      const std::string message = p.path("stored.kna") + ": " + w._ASPRACHTEXTE.text(85) + "\r\n" + said;
      // The same message goes to the error window in a batch and to the hint window otherwise.
      EXPECT_EQ(batch ? error.text() : hint.text(), message);
      EXPECT_EQ(hint.visible(), !batch);
      if (batch) {
        EXPECT_TRUE(error.FEHLERKONTROLLE());
      }
    }
  }
  // The values the default state saves are taken as stored.
  Profiled p;
  writeAll(p.path("golden.kna"), kGolden);
  p.w().PROKONFLADEN(p.path("golden.kna"));
  EXPECT_TRUE(p.w().profileNotTaken().empty());
  EXPECT_FALSE(p.f.hintWindow().visible()) << p.f.hintWindow().text();
  EXPECT_FALSE(p.f.errorWindow().visible()) << p.f.errorWindow().GETFEHLER();
}

TEST(MainWindowProfile, AWriteFailingHalfWayKeepsTheOldFile) {
  Profiled p;
  DTAKOORDTRANS& w = p.w();
  const std::string path = p.path("full.kna");
  const std::string old = "KARTOVIA KNA\r\nParaKomKoTr         old\r\n";
  writeAll(path, old);
  const std::string description = w._CHKOM;
  // The file size limit holds for a whole process, and lowering its hard part cannot be undone
  // without privileges. The save therefore runs in a child, and the parent's later file work is
  // unaffected.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal ends the process. Ignored, it lets the write past the limit return an
    // error that the program can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // 200 bytes are less than a full profile needs, so the write starts and then breaks off.
    rlimit limit{200, 200};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    p.choose(path);
    w.PROKONFSICHERN("new");
    // The child's test results never reach the parent, so both conditions are packed into the exit
    // status.
    const bool kept = w._CHKOM == description &&
                      p.f.errorWindow().GETFEHLER() == path + ": " + w._ASPRACHTEXTE.text(27);
    ::_exit(kept ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Separates a child that ended by itself from one killed by a signal, for which the exit status
  // would have no meaning.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "description and message in the child";
  EXPECT_EQ(readAll(path), old);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(p.dir.path())) ++files;
  EXPECT_EQ(files, 2u) << "the old file and the user data folder, nothing temporary";
}

}  // namespace
}  // namespace kv::mainwin
