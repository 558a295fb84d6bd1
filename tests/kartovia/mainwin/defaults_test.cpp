// Selection strings applied to the lists: the lengths of older versions, unusable numbers
// replaced, one side at a time, the without-zone flag; the file-run settings' defaults.

#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace kv::mainwin {
namespace {

using testing::listValues;
using testing::MainWindowFixture;
using testing::MainWindowOptions;

using Values = std::vector<int>;

TEST(MainWindowDefaults, SelectionStringsOfEveryLength) {
  struct Row {
    const char* name;
    std::string selection;
    Values values;
    bool defaultDescription;  // _CHKOM became text 47
  };
  const Row rows[] = {
      {"empty: the defaults of the user's country", "", {4, 4, 3, 4, 0, 4, 4, 3, 4, 0}, true},
      {"42 characters as they stand", "00040006000500130000F00080001000600100000F",
       {4, 6, 5, 13, 1000, 8, 1, 6, 10, 1000}, false},
      {"36: the source's first 16, zone 0, the target's last 20",
       "0004000400020017" "00080001000600100000",
       {4, 4, 2, 17, 0, 8, 1, 6, 10, 1000}, false},
      {"32: the target's continent 8 in front of its last 16",
       "0004000400020017" "0001000600100000",
       {4, 4, 2, 17, 0, 8, 1, 6, 10, 1000}, false},
      {"28: the source's continent 7 in front of its first 12",
       "000500320010" "0001003200100000",
       {7, 5, 32, 10, 1000, 8, 1, 32, 10, 1000}, false},
      {"41: one character lost gives the defaults, not a repair",
       "0004000600050013000F00080001000600100000F", {4, 4, 3, 4, 0, 4, 4, 3, 4, 0}, true},
      {"numbers the catalogue lacks: the user's continent and region, the region's first pair",
       "00990000999999990000F00040099000300990000F", {4, 4, 3, 4, 0, 4, 4, 3, 4, 0}, false},
      {"a non-digit field reads its leading digits", "0004006x000500130000F000a0001000600100000F",
       {4, 6, 5, 13, 1000, 4, 1, 6, 10, 1000}, false},
      {"fields read as the profile's numbers: leading blanks, a sign, decimals",
       "   4   6+00513.9   0F   8 1.0   6  10-001F", {4, 6, 5, 13, 1000, 8, 1, 6, 10, 1000}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    w._CHKOM = "mine";
    w.ODCKOORDQX.setText("1");
    f.parameters.refreshes = 0;
    w.GRUNDEINSTELLUNG(r.selection, 0, true);
    EXPECT_EQ(listValues(w), r.values);
    EXPECT_EQ(w._CHKOM, r.defaultDescription ? w._ASPRACHTEXTE.text(47) : "mine");
    EXPECT_EQ(w.ODCKOORDQX.text(), "") << "cleared";
    EXPECT_EQ(f.parameters.refreshes, 1);
    EXPECT_FALSE(w.ODCOHNESTRQ.checked());
  }
}

TEST(MainWindowDefaults, ZonesAndTheWithoutZoneFlag) {
  struct Row {
    const char* name;
    std::string selection;
    int zoneQ, zoneZ;
    bool checkedQ, enabledQ;
  };
  const Row rows[] = {
      {"zone 400 becomes automatic", "00040004000300040400F00040004000300040000F", 0, 0, false, false},
      {"zone 1000 on a zoned system: the list's first entry", "00040004000300041000F00040004000300040000F", 0, 0,
       false, false},
      {"a system without zones always gets 1000", "00080001000600100032T00040004000300040000F", 1000, 0, false,
       false},
      {"T on a numbered zone checks the box", "00040004000300040032T00040004000300040000F", 32, 0, true, true},
      {"T on the automatic zone does not", "00040004000300040000T00040004000300040000F", 0, 0, false, false},
      {"a numbered zone without T leaves the box usable", "00040004000300040031F00040004000300040005T", 31, 5, false,
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    w.GRUNDEINSTELLUNG(r.selection, 0, false);
    EXPECT_EQ(w.ODCCOMSTRQ.value(), r.zoneQ);
    EXPECT_EQ(w.ODCCOMSTRZ.value(), r.zoneZ);
    EXPECT_EQ(w.ODCOHNESTRQ.checked(), r.checkedQ);
    EXPECT_EQ(w.ODCOHNESTRQ.enabled(), r.enabledQ);
  }
  MainWindowFixture f;
  f.w().GRUNDEINSTELLUNG("00040004000300040032T00040004000300040005T", 0, false);
  EXPECT_TRUE(f.w().ODCOHNESTRZ.checked());
  EXPECT_EQ(f.w().selectionString(), "00040004000300040032T00040004000300040005T") << "the string reads back";
}

TEST(MainWindowDefaults, OneSideAtATime) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG("00040006000500130000F00040004000200170000F", 0, true);
  // The target string of KML runs: the source stays.
  w.GRUNDEINSTELLUNG("00000000000000000000X00080001000600100000F", 2, true);
  EXPECT_EQ(listValues(w), (Values{4, 6, 5, 13, 1000, 8, 1, 6, 10, 1000}));
  // The source string of the GPS window: the target stays.
  w.GRUNDEINSTELLUNG("00080001003200100000F00000000000000000000X", 1, true);
  EXPECT_EQ(listValues(w), (Values{8, 1, 32, 10, 1000, 8, 1, 6, 10, 1000}));
  // Another side number applies neither side.
  w.GRUNDEINSTELLUNG("00040004000300040000F00040004000300040000F", 3, false);
  EXPECT_EQ(listValues(w), (Values{8, 1, 32, 10, 1000, 8, 1, 6, 10, 1000}));
  // The side not applied may still follow the alignment of the one applied.
  w.GRUNDEINSTELLUNG("00040041000200162000F00000000000000000000X", 1, true);
  EXPECT_EQ(listValues(w), (Values{4, 41, 2, 162, 0, 4, 41, 3, 163, 0}));
}

TEST(MainWindowDefaults, AContinentWithoutTheUsersRegionTakesItsFirst) {
  MainWindowOptions options;
  options.locale = "en_CA.UTF-8";  // North America, group 54, which Africa lacks
  MainWindowFixture f(options);
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG("00020000000000000000F00050000000000000000F", 0, true);
  EXPECT_EQ(w.ODCCOMKONTQ.value(), 2);
  EXPECT_EQ(w.ODCCOMLANDQ.CURRENTITEMNO(), 1);
  EXPECT_EQ(w.ODCCOMLANDQ.value(), w.ODCCOMLANDQ.GETITEMVALUE(1));
  EXPECT_NE(w.ODCCOMKOORDQ.value(), 0) << "the region's first pair";
  EXPECT_EQ(w.ODCCOMLANDZ.value(), 54) << "North America has it";
}

TEST(MainWindowDefaults, ClearingIsOptional) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.ODCKOORDQX.setText("500000");
  w.ODCKOORDZX.setText("1");
  w.GRUNDEINSTELLUNG(w.selectionString(), 0, false);
  EXPECT_EQ(w.ODCKOORDQX.text(), "500000");
  EXPECT_EQ(w.ODCKOORDZX.text(), "1");
}

TEST(MainWindowDefaults, FileRunSettings) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w._LCSVQUELL = true;
  w._LTEXTQUELL = false;
  w._LKMLZIEL = true;
  w._NZEICHENXANZAHL = 5;
  w._LWORTFILTERAKTIV = true;
  w._CWORTFILTER2 = "x";
  w._CDKOM = "mine";
  w._CDATEINAMEQ = "/data/in.txt";
  w._CXKONSTQ = "12.5";
  w._LFELDUEBERNAHMEAKTIV = true;
  w.STANDARDDATEIPARA();
  EXPECT_TRUE(w._LTEXTQUELL);
  EXPECT_FALSE(w._LCSVQUELL);
  EXPECT_TRUE(w._LTEXTZIEL);
  EXPECT_FALSE(w._LKMLZIEL);
  EXPECT_EQ(w._CSEPARATORQUELL, ";");
  EXPECT_EQ(w._CSEPARATORZIEL, ";");
  EXPECT_FALSE(w._LSEPARATORQUELL);
  EXPECT_EQ(w._NLESEPOSITION, 1);
  EXPECT_EQ(w._NZEICHENXANZAHL, 99);
  EXPECT_EQ(w._NNACHKOMMAANZAHL, 2);
  EXPECT_TRUE(w._LNACHKOMMAAUTO);
  EXPECT_FALSE(w._LWORTFILTERAKTIV);
  EXPECT_EQ(w._CWORTFILTER2, "");
  EXPECT_EQ(w._CDKOM, "");
  EXPECT_EQ(w._CDATEINAMEQ, "/data/in.txt") << "file names stay";
  EXPECT_EQ(w._CXKONSTQ, "12.5") << "constants stay";
  EXPECT_TRUE(w._LFELDUEBERNAHMEAKTIV) << "left to SETLOGIC";
}

TEST(MainWindowDefaults, WidenedSelections) {
  EXPECT_EQ(widenSelection("0004000400020017" "00080001000600100000"),
            "0004000400020017" "0000F" "00080001000600100000" "F");
  EXPECT_EQ(widenSelection("0004000400020017" "0001000600100000"),
            "0004000400020017" "0000F0008" "0001000600100000" "F");
  EXPECT_EQ(widenSelection("000400020017" "0001000600100000"),
            "0007" "000400020017" "0000F0008" "0001000600100000" "F");
  EXPECT_EQ(widenSelection(""), std::nullopt);
  EXPECT_EQ(widenSelection(std::string(43, '0')), std::nullopt);
}

}  // namespace
}  // namespace kv::mainwin
