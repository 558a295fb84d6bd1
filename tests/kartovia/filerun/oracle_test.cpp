// Whole runs against PROJ's cs2cs on the same source file: 10,000 points from geographic WGS 84
// to UTM zone 32, and from 3° Gauss-Krüger zone 3 on DHDN to UTM zone 32 on ETRS89 with the
// 7-parameter Helmert set (cs2cs's +towgs84 is the position-vector convention).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <sstream>

#include "lm_test.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::RunFixture;

struct OracleCase {
  const char* name;
  const char* selection;
  int sourceSystem, sourceReference, targetSystem, targetReference;
  double x0, x1, y0, y1;
  std::vector<std::string> proj;  // cs2cs's arguments
};

std::vector<std::pair<double, double>> parsePairs(const std::string& text, char separator) {
  std::vector<std::pair<double, double>> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (separator != ' ')
      for (char& c : line)
        if (c == separator) c = ' ';
    std::istringstream fields(line);
    double x = 0, y = 0;
    if (fields >> x >> y) out.emplace_back(x, y);
  }
  return out;
}

TEST(FileRunOracle, RunsAgreeWithCs2cs) {
  if (::access("/usr/bin/cs2cs", X_OK) != 0) GTEST_SKIP() << "PROJ's cs2cs is not installed (proj-bin)";
  const OracleCase cases[] = {
      {"(a) WGS 84 -> UTM 32",
       "00080001000600100000F00080001000300100032T",
       6, 10, 3, 10, 6.0, 12.0, 47.0, 55.0,
       {"+proj=longlat", "+ellps=WGS84", "+towgs84=0,0,0", "+to", "+proj=utm", "+zone=32", "+ellps=WGS84",
        "+towgs84=0,0,0"}},
      {"(b) GK 3 / DHDN -> UTM 32 / ETRS89",
       "00040004000200170003F00040004000300040032T",
       2, 17, 3, 4, 3290000.0, 3710000.0, 5260000.0, 6090000.0,
       {"+proj=tmerc", "+lat_0=0", "+lon_0=9", "+k=1", "+x_0=3500000", "+y_0=0", "+ellps=bessel",
        "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7", "+to", "+proj=utm", "+zone=32", "+ellps=GRS80",
        "+towgs84=0,0,0"}},
  };
  for (const OracleCase& c : cases) {
    RunFixture f;
    auto& w = f.w();
    w.GRUNDEINSTELLUNG(c.selection, 0, true);
    ASSERT_EQ(w.ODCCOMKOORDQ.value(), c.sourceSystem) << c.name;
    ASSERT_EQ(w.ODCCOMBEZQ.value(), c.sourceReference) << c.name;
    ASSERT_EQ(w.ODCCOMKOORDZ.value(), c.targetSystem) << c.name;
    ASSERT_EQ(w.ODCCOMBEZZ.value(), c.targetReference) << c.name;
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> xs(c.x0, c.x1), ys(c.y0, c.y1);
    std::string source;
    char buffer[64];
    for (int i = 0; i < 10000; ++i) {
      std::snprintf(buffer, sizeof buffer, "%.9f %.9f\r\n", xs(random), ys(random));
      source += buffer;
    }
    w._LSEPARATORZIEL = true;
    w._LNACHKOMMAOPT = true;
    f.files("points.txt", source, "out.txt");
    f.run();
    ASSERT_TRUE(f.host.errors.empty()) << c.name << ": " << f.host.errors.front();
    const auto ours = parsePairs(f.file("out.txt"), ';');

    std::vector<std::string> argv{"/usr/bin/cs2cs", "-f", "%.6f"};
    argv.insert(argv.end(), c.proj.begin(), c.proj.end());
    argv.push_back(f.folder.file("points.txt"));
    const lmtest::RunResult result = lmtest::run(argv);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto theirs = parsePairs(result.out, ' ');
    ASSERT_EQ(ours.size(), 10000u) << c.name;
    ASSERT_EQ(theirs.size(), 10000u) << c.name;
    double largest = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
      largest = std::max({largest, std::fabs(ours[i].first - theirs[i].first),
                          std::fabs(ours[i].second - theirs[i].second)});
    EXPECT_LT(largest, 0.001) << c.name << ": largest difference " << largest * 1000 << " mm";
  }
}

}  // namespace
}  // namespace kv::filerun
