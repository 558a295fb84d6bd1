// Zone lists and the without-zone boxes; factors on zoned eastings.

#include <cmath>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_side.h"

namespace kv::mainwin {

namespace {
constexpr int kNoZone = 1000;
constexpr double kZonePrefix = 1000000.0;
}  // namespace

void DTAKOORDTRANS::buildZones(Side side) {
  const int system = side.system.value();
  const auto status = library_.getcoordstrstatus(system);
  side.zoned = status && *status == 1;
  std::vector<catalogue::ZoneEntry> zones;
  if (side.zoned) zones = catalogue_.DATENSTREIFEN(system);
  if (!zones.empty()) {
    std::vector<ListEntry> entries;
    entries.reserve(zones.size());
    for (auto& z : zones) entries.push_back({std::move(z.text), z.zone});
    side.zone.FILLUSING(std::move(entries));
  }
  side.zone.DELETEITEM(side.zone.positionOf(kNoZone));
  if (!zones.empty()) {
    side.zone.setCurrentItemNo(1);
    side.zone.setEnabled(true);
  } else {
    // The entries the list held stay behind the disabled control; only the no-zone entry is
    // chosen.
    side.zone.ADDITEM({_ASPRACHTEXTE.text(4), kNoZone});
    side.zone.setCurrentItemNo(side.zone.ITEMCOUNT());
    side.zone.setEnabled(false);
  }
}

void DTAKOORDTRANS::alignWithoutZone(Side side) {
  const auto status = library_.getcoordstrstatus(side.system.value());
  const int zone = side.zone.value();
  if (status && *status == 1 && zone != 0 && zone != kNoZone) {
    side.withoutZone.setEnabled(true);
  } else {
    side.withoutZone.setEnabled(false);
    side.withoutZone.setChecked(false);
  }
}

DTAKOORDTRANS& DTAKOORDTRANS::STREIFENQUELL() {
  buildZones(source());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::STREIFENZIEL() {
  buildZones(target());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::STRNUMQUELL() {
  alignWithoutZone(source());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::STRNUMZIEL() {
  alignWithoutZone(target());
  return *this;
}

namespace {
double multiplyEasting(bool zoned, bool withoutZone, int zone, double value, double factor) {
  // A zoned system whose list offers no zones passes 1000: that is no zone to keep.
  if (!zoned || withoutZone || zone == kNoZone) return value * factor;
  double prefix = 0.0;
  double rest = 0.0;
  if (zone == 0) {
    rest = value - std::floor(value / kZonePrefix) * kZonePrefix;
    prefix = value - rest;
  } else {
    prefix = zone * kZonePrefix;
    rest = value - prefix;
  }
  return prefix + rest * factor;
}
}  // namespace

double DTAKOORDTRANS::MULTISTRSYSQ(double value, double factor) const {
  return multiplyEasting(_LSTREIFENQ, ODCOHNESTRQ.checked(), ODCCOMSTRQ.value(), value, factor);
}

double DTAKOORDTRANS::MULTISTRSYSZ(double value, double factor) const {
  return multiplyEasting(_LSTREIFENZ, ODCOHNESTRZ.checked(), ODCCOMSTRZ.value(), value, factor);
}

}  // namespace kv::mainwin
