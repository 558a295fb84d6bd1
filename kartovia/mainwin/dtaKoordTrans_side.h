#pragma once
// One side of the main window (source or target): its controls, tables and notation values,
// so that the mirrored steps are written once. Internal to the window's sources.

#include "kartovia/mainwin/dtaKoordTrans.h"

namespace kv::mainwin {

struct DTAKOORDTRANS::Side {
  bool isSource;
  ListModel& continent;
  ListModel& region;
  ListModel& system;
  ListModel& reference;
  ListModel& zone;
  CheckBoxModel& withoutZone;
  EditModel& x;
  EditModel& y;
  EditModel& height;
  LabelModel& caption1;
  LabelModel& caption2;
  LabelModel& captionHeight;
  LabelModel& notation;
  catalogue::GroupPairLists& pairs;
  catalogue::GroupReferenceLists& references;
  bool& zoned;
  std::uint16_t& notationType;
  std::uint16_t& decimalsCode;
  std::uint16_t& maxDecimals;
  std::uint16_t& maxHeightDecimals;

  // The pair list and the reference list of the side's chosen region; nullptr when the region
  // has none (a group number the tables lack).
  const catalogue::PairList* regionPairs() const { return catalogue::groupEntry(pairs, region.value()); }
  const catalogue::ReferenceList* regionReferences() const {
    return catalogue::groupEntry(references, region.value());
  }
  // The catalogue pair of the chosen coordinate-system entry (the pair the entry was made from).
  const catalogue::SystemPair* chosenPair() const {
    const catalogue::PairList* list = regionPairs();
    const ListEntry* entry = system.currentEntry();
    if (!list || !entry || entry->data < 1 || static_cast<std::size_t>(entry->data) > list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(entry->data) - 1];
  }
};

// The geographic notations between which a typed point is kept.
inline bool isGeographicNotation(int system) {
  return system == 1 || system == 6 || system == 32 || system == 33 || system == 34;
}

inline bool isUserSystem(int system) { return system == 1000 || system == 1100; }

}  // namespace kv::mainwin
