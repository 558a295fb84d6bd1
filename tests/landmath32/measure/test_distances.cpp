// The distance exports: the sphere, the inverse and direct problems against
// GeographicLib's GeodSolve, where Vincenty's iteration gives up, the argument checks,
// the longitude difference of a whole turn, distanceutm against PROJ and GeodSolve.
#include "geod_oracle.h"
#include "landmath32.h"
#include "lm_transform.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <utility>

using namespace lmtest;

namespace {

constexpr int kBessel = ref::dhdn;   // ellipsoid 1: Bessel 1841

struct Ellipsoid {
    double a = 0, f = 0;
};

// Takes the axes from the library itself, so that the oracle computes on the ellipsoid under test
// and a difference in results cannot come from different constants. A failed lookup is recorded
// with EXPECT, since ASSERT cannot leave a function that returns a value.
Ellipsoid axes(int ell)
{
    double a = 0, b = 0;
    EXPECT_EQ(getellsource(ell, &a, &b), 1);
    return {a, (a - b) / a};
}

// Difference of two azimuths [deg], across north.
double azimuthDifference(double x, double y) { return std::fabs(std::remainder(x - y, 360.0)); }

// The sideways offset [m] at distance dist that two azimuths make.
double sideways(double dist, double x, double y) { return dist * azimuthDifference(x, y) / 57.29577951308232; }

// The start values of -1 are ones that a finished call does not leave behind: distances and
// azimuths are 0 or more, and the refusals tested below set them to 0.
struct Inverse {
    int rc = -1;
    int error = 0;
    double dist = -1, az1 = -1, az2 = -1;
};

Inverse inverse(double lon1, double lat1, double lon2, double lat2, int ell)
{
    Inverse r;
    r.rc = distanceinverse(lon1, lat1, lon2, lat2, &r.dist, &r.az1, &r.az2, ell);
    r.error = r.rc ? 0 : lm::state().error.code;
    return r;
}

class Distances : public TransformTest {};

// The expected lengths fix the radius: a half turn of 20015781.088 m divided by pi is about
// 6371221 m. The way from pole to pole is as long as the one along the equator, as on a sphere.
// Coincident points expect 0, where the arc cosine of a value above 1 would give NaN.
TEST_F(Distances, SphereGreatCircles)
{
    const struct {
        double lon1, lat1, lon2, lat2, dist;
    } rows[] = {
        {0, 0, 90, 0, 10007890.543998508},
        {0, 0, 180, 0, 20015781.087997016},
        {0, 90, 0, -90, 20015781.087997016},
        // Coincident points: the cosine of the angle rounds above 1 at some latitudes.
        {13.4, 52.5, 13.4, 52.5, 0},
        {-71.1, 42.3, -71.1, 42.3, 0},
        {7, 45, 7, 45, 0},
    };
    for (const auto& r : rows) {
        double dist = -1;
        ASSERT_EQ(distancesphere(r.lon1, r.lat1, r.lon2, r.lat2, &dist), 1) << r.lon1 << " " << r.lat1;
        EXPECT_DOUBLE_EQ(dist, r.dist) << r.lon1 << " " << r.lat1 << " -> " << r.lon2 << " " << r.lat2;
    }
}

// Pairs of positions from a few centimetres to 19,900 km, and the sideways offset [m]
// at the far end that Vincenty's azimuths may make (its series are truncated).
struct Pair {
    double lon1, lat1, lon2, lat2, sideways;
};
// The tolerances follow the geometry and not just the length: lines along a meridian or the
// equator keep 1e-6 m even over 160 or 170 degrees, while the row nearest the antipode is allowed
// 5e-3 m.
const Pair kPairs[] = {
    {13.4, 52.5, 13.400001, 52.500001, 1e-6},
    {13.4, 52.5, 13.41, 52.51, 1e-5},
    {6.1, 50.8, 14.9, 54.2, 1e-5},
    {-74.0, 40.7, 2.35, 48.86, 1e-4},
    {151.2, -33.9, -0.13, 51.5, 3e-4},
    {-179.5, 10, 179.5, -10, 1e-5},   // across the antimeridian
    {0, 89.9, 180, 89.9, 1e-6},       // over the pole
    {10, -80, 10, 80, 1e-6},          // along a meridian
    {0, 0, 170, 0, 1e-6},             // along the equator
    {-60, -30, 100, 25, 3e-4},
    {20, 0, 40, 0.000001, 1e-6},
    {0, 0, 178, 1, 5e-3},             // 2 degrees from the antipode
    {-120, 60, 45, -55, 3e-4},
    {5, -89.5, -175, -89.5, 1e-6},
};

TEST_F(Distances, InverseAgreesWithGeodSolve)
{
    std::string why;
    if (!GeodOracle::available(&why))
        GTEST_SKIP() << why;
    for (int ell : {0, kBessel}) {
        // Number 0 means ellipsoid 10 in the distance calls, which EllipsoidNumbers checks; the
        // axes are therefore looked up under 10.
        const Ellipsoid e = axes(ell == 0 ? 10 : ell);
        std::vector<std::array<double, 4>> rows;
        // The table holds longitude first, GeodSolve reads latitude first.
        for (const Pair& p : kPairs)
            rows.push_back({p.lat1, p.lon1, p.lat2, p.lon2});
        const auto expected = GeodOracle::inverse(e.a, e.f, rows);
        ASSERT_TRUE(expected) << "GeodSolve failed";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Pair& p = kPairs[i];
            const Inverse r = inverse(p.lon1, p.lat1, p.lon2, p.lat2, ell);
            const auto& g = (*expected)[i];
            ASSERT_EQ(r.rc, 1) << "row " << i << " error " << r.error;
            EXPECT_NEAR(r.dist, g[2], 1e-4) << "ellipsoid " << ell << " row " << i;
            // Azimuths as the sideways offset they make at the other end.
            EXPECT_LT(sideways(r.dist, r.az1, g[0]), p.sideways) << "ellipsoid " << ell << " row " << i;
            // The library's second azimuth looks back to the start, GeodSolve's looks onward,
            // hence the 180 degrees. From (10, 10) due north to (10, 20) GeodSolve gives 0 where
            // the library gives 180.
            EXPECT_LT(sideways(r.dist, r.az2, g[1] + 180), p.sideways) << "ellipsoid " << ell << " row " << i;
            EXPECT_TRUE(r.az1 >= 0 && r.az1 < 360 && r.az2 >= 0 && r.az2 < 360) << "row " << i;
            double dist = -1;
            ASSERT_EQ(distancegeo(p.lon1, p.lat1, p.lon2, p.lat2, &dist, ell), 1);
            EXPECT_EQ(dist, r.dist) << "row " << i;
        }
    }
}

