// The preselection of continent and region group by the user's locale: the language and the
// territory of the locale name, looked up in one table.

#include <array>
#include <string>

#include "kartovia/mainwin/dtaKoordTrans.h"

namespace kv::mainwin {

namespace {

// One row: a language (ISO 639), the territories it holds for ("" = any other territory), and
// the continent and region group they preselect. Rows of a language with named territories
// come before its row for any other territory; the first matching row counts.
struct CountryRow {
  std::string_view languages;    // blank-separated ISO 639 codes
  std::string_view territories;  // blank-separated ISO 3166 codes; "" = any
  std::uint16_t continent;
  std::uint16_t group;
};

// Continents: 1 Asia, 2 Africa, 3 Australasia, 4 Europe, 5 North America, 6 Central America
// and Caribbean, 7 South America. Groups are those of the region catalogue's continent tables.
constexpr std::array kCountries = {
    CountryRow{"af", "", 2, 5},                                   // South Africa
    CountryRow{"en", "ZA", 2, 5},                                 // South Africa
    CountryRow{"en", "AU", 3, 2},                                 // Australia, general
    CountryRow{"en", "NZ", 3, 7},                                 // New Zealand
    CountryRow{"en", "US", 5, 3},                                 // USA, Alabama (first state)
    CountryRow{"en", "CA", 5, 54},                                // Canada, main territory
    CountryRow{"en", "JM BZ TT AG BS BB DM GD KN LC VC", 6, 1},   // Caribbean, Belize: multinational
    CountryRow{"en", "", 4, 6},                                   // Great Britain
    CountryRow{"ar", "EG LY DZ TN", 2, 1},                        // Africa, multinational
    CountryRow{"ar", "MA", 2, 4},                                 // Morocco
    CountryRow{"ar", "SA OM YE KW AE BH QA", 1, 8},               // Arabian Peninsula
    CountryRow{"ar", "", 1, 1},                                   // Asia, multinational
    CountryRow{"zh", "", 1, 1},
    CountryRow{"he iw", "", 1, 7},                                // Israel
    CountryRow{"ja", "", 1, 4},                                   // Japan
    CountryRow{"ko", "", 1, 1},
    CountryRow{"th", "", 1, 1},
    CountryRow{"vi", "", 1, 6},                                   // Vietnam
    CountryRow{"id", "", 3, 8},                                   // French Polynesia
    CountryRow{"fr", "CA", 5, 54},                                // Canada, main territory
    CountryRow{"fr", "", 4, 5},                                   // France
    CountryRow{"es", "MX", 6, 6},                                 // Mexico
    CountryRow{"es", "GT CR PA DO SV HN NI", 6, 1},               // Central America, multinational
    CountryRow{"es", "PR", 6, 4},                                 // USA, Puerto Rico
    CountryRow{"es", "VE CO PE EC CL PY BO", 7, 1},               // South America, multinational
    CountryRow{"es", "AR", 7, 4},                                 // Argentina
    CountryRow{"es", "UY", 7, 3},                                 // Uruguay
    CountryRow{"es", "", 4, 17},                                  // Spain
    CountryRow{"ca eu", "", 4, 17},                               // Spain
    CountryRow{"pt", "BR", 7, 5},                                 // Brazil
    CountryRow{"pt", "", 4, 16},                                  // Portugal
    CountryRow{"de", "", 4, 4},                                   // Germany, general
    CountryRow{"el", "", 4, 23},                                  // Greece
    CountryRow{"sl", "", 4, 24},                                  // Slovenia
    CountryRow{"sq", "", 4, 44},                                  // Albania
    CountryRow{"it", "", 4, 11},                                  // Italy
    CountryRow{"bg", "", 4, 2},                                   // Bulgaria
    CountryRow{"lv", "", 4, 27},                                  // Latvia
    CountryRow{"lt", "", 4, 26},                                  // Lithuania
    CountryRow{"hr sr bs", "", 4, 36},                            // Croatia
    CountryRow{"no nb nn", "", 4, 20},                            // Norway
    CountryRow{"cs", "", 4, 14},                                  // Czechia
    CountryRow{"pl", "", 4, 12},                                  // Poland
    CountryRow{"da", "", 4, 13},                                  // Denmark
    CountryRow{"nl", "", 4, 8},                                   // Netherlands
    CountryRow{"ro", "", 4, 35},                                  // Romania
    CountryRow{"ru", "", 4, 32},                                  // Russian Federation
    CountryRow{"et", "", 4, 25},                                  // Estonia
    CountryRow{"sk", "", 4, 22},                                  // Slovakia
    CountryRow{"fi", "", 4, 21},                                  // Finland
    CountryRow{"sv", "", 4, 19},                                  // Sweden
    CountryRow{"hu", "", 4, 18},                                  // Hungary
};

// Any other language, and a locale that names none: Europe, multinational.
constexpr UserLand kOtherLanguage{4, 1};

bool listed(std::string_view list, std::string_view code) {
  while (!list.empty()) {
    const auto blank = list.find(' ');
    if (list.substr(0, blank) == code) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace

UserLand userLandForLocale(std::string_view locale) {
  const std::string language = shell::languageOfLocale(locale);
  const std::string territory = shell::territoryOfLocale(locale);
  if (language.empty()) return kOtherLanguage;
  for (const CountryRow& row : kCountries) {
    if (!listed(row.languages, language)) continue;
    if (row.territories.empty() || listed(row.territories, territory)) return {row.continent, row.group};
  }
  return kOtherLanguage;
}

DTAKOORDTRANS& DTAKOORDTRANS::GETUSERLAND(std::uint16_t& continent, std::uint16_t& group) {
  const UserLand land = userLandForLocale(shell_.languages().localeName());
  continent = land.continent;
  group = land.group;
  return *this;
}

}  // namespace kv::mainwin
