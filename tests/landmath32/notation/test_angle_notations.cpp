// Angle notations: the umf exports on the hand-checked values of the notations'
// definitions (packed degrees-minutes-seconds, packed degrees-minutes, gon, seconds, the
// rounding with its carry at 60, the check of minutes and seconds), and the notation
// systems through the driver, with and without a prime meridian of their own.
#include "notation/angle_notations.h"
#include "notation_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using lmtest::errorText;
using lmtest::ex;
using lmtest::metresLat;
using lmtest::metresLon;
using lmtest::Outcome;
using namespace lmtest::notation;

namespace {

// Each test runs between a fresh attach and detach of the notation catalogue. The first tests call
// the umf exports directly, which change the value in place; the later ones send the same
// notations through ex, where a system can add its own prime meridian, and the last calls the lm
// routines themselves with a system number.
class AngleNotations : public NotationTest {};

using Export = int (*)(double*);

// One in-place conversion with its input and result; the label names the row when a check fails.
struct Row {
    const char* label;
    Export convert;
    double in;
    double expected;   // compared bit for bit
};

// Packed values hold degrees * 10000 + minutes * 100 + seconds, with the sign on the whole number.
// For 50.20847222 the fraction gives 12.50833 minutes, then 30.5 seconds, so 501230.5. For
// 12.999999999 it gives 59 minutes and 59.9999964 seconds, which must not be rounded up to 13
// degrees. The packed minutes form is degrees * 100 + minutes: 7.25 becomes 715.
TEST_F(AngleNotations, ConvertingExports)
{
    const Row rows[] = {
        {"umfd2g", umfd2g, 50.20847222222222, 501230.5},
        {"umfd2g negative", umfd2g, -50.20847222222222, -501230.5},
        {"umfd2g without rounding", umfd2g, 12.999999999, 125959.9999964},
        {"umfg2d", umfg2d, 501230.5, 50.20847222222222},
        {"umfg2d negative", umfg2d, -501230.5, -50.20847222222222},
        {"umfd2n", umfd2n, -7.25, -715.0},
        {"umfn2d", umfn2d, 5030.0, 50.5},
        {"umfn2d negative", umfn2d, -715.0, -7.25},
        {"umfd2gn", umfd2gn, 90, 100},
        {"umfgn2d", umfgn2d, 100, 90},
        {"umfd2s", umfd2s, 1, 3600},
        {"umfs2d", umfs2d, 3600, 1},
        {"umfs2d fraction", umfs2d, -45, -0.0125},
        // Without area checks minutes and seconds of 60 are converted as they stand.
        {"umfg2d 60 seconds", umfg2d, 501260.0, 50.21666666666667},
        {"umfg2d 60 minutes", umfg2d, 506000.0, 51.0},
        {"umfg2d 60 seconds negative", umfg2d, -501260.0, -50.21666666666667},
    };
    for (const Row& r : rows) {
        double v = r.in;
        ASSERT_EQ(r.convert(&v), 1) << r.label;
        // Exact equality, so even a reordering of the arithmetic that changes the last bit fails
        // here.
        EXPECT_EQ(v, r.expected) << r.label;
    }
}

TEST_F(AngleNotations, MinutesAndSecondsOf60AreRefusedWhileAreaChecksAreOn)
{
    // The same inputs with 60 convert in the test above, where this switch is not set.
    setcoordarea(1);
    const struct {
        const char* label;
        Export convert;
        double in;
    } rows[] = {
        {"seconds", umfg2d, 501260.0},      {"minutes", umfg2d, 506000.0}, {"negative", umfg2d, -501260.0},
        {"dm minutes", umfn2d, 5060.0},     {"dm negative", umfn2d, -5060.0},
    };
    for (const auto& r : rows) {
        double v = r.in;
        EXPECT_EQ(r.convert(&v), 0) << r.label;
        EXPECT_EQ(lastError(), 14) << r.label;
        EXPECT_EQ(v, r.in) << r.label << ": the value stays";
    }
    // 59 minutes and 59.5 seconds stay below the limit of 60 and must still pass.
    double fine = 505959.5;
    EXPECT_EQ(umfg2d(&fine), 1);
    setlanguage(2);
    double bad = 5060;
    umfn2d(&bad);
    EXPECT_EQ(errorText(), "Invalid geographic coordinate (min. oder sec. >= 60)");
}

// Rounding the packed number as a plain decimal would turn 501259.96 into 501260.0, which has 60
// seconds. The carry makes it 13 minutes, 501300.0; in 505959.96 it runs on through the minutes to
// 51 degrees. Negative values mirror the positive ones, and the half in 715.25 goes up to 715.3.
// Held at -9, the digit count removes the degrees too, so 5030 becomes 0.
TEST_F(AngleNotations, RoundingCarriesAt60)
{
    const struct {
        const char* label;
        int (*round)(double*, int);
        double in;
        int decimals;
        double expected;
    } rows[] = {
        {"seconds carry", umfroundg, 501259.96, 1, 501300.0},
        {"seconds and minutes carry", umfroundg, 505959.96, 1, 510000.0},
        {"negative carry", umfroundg, -501259.96, 1, -501300.0},
        {"tens", umfroundg, 501234.0, -1, 501230.0},
        {"no carry", umfroundg, 501234.5678, 2, 501234.57},
        {"dm carry", umfroundn, 5059.996, 2, 5100.0},
        {"dm negative carry", umfroundn, -5059.996, 2, -5100.0},
        {"dm no carry", umfroundn, 715.25, 1, 715.3},
        // Counts beyond nine digits are held at nine.
        {"many decimals", umfroundg, 501230.5, 40, 501230.5},
        {"many tens", umfroundn, 5030.0, -40, 0.0},
    };
    for (const auto& r : rows) {
        double v = r.in;
        ASSERT_EQ(r.round(&v, r.decimals), 1) << r.label;
        EXPECT_DOUBLE_EQ(v, r.expected) << r.label;
    }
}

TEST_F(AngleNotations, ExportsWithoutAValueFailWith103)
{
    for (Export e : {umfd2g, umfg2d, umfd2gn, umfgn2d, umfd2n, umfn2d, umfd2s, umfs2d}) {
        EXPECT_EQ(e(nullptr), 0);
        EXPECT_EQ(lastError(), 103);
    }
    // The rounding exports take a second argument and so do not fit the Export type of the loop.
    EXPECT_EQ(umfroundg(nullptr, 1), 0);
    EXPECT_EQ(umfroundn(nullptr, 1), 0);
}

// Each row is checked in both directions. A system with its own meridian counts longitude from
// there: 2.33722917 degrees east of Greenwich is 0 gon from Paris, while the latitude 48.6 just
// scales by 10 / 9 to 54. For Ferro, Greenwich itself lies at 17.666666666667.
TEST_F(AngleNotations, NotationSystemsThroughTheDriver)
{
    const struct {
        // The tolerance is in units of the notation, such as seconds for packed dms, and applies
        // to the forward direction; the way back is held to 1e-12 degrees.
        const char* label;
        int system;
        double lon, lat;   // degrees (Greenwich)
        double x, y;       // in the notation
        double tolerance;
    } rows[] = {
        {"packed dms", sys::dms, 13.408333333333333, 52.51875, 132430.0, 523107.5, 1e-8},
        {"packed dms negative", sys::dms, -74.00597222222222, -40.7125, -740021.5, -404245.0, 1e-8},
        {"packed dms, meridian 2.5 E", sys::dmsMeridian, 2.5, 50.20847222222222, 0.0, 501230.5, 1e-8},
        {"gon", sys::gon, 9, -45, 10, -50, 1e-12},
        {"gon, Paris meridian", sys::gonParis, 2.33722917, 48.6, 0, 54, 1e-12},
        {"degrees, Ferro meridian", sys::degreesFerro, 0, 10, 17.666666666667, 10, 1e-12},
        {"packed dm", sys::dm, 7.25, -50.5, 715, -5030, 1e-9},
        {"seconds", sys::seconds, 1, -0.5, 3600, -1800, 1e-9},
    };
    for (const auto& r : rows) {
        const Outcome to = ex(r.lon, r.lat, {sys::degrees, ref::wgs84}, {r.system, ref::wgs84});
        ASSERT_EQ(to.rc, 1) << r.label << " " << to;
        EXPECT_NEAR(to.x, r.x, r.tolerance) << r.label;
        EXPECT_NEAR(to.y, r.y, r.tolerance) << r.label;
        const Outcome from = ex(r.x, r.y, {r.system, ref::wgs84}, {sys::degrees, ref::wgs84});
        ASSERT_EQ(from.rc, 1) << r.label << " " << from;
        EXPECT_NEAR(from.x, r.lon, 1e-12) << r.label;
        EXPECT_NEAR(from.y, r.lat, 1e-12) << r.label;
    }
}

TEST_F(AngleNotations, PrimeMeridianTouchesTheLongitudeOnly)
{
    // Longitude 0 lies on the system's own meridian, so exactly 2.5 must come out, while the
    // latitude equals the plain umfg2d result.
    const Outcome o = ex(0.0, 501230.5, {sys::dmsMeridian, ref::wgs84}, {sys::degrees, ref::wgs84});
    ASSERT_EQ(o.rc, 1) << o;
    EXPECT_EQ(o.x, 2.5);
    EXPECT_EQ(o.y, 50.20847222222222);
    // Type 101 carries no meridian even though the routine is the same.
    const Outcome plain = ex(0.0, 501230.5, {sys::dms, ref::wgs84}, {sys::degrees, ref::wgs84});
    EXPECT_EQ(plain.x, 0.0);
}

TEST_F(AngleNotations, MinutesCheckInTheDriver)
{
    setcoordarea(1);
    // The longitude reads 10 degrees, 0 minutes and 60 seconds; a single bad coordinate refuses
    // the whole position.
    const Outcome o = ex(100060.0, 500000.0, {sys::dms, ref::wgs84}, {sys::degrees, ref::wgs84});
    EXPECT_EQ(o.error, 14);
    EXPECT_TRUE(o.untouched());
    EXPECT_EQ(ex(5060.0, 100, {sys::dm, ref::wgs84}, {sys::degrees, ref::wgs84}).error, 14);
    // The check belongs to the source side only.
    EXPECT_EQ(ex(10, 50, {sys::degrees, ref::wgs84}, {sys::dms, ref::wgs84}).rc, 1);
    // With the check off again the same input converts, so the refusal came from the switch and
    // not from the number.
    setcoordarea(0);
    EXPECT_EQ(ex(100060.0, 500000.0, {sys::dms, ref::wgs84}, {sys::degrees, ref::wgs84}).rc, 1);
}

TEST_F(AngleNotations, EachRoutineKeepsTheMeridianOfItsOwnSystem)
{
    // Alternating systems with caching on give what each gives alone with caching off.
    const struct {
        // The pairs change the meridian on both sides from step to step, and the first pair
        // returns as the fourth. A meridian kept from another system would shift the longitude of
        // a later step.
        int from, to;
        double x, y;
    } steps[] = {
        {sys::dmsMeridian, sys::gonParis, 0, 501230.5}, {sys::gonParis, sys::degreesFerro, 0, 54},
        {sys::degreesFerro, sys::dmsMeridian, 17.666666666667, 10}, {sys::dmsMeridian, sys::gonParis, 0, 501230.5},
        {sys::gonParis, sys::dmsMeridian, 1, 54}, {sys::degreesFerro, sys::gonParis, 5, 5},
    };
    std::vector<Outcome> cached, reloaded;
    for (const auto& s : steps)
        cached.push_back(ex(s.x, s.y, {s.from, ref::wgs84}, {s.to, ref::wgs84}));
    // Must come after the first loop, which needs caching on; from here the same steps run without
    // it and give the reference values.
    setstaticuse(0);
    for (const auto& s : steps)
        reloaded.push_back(ex(s.x, s.y, {s.from, ref::wgs84}, {s.to, ref::wgs84}));
    ASSERT_EQ(cached.size(), reloaded.size());
    for (std::size_t i = 0; i < cached.size(); ++i) {
        EXPECT_EQ(cached[i].rc, 1) << "step " << i;
        // Comparing whole outcomes covers more than the longitude, and the rc check before it
        // keeps two equal failures from passing.
        EXPECT_EQ(cached[i], reloaded[i]) << "step " << i;
    }
    // Paris to Ferro: the longitude moves by the two meridians, 20.00389583... degrees.
    const Outcome paris = ex(0, 50, {sys::gonParis, ref::wgs84}, {sys::degreesFerro, ref::wgs84});
    // 0 gon from Paris is 2.33722917 degrees from Greenwich, and Ferro adds 17.666666666667.
    EXPECT_NEAR(paris.x, 2.33722917 + 17.666666666667, 1e-12);
}

TEST_F(AngleNotations, AFailingMeridianQueryConvertsNothing)
{
    // All three calls share these values: the two failing ones must leave them alone, or the last
    // result would be wrong.
    double lon = 1, lat = 2;
    EXPECT_FALSE(lm::geo2Dms(lon, lat, 999));
    EXPECT_EQ(lastError(), 12);
    EXPECT_FALSE(lm::degOffset2Geo(lon, lat, 999));
    EXPECT_EQ(lon, 1);
    EXPECT_EQ(lat, 2);
    // System 0: no meridian and no query.
    EXPECT_TRUE(lm::gon2Geo(lon, lat, 0));
    // 1 gon is 0.9 degrees, with no meridian added.
    EXPECT_EQ(lon, 0.9);
}

}  // namespace