// The starts include crossings of the antimeridian, a line over the pole and one of 40,000 km,
// about once round the earth, which ends near its start.
TEST_F(Distances, DirectAgreesWithGeodSolve)
{
    std::string why;
    if (!GeodOracle::available(&why))
        GTEST_SKIP() << why;
    const struct {
        double lon, lat, dist, az;
    } starts[] = {
        {13.4, 52.5, 0.5, 45},        {13.4, 52.5, 1000, 0},         {13.4, 52.5, 250000, 123.4},
        {-74, 40.7, 5850000, 53.9},   {151.2, -33.9, 17000000, 319}, {179.9, 10, 500000, 90},
        {-179.9, -10, 500000, 270},   {0, 0, 19000000, 30},          {0, 89, 300000, 0},
        {10, -80, 17000000, 0.001},   {0, 0, 10000000, 90},          {100, 20, 40000000, 200},
        {-45, 30, 1234567.891, 359.9},
    };
    for (int ell : {0, kBessel}) {
        const Ellipsoid e = axes(ell == 0 ? 10 : ell);
        std::vector<std::array<double, 4>> rows;
        // GeodSolve's direct rows are latitude, longitude, azimuth, distance, while
        // distancedirect() takes longitude, latitude, distance, azimuth.
        for (const auto& s : starts)
            rows.push_back({s.lat, s.lon, s.az, s.dist});
        const auto expected = GeodOracle::direct(e.a, e.f, rows);
        ASSERT_TRUE(expected) << "GeodSolve failed";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& s = starts[i];
            double lon2 = 0, lat2 = 0, az2 = 0;
            ASSERT_EQ(distancedirect(s.lon, s.lat, s.dist, s.az, &lon2, &lat2, &az2, ell), 1) << "row " << i;
            const auto& g = (*expected)[i];
            EXPECT_LT(metresLat(lat2 - g[0]), 1e-4) << "ellipsoid " << ell << " row " << i;
            // The remainder folds a whole turn away, so that 180 against -180 counts as 0 and not
            // as 360 degrees. The expected latitude is passed along because a degree of longitude
            // shrinks towards the poles.
            EXPECT_LT(metresLon(std::remainder(lon2 - g[1], 360.0), g[0]), 1e-4) << "ellipsoid " << ell << " row " << i;
            EXPECT_TRUE(lon2 >= -180 && lon2 <= 180) << "row " << i << " lon " << lon2;
            // The same turn by 180 degrees as in the inverse test. Over 19,000 km the tolerance of
            // 1e-4 m leaves the azimuth about 3e-10 degrees.
            EXPECT_LT(sideways(s.dist, az2, g[2] + 180), 1e-4) << "ellipsoid " << ell << " row " << i;
            // The direct problem's back azimuth lies in (0, 360], unlike the inverse azimuths,
            // which lie in [0, 360): due north is 360 here and 0 there.
            EXPECT_TRUE(az2 > 0 && az2 <= 360) << "row " << i;
        }
    }
}

