// The parameter-based datum shift against PROJ's cart / helmert (coordinate frame,
// linearised like ours) / inverse cart pipeline, the geocentric step alone against
// +proj=cart, and its edge cases: the latitude limit, translation-only sets, 2D versus 3D,
// identical ellipsoids with a zero set, missing parameters.
#include "datum/datum_shift.h"
#include "datum/geocentric.h"
#include "lm_transform.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

using namespace lmtest;

namespace {

class DatumShift : public TransformTest {
protected:
    bool oracle()
    {
        std::string why;
        if (ProjOracle::available(&why))
            return true;
        skipReason = why;
        return false;
    }
    std::string skipReason;
    lm::Code error() const { return lm::state().error.code; }
};

std::vector<Triple> points()
{
    std::vector<Triple> p;
    for (double lon : {-9.0, 0.5, 6.0, 10.5, 13.7, 23.0})
        for (double lat : {-89.0, -35.0, 0.0, 47.3, 51.9, 55.0, 71.0, 89.0})
            for (double h : {-400.0, 0.0, 215.5, 4800.0})
                p.push_back({lon, lat, h});
    return p;
}

struct Case {
    const char* label;
    int from, to;
    const char* pipeline;
};

// Our sets in the coordinate-frame convention; PROJ gets the same numbers.
const Case kCases[] = {
    {"DHDN -> ETRS89 (7 parameters)", ref::dhdn, ref::etrs89,
     "+proj=pipeline +step +proj=cart +ellps=bessel +step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=-0.202 "
     "+ry=-0.045 +rz=2.455 +s=6.7 +convention=coordinate_frame +step +inv +proj=cart +ellps=GRS80"},
    {"ETRS89 -> DHDN (the reversed set)", ref::etrs89, ref::dhdn,
     "+proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=helmert +x=-598.1 +y=-73.7 +z=-418.2 +rx=0.202 "
     "+ry=0.045 +rz=-2.455 +s=-6.7 +convention=coordinate_frame +step +inv +proj=cart +ellps=bessel"},
    {"MGI -> DHDN (difference of two sets)", ref::mgi, ref::dhdn,
     "+proj=pipeline +step +proj=cart +ellps=bessel +step +proj=helmert +x=-20.774 +y=16.429 +z=45.719 +rx=-4.935 "
     "+ry=-1.429 +rz=-7.752 +s=-4.2768 +convention=coordinate_frame +step +inv +proj=cart +ellps=bessel"},
    {"ED50 -> WGS 84 (3 parameters)", ref::ed50, ref::wgs84,
     "+proj=pipeline +step +proj=cart +ellps=intl +step +proj=helmert +x=-87 +y=-98 +z=-121 +step +inv +proj=cart "
     "+ellps=WGS84"},
};

TEST_F(DatumShift, AgreesWithProjAtTheMicrometre)
{
    if (!oracle())
        GTEST_SKIP() << skipReason;
    const std::vector<Triple> in = points();
    for (const Case& c : kCases) {
        const auto expected = ProjOracle::run(c.pipeline, in);
        ASSERT_TRUE(expected) << c.pipeline;
        double worst2d = 0, worst3d = 0, worstH = 0, worstHMid = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Triple& p = in[i];
            const Triple& e = (*expected)[i];
            lm::Point out3, out2;
            ASSERT_TRUE(lm::datumShift({p[0], p[1], p[2]}, out3, static_cast<lm::Code>(c.from),
                                       static_cast<lm::Code>(c.to), true))
                << c.label;
            const double d3 = std::hypot(metresLon(out3.x - e[0], e[1]), metresLat(out3.y - e[1]));
            worst3d = std::max(worst3d, d3);
            worstH = std::max(worstH, std::fabs(out3.h - e[2]));
            if (std::fabs(p[1]) <= 60)
                worstHMid = std::max(worstHMid, std::fabs(out3.h - e[2]));
            EXPECT_LE(d3, 1e-6) << c.label << " at " << p[0] << " " << p[1] << " " << p[2];
            // The height of the last pass belongs to the latitude that pass began with (at
            // most 1e-12 rad from the result), so its bound is N tan(lat) 1e-12: 8 um at
            // 52 degrees, 0.4 mm at 89. Measured: a few nanometres.
            const double heightTolerance = 1e-6 + 6.4e6 * std::fabs(std::tan(p[1] / lm::kRho)) * 1.05e-12;
            EXPECT_LE(std::fabs(out3.h - e[2]), heightTolerance) << c.label << " height at " << p[0] << " " << p[1];
            // 2D: the position of a point on the ellipsoid; the height stays as given.
            if (p[2] == 0) {
                ASSERT_TRUE(lm::datumShift({p[0], p[1], 123}, out2, static_cast<lm::Code>(c.from),
                                           static_cast<lm::Code>(c.to), false));
                const double d2 = std::hypot(metresLon(out2.x - e[0], e[1]), metresLat(out2.y - e[1]));
                worst2d = std::max(worst2d, d2);
                EXPECT_LE(d2, 1e-6) << c.label << " 2D at " << p[0] << " " << p[1];
                EXPECT_EQ(out2.h, 123) << "2D leaves the height alone";
            }
        }
        std::cout << c.label << ": worst 3D position " << worst3d * 1e6 << " um, height " << worstHMid * 1e6
                  << " um up to 60 degrees and " << worstH * 1e6 << " um up to 89, 2D position " << worst2d * 1e6
                  << " um\n";
    }
}

