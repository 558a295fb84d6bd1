#pragma once
// PROJ's cs2cs as the oracle of whole file runs: 10,000 points from geographic WGS 84 to UTM
// zone 32, and from 3° Gauss-Krüger zone 3 on DHDN to UTM zone 32 on ETRS89 with the 7-parameter
// Helmert set (cs2cs's +towgs84 is the position-vector convention). A run of either host writes
// the source made here into a separator target with optimal decimals; compare() converts the
// same source with cs2cs and gives the largest difference of any coordinate.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "lm_test.h"

namespace kv::filerun::testing {

struct OracleCase {
  const char* name;
  const char* selection;
  int sourceSystem, sourceReference, targetSystem, targetReference;
  double x0, x1, y0, y1;
  std::vector<std::string> proj;  // cs2cs's arguments
};

inline const std::vector<OracleCase>& oracleCases() {
  static const std::vector<OracleCase> cases{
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
  return cases;
}

inline constexpr int kOraclePoints = 10000;

inline bool cs2csAvailable() { return ::access("/usr/bin/cs2cs", X_OK) == 0; }

// The case's points, one "x y" line each (CR LF).
inline std::string oracleSource(const OracleCase& c) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> xs(c.x0, c.x1), ys(c.y0, c.y1);
  std::string source;
  char buffer[64];
  for (int i = 0; i < kOraclePoints; ++i) {
    std::snprintf(buffer, sizeof buffer, "%.9f %.9f\r\n", xs(random), ys(random));
    source += buffer;
  }
  return source;
}

// The case's systems on both sides and the target form the comparison reads (call before the
// run; the caller derives the flags afterwards). False (with a failure) when the selection does
// not give the case's systems.
inline ::testing::AssertionResult prepareOracleRun(mainwin::DTAKOORDTRANS& w, const OracleCase& c) {
  w.GRUNDEINSTELLUNG(c.selection, 0, true);
  const int got[] = {w.ODCCOMKOORDQ.value(), w.ODCCOMBEZQ.value(), w.ODCCOMKOORDZ.value(), w.ODCCOMBEZZ.value()};
  const int want[] = {c.sourceSystem, c.sourceReference, c.targetSystem, c.targetReference};
  if (!std::equal(std::begin(got), std::end(got), std::begin(want)))
    return ::testing::AssertionFailure() << c.name << ": the selection gives systems " << got[0] << "/" << got[1]
                                         << " -> " << got[2] << "/" << got[3];
  w._LSEPARATORZIEL = true;
  w._LNACHKOMMAOPT = true;
  return ::testing::AssertionSuccess();
}

inline std::vector<std::pair<double, double>> parsePairs(const std::string& text, char separator) {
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

// The run's target (separator ";") against cs2cs on the source file: within 1 mm everywhere.
inline ::testing::AssertionResult agreesWithCs2cs(const OracleCase& c, const std::string& sourceFile,
                                                  const std::string& target) {
  const auto ours = parsePairs(target, ';');
  std::vector<std::string> argv{"/usr/bin/cs2cs", "-f", "%.6f"};
  argv.insert(argv.end(), c.proj.begin(), c.proj.end());
  argv.push_back(sourceFile);
  const lmtest::RunResult result = lmtest::run(argv);
  if (result.status != 0) return ::testing::AssertionFailure() << c.name << ": cs2cs failed: " << result.err;
  const auto theirs = parsePairs(result.out, ' ');
  if (ours.size() != static_cast<std::size_t>(kOraclePoints) || theirs.size() != ours.size())
    return ::testing::AssertionFailure() << c.name << ": " << ours.size() << " points in the target, "
                                         << theirs.size() << " from cs2cs";
  double largest = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const double d = std::max(std::fabs(ours[i].first - theirs[i].first), std::fabs(ours[i].second - theirs[i].second));
    if (d > largest) largest = d, at = i;
  }
  if (largest >= 0.001)
    return ::testing::AssertionFailure() << c.name << ": largest difference " << largest * 1000 << " mm at line "
                                         << at + 1;
  return ::testing::AssertionSuccess() << c.name << ": largest difference " << largest * 1000 << " mm";
}

}  // namespace kv::filerun::testing
