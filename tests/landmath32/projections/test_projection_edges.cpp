// Edge cases of the projections beyond the transverse Mercator: origins and false
// origins, the refusals (parameters that define no projection, points the projection
// cannot map), the degenerate cases (sphere, poles, polar axis, tangent cones), the
// polyconic's special roads, and constants kept per system: caching gives the same bits
// as reloading on every call, whatever order the systems come in.
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace lmtest;

namespace {

class ProjectionEdges : public TransformTest {};

constexpr double kRho = 57.29577951308232;
const Side wgs84{sys::degrees, ref::wgs84};

Side geographicOn(int reference) { return {sys::degrees, reference}; }

TEST_F(ProjectionEdges, FalseOriginsGiveBackTheOrigin)
{
    // The inverse of (FE, FN): the latitude iteration starts at the origin latitude and
    // stays there; Lambert azimuthal and the oblique stereographic answer without dividing.
    // The latitude tolerance [deg] of the inverse: its series from the authalic latitude
    // (Lambert azimuthal) and from the footpoint (Cassini-Soldner, Bonne) are truncated.
    const struct {
        const char* label;
        Side system;
        double FE, FN, lon, lat;
        double tolerance = 1e-10;
    } rows[] = {
        {"Lambert one parallel", {300, 30}, 600000, 2200000, 2.337229166667, 46.8},
        {"Lambert one parallel, southern", {301, ref::wgs84}, 500000, 5000000, 147, -37},
        {"Lambert two parallels", {302, ref::etrs89}, 700000, 6600000, 3, 46.5},
        {"Lambert azimuthal", {310, ref::etrs89}, 4321000, 3210000, 10, 52, 3e-9},
        {"Albers", {316, ref::wgs84}, 1000000, 2000000, 24, 0},
        {"oblique stereographic", {329, ref::dhdn}, 155000, 463000, 5.387638888889, 52.156160555556},
        {"stereographic on the transverse Mercator", {333, ref::dhdn}, 155000, 463000, 5.387638888889,
         52.156160555556},
        {"Mercator", {336, ref::wgs84}, 0, 0, 150, 0},
        {"oblique Mercator of the conformal sphere", {345, ref::dhdn}, 600000, 200000, 7.439583333333,
         46.952405555556},
        {"Hotine, centre origin (at the centre)", {338, ref::dhdn}, 2600000, 1200000, 7.439583333333,
         46.952405555556},
        {"Cassini-Soldner", {327, ref::wgs84}, 10000, 20000, 151, -33, 5e-10},
        {"Bonne", {324, ref::wgs84}, 1000, 2000, 25, -30, 5e-10},
        {"polyconic", {326, 34}, 1000, 2000, -96, 30},
    };
    for (const auto& r : rows) {
        const Outcome back = ex(r.FE, r.FN, r.system, geographicOn(r.system.reference));
        ASSERT_EQ(back.rc, 1) << r.label << " " << back;
        EXPECT_NEAR(back.x, r.lon, 1e-10) << r.label;
        EXPECT_NEAR(back.y, r.lat, r.tolerance) << r.label;
        const Outcome there = ex(r.lon, r.lat, geographicOn(r.system.reference), r.system);
        ASSERT_EQ(there.rc, 1) << r.label << " " << there;
        EXPECT_NEAR(there.x, r.FE, 1e-6) << r.label;
        EXPECT_NEAR(there.y, r.FN, 1e-6) << r.label;
    }
    // Exactly, without the iteration.
    const Outcome stereo = ex(155000, 463000, {329, ref::dhdn}, geographicOn(ref::dhdn));
    EXPECT_EQ(stereo.x, 5.387638888889);
    EXPECT_EQ(stereo.y, 52.156160555556);
    const Outcome azimuthal = ex(4321000, 3210000, {310, ref::etrs89}, geographicOn(ref::etrs89));
    EXPECT_EQ(azimuthal.x, 10);
}

TEST_F(ProjectionEdges, ParametersThatDefineNoProjectionAreRefused)
{
    const struct {
        const char* label;
        Side system;
    } rows[] = {
        {"Lambert, latitude of origin on the equator", {307, ref::wgs84}},
        {"Lambert, parallels symmetric about the equator", {306, ref::wgs84}},
        {"Albers, parallels symmetric about the equator", {347, ref::wgs84}},
        {"Bonne, standard parallel on the equator", {323, ref::wgs84}},
    };
    for (const auto& r : rows) {
        const Outcome forward = ex(10, 20, wgs84, r.system);
        EXPECT_EQ(forward.error, 12) << r.label;
        EXPECT_TRUE(forward.untouched()) << r.label << " " << forward;
        const Outcome inverse = ex(1000, 2000, r.system, wgs84);
        EXPECT_EQ(inverse.error, 12) << r.label;
        EXPECT_TRUE(inverse.untouched()) << r.label << " " << inverse;
    }
}

TEST_F(ProjectionEdges, PointsTheProjectionCannotMapAreError6)
{
    const struct {
        const char* label;
        Side from, to;
        double x, y;
    } rows[] = {
        {"Krovak inverse on the false southing", {309, ref::dhdn}, geographicOn(ref::dhdn), 900000, 1200000},
        {"Lambert azimuthal at the antipode of the centre", geographicOn(ref::etrs89), {310, ref::etrs89}, -170, -52},
        {"Lambert azimuthal at the South Pole, centre at the North Pole", wgs84, {311, ref::wgs84}, 35, -90},
        {"Lambert azimuthal at the North Pole, centre at the South Pole", wgs84, {313, ref::wgs84}, -100, 90},
        {"Lambert azimuthal inverse beyond the rim of its disk", {311, ref::wgs84}, wgs84, 13000000, 0},
        {"Lambert azimuthal inverse just beyond the rim", {313, ref::wgs84}, wgs84, 0, -12742014.5},
        {"Mercator at the North Pole", wgs84, {335, ref::wgs84}, 10, 90},
        {"Mercator at the South Pole", wgs84, {335, ref::wgs84}, 10, -90},
        {"polyconic a hair beyond 90 degrees from its meridian", geographicOn(ref::etrs89), {325, ref::etrs89},
         -54 + 90.000001, 10},
        {"polyconic beyond 90 degrees west", geographicOn(ref::etrs89), {325, ref::etrs89}, -54 - 91, 10},
    };
    for (const auto& r : rows) {
        const Outcome o = ex(r.x, r.y, r.from, r.to);
        EXPECT_EQ(o.rc, 0) << r.label << " " << o;
        EXPECT_EQ(o.error, 6) << r.label;
        EXPECT_TRUE(o.untouched()) << r.label << " " << o;
    }
    // The polyconic accepts exactly 90 degrees.
    EXPECT_EQ(ex(36, 10, geographicOn(ref::etrs89), {325, ref::etrs89}).rc, 1);
    EXPECT_EQ(ex(-144, 10, geographicOn(ref::etrs89), {325, ref::etrs89}).rc, 1);
}

TEST_F(ProjectionEdges, PolyconicEquatorAndPole)
{
    // On the equator: (FE + x, FN - M0) gives latitude 0 and lambda0 + x / a, without the
    // iteration; also with a latitude of origin (system 326, phi0 30 on Clarke 1866).
    for (const Side s : {Side{325, ref::etrs89}, Side{326, 34}}) {
        const double a = s.reference == 34 ? 6378206.4 : 6378137;
        const double lambda0 = s.system == 325 ? -54 : -96;
        const Outcome equator = ex(lambda0, 0, geographicOn(s.reference), s);
        ASSERT_EQ(equator.rc, 1) << equator;
        const Outcome back = ex(equator.x + 12345.678, equator.y, s, geographicOn(s.reference));
        ASSERT_EQ(back.rc, 1) << back;
        EXPECT_EQ(back.y, 0) << s.system;
        EXPECT_NEAR(back.x, lambda0 + 12345.678 / a * kRho, 1e-12) << s.system;
    }
    // Within 1e-5 rad of the South Pole the longitude is the central meridian.
    const Outcome nearPole = ex(-24, -89.9999, geographicOn(ref::etrs89), {325, ref::etrs89});
    ASSERT_EQ(nearPole.rc, 1) << nearPole;
    const Outcome back = ex(nearPole.x, nearPole.y, {325, ref::etrs89}, geographicOn(ref::etrs89));
    ASSERT_EQ(back.rc, 1) << back;
    EXPECT_EQ(back.x, -54);
    EXPECT_NEAR(back.y, -89.9999, 2e-8);   // 2 mm: the Newton steps stall at their rounding floor there
}

TEST_F(ProjectionEdges, SouthOrientatedAndWestwardVariantsMirrorTheirPlainType)
{
    // Type 117 (321 without, 322 with a false origin) against type 13 (320): E and N change
    // their sign; a false origin adds to them. Type 113 against type 9 likewise for E.
    for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{{-9.5, 37}, {-8.13, 39.67}, {-6.2, 42}}) {
        const Outcome plain = ex(lon, lat, geographicOn(ref::ed50), {320, ref::ed50});
        const Outcome south = ex(lon, lat, geographicOn(ref::ed50), {321, ref::ed50});
        const Outcome shifted = ex(lon, lat, geographicOn(ref::ed50), {322, ref::ed50});
        ASSERT_EQ(plain.rc + south.rc + shifted.rc, 3);
        EXPECT_EQ(south.x, -plain.x);
        EXPECT_EQ(south.y, -plain.y);
        EXPECT_NEAR(shifted.x, 1000 - plain.x, 1e-9);
        EXPECT_NEAR(shifted.y, 2000 - plain.y, 1e-9);
        const Outcome back = ex(shifted.x, shifted.y, {322, ref::ed50}, geographicOn(ref::ed50));
        ASSERT_EQ(back.rc, 1) << back;
        EXPECT_NEAR(back.x, lon, 1e-9);
        EXPECT_NEAR(back.y, lat, 1e-9);
    }
    // Cassini-Soldner at the central meridian: E = FE.
    const Outcome meridian = ex(151, -32.5, wgs84, {327, ref::wgs84});
    EXPECT_EQ(meridian.x, 10000);
}

