// The driver's checks and roads: input and height ranges, user systems, zones with and
// without prefix, the 3-zone rule, the zone change, sister systems, the identity snap,
// routines that are not built yet, and outputs left alone on every failure.
#include "frame/state.h"
#include "transform/driver.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace lmtest;

namespace {

class Driver : public TransformTest {};

// The key the exports build in two words holds each field where the struct has it.
TEST(RoadRequestWords, EveryFieldLandsInItsPlace)
{
    const struct {
        lm::Code ss, sr, sz, ts, tr, tz;
        bool sw, tw, threeD;
    } rows[] = {{0, 0, 0, 0, 0, 0, false, false, false},
                {2, 1, 3, 3, 4, 32, true, false, true},
                {65535, 1, 65535, 2, 65535, 3, false, true, false},
                {1101, 1000, 60, 65535, 65535, 65535, true, true, true}};
    for (const auto& r : rows) {
        const lm::RoadRequest k = lm::roadRequest(r.ss, r.sr, r.sz, r.sw, r.ts, r.tr, r.tz, r.tw, r.threeD);
        lm::RoadRequest e;
        e.sourceSystem = r.ss;
        e.sourceReference = r.sr;
        e.sourceZone = r.sz;
        e.sourceWithoutZone = r.sw;
        e.targetSystem = r.ts;
        e.targetReference = r.tr;
        e.targetZone = r.tz;
        e.targetWithoutZone = r.tw;
        e.threeD = r.threeD;
        EXPECT_TRUE(lm::sameBytes(k, e)) << r.ss << " " << r.ts << " " << r.tz;
        EXPECT_FALSE(k.filler);
    }
}

TEST_F(Driver, InputRanges)
{
    const struct {
        double x, y;
        int error;
    } rows[] = {
        {130000000, 0, 0},         {-130000000, 0, 0},   {130000000.5, 0, 6}, {-130000000.5, 0, 6},
        {0, 100000000, 0},         {0, -100000000, 0},   {0, 100000000.5, 6}, {0, -100000000.5, 6},
        {NAN, 0, 6},               {0, NAN, 6},          {INFINITY, 0, 6},
    };
    for (const auto& r : rows) {
        lm::state().error = {};
        // Geographic degrees into themselves: nothing but the checks can fail.
        const Outcome o = ex(r.x, r.y, {sys::degrees, ref::wgs84}, {sys::degrees, ref::wgs84});
        EXPECT_EQ(o.rc, r.error == 0 ? 1 : 0) << r.x << " " << r.y << " " << o;
        EXPECT_EQ(o.error, r.error) << r.x << " " << r.y;
        if (r.error) {
            EXPECT_TRUE(o.untouched()) << o;
        } else {
            EXPECT_EQ(o.x, r.x);
        }
    }
}

TEST_F(Driver, HeightRanges)
{
    const struct {
        int system;
        double h;
        bool heightOk;
        int error;
    } rows[] = {
        {sys::degrees, 50000, true, 0},     {sys::degrees, -50000, true, 0},
        {sys::degrees, 50000.001, false, 29}, {sys::degrees, 60000, false, 29},
        {sys::geocentric, 9000000, true, 0}, {sys::geocentric, 10000000.5, false, 6},
        {sys::degrees, NAN, false, 29},
    };
    for (const auto& r : rows) {
        lm::state().error = {};
        const Outcome o = ex3d(1000, 2000, r.h, {r.system, ref::wgs84}, {sys::degrees, ref::wgs84});
        if (r.heightOk) {
            EXPECT_NE(o.error, 6) << r.system << " h " << r.h;
            EXPECT_NE(o.error, 29) << r.system << " h " << r.h;
        } else {
            EXPECT_EQ(o.rc, 0) << r.system << " h " << r.h;
            EXPECT_EQ(o.error, r.error) << r.system << " h " << r.h;
            EXPECT_TRUE(o.untouched()) << o;
        }
    }
}

TEST_F(Driver, UndefinedUserSystemsFailWith10)
{
    EXPECT_EQ(ex(10, 50, {1000, 0}, {sys::degrees, ref::wgs84}).error, 10);
    EXPECT_EQ(ex(10, 50, {sys::degrees, ref::wgs84}, {1100, 0}).error, 10);
    // Defined as transverse Mercator (type 1): 1000 becomes 1001.
    ASSERT_EQ(setusercoordsys1(1, 9, 0, 500000, 0, 1, 0, 0, 0), 1);
    const Outcome user = ex(10, 50, {sys::degrees, ref::wgs84}, {1000, 0});
    ASSERT_EQ(user.rc, 1) << user;
    const Outcome same = ex(10, 50, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 32, 1});
    EXPECT_NEAR(user.x, same.x / 0.9996 - 500000 / 0.9996 + 500000, 1e-3);
    // Undefined again.
    ASSERT_EQ(setusercoordsys1(0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(ex(10, 50, {sys::degrees, ref::wgs84}, {1000, 0}).error, 10);
}

TEST_F(Driver, ZonesWithAndWithoutPrefix)
{
    // 9.5 E 50.5 N in UTM zone 32 (PROJ): 535460.445812, 5594344.786130.
    const struct {
        const char* label;
        Side target;
        double prefix;   // millions carried by the easting
    } rows[] = {
        {"automatic zone: prefix of the natural zone", {sys::utm, ref::wgs84, 0, 0}, 32},
        {"automatic zone ignores the flag", {sys::utm, ref::wgs84, 0, 1}, 32},
        {"given zone with prefix", {sys::utm, ref::wgs84, 32, 0}, 32},
        {"given zone without prefix", {sys::utm, ref::wgs84, 32, 1}, 0},
    };
    for (const auto& r : rows) {
        const Outcome o = ex(9.5, 50.5, {sys::degrees, ref::wgs84}, r.target);
        ASSERT_EQ(o.rc, 1) << r.label << " " << o;
        EXPECT_NEAR(o.x, r.prefix * 1e6 + 535460.445812, 1e-4) << r.label;
        EXPECT_NEAR(o.y, 5594344.786130, 1e-4) << r.label;
    }
    // A neighbour zone carries its own number.
    const Outcome neighbour = ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 33, 0});
    ASSERT_EQ(neighbour.rc, 1);
    EXPECT_EQ(std::floor(neighbour.x / 1e6), 33);
    // Source side: the prefix is read, or the given zone is used without one.
    const Outcome automatic = ex(32535460.446, 5594344.786, {sys::utm, ref::wgs84}, {sys::degrees, ref::wgs84});
    const Outcome given = ex(535460.446, 5594344.786, {sys::utm, ref::wgs84, 32, 1}, {sys::degrees, ref::wgs84});
    ASSERT_EQ(automatic.rc, 1);
    ASSERT_EQ(given.rc, 1);
    EXPECT_NEAR(automatic.x, 9.5, 1e-8);
    EXPECT_NEAR(automatic.x, given.x, 1e-12);
    EXPECT_NEAR(automatic.y, given.y, 1e-12);
}