TEST_F(DatumShift, AgreesWithProjOnBothSidesOfTheAntimeridian)
{
    // The longitude is turned by the shift's small angle up to 3 rad from Greenwich and
    // taken from atan2 beyond: both roads, and the wrap at 180 degrees.
    if (!oracle())
        GTEST_SKIP() << skipReason;
    std::vector<Triple> in;
    for (double lon : {-180.0, -179.99999, -175.0, -171.9, -171.8, 0.0, 171.8, 171.9, 175.0, 179.99999, 180.0})
        for (double lat : {-60.0, 0.0, 45.0, 88.9})
            in.push_back({lon, lat, 100});
    for (const Case& c : kCases) {
        const auto expected = ProjOracle::run(c.pipeline, in);
        ASSERT_TRUE(expected) << c.pipeline;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Triple& p = in[i];
            const Triple& e = (*expected)[i];
            lm::Point out;
            ASSERT_TRUE(lm::datumShift({p[0], p[1], p[2]}, out, static_cast<lm::Code>(c.from),
                                       static_cast<lm::Code>(c.to), true))
                << c.label;
            EXPECT_GT(out.x, -180) << c.label << " at " << p[0] << " " << p[1];
            EXPECT_LE(out.x, 180) << c.label << " at " << p[0] << " " << p[1];
            const double dLon = std::remainder(out.x - e[0], 360);
            const double d = std::hypot(metresLon(dLon, e[1]), metresLat(out.y - e[1]));
            EXPECT_LE(d, 1e-6) << c.label << " at " << p[0] << " " << p[1];
        }
    }
}

TEST_F(DatumShift, GeocentricStepAgreesWithProjCart)
{
    if (!oracle())
        GTEST_SKIP() << skipReason;
    const std::vector<Triple> in = points();
    const auto expected = ProjOracle::run("+proj=cart +ellps=bessel", in);
    ASSERT_TRUE(expected);
    const double a = 6377397.155, b = a * (1 - 1 / 299.1528128);
    const double e2 = (a * a - b * b) / (a * a);
    double worst = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const lm::Cartesian g = lm::toCartesian(a, e2, in[i][0] / lm::kRho, in[i][1] / lm::kRho, in[i][2]);
        const Triple& e = (*expected)[i];
        const double d = std::sqrt((g.X - e[0]) * (g.X - e[0]) + (g.Y - e[1]) * (g.Y - e[1]) +
                                   (g.Z - e[2]) * (g.Z - e[2]));
        worst = std::max(worst, d);
        EXPECT_LE(d, 1e-6) << in[i][0] << " " << in[i][1] << " " << in[i][2];
    }
    std::cout << "geographic -> geocentric (Bessel): worst " << worst * 1e6 << " um\n";
}

TEST_F(DatumShift, LatitudeLimitOf89Degrees)
{
    const struct {
        double lat;
        bool ok;
    } rows[] = {{89, true}, {-89, true}, {89.000001, false}, {-89.000001, false}, {90, false}};
    for (const auto& r : rows) {
        lm::Point out{-1, -1, -1};
        lm::state().error = {};
        EXPECT_EQ(lm::datumShift({10, r.lat, 0}, out, ref::dhdn, ref::etrs89, true), r.ok) << r.lat;
        if (!r.ok) {
            EXPECT_EQ(error(), 7) << r.lat;
            EXPECT_EQ(out.x, -1) << "output untouched";
            EXPECT_EQ(out.h, -1);
        }
    }
}

