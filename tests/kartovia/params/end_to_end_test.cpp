// Parameters typed into the dialogs reach the main window and the library, and the library then
// converts as PROJ's cct does with the same explicit pipelines, within a millimetre.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kartovia/params/dlgBezugSys.h"
#include "kartovia/params/dlgKoordSys.h"
#include "params_fixture.h"
#include "proj_oracle.h"

namespace kv::params {
namespace {

using testing::ParamsFixture;

constexpr int kGeographic = 6;  // decimal degrees
constexpr int kWgs84 = 10;

TEST(EndToEnd, UserCoordinateSystemsAgainstCct) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  struct Case {
    int place;  // of system 1
    std::vector<std::string> typed;
    std::string pipeline;
  } cases[] = {
      {1, {"9", "0", "500000", "0", "0.9996"}, "+proj=tmerc +lon_0=9 +lat_0=0 +x_0=500000 +y_0=0 +k=0.9996 +ellps=WGS84"},
      {4, {"10", "48", "600000", "200000", "0.99"},
       "+proj=lcc +lon_0=10 +lat_1=48 +lat_0=48 +x_0=600000 +y_0=200000 +k_0=0.99 +ellps=WGS84"},
  };
  const std::vector<lmtest::Triple> points = {{9.5, 50.25, 0}, {7.0, 47.5, 0}, {12.75, 53.0, 0}};
  for (const Case& c : cases) {
    ParamsFixture p;
    auto d = p.open<DLGKOORDSYS>();
    std::vector<std::string> group;
    for (int i = 1; i <= 16; ++i) group.push_back("RADIO" + std::to_string(100 + i));
    ParamsFixture::click(*d, "RADIO" + std::to_string(100 + c.place), group);
    for (std::size_t i = 0; i < c.typed.size(); ++i) ParamsFixture::type(*d, "PAR1" + std::to_string(i + 1), c.typed[i]);
    d->DEACTIVATE();
    ASSERT_EQ(p.fx.w()._NKOORD1, DLGKOORDSYS::typeAt(1, c.place));
    const auto expected = lmtest::ProjOracle::run(c.pipeline, points);
    ASSERT_TRUE(expected);
    for (std::size_t i = 0; i < points.size(); ++i) {
      double x = 0, y = 0;
      std::string text;
      ASSERT_TRUE(p.fx.library.coordtransex(points[i][0], points[i][1], std::nullopt, kGeographic, kWgs84, 0, 0, x, y,
                                            text, 1000, kWgs84, 0, 0))
          << c.pipeline;
      EXPECT_NEAR(x, (*expected)[i][0], 0.001) << c.pipeline;
      EXPECT_NEAR(y, (*expected)[i][1], 0.001) << c.pipeline;
    }
  }
}

TEST(EndToEnd, UserTransitionsAgainstCct) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  const double arcsecPerMicroradian = 180.0 / std::numbers::pi * 3600.0 / 1e6;
  struct Case {
    const char* method;
    bool two;
    std::vector<std::string> set1, set2;
    std::string helmert;
  } cases[] = {
      {"HELMERTFRAME", false, {"100", "-50", "20", "1.5", "-0.5", "0.8", "3"}, {},
       "+x=100 +y=-50 +z=20 +rx=1.5 +ry=-0.5 +rz=0.8 +s=3 +convention=coordinate_frame"},
      {"HELMERTVECTOR", false, {"100", "-50", "20", "1.5", "-0.5", "0.8", "3"}, {},
       "+x=100 +y=-50 +z=20 +rx=1.5 +ry=-0.5 +rz=0.8 +s=3 +convention=position_vector"},
      {"HELMERTISO19111", false, {"100", "-50", "20", "5", "-2", "4", "3"}, {},
       "+x=100 +y=-50 +z=20 +rx=" + std::to_string(5 * arcsecPerMicroradian) + " +ry=" +
           std::to_string(-2 * arcsecPerMicroradian) + " +rz=" + std::to_string(4 * arcsecPerMicroradian) +
           " +s=3 +convention=position_vector"},
      {"HELMERTFRAME", true, {"100", "-50", "20", "1.5", "-0.5", "0.8", "3"}, {"-20", "10", "5", "0.5", "0.5", "-0.3", "-1"},
       "+x=80 +y=-40 +z=25 +rx=2 +ry=0 +rz=0.5 +s=2 +convention=coordinate_frame"},
  };
  const std::vector<lmtest::Triple> points = {{9.0, 50.0, 0}, {-3.5, 40.25, 0}};
  for (const Case& c : cases) {
    ParamsFixture p;
    auto d = p.open<DLGBEZUGSYS>();
    ParamsFixture::click(*d, c.method, {"HELMERTFRAME", "HELMERTVECTOR", "HELMERTISO19111", "MOLODENSKI"});
    if (c.two) ParamsFixture::click(*d, "UEBERGANG2", {"UEBERGANG1", "UEBERGANG2"});
    for (std::size_t i = 0; i < 7; ++i) {
      ParamsFixture::type(*d, DLGBEZUGSYS::editNames()[i], c.set1[i]);
      if (c.two) ParamsFixture::type(*d, DLGBEZUGSYS::editNames()[7 + i], c.set2[i]);
    }
    d->DEACTIVATE();
    // Both user ellipsoids are WGS 84 (the main window's defaults).
    const auto expected = lmtest::ProjOracle::run(
        "+proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert " + c.helmert +
            " +step +inv +proj=cart +ellps=WGS84",
        points);
    ASSERT_TRUE(expected);
    for (std::size_t i = 0; i < points.size(); ++i) {
      double x = 0, y = 0;
      std::string text;
      ASSERT_TRUE(p.fx.library.coordtransex(points[i][0], points[i][1], std::nullopt, kGeographic, 1000, 0, 0, x, y,
                                            text, kGeographic, 1150, 0, 0))
          << c.helmert;
      // 1e-8 degrees is about a millimetre.
      EXPECT_NEAR(x, (*expected)[i][0], 1e-8) << c.helmert;
      EXPECT_NEAR(y, (*expected)[i][1], 1e-8) << c.helmert;
    }
  }
}

}  // namespace
}  // namespace kv::params
