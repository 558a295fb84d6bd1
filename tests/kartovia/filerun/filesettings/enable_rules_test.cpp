// The control-enable rules: every pair of kinds in every state of the four check boxes against
// the two tables written out here, the rules' summary sentences as properties, and the pairs
// outside the tables.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "kartovia/filerun/filesettings/enable_rules.h"
#include "filesettings_fixture.h"

namespace kv::filesettings {
namespace {

using testing::FileSettingsFixture;

const char* const kSources[] = {"TXT", "CSV", "DBF", "SHP", "GEN"};
const char* const kTargets[] = {"TXT", "CSV", "DBF", "SHP", "GEN", "KML"};

std::set<std::string> words(const std::string& text) {
  static const std::map<std::string, std::string> groups = {
      {"@points", "PUNKTBEZPOS TEXT9 PUNKTBESPOS TEXT10"},
      {"@counts", "ZEICHENXANZAHL TEXTXANZAHL ZEICHENYANZAHL TEXTYANZAHL ZEICHENZANZAHL TEXTZANZAHL"},
      {"@words", "WORTFILTERAKTIV WORTFILTER1 WORTFILTER2 WORTFILTER3 WORTFILTERODER WORTFILTERUND WORTSELEKTAKTIV "
                 "WORTSELEKT1 WORTSELEKT2 WORTSELEKT3 WORTSELEKTODER WORTSELEKTUND"},
      {"@lines", "LESEPOSITION TEXT1 ZEILENUEBERLESEN TEXT6 LEERZEILEAKTIV @words"},
      {"@inputs", "ZEILENUNAB LESEPOSITION @points TEXT1 @counts SEPARATORQUELLWERT TEXT5 SEPARATORQUELL DEZIKOMMA "
                  "KOORDVERTAUSCHTQ ZEILENUEBERLESEN @words LEERZEILEAKTIV WERTBESCHRAENKEN XMIN XMAX YMIN YMAX "
                  "TEXT6 TEXT7 TEXT8"},
      {"@outputs", "NACHKOMMAAUTO NACHKOMMAOPT TEXT3 NACHKOMMAANZAHL SEPARATORZIELWERT TEXT4 SEPARATORZIEL "
                   "DATEIERWEITERN NULLFUEHREND QUELLUNDZIEL SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME "
                   "FELDUEBERNAHME DEZIKOMMAZ KOORDVERTAUSCHTZ"},
  };
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    if (auto g = groups.find(w); g != groups.end()) {
      const auto inner = words(g->second);
      out.insert(inner.begin(), inner.end());
    } else {
      out.insert(w);
    }
  }
  return out;
}

// Table 1: source, always, with SEPARATORQUELL, with ZEILENUNAB; "+points" where the point
// controls go unless the target is KML.
struct InputRow {
  const char* source;
  const char* always;
  const char* separator;
  const char* unorganised;
};
const InputRow kTable1[] = {
    {"TXT", "+points", "@counts", "@lines"},
    {"CSV", "ZEILENUNAB SEPARATORQUELL @counts +points", "", ""},
    {"DBF", "ZEILENUNAB SEPARATORQUELL SEPARATORQUELLWERT TEXT5 @counts LEERZEILEAKTIV @words +points", "", ""},
    {"SHP", "@inputs", "", ""},
    {"GEN", "@inputs", "", ""},
};

// Table 2: target, source column, D (the decimals rule) and the names, names with ZEILENUNAB.
struct OutputRow {
  const char* target;
  const char* source;
  const char* disabled;
  const char* unorganised;
};
const OutputRow kTable2[] = {
    {"TXT", "TXT", "D FELDUEBERNAHME", "TEXTUEBERNAHME FILTERUEBERNAHME"},
    {"TXT", "CSV", "D FELDUEBERNAHME", ""},
    {"TXT", "DBF", "D TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"TXT", "SHP", "D FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"CSV", "TXT", "D SEPARATORZIEL SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"CSV", "CSV", "D SEPARATORZIEL SCHREIBEFEHLER TEXTUEBERNAHME", ""},
    {"CSV", "DBF", "D SEPARATORZIEL NULLFUEHREND SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"CSV", "SHP", "D SEPARATORZIEL NULLFUEHREND SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"DBF", "TXT", "NACHKOMMAANZAHL TEXT3 NACHKOMMAAUTO NACHKOMMAOPT SEPARATORZIEL SEPARATORZIELWERT TEXT4 "
                   "SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"DBF", "CSV", "NACHKOMMAANZAHL TEXT3 NACHKOMMAAUTO NACHKOMMAOPT SEPARATORZIEL SEPARATORZIELWERT TEXT4 "
                   "SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"DBF", "DBF", "NACHKOMMAANZAHL TEXT3 NACHKOMMAAUTO NACHKOMMAOPT SEPARATORZIEL SEPARATORZIELWERT TEXT4 "
                   "SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME", ""},
    {"DBF", "SHP", "NACHKOMMAANZAHL TEXT3 NACHKOMMAAUTO NACHKOMMAOPT SEPARATORZIEL SEPARATORZIELWERT TEXT4 "
                   "SCHREIBEFEHLER TEXTUEBERNAHME FILTERUEBERNAHME FELDUEBERNAHME", ""},
    {"SHP", "*", "@outputs", ""},
    {"GEN", "*", "@outputs", ""},
    {"KML", "*", "@outputs", ""},
};

struct State {
  std::string source, target;
  bool separator, unorganised, decimalsAuto, decimalsMax;
  std::string name() const {
    return source + "->" + target + (separator ? " SEP" : "") + (unorganised ? " UNAB" : "") +
           (decimalsAuto ? " AUTO" : "") + (decimalsMax ? " OPT" : "");
  }
};

std::set<std::string> expectedFromTables(const State& s) {
  std::set<std::string> off;
  const bool kml = s.target == "KML";
  for (const InputRow& row : kTable1) {
    if (row.source != s.source) continue;
    std::string always = row.always;
    if (auto at = always.find("+points"); at != std::string::npos) {
      always.erase(at, 7);
      if (!kml) always += " @points";
    }
    for (const auto& n : words(always)) off.insert(n);
    if (s.separator)
      for (const auto& n : words(row.separator)) off.insert(n);
    if (s.unorganised) {
      for (const auto& n : words(row.unorganised)) off.insert(n);
      if (s.source == "TXT" && kml)
        for (const auto& n : words("@points")) off.insert(n);
    }
  }
  const std::string column = s.source == "GEN" ? "SHP" : s.source;
  for (const OutputRow& row : kTable2) {
    if (row.target != s.target || (std::string(row.source) != "*" && row.source != column)) continue;
    for (const auto& n : words(row.disabled)) {
      if (n != "D") {
        off.insert(n);
        continue;
      }
      if (s.decimalsAuto || s.decimalsMax) off.insert({"NACHKOMMAANZAHL", "TEXT3"});
      if (s.decimalsMax) off.insert("NACHKOMMAAUTO");
    }
    if (s.unorganised)
      for (const auto& n : words(row.unorganised)) off.insert(n);
  }
  return off;
}

std::vector<State> allStates() {
  std::vector<State> out;
  for (const char* source : kSources)
    for (const char* target : kTargets)
      for (int bits = 0; bits < 16; ++bits)
        out.push_back({source, target, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0});
  return out;
}

// The window's enabled states after ANPASSEN in the state.
std::set<std::string> disabledInWindow(FileSettingsFixture& f, const State& s) {
  DLGDATEI& d = f.d();
  d.DATFORMQUELL.setValue(s.source);
  d.DATFORMZIEL.setValue(s.target);
  d.SEPARATORQUELL.setChecked(s.separator);
  d.ZEILENUNAB.setChecked(s.unorganised);
  d.NACHKOMMAAUTO.setChecked(s.decimalsAuto);
  d.NACHKOMMAOPT.setChecked(s.decimalsMax);
  d.ANPASSEN();
  std::set<std::string> off;
  for (const mainwin::ControlModel* c : d.controls())
    if (!c->enabled()) off.insert(c->name());
  return off;
}

TEST(FileSettingsEnableRules, EveryPairAndStateFollowsTheTables) {
  FileSettingsFixture f;
  ASSERT_EQ(inputControls().size(), 40u);
  ASSERT_EQ(outputControls().size(), 16u);
  const auto states = allStates();
  ASSERT_EQ(states.size(), 480u);
  for (const State& s : states) EXPECT_EQ(disabledInWindow(f, s), expectedFromTables(s)) << s.name();
}

TEST(FileSettingsEnableRules, TheSummarySentencesHoldInEveryState) {
  FileSettingsFixture f;
  for (const State& s : allStates()) {
    const auto off = disabledInWindow(f, s);
    const auto on = [&](const char* name) { return off.count(name) == 0; };
    const bool textLike = s.source == "TXT" || s.source == "CSV" || s.source == "DBF";
    const bool writable = s.target == "TXT" || s.target == "CSV" || s.target == "DBF";
    const bool lineText = s.source == "TXT" && !s.unorganised;
    SCOPED_TRACE(s.name());
    for (const char* n : {"DEZIKOMMA", "KOORDVERTAUSCHTQ", "WERTBESCHRAENKEN", "XMIN", "XMAX", "YMIN", "YMAX", "TEXT7",
                          "TEXT8"})
      EXPECT_EQ(on(n), textLike) << n;
    if (s.source == "CSV" || s.source == "DBF") {
      for (const char* n : {"LESEPOSITION", "TEXT1", "ZEILENUEBERLESEN", "TEXT6"}) EXPECT_TRUE(on(n)) << n;
    }
    for (const char* n : {"PUNKTBEZPOS", "TEXT9", "PUNKTBESPOS", "TEXT10"})
      EXPECT_EQ(on(n), s.target == "KML" && (s.source == "CSV" || s.source == "DBF" || lineText)) << n;
    for (const char* n : {"DATEIERWEITERN", "QUELLUNDZIEL", "DEZIKOMMAZ", "KOORDVERTAUSCHTZ"}) EXPECT_EQ(on(n), writable) << n;
    EXPECT_EQ(on("NULLFUEHREND"), s.target == "TXT" || s.target == "DBF" ||
                                      (s.target == "CSV" && (s.source == "TXT" || s.source == "CSV")));
    EXPECT_EQ(on("FELDUEBERNAHME"), (s.source == "CSV" && s.target == "CSV") || (s.source == "DBF" && s.target == "DBF"));
    EXPECT_EQ(on("FILTERUEBERNAHME"),
              (s.target == "TXT" && (s.source == "CSV" || lineText)) || (s.source == "CSV" && s.target == "CSV"));
    EXPECT_EQ(on("TEXTUEBERNAHME"), s.target == "TXT" && (s.source == "CSV" || s.source == "SHP" ||
                                                          s.source == "GEN" || lineText));
    EXPECT_EQ(on("SEPARATORZIEL"), s.target == "TXT");
    EXPECT_EQ(on("SCHREIBEFEHLER"), s.target == "TXT");
    // The 28 other controls are never touched.
    EXPECT_EQ(off.size(), [&] {
      std::size_t n = 0;
      for (const auto& name : off)
        n += std::count(inputControls().begin(), inputControls().end(), name) +
             std::count(outputControls().begin(), outputControls().end(), name);
      return n;
    }());
  }
}

TEST(FileSettingsEnableRules, AnUnknownKindLeavesEveryControlEnabled) {
  FileSettingsFixture f;
  for (const State& s : {State{"XYZ", "TXT", true, true, true, true}, State{"SHP", "", true, true, true, true},
                         State{"KML", "KML", false, false, false, false}}) {
    disabledInWindow(f, {"SHP", "SHP", true, true, true, true});  // everything off first
    EXPECT_TRUE(disabledInWindow(f, s).empty()) << s.name();
  }
}

TEST(FileSettingsEnableRules, ClicksAndSelectionsRunTheRulesAndMarkAChange) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  ASSERT_TRUE(d._LGESPEICHERT);
  f.choose(d.DATFORMZIEL, "KML");
  EXPECT_FALSE(d._LGESPEICHERT);
  EXPECT_TRUE(d.PUNKTBEZPOS.enabled());
  EXPECT_FALSE(d.QUELLUNDZIEL.enabled());
  f.click(d.ZEILENUNAB);
  EXPECT_FALSE(d.PUNKTBEZPOS.enabled()) << "the point controls go with the line controls";
  d.UEBERNEHMEN();
  EXPECT_TRUE(d._LGESPEICHERT);
  // A radio button marks a change but runs no rule; the same entry again marks one too.
  d.PUNKTBEZPOS.setEnabled(false);
  f.click(d.WORTFILTERUND);
  EXPECT_FALSE(d._LGESPEICHERT);
  EXPECT_FALSE(d.PUNKTBEZPOS.enabled());
  d.UEBERNEHMEN();
  d.ZEICHENXANZAHL.setEnabled(false);
  f.choose(d.DATFORMQUELL, "TXT");
  EXPECT_FALSE(d._LGESPEICHERT);
  EXPECT_FALSE(d.ZEICHENXANZAHL.enabled()) << "the rules were not run again";
  // NACHKOMMAOPT disables NACHKOMMAAUTO, which stays checked and is handed over so.
  d.UEBERNEHMEN();
  d.NACHKOMMAAUTO.setChecked(true);
  f.click(d.NACHKOMMAOPT);
  EXPECT_FALSE(d.NACHKOMMAAUTO.enabled());
  d.SPEICHERN();
  EXPECT_TRUE(f.w()._LNACHKOMMAAUTO);
  EXPECT_TRUE(f.w()._LNACHKOMMAOPT);
}

}  // namespace
}  // namespace kv::filesettings