TEST_F(DatumShift, TranslationOnlyAndTheFullFormula)
{
    // A zero set between identical ellipsoids returns the position and the height.
    ASSERT_EQ(setuserellsource(1000, 6378137, 6356752.314140356), 1);
    ASSERT_EQ(setuserelltarget(1000, 6378137, 6356752.314140356), 1);
    ASSERT_EQ(setuserrefsys(1, 0, 0, 0, 0, 0, 0, 0), 1);
    lm::Point out;
    ASSERT_TRUE(lm::datumShift({13.4, 52.5, 100}, out, 1001, 1002, true));
    EXPECT_NEAR(out.x, 13.4, 1e-12 * lm::kRho);
    EXPECT_NEAR(out.y, 52.5, 1e-12 * lm::kRho);
    EXPECT_NEAR(out.h, 100, 1e-6);

    // A pure translation moves the geocentric point by exactly the translation.
    ASSERT_EQ(setuserrefsys(1, 10, -20, 30, 0, 0, 0, 0), 1);
    ASSERT_TRUE(lm::datumShift({13.4, 52.5, 100}, out, 1001, 1002, true));
    const double a = 6378137, e2 = (a * a - 6356752.314140356 * 6356752.314140356) / (a * a);
    const lm::Cartesian before = lm::toCartesian(a, e2, 13.4 / lm::kRho, 52.5 / lm::kRho, 100);
    const lm::Cartesian after = lm::toCartesian(a, e2, out.x / lm::kRho, out.y / lm::kRho, out.h);
    EXPECT_NEAR(after.X - before.X, 10, 1e-6);
    EXPECT_NEAR(after.Y - before.Y, -20, 1e-6);
    EXPECT_NEAR(after.Z - before.Z, 30, 1e-6);

    // Scale 1.0000001 and no rotations takes the full formula: the point moves out by
    // 1e-7 of its distance from the centre.
    ASSERT_EQ(setuserrefsys(1, 0, 0, 0, 0, 0, 0, 0.1), 1);
    ASSERT_TRUE(lm::datumShift({13.4, 52.5, 100}, out, 1001, 1002, true));
    const double r = std::sqrt(before.X * before.X + before.Y * before.Y + before.Z * before.Z);
    const lm::Cartesian scaled = lm::toCartesian(a, e2, out.x / lm::kRho, out.y / lm::kRho, out.h);
    const double r2 = std::sqrt(scaled.X * scaled.X + scaled.Y * scaled.Y + scaled.Z * scaled.Z);
    EXPECT_NEAR(r2 - r, r * 1e-7, 1e-6);
}

// The 2D latitude (Newton's method from the surface) recovers the latitude of geocentric
// points from deep inside the earth to beyond the satellites' orbits, on the flattest and
// the roundest ellipsoids the library meets.
TEST_F(DatumShift, LatitudeFromGeocentricAtEveryHeight)
{
    for (const double f : {1 / 150.0, 1 / 298.257223563, 1 / 400.0}) {
        const double a = 6378137, b = a * (1 - f);
        const lm::LatitudeEllipsoid ell = lm::latitudeEllipsoid(a, b);
        for (double lat : {-89.0, -60.0, -0.5, 0.0, 1e-9, 33.3, 52.5, 75.0, 88.99})
            for (double h : {-3.0e6, -1.0e5, -400.0, 0.0, 1234.5, 9000.0, 45000.0, 1.0e6, 2.0e7}) {
                const lm::Cartesian g = lm::toCartesian(a, ell.e2, 0.4, lat / lm::kRho, h);
                const double p = std::hypot(g.X, g.Y);
                double num = 0, den = 0;
                ASSERT_TRUE(lm::geodeticLatitude(ell, p, g.Z, 100, num, den)) << f << " " << lat << " " << h;
                // Within the 1e-14 rad the iteration stops at.
                EXPECT_NEAR(std::atan2(num, den), lat / lm::kRho, 1.1e-14)
                    << "1/f " << 1 / f << " lat " << lat << " h " << h;
            }
    }
}

// The 3D latitude and height, in closed form from 3/4 of the minor semi-axis out and by the
// iteration inside, recover geocentric points from near the centre to far beyond the
// satellites' orbits, across the border between the two and close to the poles (where a
// height taken as p / cos phi - N lost a quarter of a metre), on the flattest and the
// roundest ellipsoids the library meets.
TEST_F(DatumShift, LatitudeAndHeightFromGeocentricAtEveryHeight)
{
    for (const double f : {1 / 150.0, 1 / 298.257223563, 1 / 400.0}) {
        const double a = 6378137, b = a * (1 - f);
        const lm::LatitudeEllipsoid ell = lm::latitudeEllipsoid(a, b);
        for (double lat : {-89.9999, -89.0, -60.0, -0.5, 0.0, 1e-9, 33.3, 45.0, 52.5, 75.0, 88.99, 89.9999})
            for (double h : {-5.0e6, -0.25 * b - 1, -0.25 * b + 1, -3.0e6, -1.0e5, -400.0, 0.0, 1234.5, 9000.0, 45000.0,
                             1.0e6, 2.0e7, 5.0e7, 1.0e9}) {
                const lm::Cartesian g = lm::toCartesian(a, ell.e2, 0.4, lat / lm::kRho, h);
                const double p2 = g.X * g.X + g.Y * g.Y, p = std::sqrt(p2);
                const double r = std::sqrt(p2 + g.Z * g.Z);
                double num = 0, den = 0, height = 0;
                ASSERT_TRUE(lm::geodeticLatitudeAndHeight(ell, p2, p, g.Z, 100, num, den, height)) << lat << " " << h;
                const std::string where = "1/f " + std::to_string(1 / f) + " lat " + std::to_string(lat) + " h " +
                                          std::to_string(h);
                // The point's own rounding is what remains; deep inside, the iteration's stop
                // at 1e-12 in tan phi, a fraction of a micrometre there.
                EXPECT_NEAR(std::atan2(num, den), lat / lm::kRho, r < 0.75 * b ? 5e-14 : 1e-15) << where;
                EXPECT_NEAR(height, h, 1e-7 * std::fmax(1, r / a)) << where;
            }
    }
}

