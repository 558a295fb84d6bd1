// The estimation, elevation, distance and map-sheet exports through the real
// liblandmath32.so and its catalogue: all are exported, and distanceutm reads the real
// UTM system 3.
#include "landmath32.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The leading 32 and 33 of the eastings are zone numbers, so the points lie in neighbouring zones
// and their raw differences are no distance. Both are turned into longitude and latitude first,
// and distanceinverse on those gives the value to match.
TEST(SharedExports, DistanceUtmOnTheRealCatalogue)
{
    // The UTM positions as geographic coordinates through a transformation, then the
    // inverse problem: the same distance as distanceutm.
    const double E1 = 32500000, N1 = 5800000, E2 = 33420000, N2 = 5900000;
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    ASSERT_EQ(coordtransex(E1, N1, nullptr, 3, 10, 0, 0, &lon1, &lat1, nullptr, 6, 10, 0, 0), 1);
    ASSERT_EQ(coordtransex(E2, N2, nullptr, 3, 10, 0, 0, &lon2, &lat2, nullptr, 6, 10, 0, 0), 1);
    double expected = 0, az1 = 0, az2 = 0, dist = 0;
    ASSERT_EQ(distanceinverse(lon1, lat1, lon2, lat2, &expected, &az1, &az2, 0), 1);
    ASSERT_EQ(distanceutm(E1, N1, E2, N2, &dist, 0), 1);
    EXPECT_NEAR(dist, expected, 1e-6);
    // Ignoring the zones would leave offsets of 80 km and 100 km, about 128 km, and two zero
    // results would agree as well; the bound rules out both.
    EXPECT_GT(dist, 300000);
}

TEST(SharedExports, EveryGroupAnswers)
{
    double dist = 0;
    ASSERT_EQ(distancesphere(0, 0, 90, 0, &dist), 1);
    // A quarter of a great circle: pi / 2 times a radius of 6371221 m.
    EXPECT_DOUBLE_EQ(dist, 10007890.543998508);
    double lon = 0, lat = 0, az = 0;
    // The end point replaces lon and lat and feeds distancegeo, which has to return the 1000 m
    // that went in.
    ASSERT_EQ(distancedirect(13.4, 52.5, 1000, 90, &lon, &lat, &az, 0), 1);
    ASSERT_EQ(distancegeo(13.4, 52.5, lon, lat, &dist, 0), 1);
    EXPECT_NEAR(dist, 1000, 1e-8);
    short s[4] = {};
    ASSERT_EQ(kartgeo2tk(13.45, 52.45, &s[0], &s[1], &s[2], &s[3]), 1);
    EXPECT_EQ(s[0], 3546);
    ASSERT_EQ(karttk2geo(3546, &lon, &lat), 1);
    short s50 = 0, s100 = 0, s200 = 0;
    ASSERT_EQ(karttknum(3546, &s50, &s100, &s200), 1);
    EXPECT_EQ(s200, 3942);
    short h = 0;
    ASSERT_EQ(getelevation30(10, -90, 0, &h), 1);
    EXPECT_EQ(h, 2777);
    // The setters return 1 even for a folder that does not exist; the failure shows only in the
    // queries, after which h reads 9999.
    EXPECT_EQ(setelev03datapath("/nonexistent"), 1);
    EXPECT_EQ(setelev30datapath("/nonexistent"), 1);
    EXPECT_EQ(getelevation03(10, 50, 0, &h), 0);
    EXPECT_EQ(getelevation33(10, 50, 1, &h), 0);
    EXPECT_EQ(h, 9999);
    EXPECT_EQ(convelev03ascii2bin("/nonexistent/tile.asc"), 0);
    const double r[3] = {3, 4, 0};
    double out = 0;
    ASSERT_EQ(gettransresidualrms(r, 1, &out), 1);
    ASSERT_EQ(gettransresidualmax(r, 1, &out), 1);
    ASSERT_EQ(gettransresidualaverage(r, 1, &out), 1);
    // Three points of three coordinates; the target moves only the first coordinate of each by 10,
    // which params[0] must recover.
    const double src[9] = {4e6, 1e6, 4.8e6, 4.1e6, 0.9e6, 4.7e6, 3.9e6, 1.2e6, 4.85e6};
    double tgt[9];
    for (int i = 0; i < 9; ++i)
        tgt[i] = src[i] + (i % 3 == 0 ? 10 : 0);
    double params[7], matrix[9], shift[3], residuals[9];
    ASSERT_EQ(gettranshelmert(src, tgt, 3, 2, params, matrix), 1);
    EXPECT_NEAR(params[0], 10, 1e-6);
    ASSERT_EQ(gettransmolodenski(src, tgt, 3, shift), 1);
    // Needs the params filled by gettranshelmert above.
    ASSERT_EQ(gettransresiduals(src, tgt, residuals, 3, 4, params), 1);
    // Starts at 9 so that the 0 expected below must have been written by the call.
    unsigned found = 9;
    unsigned index[3];
    double deviation[3];
    ASSERT_EQ(gettransoutliers(src, tgt, 3, deviation, index, 3, &found, 0), 1);
    EXPECT_EQ(found, 0u);
}

}  // namespace