TEST_F(ProjectionEdges, GeocentricCoordinates)
{
    // The pole limit of the forward: 89 degrees passes, a hair beyond is error 7.
    EXPECT_EQ(ex3d(10, 89, 0, wgs84, {sys::geocentric, ref::wgs84}).rc, 1);
    const Outcome beyond = ex3d(10, 89.000001, 0, wgs84, {sys::geocentric, ref::wgs84});
    EXPECT_EQ(beyond.error, 7);
    EXPECT_TRUE(beyond.untouched());
    EXPECT_EQ(ex3d(10, -89.000001, 0, wgs84, {sys::geocentric, ref::wgs84}).error, 7);
    // On the polar axis the inverse gives the pole, height |Z| - b.
    const double b = 6378137 * (1 - 1 / 298.257223563);
    const struct {
        double Z, lat, h;
    } axis[] = {{b + 100, 90, 100}, {-b - 2500, -90, 2500}, {b - 1000, 90, -1000}, {0, 90, -b}};
    for (const auto& r : axis) {
        const Outcome o = ex3d(0, 0, r.Z, {sys::geocentric, ref::wgs84}, wgs84);
        ASSERT_EQ(o.rc, 1) << "Z " << r.Z << " " << o;
        EXPECT_EQ(o.x, 0) << "Z " << r.Z;
        EXPECT_EQ(o.y, r.lat) << "Z " << r.Z;
        EXPECT_NEAR(o.h, r.h, 1e-6) << "Z " << r.Z;
    }
    // Forward followed by inverse: the latitude to 1e-12 rad. The height is that of the
    // pass before the last latitude step, as the iteration is specified: within 0.1 mm at
    // 89 degrees, 0.3 um up to 60.
    for (double lat : {-89.0, -60.0, -0.5, 0.0, 33.3, 52.5, 75.0, 89.0})
        for (double h : {-400.0, 0.0, 1234.5, 45000.0}) {
            const Outcome xyz = ex3d(13.4, lat, h, wgs84, {sys::geocentric, ref::wgs84});
            ASSERT_EQ(xyz.rc, 1) << xyz;
            const Outcome back = ex3d(xyz.x, xyz.y, xyz.h, {sys::geocentric, ref::wgs84}, wgs84);
            ASSERT_EQ(back.rc, 1) << back;
            EXPECT_NEAR(back.x, 13.4, 1e-12 * kRho) << lat << " " << h;
            EXPECT_NEAR(back.y, lat, 1e-12 * kRho) << lat << " " << h;
            EXPECT_NEAR(back.h, h, std::fabs(lat) >= 75 ? 1e-4 : 3e-7) << lat << " " << h;
        }
}