TEST_F(Distances, VincentyGivesUpNearTheAntipode)
{
    // GeodSolve solves these; Vincenty's lambda does not settle within 19 passes for
    // end points within about 1.9 degrees of the antipode of a start near the equator
    // (1.4 degrees from 30 degrees latitude, 0.6 from 60 degrees).
    const double rows[][4] = {
        {0, 0, 179.8, 0.1},
        {0, 0, 179.9, 0},
        {10, -0.2, -170.3, 0.25},
        {0, 30, 179.5, -29.8},
        {0, 60, 180, -60},
        {0, 0, 180, 0},
    };
    setlanguage(2);
    for (const auto& p : rows) {
        const Inverse r = inverse(p[0], p[1], p[2], p[3], 0);
        EXPECT_EQ(r.rc, 0) << p[2] << " " << p[3];
        EXPECT_EQ(r.error, 104) << p[2] << " " << p[3];
        // The helper starts dist at -1, so 0 shows that the failing call wrote it.
        EXPECT_EQ(r.dist, 0) << "outputs stay 0";
        EXPECT_EQ(errorText(), "Calculation inside the function vincInverse() not plausible");
    }
}

TEST_F(Distances, CoincidentPointsAndWholeTurns)
{
    // Longitudes that differ by 360 name one point, -170 and 190 for instance. Such a pair must
    // succeed with distance 0 and both azimuths 0, just like two equal positions.
    const double rows[][4] = {
        {13.4, 52.5, 13.4, 52.5},
        {-180, 0, 180, 0},    // the same point: no error for +360 ...
        {180, 0, -180, 0},    // ... nor for -360
        {-170, 20, 190, 20},
        {190, -20, -170, -20},
    };
    for (const auto& p : rows) {
        const Inverse r = inverse(p[0], p[1], p[2], p[3], 0);
        ASSERT_EQ(r.rc, 1) << p[0] << " -> " << p[2] << " error " << r.error;
        EXPECT_EQ(r.dist, 0) << p[0] << " -> " << p[2];
        EXPECT_EQ(r.az1, 0);
        EXPECT_EQ(r.az2, 0);
    }
    // A whole turn more or less changes nothing at all.
    const Inverse plain = inverse(-170, 20, 10, 30, 0);
    // The longitude differences are 10 - (-170) = 180 and 10 - 190 = -180, the same line over the
    // pole, so the results are compared for equality and without a tolerance.
    const Inverse turned = inverse(190, 20, 10, 30, 0);
    ASSERT_EQ(plain.rc, 1);
    ASSERT_EQ(turned.rc, 1);
    EXPECT_EQ(plain.dist, turned.dist);
    EXPECT_EQ(plain.az1, turned.az1);
}