TEST_F(Driver, ThreeZoneRule)
{
    for (int zone = 25; zone <= 39; ++zone) {
        const Outcome o = ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, zone, 1});
        const bool near = std::abs(zone - 32) <= 3;
        EXPECT_EQ(o.rc, near ? 1 : 0) << "zone " << zone;
        if (!near) {
            EXPECT_EQ(o.error, 8) << "zone " << zone;
            EXPECT_TRUE(o.untouched());
        }
    }
    // The source prefix must lie within 3 zones of the given zone too.
    EXPECT_EQ(ex(36500000, 5594344, {sys::utm, ref::wgs84, 32, 0}, {sys::degrees, ref::wgs84}).error, 8);
    EXPECT_EQ(ex(-5, 5594344, {sys::utm, ref::wgs84}, {sys::degrees, ref::wgs84}).error, 1);
    setlanguage(2);
    ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 40, 1});
    EXPECT_EQ(errorText(), "Selected strip system yields more than 3 strip off");
}

TEST_F(Driver, ZoneChangeWithinOneSystemAndMeritrans)
{
    // Zone 32 to zone 33 of one system: the same point as through geographic degrees.
    const Outcome direct = ex(32535460.446, 5594344.786, {sys::utm, ref::wgs84}, {sys::utm, ref::wgs84, 33, 0});
    const Outcome geo = ex(32535460.446, 5594344.786, {sys::utm, ref::wgs84}, {sys::degrees, ref::wgs84});
    const Outcome viaGeo = ex(geo.x, geo.y, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 33, 0});
    ASSERT_EQ(direct.rc, 1) << direct;
    EXPECT_EQ(std::floor(direct.x / 1e6), 33);
    EXPECT_NEAR(direct.x, viaGeo.x, 1e-6);
    EXPECT_NEAR(direct.y, viaGeo.y, 1e-6);

    double x = 0, y = 0;
    ASSERT_EQ(meritrans(32535460.446, 5594344.786, &x, &y, sys::utm, ref::wgs84, 33), 1);
    EXPECT_EQ(x, direct.x);
    EXPECT_EQ(y, direct.y);
    // Zone 0: the coordinates come back unchanged.
    ASSERT_EQ(meritrans(32535460.446, 5594344.786, &x, &y, sys::utm, ref::wgs84, 0), 1);
    EXPECT_EQ(x, 32535460.446);
    EXPECT_EQ(y, 5594344.786);
    // Only projection type 2.
    x = y = -1;
    EXPECT_EQ(meritrans(400000, 300000, &x, &y, sys::bng, ref::osgb36, 31), 0);
    EXPECT_EQ(lm::state().error.code, 12);
    EXPECT_EQ(meritrans(32500000, 300000, &x, &y, sys::utmPole, ref::wgs84, 33), 0);
    EXPECT_EQ(lm::state().error.code, 12);
    EXPECT_EQ(meritrans(32500000, 300000, &x, &y, 777, ref::wgs84, 33), 0);
    EXPECT_EQ(lm::state().error.code, 12);
    EXPECT_EQ(x, -1);
}

