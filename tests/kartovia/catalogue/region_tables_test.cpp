// The region tables of every continent: display rows in both languages, group numbers, the
// groups' own pair and reference counts, the names that matter and the tables' invariants.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

#include "fake_sources.h"

namespace kv::catalogue {
namespace {

using testing::CatalogueSetup;

// Expected shape of one group. Rows count from 1 and follow each language's own order: Europe's
// group 9 is row 29 in German (Österreich) and row 2 in English (Austria), while its group number
// and lists stay the same. The last group of each table has counts of 0, because only the
// completion fills it.
struct GroupRow {
  int group;
  int germanRow;
  int englishRow;
  std::size_t pairs;       // before the completion
  std::size_t references;  // before the completion
};

// group, German row, English row, own pairs, own references
const GroupRow kEurope[] = {
    { 1, 44, 44,  9,  8},
    { 2,  4,  5,  3,  4},
    { 3,  2,  3,  7,  9},
    { 4,  6, 13,  9, 16},
    { 5, 13, 12, 12, 11},
    { 6, 16, 19, 10, 11},
    { 7, 24, 28,  3,  6},
    { 8, 27, 31,  2,  7},
    { 9, 29,  2, 17,  7},
    {10, 35, 42,  4, 12},
    {11, 19, 24,  5, 10},
    {12, 30, 33, 11,  8},
    {13,  5,  9,  8,  4},
    {14, 41,  8,  5,  8},
    {15, 18, 23,  6,  6},
    {16, 31, 34,  5, 18},
    {17, 39, 40,  5, 13},
    {18, 42, 21,  3,  6},
    {19, 34, 41, 33,  6},
    {20, 28, 32,  9,  8},
    {21, 12, 11,  6,  5},
    {22, 37, 38,  5,  8},
    {23, 15, 20,  8,  6},
    {24, 38, 39,  4,  7},
    {25, 11, 10,  4,  6},
    {26, 23, 27,  4,  6},
    {27, 21, 25,  4,  6},
    {28, 43,  7,  1,  2},
    {29, 25, 29,  1,  2},
    {30, 10, 17, 42,  2},
    {31, 22, 26,  4,  5},
    {32, 33, 36,  3,  9},
    {33,  9, 16, 30, 11},
    {34,  8, 15,  8, 42},
    {35, 32, 35,  4,  5},
    {36, 20,  6,  4,  6},
    {37,  3,  4,  2,  4},
    {38, 26, 30,  3,  4},
    {39, 36, 37,  3,  4},
    {40, 17, 22,  6,  1},
    {41,  7, 14,  5, 10},
    {42, 14, 18,  4, 27},
    {43, 40, 43,  9,  4},
    {44,  1,  1,  2,  7},
    {45, 45, 45,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kNorthAmerica[] = {
    { 1, 60, 60,  9,  8},
    { 2,  1,  8,  2,  4},
    { 3,  9,  9,  5,  5},
    { 4, 10, 10, 22,  8},
    { 5, 11, 11,  2,  6},
    { 6, 12, 12,  7,  5},
    { 7, 13, 13,  5,  5},
    { 8, 14, 14, 14,  5},
    { 9, 15, 15,  7,  5},
    {10, 16, 16,  3,  5},
    {11, 17, 17,  3,  5},
    {12, 18, 18,  7,  5},
    {13, 19, 19,  5,  5},
    {14, 20, 20, 12,  6},
    {15, 21, 21,  7,  5},
    {16, 22, 22,  5,  5},
    {17, 23, 23,  5,  5},
    {18, 24, 24,  5,  5},
    {19, 25, 25,  5,  5},
    {20, 26, 26,  5,  5},
    {21, 27, 27,  7,  5},
    {22, 28, 28,  5,  5},
    {23, 29, 29,  3,  5},
    {24, 30, 30,  5,  5},
    {25, 31, 31, 10,  5},
    {26, 32, 32,  7,  5},
    {27, 33, 33,  5,  5},
    {28, 34, 34,  7,  5},
    {29, 35, 35,  5,  5},
    {30, 36, 36,  4,  5},
    {31, 37, 37,  7,  5},
    {32, 38, 38,  3,  5},
    {33, 39, 39,  3,  5},
    {34, 40, 40,  7,  5},
    {35, 41, 41,  9,  5},
    {36, 42, 42,  3,  5},
    {37, 43, 43,  5,  5},
    {38, 44, 44,  5,  5},
    {39, 45, 45,  5,  5},
    {40, 46, 46,  5,  5},
    {41, 47, 47,  5,  5},
    {42, 48, 48,  3,  5},
    {43, 49, 49,  4,  5},
    {44, 50, 50,  5,  5},
    {45, 51, 51,  3,  5},
    {46, 52, 52, 11,  5},
    {47, 53, 53,  7,  5},
    {48, 54, 54,  3,  5},
    {49, 55, 55,  5,  5},
    {50, 56, 56,  5,  5},
    {51, 57, 57,  5,  5},
    {52, 58, 58,  7,  5},
    {53, 59, 59,  9,  5},
    {54,  2,  1,  2,  7},
    {55,  3,  2,  1,  5},
    {56,  4,  3, 10,  6},
    {57,  5,  4,  1,  5},
    {58,  6,  5,  8,  5},
    {59,  7,  6, 10,  5},
    {60,  8,  7,  1,  5},
    {61, 61, 61,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kAfrica[] = {
    { 1,  5,  5,  5,  4},
    { 2,  2,  2,  3,  3},
    { 3,  1,  1,  2,  4},
    { 4,  3,  3,  6,  2},
    { 5,  4,  4, 10,  3},
    { 6,  6,  6,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kAsia[] = {
    { 1, 14, 14,  4,  4},
    { 2, 12, 12,  2,  6},
    { 3,  3,  3,  3,  5},
    { 4,  7,  7, 20, 10},
    { 5,  9,  9,  6,  4},
    { 6, 13, 13,  7,  7},
    { 7,  6,  6,  5,  8},
    { 8,  2,  2,  1,  9},
    { 9, 11, 11,  3,  4},
    {10,  5,  5,  7,  6},
    {11,  8,  8,  1,  2},
    {12,  1,  1,  1,  3},
    {13, 10, 10,  2,  1},
    {14,  4,  4,  3,  9},
    {15, 15, 15,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kAustralasia[] = {
    { 1,  8,  8,  1,  3},
    { 2,  1,  1,  7, 10},
    { 3,  2,  2,  0, 11},
    { 4,  3,  3,  0,  9},
    { 5,  4,  4,  6,  9},
    { 6,  5,  5,  1, 10},
    { 7,  7,  7, 40, 10},
    { 8,  6,  6,  1,  5},
    { 9,  9,  9,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kCentralAmerica[] = {
    { 1,  6,  6,  4,  4},
    { 2,  1,  1,  2,  4},
    { 3,  2,  2,  2,  3},
    { 4,  4,  4,  3,  5},
    { 5,  5,  5,  2,  5},
    { 6,  3,  3,  3, 12},
    { 7,  7,  7,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kSouthAmerica[] = {
    { 1,  5,  5,  6,  5},
    { 2,  3,  3,  2,  3},
    { 3,  4,  4,  2,  4},
    { 4,  1,  1,  2, 10},
    { 5,  2,  2,  4, 19},
    { 6,  6,  6,  0,  0},
};

// group, German row, English row, own pairs, own references
const GroupRow kWorldWide[] = {
    { 1,  1,  1, 16,  7},
    { 2,  2,  2,  0,  0},
};
// Ties a continent number to its expected rows. The span's size serves as the group count N, and
// the name appears only in failure messages. The span does not own the rows, so the arrays must
// outlive it, which constants at namespace scope do.
struct ContinentCase {
  int number;
  const char* name;
  std::span<const GroupRow> groups;
};

const ContinentCase kContinents[] = {
    {1, "Asia", kAsia},
    {2, "Africa", kAfrica},
    {3, "Australasia", kAustralasia},
    {4, "Europe", kEurope},
    {5, "North America", kNorthAmerica},
    {6, "Central America and the Caribbean", kCentralAmerica},
    {7, "South America", kSouthAmerica},
    {8, "world-wide", kWorldWide},
};

// Every reference that a pair may name without its group listing it: the completion adds them.
const std::set<int> kAddedToEveryGroup = {10, 208, 209, 1100, 1200, 1150, 1000};

// Uses fillContinentTables, which stops before the completion, because the expected counts are
// those of the groups' own lists.
TEST(RegionTables, RowsGroupsAndOwnCountsOfEveryContinent) {
  for (const ContinentCase& c : kContinents) {
    for (const char* language : {"ger", "eng"}) {
      CatalogueSetup s(language);
      s.catalogue.fillContinentTables(c.number);
      const auto& regions = s.catalogue._ALAENDER;
      const std::size_t n = c.groups.size();
      // The size checks are fatal because the loop below indexes the rows and dereferences the
      // result of groupEntry, which is null for a group outside the table.
      ASSERT_EQ(regions.size(), n) << c.name << ' ' << language;
      ASSERT_EQ(s.catalogue._AKOORDSYSTEME.size(), n) << c.name;
      ASSERT_EQ(s.catalogue._ABEZUGSSYSTEME.size(), n) << c.name;
      for (const GroupRow& g : c.groups) {
        // Only the row depends on the language. The pair and reference counts are checked against
        // the same numbers in both passes.
        const int row = std::string(language) == "ger" ? g.germanRow : g.englishRow;
        EXPECT_EQ(regions[static_cast<std::size_t>(row - 1)].group, g.group)
            << c.name << ' ' << language << " row " << row;
        EXPECT_EQ(groupEntry(s.catalogue._AKOORDSYSTEME, g.group)->size(), g.pairs)
            << c.name << " group " << g.group;
        EXPECT_EQ(groupEntry(s.catalogue._ABEZUGSSYSTEME, g.group)->size(), g.references)
            << c.name << " group " << g.group;
      }
      // Group 1 (multinational) in row N-1, the all group N in row N.
      EXPECT_EQ(regions[n - 2].group, 1) << c.name << ' ' << language;
      // The all group's number equals the row count, the value that DATENERGAENZ takes as its
      // argument.
      EXPECT_EQ(regions[n - 1].group, static_cast<int>(n)) << c.name << ' ' << language;
    }
  }
}

// Looks at the rows after loadContinent, so it also shows that the completion leaves names and
// group numbers as they were.
TEST(RegionTables, NamesGiven) {
  // {continent, language, row, name}; names in Windows-1252, typos included.
  struct Row {
    int continent;
    const char* language;
    std::size_t row;
    const char* name;
    int group;
  };
  // A hex escape takes in every hex digit that follows it. Some literals are therefore split after
  // the escape, as in "S\xFC" "dafrika", where d, a and f would otherwise become part of the
  // character code. "T\xFCrkei" needs no split, since r is not a hex digit.
  const Row rows[] = {
      {4, "ger", 1, "Albanien (AL)", 44},
      {4, "ger", 5, "D\xE4nemark (DK))", 13},
      {4, "ger", 10, "Deutschland (DE) - Preu\xDFische Katastersysteme", 30},
      {4, "ger", 16, "Gro\xDF" "britannien (GB)", 6},
      {4, "ger", 17, "INSPIRE\xA9 (Europa)", 40},
      {4, "ger", 29, "\xD6sterreich (AT)", 9},
      {4, "ger", 33, "Russische F\xF6" "deration (RU)", 32},
      {4, "ger", 40, "T\xFCrkei (TR)", 43},
      {4, "ger", 44, "Multinationale Koordinatensysteme", 1},
      {4, "ger", 45, "Alle Koordinatensysteme", 45},
      {4, "eng", 1, "Albania (AL)", 44},
      {4, "eng", 2, "Austria (AT)", 9},
      {4, "eng", 9, "Denmark (DK)", 13},
      {4, "eng", 16, "Germany (DE) - Lagestatus", 33},
      {4, "eng", 22, "INSPIRE\xA9 (Europe)", 40},
      {4, "eng", 44, "Multinational Coordinate Systems", 1},
      {4, "eng", 45, "All Coordinate Systems", 45},
      {5, "ger", 1, "Franz\xF6sisch Saint-Pierre und Miquelon (FR)", 2},
      {5, "ger", 2, "Kanada Hauptterritorium (CA)", 54},
      {5, "ger", 9, "USA Alabama (US-AL)", 3},
      {5, "ger", 59, "USA Wyoming (US-WY)", 53},
      {5, "eng", 1, "Canada Mean Territory (CA)", 54},
      {5, "eng", 8, "French Saint-Pierre and Miquelon (FR)", 2},
      {5, "eng", 61, "All Coordinate Systems", 61},
      {2, "ger", 1, "Franz\xF6sisch Mayotte (FR)", 3},
      {2, "ger", 2, "Franz\xF6sisch R\xE9union (FR)", 2},
      {2, "ger", 4, "S\xFC" "dafrika (ZA)", 5},
      {2, "eng", 4, "South Afrika (ZA)", 5},
      {1, "ger", 2, "Arabische Halbinsel (AE,BH,KW,OM,SA)", 8},
      {1, "eng", 2, "Arabian Peninsula ((AE,BH,KW,OM,SA)", 8},
      {3, "eng", 1, "Australia - Gerneral", 2},
      {3, "ger", 4, "Australien Neu-S\xFC" "d-Wales + Victoria (AU-NSW)", 5},
      {6, "eng", 3, "Mexico (MX)", 6},
      {7, "ger", 2, "Brasilien (BR)", 5},
      {8, "ger", 1, "Internationale Koordinatensysteme", 1},
      {8, "eng", 1, "International Coordinate Systems", 1},
      {8, "ger", 2, "Alle Koordinatensysteme", 2},
      {8, "eng", 2, "All Coordinate Systems", 2},
  };
  for (const Row& row : rows) {
    CatalogueSetup s(row.language);
    s.catalogue.loadContinent(row.continent);
    // The row counts from 1, hence the subtraction. at() throws if the table is shorter than
    // expected, so no memory outside it is read.
    const RegionRow& region = s.catalogue._ALAENDER.at(row.row - 1);
    EXPECT_EQ(region.name, row.name) << "continent " << row.continent << ' ' << row.language
                                     << " row " << row.row;
    EXPECT_EQ(region.group, row.group) << "continent " << row.continent << ' ' << row.language
                                       << " row " << row.row;
  }
}

// The last two rows have fixed names on every continent, except that the world-wide table calls
// group 1 international instead of multinational. With its two groups, n - 2 is row 0, the first
// one.
TEST(RegionTables, MultinationalAndAllGroupNamesOfEveryContinent) {
  for (const ContinentCase& c : kContinents) {
    CatalogueSetup de("ger");
    CatalogueSetup en("eng");
    de.catalogue.fillContinentTables(c.number);
    en.catalogue.fillContinentTables(c.number);
    const auto n = c.groups.size();
    const bool world = c.number == 8;
    EXPECT_EQ(de.catalogue._ALAENDER[n - 2].name,
              world ? "Internationale Koordinatensysteme" : "Multinationale Koordinatensysteme")
        << c.name;
    EXPECT_EQ(en.catalogue._ALAENDER[n - 2].name,
              world ? "International Coordinate Systems" : "Multinational Coordinate Systems")
        << c.name;
    EXPECT_EQ(de.catalogue._ALAENDER[n - 1].name, "Alle Koordinatensysteme") << c.name;
    EXPECT_EQ(en.catalogue._ALAENDER[n - 1].name, "All Coordinate Systems") << c.name;
  }
}

// Complements the count test: here content and order are compared, with the index one below the
// group number, so pairs[3] is group 4.
TEST(RegionTables, GivenPairAndReferenceLists) {
  // A few lists in full, with their runs spelled out.
  CatalogueSetup s;
  s.catalogue.fillContinentTables(4);
  const auto& pairs = s.catalogue._AKOORDSYSTEME;
  const auto& refs = s.catalogue._ABEZUGSSYSTEME;
  EXPECT_EQ(pairs[3], (PairList{{3, 4}, {2, 17}, {4, 118}, {566, 4}, {18, 2}, {19, 2}, {20, 2},
                                {27, 17}, {28, 2}}));
  EXPECT_EQ(refs[3], (ReferenceList{4, 1, 17, 18, 19, 20, 126, 9, 21, 112, 118, 22, 2, 10, 11,
                                    247}));
  EXPECT_EQ(pairs[39], (PairList{{535, 4}, {150, 4}, {151, 4}, {6, 4}, {32, 4}, {1, 4}}));
  EXPECT_EQ(refs[39], (ReferenceList{4}));
  // Group 30: 113 to 126 and 128 with 1200, the others with 1.
  const PairList& prussian = pairs[29];
  // Guards front() and back() below. The loop checks references by system: 126 and 128 need 1200,
  // while 127 between them needs 1.
  ASSERT_EQ(prussian.size(), 42u);
  for (const SystemPair& p : prussian)
    EXPECT_EQ(p.reference, (p.system >= 113 && p.system <= 126) || p.system == 128 ? 1200 : 1)
        << "system " << p.system;
  EXPECT_EQ(prussian.front(), (SystemPair{113, 1200}));
  EXPECT_EQ(prussian.back(), (SystemPair{149, 1}));

  // Refills the same catalogue, which replaces the European lists. References taken into them,
  // such as prussian, must not be used from here on.
  s.catalogue.fillContinentTables(3);
  // Groups 3 and 4 have references but no pairs of their own, which is a valid state that the
  // completion has to cope with.
  EXPECT_TRUE(s.catalogue._AKOORDSYSTEME[2].empty());
  EXPECT_TRUE(s.catalogue._AKOORDSYSTEME[3].empty());
  EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME[2],
            (ReferenceList{168, 169, 170, 171, 83, 84, 85, 86, 87, 10, 11}));
}

// Holds the rules that the completion and the lookups rely on, checked on the uncompleted tables.
// Anyone who edits a region list should expect a slip to show here first.
TEST(RegionTables, InvariantsOfEveryGroup) {
  for (const ContinentCase& c : kContinents) {
    CatalogueSetup s;
    s.catalogue.fillContinentTables(c.number);
    const auto n = static_cast<int>(c.groups.size());
    for (int g = 1; g <= n; ++g) {
      const PairList& pairs = *groupEntry(s.catalogue._AKOORDSYSTEME, g);
      const ReferenceList& refs = *groupEntry(s.catalogue._ABEZUGSSYSTEME, g);
      std::set<int> systems;
      for (const SystemPair& p : pairs) {
        // insert reports false for a system seen before. Within one group a system has a single
        // pair, so its reference is unambiguous.
        EXPECT_TRUE(systems.insert(p.system).second)
            << c.name << " group " << g << ": system " << p.system << " twice";
        // A pair may name only a reference that the group will offer in the end. Europe's group 30
        // pairs 113 with 1200, which is not in its own list but is added to every group, so it
        // passes.
        EXPECT_TRUE(std::find(refs.begin(), refs.end(), p.reference) != refs.end() ||
                    kAddedToEveryGroup.count(p.reference))
            << c.name << " group " << g << ": pair " << p.system << ':' << p.reference
            << " names a reference the group does not offer";
        // The user systems come from the completion. Listing one here as well would risk offering
        // it twice.
        EXPECT_TRUE(p.system != 1000 && p.system != 1100) << c.name << " group " << g;
      }
      // A set drops repeats, so equal sizes mean that each reference occurs once.
      EXPECT_EQ(std::set<int>(refs.begin(), refs.end()).size(), refs.size())
          << c.name << " group " << g << ": a reference twice";
      // Unlike these six, 10 may stand in a group's own list, because the completion looks for it
      // before adding it.
      for (const int r : {208, 209, 1100, 1200, 1150, 1000})
        EXPECT_EQ(std::count(refs.begin(), refs.end(), r), 0) << c.name << " group " << g;
    }
    // The all group must start empty, since its content is derived from the other groups and an
    // entry put here by hand would have no region behind it.
    EXPECT_TRUE(groupEntry(s.catalogue._AKOORDSYSTEME, n)->empty()) << c.name;
    EXPECT_TRUE(groupEntry(s.catalogue._ABEZUGSSYSTEME, n)->empty()) << c.name;
  }
}

// Checks relations between European groups that a count or a single list would not reveal.
TEST(RegionTables, EuropePatterns) {
  CatalogueSetup s;
  s.catalogue.fillContinentTables(4);
  // The position-status list is separate from the region tables and stays empty until this call.
  s.catalogue.DATENEIGENSCHAFT();
  const auto& pairs = s.catalogue._AKOORDSYSTEME;
  // Leaves out group 1, the multinational one, and group 45, the all group, which is still empty
  // at this point.
  for (int g = 2; g <= 44; ++g) {
    const PairList& list = pairs[static_cast<std::size_t>(g - 1)];
    const bool offers3 = std::any_of(list.begin(), list.end(),
                                     [](const SystemPair& p) { return p.system == 3; });
    // Tested in both directions: groups 30, 33 and 40 must not list system 3, and all the others
    // in this range must.
    EXPECT_EQ(offers3, g != 30 && g != 33 && g != 40) << "group " << g;
  }
  // Indexes 9 and 30 are groups 10 and 31. A change to one pair list has to be made in the other
  // too, while their reference lists differ, with 12 and 5 entries.
  EXPECT_EQ(pairs[9], pairs[30]) << "Switzerland and Liechtenstein share their pair list";
  EXPECT_NE(s.catalogue._ABEZUGSSYSTEME[9], s.catalogue._ABEZUGSSYSTEME[30]);

  // Group 33 offers exactly the systems that have a position status, 30 in both lists. They are
  // sorted first because the status list is ascending and the table's order is not what is being
  // tested.
  std::vector<int> lagestatus;
  for (const SystemPair& p : pairs[32]) lagestatus.push_back(p.system);
  std::sort(lagestatus.begin(), lagestatus.end());
  EXPECT_EQ(lagestatus, s.catalogue._AEIGENSCHAFT);
}

// Walks groups 3 to 53 in order and checks that together they use up one run of system numbers,
// each once, with no gap except the three skipped. Group 3 has five pairs, four of them its own,
// so it takes 159 to 162 and group 4 carries on at 163.
TEST(RegionTables, NorthAmericaUsStatesOwnConsecutiveRuns) {
  CatalogueSetup s;
  s.catalogue.fillContinentTables(5);
  const auto& pairs = s.catalogue._AKOORDSYSTEME;
  const auto& refs = s.catalogue._ABEZUGSSYSTEME;
  // Carried over from group to group, so a number missing or repeated in one group also makes
  // later groups fail. The first failure reported is the one to look at.
  int next = 159;
  for (int g = 3; g <= 53; ++g) {
    const PairList& list = pairs[static_cast<std::size_t>(g - 1)];
    std::vector<int> own;
    // System 3 and these four others lie outside the run, so they are set aside before the numbers
    // are compared.
    for (const SystemPair& p : list)
      if (p.system != 3 && p.system != 442 && p.system != 443 && p.system != 570 &&
          p.system != 571)
        own.push_back(p.system);
    // The run is compared in ascending order, whatever order the group shows its systems in.
    std::sort(own.begin(), own.end());
    // The skip comes before the comparison, so after 354 the next number expected is 357, and
    // after 385 it is 387.
    for (const int system : own) {
      while (next == 355 || next == 356 || next == 386) ++next;
      EXPECT_EQ(system, next) << "group " << g;
      ++next;
    }
    // These three groups take part in the run but not in the common layout below. Group 5, for
    // example, starts with 181:80, not with reference 72.
    if (g == 4 || g == 5 || g == 14) continue;  // Alaska, American Samoa, Hawaii
    // Keeps front(), back() and end() - 1 valid for the checks that follow.
    ASSERT_GE(list.size(), 2u) << "group " << g;
    EXPECT_EQ(list.front().reference, 72) << "group " << g;
    EXPECT_EQ(list.back(), (SystemPair{3, 72})) << "group " << g;
    // The one extra pair is 3:72. Any of the other systems set aside above would make the list
    // longer than this and fail.
    EXPECT_EQ(list.size(), own.size() + 1) << "group " << g;
    // The last pair is left out of the order check because system 3 stands at the end although its
    // number is the smallest.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end() - 1,
                               [](const SystemPair& a, const SystemPair& b) {
                                 return a.system < b.system;
                               }))
        << "group " << g;
    for (const SystemPair& p : list)
      EXPECT_TRUE(p.reference == 72 || p.reference == 66) << "group " << g;
    const ReferenceList& r = refs[static_cast<std::size_t>(g - 1)];
    // Fatal, because the next check indexes r up to 4. In that fixed layout only the third entry
    // varies, being 67 or 68.
    ASSERT_EQ(r.size(), 5u) << "group " << g;
    EXPECT_TRUE(r[0] == 72 && r[1] == 66 && (r[2] == 67 || r[2] == 68) && r[3] == 10 &&
                r[4] == 11)
        << "group " << g;
  }
  // Proves that the run is complete at its end as well: 159 to 412 is 254 numbers, less the three
  // skipped, so 251 systems are spread over the groups.
  EXPECT_EQ(next, 413);
  EXPECT_EQ(pairs[4], (PairList{{181, 80}, {3, 72}}));
  // In these groups 3:72 comes first, not last as in the state groups. The loop stops at 60
  // because group 61 is the all group, whose list is empty here, and front() needs an element.
  for (int g = 54; g <= 60; ++g)
    EXPECT_EQ(pairs[static_cast<std::size_t>(g - 1)].front(), (SystemPair{3, 72}))
        << "group " << g;
}

// Group numbers start at 1, and the world-wide table has two groups, so 0 and 3 are the nearest
// values on either side. A null result is how callers learn that a group does not exist.
TEST(RegionTables, GroupEntryRefusesGroupsOutsideTheTable) {
  CatalogueSetup s;
  s.catalogue.fillContinentTables(8);
  EXPECT_EQ(groupEntry(s.catalogue._AKOORDSYSTEME, 0), nullptr);
  EXPECT_EQ(groupEntry(s.catalogue._AKOORDSYSTEME, 3), nullptr);
  EXPECT_EQ(groupEntry(s.catalogue._AKOORDSYSTEME, -5), nullptr);
  // Fatal, because the next line dereferences the pointer.
  ASSERT_NE(groupEntry(s.catalogue._AKOORDSYSTEME, 1), nullptr);
  EXPECT_EQ(groupEntry(s.catalogue._AKOORDSYSTEME, 1)->front(), (SystemPair{3, 10}));
}

}  // namespace
}  // namespace kv::catalogue
