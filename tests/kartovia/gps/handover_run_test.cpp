// The hand-over with the real main window's model and the file-run engine: a simulated record
// file handed to a file run from the GPS notation to UTM zone 32 agrees with PROJ's cs2cs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <sstream>

#include "gps_harness.h"
#include "kartovia/shell/program_flags.h"
#include "lm_test.h"
#include "run_fixture.h"

namespace {

namespace ui = platform::ui;

// The GPS window's view of the main window on its model and the file-run engine.
struct ModelMainWindow : kv::gps::GpsMainWindow {
  ModelMainWindow(kv::mainwin::DTAKOORDTRANS& window, kv::filerun::FileRunEngine& engine) : w(window), e(engine) {}
  void BERECHNENWERTGPS(double lon, double lat, double h, std::string& east, std::string& north,
                        std::string& height) override {
    w.BERECHNENWERTGPS(lon, lat, h, east, north, height);
  }
  void setGpsTransfer(bool on) override { kv::shell::programFlags().gpsTransfer = on; }
  bool is3DMode() const override { return kv::shell::programFlags().threeDMode; }
  void CONTROLZUGRIFF(bool) override {}
  void BUTSTANDARD() override { w.BUTSTANDARD(); }
  void DEACTIVATEDATEIEN() override { e.DEACTIVATEDATEIEN(); }
  int sourceSystem() const override { return w.ODCCOMKOORDQ.value(); }
  int sourceReference() const override { return w.ODCCOMBEZQ.value(); }
  void GRUNDEINSTELLUNG(const std::string& selection, int side, bool clear) override {
    w.GRUNDEINSTELLUNG(selection, side, clear);
  }
  void ACTIVATEDATEIQ(const std::string& file) override { e.ACTIVATEDATEIQ(file); }
  void ACTIVATEDATEIZ(const std::string& file) override { e.ACTIVATEDATEIZ(file); }
  void STANDARDDATEIPARA() override { w.STANDARDDATEIPARA(); }
  void setTextUebernahme(bool on) override { w._LTEXTUEBERNAHME = on; }
  void SETLOGIC() override { w.SETLOGIC(); }

  kv::mainwin::DTAKOORDTRANS& w;
  kv::filerun::FileRunEngine& e;
};

std::vector<std::vector<double>> numbers(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

double degrees(double packed) {
  const double d = std::trunc(packed / 100);
  return d + (packed - d * 100) / 60;
}

}  // namespace

TEST(GpsHandOverRun, ASimulatedRecordFileRunToUtmAgreesWithCs2cs) {
  if (::access("/usr/bin/cs2cs", X_OK) != 0) GTEST_SKIP() << "PROJ's cs2cs is not installed (proj-bin)";
  kv::filerun::testing::RunFixture f;
  kv::mainwin::DTAKOORDTRANS& w = f.w();
  // UTM zone 32 on WGS 84 as the target; the source is the hand-over's.
  w.GRUNDEINSTELLUNG("00080001000600100000F00080001000300100032T", 0, true);
  kvtest::GpsHarness h;
  ModelMainWindow main(w, f.engine);
  kv::gps::DLGGPS gps(kv::gps::GpsServices{h.ports, main, h.window, h.shell, h.dialogs, h.events, h.launcher, h.clock,
                                           h.random, ""});
  gps.setTextTable(kvtest::numberedTexts());
  gps.INIT();
  const std::string record = f.folder.file("track.gps");
  gps._CDATEINAMEG = record;
  gps.BUTDATEIOEFFNEN();
  ASSERT_TRUE(gps._LDATEIOFFEN);
  for (int i = 0; i < 40; ++i) gps.SIMULATE();
  gps.BUTDATEISCHLIES();

  h.dialogs.answerMessageBox(ui::IDYES);
  gps.BUTDATEITRANSF();
  EXPECT_EQ(w.ODCCOMKOORDQ.value(), 32);
  EXPECT_EQ(w.ODCCOMBEZQ.value(), 10);
  EXPECT_EQ(w.ODCCOMKOORDZ.value(), 3);
  EXPECT_TRUE(w._LTEXTUEBERNAHME);
  EXPECT_FALSE(kv::shell::programFlags().gpsTransfer);
  f.run();
  ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();

  const auto source = numbers(f.file("track.gps"));
  const auto target = numbers(f.file("track.out"));
  ASSERT_EQ(source.size(), 40u);
  ASSERT_EQ(target.size(), 40u);
  std::string points;
  for (const auto& row : source) {
    char line[96];
    std::snprintf(line, sizeof line, "%.12f %.12f\n", degrees(row[0]), degrees(row[1]));
    points += line;
  }
  ::writeFile(f.folder.file("points.txt"), points);
  const lmtest::RunResult result =
      lmtest::run({"/usr/bin/cs2cs", "-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+towgs84=0,0,0", "+to",
                   "+proj=utm", "+zone=32", "+ellps=WGS84", "+towgs84=0,0,0", f.folder.file("points.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto theirs = numbers(result.out);
  ASSERT_EQ(theirs.size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) {
    EXPECT_NEAR(target[i][0], theirs[i][0], 0.001) << i;
    EXPECT_NEAR(target[i][1], theirs[i][1], 0.001) << i;
    // The point number travels with the coordinates.
    EXPECT_EQ(target[i].back(), source[i].back()) << i;
  }
}