TEST_F(Distances, ChecksWhileAreaChecksAreOn)
{
    const double nan = std::nan("");
    // Rows with two wrong arguments fix the order of the checks: (181, 91) reports the longitude,
    // 101, and latitude 91 with azimuth 361 reports the latitude, 102. A null text means that the
    // text is not compared.
    const struct {
        double lon, lat, az;
        int error;
        const char* text;
    } rows[] = {
        {181, 50, 10, 101, "Coordinate outside the range of longitude -180 to 180 degrees"},
        {nan, 50, 10, 101, "Coordinate outside the range of longitude -180 to 180 degrees"},
        {10, -90.5, 10, 102, "Coordinate outside the range of latitude -90 to 90 degrees"},
        {181, 91, 10, 101, nullptr},   // longitudes first
        {10, 50, 360.5, 100, "Bearing outside the range of 0 to 360 degrees"},
        {10, 50, -0.5, 100, nullptr},
        {10, 91, 361, 102, nullptr},   // then latitudes, then the azimuth
    };
    setlanguage(2);
    setcoordarea(1);
    for (const auto& r : rows) {
        double lon2 = -1, lat2 = -1, az2 = -1;
        EXPECT_EQ(distancedirect(r.lon, r.lat, 1000, r.az, &lon2, &lat2, &az2, 0), 0) << r.lon << " " << r.lat;
        EXPECT_EQ(lm::state().error.code, r.error) << r.lon << " " << r.lat << " " << r.az;
        EXPECT_TRUE(lon2 == 0 && lat2 == 0 && az2 == 0) << "outputs are set to 0 first";
        const std::string text = errorText();
        if (r.text) {
            EXPECT_EQ(text, r.text);
        }
    }
    double dist = -1;
    EXPECT_EQ(distancegeo(10, 50, 10, 91, &dist, 0), 0);
    EXPECT_EQ(lm::state().error.code, 102);
    EXPECT_EQ(distancesphere(-181, 50, 10, 50, &dist), 0);
    EXPECT_EQ(lm::state().error.code, 101);
    double az1 = 0, az2 = 0;
    // With checks on, 190 is refused although it names the same meridian as -170. The same call
    // succeeds further down, once the checks are off.
    EXPECT_EQ(distanceinverse(10, 50, 190, 50, &dist, &az1, &az2, 0), 0);
    EXPECT_EQ(lm::state().error.code, 101);

    // Checks off: the same arguments are computed.
    setcoordarea(0);
    double lon2 = 0, lat2 = 0;
    EXPECT_EQ(distancedirect(10, 50, 1000, 360.5, &lon2, &lat2, &az2, 0), 1);
    EXPECT_EQ(distancedirect(181, 50, 1000, 10, &lon2, &lat2, &az2, 0), 1);
    EXPECT_EQ(distanceinverse(10, 50, 190, 50, &dist, &az1, &az2, 0), 1);
    // ... but a position that is not a number is no position.
    const double inf = INFINITY;
    // With checks off a NaN or infinite position gives 6. With checks on, the table above expects
    // 101 for a NaN longitude, so the code depends on whether the area check sees it first.
    EXPECT_EQ(distancesphere(10, nan, 11, 50, &dist), 0);
    EXPECT_EQ(lm::state().error.code, 6);
    EXPECT_EQ(distancegeo(inf, 50, 11, 50, &dist, 0), 0);
    EXPECT_EQ(lm::state().error.code, 6);
    EXPECT_EQ(distanceinverse(10, 50, 11, -inf, &dist, &az1, &az2, 0), 0);
    EXPECT_EQ(lm::state().error.code, 6);
    EXPECT_EQ(distancedirect(nan, 50, 1000, 10, &lon2, &lat2, &az2, 0), 0);
    EXPECT_EQ(lm::state().error.code, 6);
}

