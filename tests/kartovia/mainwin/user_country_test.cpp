// The user's country from the locale: the table's answers for languages with and without their
// territories, the neutral locales, the system's locale file, and that every preselected group is
// the region of that country in the catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main_window_fixture.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;
using testing::MainWindowOptions;

struct Row {
  const char* locale;
  std::uint16_t continent;
  std::uint16_t group;
  const char* region;  // a piece of the region's English name ("" for a multinational group)
};

const Row kRows[] = {
    {"de_CH.UTF-8", 4, 4, "Germany (DE) - General"},  // the main variant's country
    {"de_AT", 4, 4, "Germany (DE)"},
    {"en_US.UTF-8", 5, 3, "Alabama"},
    {"en_CA.UTF-8", 5, 54, "Canada"},
    {"fr_CA.UTF-8", 5, 54, "Canada"},
    {"fr_BE.UTF-8", 4, 5, "France (FR)"},
    {"nl_BE.UTF-8", 4, 8, "Netherlands (NL)"},
    {"pt_BR.UTF-8", 7, 5, "Brazil (BR)"},
    {"pt_PT.UTF-8", 4, 16, "Portugal (PT)"},
    {"tr_TR.UTF-8", 4, 1, "Multinational"},  // no row: Europe, multinational
    {"uk_UA.UTF-8", 4, 1, "Multinational"},
    {"is_IS.UTF-8", 4, 1, "Multinational"},
    {"en_GB.UTF-8", 4, 6, "Great Britain (GB)"},
    {"en_IE.UTF-8", 4, 6, "Great Britain (GB)"},
    {"en_ZA.UTF-8", 2, 5, "(ZA)"},
    {"af_ZA.UTF-8", 2, 5, "(ZA)"},
    {"en_AU.UTF-8", 3, 2, "Australia"},
    {"en_NZ.UTF-8", 3, 7, "New Zealand"},
    {"en_JM.UTF-8", 6, 1, "Multinational"},
    {"ar_MA.UTF-8", 2, 4, "Morocco"},
    {"ar_EG.UTF-8", 2, 1, "Multinational"},
    {"ar_SA.UTF-8", 1, 8, "Arabian Peninsula"},
    {"ar_IQ.UTF-8", 1, 1, "Multinational"},
    {"he_IL.UTF-8", 1, 7, "Israel"},
    {"ja_JP.UTF-8", 1, 4, "Japan"},
    {"vi_VN.UTF-8", 1, 6, "Vietnam"},
    {"es_MX.UTF-8", 6, 6, "Mexico"},
    {"es_PR.UTF-8", 6, 4, "Puerto Rico"},
    {"es_AR.UTF-8", 7, 4, "Argentina"},
    {"es_UY.UTF-8", 7, 3, "Uruguay"},
    {"es_CL.UTF-8", 7, 1, "Multinational"},
    {"es_ES.UTF-8", 4, 17, "Spain (ES)"},
    {"ca_ES.UTF-8", 4, 17, "Spain (ES)"},
    {"sr_RS@latin", 4, 36, "Croatia (HR)"},
    {"nb_NO.UTF-8", 4, 20, "Norway (NO)"},
    {"ru_RU.UTF-8", 4, 32, "Russian Federation"},
    {"sq_AL.UTF-8", 4, 44, "Albania"},
    {"C", 4, 1, "Multinational"},
    {"POSIX", 4, 1, "Multinational"},
    {"", 4, 1, "Multinational"},
};

TEST(MainWindowUserCountry, LocalesPreselectTheirCountry) {
  MainWindowFixture f;
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.locale);
    const UserLand land = userLandForLocale(r.locale);
    EXPECT_EQ(land, (UserLand{r.continent, r.group}));
    // The group is that country's region of the continent.
    auto& catalogue = f.w().catalogue();
    catalogue.loadContinent(land.continent);
    const auto row = std::find_if(catalogue._ALAENDER.begin(), catalogue._ALAENDER.end(),
                                  [&](const auto& region) { return region.group == land.group; });
    ASSERT_NE(row, catalogue._ALAENDER.end());
    EXPECT_NE(row->name.find(r.region), std::string::npos) << row->name;
  }
}

TEST(MainWindowUserCountry, TheShellsLocaleDecides) {
  const auto dir = std::filesystem::temp_directory_path() / ("kv_mainwin_locale_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = (dir / "locale").string();
  std::ofstream(file) << "# system locale\nLANG=\"pt_BR.UTF-8\"\n";
  struct Case {
    const char* environment;  // LANG, "" unset
    bool systemFile;
    UserLand expected;
  };
  const Case cases[] = {
      {"de_CH.UTF-8", true, {4, 4}},
      {"", true, {7, 5}},    // unset: the system's locale
      {"C", true, {7, 5}},   // neutral: the system's locale
      {"", false, {4, 1}},   // nothing names a language
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    MainWindowOptions options;
    options.locale = c.environment;
    if (c.systemFile) options.systemLocaleFiles = {file};
    MainWindowFixture f(options);
    std::uint16_t continent = 0, group = 0;
    f.w().GETUSERLAND(continent, group);
    EXPECT_EQ((UserLand{continent, group}), c.expected);
  }
  std::filesystem::remove_all(dir);
}

TEST(MainWindowUserCountry, DefaultsStartOnTheUsersRegion) {
  MainWindowOptions options;
  options.locale = "en_US.UTF-8";
  MainWindowFixture f(options);
  EXPECT_EQ(testing::listValues(f.w())[0], 5);
  EXPECT_EQ(testing::listValues(f.w())[1], 3);
  EXPECT_EQ(testing::listValues(f.w())[5], 5);
  EXPECT_EQ(testing::listValues(f.w())[6], 3);
}

}  // namespace
}  // namespace kv::mainwin
