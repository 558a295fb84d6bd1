// Routines of the transverse Mercator projections on their own: the natural zone and its
// borders, given zones and the 3-zone rule, the zone prefix in both directions, the
// south-orientated and South-Pole variants, round trips, zone change and sister shifts.
#include "lm_transform.h"
#include "projections/transverse_mercator.h"
#include "projections/zoned_mercator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lmtest;

namespace {

using lm::Point;

class Routines : public TransformTest {
protected:
    lm::Side side(int system, int reference, int zone = 0, bool nozone = false, int mode = 1)
    {
        lm::Side s;
        s.system = static_cast<lm::Code>(system);
        s.reference = static_cast<lm::Code>(reference);
        s.zone = static_cast<lm::Code>(zone);
        s.withoutZone = nozone;
        s.mode = mode;
        return s;
    }
    lm::Code error() const { return lm::state().error.code; }
};

TEST_F(Routines, NaturalZoneAndZoneBorders)
{
    const struct {
        double lon;
        int zone;
        double centralMeridian;
    } rows[] = {
        {6, 32, 9},         // d = 189: half a zone beyond goes east
        {5.999999, 31, 3},
        {9, 32, 9},
        {180, 1, -177},     // natural zone 61 becomes 1
        {-180, 1, -177},    // d = 3 is half a zone
        {-177.5, 1, -177},
        {179.5, 60, 177},
        {-0.000001, 30, -3},
        {0, 31, 3},
    };
    for (const auto& r : rows) {
        lm::Side s = side(sys::utm, ref::wgs84);
        Point out;
        ASSERT_TRUE(lm::geo2ZoneMerc({r.lon, 45}, out, s)) << r.lon;
        EXPECT_EQ(s.zone, r.zone) << "longitude " << r.lon;
        // The easting carries the natural zone as prefix; inside the zone it lies east
        // of the central meridian exactly when the longitude does.
        EXPECT_EQ(std::floor(out.x / 1e6), r.zone) << "longitude " << r.lon;
        const double dlambda = std::remainder(r.lon - r.centralMeridian, 360.0);
        EXPECT_EQ(std::fmod(out.x, 1e6) > 500000, dlambda > 0) << "longitude " << r.lon;
    }
}

TEST_F(Routines, GivenZonesWithinThreeZonesAlsoAcrossTheWrapAround)
{
    const struct {
        double lon;
        int zone;
        bool accepted;
    } rows[] = {
        {9, 32, true},   {9, 35, true},  {9, 29, true},  {9, 36, false}, {9, 28, false},
        {177.5, 1, true},                // natural 60: delta -59, +Z gives 1
        {177.5, 3, true}, {177.5, 4, false},
        {-177.5, 60, true}, {-177.5, 58, true}, {-177.5, 57, false},
        {45.5, 4, false},                // zone 8 natural
    };
    for (const auto& r : rows) {
        lm::Side s = side(sys::utm, ref::wgs84, r.zone, true);
        Point out{-1, -1, -1};
        lm::state().error = {};
        EXPECT_EQ(lm::geo2ZoneMerc({r.lon, 10}, out, s), r.accepted) << r.lon << " zone " << r.zone;
        if (!r.accepted) {
            EXPECT_EQ(error(), 8) << r.lon << " zone " << r.zone;
            EXPECT_EQ(out.x, -1) << "output untouched";
            EXPECT_EQ(s.zone, r.zone);
        }
    }
}

TEST_F(Routines, DeltaLambdaOfAGivenZoneAcrossTheWrapAround)
{
    // Zone 1 for a point in zone 60: measured from the central meridian of zone 1
    // (-177), the longitude 177.5 lies 5.5 degrees west of it.
    lm::Side given = side(sys::utm, ref::wgs84, 1, true);
    lm::Side natural = side(sys::utm, ref::wgs84, 1, true);
    Point a, b;
    ASSERT_TRUE(lm::geo2ZoneMerc({177.5, 20}, a, given));
    ASSERT_TRUE(lm::geo2ZoneMerc({-182.5, 20}, b, natural));
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_LT(a.x, 500000 - 500000);   // more than 500 km west of the central meridian
}

TEST_F(Routines, InverseReadsTheZonePrefix)
{
    const struct {
        double E;
        int zone;
        bool nozone;
        int error;
        double lon;   // expected longitude (N = 0), NaN: not checked
    } rows[] = {
        {32500000, 0, false, 0, 9},        // prefix 32, x0 = 500,000
        {32500000, 32, false, 0, 9},
        {500000, 32, true, 0, 9},          // without prefix
        {35500000, 32, false, 0, NAN},     // prefix 35 within 3 zones: x0 = 3,500,000
        {36500000, 32, false, 8, 0},       // prefix 36 more than 3 zones away
        {60500000, 1, false, 8, 0},        // no wrap-around in the inverse check
        {-1, 0, false, 1, 0},              // negative easting with a prefix expected
        {-1, 32, false, 1, 0},
    };
    for (const auto& r : rows) {
        lm::Side s = side(sys::utm, ref::wgs84, r.zone, r.nozone);
        Point geo{-7, -7, -7};
        lm::state().error = {};
        const bool ok = lm::zoneMerc2Geo({r.E, 0}, geo, s);
        EXPECT_EQ(ok, r.error == 0) << r.E << " zone " << r.zone;
        EXPECT_EQ(error(), r.error) << r.E << " zone " << r.zone;
        if (!ok) {
            EXPECT_EQ(geo.x, -7) << "output untouched";
        } else if (!std::isnan(r.lon)) {
            EXPECT_NEAR(geo.x, r.lon, 1e-12) << r.E;
        }
    }
    // Zone 33 given and the easting of zone 32: x0 = -500,000, west of zone 33's meridian.
    lm::Side s = side(sys::utm, ref::wgs84, 33);
    Point geo;
    ASSERT_TRUE(lm::zoneMerc2Geo({32500000, 0}, geo, s));
    EXPECT_LT(geo.x, 15 - 4);
}

TEST_F(Routines, InverseLongitudeAbove180IsBroughtBack)
{
    // Zone 60 (central meridian 177): 4 degrees east of it is 181, returned as -179.
    lm::Side forward = side(sys::utm, ref::wgs84, 60, true);
    Point projected, geo;
    ASSERT_TRUE(lm::geo2ZoneMerc({-179, 10}, projected, forward));
    lm::Side inverse = side(sys::utm, ref::wgs84, 60, true);
    ASSERT_TRUE(lm::zoneMerc2Geo(projected, geo, inverse));
    EXPECT_NEAR(geo.x, -179, 1e-9);
}

TEST_F(Routines, RoundTripsOverEveryZone)
{
    double worst = 0;
    for (int zone = 1; zone <= 60; ++zone) {
        const double cm = 6.0 * zone - 183;
        for (double lat : {-80.0, -45.0, -5.0, 0.0, 5.0, 45.0, 70.0, 84.0})
            for (double d : {-3.0, -1.5, 0.0, 0.7, 3.0}) {
                lm::Side f = side(sys::utm, ref::wgs84);
                Point p, back;
                ASSERT_TRUE(lm::geo2ZoneMerc({cm + d, lat}, p, f));
                lm::Side i = side(sys::utm, ref::wgs84);   // zone from the prefix
                ASSERT_TRUE(lm::zoneMerc2Geo(p, back, i));
                const double e =
                    std::hypot(metresLon(std::remainder(back.x - (cm + d), 360.0), lat), metresLat(back.y - lat));
                worst = std::max(worst, e);
                // The footpoint series and the forward series each stay within 0.1 mm.
                EXPECT_LT(e, 1.5e-4) << "zone " << zone << " lon " << cm + d << " lat " << lat;
            }
    }
    std::cout << "UTM forward then inverse: worst " << worst * 1e6 << " micrometres\n";
}

TEST_F(Routines, SouthOrientatedDecreasesTowardEastAndNorthAndReturns)
{
    lm::Side s = side(sys::lo29, ref::wgs84, 0, false, 2);
    Point west, east, north, back;
    ASSERT_TRUE(lm::geo2TransMerc({28.5, -30}, west, s));
    ASSERT_TRUE(lm::geo2TransMerc({29.5, -30}, east, s));
    ASSERT_TRUE(lm::geo2TransMerc({28.5, -29}, north, s));
    EXPECT_LT(east.x, west.x);
    EXPECT_LT(north.y, west.y);
    ASSERT_TRUE(lm::transMerc2Geo(east, back, s));
    EXPECT_NEAR(back.x, 29.5, 2e-9);
    EXPECT_NEAR(back.y, -30, 2e-9);   // 0.2 mm
}

TEST_F(Routines, SingleZoneLongitudeDifferenceIsNotWrapped)
{
    // Type 1 takes lon/rho - lambda0 as it is: 360 degrees more is another point.
    lm::Side s = side(sys::austriaGk, ref::mgi);
    Point a, b;
    ASSERT_TRUE(lm::geo2TransMerc({11, 47}, a, s));
    ASSERT_TRUE(lm::geo2TransMerc({371, 47}, b, s));
    EXPECT_GT(std::fabs(a.x - b.x), 1000);
}

TEST_F(Routines, MissingCatalogueDataLeavesOutputsAlone)
{
    const struct {
        int system, reference, error;
    } rows[] = {
        {777, ref::wgs84, 12},    // no such system
        {sys::utm, 555, 11},      // no such ellipsoid
    };
    for (const auto& r : rows) {
        lm::Side s = side(r.system, r.reference);
        Point out{-1, -1, -1};
        lm::state().error = {};
        EXPECT_FALSE(lm::geo2ZoneMerc({9, 50}, out, s)) << r.system << "/" << r.reference;
        EXPECT_EQ(error(), r.error) << r.system << "/" << r.reference;
        EXPECT_EQ(out.x, -1);
        EXPECT_FALSE(lm::geo2TransMerc({9, 50}, out, s));
        EXPECT_FALSE(lm::transMerc2Geo({9, 50}, out, s));
        EXPECT_FALSE(lm::zoneMerc2Geo({32500000, 50}, out, s));
        EXPECT_EQ(out.x, -1);
    }
}

TEST_F(Routines, SisterShiftsMoveTheFalseOrigin)
{
    const struct {
        int from, to;
        double dE, dN;
    } rows[] = {
        {sys::austriaGk, sys::austriaBmn, 150000, 0},
        {sys::austriaBmn, sys::austriaM28, 0, 5000000},
        {sys::austriaM28, sys::austriaGk, -150000, -5000000},
        {sys::austriaGk, sys::austriaGk, 0, 0},
    };
    for (const auto& r : rows) {
        Point out;
        ASSERT_TRUE(lm::transMercShift({12345.678, 5234567.891, 7}, out, static_cast<lm::Code>(r.from),
                                       static_cast<lm::Code>(r.to), ref::mgi))
            << r.from << " -> " << r.to;
        EXPECT_NEAR(out.x, 12345.678 + r.dE, 1e-8) << r.from << " -> " << r.to;
        EXPECT_NEAR(out.y, 5234567.891 + r.dN, 1e-8) << r.from << " -> " << r.to;
        EXPECT_EQ(out.h, 7);
    }
    Point out;
    ASSERT_TRUE(lm::zoneMercShift({32500000, 1000, 0}, out, sys::utm, sys::utmSouth, ref::wgs84));
    EXPECT_EQ(out.x, 32500000);
    EXPECT_EQ(out.y, 10001000);
}

TEST_F(Routines, SisterShiftChecksTheTargetAreaWhenAreaChecksAreOn)
{
    setcoordarea(1);
    Point out{-1, -1, -1};
    // 14 -> 29 of a point at 13 degrees east: outside 9.5 to 11.84.
    Point projected;
    lm::Side s = side(sys::austriaGk, ref::mgi);
    ASSERT_TRUE(lm::geo2TransMerc({13, 47.2}, projected, s));
    EXPECT_FALSE(lm::transMercShift(projected, out, sys::austriaGk, sys::austriaBmn, ref::mgi));
    EXPECT_EQ(error(), 101);
    EXPECT_EQ(out.x, -1);
    // Also between a system and itself.
    EXPECT_FALSE(lm::transMercShift(projected, out, sys::austriaGk, sys::austriaGk, ref::mgi));
    EXPECT_EQ(error(), 101);
    ASSERT_TRUE(lm::geo2TransMerc({10.5, 47.2}, projected, s));
    EXPECT_TRUE(lm::transMercShift(projected, out, sys::austriaGk, sys::austriaBmn, ref::mgi));
}

TEST_F(Routines, ZoneChangeChecksTheSourceAreaAndWritesTheTargetZone)
{
    lm::Side from = side(sys::utm, ref::wgs84);
    lm::Side to = side(sys::utm, ref::wgs84, 33);
    Point out;
    ASSERT_TRUE(lm::zoneMercChange({32500000, 5500000}, out, from, to));
    EXPECT_EQ(std::floor(out.x / 1e6), 33);
    // Automatic target zone: the natural zone of the point, written back.
    lm::Side automatic = side(sys::utm, ref::wgs84, 0);
    lm::Side source33 = side(sys::utm, ref::wgs84, 33);
    ASSERT_TRUE(lm::zoneMercChange(out, out, source33, automatic));
    EXPECT_EQ(automatic.zone, 32);
    // The point lies 6 degrees from the meridian of zone 33, where the series keep 2 mm.
    EXPECT_NEAR(out.x, 32500000, 5e-3);
    EXPECT_NEAR(out.y, 5500000, 5e-3);
    // With area checks on, a source position outside the system's area fails.
    setcoordarea(1);
    lm::Side south = side(sys::utm, ref::wgs84, 0);
    lm::Side target = side(sys::utm, ref::wgs84, 33);
    Point far{32500000, -9500000};   // about 85.8 degrees south, outside -80 to 84
    EXPECT_FALSE(lm::zoneMercChange(far, out, south, target));
    EXPECT_EQ(error(), 102);
}

}  // namespace