// Geocentric coordinates both ways against the closed form of the forward in long double:
// over the whole turn of longitudes (the quarters' borders, the antimeridian), from pole to
// pole, from deep inside the earth (where the inverse iterates) across 3/4 of the minor
// semi-axis (where its closed form begins) to the largest heights the calls take, and next
// to the polar axis. (The iteration beyond 1e12 m the datum step's tests hold.)
TEST_F(ProjectionEdges, GeocentricCoordinatesAgainstTheClosedFormInLongDouble)
{
    using L = long double;
    const L a = 6378137, f = 1 / 298.257223563L, e2 = f * (2 - f), b = a * (1 - f);
    const L perDegree = 3.14159265358979323846264338327950288L / 180;
    auto cartesian = [&](L lon, L lat, L h) {
        const L phi = lat * perDegree, lambda = lon * perDegree;
        const L N = a / sqrtl(1 - e2 * sinl(phi) * sinl(phi));
        return std::vector<L>{(N + h) * cosl(phi) * cosl(lambda), (N + h) * cosl(phi) * sinl(lambda),
                              (N * (1 - e2) + h) * sinl(phi)};
    };
    const double lons[] = {-180, -179.5, -135, -90, -45.0000001, -44.9999999, 0, 1e-7, 13.4, 45, 89.9999999, 90, 135,
                           179.9999999, 180};
    const double lats[] = {-89, -60, -45, -1e-9, 0, 30, 45, 52.5, 88.9999999, 89};
    double worstForward = 0;
    for (const double lon : lons)
        for (const double lat : lats)
            for (const double h : {-50000.0, -400.0, 0.0, 8848.0, 50000.0}) {
                const Outcome o = ex3d(lon, lat, h, wgs84, {sys::geocentric, ref::wgs84});
                ASSERT_EQ(o.rc, 1) << lon << " " << lat << " " << h << " " << o;
                const std::vector<L> q = cartesian(lon, lat, h);
                const double d = static_cast<double>(
                    sqrtl((o.x - q[0]) * (o.x - q[0]) + (o.y - q[1]) * (o.y - q[1]) + (o.h - q[2]) * (o.h - q[2])));
                worstForward = std::fmax(worstForward, d / std::fmax(1, (6378137 + h) / 6378137));
            }
    // The rounding of metres at the earth's radius (1e-9 m) and of the angles.
    EXPECT_LE(worstForward, 1e-8);

    double worstAngle = 0, worstHeight = 0;
    const double bd = static_cast<double>(b);
    for (const double lon : lons)
        for (const double lat : {-89.9999, -89.0, -60.0, -0.5, 0.0, 1e-9, 33.3, 45.0, 52.5, 75.0, 88.99, 89.9999})
            for (const double h : {-0.3 * bd, -0.25 * bd - 1, -0.25 * bd + 1, -3.0e6, -1.0e5, -400.0, 0.0, 1234.5,
                                   9000.0, 45000.0, 1.0e6, 3.6e6}) {
                const std::vector<L> q = cartesian(lon, lat, h);
                const double X = static_cast<double>(q[0]), Y = static_cast<double>(q[1]),
                             Z = static_cast<double>(q[2]);
                const Outcome o = ex3d(X, Y, Z, {sys::geocentric, ref::wgs84}, wgs84);
                ASSERT_EQ(o.rc, 1) << lon << " " << lat << " " << h << " " << o;
                const double r = std::sqrt(X * X + Y * Y + Z * Z);
                // The point's own rounding; inside the closed form's reach the iteration's
                // stop at 1e-12 in tan phi.
                const double within = r < 0.75 * bd ? 1e-12 : 2e-15;
                // The longitude of +-180 either way round.
                const double dLon = std::remainder(o.x - lon, 360.0);
                EXPECT_NEAR(dLon, 0, within * kRho) << lon << " " << lat << " " << h;
                EXPECT_NEAR(o.y, lat, within * kRho) << lon << " " << lat << " " << h;
                EXPECT_NEAR(o.h, h, 1e-7 * std::fmax(1, r / 6378137)) << lon << " " << lat << " " << h;
                if (within < 1e-12) {
                    worstAngle = std::fmax(worstAngle, std::fmax(std::fabs(dLon), std::fabs(o.y - lat)) / kRho);
                    worstHeight = std::fmax(worstHeight, std::fabs(o.h - h) / std::fmax(1, r / 6378137));
                }
            }
    std::printf("geocentric against long double: forward %.3g m, inverse %.3g rad, height %.3g m\n", worstForward,
                worstAngle, worstHeight);
    // Next to the polar axis the closed form still holds: 1 mm off the axis above the pole.
    for (const double x : {1e-3, -1e-3, 1e-9}) {
        const Outcome o = ex3d(x, 0, static_cast<double>(b) + 100, {sys::geocentric, ref::wgs84}, wgs84);
        ASSERT_EQ(o.rc, 1) << o;
        // The normal at the pole turns by the distance over the radius of curvature there.
        EXPECT_NEAR(o.y, 90 - std::fabs(x) / (static_cast<double>(a * a / b) + 100) * kRho, 1e-12);
        EXPECT_NEAR(o.h, 100, 1e-6);
        EXPECT_EQ(o.x, x > 0 ? 0 : 180);
    }
}

