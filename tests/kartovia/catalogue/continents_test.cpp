/*
 * Checks how the continent list is built for a language and how a value from that list selects the
 * region tables. Each test makes its own CatalogueSetup, whose fake shell supplies the language
 * code and whose fake library records the setlanguage calls. DATENKONTINENT reads the code and
 * sets the library language, while loadContinent takes a continent number and fills the three
 * region tables.
 */
#include <gtest/gtest.h>

#include "fake_sources.h"

namespace kv::catalogue {
namespace {

using testing::CatalogueSetup;

TEST(ContinentList, LanguageCodeChoosesNamesAndLibraryLanguage) {
  struct Row {
    const char* code;
    int libraryLanguage;
    std::vector<ContinentRow> expected;
  };
  const std::vector<ContinentRow> german = {
      {"Afrikanischer Kontinent", 2},     {"Asiatischer Kontinent", 1},
      {"Australasiatischer Kontinent", 3}, {"Europ\xE4ischer Kontinent", 4},
      {"Nordamerikanischer Kontinent", 5}, {"Mittelamerika und Karibik", 6},
      {"S\xFC" "damerikanischer Kontinent", 7}, {"Weltweite Systeme", 8}};
  const std::vector<ContinentRow> english = {
      {"African continent", 2},        {"Asian continent", 1},
      {"Australasian continent", 3},   {"European continent", 4},
      {"North American continent", 5}, {"Central America and the Caribbian", 6},
      {"South American continent", 7}, {"World-wide systems", 8}};
  // Only the exact code "ger" gives German. Upper case, an unknown code and an empty one all fall
  // back to English and library language 2.
  const Row rows[] = {
      {"ger", 1, german}, {"eng", 2, english}, {"fra", 2, english},
      {"GER", 2, english}, {"", 2, english},
  };
  for (const Row& row : rows) {
    CatalogueSetup s(row.code);
    s.catalogue.DATENKONTINENT();
    EXPECT_EQ(s.catalogue._AKONTINENTE, row.expected) << "language code \"" << row.code << '"';
    // Comparing the whole call list also proves that the language is set exactly once per build.
    EXPECT_EQ(s.library.calls, std::vector<int>{row.libraryLanguage})
        << "language code \"" << row.code << '"';
  }
}

// A row's number is not its position: Africa is in row 1 with number 2. Only the count and the
// last number are tied together here.
TEST(ContinentList, WorldWideIsLastAndItsNumberIsTheRowCount) {
  CatalogueSetup s;
  s.catalogue.DATENKONTINENT();
  const auto& rows = s.catalogue._AKONTINENTE;
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows.back().number, static_cast<int>(rows.size()));
}

TEST(ContinentList, RebuildFollowsALanguageChange) {
  CatalogueSetup s("ger");
  s.catalogue.DATENKONTINENT();
  // The catalogue asks the shell again on each build, so a new code takes effect without a new
  // catalogue.
  s.shell.code = "eng";
  s.catalogue.DATENKONTINENT();
  EXPECT_EQ(s.catalogue._AKONTINENTE.size(), 8u);
  EXPECT_EQ(s.catalogue._AKONTINENTE[3].name, "European continent");
  EXPECT_EQ(s.library.calls, (std::vector<int>{1, 2}));
}

// Values outside 1 to 8 load the world-wide tables, so loadContinent leaves usable tables for them
// too.
TEST(ContinentList, ContinentValueChoosesItsMethod) {
  // {continent-list value, group count of the table built, its first English region}
  struct Row {
    int value;
    std::size_t groups;
    const char* firstRegion;
  };
  const Row rows[] = {
      {1, 15, "Afghanistan (AF)"},
      {2, 6, "French Mayotte (FR)"},
      {3, 9, "Australia - Gerneral"},
      {4, 45, "Albania (AL)"},
      {5, 61, "Canada Mean Territory (CA)"},
      {6, 7, "French Guadeloupe (FR)"},
      {7, 6, "Argentina (AR)"},
      {8, 2, "International Coordinate Systems"},
      {0, 2, "International Coordinate Systems"},
      {9, 2, "International Coordinate Systems"},
      {-1, 2, "International Coordinate Systems"},
      {1000, 2, "International Coordinate Systems"},
  };
  for (const Row& row : rows) {
    CatalogueSetup s;
    s.catalogue.loadContinent(row.value);
    // Must hold before front() is used on the region list.
    ASSERT_EQ(s.catalogue._ALAENDER.size(), row.groups) << "continent value " << row.value;
    EXPECT_EQ(s.catalogue._ALAENDER.front().name, row.firstRegion)
        << "continent value " << row.value;
    EXPECT_EQ(s.catalogue._AKOORDSYSTEME.size(), row.groups) << "continent value " << row.value;
    EXPECT_EQ(s.catalogue._ABEZUGSSYSTEME.size(), row.groups) << "continent value " << row.value;
  }
}

// The library language is set with the continent list, and filling region tables leaves it alone.
TEST(ContinentList, ContinentMethodsDoNotTouchTheLibraryLanguage) {
  CatalogueSetup s("ger");
  s.catalogue.DATENEUROPA();
  s.catalogue.DATENWELTWEIT();
  EXPECT_TRUE(s.library.calls.empty());
}

}  // namespace
}  // namespace kv::catalogue
