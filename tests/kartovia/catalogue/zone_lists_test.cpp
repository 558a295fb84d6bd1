// Zone lists: the automatic entry, the zones of every zoned system with their central
// meridians in the forms of the national systems, and the user-defined zone systems.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fake_sources.h"

namespace kv::catalogue {
namespace {

using testing::CatalogueSetup;

// Texts 1 to 3 of the fake main window: "Zone", "automatic", "deg".

TEST(ZoneLists, ZoneRangesOfEveryZonedSystem) {
  // An inclusive range of zone numbers.
  struct Row {
    int system;
    int first;
    int last;
  };
  const Row rows[] = {
      {2, 1, 120},   {3, 1, 60},    {60, 1, 60},   {535, 1, 60},  {4, 1, 60},    {38, 4, 9},
      {88, 1, 5},    {89, 19, 31},  {96, 4, 9},    {97, 2, 5},    {100, 3, 6},   {466, 1, 4},
      {583, 2, 4},   {468, 1, 6},   {494, 1, 6},   {478, 3, 6},   {479, 3, 6},   {480, 3, 6},
      {481, 3, 6},   {484, 3, 6},   {486, 3, 6},   {638, 3, 4},   {470, 30, 33}, {472, 30, 33},
      {637, 32, 32}, {485, 2, 3},   {523, 34, 39}, {524, 48, 50}, {534, 5, 7},   {625, 5, 7},
      {575, 5, 6},   {579, 1, 7},   {584, 1, 9},   {585, 1, 9},   {587, 47, 58}, {588, 47, 58},
      {591, 1, 7},   {655, 25, 45}, {656, 13, 23},
  };
  for (const Row& row : rows) {
    // A new setup for each row keeps one system's call from affecting the next.
    CatalogueSetup s;
    const auto zones = s.catalogue.DATENSTREIFEN(row.system);
    // The size is the numbered zones plus the automatic entry: system 38 with zones 4 to 9 gives 9
    // - 4 + 2 = 7. The assertion also guards the call to front() below.
    ASSERT_EQ(zones.size(), static_cast<std::size_t>(row.last - row.first + 2))
        << "system " << row.system;
    EXPECT_EQ(zones.front(), (ZoneEntry{"automatic", 0})) << "system " << row.system;
    // Zone numbers rise by one from the first: for system 38, index 1 holds zone 4 and index 6
    // holds zone 9.
    for (std::size_t i = 1; i < zones.size(); ++i)
      EXPECT_EQ(zones[i].zone, row.first + static_cast<int>(i) - 1) << "system " << row.system;
  }
}

TEST(ZoneLists, ZoneTexts) {
  struct Row {
    int system;
    int zone;
    const char* text;
  };
  // The rows favour the ends of each range and the places where the meridian changes sides. System
  // 2 steps by 3 degrees: zone 60 is 180 E, zone 61 is 183, shown as 177 W, and zone 120 is 360,
  // shown as 0 W. Systems 3 and 4 both step by 6 degrees but start at 177 W and 3 E, so zone 31 is
  // 3 E in one and 177 W in the other. In systems 523, 591, 655 and 656 the label carries more
  // than the plain number, while the entry's zone value stays the plain number.
  const Row rows[] = {
      {2, 1, "Zone 1 (3 deg E)"},
      {2, 60, "Zone 60 (180 deg E)"},
      {2, 61, "Zone 61 (177 deg W)"},
      {2, 120, "Zone 120 (0 deg W)"},
      {3, 1, "Zone 1 (177 deg W)"},
      {3, 30, "Zone 30 (3 deg W)"},
      {3, 31, "Zone 31 (3 deg E)"},
      {3, 60, "Zone 60 (177 deg E)"},
      {60, 32, "Zone 32 (9 deg E)"},
      {535, 1, "Zone 1 (177 deg W)"},
      {535, 60, "Zone 60 (177 deg E)"},
      {4, 1, "Zone 1 (3 deg E)"},
      {4, 30, "Zone 30 (177 deg E)"},
      {4, 31, "Zone 31 (177 deg W)"},
      {4, 60, "Zone 60 (3 deg W)"},
      {38, 4, "Zone 4 (12 deg E)"},
      {38, 9, "Zone 9 (27 deg E)"},
      {88, 1, "Zone 1 (21 deg E)"},
      {88, 5, "Zone 5 (33 deg E)"},
      {89, 19, "Zone 19 (19 deg E)"},
      {89, 31, "Zone 31 (31 deg E)"},
      {96, 4, "Zone 4 (12 deg E)"},
      {96, 9, "Zone 9 (27 deg E)"},
      {97, 2, "Zone 2 (9 deg E)"},
      {97, 5, "Zone 5 (27 deg E)"},
      {100, 3, "Zone 3 (9 deg E)"},
      {100, 6, "Zone 6 (18 deg E)"},
      {466, 1, "Zone 1 (3 deg E)"},
      {466, 4, "Zone 4 (12 deg E)"},
      {583, 2, "Zone 2 (6 deg E)"},
      {468, 6, "Zone 6 (18 deg E)"},
      {494, 1, "Zone 1 (3 deg E)"},
      {478, 3, "Zone 3 (9 deg E)"},
      {486, 6, "Zone 6 (18 deg E)"},
      {638, 4, "Zone 4 (12 deg E)"},
      {470, 30, "Zone 30 (3 deg W)"},
      {470, 31, "Zone 31 (3 deg E)"},
      {472, 33, "Zone 33 (15 deg E)"},
      {637, 32, "Zone 32 (9 deg E)"},
      {485, 2, "Zone 2 (9 deg E)"},
      {485, 3, "Zone 3 (15 deg E)"},
      {523, 34, "Zone 34/481 (102 deg E)"},
      {523, 35, "Zone 35/482 (105 deg E)"},
      {523, 36, "Zone 36/491 (108 deg E)"},
      {523, 37, "Zone 37/492 (111 deg E)"},
      {523, 38, "Zone 38/501 (114 deg E)"},
      {523, 39, "Zone 39/502 (117 deg E)"},
      {524, 48, "Zone 48 (105 deg E)"},
      {524, 50, "Zone 50 (117 deg E)"},
      {534, 5, "Zone 5 (15 deg E)"},
      {625, 7, "Zone 7 (21 deg E)"},
      {575, 6, "Zone 6 (18 deg E)"},
      {579, 1, "Zone 1 (72 deg W)"},
      {579, 7, "Zone 7 (54 deg W)"},
      {584, 1, "Zone 1 (116 deg E)"},
      {585, 9, "Zone 9 (156 deg E)"},
      {587, 47, "Zone 47 (99 deg E)"},
      {588, 58, "Zone 58 (165 deg E)"},
      {591, 1, "Zone 54/2[1] (141 deg E)"},
      {591, 2, "Zone 54/3[2] (143 deg E)"},
      {591, 3, "Zone 55/1[3] (145 deg E)"},
      {591, 4, "Zone 55/2[4] (147 deg E)"},
      {591, 5, "Zone 55/3[5] (149 deg E)"},
      {591, 6, "Zone 56/1[6] (151 deg E)"},
      {591, 7, "Zone 56/2[7] (153 deg E)"},
      {655, 25, "Zone 25 - CM75E (75 deg E)"},
      {655, 45, "Zone 45 - CM135E (135 deg E)"},
      {656, 13, "Zone 13 - CM75E (75 deg E)"},
      {656, 23, "Zone 23 - CM135E (135 deg E)"},
  };
  for (const Row& row : rows) {
    CatalogueSetup s;
    const auto zones = s.catalogue.DATENSTREIFEN(row.system);
    // The search goes by zone number because the position depends on where the system's range
    // starts: zone 4 of system 38 is at index 1.
    const auto it = std::find_if(zones.begin(), zones.end(),
                                 [&row](const ZoneEntry& e) { return e.zone == row.zone; });
    // Stops the test before the iterator is dereferenced when the zone is absent.
    ASSERT_NE(it, zones.end()) << "system " << row.system << " zone " << row.zone;
    EXPECT_EQ(it->text, row.text) << "system " << row.system << " zone " << row.zone;
  }
}

TEST(ZoneLists, TextsFollowTheMainWindowsLanguageAtEachCall) {
  CatalogueSetup s;
  EXPECT_EQ(s.catalogue.DATENSTREIFEN(637),
            (std::vector<ZoneEntry>{{"automatic", 0}, {"Zone 32 (9 deg E)", 32}}));
  // The same catalogue object must pick up the new texts, so caching them across calls would break
  // this test. The zone numbers and the letter E do not change with the language.
  s.window.texts = {{1, "Streifen"}, {2, "Automatisch"}, {3, "Grad"}};
  EXPECT_EQ(s.catalogue.DATENSTREIFEN(637),
            (std::vector<ZoneEntry>{{"Automatisch", 0}, {"Streifen 32 (9 Grad E)", 32}}));
}

TEST(ZoneLists, SystemsWithoutZonesGiveAnEmptyList) {
  // Empty means that even the automatic entry is absent. Many of these numbers lie directly beside
  // zoned ones, such as 467, 469 and 471 between 466, 468, 470 and 472, so a range check that is
  // too wide shows up here. 1000 and 1100 are included because the default setup gives them no
  // zoned type.
  const int systems[] = {0,   1,   5,   6,   32,  33,  51,  467, 469, 471, 473, 474,
                         475, 476, 477, 482, 483, 487, 488, 489, 490, 491, 492, 493,
                         999, 1000, 1100, 1001, 65535, -3};
  for (const int system : systems) {
    CatalogueSetup s;
    EXPECT_TRUE(s.catalogue.DATENSTREIFEN(system).empty()) << "system " << system;
  }
}

TEST(ZoneLists, UserDefinedZoneSystems) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    int system;
    int type;
    double width;
    int zones;            // numbered zones; -1 = empty list without the automatic entry
    double storedWidth;   // the parameter afterwards
  };
  // Type 2 is the zoned one. The zone count is 360 divided by the width, rounded down and capped
  // at 999: width 7 gives 51, 0.3604 gives 998, and 0.01 would give 36000 but yields 999. A width
  // of 0 is replaced by 6, giving 60 zones. Widths that are negative, infinite or above 360 leave
  // just the automatic entry, which differs from the empty list of the other types.
  const Row rows[] = {
      {1000, 2, 0.0, 60, 6.0},    {1000, 2, 6.0, 60, 6.0},    {1000, 2, 3.0, 120, 3.0},
      {1000, 2, 7.0, 51, 7.0},    {1000, 2, 360.0, 1, 360.0}, {1000, 2, 400.0, 0, 400.0},
      {1000, 2, -6.0, 0, -6.0},   {1000, 2, 0.3604, 998, 0.3604},
      {1000, 2, 0.01, 999, 0.01}, {1000, 2, 1e-300, 999, 1e-300},
      {1000, 2, inf, 0, inf},     {1000, 1, 6.0, -1, 6.0},    {1000, 0, 0.0, -1, 0.0},
      {1000, 3, 0.0, -1, 0.0},    {1100, 2, 0.0, 60, 6.0},    {1100, 2, 3.0, 120, 3.0},
      {1100, 5, 3.0, -1, 3.0},
  };
  for (const Row& row : rows) {
    CatalogueSetup s;
    s.window.types[row.system] = row.type;
    s.window.parameters[row.system] = row.width;
    const auto zones = s.catalogue.DATENSTREIFEN(row.system);
    const std::string where = "system " + std::to_string(row.system) + " type " +
                              std::to_string(row.type) + " width " + std::to_string(row.width);
    if (row.zones < 0) {
      EXPECT_TRUE(zones.empty()) << where;
    } else {
      // One more than the zone count for the automatic entry; index z then holds zone z, and its
      // text has no central meridian.
      ASSERT_EQ(zones.size(), static_cast<std::size_t>(row.zones) + 1) << where;
      EXPECT_EQ(zones.front(), (ZoneEntry{"automatic", 0})) << where;
      for (int z = 1; z <= row.zones; ++z)
        EXPECT_EQ(zones[static_cast<std::size_t>(z)], (ZoneEntry{"Zone " + std::to_string(z), z}))
            << where;
    }
    EXPECT_EQ(s.window.parameters[row.system], row.storedWidth) << where;
    // The default width is written back once, and only for a zoned type: type 0 with width 0 must
    // cause no write.
    EXPECT_EQ(s.window.parameterWrites, row.width == 0.0 && row.zones >= 0 ? 1 : 0) << where;
  }

  // NaN stands outside the table because it compares unequal to itself, so the stored-width check
  // in the loop could not pass. It yields no numbered zones.
  CatalogueSetup s;
  s.window.types[1000] = 2;
  s.window.parameters[1000] = nan;
  EXPECT_EQ(s.catalogue.DATENSTREIFEN(1000), (std::vector<ZoneEntry>{{"automatic", 0}}));
}

TEST(ZoneLists, UserSystemsUseTheirOwnTypeAndParameter) {
  CatalogueSetup s;
  // Both widths start at 0 but only 1100 has the zoned type, so a mix-up of the two systems'
  // settings would show in the lists or in the stored widths.
  s.window.types = {{1000, 0}, {1100, 2}};
  s.window.parameters = {{1000, 0.0}, {1100, 0.0}};
  EXPECT_TRUE(s.catalogue.DATENSTREIFEN(1000).empty());
  // 60 zones at the default width of 6, plus the automatic entry.
  EXPECT_EQ(s.catalogue.DATENSTREIFEN(1100).size(), 61u);
  EXPECT_EQ(s.window.parameters[1000], 0.0);
  EXPECT_EQ(s.window.parameters[1100], 6.0);
}

}  // namespace
}  // namespace kv::catalogue