TEST_F(ProjectionEdges, SpheresAndPoles)
{
    // Lambert azimuthal on a sphere: the scale at the centre is 1 (Rq = a).
    const double d = 0.001;   // degrees north of the centre
    const Outcome near = ex(0, 30 + d, geographicOn(31), {312, 31});
    ASSERT_EQ(near.rc, 1) << near;
    EXPECT_NEAR((near.y - 2000) / (6371000 * d / kRho), 1, 1e-9);
    EXPECT_NEAR(near.x, 1000, 1e-9);
    // Mercator on a sphere: N = FN + a k0 ln tan(pi/4 + phi/2).
    const Outcome merc = ex(40, 50, geographicOn(31), {337, 31});
    ASSERT_EQ(merc.rc, 1) << merc;
    EXPECT_NEAR(merc.x, 1000 + 6371000 * 0.99 * 30 / kRho, 1e-8);
    EXPECT_NEAR(merc.y, 2000 + 6371000 * 0.99 * std::log(std::tan(M_PI / 4 + 25 / kRho)), 1e-8);
    // The oblique stereographic inverse of a pole's image settles at the pole.
    for (double pole : {90.0, -90.0}) {
        const Outcome image = ex(5.387638888889, pole, geographicOn(ref::dhdn), {329, ref::dhdn});
        ASSERT_EQ(image.rc, 1) << image;
        const Outcome back = ex(image.x, image.y, {329, ref::dhdn}, geographicOn(ref::dhdn));
        ASSERT_EQ(back.rc, 1) << back;
        EXPECT_NEAR(back.y, pole, 1e-9);
    }
    // A point on the central meridian of the oblique stereographic has E = FE.
    EXPECT_EQ(ex(5.387638888889, 50, geographicOn(ref::dhdn), {329, ref::dhdn}).x, 155000);
}

