/*
 * Builds the selection tables of one continent at a time from the compiled constant tables. A
 * continent method first copies the region names and each group's own lists, then completes them
 * in place, so both steps work on the same three member arrays and the previous continent's
 * content is lost. The completion appends several entries without looking for them first, so it
 * must run exactly once after each fill. Display order matters beyond the region list, because it
 * also decides which region's pairing the all group inherits.
 */
#include "catalogue/region_catalogue.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "catalogue/table_data.h"

namespace kv::catalogue {

namespace {

constexpr int kWorldWide = 8;

// Offered in every group with reference system 10 unless the group already has the system.
constexpr std::array kUniversalSystems = {6, 32, 1, 500};
// Serves both as the partner of an added universal system and as an entry of every reference list,
// so an added pair finds its reference in the same group.
constexpr int kDefaultReference = 10;

const tables::ContinentTable& continentTable(int number) {
  const auto all = tables::continentTables();
  const auto found = std::find_if(all.begin(), all.end(),
                                  [number](const auto& t) { return t.number == number; });
  // The world-wide systems stand last; the table compiler refuses an empty continent list.
  return found != all.end() ? *found : all.back();
}

// Compares the system number alone: a group that already pairs 32 with another reference keeps
// that pairing and gets no second entry.
bool hasSystem(const PairList& pairs, int system) {
  return std::any_of(pairs.begin(), pairs.end(),
                     [system](const SystemPair& p) { return p.system == system; });
}

bool hasReference(const ReferenceList& refs, int reference) {
  return std::find(refs.begin(), refs.end(), reference) != refs.end();
}

}  // namespace

RegionCatalogue::RegionCatalogue(const LanguageCodeSource& shell, MainWindowSource& window,
                                 LibraryLanguage& library)
    : shell_(&shell), window_(&window), library_(&library) {}

// Asked anew on each call and matched exactly, so any code but "ger" selects English.
bool RegionCatalogue::german() const { return shell_->languageCode() == "ger"; }

// Region names already loaded keep their old language until a continent method runs again.
RegionCatalogue& RegionCatalogue::DATENKONTINENT() {
  const bool de = german();
  library_->setlanguage(de ? 1 : 2);  // the library accepts both; its answer does not matter
  _AKONTINENTE.clear();
  for (const auto& t : tables::continentTables())
    _AKONTINENTE.push_back({de ? t.germanName : t.englishName, t.number});
  return *this;
}

RegionCatalogue& RegionCatalogue::DATENASIEN() { return buildContinent(1); }
RegionCatalogue& RegionCatalogue::DATENAFRIKA() { return buildContinent(2); }
RegionCatalogue& RegionCatalogue::DATENAUSTRALIEN() { return buildContinent(3); }
RegionCatalogue& RegionCatalogue::DATENEUROPA() { return buildContinent(4); }
RegionCatalogue& RegionCatalogue::DATENNORDAMERIKA() { return buildContinent(5); }
RegionCatalogue& RegionCatalogue::DATENMITTELAMERIKA() { return buildContinent(6); }
RegionCatalogue& RegionCatalogue::DATENSUEDAMERIKA() { return buildContinent(7); }
RegionCatalogue& RegionCatalogue::DATENWELTWEIT() { return buildContinent(kWorldWide); }

RegionCatalogue& RegionCatalogue::loadContinent(int continentNumber) {
  switch (continentNumber) {
    case 1: return DATENASIEN();
    case 2: return DATENAFRIKA();
    case 3: return DATENAUSTRALIEN();
    case 4: return DATENEUROPA();
    case 5: return DATENNORDAMERIKA();
    case 6: return DATENMITTELAMERIKA();
    case 7: return DATENSUEDAMERIKA();
    default: return DATENWELTWEIT();
  }
}

// Both steps resolve the number through the same lookup, so an unknown number is completed with
// the group count of the table it fell back to.
RegionCatalogue& RegionCatalogue::buildContinent(int continentNumber) {
  fillContinentTables(continentNumber);
  return DATENERGAENZ(continentTable(continentNumber).groupCount());
}

RegionCatalogue& RegionCatalogue::fillContinentTables(int continentNumber) {
  const auto& t = continentTable(continentNumber);
  const bool de = german();
  const auto& order = de ? t.germanOrder : t.englishOrder;

  // The table keeps the multinational group in row N-1 and the all group in row N.
  _ALAENDER.clear();
  _ALAENDER.reserve(order.size());
  // The order holds group numbers, not row indexes: with the order 3, 2, 1, 4 the first row shows
  // regions[2] and stores group 3.
  for (const int group : order) {
    const auto& names = t.regions[static_cast<std::size_t>(group - 1)];
    _ALAENDER.push_back({de ? names.german : names.english, group});
  }

  _AKOORDSYSTEME.assign(t.groups.size(), {});
  _ABEZUGSSYSTEME.assign(t.groups.size(), {});
  for (std::size_t g = 0; g < t.groups.size(); ++g) {
    const auto& slice = t.groups[g];
    // Slices are offsets into arrays shared by the whole continent: {3, 4, 2, 1} takes pairs 3 to
    // 6 and reference 2.
    const auto pairs = t.pairs.subspan(slice.firstPair, slice.pairCount);
    const auto refs = t.references.subspan(slice.firstReference, slice.referenceCount);
    _AKOORDSYSTEME[g].assign(pairs.begin(), pairs.end());
    _ABEZUGSSYSTEME[g].assign(refs.begin(), refs.end());
  }
  return *this;
}

RegionCatalogue& RegionCatalogue::DATENERGAENZ(int n) {
  if (n < 1 || static_cast<std::size_t>(n) > _AKOORDSYSTEME.size() ||
      static_cast<std::size_t>(n) > _ABEZUGSSYSTEME.size())
    return *this;
  const auto groups = static_cast<std::size_t>(n);
  const std::size_t all = groups - 1;

  // The groups of rows 1 to n-1 in display order: the all group takes each system from the
  // first region that lists it, so its pairs follow the language's order.
  std::vector<std::size_t> displayed;
  // For n = 4 and the display order 3, 2, 1, 4 this gives the indexes 2, 1, 0. The all group stays
  // out, so the loops below never append to the list they are reading.
  for (std::size_t row = 0; row + 1 < groups && row < _ALAENDER.size(); ++row) {
    const int g = _ALAENDER[row].group;
    if (g >= 1 && g < n) displayed.push_back(static_cast<std::size_t>(g - 1));
  }

  PairList& allPairs = _AKOORDSYSTEME[all];
  for (const std::size_t g : displayed)
    for (const SystemPair& p : _AKOORDSYSTEME[g])
      if (!hasSystem(allPairs, p.system)) allPairs.push_back(p);

  // Must follow the pair union. If group 3 lacks system 32 and the later group 2 pairs it with 20,
  // the all group takes {32, 20}; filling up first would hand it group 3's {32, 10}.
  for (std::size_t g = 0; g < groups; ++g) {
    for (const int s : kUniversalSystems)
      if (!hasSystem(_AKOORDSYSTEME[g], s)) _AKOORDSYSTEME[g].push_back({s, kDefaultReference});
    if (!hasReference(_ABEZUGSSYSTEME[g], kDefaultReference))
      _ABEZUGSSYSTEME[g].push_back(kDefaultReference);
  }

  for (std::size_t g = 0; g < groups; ++g) {
    _AKOORDSYSTEME[g].push_back({1000, 1000});
    _AKOORDSYSTEME[g].push_back({1100, 1000});
  }

  // In fresh tables this list holds just 10 by now, so region lists 4, 10 and 4, 7, 10 give 10, 4,
  // 7.
  ReferenceList& allRefs = _ABEZUGSSYSTEME[all];
  for (const std::size_t g : displayed)
    for (const int r : _ABEZUGSSYSTEME[g])
      if (!hasReference(allRefs, r)) allRefs.push_back(r);

  // Unchecked: they come after both unions, so the all group gets each of them once.
  for (std::size_t g = 0; g < groups; ++g) {
    _ABEZUGSSYSTEME[g].push_back(208);
    _ABEZUGSSYSTEME[g].push_back(209);
  }
  for (std::size_t g = 0; g < groups; ++g) {
    _ABEZUGSSYSTEME[g].push_back(1100);
    _ABEZUGSSYSTEME[g].push_back(1200);
  }
  for (std::size_t g = 0; g < groups; ++g) {
    _ABEZUGSSYSTEME[g].push_back(1150);
    _ABEZUGSSYSTEME[g].push_back(1000);
  }
  return *this;
}

RegionCatalogue& RegionCatalogue::DATENEIGENSCHAFT() {
  _AEIGENSCHAFT = {466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478, 479, 480,
                   481, 482, 483, 484, 485, 486, 487, 488, 489, 490, 491, 494, 583, 637, 638};
  return *this;
}

// False for every system until DATENEIGENSCHAFT has run. The list has gaps, such as 492 and 493,
// so a range test could not replace the search.
bool RegionCatalogue::hasPositionStatus(int system) const {
  return std::find(_AEIGENSCHAFT.begin(), _AEIGENSCHAFT.end(), system) != _AEIGENSCHAFT.end();
}

}  // namespace kv::catalogue
