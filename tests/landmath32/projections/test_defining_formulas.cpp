// The two types without a direct PROJ equivalent against their defining formulas: the
// stereographic mapping on the transverse Mercator (type 8) as PROJ's transverse
// Mercator followed by the tangent map N + iE = k0 2R tan((Y + iX) / 2R), and on a sphere
// as PROJ's stereographic; the framed transverse Mercator (type 11) as PROJ's transverse
// Mercator about the frame's middle followed by the linear map of the projected corners.
// Also the geocentric coordinates (type 116) against PROJ's cart in 3D.
#include "projection_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace lmtest;

namespace {

class DefiningFormulas : public TransformTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!ProjOracle::available(&why))
            GTEST_SKIP() << why;
        TransformTest::SetUp();
    }
};

constexpr double kRho = 57.29577951308232;
const Side bessel{sys::degrees, ref::dhdn};
const Side wgs84{sys::degrees, ref::wgs84};

TEST_F(DefiningFormulas, StereographicOnTheTransverseMercatorIsItsTangentMap)
{
    // System 333: the origin of RD New on Bessel, k0 0.9999079, FE 155000, FN 463000.
    const double lon0 = 5.387638888889, lat0 = 52.156160555556, k0 = 0.9999079, FE = 155000, FN = 463000;
    const double a = 6377397.155, f = 1 / 299.1528128, e2 = f * (2 - f);
    const double s0 = std::sin(lat0 / kRho);
    const double R = a * std::sqrt(1 - e2) / (1 - e2 * s0 * s0);
    const auto points = lonLatGrid(3.2, 7.6, 50.7, 53.6, 8);
    const std::string tmerc = "+proj=tmerc +lat_0=52.156160555556 +lon_0=5.387638888889 +k=1 +x_0=0 +y_0=0 +ellps=bessel";
    const auto xy = ProjOracle::run(tmerc, points);
    ASSERT_TRUE(xy) << tmerc;
    Worst forward, inverse, trip;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double X = (*xy)[i][0] / R, Y = (*xy)[i][1] / R;
        const double K = std::cos(Y) + std::cosh(X);
        const double E = FE + k0 * 2 * R * std::sinh(X) / K, N = FN + k0 * 2 * R * std::sin(Y) / K;
        const std::string where = at(points[i][0], points[i][1]);
        const Outcome o = ex(points[i][0], points[i][1], bessel, {333, ref::dhdn});
        ASSERT_EQ(o.rc, 1) << o;
        forward.add(std::hypot(o.x - E, o.y - N), where);
        const Outcome back = ex(E, N, {333, ref::dhdn}, bessel);
        ASSERT_EQ(back.rc, 1) << back;
        inverse.add(groundMetres(back.x, back.y, points[i][0], points[i][1]), where);
        const Outcome again = ex(o.x, o.y, {333, ref::dhdn}, bessel);
        trip.add(groundMetres(again.x, again.y, points[i][0], points[i][1]), where);
    }
    std::printf("type 8 against tmerc + tangent map: forward %.3g mm (%s), inverse %.3g mm (%s), round trip %.3g mm\n",
                forward.metres * 1000, forward.where.c_str(), inverse.metres * 1000, inverse.where.c_str(),
                trip.metres * 1000);
    EXPECT_LE(forward.metres, 1e-5) << forward.where;
    EXPECT_LE(inverse.metres, 1e-5) << inverse.where;
    EXPECT_LE(trip.metres, 1e-5) << trip.where;

    // The origin maps to the false origin, where the scale is k0 along the meridian.
    const Outcome origin = ex(lon0, lat0, bessel, {333, ref::dhdn});
    EXPECT_NEAR(origin.x, FE, 1e-9);
    EXPECT_NEAR(origin.y, FN, 1e-9);
    const double d = 1e-4;   // degrees
    const Outcome north = ex(lon0, lat0 + d, bessel, {333, ref::dhdn});
    const Outcome south = ex(lon0, lat0 - d, bessel, {333, ref::dhdn});
    const double rho0 = a * (1 - e2) / std::pow(1 - e2 * s0 * s0, 1.5);
    EXPECT_NEAR((north.y - south.y) / (2 * d / kRho * rho0), k0, 1e-9);
}

