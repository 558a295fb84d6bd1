// Transverse Mercator projections against PROJ's +proj=tmerc / +proj=utm (Poder/Engsager,
// exact to the nanometre): UTM over every zone, Gauss-Krueger on Bessel, the British
// National Grid (latitude of origin 49 degrees), the south-orientated type 119 and the
// South-Pole northing of type 118; forward and inverse, and round trips.
#include "lm_transform.h"
#include "projections/transverse_mercator.h"
#include "projections/zoned_mercator.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

using namespace lmtest;

namespace {

// Each test on this fixture compares against PROJ, so the availability check sits in SetUp and a
// machine without PROJ reports the tests as skipped, not failed.
class TransverseMercator : public TransformTest {
protected:
    void SetUp() override
    {
        std::string why;
        // GTEST_SKIP returns from SetUp, so the base fixture is set up only when the test body is
        // going to run.
        if (!ProjOracle::available(&why))
            GTEST_SKIP() << why;
        TransformTest::SetUp();
    }
};

// Worst deviation of a table, reported by the test.
struct Worst {
    double metres = 0;
    std::string where;
    void add(double d, const std::string& at)
    {
        // The strict comparison keeps the first of equal deviations and ignores a NaN; NaN is
        // caught by the callers' EXPECT_LE, which fails on it. Without a deviation above zero the
        // place stays empty.
        if (d > metres) {
            metres = d;
            where = at;
        }
    }
};

// Zone 0 stands for a system without a zone and is left out of the text.
std::string at(double lon, double lat, int zone = 0)
{
    std::ostringstream os;
    os << "lon " << lon << " lat " << lat;
    if (zone)
        os << " zone " << zone;
    return os.str();
}

// The equator belongs to the northern list only; the southern one stops at -0.5, so the jump of
// the false northing between the hemispheres is not straddled.
std::vector<double> latitudes(bool south)
{
    return south ? std::vector<double>{-80, -70, -55, -40, -25, -10, -0.5}
                 : std::vector<double>{0, 8, 22.5, 37, 47.5, 55, 63, 72, 84};
}

// Longitude difference in metres, whichever way round the meridian 180 lies.
double lonMetres(double a, double b, double lat) { return metresLon(std::remainder(a - b, 360.0), lat); }

// Forward and inverse of every UTM zone in one hemisphere at the given offsets from the
// central meridian. The projection depends on the longitude difference only, so PROJ
// projects every zone's points as points of zone 32 in one run.
void utmZones(bool south, const std::vector<double>& offsets, double tolerance, Worst& forward, Worst& inverse)
{
    const int system = south ? sys::utmSouth : sys::utm;
    struct Case {
        int zone;
        double lon, lat, offset;
    };
    // cases and shifted are filled in step: index i names the same point in its own zone and moved
    // to zone 32, and PROJ's results come back under that index.
    std::vector<Case> cases;
    std::vector<Triple> shifted;
    for (int zone = 1; zone <= 60; ++zone)
        for (double lat : latitudes(south))
            for (double d : offsets) {
                // Zone 32 has its central meridian at 6 * 32 - 183 = 9. The sum is not reduced to
                // +-180: zone 60 with an offset of 10 gives 187.
                cases.push_back({zone, 6.0 * zone - 183 + d, lat, d});
                shifted.push_back({9 + d, lat, 0});
            }
    const std::string pipeline = std::string("+proj=utm +ellps=WGS84 +zone=32") + (south ? " +south" : "");
    const auto expected = ProjOracle::run(pipeline, shifted);
    // A fatal assertion in this helper leaves only the helper; the calling test carries on and
    // prints whatever was collected until then.
    ASSERT_TRUE(expected) << pipeline;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Triple& p = (*expected)[i];
        // The zone is given because offsets beyond 3 degrees lie in a neighbouring natural zone.
        // The final 1 turns the zone prefix off, so the easting compares directly with PROJ's,
        // which has none.
        const Outcome o = ex(c.lon, c.lat, {sys::degrees, ref::wgs84}, {system, ref::wgs84, c.zone, 1});
        ASSERT_EQ(o.rc, 1) << o << " at " << at(c.lon, c.lat, c.zone);
        const double d = std::hypot(o.x - p[0], o.y - p[1]);
        forward.add(d, at(c.lon, c.lat, c.zone));
        // The deviation is recorded before this check, and the check does not stop the loop, so
        // the printed worst case includes points that fail.
        EXPECT_LE(d, tolerance) << "forward at " << at(c.lon, c.lat, c.zone) << ": " << o;
        // Inverse of PROJ's projected point.
        const Outcome back = ex(p[0], p[1], {system, ref::wgs84, c.zone, 1}, {sys::degrees, ref::wgs84});
        ASSERT_EQ(back.rc, 1) << back;
        // A longitude of 187 may come back as -173; lonMetres takes the remainder by 360, so this
        // counts as no difference.
        const double b = std::hypot(lonMetres(back.x, c.lon, c.lat), metresLat(back.y - c.lat));
        inverse.add(b, at(c.lon, c.lat, c.zone));
        EXPECT_LE(b, tolerance) << "inverse at " << at(c.lon, c.lat, c.zone) << ": " << back;
    }
}