// Without any distance the end is the start and the back azimuth is az + 180, brought into (0,
// 360]: 270 gives 450 - 360 = 90, while 180 gives 360 and not 0.
TEST_F(Distances, DirectWithDistanceZeroTurnsTheAzimuthAround)
{
    const struct {
        double az, back;
    } rows[] = {{0, 180}, {45, 225}, {180, 360}, {270, 90}, {359, 179}};
    for (const auto& r : rows) {
        double lon2 = 0, lat2 = 0, az2 = 0;
        ASSERT_EQ(distancedirect(13.4, 52.5, 0, r.az, &lon2, &lat2, &az2, 0), 1);
        EXPECT_NEAR(lon2, 13.4, 1e-12) << r.az;
        EXPECT_NEAR(lat2, 52.5, 1e-12) << r.az;
        EXPECT_NEAR(az2, r.back, 1e-9) << r.az;
    }
}

TEST_F(Distances, BackAzimuthsStayInTheirRanges)
{
    // Over the pole heading south: the way back is due north, 360 (also from -0).
    for (const double az : {0.0, -0.0}) {
        // From latitude 80 the pole is 10 degrees, about 1117 km, away. The remaining distance
        // runs down the opposite meridian, 10 - 180 = -170.
        double lon2 = 0, lat2 = 0, az2 = 0;
        ASSERT_EQ(distancedirect(10, 80, 3000000, az, &lon2, &lat2, &az2, 0), 1);
        EXPECT_NEAR(lon2, -170, 1e-9) << az;
        EXPECT_EQ(az2, 360) << az;
    }
    // Inverse azimuths are below 360.
    const Inverse r = inverse(10, 10, 10, 20, 0);
    ASSERT_EQ(r.rc, 1);
    EXPECT_TRUE(r.az1 >= 0 && r.az1 < 360) << r.az1;
    EXPECT_NEAR(r.az2, 180, 1e-9);
}

TEST_F(Distances, DirectWithInputThatIsNotANumberEnds)
{
    // The sigma iteration of such input never settles; it must end with an error.
    const double nan = std::nan("");
    const double inf = INFINITY;
    // A distance or azimuth that is not finite passes the position check and fails in the
    // iteration, so the code is 104 and not 6.
    for (const double dist : {nan, inf}) {
        double lon2 = -1, lat2 = -1, az2 = -1;
        EXPECT_EQ(distancedirect(13.4, 52.5, dist, 10, &lon2, &lat2, &az2, 0), 0) << dist;
        EXPECT_EQ(lm::state().error.code, 104);
        EXPECT_EQ(lm::state().error.routine, "vincDirect()");
        EXPECT_TRUE(lon2 == 0 && lat2 == 0 && az2 == 0);
    }
    double lon2 = -1, lat2 = -1, az2 = -1;
    EXPECT_EQ(distancedirect(13.4, 52.5, 1000, inf, &lon2, &lat2, &az2, 0), 0);
    EXPECT_EQ(lm::state().error.code, 104);
}