TEST_F(DefiningFormulas, StereographicOnTheTransverseMercatorOfASphereIsTheObliqueStereographic)
{
    // System 334 on the sphere of 6371 km: n = 0, so the series vanish.
    const auto points = lonLatGrid(6, 14, 42, 48, 8);   // within 400 km: the inverse tangent series ends at w^7
    const Agreement a =
        checkAgainstProj("type 8 on a sphere", {334, 31},
                         "+proj=stere +lat_0=45 +lon_0=10 +k_0=0.9999 +x_0=1000 +y_0=2000 +R=6371000", points, 1e-7,
                         1e-5, 1e-5);
    std::printf("type 8 on a sphere against stere: forward %.3g mm, inverse %.3g mm, round trip %.3g mm\n",
                a.forward.metres * 1000, a.inverse.metres * 1000, a.roundTrip.metres * 1000);
}

TEST_F(DefiningFormulas, StereographicOnTheTransverseMercatorRoundTripsFarOut)
{
    // Forward followed by inverse within 100 km of the origin well below a millimetre, and
    // still below one at 400 km.
    const double lon0 = 5.387638888889, lat0 = 52.156160555556;
    for (const auto& [reach, tolerance] : std::vector<std::pair<double, double>>{{0.9, 1e-5}, {3.6, 1e-3}}) {
        Worst trip;
        for (const Triple& p : lonLatGrid(lon0 - reach * 1.6, lon0 + reach * 1.6, lat0 - reach, lat0 + reach, 6)) {
            const Outcome o = ex(p[0], p[1], bessel, {333, ref::dhdn});
            const Outcome back = ex(o.x, o.y, {333, ref::dhdn}, bessel);
            ASSERT_EQ(o.rc + back.rc, 2);
            trip.add(groundMetres(back.x, back.y, p[0], p[1]), at(p[0], p[1]));
        }
        std::printf("type 8 round trip within %.1f degrees of the origin: %.3g mm\n", reach, trip.metres * 1000);
        EXPECT_LE(trip.metres, tolerance) << trip.where;
    }
}

// The framed transverse Mercator of user system 1 (resolved to 1011) on WGS 84.
struct Frame {
    double lon1, lat1, lon2, lat2, x1, y1, x2, y2;
};

int defineFrame(const Frame& f)
{
    return setusercoordsys1(11, f.lon1, f.lat1, f.lon2, f.lat2, f.x1, f.y1, f.x2, f.y2);
}

const Side user{1000, ref::wgs84};

