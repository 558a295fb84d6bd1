// The receiver simulation on a fixed clock and a fixed random source: the sentences, the
// records of its ticks, the random walk's first tick and its carry into the next degree, and
// speed and course against GeodSolve's inverse problem on WGS 84.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "gps_harness.h"
#include "kartovia/gps/nmea.h"
#include "kartovia/util/tokens.h"
#include "platform/runtime/numbers.h"

using kvtest::GpsHarness;

namespace {

void switchSimulation(GpsHarness& h, bool on) {
  h.gps->form.setChecked("CHECKSIMULATE", on);
  h.gps->BUTTONCLICK("CHECKSIMULATE");
}

void tick(GpsHarness& h) { h.gps->DISPATCH(kv::gps::WM_TIMER, kv::gps::kTimerSimulation); }

std::vector<std::string> fields(const std::string& sentence) { return kv::FASTTOKENSEPARRAY3(sentence, ",*", 30); }

double degrees(double packed) {
  const double d = std::trunc(packed / 100);
  return d + (packed - d * 100) / 60;
}

// GeodSolve's inverse problem: {azimuth at point 1, distance}; nothing without the program.
std::optional<std::pair<double, double>> geodInverse(double lat1, double lon1, double lat2, double lon2) {
  char command[256];
  std::snprintf(command, sizeof command, "echo '%.12f %.12f %.12f %.12f' | GeodSolve -i -p 9 2>/dev/null", lat1, lon1,
                lat2, lon2);
  FILE* p = ::popen(command, "r");
  if (p == nullptr) return std::nullopt;
  double azi1 = 0, azi2 = 0, s12 = 0;
  const int n = std::fscanf(p, "%lf %lf %lf", &azi1, &azi2, &s12);
  ::pclose(p);
  if (n != 3) return std::nullopt;
  return std::make_pair(azi1 < 0 ? azi1 + 360 : azi1, s12);
}

struct Walk {
  double t = 0, lon = 1000, lat = 4000;
  void step(double r1, double r2) {
    lon += 2 * (0.01 * std::sin(t) + 0.00075 * r1);
    lat += 0.005 * std::sin(t) + 0.01 + 0.00075 * r2;
    t = t <= 2 * std::numbers::pi ? t + 0.025 : t - 2 * std::numbers::pi + 0.025;
  }
};

}  // namespace

TEST(GpsSimulation, TicksAreMeasuredAndRecorded) {
  GpsHarness h;
  h.shell.plot = &h.plot;
  h.gps->_CDATEINAMEG = h.dir / "sim.gps";
  h.gps->BUTDATEIOEFFNEN();
  h.selectValues({"CHECKLAENGE", "CHECKBREITE", "CHECKHOEHEE", "CHECKHOEHEN", "CHECKZEIT", "CHECKSATEL", "CHECKPUNKTNUM"});
  h.gps->_NPUNKTNUM = 17;
  switchSimulation(h, true);
  EXPECT_EQ(h.window.timers.at(kv::gps::kTimerSimulation), 1250u);
  EXPECT_EQ(h.gps->_NPUNKTNUM, 0u);
  EXPECT_EQ(h.plot.resets, 1);
  for (int i = 0; i < 10; ++i) tick(h);
  h.gps->BUTDATEISCHLIES();

  std::istringstream in(readFile(h.dir / "sim.gps"));
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    ASSERT_TRUE(line.ends_with("\r")) << line;
    // Heights from the GGA (altitude 3.0 + geoid 48.0 for r = 0.5), time from the RMC.
    EXPECT_EQ(line.substr(23), "00051.00 00003.00 090503.0000 06 " + kv::gps::zeroPadded(n, 10, 0) + "\r") << line;
  }
  EXPECT_EQ(n, 10);
  EXPECT_EQ(h.plot.points.size(), 10u);

  const std::string rmc = h.gps->form.text("TEXTGPSSATZ");
  const auto star = rmc.find('*');
  ASSERT_NE(star, std::string::npos);
  EXPECT_EQ(rmc.substr(star + 1), kv::gps::CHECKSUM(rmc.substr(1, star - 1)));
  const auto f = fields(rmc);
  ASSERT_GE(f.size(), 13u);
  EXPECT_EQ(f[0], "$GPRMC");
  EXPECT_EQ(f[1], "090503.000");
  EXPECT_EQ(f[9], "070324");
  EXPECT_EQ(f[10], "0.4");

  switchSimulation(h, false);
  EXPECT_FALSE(h.window.timerRunning(kv::gps::kTimerSimulation));
  EXPECT_EQ(h.plot.resets, 2);
  tick(h);  // ticks while off do nothing
  EXPECT_EQ(h.plot.points.size(), 10u);
}

