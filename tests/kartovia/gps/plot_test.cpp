// The position plot's track: the area of the first position, its growth, the 2500-point limit,
// RESET, conversion failures, and the scale steps checked against PROJ's UTM on the corners.

#include <gtest/gtest.h>

#include <cmath>

#include "kartovia/gps/gps_plot.h"
#include "proj_oracle.h"

using kv::gps::GpsPlotTrack;

namespace {

constexpr double kD = 1.0 / 36000.0;

// Decimal degrees in the GPS notation (degrees and minutes run together).
double packed(double degrees) {
  const double a = std::fabs(degrees);
  const double d = std::trunc(a);
  return std::copysign(d * 100 + (a - d) * 60, degrees);
}

}  // namespace

TEST(GpsPlotTrack, TheFirstPositionGivesATenthOfAnArcSecond) {
  for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{{9.5, 50.25}, {-43.2, -22.9}, {-0.01, -0.02}}) {
    SCOPED_TRACE(lon);
    GpsPlotTrack t;
    ASSERT_TRUE(t.NEWPOINT(packed(lon), packed(lat)));
    ASSERT_EQ(t._APUNKTE.size(), 1u);
    EXPECT_NEAR(t._APUNKTE[0].x, lon, 1e-9);
    EXPECT_NEAR(t._APUNKTE[0].y, lat, 1e-9);
    EXPECT_NEAR(t._FXMAX - t._FXMIN, kD, 1e-12);
    EXPECT_NEAR(t._FYMAX - t._FYMIN, kD, 1e-12);
    EXPECT_NEAR((t._FXMAX + t._FXMIN) / 2, lon, 1e-9);
    EXPECT_TRUE(t._LNEUZEICHNEN);
    // West of Greenwich and south of the equator alike: 1 m bars, centred.
    EXPECT_EQ(t._FSCHRITTX, 1.0);
    EXPECT_EQ(t._FSCHRITTY, 1.0);
    EXPECT_TRUE(t.hasHorizontalScale());
    EXPECT_TRUE(t.hasVerticalScale());
    EXPECT_NEAR(t._FSKALAX1 - t._FXMIN, t._FXMAX - t._FSKALAX2, 1e-12);
  }
}

TEST(GpsPlotTrack, TheAreaGrowsOnAndBeyondItsEdges) {
  GpsPlotTrack t;
  ASSERT_TRUE(t.NEWPOINT(packed(9.5), packed(50.25)));
  const double x0 = t._FXMIN, x1 = t._FXMAX, y0 = t._FYMIN, y1 = t._FYMAX;
  const double w = x1 - x0, h = y1 - y0;
  t._LNEUZEICHNEN = false;
  const double stepX = t._FSKALAX1;

  // Inside: area and scales unchanged, no full drawing.
  ASSERT_TRUE(t.NEWPOINT(packed(9.5 + w / 4), packed(50.25 - h / 4)));
  EXPECT_EQ(t._FXMIN, x0);
  EXPECT_EQ(t._FYMAX, y1);
  EXPECT_FALSE(t._LNEUZEICHNEN);
  EXPECT_EQ(t._FSKALAX1, stepX);

  // Beyond the east edge and below the south edge: each moves a quarter beyond the position.
  const double east = x1 + 0.001, south = y0 - 0.002;
  ASSERT_TRUE(t.NEWPOINT(packed(east), packed(south)));
  const double ex = t._APUNKTE.back().x, sy = t._APUNKTE.back().y;
  EXPECT_NEAR(t._FXMAX, ex + 0.25 * w, 1e-12);
  EXPECT_NEAR(t._FYMIN, sy - 0.25 * h, 1e-12);
  EXPECT_EQ(t._FXMIN, x0);
  EXPECT_EQ(t._FYMAX, y1);
  EXPECT_TRUE(t._LNEUZEICHNEN);
  EXPECT_EQ(t._APUNKTE.size(), 3u);
}

TEST(GpsPlotTrack, KeepsTheNewest2500AndResetEmptiesIt) {
  GpsPlotTrack t;
  for (int i = 0; i < 2501; ++i) ASSERT_TRUE(t.NEWPOINT(packed(9.5 + i * 1e-6), packed(50.25)));
  ASSERT_EQ(t._APUNKTE.size(), 2500u);
  EXPECT_NEAR(t._APUNKTE.front().x, 9.5 + 1e-6, 1e-9);
  EXPECT_NEAR(t._APUNKTE.back().x, 9.5 + 2500e-6, 1e-9);

  const double step = t._FSCHRITTX;
  t._LHINTERGRUND = false;
  t.RESET();
  EXPECT_TRUE(t._APUNKTE.empty());
  EXPECT_TRUE(t._LHINTERGRUND);
  EXPECT_EQ(t._FXMIN, 0.0);
  EXPECT_EQ(t._FYMAX, 0.0);
  EXPECT_EQ(t._FSCHRITTX, step);  // the scales stay
  ASSERT_TRUE(t.NEWPOINT(packed(1.0), packed(2.0)));
  EXPECT_NEAR(t._FXMAX - t._FXMIN, kD, 1e-12);
}

