// GPS positions converted for the GPS window: the GGA positions of the NMEA captures in
// ../shared/fixtures/nmea to UTM against cct on the decoder's latitude and longitude beside
// each capture, the result texts by decimals code, a lettered target, 2D and a refused position.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kartovia/util/numtext.h"
#include "main_window_fixture.h"
#include "platform/runtime/numbers.h"
#include "proj_oracle.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

const std::string kFolder = KARTOVIA_SOURCE_DIR "/../shared/fixtures/nmea";

// The GPS window's hand-over selection, with UTM on WGS84 (automatic zone) as the target.
const std::string kGpsToUtm = "00080001003200100000F00080001000300100000F";

std::vector<std::string> fields(const std::string& sentence) {
  std::vector<std::string> out;
  std::string current;
  for (char c : sentence.substr(0, sentence.find('*'))) {
    if (c == ',') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  out.push_back(current);
  return out;
}

std::optional<double> jsonNumber(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

double degreesOf(double packed) {
  const double d = std::trunc(packed / 100.0);
  return d + (packed - d * 100.0) / 60.0;
}

struct Position {
  double packedLon, packedLat, height;  // as the GPS window hands them over
  double lon, lat;                      // the decoder's
};

// GGA sentences with a fix, each with the decoder's position reported after it.
std::vector<Position> positions(const std::string& chk) {
  std::ifstream in(chk);
  std::vector<Position> out;
  std::optional<std::vector<std::string>> gga;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 6 && line[0] == '$') {
      const auto f = fields(line);
      gga.reset();
      if (line.compare(3, 3, "GGA") == 0 && f.size() >= 12 && !f[2].empty() && !f[4].empty() && f[6] != "0" &&
          !f[6].empty() && !f[9].empty() && !f[11].empty())
        gga = f;
      continue;
    }
    if (!gga || line.find("\"class\":\"TPV\"") == std::string::npos) continue;
    const auto lat = jsonNumber(line, "lat"), lon = jsonNumber(line, "lon");
    if (!lat || !lon) continue;
    const auto& f = *gga;
    Position p{platform::Val(f[4]) * (f[5] == "W" ? -1 : 1), platform::Val(f[2]) * (f[3] == "S" ? -1 : 1),
               platform::Val(f[9]) + platform::Val(f[11]), *lon, *lat};
    gga.reset();
    // A sentence the decoder read otherwise is no pair of the same position.
    if (std::fabs(std::copysign(degreesOf(std::fabs(p.packedLat)), p.packedLat) - p.lat) > 1e-7 ||
        std::fabs(std::copysign(degreesOf(std::fabs(p.packedLon)), p.packedLon) - p.lon) > 1e-7)
      continue;
    out.push_back(p);
  }
  return out;
}

TEST(MainWindowGps, CapturedPositionsAgreeWithProj) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  if (!std::filesystem::is_directory(kFolder)) GTEST_SKIP() << kFolder << " is absent";
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
    if (entry.path().extension() != ".chk") continue;
    std::vector<Position> all = positions(entry.path().string());
    // A few positions per capture keep the test quick.
    std::vector<Position> some;
    for (std::size_t i = 0; i < all.size() && some.size() < 4; i += std::max<std::size_t>(1, all.size() / 4))
      some.push_back(all[i]);
    for (const Position& p : some) {
      SCOPED_TRACE(entry.path().filename().string() + " " + std::to_string(p.lat) + " " + std::to_string(p.lon));
      const int zone = static_cast<int>(std::floor((p.lon + 180.0) / 6.0)) + 1;
      // The system's northings count from the equator on both hemispheres (no false northing).
      const std::string pipeline = "+proj=utm +zone=" + std::to_string(zone) + " +ellps=WGS84";
      const auto out = lmtest::ProjOracle::run(pipeline, {{p.lon, p.lat, p.height}});
      ASSERT_TRUE(out);
      MainWindowFixture f;
      DTAKOORDTRANS& w = f.w();
      w.GRUNDEINSTELLUNG(kGpsToUtm, 0, true);
      w.PROSET3DMODUS(true, true);
      shell::programFlags().gpsTransfer = true;
      std::string east, north, height;
      f.view.focus.clear();
      w.BERECHNENWERTGPS(p.packedLon, p.packedLat, p.height, east, north, height);
      shell::programFlags().gpsTransfer = false;
      ASSERT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();
      EXPECT_EQ(east.size(), 15u) << east;
      EXPECT_NEAR(platform::Val(east), zone * 1e6 + (*out)[0][0], 0.001);
      EXPECT_NEAR(platform::Val(north), (*out)[0][1], 0.001);
      EXPECT_NEAR(platform::Val(height), p.height, 0.001);
      EXPECT_NEAR(platform::Val(w.ODCKOORDZY.text()), (*out)[0][1], 0.001) << "the main window shows it too";
      EXPECT_TRUE(f.view.focus.empty()) << "the focus stays with the GPS window";
      EXPECT_TRUE(f.fileRuns.calls.empty()) << "no protocol entry";
      ++compared;
    }
  }
  EXPECT_GT(compared, 10);
}

