// Whole conversions through the driver against the equivalent explicit PROJ pipeline:
// Gauss-Krueger zone 3 on DHDN to UTM zone 32 on ETRS89 with the published Helmert set
// (position-vector convention in PROJ, reversed rotations in our catalogue), 2D and 3D.
#include "lm_transform.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace lmtest;

namespace {

class Chain : public TransformTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!ProjOracle::available(&why))
            GTEST_SKIP() << why;
        TransformTest::SetUp();
    }
};

const char* const kGkToUtm =
    "+proj=pipeline +step +inv +proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel +step +proj=cart +ellps=bessel "
    "+step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 +convention=position_vector "
    "+step +inv +proj=cart +ellps=GRS80 +step +proj=utm +zone=32 +ellps=GRS80";

TEST_F(Chain, GaussKruegerDhdnToUtmEtrs89)
{
    // Projected points of zone 3 (PROJ makes them from a geographic grid on Bessel).
    std::vector<Triple> geo;
    for (double lon = 6.5; lon <= 11.5; lon += 0.5)
        for (double lat = 47.5; lat <= 55; lat += 0.75)
            geo.push_back({lon, lat, 0});
    const auto gk = ProjOracle::run("+proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel", geo);
    ASSERT_TRUE(gk);
    std::vector<Triple> in = *gk;
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i][2] = (i % 5) * 300.0;   // heights for the 3D run
    const auto expected = ProjOracle::run(kGkToUtm, in);
    const auto flat = ProjOracle::run(kGkToUtm, *gk);   // 2D: points on the ellipsoid
    ASSERT_TRUE(expected);
    ASSERT_TRUE(flat);
    double worst2d = 0, worst3d = 0, worstH = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Triple& p = in[i];
        const Triple& e = (*expected)[i];
        // Source zone automatic from the prefix, target zone 32 without prefix.
        const Outcome o2 = ex(p[0], p[1], {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1});
        const Outcome o3 = ex3d(p[0], p[1], p[2], {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1});
        ASSERT_EQ(o2.rc, 1) << o2;
        ASSERT_EQ(o3.rc, 1) << o3;
        const double d2 = std::hypot(o2.x - (*flat)[i][0], o2.y - (*flat)[i][1]);
        const double d3 = std::hypot(o3.x - e[0], o3.y - e[1]);
        worst2d = std::max(worst2d, d2);
        worst3d = std::max(worst3d, d3);
        worstH = std::max(worstH, std::fabs(o3.h - e[2]));
        EXPECT_LE(d2, 1e-4) << "2D at " << p[0] << " " << p[1];
        EXPECT_LE(d3, 1e-4) << "3D at " << p[0] << " " << p[1];
        EXPECT_LE(std::fabs(o3.h - e[2]), 2e-5) << "height at " << p[0] << " " << p[1];
    }
    std::cout << "Gauss-Krueger 3/DHDN -> UTM 32/ETRS89: worst 2D " << worst2d * 1000 << " mm, 3D " << worst3d * 1000
              << " mm, height " << worstH * 1000 << " mm\n";
}

TEST_F(Chain, GeographicWgs84ToUtm32)
{
    std::vector<Triple> geo;
    for (double lon = 6; lon <= 12; lon += 0.5)
        for (double lat = 0; lat <= 84; lat += 6)
            geo.push_back({lon, lat, 0});
    const auto expected = ProjOracle::run("+proj=utm +zone=32 +ellps=WGS84", geo);
    ASSERT_TRUE(expected);
    double worst = 0;
    for (std::size_t i = 0; i < geo.size(); ++i) {
        const Outcome o = ex(geo[i][0], geo[i][1], {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 32, 1});
        ASSERT_EQ(o.rc, 1) << o;
        const double d = std::hypot(o.x - (*expected)[i][0], o.y - (*expected)[i][1]);
        worst = std::max(worst, d);
        EXPECT_LE(d, 1e-4) << geo[i][0] << " " << geo[i][1];
    }
    std::cout << "geographic WGS 84 -> UTM 32: worst " << worst * 1000 << " mm\n";
}

}  // namespace
