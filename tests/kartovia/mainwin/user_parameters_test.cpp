// The user-defined transition, ellipsoids and coordinate systems as the library receives them,
// its refusals (cleared entry, one message, values kept), their defaults, and the default user
// system against PROJ.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "landmath32.h"
#include "main_window_fixture.h"
#include "proj_oracle.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;
using testing::RecordingLibrary;

// Builds the line RecordingLibrary keeps for such a call. Numbers pass through the same num(), so
// integers and doubles give equal text: 1000 is "1e+03" on both sides.
std::string call(const char* name, std::initializer_list<double> args) {
  std::string line = std::string(name) + "(";
  bool first = true;
  for (double a : args) {
    line += (first ? "" : ", ") + RecordingLibrary::num(a);
    first = false;
  }
  return line + ")";
}

// Each array holds three shifts, three rotations and the scale, in the argument order of
// setuserrefsys. The second one counts when count is 2.
struct Transition {
  std::uint16_t method, count;
  std::array<double, 7> first, second;
};

// Fills the window's fields only; nothing is handed to the library until the test calls
// BENUTZERBEZSYS.
void setTransition(DTAKOORDTRANS& w, const Transition& t) {
  w._WDATYP = t.method;
  w._WUETYP = t.count;
  // The tie holds references to the fields, so the assignment writes them in array order: element
  // 3 goes to _NDRX1, element 6 to _NMAS1.
  std::tie(w._NVX1, w._NVY1, w._NVZ1, w._NDRX1, w._NDRY1, w._NDRZ1, w._NMAS1) =
      std::tuple_cat(t.first);
  std::tie(w._NVX2, w._NVY2, w._NVZ2, w._NDRX2, w._NDRY2, w._NDRZ2, w._NMAS2) =
      std::tuple_cat(t.second);
}