// The largest shifts a user transition may hold turn the position by up to 3e-3 rad; the
// latitude and longitude taken as small turns land on the shifted point in 2D and 3D.
TEST_F(DatumShift, LargestUserShiftsLandOnTheShiftedPoint)
{
    ASSERT_EQ(setuserellsource(1000, 6378137, 6356752.314140356), 1);
    ASSERT_EQ(setuserelltarget(1000, 6378137, 6356752.314140356), 1);
    const double a = 6378137, e2 = (a * a - 6356752.314140356 * 6356752.314140356) / (a * a);
    const struct {
        double dx, dy, dz;
    } sets[] = {{0, 0, 10000}, {0, 0, -20}, {-10000, 10000, -10000}};
    for (const auto& t : sets) {
        ASSERT_EQ(setuserrefsys(1, t.dx, t.dy, t.dz, 0, 0, 0, 0), 1);
        for (double lat : {-70.0, -1.0, 0.3, 52.5, 88.0}) {
            lm::Point two, three;
            ASSERT_TRUE(lm::datumShift({13.4, lat, 0}, two, 1001, 1002, false));
            ASSERT_TRUE(lm::datumShift({13.4, lat, 0}, three, 1001, 1002, true));
            const lm::Cartesian before = lm::toCartesian(a, e2, 13.4 / lm::kRho, lat / lm::kRho, 0);
            const lm::Cartesian after = lm::toCartesian(a, e2, three.x / lm::kRho, three.y / lm::kRho, three.h);
            // The 3D height is that of the pass before the last latitude step: a few um here.
            EXPECT_NEAR(after.X - before.X, t.dx, 1e-5) << t.dz << " " << lat;
            EXPECT_NEAR(after.Y - before.Y, t.dy, 1e-5) << t.dz << " " << lat;
            EXPECT_NEAR(after.Z - before.Z, t.dz, 1e-5) << t.dz << " " << lat;
            EXPECT_NEAR(two.x, three.x, 1e-11) << t.dz << " " << lat;
            EXPECT_NEAR(two.y, three.y, 1e-11) << t.dz << " " << lat;
        }
    }
}

TEST_F(DatumShift, TwoAndThreeDimensionsGiveOnePosition)
{
    lm::Point two, three;
    ASSERT_TRUE(lm::datumShift({9.5, 50.5, 0}, two, ref::dhdn, ref::etrs89, false));
    ASSERT_TRUE(lm::datumShift({9.5, 50.5, 0}, three, ref::dhdn, ref::etrs89, true));
    EXPECT_NEAR(two.x, three.x, 1e-11);
    EXPECT_NEAR(two.y, three.y, 1e-11);
    // The shift changes the height by tens of metres between these two datums.
    EXPECT_GT(std::fabs(three.h), 10);
    EXPECT_EQ(two.h, 0);
}

TEST_F(DatumShift, MissingParametersGiveTheCatalogueError)
{
    const struct {
        int from, to, error;
    } rows[] = {
        {1001, 1002, 10},       // no user transition defined
        {ref::dhdn, 555, 11},   // no such ellipsoid
        {555, ref::dhdn, 11},
    };
    for (const auto& r : rows) {
        lm::Point out{-1, -1, -1};
        lm::state().error = {};
        EXPECT_FALSE(lm::datumShift({10, 50, 0}, out, static_cast<lm::Code>(r.from), static_cast<lm::Code>(r.to), true));
        EXPECT_EQ(error(), r.error) << r.from << " -> " << r.to;
        EXPECT_EQ(out.x, -1);
    }
}

TEST_F(DatumShift, NonFinitePositionIsRefusedInsteadOfIteratingForever)
{
    lm::Point out{-1, -1, -1};
    EXPECT_FALSE(lm::datumShift({NAN, 50, 0}, out, ref::dhdn, ref::etrs89, true));
    EXPECT_EQ(error(), 6);
    EXPECT_FALSE(lm::datumShift({10, NAN, 0}, out, ref::dhdn, ref::etrs89, false));
    EXPECT_EQ(out.x, -1);
}

}  // namespace