TEST(MainWindowGps, ResultTexts) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG(kGpsToUtm, 0, true);
  shell::programFlags().gpsTransfer = true;
  std::string east, north, height;
  // Decimals code 3: exactly three, more than the main window's own field would show.
  w.ODCNKSSOLLZ.setText("3");
  ASSERT_EQ(w._NNKSZ, 3);
  w.BERECHNENWERTGPS(912.3456, 5030.1234, 100.0, east, north, height);
  EXPECT_EQ(east, FORMNUM(Value(platform::Val(east)), 15, 3));
  EXPECT_EQ(east.substr(east.find('.')).size(), 4u) << east;
  EXPECT_EQ(north.substr(north.find('.')).size(), 4u) << north;
  EXPECT_EQ(height, std::string(15, ' ')) << "2D: no height";
  EXPECT_EQ(f.library.callsOf({"coordtrans3dex"}).size(), 0u);
  // Codes "A" and "N": as many decimals as fit into 15 characters.
  for (const char* code : {"A", "N"}) {
    SCOPED_TRACE(code);
    w.ODCNKSSOLLZ.setText(code);
    w.BERECHNENWERTGPS(912.3456, 5030.1234, 100.0, east, north, height);
    EXPECT_EQ(east.size(), 15u) << east;
    EXPECT_EQ(north.size(), 15u) << north;
  }
  // Source constants apply to the position as to a typed point.
  w.ODCNKSSOLLZ.setText("3");
  w._LKONSTQUELL = true;
  w._CXKONSTQ = "0.01";  // a hundredth of a minute
  w._CYKONSTQ = "0";
  std::string shiftedEast, shiftedNorth;
  w.BERECHNENWERTGPS(912.3356, 5030.1234, 100.0, shiftedEast, shiftedNorth, height);
  w._LKONSTQUELL = false;
  w.BERECHNENWERTGPS(912.3456, 5030.1234, 100.0, east, north, height);
  EXPECT_NEAR(platform::Val(shiftedEast), platform::Val(east), 0.0015);
  EXPECT_NEAR(platform::Val(shiftedNorth), platform::Val(north), 0.0015);

  // A lettered target: the text right-aligned in 19 characters, north 19 blanks.
  w.GRUNDEINSTELLUNG("00080001003200100000F00080001005100100000F", 0, true);
  ASSERT_NE(w._NKOORDTYPZ, 0);
  w.BERECHNENWERTGPS(912.3456, 5030.1234, 100.0, east, north, height);
  ASSERT_EQ(east.size(), 19u);
  EXPECT_EQ(east.substr(19 - w.ODCKOORDZX.text().size()), w.ODCKOORDZX.text());
  EXPECT_EQ(east.find_first_not_of(' '), 19 - w.ODCKOORDZX.text().size());
  EXPECT_EQ(north, std::string(19, ' '));

  // Refused (a position far outside Gauss-Krueger zone 3's area): three times 15 blanks, the
  // target cleared, the message shown.
  w.GRUNDEINSTELLUNG("00080001003200100000F00040004000200010003F", 0, true);
  ASSERT_EQ(w.ODCCOMKOORDZ.value(), 2);
  w.PROSET3DMODUS(true, true);
  w.ODCKOORDZX.setText("old");
  w.BERECHNENWERTGPS(17518.8938, -3747.0873, 100.0, east, north, height);
  EXPECT_EQ(east, std::string(15, ' '));
  EXPECT_EQ(north, std::string(15, ' '));
  EXPECT_EQ(height, std::string(15, ' '));
  EXPECT_EQ(w.ODCKOORDZX.text(), "");
  EXPECT_TRUE(f.errorWindow().visible());
  shell::programFlags().gpsTransfer = false;
}

}  // namespace
}  // namespace kv::mainwin
