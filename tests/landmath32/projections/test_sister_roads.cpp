// The direct roads between sister systems (false-origin shifts of the transverse Mercator,
// Lambert and Cassini-Soldner, the Cassini mirror, the UTM north/south shift) and their
// guard: the driver takes a road only when both systems have the projection the road's
// routine serves and the same parameters apart from the false origin; otherwise it takes
// the general road. The test catalogue puts systems of other projections, and of the same
// projection with another central meridian, scale or origin latitude, under group numbers.
#include "lm_transform.h"
#include "projections/cassini.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lmtest;

namespace {

class SisterRoads : public TransformTest {};

// The general road in two calls: to geographic degrees and on to the target.
Outcome general(double x, double y, Side from, Side to, int reference)
{
    const Outcome geo = ex(x, y, from, {sys::degrees, reference});
    if (geo.rc != 1)
        return geo;
    return ex(geo.x, geo.y, {sys::degrees, reference}, to);
}

TEST_F(SisterRoads, TakenOnlyBetweenSystemsOfTheRoadsProjection)
{
    const struct {
        const char* label;
        int from, to, reference;
        double x, y;
        bool road;
        double dx, dy;   // the road's shift
    } rows[] = {
        {"transverse Mercator, false easting", 15, 30, ref::mgi, 23456.789, 234567.891, true, 450000, 0},
        {"transverse Mercator, false northing", 30, 620, ref::mgi, 473456.789, 234567.891, true, 0, 5000000},
        {"transverse Mercator, false northing (Slovenia)", 102, 101, ref::wgs84, 523456.789, 234567.891, true, 0,
         5000000},
        {"Lambert conformal conic", sys::lambertA, sys::lambertB, ref::ed50, 223456.789, 334567.891, true, -200000,
         -300000},
        {"Cassini-Soldner", sys::soldnerA, sys::soldnerB, ref::dhdn, 41234.567, 12345.678, true, -40000, -10000},
        {"a Lambert system in a transverse Mercator group", 15, 623, ref::mgi, 23456.789, 234567.891, false, 0, 0},
        {"another central meridian", 16, 31, ref::mgi, 23456.789, 234567.891, false, 0, 0},
        {"another scale factor", 16, 621, ref::mgi, 23456.789, 234567.891, false, 0, 0},
        {"grids sharing no projection (92, 503)", 92, 503, ref::wgs84, 523456.789, 5934567.891, false, 0, 0},
        {"another latitude of origin (Cassini-Soldner)", 41, 42, ref::dhdn, 1234.567, 2345.678, false, 0, 0},
        {"a transverse Mercator system in a Cassini-Soldner group", 531, 532, ref::dhdn, 1234.567, 2345.678, false, 0,
         0},
    };
    for (const auto& r : rows) {
        const Side from{r.from, r.reference}, to{r.to, r.reference};
        const double x = r.x, inY = r.y;
        const Outcome o = ex(x, inY, from, to);
        ASSERT_EQ(o.rc, 1) << r.label << " " << o;
        const Outcome g = general(x, inY, from, to, r.reference);
        ASSERT_EQ(g.rc, 1) << r.label << " " << g;
        if (r.road) {
            EXPECT_NEAR(o.x, x + r.dx, 1e-9) << r.label;   // the general road differs by its series
            EXPECT_NEAR(o.y, inY + r.dy, 1e-9) << r.label;
            // The general road agrees within the series' round trip.
            EXPECT_NEAR(o.x, g.x, 1e-3) << r.label;
            EXPECT_NEAR(o.y, g.y, 1e-3) << r.label;
        } else {
            EXPECT_EQ(o, g) << r.label;
        }
    }
}

TEST_F(SisterRoads, CassiniMirrorAndUtmNorthSouth)
{
    // Between 50 (easting east) and 618 (easting west) the easting changes its sign.
    const Outcome west = ex(1234.5, 6789.25, {sys::soldnerEast, ref::dhdn}, {sys::soldnerWest, ref::dhdn});
    ASSERT_EQ(west.rc, 1) << west;
    EXPECT_EQ(west.x, -1234.5);
    EXPECT_EQ(west.y, 6789.25);
    const Outcome east = ex(1234.5, 6789.25, {sys::soldnerWest, ref::dhdn}, {sys::soldnerEast, ref::dhdn});
    EXPECT_EQ(east.x, -1234.5);
    const Outcome same = ex(1234.5, 6789.25, {sys::soldnerEast, ref::dhdn}, {sys::soldnerEast, ref::dhdn});
    EXPECT_EQ(same.x, 1234.5);
    // The same through geographic coordinates.
    const Outcome g = general(1234.5, 6789.25, {sys::soldnerEast, ref::dhdn}, {sys::soldnerWest, ref::dhdn}, ref::dhdn);
    EXPECT_NEAR(g.x, -1234.5, 1e-3);
    EXPECT_NEAR(g.y, 6789.25, 1e-3);
    // UTM north to south with both zones automatic.
    const Outcome south = ex(32500000.25, 1000.5, {sys::utm, 0}, {sys::utmSouth, 0});
    EXPECT_EQ(south.x, 32500000.25);
    EXPECT_EQ(south.y, 10001000.5);
}

TEST_F(SisterRoads, AreaChecksOfTheRoadsLookAtTheTargetArea)
{
    // Lambert B of the test catalogue has an area far from the point: with area checks on
    // the road converts, then refuses the target position.
    setcoordarea(1);
    const Outcome lambert = ex(1000, 2000, {sys::lambertA, ref::ed50}, {sys::lambertB, ref::ed50});
    EXPECT_EQ(lambert.error, 101);
    EXPECT_TRUE(lambert.untouched());
    setcoordarea(0);
}

TEST_F(SisterRoads, CassiniShiftChecksAWestwardTargetInItsOwnDirection)
{
    // System 328: Soldner Berlin with the easting counted westward (type 113), its area
    // 13.2 to 13.65 E, west of its meridian 13.627. A point at 13.3 E lies inside; read
    // eastward its coordinates would be the mirror image at 13.95 E, outside.
    const Outcome inside = ex(13.3, 52.45, {sys::degrees, ref::dhdn}, {328, ref::dhdn});
    ASSERT_EQ(inside.rc, 1) << inside;
    const Outcome outside = ex(13.95, 52.45, {sys::degrees, ref::dhdn}, {328, ref::dhdn});
    ASSERT_EQ(outside.rc, 1) << outside;
    lm::state().areaChecks = true;
    lm::Point out;
    EXPECT_TRUE(lm::cassiniShift({inside.x, inside.y, 0}, out, 328, 328, ref::dhdn));
    EXPECT_EQ(out.x, inside.x);
    EXPECT_FALSE(lm::cassiniShift({outside.x, outside.y, 0}, out, 328, 328, ref::dhdn));
    EXPECT_EQ(lm::state().error.code, 101);
    lm::state().areaChecks = false;
}

}  // namespace