TEST(MainWindowUserParameters, TheTransitionAsTheLibraryTakesIt) {
  const double secondsPerMicroradian = -(180.0 / std::numbers::pi) * 3600.0 / 1e6;  // sign reversed
  struct Row {
    const char* name;
    Transition t;
    std::array<double, 7> passed;
  };
  // The first row fills the second transition too, and its values must not show up because the
  // count is 1. Sums are written as 0.1 + 0.01 and not as 0.11, so that they carry the rounding of
  // a real addition: the text comparison has no tolerance. For the same reason the zero rotation
  // is 0 * secondsPerMicroradian, which is minus zero and reads "-0" in the line.
  const Row rows[] = {
      {"one transition, coordinate frame", {1, 1, {10, 20, 30, 0.1, 0.2, 0.3, 1.5}, {1, 2, 3, 1, 1, 1, 1}},
       {10, 20, 30, 0.1, 0.2, 0.3, 1.5}},
      {"two transitions: the sums", {1, 2, {10, 20, 30, 0.1, 0.2, 0.3, 1.5}, {1, 2, 3, 0.01, 0.02, 0.03, 0.5}},
       {11, 22, 33, 0.1 + 0.01, 0.2 + 0.02, 0.3 + 0.03, 2.0}},
      {"position vector: rotations negated", {2, 1, {1, 2, 3, 0.1, 0.2, 0.3, 4}, {}}, {1, 2, 3, -0.1, -0.2, -0.3, 4}},
      {"ISO 19111: microradians", {3, 1, {0, 0, 0, 1, 0, 2, 0}, {}}, {0, 0, 0, secondsPerMicroradian, 0 * secondsPerMicroradian, 2 * secondsPerMicroradian, 0}},
      {"Molodenski: as they stand", {4, 1, {-87, -98, -121, 0.5, 0.5, 0.5, 3}, {}}, {-87, -98, -121, 0.5, 0.5, 0.5, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new window for each row keeps the calls and refreshes of earlier rows out of the counts.
    MainWindowFixture f;
    setTransition(f.w(), r.t);
    f.w().BENUTZERBEZSYS();
    const auto& p = r.passed;
    EXPECT_EQ(f.library.callsOf({"setuserrefsys"}),
              std::vector<std::string>{call("setuserrefsys", {1, p[0], p[1], p[2], p[3], p[4], p[5], p[6]})});
    EXPECT_FALSE(f.errorWindow().visible());
    EXPECT_EQ(f.parameters.refreshes, 1);
  }
  // The rows take this constant as their expected value, so its size is checked on its own against
  // a known figure.
  EXPECT_NEAR(secondsPerMicroradian, -0.2062648, 1e-7);
}

TEST(MainWindowUserParameters, ARefusedTransitionIsClearedOnceWithItsMessage) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  setTransition(w, {1, 1, {20000, 0, 0, 0, 0, 0, 0}, {}});  // a shift beyond 10 km
  w.BENUTZERBEZSYS();
  // The leading 1 hands the transition over as active; after the refusal the same values go out
  // once more with 0, which clears the library's entry.
  EXPECT_EQ(f.library.callsOf({"setuserrefsys"}),
            (std::vector<std::string>{call("setuserrefsys", {1, 20000, 0, 0, 0, 0, 0, 0}),
                                      call("setuserrefsys", {0, 20000, 0, 0, 0, 0, 0, 0})}));
  EXPECT_TRUE(f.errorWindow().visible());
  EXPECT_EQ(f.errorWindow().text(), w._ASPRACHTEXTE.text(20));
  EXPECT_EQ(f.beeps, std::vector<int>{16}) << "silent message, then the error beep of the shown window";
  EXPECT_EQ(w._NVX1, 20000) << "the window keeps the refused values";
  EXPECT_EQ(f.parameters.refreshes, 1);
  // Hidden window: no beep.
  f.beeps.clear();
  // The refused 20000 is still in the window, so the next call fails the same way and only the
  // visibility differs.
  w.setVisible(false);
  w.BENUTZERBEZSYS();
  EXPECT_TRUE(f.beeps.empty());
}

TEST(MainWindowUserParameters, BothEllipsoidsAreHandedOverWhenTheSourceIsRefused) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w._NHAGRQ = 5000000.0;  // outside 6,000 to 7,000 km
  w._NHAKLQ = 4990000.0;
  w._NHAGRZ = 6378388.0;
  w._NHAKLZ = 6356911.946;
  w.BENUTZERELLIPSOID(3);
  // The source goes out under number 1000, is refused and is taken back with 0. The target must
  // still follow, or the library would keep older axes for it.
  EXPECT_EQ(f.library.callsOf({"setuserellsource", "setuserelltarget"}),
            (std::vector<std::string>{call("setuserellsource", {1000, 5000000, 4990000}),
                                      call("setuserellsource", {0, 5000000, 4990000}),
                                      call("setuserelltarget", {1000, 6378388, 6356911.946})}));
  EXPECT_EQ(f.errorWindow().text(), w._ASPRACHTEXTE.text(55)) << "one message";
  // Asks the library's own functions and not the recorder, to see what it holds afterwards and not
  // just what was sent.
  double a = 0, b = 0;
  ASSERT_TRUE(getelltarget(1000, &a, &b));
  EXPECT_EQ(a, 6378388.0) << "the library holds the window's target axes";
  ASSERT_TRUE(getellsource(1000, &a, &b));
  EXPECT_NEAR(a, 6378137.0, 1e-3) << "the refused source is the default ellipsoid";
  EXPECT_EQ(w._NHAGRQ, 5000000.0);
}

TEST(MainWindowUserParameters, BothCoordinateSystemsAreHandedOverWhenTheFirstIsRefused) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // Gives both systems valid values first, so that the scale factor set below is the sole reason
  // for the refusal.
  w.STANDARDKOORDSYS(3);
  EXPECT_FALSE(f.errorWindow().visible());
  // Drops the calls made so far, so that calls[1] below counts from here.
  f.library.clear();
  w._NPAR15 = 5.0;  // a scale factor beyond the type's bounds
  EXPECT_FALSE(w.BENUTZERKOORDSYS(3));
  EXPECT_EQ(f.library.names(),
            (std::vector<std::string>{"setusercoordsys1", "setusercoordsys1", "setusercoordsys2"}));
  // The name has 16 characters and "(0," adds three, which makes 19.
  EXPECT_EQ(f.library.calls[1].substr(0, 19), "setusercoordsys1(0,") << "system 1 cleared";
  EXPECT_EQ(f.errorWindow().text(), w._ASPRACHTEXTE.text(54));
  EXPECT_EQ(w._NPAR15, 5.0);
  w._NPAR15 = 0.9996;
  EXPECT_TRUE(w.BENUTZERKOORDSYS(3));
}