TEST_F(TransverseMercator, UtmEveryZoneWithinThreeDegreesAgreesToATenthOfAMillimetre)
{
    Worst forward, inverse;
    // The offsets reach both zone borders at -3 and 3. With 60 zones and 9 + 7 latitudes they make
    // 7680 points.
    const std::vector<double> offsets{-3, -2.2, -1, 0, 0.4, 1.7, 2.6, 3};
    utmZones(false, offsets, 1e-4, forward, inverse);
    utmZones(true, offsets, 1e-4, forward, inverse);
    std::cout << "UTM within 3 deg of the central meridian: worst forward " << forward.metres * 1000 << " mm at "
              << forward.where << ", worst inverse " << inverse.metres * 1000 << " mm at " << inverse.where << "\n";
}

TEST_F(TransverseMercator, UtmFurtherOutAgreesToATenthOfAMillimetreWithinTenDegrees)
{
    Worst forward, inverse;
    // At 10 degrees the natural zone is two away from the given one, still within the three zones
    // that the forward routine accepts.
    utmZones(false, {-10, -8, -6, -4.5, 4.5, 6, 8, 10}, 1e-4, forward, inverse);
    utmZones(true, {-10, -6, 8, 10}, 1e-4, forward, inverse);
    std::cout << "UTM 4.5 to 10 deg from the central meridian: worst forward " << forward.metres * 1000 << " mm at "
              << forward.where << ", worst inverse " << inverse.metres * 1000 << " mm at " << inverse.where << "\n";
}

// One system against one PROJ pipeline, both directions.
void compareSystem(const std::string& pipeline, Side side, const std::vector<Triple>& geo, double tolerance,
                   const char* label)
{
    const auto expected = ProjOracle::run(pipeline, geo);
    ASSERT_TRUE(expected) << pipeline;
    Worst forward, inverse;
    for (std::size_t i = 0; i < geo.size(); ++i) {
        const Outcome o = ex(geo[i][0], geo[i][1], {sys::degrees, side.reference}, side);
        ASSERT_EQ(o.rc, 1) << label << " " << o;
        const double d = std::hypot(o.x - (*expected)[i][0], o.y - (*expected)[i][1]);
        forward.add(d, at(geo[i][0], geo[i][1]));
        EXPECT_LE(d, tolerance) << label << " forward at " << at(geo[i][0], geo[i][1]) << ": " << o << " PROJ "
                                << (*expected)[i][0] << " " << (*expected)[i][1];
        // The inverse starts from PROJ's coordinates, not from the forward result above, so errors
        // of the two directions cannot cancel.
        const Outcome back = ex((*expected)[i][0], (*expected)[i][1], side, {sys::degrees, side.reference});
        ASSERT_EQ(back.rc, 1) << label << " " << back;
        const double b = std::hypot(lonMetres(back.x, geo[i][0], geo[i][1]), metresLat(back.y - geo[i][1]));
        inverse.add(b, at(geo[i][0], geo[i][1]));
        EXPECT_LE(b, tolerance) << label << " inverse at " << at(geo[i][0], geo[i][1]) << ": " << back;
    }
    std::cout << label << ": worst forward " << forward.metres * 1000 << " mm at " << forward.where
              << ", worst inverse " << inverse.metres * 1000 << " mm at " << inverse.where << "\n";
}