TEST_F(Distances, EllipsoidNumbers)
{
    Inverse zero = inverse(6.1, 50.8, 14.9, 54.2, 0);
    Inverse ten = inverse(6.1, 50.8, 14.9, 54.2, 10);
    ASSERT_EQ(zero.rc, 1);
    EXPECT_EQ(zero.dist, ten.dist);
    EXPECT_EQ(zero.az1, ten.az1);
    EXPECT_EQ(zero.az2, ten.az2);
    // 1000 is the user source ellipsoid (here Bessel's axes).
    ASSERT_EQ(setuserellsource(kBessel, 0, 0), 1);
    // Set up from an ellipsoid number with both axes given as 0, the user ellipsoid must reproduce
    // Bessel's distance to the last bit.
    const Inverse user = inverse(6.1, 50.8, 14.9, 54.2, 1000);
    const Inverse bessel = inverse(6.1, 50.8, 14.9, 54.2, kBessel);
    ASSERT_EQ(user.rc, 1);
    EXPECT_EQ(user.dist, bessel.dist);
    // Keeps the equalities above from passing if the ellipsoid number were simply ignored.
    EXPECT_NE(user.dist, zero.dist);
    // Only the low 16 bits count.
    EXPECT_EQ(inverse(6.1, 50.8, 14.9, 54.2, 65536 + 10).dist, ten.dist);
    // Number 998 names no ellipsoid here, which is error 11 and not a fallback to the default.
    const Inverse unknown = inverse(6.1, 50.8, 14.9, 54.2, 998);
    EXPECT_EQ(unknown.rc, 0);
    EXPECT_EQ(unknown.error, 11);
}

TEST_F(Distances, MissingResultPointers)
{
    double d = 0;
    EXPECT_EQ(distancesphere(0, 0, 1, 1, nullptr), 0);
    EXPECT_EQ(lm::state().error.code, 103);
    EXPECT_EQ(distanceinverse(0, 0, 1, 1, &d, nullptr, &d, 0), 0);
    EXPECT_EQ(lm::state().error.code, 103);
    EXPECT_EQ(distancedirect(0, 0, 1, 1, &d, &d, nullptr, 0), 0);
    EXPECT_EQ(distanceutm(32500000, 0, 32600000, 0, nullptr, 0), 0);
    // The detail of error 103 is the size in bytes of the missing result, here one double.
    EXPECT_EQ(lm::state().error.detail, static_cast<int>(sizeof(double)));
}

// UTM positions (zone-prefixed eastings) through PROJ's inverse UTM, then GeodSolve.
TEST_F(Distances, UtmAgreesWithProjAndGeodSolve)
{
    std::string why;
    if (!ProjOracle::available(&why) || !GeodOracle::available(&why))
        GTEST_SKIP() << why;
    const struct {
        double E1, N1, E2, N2;
    } rows[] = {
        {32500000, 5800000, 32510000, 5810000},
        {32390000, 5500000, 33410000, 5900000},   // two zones
        {1499999, 2000000, 1700000, 2100000},     // zone 1 west of its central meridian
        {60300000, -1000000, 60600000, -900000},  // south of the equator in northern northings
        {33650000, 6600000, 32350000, 6650000},
    };
    // One cct run per zone.
    std::map<int, std::vector<Triple>> byZone;
    // The millions of the easting are the zone: 32500000 is zone 32 with easting 500000, and
    // 1499999 is zone 1 with 499999, one metre west of the central meridian. fmod strips the zone,
    // which PROJ takes as a parameter instead.
    for (const auto& r : rows)
        for (const auto& [E, N] : {std::pair{r.E1, r.N1}, std::pair{r.E2, r.N2}})
            byZone[static_cast<int>(E / 1e6)].push_back({std::fmod(E, 1e6), N, 0});
    std::map<int, std::vector<Triple>> geographic;
    for (const auto& [zone, points] : byZone) {
        const auto geo = ProjOracle::run("+proj=utm +zone=" + std::to_string(zone) + " +ellps=WGS84", points, true);
        ASSERT_TRUE(geo) << "cct failed";
        geographic[zone] = *geo;
    }
    // Each zone has its own read position. The loop below visits the points in the order in which
    // they were filed, so the first point of the second row takes index 2 of zone 32, after the
    // two points of the first row.
    std::map<int, std::size_t> next;
    std::vector<std::array<double, 4>> oracleRows;
    for (const auto& r : rows) {
        const Triple& p1 = geographic[static_cast<int>(r.E1 / 1e6)][next[static_cast<int>(r.E1 / 1e6)]++];
        const Triple& p2 = geographic[static_cast<int>(r.E2 / 1e6)][next[static_cast<int>(r.E2 / 1e6)]++];
        oracleRows.push_back({p1[1], p1[0], p2[1], p2[0]});
    }
    // The sides must share one ellipsoid: WGS84 in PROJ, 10 here and 0 in the call below.
    const Ellipsoid e = axes(10);
    const auto expected = GeodOracle::inverse(e.a, e.f, oracleRows);
    ASSERT_TRUE(expected) << "GeodSolve failed";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        double dist = -1;
        ASSERT_EQ(distanceutm(r.E1, r.N1, r.E2, r.N2, &dist, 0), 1) << "row " << i << " error " << lm::state().error.code;
        EXPECT_NEAR(dist, (*expected)[i][2], 1e-4) << "row " << i;
    }
}

