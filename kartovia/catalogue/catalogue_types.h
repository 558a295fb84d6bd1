#pragma once
// Row types of the region catalogue. Numbers are the shared 16-bit catalogue codes of the
// geodetic library, held as int; names are Windows-1252 bytes.

#include <compare>
#include <cstddef>
#include <string>
#include <vector>

namespace kv::catalogue {

// One row of _AKONTINENTE: {continent name, continent number}.
struct ContinentRow {
  std::string name;
  int number = 0;
  friend bool operator==(const ContinentRow&, const ContinentRow&) = default;
};

// One row of _ALAENDER: {region name, group number}.
struct RegionRow {
  std::string name;
  int group = 0;
  friend bool operator==(const RegionRow&, const RegionRow&) = default;
};

// A system pair {coordinate-system number, reference-system number}: one entry of the
// coordinate-system list and the reference system that goes with it.
struct SystemPair {
  int system = 0;
  int reference = 0;
  friend bool operator==(const SystemPair&, const SystemPair&) = default;
};

// One entry of a zone list: the text shown and the zone number passed to the library
// (0 = automatic zone).
struct ZoneEntry {
  std::string text;
  int zone = 0;
  friend bool operator==(const ZoneEntry&, const ZoneEntry&) = default;
};

using PairList = std::vector<SystemPair>;
using ReferenceList = std::vector<int>;

// Per-group tables: element g - 1 belongs to group number g. An empty table is the
// "no array" state of the main window's variables.
using GroupPairLists = std::vector<PairList>;
using GroupReferenceLists = std::vector<ReferenceList>;

// The entry of group g (counted from 1) in a per-group table, or nullptr when the table has
// no such group; a group number read from a settings file may be anything.
template <typename T>
const T* groupEntry(const std::vector<T>& table, int group) {
  if (group < 1 || static_cast<std::size_t>(group) > table.size()) return nullptr;
  return &table[static_cast<std::size_t>(group) - 1];
}

}  // namespace kv::catalogue