TEST_F(ProjectionEdges, LambertAzimuthalNearAPolarCentre)
{
    // Near its polar centre the projection is a map of scale 1: a point d degrees from the
    // pole lies c d / rho from the centre, c = a^2 / b the pole's radius of curvature (the
    // terms beyond stay below 0.1 um within 0.001 degrees). Both ways, from the pole itself
    // out to 0.001 degrees, where the authalic latitude's cosine lives in the last digits of
    // its sine.
    const double a = 6378137, b = a * (1 - 1 / 298.257223563), c = a * a / b;
    for (const auto& [system, pole] : {std::pair{311, 90.0}, std::pair{313, -90.0}})
        for (double d : {0.0, 1e-9, 1e-7, 1e-5, 1e-3}) {
            const double lat = pole > 0 ? pole - d : pole + d;
            const Outcome there = ex(35, lat, wgs84, {system, ref::wgs84});
            ASSERT_EQ(there.rc, 1) << system << " " << d << " " << there;
            EXPECT_NEAR(std::hypot(there.x, there.y), c * d / kRho, 1e-7) << system << " " << d;
            const Outcome back = ex(there.x, there.y, {system, ref::wgs84}, wgs84);
            ASSERT_EQ(back.rc, 1) << system << " " << d << " " << back;
            EXPECT_LE(metresLat(back.y - lat), 1e-7) << system << " " << d << " " << back;
        }
    // Just inside the rim of the disk (2 Rq = 12742014.362 m from the centre) lies the
    // opposite pole.
    const Outcome rim = ex(0, -12742014.36, {313, ref::wgs84}, wgs84);
    ASSERT_EQ(rim.rc, 1) << rim;
    EXPECT_NEAR(rim.y, 90, 0.01);
}