TEST_F(DefiningFormulas, FramedTransverseMercatorIsTheLinearMapOfTheProjectedFrame)
{
    const Frame frames[] = {
        {-1, 50, 1, 51, 0, 0, 1000, 800},          // the example of a sheet
        {6, 47, 9, 48.5, 0, 4800, 6400, 0},        // pixels: y grows downward
        {-75, -15, -71, -11, 10000, 20000, 50, 70}, // both axes reversed, southern hemisphere
    };
    for (const Frame& f : frames) {
        ASSERT_EQ(defineFrame(f), 1);
        const double lon0 = (f.lon1 + f.lon2) / 2, lat0 = (f.lat1 + f.lat2) / 2;
        char buf[160];
        std::snprintf(buf, sizeof buf, "+proj=tmerc +lat_0=%.17g +lon_0=%.17g +k=1 +x_0=0 +y_0=0 +ellps=WGS84", lat0, lon0);
        std::vector<Triple> points = {{f.lon1, f.lat1, 0}, {f.lon2, f.lat1, 0}, {f.lon2, f.lat2, 0}, {f.lon1, f.lat2, 0}};
        const auto inside = lonLatGrid(f.lon1, f.lon2, f.lat1, f.lat2, 6);
        points.insert(points.end(), inside.begin(), inside.end());
        const auto t = ProjOracle::run(buf, points);
        ASSERT_TRUE(t) << buf;
        double xmin = (*t)[0][0], xmax = xmin, ymin = (*t)[0][1], ymax = ymin;
        for (int c = 1; c < 4; ++c) {
            xmin = std::min(xmin, (*t)[c][0]);
            xmax = std::max(xmax, (*t)[c][0]);
            ymin = std::min(ymin, (*t)[c][1]);
            ymax = std::max(ymax, (*t)[c][1]);
        }
        const double sx = (f.x2 - f.x1) / (xmax - xmin), sy = (f.y2 - f.y1) / (ymax - ymin);
        Worst forward, inverse;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double x = f.x1 + sx * ((*t)[i][0] - xmin), y = f.y1 + sy * ((*t)[i][1] - ymin);
            const Outcome o = ex(points[i][0], points[i][1], wgs84, user);
            ASSERT_EQ(o.rc, 1) << o;
            // In metres on the ground.
            forward.add(std::hypot((o.x - x) / sx, (o.y - y) / sy), at(points[i][0], points[i][1]));
            const Outcome back = ex(x, y, user, wgs84);
            ASSERT_EQ(back.rc, 1) << back;
            inverse.add(groundMetres(back.x, back.y, points[i][0], points[i][1]), at(points[i][0], points[i][1]));
        }
        std::printf("type 11 frame %g..%g x %g..%g against tmerc + linear map: forward %.3g mm, inverse %.3g mm (%s)\n",
                    f.lon1, f.lon2, f.lat1, f.lat2, forward.metres * 1000, inverse.metres * 1000,
                    inverse.where.c_str());
        EXPECT_LE(forward.metres, 1e-5) << forward.where;
        EXPECT_LE(inverse.metres, 1e-5) << inverse.where;
    }
}

TEST_F(DefiningFormulas, FramedTransverseMercatorCorners)
{
    // 1 W to 1 E, 50 N to 51 N onto 0..1000 x 0..800: the south-west corner maps exactly to
    // (x1, y1); the north-east corner to y2, but to an x short of x2, because the projected
    // frame is widest along its southern edge.
    ASSERT_EQ(defineFrame({-1, 50, 1, 51, 0, 0, 1000, 800}), 1);
    const Outcome sw = ex(-1, 50, wgs84, user);
    ASSERT_EQ(sw.rc, 1) << sw;
    EXPECT_EQ(sw.x, 0);
    EXPECT_EQ(sw.y, 0);
    const Outcome ne = ex(1, 51, wgs84, user);
    EXPECT_NEAR(ne.y, 800, 1e-9);
    EXPECT_LT(ne.x, 1000 - 10);
    EXPECT_NEAR(ex(1, 50, wgs84, user).x, 1000, 1e-9);
    // Forward followed by inverse within 0.01 mm.
    for (const Triple& p : lonLatGrid(-1.5, 1.5, 49.5, 51.5, 6)) {
        const Outcome o = ex(p[0], p[1], wgs84, user);
        const Outcome back = ex(o.x, o.y, user, wgs84);
        ASSERT_EQ(o.rc + back.rc, 2);
        EXPECT_LE(groundMetres(back.x, back.y, p[0], p[1]), 1e-5) << at(p[0], p[1]);
    }
}

TEST_F(DefiningFormulas, FramedTransverseMercatorBeyondTheAntimeridianAndFramesOfNoSize)
{
    // A frame against the antimeridian: a point east of its edge comes back below -180.
    ASSERT_EQ(defineFrame({178, 10, 180, 11, 0, 0, 1000, 1000}), 1);
    const Outcome east = ex(1600, 500, user, wgs84);
    ASSERT_EQ(east.rc, 1) << east;
    EXPECT_NEAR(east.x, 181.2 - 360, 0.01);   // 0.6 of the frame's 2 degrees beyond its eastern edge
    // Frames of no size on the coordinate side are refused when used.
    for (const Frame& f : {Frame{-1, 50, 1, 51, 500, 0, 500, 800}, Frame{-1, 50, 1, 51, 0, 300, 1000, 300}}) {
        ASSERT_EQ(defineFrame(f), 1);
        const Outcome forward = ex(0, 50.5, wgs84, user);
        EXPECT_EQ(forward.error, 13);
        EXPECT_TRUE(forward.untouched()) << forward;
        const Outcome inverse = ex(500, 300, user, wgs84);
        EXPECT_EQ(inverse.error, 13);
        EXPECT_TRUE(inverse.untouched()) << inverse;
    }
}

