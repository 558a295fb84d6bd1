#include "kartovia/filerun/filesettings/enable_rules.h"

#include <algorithm>
#include <array>

namespace kv::filesettings {

namespace {

using Names = std::vector<std::string_view>;

const Names kPoints = {"PUNKTBEZPOS", "TEXT9", "PUNKTBESPOS", "TEXT10"};
const Names kCounts = {"ZEICHENXANZAHL", "TEXTXANZAHL", "ZEICHENYANZAHL", "TEXTYANZAHL", "ZEICHENZANZAHL", "TEXTZANZAHL"};
const Names kWords = {"WORTFILTERAKTIV", "WORTFILTER1",   "WORTFILTER2",   "WORTFILTER3",
                      "WORTFILTERODER",  "WORTFILTERUND", "WORTSELEKTAKTIV", "WORTSELEKT1",
                      "WORTSELEKT2",     "WORTSELEKT3",   "WORTSELEKTODER",  "WORTSELEKTUND"};
const Names kLines = [] {
  Names n = {"LESEPOSITION", "TEXT1", "ZEILENUEBERLESEN", "TEXT6", "LEERZEILEAKTIV"};
  n.insert(n.end(), kWords.begin(), kWords.end());
  return n;
}();

const Names kInputs = {"ZEILENUNAB",      "LESEPOSITION",    "PUNKTBEZPOS",     "TEXT9",          "PUNKTBESPOS",
                       "TEXT10",          "TEXT1",           "ZEICHENXANZAHL",  "TEXTXANZAHL",    "ZEICHENYANZAHL",
                       "TEXTYANZAHL",     "ZEICHENZANZAHL",  "TEXTZANZAHL",     "SEPARATORQUELLWERT", "TEXT5",
                       "SEPARATORQUELL",  "DEZIKOMMA",       "KOORDVERTAUSCHTQ", "ZEILENUEBERLESEN", "WORTSELEKTAKTIV",
                       "WORTSELEKT1",     "WORTSELEKT2",     "WORTSELEKT3",     "WORTSELEKTODER", "WORTSELEKTUND",
                       "WORTFILTERAKTIV", "WORTFILTER1",     "WORTFILTER2",     "WORTFILTER3",    "WORTFILTERODER",
                       "WORTFILTERUND",   "LEERZEILEAKTIV",  "WERTBESCHRAENKEN", "XMIN",          "XMAX",
                       "YMIN",            "YMAX",            "TEXT6",           "TEXT7",          "TEXT8"};
const Names kOutputs = {"NACHKOMMAAUTO",  "NACHKOMMAOPT",   "TEXT3",          "NACHKOMMAANZAHL", "SEPARATORZIELWERT",
                        "TEXT4",          "SEPARATORZIEL",  "DATEIERWEITERN", "NULLFUEHREND",    "QUELLUNDZIEL",
                        "SCHREIBEFEHLER", "TEXTUEBERNAHME", "FILTERUEBERNAHME", "FELDUEBERNAHME", "DEZIKOMMAZ",
                        "KOORDVERTAUSCHTZ"};

// Table 1: the input controls disabled for a source kind. The point controls stay enabled only
// for a KML target (with a text source only while it is organised in lines).
struct InputRule {
  std::string_view source;
  Names always;
  Names whenSeparator;
  Names whenUnorganised;
};
const std::array<InputRule, 5> kInputRules = {{
    {"TXT", {}, kCounts, kLines},
    {"CSV", [] {
       Names n = {"ZEILENUNAB", "SEPARATORQUELL"};
       n.insert(n.end(), kCounts.begin(), kCounts.end());
       return n;
     }(), {}, {}},
    {"DBF", [] {
       Names n = {"ZEILENUNAB", "SEPARATORQUELL", "SEPARATORQUELLWERT", "TEXT5", "LEERZEILEAKTIV"};
       n.insert(n.end(), kCounts.begin(), kCounts.end());
       n.insert(n.end(), kWords.begin(), kWords.end());
       return n;
     }(), {}, {}},
    {"SHP", kInputs, {}, {}},
    {"GEN", kInputs, {}, {}},
}};

// Table 2: the output controls disabled for a target kind by source column ("SHP" stands for
// shapefile and generate sources); `decimals` applies the decimals rule.
struct OutputRule {
  std::string_view target;
  std::string_view source;
  bool decimals;
  Names disabled;
  Names whenUnorganised;
};
const Names kDbaseTarget = {"NACHKOMMAANZAHL", "TEXT3", "NACHKOMMAAUTO", "NACHKOMMAOPT", "SEPARATORZIEL",
                            "SEPARATORZIELWERT", "TEXT4", "SCHREIBEFEHLER", "TEXTUEBERNAHME", "FILTERUEBERNAHME",
                            "FELDUEBERNAHME"};
const Names kCsvTargetFromDbase = {"SEPARATORZIEL", "NULLFUEHREND", "SCHREIBEFEHLER", "TEXTUEBERNAHME",
                                   "FILTERUEBERNAHME", "FELDUEBERNAHME"};
const std::array<OutputRule, 12> kOutputRules = {{
    {"TXT", "TXT", true, {"FELDUEBERNAHME"}, {"TEXTUEBERNAHME", "FILTERUEBERNAHME"}},
    {"TXT", "CSV", true, {"FELDUEBERNAHME"}, {}},
    {"TXT", "DBF", true, {"TEXTUEBERNAHME", "FILTERUEBERNAHME", "FELDUEBERNAHME"}, {}},
    {"TXT", "SHP", true, {"FILTERUEBERNAHME", "FELDUEBERNAHME"}, {}},
    {"CSV", "TXT", true,
     {"SEPARATORZIEL", "SCHREIBEFEHLER", "TEXTUEBERNAHME", "FILTERUEBERNAHME", "FELDUEBERNAHME"}, {}},
    {"CSV", "CSV", true, {"SEPARATORZIEL", "SCHREIBEFEHLER", "TEXTUEBERNAHME"}, {}},
    {"CSV", "DBF", true, kCsvTargetFromDbase, {}},
    {"CSV", "SHP", true, kCsvTargetFromDbase, {}},
    {"DBF", "TXT", false, kDbaseTarget, {}},
    {"DBF", "CSV", false, kDbaseTarget, {}},
    {"DBF", "DBF", false, [] {
       Names n = kDbaseTarget;
       n.erase(std::find(n.begin(), n.end(), "FELDUEBERNAHME"));
       return n;
     }(), {}},
    {"DBF", "SHP", false, kDbaseTarget, {}},
}};

constexpr std::array<std::string_view, 5> kSources = {"TXT", "CSV", "DBF", "SHP", "GEN"};
constexpr std::array<std::string_view, 6> kTargets = {"TXT", "CSV", "DBF", "SHP", "GEN", "KML"};

template <class List>
bool contains(const List& list, std::string_view key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

void add(std::set<std::string_view>& into, const Names& names) { into.insert(names.begin(), names.end()); }

}  // namespace

const std::vector<std::string_view>& inputControls() { return kInputs; }
const std::vector<std::string_view>& outputControls() { return kOutputs; }

std::set<std::string_view> disabledControls(const EnableState& s) {
  std::set<std::string_view> off;
  if (!contains(kSources, s.source) || !contains(kTargets, s.target)) return off;
  const bool kml = s.target == "KML";

  for (const InputRule& rule : kInputRules) {
    if (rule.source != s.source) continue;
    add(off, rule.always);
    if (s.separator) add(off, rule.whenSeparator);
    if (s.unorganised) add(off, rule.whenUnorganised);
  }
  if (!kml || (s.source == "TXT" && s.unorganised)) add(off, kPoints);

  const std::string_view column = s.source == "GEN" ? std::string_view("SHP") : std::string_view(s.source);
  bool matched = false;
  for (const OutputRule& rule : kOutputRules) {
    if (rule.target != s.target || rule.source != column) continue;
    matched = true;
    add(off, rule.disabled);
    if (s.unorganised) add(off, rule.whenUnorganised);
    if (rule.decimals) {
      if (s.decimalsAuto || s.decimalsMax) off.insert({"NACHKOMMAANZAHL", "TEXT3"});
      if (s.decimalsMax) off.insert("NACHKOMMAAUTO");
    }
  }
  // Shapefile, generate and KML targets: every output control.
  if (!matched) add(off, kOutputs);
  return off;
}

}  // namespace kv::filesettings