TEST(GpsSimulation, FirstTickMovesOnlyByTheRandomTerms) {
  for (double r : {0.0, 0.9999}) {
    GpsHarness h({r});
    switchSimulation(h, true);
    tick(h);
    const auto f = fields(h.gps->form.text("TEXTGPSSATZ"));
    const double lat = platform::Val(f[3]);
    const double lon = platform::Val(f[5]);
    EXPECT_GE(lat, 4000.0100) << r;
    EXPECT_LE(lat, 4000.0107) << r;
    EXPECT_GE(lon, 1000.0000) << r;
    EXPECT_LE(lon, 1000.0015) << r;
    EXPECT_EQ(f[5].size(), 10u);
    EXPECT_EQ(f[3].size(), 9u);
  }
}

TEST(GpsSimulation, MinutesCarryIntoTheNextDegree) {
  GpsHarness h;
  switchSimulation(h, true);
  kv::gps::DLGGPS::classState().walkLatitude = 4059.9950;
  kv::gps::DLGGPS::classState().walkLongitude = 1059.9990;
  kv::gps::DLGGPS::classState().walkPhase = 1.0;
  tick(h);
  const auto f = fields(h.gps->form.text("TEXTGPSSATZ"));
  EXPECT_EQ(f[3].substr(0, 6), "4100.0");
  EXPECT_EQ(f[5].substr(0, 7), "01100.0");
  // A real step of some 20 m: the carried position converted like any other.
  const double knots = platform::Val(f[7]);
  EXPECT_GT(knots, 15);
  EXPECT_LT(knots, 100);
  EXPECT_TRUE(h.shell.errors.empty());
}

TEST(GpsSimulation, SpeedAndCourseAgreeWithGeodSolve) {
  if (!geodInverse(40, 10, 40.1, 10.1)) GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
  const std::vector<double> numbers = {0.13, 0.77, 0.5, 0.31, 0.92, 0.05, 0.6, 0.44};
  GpsHarness h(numbers);
  switchSimulation(h, true);
  Walk walk;
  for (int i = 0; i < 12; ++i) {
    const double lon0 = walk.lon, lat0 = walk.lat;
    // Four numbers a tick: longitude, latitude, altitude, satellites.
    const double r1 = numbers[(4 * i) % 8], r2 = numbers[(4 * i + 1) % 8];
    walk.step(r1, r2);
    tick(h);
    const auto f = fields(h.gps->form.text("TEXTGPSSATZ"));
    const auto oracle = geodInverse(degrees(lat0), degrees(lon0), degrees(walk.lat), degrees(walk.lon));
    ASSERT_TRUE(oracle);
    EXPECT_NEAR(platform::Val(f[7]), oracle->second / 1.25 / 0.51444, 1e-4) << "tick " << i;
    EXPECT_NEAR(platform::Val(f[8]), oracle->first, 0.01) << "tick " << i;
    EXPECT_NEAR(platform::Val(f[3]), walk.lat, 0.00005) << "tick " << i;
  }
}

TEST(GpsSimulation, AnOpenPortSwitchesItOff) {
  kvtest::Pty pty;
  GpsHarness h;
  h.shell.plot = &h.plot;
  switchSimulation(h, true);
  ASSERT_TRUE(h.openOn(pty));
  EXPECT_FALSE(h.gps->_LSIMULATION);
  EXPECT_FALSE(h.gps->form.checked("CHECKSIMULATE"));
  EXPECT_FALSE(h.gps->form.enabled("CHECKSIMULATE"));
  EXPECT_FALSE(h.window.timerRunning(kv::gps::kTimerSimulation));
  EXPECT_EQ(h.plot.resets, 2);
  h.gps->BUTSCHLIESSEN();
  EXPECT_TRUE(h.gps->form.enabled("CHECKSIMULATE"));
  EXPECT_FALSE(h.gps->form.checked("CHECKSIMULATE"));
}
