// Selection strings applied to the lists (stored, default or handed over), and the file-run
// settings' defaults.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_side.h"
#include "kartovia/mainwin/dtaKoordTrans_text.h"
#include "platform/runtime/numbers.h"

namespace kv::mainwin {

namespace {

constexpr int kNoZone = 1000;
constexpr int kDefaultSettingsDescription = 47;
constexpr std::size_t kSideLength = 21;
// The words of selectionNotApplied.
constexpr int kTextSource = 86;
constexpr int kTextTarget = 87;
constexpr int kTextListNames[] = {88, 89, 90, 91, 92};  // continent, region, system, reference, zone
constexpr int kTextWithoutZoneNotTaken = 93;
constexpr int kTextUnknownLength = 94;  // "#": the length

// The 16-bit number of a 4-character field, read as the profile reads its numbers: leading
// blanks skipped, a sign and decimals taken, the value cut to 0..65535 (0 without digits).
int fieldNumber(std::string_view field) {
  return static_cast<std::uint16_t>(std::clamp(platform::Val(field), 0.0, 65535.0));
}

std::string field(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", std::clamp(value, 0, 9999));
  return text;
}

}  // namespace

std::optional<std::string> widenSelection(std::string_view s) {
  const auto first = [s](std::size_t n) { return std::string(s.substr(0, n)); };
  const auto last = [s](std::size_t n) { return std::string(s.substr(s.size() - n)); };
  switch (s.size()) {
    case 42: return std::string(s);
    case 36: return first(16) + "0000F" + last(20) + "F";
    case 32: return first(16) + "0000F0008" + last(16) + "F";
    case 28: return "0007" + first(12) + "0000F0008" + last(16) + "F";
    default: return std::nullopt;
  }
}

void DTAKOORDTRANS::applySelection(Side side, std::string_view part, const UserLand& user) {
  int n = fieldNumber(part.substr(0, 4));
  const auto continentKnown = [this](int c) {
    return std::any_of(_AKONTINENTE.begin(), _AKONTINENTE.end(), [c](const auto& row) { return row.number == c; });
  };
  if (n == 0 || !continentKnown(n)) n = user.continent;
  side.continent.setValue(n);
  loadRegions(side);

  // A region the continent lacks gives the user's; a continent that lacks the user's region
  // too (the user's belongs to another continent) gives its first region.
  const auto regionKnown = [this](int g) {
    return std::any_of(_ALAENDER.begin(), _ALAENDER.end(), [g](const auto& row) { return row.group == g; });
  };
  n = fieldNumber(part.substr(4, 4));
  if (n == 0 || !regionKnown(n)) n = user.group;
  if (!regionKnown(n) && !_ALAENDER.empty()) n = _ALAENDER.front().group;
  side.region.setValue(n);
  loadSystems(side);

  if (const catalogue::PairList* pairs = side.regionPairs(); pairs && !pairs->empty()) {
    n = fieldNumber(part.substr(8, 4));
    if (std::none_of(pairs->begin(), pairs->end(), [n](const auto& p) { return p.system == n; }))
      n = pairs->front().system;
    side.system.setValue(n);
  }
  if (const catalogue::ReferenceList* refs = side.regionReferences(); refs && !refs->empty()) {
    n = fieldNumber(part.substr(12, 4));
    if (std::find(refs->begin(), refs->end(), n) == refs->end()) n = refs->front();
    side.reference.setValue(n);
  }

  buildZones(side);
  const auto status = library_.getcoordstrstatus(side.system.value());
  if (status && *status == 1) {
    n = fieldNumber(part.substr(16, 4));
    if ((n < 1 || n > 360) && n != kNoZone) n = 0;
  } else {
    n = kNoZone;
  }
  side.zone.setValue(n);
  if (side.zone.CURRENTITEMNO() == 0) side.zone.setCurrentItemNo(1);

  side.withoutZone.setChecked(part[20] == 'T');
  alignWithoutZone(side);
  writeCaptions(side);
}

DTAKOORDTRANS& DTAKOORDTRANS::GRUNDEINSTELLUNG(std::string_view selection, int side, bool clear) {
  std::string s;
  if (auto widened = widenSelection(selection)) {
    s = std::move(*widened);
  } else {
    s = kDefaultSelection;
    _CHKOM = _ASPRACHTEXTE.text(kDefaultSettingsDescription);
  }
  UserLand user;
  GETUSERLAND(user.continent, user.group);
  const std::string_view all(s);
  if (side == 0 || side == 1) applySelection(source(), all.substr(0, kSideLength), user);
  if (side == 0 || side == 2) applySelection(target(), all.substr(kSideLength, kSideLength), user);
  BEZSYSQUELLABGL(false);
  BEZSYSZIELABGL(false);
  if (clear) {
    LOESCHEZIEL();
    LOESCHEQUELL();
  }
  ELLIPSUEBERGANG();
  refreshCurrentParameters();
  return *this;
}

std::string DTAKOORDTRANS::selectionNotApplied(std::string_view stored) const {
  if (isBlank(stored)) return {};
  const std::optional<std::string> widened = widenSelection(stored);
  if (!widened) {
    return "\r\n" + shell::withNumber(_ASPRACHTEXTE.text(kTextUnknownLength),
                                       static_cast<long long>(utf8Length(stored)));
  }
  std::string notes;
  for (const bool source : {true, false}) {
    const std::string_view part = std::string_view(*widened).substr(source ? 0 : kSideLength, kSideLength);
    const std::string side = _ASPRACHTEXTE.text(source ? kTextSource : kTextTarget);
    const ListModel* lists[] = {source ? &ODCCOMKONTQ : &ODCCOMKONTZ, source ? &ODCCOMLANDQ : &ODCCOMLANDZ,
                                source ? &ODCCOMKOORDQ : &ODCCOMKOORDZ, source ? &ODCCOMBEZQ : &ODCCOMBEZZ,
                                source ? &ODCCOMSTRQ : &ODCCOMSTRZ};
    for (std::size_t i = 0; i < std::size(lists); ++i) {
      // 0 asks for the default of its list.
      const int asked = fieldNumber(part.substr(4 * i, 4));
      const int taken = lists[i]->value();
      if (asked == 0 || asked == taken) continue;
      const ListEntry* entry = lists[i]->currentEntry();
      notes += "\r\n" + side + ", " + _ASPRACHTEXTE.text(kTextListNames[i]) + " " + std::to_string(asked) +
               " --> " + std::to_string(taken) + (entry != nullptr ? " " + entry->text : std::string());
    }
    if (part[20] == 'T' && !(source ? ODCOHNESTRQ : ODCOHNESTRZ).checked())
      notes += "\r\n" + side + ", " + _ASPRACHTEXTE.text(kTextWithoutZoneNotTaken);
  }
  return notes;
}

std::string DTAKOORDTRANS::selectionString() const {
  const auto side = [](const ListModel& kont, const ListModel& land, const ListModel& koord, const ListModel& bez,
                       const ListModel& str, const CheckBoxModel& ohne) {
    return field(kont.value()) + field(land.value()) + field(koord.value()) + field(bez.value()) +
           field(str.value()) + (ohne.checked() ? "T" : "F");
  };
  return side(ODCCOMKONTQ, ODCCOMLANDQ, ODCCOMKOORDQ, ODCCOMBEZQ, ODCCOMSTRQ, ODCOHNESTRQ) +
         side(ODCCOMKONTZ, ODCCOMLANDZ, ODCCOMKOORDZ, ODCCOMBEZZ, ODCCOMSTRZ, ODCOHNESTRZ);
}

DTAKOORDTRANS& DTAKOORDTRANS::STANDARDDATEIPARA() {
  _NLESEPOSITION = 1;
  _NPUNKTBEZPOS = 0;
  _NPUNKTBESPOS = 0;
  _LPUNKTNAMEAKTIV = false;
  _NZEICHENXANZAHL = 99;
  _NZEICHENYANZAHL = 99;
  _NZEICHENZANZAHL = 99;
  _NZEILENUEBERLESEN = 0;
  _CSEPARATORQUELL = ";";
  _LTEXTQUELL = true;
  _LCSVQUELL = false;
  _LDBASEQUELL = false;
  _LSHAPEQUELL = false;
  _LGENERQUELL = false;
  _LZEILENUNAB = false;
  _LSEPARATORQUELL = false;
  _LDEZIKOMMA = false;
  _LKOORDVERTAUSCHTQ = false;
  _LWORTFILTERAKTIV = false;
  _NWORTFILTERCOUNT = 0;
  _CWORTFILTER1.clear();
  _CWORTFILTER2.clear();
  _CWORTFILTER3.clear();
  _LWORTFILTERUND = false;
  _LWORTSELEKTAKTIV = false;
  _NWORTSELEKTCOUNT = 0;
  _CWORTSELEKT1.clear();
  _CWORTSELEKT2.clear();
  _CWORTSELEKT3.clear();
  _LWORTSELEKTUND = false;
  _LFILTERAKTIV = false;
  _LLEERZEILEAKTIV = false;
  _LWERTBESCHRAENKEN = false;
  _CXMIN.clear();
  _CXMAX.clear();
  _CYMIN.clear();
  _CYMAX.clear();
  _NNACHKOMMAANZAHL = 2;
  _CSEPARATORZIEL = ";";
  _LTEXTZIEL = true;
  _LCSVZIEL = false;
  _LDBASEZIEL = false;
  _LSHAPEZIEL = false;
  _LGENERZIEL = false;
  _LKMLZIEL = false;
  _LNACHKOMMAAUTO = true;
  _LNACHKOMMAOPT = false;
  _LQUELLUNDZIEL = false;
  _LDATEIERWEITERN = false;
  _LNULLFUEHREND = false;
  _LTEXTUEBERNAHME = false;
  _LFILTERUEBERNAHME = false;
  _LFELDUEBERNAHME = false;
  _LSEPARATORZIEL = false;
  _LSCHREIBEFEHLER = false;
  _LTEXTUEBERNAHMEAKTIV = false;
  _LFILTERUEBERNAHMEAKTIV = false;
  _LWERTUEBERNAHMEAKTIV = false;
  _LDEZIKOMMAZ = false;
  _LKOORDVERTAUSCHTZ = false;
  _CDKOM.clear();
  return *this;
}

}  // namespace kv::mainwin