TEST_F(Driver, SisterSystems)
{
    // Austria GK West, BMN M28, M28: the false origins move, nothing else.
    const Outcome bmn = ex(12345.678, 234567.891, {sys::austriaGk, 0}, {sys::austriaBmn, 0});
    ASSERT_EQ(bmn.rc, 1) << bmn;
    EXPECT_NEAR(bmn.x, 162345.678, 1e-8);
    EXPECT_NEAR(bmn.y, 234567.891, 1e-8);
    const Outcome m28 = ex(bmn.x, bmn.y, {sys::austriaBmn, 0}, {sys::austriaM28, 0});
    EXPECT_NEAR(m28.y, 5234567.891, 1e-8);
    // The general road gives the same within the round trip of the series.
    const Outcome geo = ex(12345.678, 234567.891, {sys::austriaGk, 0}, {sys::degrees, ref::mgi});
    const Outcome general = ex(geo.x, geo.y, {sys::degrees, ref::mgi}, {sys::austriaBmn, 0});
    EXPECT_NEAR(general.x, bmn.x, 2e-4);
    EXPECT_NEAR(general.y, bmn.y, 2e-4);
    // UTM north and south with both zones automatic: the northing moves by 10,000 km.
    const Outcome south = ex(32500000, 1000, {sys::utm, 0}, {sys::utmSouth, 0});
    ASSERT_EQ(south.rc, 1) << south;
    EXPECT_EQ(south.x, 32500000);
    EXPECT_EQ(south.y, 10001000);
    // With a zone given the general road is taken.
    const Outcome zoned = ex(32500000, 1000, {sys::utm, 0}, {sys::utmSouth, 0, 32, 0});
    ASSERT_EQ(zoned.rc, 1) << zoned;
    EXPECT_NEAR(zoned.y, 10001000, 1e-3);
    // A sister shift with a datum change takes the general road.
    const Outcome shifted = ex(12345.678, 234567.891, {sys::austriaGk, ref::mgi}, {sys::austriaBmn, ref::dhdn});
    ASSERT_EQ(shifted.rc, 1) << shifted;
    EXPECT_GT(std::fabs(shifted.x - bmn.x), 1);
}

