// The completion of the region tables and the position-status list.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fake_sources.h"

namespace kv::catalogue {
namespace {

using testing::CatalogueSetup;

// These numbers are passed to fillContinentTables and loadContinent, and 8 selects the world-wide
// tables. That table has only two groups, so loops over all eight also cover the smallest case.
const int kContinentNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8};
const char* const kLanguages[] = {"ger", "eng"};
// The order matters: the expected lists append these six as a block behind a group's own
// references, and the lists are compared element by element.
const ReferenceList kSpecialReferences = {208, 209, 1100, 1200, 1150, 1000};

std::string where(int continent, const char* language, int group) {
  return "continent " + std::to_string(continent) + ' ' + language + " group " +
         std::to_string(group);
}

// World-wide has one real region, so the all group, the union of the others, must equal it. The
// first 16 pairs and 7 references are the group's own. The completion adds 6, 32, 1 and 500 with
// reference 10, the two user systems, and the six special references.
TEST(Completion, WorldWideExample) {
  const PairList pairs = {{3, 10},   {60, 10},  {661, 10}, {51, 10},  {662, 10},  {663, 10},
                          {664, 10}, {2, 10},   {4, 10},   {504, 10}, {505, 10},  {98, 10},
                          {52, 10},  {582, 265}, {34, 10}, {33, 10},  {6, 10},    {32, 10},
                          {1, 10},   {500, 10}, {1000, 1000}, {1100, 1000}};
  const ReferenceList refs = {10, 11, 192, 107, 106, 105, 265, 208, 209, 1100, 1200, 1150, 1000};
  for (const char* language : kLanguages) {
    CatalogueSetup s(language);
    s.catalogue.DATENWELTWEIT();
    // Stops the test before the loop indexes both tables with 0 and 1.
    ASSERT_EQ(s.catalogue._AKOORDSYSTEME.size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
      EXPECT_EQ(s.catalogue._AKOORDSYSTEME[g], pairs) << language << " group " << g + 1;
      EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME[g], refs) << language << " group " << g + 1;
    }
  }
}

// Two catalogues are compared: one filled but not completed, from which the expected lists are
// rebuilt, and one that went through loadContinent. The loop ends before group n, the all group,
// which follows another rule and has its own test.
TEST(Completion, EveryRegionGroupGetsTheUniversalAndUserSystems) {
  for (const int continent : kContinentNumbers) {
    for (const char* language : kLanguages) {
      CatalogueSetup own(language);
      own.catalogue.fillContinentTables(continent);
      CatalogueSetup s(language);
      s.catalogue.loadContinent(continent);
      const auto n = static_cast<int>(s.catalogue._ALAENDER.size());
      for (int g = 1; g < n; ++g) {
        PairList pairs = *groupEntry(own.catalogue._AKOORDSYSTEME, g);
        // A system the group lists already keeps its own reference. Only the absent ones are
        // appended with 10, in this order, behind the group's own pairs.
        for (const int u : {6, 32, 1, 500})
          if (std::none_of(pairs.begin(), pairs.end(),
                           [u](const SystemPair& p) { return p.system == u; }))
            pairs.push_back({u, 10});
        // No check for duplicates is needed here, because the region table tests require that the
        // uncompleted lists hold neither 1000 nor 1100.
        pairs.push_back({1000, 1000});
        pairs.push_back({1100, 1000});
        ReferenceList refs = *groupEntry(own.catalogue._ABEZUGSSYSTEME, g);
        // Reference 10 is added only where absent, and before the special references. A list {4}
        // becomes 4, 10, 208 and so on, while a list that holds 10 keeps it in its place.
        if (std::find(refs.begin(), refs.end(), 10) == refs.end()) refs.push_back(10);
        refs.insert(refs.end(), kSpecialReferences.begin(), kSpecialReferences.end());
        EXPECT_EQ(*groupEntry(s.catalogue._AKOORDSYSTEME, g), pairs)
            << where(continent, language, g);
        EXPECT_EQ(*groupEntry(s.catalogue._ABEZUGSSYSTEME, g), refs)
            << where(continent, language, g);
      }
    }
  }
}

