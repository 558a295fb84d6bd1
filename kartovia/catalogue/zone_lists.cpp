// Zone lists of the zoned coordinate systems: the automatic zone 0, then one entry per zone
// with its central meridian, in the wording of the main window's texts 1 to 3.

#include <array>
#include <cmath>
#include <string>

#include "catalogue/region_catalogue.h"

namespace kv::catalogue {

namespace {

enum class Form {
  Standard,       // P Z (C U D)
  WithSuffix,     // P Z/K (C U D)
  Sheet,          // P sheet (C U D)
  MeridianLabel,  // P Z - CMCD (C U D)
};

// Central meridian C = factor * z + offset degrees, east or west of Greenwich.
struct Meridian {
  int factor;
  int offset;
  char direction;
};

struct ZoneRule {
  std::array<int, 6> systems;  // unused places hold 0, which is no system
  int first;
  int last;
  int split;       // zones up to split use `low`, the zones above it `high`
  Meridian low;
  Meridian high;
  Form form;
};

constexpr Meridian kNone{0, 0, 'E'};

// Tested in order; the first rule that holds the system builds its list.
constexpr ZoneRule kRules[] = {
    // systems                            zones      split  C up to split     C above split    form
    {{2},                                 1, 120,    60,   {3, 0, 'E'},      {-3, 360, 'W'},   Form::Standard},
    {{3, 60, 535},                        1, 60,     30,   {-6, 183, 'W'},   {6, -183, 'E'},   Form::Standard},
    {{4},                                 1, 60,     30,   {6, -3, 'E'},     {-6, 363, 'W'},   Form::Standard},
    {{38},                                4, 9,      9,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{88},                                1, 5,      5,    {3, 18, 'E'},     kNone,            Form::Standard},
    {{89},                                19, 31,    31,   {1, 0, 'E'},      kNone,            Form::Standard},
    {{96},                                4, 9,      9,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{97},                                2, 5,      5,    {6, -3, 'E'},     kNone,            Form::Standard},
    {{100},                               3, 6,      6,    {3, 0, 'E'},      kNone,            Form::Standard},
    // position-status systems
    {{466},                               1, 4,      4,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{583},                               2, 4,      4,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{468, 494},                          1, 6,      6,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{478, 479, 480, 481, 484, 486},      3, 6,      6,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{638},                               3, 4,      4,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{470, 472},                          30, 33,    30,   {-6, 183, 'W'},   {6, -183, 'E'},   Form::Standard},
    {{637},                               32, 32,    30,   {-6, 183, 'W'},   {6, -183, 'E'},   Form::Standard},
    {{485},                               2, 3,      3,    {6, -3, 'E'},     kNone,            Form::Standard},
    // national systems with their own forms
    {{523},                               34, 39,    39,   {3, 0, 'E'},      kNone,            Form::WithSuffix},
    {{524},                               48, 50,    50,   {6, -183, 'E'},   kNone,            Form::Standard},
    {{534, 625},                          5, 7,      7,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{575},                               5, 6,      6,    {3, 0, 'E'},      kNone,            Form::Standard},
    {{579},                               1, 7,      7,    {-3, 75, 'W'},    kNone,            Form::Standard},
    {{584, 585},                          1, 9,      9,    {5, 111, 'E'},    kNone,            Form::Standard},
    {{587, 588},                          47, 58,    58,   {6, -183, 'E'},   kNone,            Form::Standard},
    // The sheets are the 2-degree zones of the Integrated Survey Grid: 54/2 lies on 141 degrees.
    {{591},                               1, 7,      7,    {2, 139, 'E'},    kNone,            Form::Sheet},
    {{655},                               25, 45,    45,   {3, 0, 'E'},      kNone,            Form::MeridianLabel},
    {{656},                               13, 23,    23,   {6, -3, 'E'},     kNone,            Form::MeridianLabel},
};

// The map sheets that name the zones 1 to 7 of system 591.
constexpr std::array<const char*, 7> kSheets = {"54/2[1]", "54/3[2]", "55/1[3]", "55/2[4]",
                                                "55/3[5]", "56/1[6]", "56/2[7]"};

// Zone numbers are written in three positions; a user zone width may not ask for more zones.
constexpr int kMaxZones = 999;

// The catalogue's user-defined systems and the type that numbers their zones.
constexpr int kUserSystem1 = 1000;
constexpr int kUserSystem2 = 1100;
constexpr int kZonedUserType = 2;
constexpr double kDefaultZoneWidth = 6.0;

const ZoneRule* findRule(int system) {
  if (system == 0) return nullptr;
  for (const ZoneRule& rule : kRules)
    for (const int s : rule.systems)
      if (s == system) return &rule;
  return nullptr;
}

std::string zoneText(const ZoneRule& rule, int z, const std::string& prefix,
                     const std::string& unit) {
  const Meridian& m = z <= rule.split ? rule.low : rule.high;
  const std::string c = std::to_string(m.factor * z + m.offset);
  const std::string d(1, m.direction);
  const std::string meridian = " (" + c + " " + unit + " " + d + ")";
  const std::string zone = std::to_string(z);
  switch (rule.form) {
    case Form::WithSuffix: {
      const int suffix = 10 * (z / 2 + 31) + z % 2 + 1;
      return prefix + zone + "/" + std::to_string(suffix) + meridian;
    }
    case Form::Sheet:
      return prefix + kSheets[static_cast<std::size_t>(z - 1)] + meridian;
    case Form::MeridianLabel:
      return prefix + zone + " - CM" + c + d + meridian;
    case Form::Standard:
      break;
  }
  return prefix + zone + meridian;
}

// How many zones of the given width fit into 360 degrees; widths that give fewer than one
// zone (negative, not a number) give none, and a very small width gives no more than fit the
// three positions of a zone number.
int userZoneCount(double width) {
  const double count = 360.0 / width;
  if (!(count >= 1.0)) return 0;
  if (count >= kMaxZones) return kMaxZones;
  return static_cast<int>(std::floor(count + 1e-9));
}

}  // namespace

std::vector<ZoneEntry> RegionCatalogue::DATENSTREIFEN(int system) {
  std::vector<ZoneEntry> zones;
  const std::string prefix = window_->windowText(1) + " ";

  if (system == kUserSystem1 || system == kUserSystem2) {
    if (window_->userCoordType(system) != kZonedUserType) return zones;
    zones.push_back({window_->windowText(2), 0});
    double width = window_->userCoordParameter2(system);
    if (width == 0.0) {
      width = kDefaultZoneWidth;
      window_->setUserCoordParameter2(system, width);
    }
    const int count = userZoneCount(width);
    for (int z = 1; z <= count; ++z) zones.push_back({prefix + std::to_string(z), z});
    return zones;
  }

  const ZoneRule* rule = findRule(system);
  if (rule == nullptr) return zones;
  const std::string unit = window_->windowText(3);
  zones.reserve(static_cast<std::size_t>(rule->last - rule->first + 2));
  zones.push_back({window_->windowText(2), 0});
  for (int z = rule->first; z <= rule->last; ++z)
    zones.push_back({zoneText(*rule, z, prefix, unit), z});
  return zones;
}

}  // namespace kv::catalogue