TEST_F(Driver, GeocentricCoordinatesNeedA3DCall)
{
    const Outcome source = ex(4000000, 600000, {sys::geocentric, ref::wgs84}, {sys::degrees, ref::wgs84});
    EXPECT_EQ(source.error, 22);
    const Outcome target = ex(10, 50, {sys::degrees, ref::wgs84}, {sys::geocentric, ref::wgs84});
    EXPECT_EQ(target.error, 22);
    EXPECT_TRUE(target.untouched());
    EXPECT_NE(ex3d(10, 50, 0, {sys::degrees, ref::wgs84}, {sys::geocentric, ref::wgs84}).error, 22);
}

TEST_F(Driver, IdentitySnapReturnsTheInput)
{
    const double e = 32535460.446123, n = 5594344.786456;
    const Outcome o = ex3d(e, n, 123.25, {sys::utm, ref::wgs84}, {sys::utm, ref::wgs84});
    ASSERT_EQ(o.rc, 1) << o;
    EXPECT_EQ(o.x, e);
    EXPECT_EQ(o.y, n);
    EXPECT_EQ(o.h, 123.25);
    // Gauss-Krueger on Bessel, automatic zones.
    const Outcome gk = ex(3450000.001, 5600000.002, {sys::gk3, 0}, {sys::gk3, 0});
    EXPECT_EQ(gk.x, 3450000.001);
    EXPECT_EQ(gk.y, 5600000.002);
}

TEST_F(Driver, IdentitySnapNeedsOneEllipsoidAndBothCoordinates)
{
    // Reference 1150: no datum shift between the user ellipsoids, here Bessel and
    // WGS 84. On the central meridian the easting does not change, the northing does by
    // hundreds of metres; neither the snap nor the sister road of UTM (both zones
    // automatic) may hide that.
    ASSERT_EQ(setuserellsource(ref::dhdn, 0, 0), 1);
    ASSERT_EQ(setuserelltarget(ref::wgs84, 0, 0), 1);
    const Outcome o = ex(32500000, 5600000, {sys::utm, 1150}, {sys::utm, 1150});
    ASSERT_EQ(o.rc, 1) << o;
    EXPECT_NEAR(o.x, 32500000, 1e-6);
    EXPECT_GT(std::fabs(o.y - 5600000), 100) << "not snapped back to the input";
    // The same road computed step by step.
    const Outcome geo = ex(32500000, 5600000, {sys::utm, ref::dhdn}, {sys::degrees, ref::dhdn});
    const Outcome expected = ex(geo.x, geo.y, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84});
    EXPECT_NEAR(o.y, expected.y, 1e-6);
    // Equivalent references on different ellipsoids (ETRS89 and WGS 84) are not snapped
    // either: the result is the conversion itself, a fraction of a millimetre away.
    const Outcome equivalent = ex(32535460.446, 5594344.786, {sys::utm, ref::etrs89}, {sys::utm, ref::wgs84});
    ASSERT_EQ(equivalent.rc, 1);
    EXPECT_NE(equivalent.y, 5594344.786);
    EXPECT_NEAR(equivalent.y, 5594344.786, 1e-3);
}

