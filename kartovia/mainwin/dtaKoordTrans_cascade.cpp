// The selection cascade: continent, region, coordinate system, reference system and zone of
// either side, chosen from top to bottom; each choice rebuilds the lists below it.

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_side.h"
#include "kartovia/shell/program_flags.h"
#include "platform/runtime/numbers.h"

namespace kv::mainwin {

void DTAKOORDTRANS::loadRegions(Side side) {
  catalogue_.loadContinent(side.continent.value());
  std::vector<ListEntry> regions;
  regions.reserve(_ALAENDER.size());
  for (const auto& row : _ALAENDER) regions.push_back({fromWindows1252(row.name), row.group});
  side.region.FILLUSING(std::move(regions));
  // The continent's tables go to the side; the catalogue keeps none of them.
  side.pairs = std::move(_AKOORDSYSTEME);
  side.references = std::move(_ABEZUGSSYSTEME);
  _AKOORDSYSTEME.clear();
  _ABEZUGSSYSTEME.clear();
}

void DTAKOORDTRANS::loadSystems(Side side) {
  std::vector<ListEntry> systems;
  if (const catalogue::PairList* pairs = side.regionPairs()) {
    systems.reserve(pairs->size());
    // Each entry keeps the position of its pair: a system the library does not name is left
    // out, and the positions of the list then no longer match those of the group.
    for (std::size_t i = 0; i < pairs->size(); ++i)
      if (auto name = library_.getcoordname((*pairs)[i].system))
        systems.push_back({std::move(*name), (*pairs)[i].system, static_cast<int>(i) + 1});
  }
  side.system.FILLUSING(std::move(systems));

  std::vector<ListEntry> references;
  if (const catalogue::ReferenceList* refs = side.regionReferences()) {
    references.reserve(refs->size());
    for (const int r : *refs)
      if (auto name = library_.getrefname(r)) references.push_back({std::move(*name), r});
  }
  side.reference.FILLUSING(std::move(references));
}

DTAKOORDTRANS& DTAKOORDTRANS::LANDQUELL() {
  loadRegions(source());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::LANDZIEL() {
  loadRegions(target());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::KOORDQUELL() {
  loadSystems(source());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::KOORDZIEL() {
  loadSystems(target());
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::PROAUTOBEZSYSTEM() {
  ODCAUTOBEZSYSTEM.setChecked(shell::programFlags().automaticReferenceSystem);
  return *this;
}

void DTAKOORDTRANS::chooseFirstPair(Side side) {
  const catalogue::PairList* pairs = side.regionPairs();
  if (!pairs || pairs->empty()) return;
  side.system.setValue(pairs->front().system);
  side.reference.setValue(pairs->front().reference);
}

void DTAKOORDTRANS::applyAutomaticReference(Side side) {
  const int system = side.system.value();
  if (!shell::programFlags().automaticReferenceSystem && !catalogue_.hasPositionStatus(system)) return;
  if (const catalogue::SystemPair* pair = side.chosenPair()) side.reference.setValue(pair->reference);
}

// The steps of a coordinate-system change that both sides take: captions and notation, the
// pair's reference system, the alignment, the zone list and the without-zone box.
void DTAKOORDTRANS::systemChanged(Side side) {
  writeCaptions(side);
  applyAutomaticReference(side);
  const bool adopt = !isUserSystem(side.system.value());
  if (side.isSource)
    BEZSYSQUELLABGL(adopt);
  else
    BEZSYSZIELABGL(adopt);
  buildZones(side);
  alignWithoutZone(side);
}

DTAKOORDTRANS& DTAKOORDTRANS::LISTBOXSELECT(const ListBoxSelectEvent& event) {
  const std::string& name = event.NAMESYM;
  auto* list = dynamic_cast<ListModel*>(byName(name));
  if (!list) return *this;
  const auto oldSourceSystem = static_cast<std::uint16_t>(name == "COMKOORDQ" ? ODCCOMKOORDQ.value() : 0);
  list->setCurrentItemNo(event.item);

  bool sourceContinent = false, sourceRegion = false, sourceSystem = false;
  bool targetContinent = false, targetRegion = false, targetSystem = false;

  // Continents follow each other unless one side shows the world-wide systems.
  const int worldWide = static_cast<int>(_AKONTINENTE.size());
  if ((name == "COMKONTQ" || name == "COMKONTZ") && ODCCOMKONTQ.value() != worldWide &&
      ODCCOMKONTZ.value() != worldWide) {
    if (name == "COMKONTQ" && ODCCOMKONTZ.value() != ODCCOMKONTQ.value()) {
      ODCCOMKONTZ.setValue(ODCCOMKONTQ.value());
      targetContinent = true;
    } else if (name == "COMKONTZ" && ODCCOMKONTQ.value() != ODCCOMKONTZ.value()) {
      ODCCOMKONTQ.setValue(ODCCOMKONTZ.value());
      sourceContinent = true;
    }
  }

  if (name == "COMKONTQ" || sourceContinent) {
    LANDQUELL();
    ODCCOMLANDQ.setValue(ODCCOMLANDQ.GETITEMVALUE(1));
    sourceRegion = true;
  }
  if (name == "COMLANDQ" || sourceRegion) {
    KOORDQUELL();
    chooseFirstPair(source());
    sourceSystem = true;
  }
  if (name == "COMKOORDQ" || sourceSystem) {
    systemChanged(source());
    // A point typed in one geographic notation is kept in the next one.
    const auto newSourceSystem = static_cast<std::uint16_t>(ODCCOMKOORDQ.value());
    bool kept = false;
    if (isGeographicNotation(oldSourceSystem) && isGeographicNotation(newSourceSystem)) {
      double x = platform::Val(ODCKOORDQX.text());
      double y = platform::Val(ODCKOORDQY.text());
      const double h = platform::Val(ODCELLHGTQ.text());
      if (NOTATIONWECHSEL(x, y, oldSourceSystem, newSourceSystem)) {
        SCHREIBEQUELL(x, y, "", h);
        if (!_LDATEIMODUS) {
          BERECHNEN();
          kept = true;
        }
      } else {
        shell_.errorWindow().FEHLERMELDUNG(library_.geterrorcode());
      }
    }
    if (!kept) {
      LOESCHEZIEL();
      LOESCHEQUELL();
    }
  }
  if (name == "COMBEZQ") {
    BEZSYSQUELLABGL(false);
    if (!_LDATEIMODUS) BERECHNEN();
  }
  if (name == "COMSTRQ") STRNUMQUELL();

  if (name == "COMKONTZ" || targetContinent) {
    LANDZIEL();
    ODCCOMLANDZ.setValue(ODCCOMLANDZ.GETITEMVALUE(1));
    targetRegion = true;
  }
  if (name == "COMLANDZ" || targetRegion) {
    KOORDZIEL();
    chooseFirstPair(target());
    targetSystem = true;
  }
  if (name == "COMKOORDZ" || targetSystem) {
    systemChanged(target());
    if (!_LDATEIMODUS) BERECHNEN();
  }
  if (name == "COMBEZZ") {
    BEZSYSZIELABGL(false);
    if (!_LDATEIMODUS) BERECHNEN();
  }
  if (name == "COMSTRZ") {
    STRNUMZIEL();
    if (!_LDATEIMODUS) BERECHNEN();
  }

  refreshCurrentParameters();
  SETFOCUS(ODCKOORDQX);
  return *this;
}

}  // namespace kv::mainwin
