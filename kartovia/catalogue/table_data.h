#pragma once
// The region tables as the build compiles them from kartovia/catalogue/data/*.tbl (see
// tools/tablegen.cpp). Read by RegionCatalogue; nothing else needs this header.

#include <cstddef>
#include <span>

#include "catalogue/catalogue_types.h"

namespace kv::catalogue::tables {

// Windows-1252 names of one region.
struct RegionNames {
  const char* german;
  const char* english;
};

// Where a group's own lists stand in its continent's pair and reference arrays.
struct GroupSlice {
  std::size_t firstPair;
  std::size_t pairCount;
  std::size_t firstReference;
  std::size_t referenceCount;
};

struct ContinentTable {
  int number;               // continent number
  const char* germanName;   // Windows-1252
  const char* englishName;  // Windows-1252
  std::span<const RegionNames> regions;  // element g - 1: group g; one element per group
  std::span<const int> germanOrder;      // group numbers in German display order
  std::span<const int> englishOrder;     // group numbers in English display order
  std::span<const GroupSlice> groups;    // element g - 1: group g (the all group's are empty)
  std::span<const SystemPair> pairs;
  std::span<const int> references;

  int groupCount() const { return static_cast<int>(regions.size()); }
};

// Every continent, in the display order of the continent list.
std::span<const ContinentTable> continentTables();

}  // namespace kv::catalogue::tables