TEST_F(ProjectionEdges, HotineOriginsDifferByUcAlongTheRotatedUAxis)
{
    // East Malaysia BRSO with the natural origin (342) and the centre origin (343): the
    // difference is the same vector everywhere, pointing along (sin gammac, cos gammac).
    double dE0 = 0, dN0 = 0;
    bool first = true;
    for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{{110, 1}, {115, 4}, {119, 7}, {112.3, 5.5}}) {
        const Outcome natural = ex(lon, lat, geographicOn(ref::etrs89), {342, ref::etrs89});
        const Outcome centre = ex(lon, lat, geographicOn(ref::etrs89), {343, ref::etrs89});
        ASSERT_EQ(natural.rc + centre.rc, 2);
        const double dE = centre.x - natural.x, dN = centre.y - natural.y;
        if (first) {
            dE0 = dE;
            dN0 = dN;
            first = false;
        }
        EXPECT_NEAR(dE, dE0, 1e-6);
        EXPECT_NEAR(dN, dN0, 1e-6);
    }
    EXPECT_NEAR(std::atan2(-dE0, -dN0) * kRho, 53.130102361111, 1e-9) << "along the u axis, with u reduced by uc";
    EXPECT_GT(std::hypot(dE0, dN0), 100000);
}

TEST_F(ProjectionEdges, CachedConstantsAreThoseOfTheSystemAtHand)
{
    // Two systems of each type (and of the paired types) one after the other, forward and
    // inverse: with caching on, each call must give the same bits as with reloading on
    // every call.
    const std::vector<Side> systems = {
        {300, 30}, {301, ref::wgs84}, {302, ref::etrs89}, {303, ref::ed50}, {308, ref::dhdn}, {309, ref::dhdn},
        {310, ref::etrs89}, {311, ref::wgs84}, {314, 34}, {316, ref::wgs84}, {318, ref::wgs84}, {319, 31},
        {320, ref::ed50}, {321, ref::ed50}, {325, ref::etrs89}, {326, 34}, {327, ref::wgs84}, {328, ref::dhdn},
        {329, ref::dhdn}, {330, ref::pulkovo}, {333, ref::dhdn}, {334, 31}, {335, ref::wgs84}, {337, 31},
        {338, ref::dhdn}, {340, ref::etrs89}, {342, ref::etrs89}, {343, ref::etrs89}, {345, ref::dhdn}, {346, 33},
    };
    auto runAll = [&] {
        std::vector<Outcome> out;
        for (int round = 0; round < 2; ++round)
            for (const Side& s : systems) {
                const Outcome f = ex(12.5, 47.5, geographicOn(s.reference), s);
                out.push_back(f);
                out.push_back(ex(f.x + 1.5, f.y - 2.5, s, geographicOn(s.reference)));
            }
        return out;
    };
    setstaticuse(1);
    const auto cached = runAll();
    setstaticuse(0);
    const auto reloaded = runAll();
    setstaticuse(1);
    ASSERT_EQ(cached.size(), reloaded.size());
    for (std::size_t i = 0; i < cached.size(); ++i)
        EXPECT_EQ(cached[i], reloaded[i]) << "call " << i << " (system " << systems[(i / 2) % systems.size()].system
                                          << ")";
}

}  // namespace