// Builds the expected union from the uncompleted lists. With completed lists the result would
// differ: Albania, first in Europe, would bring 6 with the added reference 10, and that would win
// over the 6:162 of a later German region.
TEST(Completion, AllGroupIsTheUnionInDisplayOrder) {
  for (const int continent : kContinentNumbers) {
    for (const char* language : kLanguages) {
      CatalogueSetup own(language);
      own.catalogue.fillContinentTables(continent);
      const auto& regions = own.catalogue._ALAENDER;
      const auto n = regions.size();

      // The first region in display order that lists a system gives its pair.
      PairList pairs;
      // The all group's references start with 10, wherever the regions list it themselves.
      ReferenceList refs = {10};
      // The last row is the all group itself, so it is left out of its own union.
      for (std::size_t row = 0; row + 1 < n; ++row) {
        // Rows are walked in display order, and each row names the group to read. Walking the
        // groups by number would let a different region supply the pair of a shared system.
        const int g = regions[row].group;
        for (const SystemPair& p : *groupEntry(own.catalogue._AKOORDSYSTEME, g))
          if (std::none_of(pairs.begin(), pairs.end(),
                           [&p](const SystemPair& q) { return q.system == p.system; }))
            pairs.push_back(p);
        for (const int r : *groupEntry(own.catalogue._ABEZUGSSYSTEME, g))
          if (std::find(refs.begin(), refs.end(), r) == refs.end()) refs.push_back(r);
      }
      // The universal systems come after the whole union, so 10 is used only for a system that no
      // region lists.
      for (const int u : {6, 32, 1, 500})
        if (std::none_of(pairs.begin(), pairs.end(),
                         [u](const SystemPair& p) { return p.system == u; }))
          pairs.push_back({u, 10});
      pairs.push_back({1000, 1000});
      pairs.push_back({1100, 1000});
      refs.insert(refs.end(), kSpecialReferences.begin(), kSpecialReferences.end());

      CatalogueSetup s(language);
      s.catalogue.loadContinent(continent);
      const int all = static_cast<int>(n);
      EXPECT_EQ(*groupEntry(s.catalogue._AKOORDSYSTEME, all), pairs)
          << where(continent, language, all);
      EXPECT_EQ(*groupEntry(s.catalogue._ABEZUGSSYSTEME, all), refs)
          << where(continent, language, all);
    }
  }
}

// Returns a default pair when the system is absent, so that a missing entry shows up as a failed
// comparison and end() is not dereferenced.
SystemPair pairOf(const PairList& pairs, int system) {
  const auto it = std::find_if(pairs.begin(), pairs.end(),
                               [system](const SystemPair& p) { return p.system == system; });
  return it == pairs.end() ? SystemPair{} : *it;
}

// Shows with known numbers that display order decides. In North America the first German row is
// group 2, which gives 3:149, while the first English row is group 54, which gives 3:72.
TEST(Completion, AllGroupTakesThePairOfTheFirstRegionShown) {
  // {continent, language, system, reference in the all group}
  struct Row {
    int continent;
    const char* language;
    int system;
    int reference;
  };
  const Row rows[] = {
      // Europe: 6, 32 and 1 come from "Germany (DE) - NTv2 BeTA2007 and other" in both
      // languages; 500 is added with 10.
      {4, "ger", 6, 162}, {4, "ger", 32, 162}, {4, "ger", 1, 162}, {4, "ger", 500, 10},
      {4, "eng", 6, 162}, {4, "eng", 32, 162}, {4, "eng", 1, 162}, {4, "eng", 500, 10},
      // North America: system 3 from the first row, which differs with the language.
      {5, "ger", 3, 149}, {5, "eng", 3, 72},
      {4, "ger", 3, 329}, {4, "eng", 3, 329},  // Albania leads both European lists
  };
  for (const Row& row : rows) {
    CatalogueSetup s(row.language);
    s.catalogue.loadContinent(row.continent);
    // Group n is stored at index n - 1, so the all group is the last element.
    const PairList& all = s.catalogue._AKOORDSYSTEME.back();
    EXPECT_EQ(pairOf(all, row.system), (SystemPair{row.system, row.reference}))
        << "continent " << row.continent << ' ' << row.language << " system " << row.system;
  }
}

// Group 40, at index 39, lists 6, 32 and 1 with reference 4 and keeps them so. Only 500 is missing
// and gets 10. Its single reference 4 is followed by 10 and the special references.
TEST(Completion, GroupListingAUniversalSystemKeepsItsPair) {
  CatalogueSetup s;
  s.catalogue.DATENEUROPA();
  EXPECT_EQ(s.catalogue._AKOORDSYSTEME[39],
            (PairList{{535, 4}, {150, 4}, {151, 4}, {6, 4}, {32, 4}, {1, 4}, {500, 10},
                      {1000, 1000}, {1100, 1000}}));
  EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME[39],
            (ReferenceList{4, 10, 208, 209, 1100, 1200, 1150, 1000}));
}

