// The selection cascade as a user meets it: the window starts on a selection, one list event
// follows, and the table says what the ten lists, the enabled states, captions and masks, the
// notation types, the ellipsoid caption, the computations and the current-parameters refreshes
// are afterwards. Real library and catalogue throughout.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>

#include "main_window_fixture.h"

namespace kv::mainwin {
namespace {

using testing::listValues;
using testing::MainWindowFixture;

// A selection string from the ten values and the two without-zone flags.
std::string selection(std::array<int, 5> source, char sourceFlag, std::array<int, 5> target, char targetFlag) {
  std::string s;
  char field[8];
  for (int v : source) {
    std::snprintf(field, sizeof field, "%04d", v);
    s += field;
  }
  s += sourceFlag;
  for (int v : target) {
    std::snprintf(field, sizeof field, "%04d", v);
    s += field;
  }
  return s + targetFlag;
}

const std::string kGermany = selection({4, 4, 3, 4, 0}, 'F', {4, 4, 3, 4, 0}, 'F');

struct Enabled {
  bool zoneQ, withoutZoneQ, referenceQ, zoneZ, withoutZoneZ, referenceZ;
  friend bool operator==(const Enabled&, const Enabled&) = default;
};

struct Scenario {
  const char* name;
  std::string start;
  std::function<void(DTAKOORDTRANS&)> before;  // flags, fields, code-set values
  const char* list;
  int value;
  std::array<int, 10> values;
  int computations;
  Enabled enabled;
  // Source captions and first mask line, target captions and first mask line.
  std::string sourceAxes;  // "first/second/height"
  std::string sourceMask1;
  std::string targetAxes;
  std::string targetMask1;
  std::array<int, 2> notationTypes;
  std::string ellipsoids;                     // ODCTEXT10
  std::function<void(DTAKOORDTRANS&)> after;  // checks of the row's own
};

std::string axes(const LabelModel& a, const LabelModel& b, const LabelModel& h) {
  return a.text() + "/" + b.text() + "/" + h.text();
}
std::string firstLine(const LabelModel& notation) { return notation.text().substr(0, notation.text().find('\n')); }

void fieldsTyped(DTAKOORDTRANS& w, const char* x, const char* y) {
  w.ODCKOORDQX.setText(x);
  w.ODCKOORDQY.setText(y);
  w.ODCKOORDZX.setText("target");
  w.ODCKOORDZY.setText("target");
}

const auto noSetup = [](DTAKOORDTRANS&) {};
const auto noCheck = [](DTAKOORDTRANS&) {};

const Enabled kZonedBoth{true, false, true, true, false, true};
const std::string kUtmAxes = "Easting/Northing/Ellips. Height";
const std::string kGeoAxes = "Longitude/Latitude/Ellips. Height";

const Scenario kScenarios[] = {
    {"a continent change moves the other side and rebuilds both",
     kGermany,
     noSetup,
     "COMKONTQ",
     2,
     {2, 3, 60, 146, 0, 2, 3, 60, 146, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "No ellipsoid transition (Hayford 1924 (International 1924))",
     [](DTAKOORDTRANS& w) {
       EXPECT_EQ(w.ODCCOMLANDQ.CURRENTITEMNO(), 1) << "the first region";
       EXPECT_EQ(w.ODCCOMKOORDQ.CURRENTITEMNO(), 1) << "its first pair";
       EXPECT_EQ(w.ODCKOORDQX.text(), "") << "both sides cleared";
       EXPECT_EQ(w.ODCKOORDZX.text(), "");
     }},
    {"choosing the world-wide systems leaves the other side",
     kGermany,
     noSetup,
     "COMKONTQ",
     8,
     {8, 1, 3, 10, 0, 4, 4, 3, 4, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: WGS84 --> GRS80",
     noCheck},
    {"while the target shows the world-wide systems a continent is not copied",
     selection({4, 4, 3, 4, 0}, 'F', {8, 1, 6, 10, 0}, 'F'),
     noSetup,
     "COMKONTQ",
     2,
     {2, 3, 60, 146, 0, 8, 1, 6, 10, 1000},
     0,
     {true, false, true, false, false, true},
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kGeoAxes,
     "±ddd.dddddddddd",
     {0, 0},
     "Ellipsoid transition: Hayford 1924 (International 1924) --> WGS84",
     noCheck},
    {"a target on the continent already keeps its choices",
     selection({4, 4, 3, 4, 0}, 'F', {2, 4, 0, 0, 0}, 'F'),
     noSetup,
     "COMKONTQ",
     2,
     {2, 3, 60, 146, 0, 2, 4, 3, 275, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Hayford 1924 (International 1924) --> Clarke-IGN 1880",
     noCheck},
    {"a target continent change moves the source, rebuilt first",
     kGermany,
     noSetup,
     "COMKONTZ",
     5,
     {5, 54, 3, 72, 0, 5, 54, 3, 72, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid GRS80 on both sides, no transition",
     noCheck},
    {"a geographic notation keeps the typed point",
     selection({8, 1, 6, 10, 0}, 'F', {4, 4, 3, 4, 0}, 'F'),
     [](DTAKOORDTRANS& w) { fieldsTyped(w, "9.5", "50.25"); },
     "COMKOORDQ",
     32,
     {8, 1, 32, 10, 1000, 4, 4, 3, 4, 0},
     1,
     {false, false, true, true, false, true},
     kGeoAxes,
     "±dddmm.mmmmmmmm",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: WGS84 --> GRS80",
     [](DTAKOORDTRANS& w) {
       // 9.5 degrees are 9 degrees 30 minutes, 50.25 degrees 50 degrees 15 minutes.
       EXPECT_EQ(w.ODCKOORDQX.text(), "930.00000000");
       EXPECT_EQ(w.ODCKOORDQY.text(), "5015.00000000");
     }},
    {"another source system clears both sides",
     selection({8, 1, 6, 10, 0}, 'F', {4, 4, 3, 4, 0}, 'F'),
     [](DTAKOORDTRANS& w) { fieldsTyped(w, "9.5", "50.25"); },
     "COMKOORDQ",
     3,
     {8, 1, 3, 10, 0, 4, 4, 3, 4, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: WGS84 --> GRS80",
     [](DTAKOORDTRANS& w) {
       EXPECT_EQ(w.ODCKOORDQX.text(), "");
       EXPECT_EQ(w.ODCKOORDZX.text(), "");
     }},
    {"a source zone enables the without-zone box and computes nothing",
     kGermany,
     noSetup,
     "COMSTRQ",
     32,
     {4, 4, 3, 4, 32, 4, 4, 3, 4, 0},
     0,
     {true, true, true, true, false, true},
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid GRS80 on both sides, no transition",
     noCheck},
    {"a target zone computes",
     kGermany,
     noSetup,
     "COMSTRZ",
     32,
     {4, 4, 3, 4, 0, 4, 4, 3, 4, 32},
     1,
     {true, false, true, true, true, true},
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid GRS80 on both sides, no transition",
     noCheck},
    {"a source reference system computes",
     kGermany,
     noSetup,
     "COMBEZQ",
     1,
     {4, 4, 3, 1, 0, 4, 4, 3, 4, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Bessel 1841 --> GRS80",
     noCheck},
    {"a target reference system computes",
     kGermany,
     noSetup,
     "COMBEZZ",
     17,
     {4, 4, 3, 4, 0, 4, 4, 3, 17, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: GRS80 --> Bessel 1841",
     noCheck},
    {"without the automatic reference system another system keeps the reference",
     selection({4, 4, 3, 1, 0}, 'F', {4, 4, 3, 4, 0}, 'F'),
     [](DTAKOORDTRANS&) { shell::programFlags().automaticReferenceSystem = false; },
     "COMKOORDQ",
     2,
     {4, 4, 2, 1, 0, 4, 4, 3, 4, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeeee.eeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Bessel 1841 --> GRS80",
     noCheck},
    {"with it the system brings its pair's reference",
     selection({4, 4, 3, 1, 0}, 'F', {4, 4, 3, 4, 0}, 'F'),
     noSetup,
     "COMKOORDQ",
     2,
     {4, 4, 2, 17, 0, 4, 4, 3, 4, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeeee.eeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Bessel 1841 --> GRS80",
     noCheck},
    {"a Lagestatus system brings its own reference and locks the list",
     selection({4, 33, 494, 1, 0}, 'F', {4, 4, 3, 4, 0}, 'F'),
     [](DTAKOORDTRANS&) { shell::programFlags().automaticReferenceSystem = false; },
     "COMKOORDQ",
     466,
     {4, 33, 466, 109, 0, 4, 4, 3, 4, 0},
     0,
     {true, false, false, true, false, true},
     kUtmAxes,
     "eeeeeee.eeeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Bessel 1841 --> GRS80",
     noCheck},
    {"in file mode nothing is computed",
     kGermany,
     [](DTAKOORDTRANS& w) { w._LDATEIMODUS = true; },
     "COMBEZZ",
     17,
     {4, 4, 3, 4, 0, 4, 4, 3, 17, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: GRS80 --> Bessel 1841",
     noCheck},
    {"a grid-based reference pulls a world-wide target onto its partner, zone list and all",
     selection({4, 41, 2, 10, 0}, 'F', {8, 1, 6, 10, 0}, 'F'),
     noSetup,
     "COMBEZQ",
     162,
     {4, 41, 2, 162, 0, 4, 41, 3, 163, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeeee.eeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Bessel 1841 --> GRS80",
     [](DTAKOORDTRANS& w) {
       // The target took the region's first system, UTM, with its zones, not the old system's.
       EXPECT_EQ(w.ODCCOMSTRZ.ITEMCOUNT(), 61);
       EXPECT_TRUE(w._LSTREIFENZ);
     }},
    {"a paired reference on the source goes to the target",
     kGermany,
     noSetup,
     "COMBEZQ",
     1100,
     {4, 4, 3, 1100, 0, 4, 4, 3, 1100, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid WGS84 on both sides, no transition",
     noCheck},
    {"a paired reference left on the target is replaced by an ordinary one",
     kGermany,
     [](DTAKOORDTRANS& w) { w.ODCCOMBEZZ.setValue(1150); },
     "COMBEZQ",
     1,
     {4, 4, 3, 1, 0, 4, 4, 3, 4, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: Bessel 1841 --> GRS80",
     noCheck},
    {"the source's paired reference stops the loop",
     kGermany,
     [](DTAKOORDTRANS& w) { w.ODCCOMBEZZ.setValue(1200); },
     "COMBEZQ",
     1000,
     {4, 4, 3, 1000, 0, 4, 4, 3, 1000, 0},
     1,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeee.eeeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "No ellipsoid transition (User-defined ellipsoid)",
     noCheck},
    {"a new system takes over the other side's paired reference",
     kGermany,
     [](DTAKOORDTRANS& w) { w.ODCCOMBEZZ.setValue(1200); },
     "COMKOORDQ",
     2,
     {4, 4, 2, 1200, 0, 4, 4, 3, 1200, 0},
     0,
     kZonedBoth,
     kUtmAxes,
     "eeeeeeeee.eeeee",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "",
     noCheck},
    {"a geographic system has no zones",
     kGermany,
     noSetup,
     "COMKOORDQ",
     6,
     {4, 4, 6, 10, 1000, 4, 4, 3, 4, 0},
     0,
     {false, false, true, true, false, true},
     kGeoAxes,
     "±ddd.dddddddddd",
     kUtmAxes,
     "eeeeeeee.eeeeee",
     {0, 0},
     "Ellipsoid transition: WGS84 --> GRS80",
     [](DTAKOORDTRANS& w) {
       EXPECT_EQ(w.ODCCOMSTRQ.currentEntry()->text, "no zones");
       EXPECT_FALSE(w.ODCOHNESTRQ.checked());
     }},
    {"a lettered grid is one alphanumeric coordinate",
     selection({8, 1, 6, 10, 0}, 'F', {8, 1, 6, 10, 0}, 'F'),
     noSetup,
     "COMKOORDZ",
     51,
     {8, 1, 6, 10, 1000, 8, 1, 51, 10, 1000},
     1,
     {false, false, true, false, false, true},
     kGeoAxes,
     "±ddd.dddddddddd",
     "Grid reference//Ellips. Height",
     "zzBCR9999999999",
     {0, 1},
     "Ellipsoid WGS84 on both sides, no transition",
     [](DTAKOORDTRANS& w) {
       // The mask without decimals over a line of "-" as long; the height keeps its decimals.
       EXPECT_EQ(w.ODCTEXT6.text(), "zzBCR9999999999\n---------------\n±mmmmm.mmmmmmmm");
     }},
};

TEST(MainWindowCascade, Scenarios) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    w.GRUNDEINSTELLUNG(s.start, 0, true);
    s.before(w);
    const int computationsBefore = w.berechnenCalls();
    f.parameters.refreshes = 0;
    f.view.focus.clear();
    f.choose(*dynamic_cast<ListModel*>(w.byName(s.list)), s.value);

    const auto v = listValues(w);
    if (std::getenv("KV_DUMP")) {
      std::cout << s.name << "\n  ";
      for (int x : v) std::cout << x << ", ";
      std::cout << "\n  calc " << w.berechnenCalls() - computationsBefore << " en " << w.ODCCOMSTRQ.enabled()
                << w.ODCOHNESTRQ.enabled() << w.ODCCOMBEZQ.enabled() << w.ODCCOMSTRZ.enabled()
                << w.ODCOHNESTRZ.enabled() << w.ODCCOMBEZZ.enabled() << "\n  "
                << axes(w.ODCTEXT1, w.ODCTEXT2, w.ODCTEXT7) << " | " << firstLine(w.ODCTEXT5) << " | "
                << axes(w.ODCTEXT3, w.ODCTEXT4, w.ODCTEXT13) << " | " << firstLine(w.ODCTEXT6) << " | " << w._NKOORDTYPQ
                << w._NKOORDTYPZ << " | " << w.ODCTEXT10.text() << "\n  fields " << w.ODCKOORDQX.text() << " / "
                << w.ODCKOORDQY.text() << "\n";
    }
    EXPECT_EQ(std::vector<int>(s.values.begin(), s.values.end()), v);
    EXPECT_EQ(w.berechnenCalls() - computationsBefore, s.computations);
    EXPECT_EQ(f.parameters.refreshes, 1) << "every list event refreshes the current parameters";
    EXPECT_EQ((Enabled{w.ODCCOMSTRQ.enabled(), w.ODCOHNESTRQ.enabled(), w.ODCCOMBEZQ.enabled(), w.ODCCOMSTRZ.enabled(),
                       w.ODCOHNESTRZ.enabled(), w.ODCCOMBEZZ.enabled()}),
              s.enabled);
    EXPECT_EQ(axes(w.ODCTEXT1, w.ODCTEXT2, w.ODCTEXT7), s.sourceAxes);
    EXPECT_EQ(firstLine(w.ODCTEXT5), s.sourceMask1);
    EXPECT_EQ(axes(w.ODCTEXT3, w.ODCTEXT4, w.ODCTEXT13), s.targetAxes);
    EXPECT_EQ(firstLine(w.ODCTEXT6), s.targetMask1);
    EXPECT_EQ(w._NKOORDTYPQ, s.notationTypes[0]);
    EXPECT_EQ(w._NKOORDTYPZ, s.notationTypes[1]);
    EXPECT_EQ(w.ODCTEXT10.text(), s.ellipsoids);
    ASSERT_FALSE(f.view.focus.empty());
    EXPECT_EQ(f.view.focus.back(), "KOORDQX") << "the focus goes back to the first source field";
    s.after(w);
  }
}

}  // namespace
}  // namespace kv::mainwin
