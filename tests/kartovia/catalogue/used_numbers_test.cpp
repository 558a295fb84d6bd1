// The coordinate-system and reference-system numbers that the catalogue uses, checked against
// the committed list kartovia/catalogue/data/used-numbers.txt, which the catalogue content of
// the geodetic library is checked against in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "fake_sources.h"

namespace kv::catalogue {
namespace {

using testing::CatalogueSetup;

constexpr const char* kListPath = KARTOVIA_SOURCE_DIR "/kartovia/catalogue/data/used-numbers.txt";
constexpr const char* kFreshPath = KARTOVIA_BINARY_DIR "/kartovia-catalogue-used-numbers.txt";

struct UsedNumbers {
  std::set<int> systems;
  std::set<int> references;
  std::set<int> zoned;  // systems with a fixed zone list
};

UsedNumbers collect() {
  UsedNumbers used;
  for (const char* language : {"ger", "eng"}) {
    CatalogueSetup s(language);
    s.catalogue.DATENEIGENSCHAFT();
    used.systems.insert(s.catalogue._AEIGENSCHAFT.begin(), s.catalogue._AEIGENSCHAFT.end());
    for (int continent = 1; continent <= 8; ++continent) {
      s.catalogue.loadContinent(continent);
      for (const PairList& pairs : s.catalogue._AKOORDSYSTEME)
        for (const SystemPair& p : pairs) {
          used.systems.insert(p.system);
          used.references.insert(p.reference);
        }
      for (const ReferenceList& refs : s.catalogue._ABEZUGSSYSTEME)
        used.references.insert(refs.begin(), refs.end());
    }
  }
  // The user-defined systems are not of a zoned type here, so only fixed lists are found.
  CatalogueSetup s;
  for (int system = 1; system <= 65535; ++system)
    if (!s.catalogue.DATENSTREIFEN(system).empty()) used.zoned.insert(system);
  return used;
}

std::string render(const UsedNumbers& used) {
  std::ostringstream out;
  out << "# Coordinate-system and reference-system numbers that the region catalogue uses: every\n"
         "# pair list and reference list of every continent after the completion, the\n"
         "# position-status list, and the systems with a zone list. 1000 and 1100 are the\n"
         "# user-defined coordinate systems; reference systems 1000, 1100, 1150 and 1200 are the\n"
         "# user-defined transition and the variants without datum change.\n"
         "# Written by the catalogue tests (used_numbers_test); do not edit by hand.\n";
  const auto section = [&out](const char* name, const std::set<int>& numbers) {
    out << '[' << name << "]\n";
    for (const int n : numbers) out << n << '\n';
  };
  section("coordinate-systems", used.systems);
  section("reference-systems", used.references);
  section("zone-list-systems", used.zoned);
  return out.str();
}

TEST(UsedNumbers, CommittedListIsCurrent) {
  const UsedNumbers used = collect();
  const std::string fresh = render(used);
  std::cout << "coordinate systems: " << used.systems.size()
            << ", reference systems: " << used.references.size()
            << ", systems with a zone list: " << used.zoned.size() << '\n';

  std::ifstream in(kListPath, std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  if (committed.str() != fresh) {
    std::ofstream(kFreshPath, std::ios::binary) << fresh;
    FAIL() << kListPath << " is not current; the list the tables give now is in " << kFreshPath
           << ": review it and copy it over the committed one.";
  }
}

TEST(UsedNumbers, ZonedSystemsAreOfferedByTheTables) {
  const UsedNumbers used = collect();
  for (const int system : used.zoned)
    EXPECT_TRUE(used.systems.count(system)) << "system " << system << " has a zone list but no "
                                            << "region offers it";
  for (const int system : {1, 3, 6, 32, 500, 1000, 1100})
    EXPECT_TRUE(used.systems.count(system)) << "system " << system;
  for (const int reference : {10, 208, 209, 1000, 1100, 1150, 1200})
    EXPECT_TRUE(used.references.count(reference)) << "reference " << reference;
}

}  // namespace
}  // namespace kv::catalogue