// Groups 3 and 4 of Australasia have empty pair lists, so after the completion they hold just the
// six added pairs.
TEST(Completion, GroupsWithoutPairsOfTheirOwn) {
  CatalogueSetup s;
  s.catalogue.DATENAUSTRALIEN();
  const PairList expected = {{6, 10},  {32, 10},    {1, 10},
                             {500, 10}, {1000, 1000}, {1100, 1000}};
  EXPECT_EQ(s.catalogue._AKOORDSYSTEME[2], expected);
  EXPECT_EQ(s.catalogue._AKOORDSYSTEME[3], expected);
  // Their own reference lists hold 10 already.
  EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME[3],
            (ReferenceList{168, 169, 83, 84, 85, 86, 90, 10, 11, 208, 209, 1100, 1200, 1150,
                           1000}));
}

// Small tables made here, completed directly.
TEST(Completion, HandMadeTables) {
  // Each list is small enough to follow by hand, and the group order differs from the display
  // order so that a mix-up of the two shows.
  CatalogueSetup s;
  auto& c = s.catalogue;
  // Shown order is group 2, 3, 1, then the all group 4. The tables below are indexed by group
  // number less one, not by row.
  c._ALAENDER = {{"Second", 2}, {"Third", 3}, {"Multinational", 1}, {"All", 4}};
  c._AKOORDSYSTEME = {{{3, 20}, {6, 20}}, {{7, 30}, {3, 30}}, {}, {}};
  c._ABEZUGSSYSTEME = {{20, 10}, {30, 31}, {40}, {}};
  // The argument is the group count. It has to match the size of the tables, or the call leaves
  // them unchanged.
  c.DATENERGAENZ(4);

  const SystemPair u1000{1000, 1000};
  const SystemPair u1100{1100, 1000};
  EXPECT_EQ(c._AKOORDSYSTEME[0],
            (PairList{{3, 20}, {6, 20}, {32, 10}, {1, 10}, {500, 10}, u1000, u1100}));
  EXPECT_EQ(c._AKOORDSYSTEME[1],
            (PairList{{7, 30}, {3, 30}, {6, 10}, {32, 10}, {1, 10}, {500, 10}, u1000, u1100}));
  EXPECT_EQ(c._AKOORDSYSTEME[2],
            (PairList{{6, 10}, {32, 10}, {1, 10}, {500, 10}, u1000, u1100}));
  // Display order puts group 2 first: its 3:30 wins over group 1's 3:20.
  EXPECT_EQ(c._AKOORDSYSTEME[3],
            (PairList{{7, 30}, {3, 30}, {6, 20}, {32, 10}, {1, 10}, {500, 10}, u1000, u1100}));

  // Group 1 lists 10 already, so nothing comes between its own references and the special ones.
  EXPECT_EQ(c._ABEZUGSSYSTEME[0], (ReferenceList{20, 10, 208, 209, 1100, 1200, 1150, 1000}));
  EXPECT_EQ(c._ABEZUGSSYSTEME[1],
            (ReferenceList{30, 31, 10, 208, 209, 1100, 1200, 1150, 1000}));
  EXPECT_EQ(c._ABEZUGSSYSTEME[2], (ReferenceList{40, 10, 208, 209, 1100, 1200, 1150, 1000}));
  // Starts with 10, then takes 30 and 31 from group 2, 40 from group 3 and 20 from group 1, whose
  // own 10 is a repeat and is dropped.
  EXPECT_EQ(c._ABEZUGSSYSTEME[3],
            (ReferenceList{10, 30, 31, 40, 20, 208, 209, 1100, 1200, 1150, 1000}));
}

// With no region data both groups still receive the full set of added systems and references. The
// all group, built as a union, then matches the ordinary one.
TEST(Completion, EmptyTables) {
  CatalogueSetup s;
  auto& c = s.catalogue;
  c._ALAENDER = {{"Multinational", 1}, {"All", 2}};
  c._AKOORDSYSTEME = {{}, {}};
  c._ABEZUGSSYSTEME = {{}, {}};
  c.DATENERGAENZ(2);
  for (std::size_t g = 0; g < 2; ++g) {
    EXPECT_EQ(c._AKOORDSYSTEME[g], (PairList{{6, 10}, {32, 10}, {1, 10}, {500, 10},
                                             {1000, 1000}, {1100, 1000}}))
        << "group " << g + 1;
    EXPECT_EQ(c._ABEZUGSSYSTEME[g], (ReferenceList{10, 208, 209, 1100, 1200, 1150, 1000}))
        << "group " << g + 1;
  }
}