TEST(MainWindowUserParameters, ARedefinedUserSystemRebuildsTheZonesOfTheSidesShowingIt) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // The start's standard user system replaced by an undefined one.
  w._NKOORD1 = 0;
  // Has to come before the setting is applied, so that the target's zone list is first built while
  // system 1 is undefined. The two asserts below secure this starting point.
  w.BENUTZERKOORDSYS(1);
  w.GRUNDEINSTELLUNG("00040004000300040000F00040004100010000000F", 0, true);
  ASSERT_EQ(w.ODCCOMKOORDZ.value(), 1000);
  ASSERT_EQ(w.ODCCOMSTRZ.value(), 1000) << "an undefined user system has no zones";
  w.STANDARDKOORDSYS(1);  // type 2: zones of 6 degrees
  EXPECT_TRUE(w._LSTREIFENZ);
  // Zones of 6 degrees give 360 / 6 = 60, and the list has one further entry.
  EXPECT_EQ(w.ODCCOMSTRZ.ITEMCOUNT(), 61);
  EXPECT_EQ(w.ODCCOMSTRZ.value(), 0);
  EXPECT_TRUE(w.ODCCOMSTRZ.enabled());
  EXPECT_EQ(w.ODCCOMSTRQ.ITEMCOUNT(), 61) << "the source shows UTM, rebuilt or not";
}

TEST(MainWindowUserParameters, Defaults) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  const std::uint16_t type1 = w._NKOORD1;
  // These four values differ from the defaults, so that a field which was reset can be told from
  // one left alone.
  w._CEKOM = "mine";
  w._CKKOM = "mine";
  w._NPAR28 = 7.0;
  w._NHAGRZ = 1.0;
  w.STANDARDELLIPSOID(1);
  EXPECT_EQ(w._CEKOM, "") << "emptied although only the source side was reset";
  EXPECT_EQ(w._NELLQ, 10);
  EXPECT_NEAR(w._NHAGRQ, 6378137.0, 1e-3);
  EXPECT_EQ(w._NHAGRZ, 1.0);
  w.STANDARDKOORDSYS(2);
  EXPECT_EQ(w._CKKOM, "");
  EXPECT_EQ(w._NKOORD2, 2);
  // -177 is the central meridian of the first 6-degree zone (-180 + 3), followed by the zone
  // width, then UTM's false easting of 500000 and its scale 0.9996 further on.
  EXPECT_EQ((std::array{w._NPAR21, w._NPAR22, w._NPAR23, w._NPAR24, w._NPAR25, w._NPAR26, w._NPAR27}),
            (std::array{-177.0, 6.0, 500000.0, 0.0, 0.9996, 0.0, 0.0}));
  EXPECT_EQ(w._NPAR28, 7.0) << "the eighth parameter keeps its value";
  EXPECT_EQ(w._NKOORD1, type1) << "system 1 untouched";
  w.STANDARDBEZSYS();
  // Looks at the last call only, as earlier ones do not matter here: active, with no shift,
  // rotation or scale change.
  EXPECT_EQ(f.library.callsOf({"setuserrefsys"}).back(), call("setuserrefsys", {1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w._WDATYP, 1);
  EXPECT_EQ(w._WUETYP, 1);
}

TEST(MainWindowUserParameters, TheDefaultUserSystemIsUtmWithItsZonePrefix) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.STANDARDKOORDSYS(3);
  double x = 0, y = 0;
  std::string text;
  // 9 degrees east is the central meridian of zone 32 (-177 + 31 * 6), where the UTM easting is
  // 500000. With the zone number in front the expected x is 32500000, and both axes must agree
  // with PROJ within a millimetre.
  ASSERT_TRUE(f.library.coordtransex(9.0, 50.0, std::nullopt, 6, 10, 1000, 0, x, y, text, 1000, 10, 0, 0));
  const auto utm = lmtest::ProjOracle::run("+proj=utm +zone=32 +ellps=WGS84", {{9.0, 50.0, 0.0}});
  ASSERT_TRUE(utm);
  EXPECT_NEAR(x, 32000000.0 + (*utm)[0][0], 0.001);
  EXPECT_NEAR(y, (*utm)[0][1], 0.001);
}

}  // namespace
}  // namespace kv::mainwin