// Both edges are included: steps counts intervals, so 6 gives 7 * 7 = 49 points. It must be at
// least 1, being the divisor.
std::vector<Triple> grid(double west, double east, double south, double north, int steps)
{
    std::vector<Triple> points;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j)
            points.push_back({west + (east - west) * i / steps, south + (north - south) * j / steps, 0});
    return points;
}

TEST_F(TransverseMercator, GaussKruegerZonesOnBesselWithZonePrefix)
{
    for (int zone : {2, 3, 4, 5}) {
        const double cm = 3.0 * zone;
        // PROJ knows no zone prefix, so it goes into the false easting: zone 3 has the meridian 9
        // and x_0 = 3,500,000.
        const std::string pipeline = "+proj=tmerc +ellps=bessel +k=1 +lon_0=" + std::to_string(cm) +
                                     " +x_0=" + std::to_string(zone * 1000000 + 500000);
        // Prefix from the given zone; without-zone flag off.
        compareSystem(pipeline, {sys::gk3, ref::dhdn, zone, 0}, grid(cm - 1.5, cm + 1.5, 47, 55.5, 6), 1e-4,
                      ("Gauss-Krueger zone " + std::to_string(zone)).c_str());
    }
}

TEST_F(TransverseMercator, LatitudeOfOriginOfTheBritishNationalGrid)
{
    // The grid runs 3 degrees to either side of the meridian at -2.
    compareSystem("+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy",
                  {sys::bng, ref::osgb36}, grid(-5, 1, 49.9, 60.8, 6), 1e-4, "British National Grid");
}

TEST_F(TransverseMercator, SouthOrientatedType119)
{
    // The axis order wsu makes PROJ count x westward and y southward, matching the
    // south-orientated system, so no signs are changed in the comparison.
    compareSystem("+proj=tmerc +lon_0=29 +k=1 +x_0=0 +y_0=0 +axis=wsu +ellps=WGS84", {sys::lo29, ref::wgs84},
                  grid(28, 30, -34.5, -22.5, 6), 1e-4, "Lo29 (type 119)");
}

TEST_F(TransverseMercator, NorthingFromTheSouthPoleType118)
{
    // A quarter of the rectifying meridian of WGS 84 is 10,001,965.73 m.
    const Outcome equator = ex(9, 0, {sys::degrees, ref::wgs84}, {sys::utmPole, ref::wgs84, 32, 1});
    ASSERT_EQ(equator.rc, 1) << equator;
    // On the central meridian at the equator the northing is the scaled quarter meridian, about
    // 9,997,964.94 m; the constant is rounded to centimetres, hence the wide tolerance.
    EXPECT_NEAR(equator.y, 0.9996 * 10001965.73, 0.01);
    // PROJ counts northings from the equator, so the scaled quarter meridian becomes y_0. Four
    // decimals are needed here: 10001965.73 would be off by 0.7 mm, more than the tolerance of 0.1
    // mm.
    compareSystem("+proj=tmerc +lon_0=9 +k=0.9996 +x_0=500000 +y_0=" + std::to_string(0.9996 * 10001965.7293) +
                      " +ellps=WGS84",
                  {sys::utmPole, ref::wgs84, 32, 1}, grid(6, 12, -60, 60, 8), 1e-4, "UTM zone 32 (type 118)");
}

}  // namespace