// The world-wide tables have two groups, so each count tried here is a mismatch: negative, zero,
// one too many, and far too large. The tables must stay as filled, without a partial completion.
TEST(Completion, CountThatDoesNotFitChangesNothing) {
  for (const int n : {-1, 0, 3, 46, 1000}) {
    CatalogueSetup s;
    s.catalogue.fillContinentTables(8);
    const auto pairs = s.catalogue._AKOORDSYSTEME;
    const auto refs = s.catalogue._ABEZUGSSYSTEME;
    s.catalogue.DATENERGAENZ(n);
    EXPECT_EQ(s.catalogue._AKOORDSYSTEME, pairs) << "n = " << n;
    EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME, refs) << "n = " << n;
  }
  CatalogueSetup empty;
  empty.catalogue.DATENERGAENZ(2);  // no tables yet
  EXPECT_TRUE(empty.catalogue._AKOORDSYSTEME.empty());
}

// Group 7 lies outside a table of two, so its row adds nothing to the union. No row names group 1
// either, so its 3:10 does not reach the all group, which ends up with the added pairs alone.
TEST(Completion, RegionRowsNamingUnknownGroupsAreSkipped) {
  CatalogueSetup s;
  auto& c = s.catalogue;
  c._ALAENDER = {{"Bad", 7}, {"All", 2}};  // row 1 names no group of the table
  c._AKOORDSYSTEME = {{{3, 10}}, {}};
  c._ABEZUGSSYSTEME = {{10}, {}};
  c.DATENERGAENZ(2);
  EXPECT_EQ(c._AKOORDSYSTEME[1], (PairList{{6, 10}, {32, 10}, {1, 10}, {500, 10},
                                           {1000, 1000}, {1100, 1000}}));
}

// The completion appends to the lists, so leftovers from an earlier load would show as extra or
// repeated entries. Another continent is loaded in between, and Europe swaps with North America so
// that the tables really change.
TEST(Completion, EveryContinentMethodStartsFromFreshTables) {
  for (const int continent : kContinentNumbers) {
    CatalogueSetup s;
    s.catalogue.loadContinent(continent);
    const auto pairs = s.catalogue._AKOORDSYSTEME;
    const auto refs = s.catalogue._ABEZUGSSYSTEME;
    s.catalogue.loadContinent(continent == 4 ? 5 : 4);
    s.catalogue.loadContinent(continent);
    EXPECT_EQ(s.catalogue._AKOORDSYSTEME, pairs) << "continent " << continent;
    EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME, refs) << "continent " << continent;
  }
}

// Covers the all group too, where the regions' lists are merged. A second 1000, 1100 or 10 there
// would mean that the merge or the completion added an entry twice.
TEST(Completion, EveryGroupOffersTheUserSystemsOnce) {
  for (const int continent : kContinentNumbers) {
    CatalogueSetup s;
    s.catalogue.loadContinent(continent);
    for (std::size_t g = 0; g < s.catalogue._AKOORDSYSTEME.size(); ++g) {
      const PairList& pairs = s.catalogue._AKOORDSYSTEME[g];
      for (const int user : {1000, 1100})
        EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(),
                                [user](const SystemPair& p) { return p.system == user; }),
                  1)
            << "continent " << continent << " group " << g + 1 << " system " << user;
      const ReferenceList& refs = s.catalogue._ABEZUGSSYSTEME[g];
      EXPECT_EQ(std::count(refs.begin(), refs.end(), 10), 1)
          << "continent " << continent << " group " << g + 1;
    }
  }
}

// The search reads the list that DATENEIGENSCHAFT builds, so even a listed system is reported as
// absent before that call.
TEST(PositionStatus, ListAndSearch) {
  CatalogueSetup s;
  EXPECT_FALSE(s.catalogue.hasPositionStatus(470));  // not built yet
  s.catalogue.DATENEIGENSCHAFT();
  std::vector<int> expected;
  // 466 to 491 gives 26 systems, and the four single ones below bring the list to 30.
  for (int system = 466; system <= 491; ++system) expected.push_back(system);
  for (const int system : {494, 583, 637, 638}) expected.push_back(system);
  EXPECT_EQ(s.catalogue._AEIGENSCHAFT, expected);

  // The values sit on the edges of the run and the gaps: 465 and 492 lie just outside it, 493 and
  // 495 on either side of 494, and 639 just past the last entry.
  const std::pair<int, bool> rows[] = {{470, true}, {466, true},  {491, true},  {494, true},
                                       {583, true}, {637, true},  {638, true},  {465, false},
                                       {492, false}, {493, false}, {495, false}, {639, false},
                                       {3, false},   {1000, false}};
  for (const auto& [system, expectedStatus] : rows)
    EXPECT_EQ(s.catalogue.hasPositionStatus(system), expectedStatus) << "system " << system;

  s.catalogue.DATENEIGENSCHAFT();
  EXPECT_EQ(s.catalogue._AEIGENSCHAFT.size(), 30u) << "built anew, not appended";
}

}  // namespace
}  // namespace kv::catalogue