TEST_F(Distances, UtmEastingsMustCarryAZoneOfOneToSixty)
{
    // 999999.99 would be zone 0 and 61000000 zone 61, both just outside the range. The accepted
    // limits, 1000000 and 60999999, are tried further down.
    const double rows[] = {999999.99, -32500000, 0, 61000000, 60999999.0 + 1.0, std::nan("")};
    for (const double E : rows) {
        double dist = -1;
        EXPECT_EQ(distanceutm(E, 5000000, 32500000, 5000000, &dist, 0), 0) << E;
        EXPECT_EQ(lm::state().error.code, 6) << E;
        EXPECT_EQ(dist, 0);
        EXPECT_EQ(distanceutm(32500000, 5000000, E, 5000000, &dist, 0), 0) << E;
        EXPECT_EQ(lm::state().error.code, 6) << E;
    }
    double dist = -1;
    EXPECT_EQ(distanceutm(1000000, 0, 60999999, 0, &dist, 0), 1);
    // Area checks do not change that.
    setcoordarea(1);
    // Still code 6 with the area checks on, not one of their codes 101 or 102.
    EXPECT_EQ(distanceutm(999999, 0, 32500000, 0, &dist, 0), 0);
    EXPECT_EQ(lm::state().error.code, 6);
}

TEST_F(Distances, UtmLeavesTheTransformationsConstantsAlone)
{
    // A transformation from UTM, distanceutm on another ellipsoid, the transformation
    // again: same bits, with caching on.
    const Side utm{sys::utm, ref::wgs84}, geo{sys::degrees, ref::wgs84};
    const Outcome first = ex(32500000, 5800000, utm, geo);
    ASSERT_EQ(first.rc, 1);
    double besselDist = 0, wgsDist = 0;
    // Bessel here, while the transformation uses WGS 84: constants shared between the two and left
    // changed would alter the second outcome.
    ASSERT_EQ(distanceutm(32500000, 5800000, 32600000, 5900000, &besselDist, kBessel), 1);
    const Outcome second = ex(32500000, 5800000, utm, geo);
    EXPECT_EQ(first, second);
    ASSERT_EQ(distanceutm(32500000, 5800000, 32600000, 5900000, &wgsDist, 0), 1);
    EXPECT_NE(besselDist, wgsDist);
    double again = 0;
    // A Bessel call straight after one on WGS 84 must not reuse the constants of that call.
    ASSERT_EQ(distanceutm(32500000, 5800000, 32600000, 5900000, &again, kBessel), 1);
    EXPECT_EQ(again, besselDist);
}

}  // namespace