// The Cassini-Soldner forward near the origin's latitude (its sine and cosine turned from
// the origin's) and beyond it (the whole angle's), on both sides of the border 0.02 rad
// away, far from the central meridian, and with longitudes written beyond the antimeridian
// (which take the full road): against PROJ's cass.
TEST_F(DefiningFormulas, CassiniSoldnerForwardOnBothRoadsAgainstProjCass)
{
    std::vector<Triple> points;
    const double border = 0.02 * kRho;
    for (const double dLat : {0.0, 0.5, border - 1e-9, border + 1e-9, 1.5, -border + 1e-9, -border - 1e-9, -6.0, 20.0})
        for (const double dLon : {0.0, -0.8, 2.5, -10.0, 25.0})
            points.push_back({151 + dLon, -33 + dLat, 0});
    const auto xy = ProjOracle::run("+proj=cass +lat_0=-33 +lon_0=151 +x_0=10000 +y_0=20000 +ellps=WGS84", points);
    ASSERT_TRUE(xy);
    Worst forward;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Triple& p = points[i];
        const Triple& q = (*xy)[i];
        for (const double turn : {0.0, 360.0, -360.0}) {
            const Outcome o = ex(p[0] + turn, p[1], wgs84, {327, ref::wgs84});
            ASSERT_EQ(o.rc, 1) << o;
            forward.add(std::hypot(o.x - q[0], o.y - q[1]), at(p[0] + turn, p[1]));
        }
    }
    std::printf("Cassini-Soldner forward on both roads against cass: %.3g mm (%s)\n", forward.metres * 1000,
                forward.where.c_str());
    // The series against PROJ's own (its meridian arc 2.4 um off 12 degrees from the origin).
    EXPECT_LE(forward.metres, 3e-6);
}

TEST_F(DefiningFormulas, GeocentricCoordinatesAgainstProjCart)
{
    std::vector<Triple> points;
    for (double lat : {-89.0, -60.0, -33.3, 0.0, 12.5, 47.5, 70.0, 89.0})
        for (double lon : {-179.5, -90.0, 0.0, 13.4, 120.0})
            for (double h : {-400.0, 0.0, 8848.0})
                points.push_back({lon, lat, h});
    const auto xyz = ProjOracle::run("+proj=cart +ellps=WGS84", points);
    ASSERT_TRUE(xyz);
    Worst forward, inverse, height;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Triple& p = points[i];
        const Triple& q = (*xyz)[i];
        const Outcome o = ex3d(p[0], p[1], p[2], wgs84, {sys::geocentric, ref::wgs84});
        ASSERT_EQ(o.rc, 1) << o;
        forward.add(std::sqrt((o.x - q[0]) * (o.x - q[0]) + (o.y - q[1]) * (o.y - q[1]) + (o.h - q[2]) * (o.h - q[2])),
                    at(p[0], p[1]));
        const Outcome back = ex3d(q[0], q[1], q[2], {sys::geocentric, ref::wgs84}, wgs84);
        ASSERT_EQ(back.rc, 1) << back;
        inverse.add(groundMetres(back.x, back.y, p[0], p[1]), at(p[0], p[1]));
        height.add(std::fabs(back.h - p[2]), at(p[0], p[1]));
    }
    std::printf("type 116 against cart: forward %.3g mm, inverse %.3g mm, height %.3g mm (%s)\n",
                forward.metres * 1000, inverse.metres * 1000, height.metres * 1000, height.where.c_str());
    EXPECT_LE(forward.metres, 1e-8);
    EXPECT_LE(inverse.metres, 1e-5);
    EXPECT_LE(height.metres, 1e-4);
}

}  // namespace