namespace {

// The polyconic's forward in long double, the meridian arc by Simpson's rule: the oracle of the
// inverse, independent of the library's series.
struct PolyconicOracle {
    long double a, e2, phi0, lambda0, FE, FN;
    long double arc(long double phi) const
    {
        const int n = 2000;
        const auto f = [&](long double p) {
            const long double s = sinl(p), w = 1 - e2 * s * s;
            return (1 - e2) / (w * sqrtl(w));
        };
        const long double h = phi / n;
        long double sum = f(0) + f(phi);
        for (int i = 1; i < n; ++i)
            sum += (i % 2 ? 4 : 2) * f(i * h);
        return a * sum * h / 3;
    }
    void forward(long double lonDeg, long double latDeg, double& x, double& y) const
    {
        const long double phi = latDeg / 57.295779513082320876798L, dl = lonDeg / 57.295779513082320876798L - lambda0;
        if (phi == 0) {
            x = static_cast<double>(FE + a * dl);
            y = static_cast<double>(FN - arc(phi0));
            return;
        }
        const long double s = sinl(phi), c = cosl(phi), Ncot = a * c / (sqrtl(1 - e2 * s * s) * s), E = dl * s;
        x = static_cast<double>(FE + Ncot * sinl(E));
        y = static_cast<double>(FN + arc(phi) - arc(phi0) + Ncot * (1 - cosl(E)));
    }
};

TEST_F(ProjectionEdges, PolyconicInverseSolvesTheForwardEverywhere)
{
    // The inverse of the oracle's forward over the globe within 60 degrees of the central
    // meridian: the polynomials' road over the patches and the iteration beyond them. Within
    // 1e-15 rad (6 nm) from 60 degrees south to 60 north 40 degrees wide, elsewhere within
    // the iteration's 1e-12 rad and, near the poles, 2e-8 deg.
    const long double grs80 = 1 / 298.257222101L, clarke = 1 - 6356583.8L / 6378206.4L;
    const struct {
        Side system;
        PolyconicOracle oracle;
    } systems[] = {
        {{325, ref::etrs89}, {6378137, grs80 * (2 - grs80), 0, -54 / 57.295779513082320876798L, 5000000, 10000000}},
        {{326, 34},
         {6378206.4L, clarke * (2 - clarke), 30 / 57.295779513082320876798L, -96 / 57.295779513082320876798L, 1000, 2000}},
    };
    for (const auto& [system, oracle] : systems) {
        const double lon0 = static_cast<double>(oracle.lambda0 * 57.295779513082320876798L);
        double worstNear = 0, worstFar = 0;
        for (double lat = -89.5; lat <= 89.5; lat += 0.5)
            for (double dl = -60; dl <= 60; dl += 1.0) {
                double x = 0, y = 0;
                oracle.forward(lon0 + dl, lat, x, y);
                const Outcome back = ex(x, y, system, geographicOn(system.reference));
                if (back.rc != 1) {
                    ADD_FAILURE() << system.system << " lat " << lat << " dl " << dl << " " << back;
                    continue;
                }
                const double dLat = std::fabs(back.y - lat) / kRho;
                const double dLon = std::fabs(back.x - (lon0 + dl)) / kRho * std::cos(lat / kRho);
                const double error = std::max(dLat, dLon);
                const bool near = std::fabs(lat) <= 60 && std::fabs(dl) <= 20;
                (near ? worstNear : worstFar) = std::max(near ? worstNear : worstFar, error);
                EXPECT_LE(error, near ? 1e-15 : std::fabs(lat) < 89 ? 1e-12 : 2e-8 / kRho)
                    << system.system << " lat " << lat << " dl " << dl << " " << back;
            }
        std::printf("system %d: within 60 degrees of the equator and 20 of the meridian %.3g rad, elsewhere %.3g rad\n",
                    system.system, worstNear, worstFar);
    }
}

}  // namespace