TEST_F(Driver, ZoneChangeAndSisterRoadsNeedOneEllipsoid)
{
    ASSERT_EQ(setuserellsource(ref::dhdn, 0, 0), 1);
    ASSERT_EQ(setuserelltarget(ref::wgs84, 0, 0), 1);
    // Zone 32 on Bessel to zone 33 on WGS 84 without datum shift: the general road.
    const Outcome change = ex(32500000, 5600000, {sys::utm, 1150}, {sys::utm, 1150, 33, 0});
    const Outcome geo = ex(32500000, 5600000, {sys::utm, ref::dhdn}, {sys::degrees, ref::dhdn});
    const Outcome expected = ex(geo.x, geo.y, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 33, 0});
    ASSERT_EQ(change.rc, 1) << change;
    EXPECT_EQ(change.x, expected.x);
    EXPECT_EQ(change.y, expected.y);
    // Sister systems likewise.
    const Outcome sister = ex(12345.678, 234567.891, {sys::austriaGk, 1150}, {sys::austriaBmn, 1150});
    const Outcome sGeo = ex(12345.678, 234567.891, {sys::austriaGk, ref::dhdn}, {sys::degrees, ref::dhdn});
    const Outcome sExpected = ex(sGeo.x, sGeo.y, {sys::degrees, ref::wgs84}, {sys::austriaBmn, ref::wgs84});
    ASSERT_EQ(sister.rc, 1) << sister;
    EXPECT_EQ(sister.x, sExpected.x);
    EXPECT_EQ(sister.y, sExpected.y);
    EXPECT_GT(std::fabs(sister.y - 234567.891), 100);
}

TEST_F(Driver, AreaChecksOnTheGeneralRoad)
{
    setcoordarea(1);
    // A longitude exactly on the western bound passes; a little west of it fails.
    EXPECT_EQ(ex(5.5, 50, {sys::degrees, ref::dhdn}, {sys::gk3, ref::dhdn}).rc, 1);
    const Outcome west = ex(5.4999, 50, {sys::degrees, ref::dhdn}, {sys::gk3, ref::dhdn});
    EXPECT_EQ(west.error, 101);
    EXPECT_TRUE(west.untouched());
    EXPECT_EQ(errorText(), w("Koordinate außerhalb des Bereichs 6 bis 16 Grad geogr. Länge"));
    // Source area.
    EXPECT_EQ(ex(30000000, 5000000, {sys::utm, ref::wgs84}, {sys::degrees, ref::wgs84}).error, 0);
    EXPECT_EQ(ex(3500000, 6700000, {sys::gk3, ref::dhdn}, {sys::degrees, ref::dhdn}).error, 102);
    setcoordarea(0);
    EXPECT_EQ(ex(5.4999, 50, {sys::degrees, ref::dhdn}, {sys::gk3, ref::dhdn}).rc, 1);
}

TEST_F(Driver, AProjectionWithoutAnyAreaIsRefusedWhateverTheAreaChecks)
{
    // With area checks on, the empty area refuses the position (101); with them off, the
    // entry itself is refused instead of converting around an origin of 0/0.
    for (const auto& [checks, error] : {std::pair{1, 101}, std::pair{0, 12}}) {
        setcoordarea(checks);
        const Outcome forward = ex(13.5, 52.5, {sys::degrees, ref::dhdn}, {sys::incomplete, ref::dhdn});
        EXPECT_EQ(forward.error, error) << "area checks " << checks;
        EXPECT_TRUE(forward.untouched());
        EXPECT_EQ(ex(1000, 2000, {sys::incomplete, ref::dhdn}, {sys::degrees, ref::dhdn}).error, 12)
            << "area checks " << checks;
    }
    setcoordarea(0);
}

TEST_F(Driver, FailureLeavesOutputsAndClearsTheCacheKey)
{
    ASSERT_EQ(ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}).rc, 1);
    EXPECT_NE(lm::state().cacheKey, lm::CacheKey{});
    const Outcome bad = ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 40, 0});
    EXPECT_EQ(bad.rc, 0);
    EXPECT_TRUE(bad.untouched());
    EXPECT_EQ(lm::state().cacheKey, lm::CacheKey{});
}

}  // namespace
