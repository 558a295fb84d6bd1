// Lettered grid references: the hand-checked examples of the schemes (GEOREF, locator,
// the special MGRS zones of Norway and Svalbard, the 500-km and 100-km letters of the
// national grids), precision from the input masks, malformed references, and round
// trips through the driver (a reference reads back to the south-west corner of its cell).
#include "core/numeric.h"
#include "notation/georef.h"
#include "notation/locator.h"
#include "notation_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using lm::mathRound;
using lmtest::errorText;
using lmtest::ex;
using lmtest::metresLat;
using lmtest::metresLon;
using lmtest::Outcome;
using namespace lmtest::notation;

namespace {

class LetteredGrids : public NotationTest {};

std::string georef(double lon, double lat)
{
    lm::LibText out("unchanged");
    return lm::geo2Georef(lon, lat, out) ? out.str() : "error " + std::to_string(lastError());
}

std::string locator(double lon, double lat)
{
    lm::LibText out("unchanged");
    return lm::geo2Locator(lon, lat, out) ? out.str() : "error " + std::to_string(lastError());
}

TEST_F(LetteredGrids, GeorefForward)
{
    const struct {
        double lon, lat;
        const char* expected;
    } rows[] = {
        {0, 0, "NGAA00000000"},
        {13.4, 52.5, "NKPH24003000"},
        {-180, -90, "AAAA00000000"},
        {180, 90, "ZMQQ59995999"},
        {-0.5, -0.25, "MFQQ30004500"},
        {-180.5, 10, "error 6"},
        {10, 90.5, "error 6"},
        {std::nan(""), 10, "error 6"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(georef(r.lon, r.lat), r.expected) << r.lon << " " << r.lat;
    // A failure leaves the text as it was.
    lm::LibText out("before");
    EXPECT_FALSE(lm::geo2Georef(200, 0, out));
    EXPECT_EQ(out, "before");
}

TEST_F(LetteredGrids, GeorefInverse)
{
    const struct {
        const char* ref;
        double lon, lat;
        int error;
    } rows[] = {
        {"NKPH24003000", 13.4, 52.5, 0},
        {"NGAA1230", 0.2, 0.5, 0},
        {"ngaa", 0, 0, 0},
        {"NG", 0, 0, 0},             // the 15-degree quadrangle
        {"NGAA6060", 1, 1, 0},       // 60 minutes are accepted
        {"NGAA123", 0, 0, 6},        // minutes of odd length
        {"NGAA6100", 0, 0, 6},       // 61 minutes
        {"NGAA12X4", 0, 0, 6},       // not a digit
        {"NIAA0000", 0, 0, 6},       // I is not a letter of the scheme
        {"NNAA0000", 0, 0, 6},       // latitude letter beyond M
        {"NGRA0000", 0, 0, 6},       // 1-degree letter beyond Q
        {"N", 0, 0, 6},
        {"", 0, 0, 6},
    };
    for (const auto& r : rows) {
        double lon = -99, lat = -99;
        const bool ok = lm::georef2Geo(r.ref, lon, lat);
        if (r.error) {
            EXPECT_FALSE(ok) << r.ref;
            EXPECT_EQ(lastError(), r.error) << r.ref;
            EXPECT_EQ(lon, -99) << r.ref;
        } else {
            ASSERT_TRUE(ok) << r.ref;
            EXPECT_NEAR(lon, r.lon, 1e-12) << r.ref;
            EXPECT_NEAR(lat, r.lat, 1e-12) << r.ref;
        }
    }
}

TEST_F(LetteredGrids, LocatorForwardAndInverse)
{
    EXPECT_EQ(locator(13.4, 52.5), "JO62QM80AA");
    EXPECT_EQ(locator(0, 0), "JJ00AA00AA");
    EXPECT_EQ(locator(180, 90), "RR99XX99XX");
    EXPECT_EQ(locator(-180, -90), "AA00AA00AA");
    EXPECT_EQ(locator(-180.000001, 0), "error 6");
    EXPECT_EQ(locator(0, 90.000001), "error 6");

    const struct {
        const char* ref;
        double lon, lat;
        int error;
    } rows[] = {
        {"JO62QM80AA", 13.40017361111111, 52.500086805555554, 0},
        {"jo62qm80aa", 13.40017361111111, 52.500086805555554, 0},
        {"JO62QM", 13.375, 52.520833333333336, 0},
        {"JO62QM1", 13.375, 52.520833333333336, 0},     // the seventh character is not read
        {"JO62QM80", 13.404166666666667, 52.502083333333331, 0},
        {"JO62QM80AAZZZ", 13.40017361111111, 52.500086805555554, 0},   // beyond ten: ignored
        {"RR99XX99XX", 179.99982638888889, 89.999913194444444, 0},
        {"JO62Q", 0, 0, 6},
        {"SO62QM", 0, 0, 6},     // field letters end at R
        {"JOA2QM", 0, 0, 6},
        {"JO62QY", 0, 0, 6},     // subsquare letters end at X
        {"JO62QMA0", 0, 0, 6},
        {"JO62QM80AZ", 0, 0, 6},
    };
    for (const auto& r : rows) {
        double lon = -99, lat = -99;
        const bool ok = lm::locator2Geo(r.ref, lon, lat);
        if (r.error) {
            EXPECT_FALSE(ok) << r.ref;
            EXPECT_EQ(lastError(), r.error) << r.ref;
            EXPECT_EQ(lon, -99) << r.ref;
        } else {
            ASSERT_TRUE(ok) << r.ref;
            EXPECT_DOUBLE_EQ(lon, r.lon) << r.ref;
            EXPECT_DOUBLE_EQ(lat, r.lat) << r.ref;
        }
    }
}

TEST_F(LetteredGrids, MilitaryGridZonesOfNorwayAndSvalbard)
{
    const struct {
        double lon, lat;
        const char* zoneAndBand;
    } rows[] = {
        {5, 60, "32V"},     // not the natural 31
        {2.9, 60, "31V"},
        {11.9, 63.9, "32V"},
        {5, 64, "31W"},
        {10, 75, "33X"},    // not the natural 32
        {8.9, 75, "31X"},
        {20.9, 80, "33X"},
        {21, 80, "35X"},
        {33, 83.9, "37X"},
        {42, 75, "38X"},    // the natural zone again
        {-1, 75, "30X"},
        {10, 71.9, "32W"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(toText(r.lon, r.lat, sys::mgrs, ref::wgs84).substr(0, 3), r.zoneAndBand) << r.lon << " " << r.lat;
}

TEST_F(LetteredGrids, MilitaryGridBandsEndAt80SouthAnd84North)
{
    EXPECT_EQ(toText(-10, 84, sys::mgrs, ref::wgs84).substr(0, 3), "29X");
    EXPECT_EQ(toText(10, -80, sys::mgrs, ref::wgs84).substr(0, 3), "32C");
    // Beyond them the band letter would be clamped into a reference that reads back elsewhere.
    EXPECT_EQ(toText(10, 84.001, sys::mgrs, ref::wgs84), "error 6");
    EXPECT_EQ(toText(10, -80.001, sys::mgrs, ref::wgs84), "error 6");
    EXPECT_EQ(toText(10, 89, sys::mgrs, ref::wgs84), "error 6");
}

TEST_F(LetteredGrids, MilitaryGridInverseRefusesMalformedReferences)
{
    const struct {
        const char* ref;
        int error;
    } rows[] = {
        {"32UMU123456789", 6},     // even length
        {"32AMU1234567890", 6},    // band A
        {"32BMU1234567890", 6},
        {"32YMU1234567890", 6},
        {"32ZMU1234567890", 6},
        {"00UMU1234567890", 6},    // zone 0
        {"61UMU1234567890", 6},    // zone above 60
        {"32XMU1234567890", 6},    // band X in zone 32
        {"34XMU1234567890", 6},
        {"36XMU1234567890", 6},
        {"32UAU1234567890", 6},    // column letter of another zone set
        {"32UMW1234567890", 6},    // row letter beyond V
        {"32UMU12345X7890", 6},    // not a digit
        {"32UM!1234567890", 6},
        {"32U MU 12345 67890", 6},
        {"32UMU", 30},             // fewer digits than the system's metre
        {"32UMU12345678", 30},
        {"32U", 6},
        {"", 6},
        {"32UMU1234567890", 0},
        {"32umu1234567890", 0},
        {"5QKB1234567890", 0},     // one-digit zone
    };
    for (bool areaChecks : {false, true}) {
        setcoordarea(areaChecks ? 1 : 0);
        for (const auto& r : rows) {
            const Outcome o = fromText(r.ref, sys::mgrs, ref::wgs84);
            if (r.error) {
                EXPECT_EQ(o.rc, 0) << r.ref << " area checks " << areaChecks;
                EXPECT_EQ(o.error, r.error) << r.ref << " area checks " << areaChecks;
                EXPECT_TRUE(o.untouched()) << r.ref;
            } else {
                EXPECT_EQ(o.rc, 1) << r.ref << " area checks " << areaChecks << " " << o;
            }
        }
    }
    // A one-digit zone reads as that zone with a leading 0.
    const Outcome one = fromText("5QKB1234567890", sys::mgrs, ref::wgs84);
    const Outcome two = fromText("05QKB1234567890", sys::mgrs, ref::wgs84);
    EXPECT_EQ(one, two);
}

TEST_F(LetteredGrids, MilitaryGridRoundTripsToTheCellCorner)
{
    const struct {
        double lon, lat;
        bool bandEdge;   // the cell corner lies across the band's southern edge
    } points[] = {{9.18, 48.78, false}, {-73.98, 40.75, false}, {151.21, -33.87, false}, {5, 60, false},
                  {10, 75, false}, {-179.9, -79.9, false}, {179.9, 83.9, false}, {0.0001, 0.0001, false},
                  {-70.3, -0.0001, false}, {23.1, 64.0, true}, {10, 48.000005, true}, {10, -47.999995, true},
                  {10, 8e-6, true}};
    for (const auto& pt : points) {
        const double p[2] = {pt.lon, pt.lat};
        for (int system : {sys::mgrs, sys::mgrsCm}) {
            const std::string text = toText(p[0], p[1], system, ref::wgs84);
            ASSERT_NE(text.rfind("error", 0), 0u) << p[0] << " " << p[1] << ": " << text;
            const Outcome back = fromText(text, system, ref::wgs84);
            ASSERT_EQ(back.rc, 1) << text << " " << back;
            // The corner lies south-west of the point, within the cell (1 m or 1 cm).
            const double cell = system == sys::mgrs ? 1.0 : 0.01;
            EXPECT_LE(metresLat(back.y - p[1]), cell * 1.5) << text;
            EXPECT_LE(metresLon(back.x - p[0], p[1]), cell * 1.5) << text;
            // And it writes the same reference again, but for the band letter where the
            // corner lies south of the band.
            const std::string again = toText(back.x + 1e-9, back.y + 1e-9, system, ref::wgs84);
            if (pt.bandEdge)
                EXPECT_EQ(again.substr(0, 2) + again.substr(3), text.substr(0, 2) + text.substr(3)) << text;
            else
                EXPECT_EQ(again, text) << p[0] << " " << p[1];
        }
    }
    EXPECT_EQ(toText(9.18, 48.78, sys::mgrs10km, ref::wgs84).size(), 7u);
}

TEST_F(LetteredGrids, NationalGridLetters)
{
    // Hand-checked squares: the 500-km letter and the 100-km letter of each corner.
    const struct {
        int system;
        double E, N;
        const char* expected;
    } rows[] = {
        {sys::bngLetters, 0.4, 0.4, "SV0000000000"},
        {sys::bngLetters, 400000, 0.4, "SZ0000000000"},
        {sys::bngLetters, 499999.4, 499999.4, "SE9999999999"},
        {sys::bngLetters, 530000, 180000, "TQ3000080000"},
        {sys::bngLetters, 0.4, 500000, "NV0000000000"},
        {sys::bngLetters, 651234, 1234567, "JM5123434567"},
        {sys::bngLetters, 200000, 1100000, "HS0000000000"},
        {sys::bngLetters, 200000, 1099999.4, "HX0000099999"},
        {sys::bngLetters10m, 530018, 180029, "TQ30018002"},
        {sys::bngLettersCm, 530018.2345, 180029.999, "TQ30018238003000"},
        {sys::irishLetters, 315000, 234000, "O1500034000"},
        {sys::irishLetters, 0.4, 0.4, "V0000000000"},
        {sys::irishLetters, 499999.4, 499999.4, "E9999999999"},
        {sys::irishLetters100m, 315049, 234051, "O150340"},
    };
    for (const auto& r : rows) {
        const int numeric = r.system == sys::irishLetters || r.system == sys::irishLetters100m ? sys::irish : sys::bng;
        const int reference = numeric == sys::irish ? ref::tm75 : ref::osgb36;
        const Outcome o = ex(r.E, r.N, {numeric, reference}, {r.system, reference});
        ASSERT_EQ(o.rc, 1) << r.expected << " " << o;
        EXPECT_EQ(o.text, r.expected) << r.E << " " << r.N;
        const Outcome back = fromText(o.text, r.system, reference);
        ASSERT_EQ(back.rc, 1) << o.text;
        const Outcome grid = ex(back.x, back.y, {sys::degrees, reference}, {numeric, reference});
        const double cell = std::pow(10.0, 5 - (static_cast<int>(o.text.size()) - (numeric == sys::bng ? 2 : 1)) / 2);
        // Within the round trip of the transverse Mercator series (2 mm 400 km from the
        // central meridian).
        EXPECT_NEAR(grid.x, std::floor(mathRound(r.E, 2) / cell + 1e-9) * cell, 3e-3) << o.text;
        EXPECT_NEAR(grid.y, std::floor(mathRound(r.N, 2) / cell + 1e-9) * cell, 3e-3) << o.text;
    }
}

TEST_F(LetteredGrids, NationalGridPositionsOutsideTheLettersAreRefused)
{
    const struct {
        int numeric, system, reference;
        double E, N;
    } rows[] = {
        {sys::bng, sys::bngLetters, ref::osgb36, -1, 100000},
        {sys::bng, sys::bngLetters, ref::osgb36, 100000, -1},
        {sys::bng, sys::bngLetters, ref::osgb36, 700000, 100000},
        {sys::bng, sys::bngLetters, ref::osgb36, 100000, 1300000},
        // One letter: 500 km and more would be written with the digits less the first and
        // read back 500 km off.
        {sys::irish, sys::irishLetters, ref::tm75, 550000, 100000},
        {sys::irish, sys::irishLetters, ref::tm75, 100000, 500000},
        {sys::irish, sys::irishLetters, ref::tm75, -1, 100000},
    };
    for (const auto& r : rows) {
        const Outcome o = ex(r.E, r.N, {r.numeric, r.reference}, {r.system, r.reference});
        EXPECT_EQ(o.rc, 0) << r.E << " " << r.N;
        EXPECT_EQ(o.error, 6) << r.E << " " << r.N;
    }
}

TEST_F(LetteredGrids, NationalGridInverseRefusesMalformedReferences)
{
    const struct {
        int system, reference;
        const char* ref;
        int error;
    } rows[] = {
        {sys::bngLetters, ref::osgb36, "TQ3000080000", 0},
        {sys::bngLetters, ref::osgb36, "tq3000080000", 0},
        {sys::bngLetters, ref::osgb36, "TQ30000800001234", 0},   // more digits than asked for
        {sys::bngLetters, ref::osgb36, "AQ3000080000", 6},       // no 500-km square A
        {sys::bngLetters, ref::osgb36, "TI3000080000", 6},       // I is not a grid letter
        {sys::bngLetters, ref::osgb36, "TQ300008000", 6},        // odd digit count
        {sys::bngLetters, ref::osgb36, "TQ30000800X0", 6},       // not a digit (was read as 0)
        {sys::bngLetters, ref::osgb36, "TQ 30000 80000", 6},
        {sys::bngLetters, ref::osgb36, "TQ30008000", 30},        // 10 m where the system asks for 1 m
        {sys::bngLetters, ref::osgb36, "T", 6},
        {sys::bngLetters, ref::osgb36, "", 6},
        {sys::irishLetters, ref::tm75, "O1500034000", 0},
        {sys::irishLetters, ref::tm75, "I1500034000", 6},
        {sys::irishLetters, ref::tm75, "O15000-4000", 6},
        {sys::irishLetters, ref::tm75, "O150340", 30},
        {sys::irishLetters, ref::tm75, "", 6},
        {sys::irishLetters100m, ref::tm75, "O150340", 0},
    };
    for (bool areaChecks : {false, true}) {
        setcoordarea(areaChecks ? 1 : 0);
        for (const auto& r : rows) {
            const Outcome o = fromText(r.ref, r.system, r.reference);
            EXPECT_EQ(o.rc, r.error ? 0 : 1) << r.ref << " " << o;
            EXPECT_EQ(o.error, r.error) << r.ref;
        }
    }
}

TEST_F(LetteredGrids, LetteredSystemsBetweenEachOther)
{
    // One reference to another through geographic degrees; the text of the source is
    // read before the target's is written into the same place.
    const Outcome o = ex(0, 0, {sys::mgrs, ref::wgs84}, {sys::georef, ref::wgs84}, "32UMU1234567890");
    ASSERT_EQ(o.rc, 1) << o;
    const Outcome geo = fromText("32UMU1234567890", sys::mgrs, ref::wgs84);
    EXPECT_EQ(o.text, toText(geo.x, geo.y, sys::georef, ref::wgs84));
    const Outcome locator = ex(0, 0, {sys::georef, ref::wgs84}, {sys::locator, ref::wgs84}, "NKPH24003000");
    EXPECT_EQ(locator.text, "JO62QM80AA");
    // A lettered-grid type on a system without text fails cleanly.
    EXPECT_EQ(ex(10, 50, {sys::degrees, ref::wgs84}, {sys::mgrsNumeric, ref::wgs84}).error, 15);
}

}  // namespace