TEST(GpsPlotTrack, APositionTheLibraryRefusesIsDroppedWithItsText) {
  std::vector<std::string> errors;
  GpsPlotTrack t([&](const std::string& e) { errors.push_back(e); });
  ASSERT_TRUE(t.NEWPOINT(packed(9.5), packed(50.25)));
  const double x0 = t._FXMIN;
  EXPECT_FALSE(t.NEWPOINT(packed(9.5), std::nan("")));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].empty());
  EXPECT_EQ(t._APUNKTE.size(), 1u);
  EXPECT_EQ(t._FXMIN, x0);
}

TEST(GpsPlotTrack, ExtentsThatAreNotPositiveGiveNoBar) {
  for (double metres : {0.0, -12.5}) {
    double step = 7, a = 1, b = 2;
    kv::gps::scaleAxis(10.0, 10.1, metres, step, a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(step, 7);
  }
}

TEST(GpsPlotTrack, ScaleLabels) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1, "0 m"},      {1, "1 m"},         {10, "10 m"},        {100, "100 m"},        {1000, "1 km"},
      {10000, "10 km"}, {100000, "100 km"}, {1e6, "1000 km"},    {1e7, "10000 km"}};
  for (const auto& [step, label] : cases) EXPECT_EQ(GpsPlotTrack::scaleLabel(step), label) << step;
  EXPECT_EQ(GpsPlotTrack::edgeLabel(9.5), "9.50000");
  EXPECT_EQ(GpsPlotTrack::edgeLabel(-43.123456), "-43.12346");
}

TEST(GpsPlotTrack, ScaleStepsMatchUtmOnTheCorners) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  // Square areas of the given side in metres (roughly) around a few places; the widths are
  // measured in UTM between the corners as the plot does: the south-west corner's zone.
  struct Place {
    double lon, lat;
  };
  const Place places[] = {{9.7, 50.3}, {-70.6, -33.4}, {4.9, 0.2}};
  const double sides[] = {0.1, 0.7, 3, 25, 180, 900, 4000, 20000, 150000, 200000};
  int compared = 0;
  for (const Place& p : places) {
    for (double side : sides) {
      SCOPED_TRACE(std::to_string(p.lon) + " " + std::to_string(side));
      const double dLat = side / 111000.0;
      const double dLon = side / (111000.0 * std::cos(p.lat * M_PI / 180));
      GpsPlotTrack t;
      t._FXMIN = p.lon - dLon / 2;
      t._FXMAX = p.lon + dLon / 2;
      t._FYMIN = p.lat - dLat / 2;
      t._FYMAX = p.lat + dLat / 2;
      t._LNEUZEICHNEN = true;
      ASSERT_TRUE(t.NEWPOINT(packed(p.lon), packed(p.lat)));
      const int zone = static_cast<int>(std::floor((t._FXMIN + 180) / 6)) + 1;
      const std::string south = p.lat < 0 ? " +south" : "";
      const auto utm = lmtest::ProjOracle::run("+proj=utm +zone=" + std::to_string(zone) + south + " +ellps=WGS84",
                                               {{t._FXMIN, t._FYMIN, 0}, {t._FXMAX, t._FYMAX, 0}});
      ASSERT_TRUE(utm);
      const double mx = (*utm)[1][0] - (*utm)[0][0];
      const double my = (*utm)[1][1] - (*utm)[0][1];
      if (mx > 0) {
        EXPECT_EQ(t._FSCHRITTX, std::pow(10.0, std::trunc(std::log10(mx))));
        const double s = (t._FXMAX - t._FXMIN) * t._FSCHRITTX / mx;
        EXPECT_NEAR(t._FSKALAX2 - t._FSKALAX1, s, 1e-9 * (t._FXMAX - t._FXMIN) + 1e-12);
        ++compared;
      }
      if (my > 0) {
        EXPECT_EQ(t._FSCHRITTY, std::pow(10.0, std::trunc(std::log10(my))));
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 50);
}
