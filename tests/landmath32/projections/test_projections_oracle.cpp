// Every projection type beyond the transverse Mercator against its PROJ pipeline, through
// coordtransex on the projection test systems (fixtures/transform/projections.tbl): a
// grid of points over each system's area forward, the inverse of PROJ's projected points,
// and forward followed by inverse. The worst case of every type is printed; the
// tolerances stand a little above what was measured.
#include "projection_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

using namespace lmtest;

namespace {

class ProjectionsAgainstProj : public TransformTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!ProjOracle::available(&why))
            GTEST_SKIP() << why;
        TransformTest::SetUp();
    }
};

// "exact": both libraries evaluate closed formulas or iterate to convergence; what
// remains is rounding (0.02 um measured at most).
constexpr double exact = 1e-7;

struct Row {
    int type;
    const char* label;
    Side system;
    std::string pipeline;
    double west, east, south, north;
    double forward, inverse, roundTrip;   // tolerances [m]
    bool flip = false;
};

// Gaussian radius at the standard parallel of an equidistant cylindrical system.
std::string gaussianRadius(double a, double invf, double phiDeg)
{
    const double f = 1 / invf, e2 = f * (2 - f), s = std::sin(phiDeg / 57.29577951308232);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", a * std::sqrt(1 - e2) / (1 - e2 * s * s));
    return buf;
}

const std::string grs67 = " +a=6378160 +rf=298.247167427";
const std::string clarkeIgn = " +a=6378249.2 +b=6356515";

const std::vector<Row>& rows()
{
    static const std::vector<Row> r = {
        {3, "NTF Lambert zone II", {300, 30},
         "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229166667 +k_0=0.99987742 +x_0=600000 +y_0=2200000" + clarkeIgn,
         -5, 9.5, 41, 51.5, exact, exact, exact},
        {3, "one parallel, southern", {301, 10},
         "+proj=lcc +lat_1=-37 +lat_0=-37 +lon_0=147 +k_0=0.9996 +x_0=500000 +y_0=5000000 +ellps=WGS84", 138, 156,
         -45, -28, exact, exact, exact},
        {4, "Lambert-93", {302, 4}, "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80",
         -5, 9.5, 41, 51.5, exact, exact, exact},
        {4, "Belgian Lambert 72", {303, 7},
         "+proj=lcc +lat_1=51.166667233333 +lat_2=49.8333339 +lat_0=90 +lon_0=4.367486666667 +x_0=150000.013 "
         "+y_0=5400088.438 +ellps=intl",
         2.5, 6.5, 49.5, 51.5, exact, exact, exact},
        {4, "two parallels, southern", {304, 10},
         "+proj=lcc +lat_1=-18 +lat_2=-36 +lat_0=-32 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=WGS84", -74, -34,
         -34, -5, exact, exact, exact},
        {4, "equal parallels (tangent cone)", {305, 10},
         "+proj=lcc +lat_1=45 +lat_2=45 +lat_0=45 +lon_0=10 +x_0=100000 +y_0=200000 +ellps=WGS84", 0, 20, 35, 55, exact, exact, exact},
        {5, "S-JTSK Krovak", {308, 1},
         "+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 +x_0=0 +y_0=0 +ellps=bessel",
         12, 22.6, 47.7, 51.1, 2e-6, 2e-6, exact, true},
        {5, "Krovak with a false origin", {309, 1},
         "+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 +x_0=-800000 "
         "+y_0=-1200000 +ellps=bessel",
         12, 22.6, 47.7, 51.1, 2e-6, 2e-6, exact, true},
        {10, "LAEA Europe", {310, 4}, "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", -25, 40,
         35, 70, exact, exact, exact},
        {10, "LAEA North Pole", {311, 10}, "+proj=laea +lat_0=90 +lon_0=180 +ellps=WGS84", -180, 180, 50, 90, exact, exact, exact},
        {10, "LAEA South Pole", {313, 10}, "+proj=laea +lat_0=-90 +lon_0=0 +ellps=WGS84", -180, 180, -90, -50, exact, exact, exact},
        {10, "LAEA on a sphere", {312, 31}, "+proj=laea +lat_0=30 +lon_0=0 +x_0=1000 +y_0=2000 +R=6371000", -60, 60,
         -20, 80, exact, exact, exact},
        {14, "Albers Conus", {314, 34},
         "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=0 +y_0=0 +ellps=clrk66", -125, -66, 24, 50, exact, exact, exact},
        {14, "Albers on a sphere", {315, 31}, "+proj=aea +lat_1=20 +lat_2=50 +lat_0=35 +lon_0=10 +x_0=1000 +y_0=2000 +R=6371000",
         -30, 50, 10, 70, exact, exact, exact},
        {14, "Albers, southern", {316, 10},
         "+proj=aea +lat_1=-18 +lat_2=-32 +lat_0=0 +lon_0=24 +x_0=1000000 +y_0=2000000 +ellps=WGS84", 15, 35, -35, -15,
         exact, exact, exact},
        {14, "Albers, equal parallels", {317, 10}, "+proj=aea +lat_1=40 +lat_2=40 +lat_0=40 +lon_0=10 +ellps=WGS84", 0, 20,
         30, 50, exact, exact, exact},
        {12, "equidistant cylindrical at 30 degrees", {318, 10},
         "+proj=eqc +lat_ts=30 +lon_0=0 +R=" + gaussianRadius(6378137, 298.257223563, 30), -180, 180, -85, 85, exact, exact, exact},
        {12, "equidistant cylindrical on a sphere", {319, 31}, "+proj=eqc +lat_ts=0 +lon_0=10 +x_0=1000 +y_0=2000 +R=6371000",
         -170, 180, -85, 85, exact, exact, exact},
        {13, "Bonne, Portugal", {320, 7}, "+proj=bonne +lon_0=-8.131906111111 +lat_1=39.666666666667 +ellps=intl", -10,
         -6, 36.9, 42.2, 1e-6, 1e-6, 1e-6},
        {13, "Bonne, southern", {324, 10}, "+proj=bonne +lon_0=25 +lat_1=-30 +x_0=1000 +y_0=2000 +ellps=WGS84", 15, 35,
         -40, -20, 1e-6, 1e-6, 1e-6},
        {117, "Bonne, south-orientated", {321, 7},
         "+proj=bonne +lon_0=-8.131906111111 +lat_1=39.666666666667 +ellps=intl +axis=wsu", -10, -6, 36.9, 42.2, 1e-6, 1e-6, 1e-6},
        {16, "Brazil polyconic", {325, 4}, "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80", -74,
         -34, -34, 5, 5e-6, 5e-6, 5e-6},
        {16, "polyconic with a latitude of origin", {326, 34},
         "+proj=poly +lat_0=30 +lon_0=-96 +x_0=1000 +y_0=2000 +ellps=clrk66", -106, -86, 20, 50, 5e-6, 5e-6, 5e-6},
        {9, "Soldner Berlin", {sys::soldnerB, ref::dhdn},
         "+proj=cass +lat_0=52.418648 +lon_0=13.627203 +x_0=0 +y_0=0 +ellps=bessel", 12.8, 14.4, 52.0, 52.9, 2e-7, 2e-7, 2e-7},
        {9, "Cassini-Soldner, southern", {327, 10},
         "+proj=cass +lat_0=-33 +lon_0=151 +x_0=10000 +y_0=20000 +ellps=WGS84", 150.3, 151.7, -34, -32, 2e-7, 2e-7, 2e-7},
        {113, "Cassini-Soldner, westward", {328, 1},
         "+proj=cass +lat_0=52.418648277778 +lon_0=13.627203666667 +x_0=40000 +y_0=10000 +ellps=bessel +axis=wnu", 12.8,
         14.4, 52.0, 52.9, 2e-7, 2e-7, 2e-7},
        {7, "RD New", {329, 1},
         "+proj=sterea +lat_0=52.156160555556 +lon_0=5.387638888889 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=bessel",
         3.2, 7.3, 50.7, 53.6, exact, exact, exact},
        {7, "Stereo70", {330, 3}, "+proj=sterea +lat_0=46 +lon_0=25 +k=0.99975 +x_0=500000 +y_0=500000 +ellps=krass", 20,
         30, 43.5, 48.5, exact, exact, exact},
        {7, "origin at the North Pole", {331, 10},
         "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84", -180, 180, 60, 90, exact, exact, exact},
        {7, "origin at the South Pole", {332, 10},
         "+proj=stere +lat_0=-90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84", -180, 180, -90, -60, exact, exact, exact},
        {15, "World Mercator", {335, 10}, "+proj=merc +lon_0=0 +k=1 +ellps=WGS84", -180, 180, -85, 85, exact, exact, exact},
        {15, "PDC Mercator (across the antimeridian)", {336, 10}, "+proj=merc +lon_0=150 +ellps=WGS84", 98.69, -68, -60,
         66.67, exact, exact, exact},
        {15, "Mercator on a sphere", {337, 31}, "+proj=merc +lon_0=10 +k=0.99 +x_0=1000 +y_0=2000 +R=6371000", -170, 180,
         -85, 85, exact, exact, exact},
        // An initial line at 90 degrees: Hotine is then the oblique Mercator of the conformal
        // sphere (PROJ's own definitions of these EPSG systems); PROJ's omerc loses about
        // 0.1 m there in the arc sine of its lambda0.
        {6, "LV95 as Hotine (against somerc)", {338, 1},
         "+proj=somerc +lat_0=46.952405555556 +lon_0=7.439583333333 +k_0=1 +x_0=2600000 +y_0=1200000 +ellps=bessel", 5.9,
         10.5, 45.8, 47.8, exact, exact, exact},
        {6, "EOV as Hotine (against somerc)", {339, 33},
         "+proj=somerc +lat_0=47.144393722222 +lon_0=19.048571777778 +k_0=0.99993 +x_0=650000 +y_0=200000" + grs67, 16,
         23, 45.7, 48.6, exact, exact, exact},
        {6, "Alaska zone 1", {340, 4},
         "+proj=omerc +lat_0=57 +lonc=-133.666666666667 +alpha=323.130102361111 +gamma=323.130102361111 +k=0.9999 "
         "+x_0=5000000 +y_0=-5000000 +ellps=GRS80",
         -141, -129.9, 54.6, 60.4, exact, exact, exact},
        {6, "East Malaysia BRSO, centre origin", {343, 4},
         "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.315820479086 +gamma=53.130102361111 +k=0.99984 +ellps=GRS80", 109.5,
         119.3, 0.8, 7.4, exact, exact, exact},
        {6, "Hotine, southern", {344, 10},
         "+proj=omerc +lat_0=-40 +lonc=147 +alpha=30 +gamma=30 +k=0.9996 +x_0=500000 +y_0=1000000 +ellps=WGS84", 143,
         151, -44, -36, exact, exact, exact},
        {6, "Hotine, centre on the equator", {348, 10},
         "+proj=omerc +lat_0=0 +lonc=20 +alpha=45 +gamma=45 +k=0.9996 +x_0=100000 +y_0=200000 +ellps=WGS84", 15, 25, -5,
         5, exact, exact, exact},
        {115, "Peninsula RSO", {341, 4},
         "+proj=omerc +no_uoff +lat_0=4 +lonc=102.25 +alpha=323.025796466667 +gamma=323.130102361111 +k=0.99984 "
         "+x_0=804671 +y_0=0 +ellps=GRS80",
         99.6, 104.6, 1.2, 6.8, exact, exact, exact},
        {115, "East Malaysia BRSO", {342, 4},
         "+proj=omerc +no_uoff +lat_0=4 +lonc=115 +alpha=53.315820479086 +gamma=53.130102361111 +k=0.99984 +ellps=GRS80",
         109.5, 119.3, 0.8, 7.4, exact, exact, exact},
        {114, "LV03", {345, 1},
         "+proj=somerc +lat_0=46.952405555556 +lon_0=7.439583333333 +k_0=1 +x_0=600000 +y_0=200000 +ellps=bessel", 5.9,
         10.5, 45.8, 47.8, exact, exact, exact},
        {114, "EOV", {346, 33},
         "+proj=somerc +lat_0=47.144393722222 +lon_0=19.048571777778 +k_0=0.99993 +x_0=650000 +y_0=200000" + grs67, 16, 23,
         45.7, 48.6, exact, exact, exact},
    };
    return r;
}

// User system 1 (resolved to 1000 + its type) on GRS 80.
const Side user{1000, ref::etrs89};

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

TEST_F(ProjectionsAgainstProj, LambertAzimuthalAtThePoles)
{
    // The centre at either pole, at 45 degrees and on the equator; points at both poles
    // (every longitude gives the same point) and on parallels near them. The opposite
    // pole of a polar centre maps onto the whole rim of the disk: error 6 here (PROJ
    // refuses it as well). Closer than about 100 m to a pole PROJ's own rounding exceeds
    // 0.1 mm; those points are checked against the pole's radius of curvature in the
    // edge tests.
    for (double lat0 : {90.0, -90.0, 45.0, 0.0}) {
        ASSERT_EQ(setusercoordsys1(10, 10, lat0, 1000, 2000, 0, 0, 0, 0), 1);
        std::vector<Triple> points;
        for (double pole : {90.0, -90.0})
            for (double d : {0.0, 0.01, 0.1, 1.0}) {
                if (pole == -lat0 && d == 0)
                    continue;
                for (double lon : {-170.0, -80.0, 10.0, 55.0, 100.0})
                    points.push_back({lon, pole > 0 ? pole - d : pole + d, 0});
            }
        const std::string label = "Lambert azimuthal, centre at " + number(lat0);
        const Agreement a = checkAgainstProj(
            label, user, "+proj=laea +lat_0=" + number(lat0) + " +lon_0=10 +x_0=1000 +y_0=2000 +ellps=GRS80", points,
            1e-4, 1e-4, 1e-4);
        std::printf("  %-40s forward %.3g mm, inverse %.3g mm, round trip %.3g mm\n", label.c_str(),
                    a.forward.metres * 1000, a.inverse.metres * 1000, a.roundTrip.metres * 1000);
        if (std::fabs(lat0) == 90) {
            const Outcome opposite = ex(55, -lat0, {sys::degrees, ref::etrs89}, user);
            EXPECT_EQ(opposite.error, 6) << label << " " << opposite;
            EXPECT_TRUE(opposite.untouched()) << label;
        }
    }
}

TEST_F(ProjectionsAgainstProj, LambertAzimuthalOnAStronglyFlattenedUserEllipsoid)
{
    // A user ellipsoid of flattening 1/43.3, beyond the reach of the authalic power series
    // (flattenings up to 1/130): the closed forms of q answer there. The inverse's series
    // in the third flattening to n^6 leaves 0.9 um at this flattening.
    ASSERT_EQ(setuserellsource(1000, 6500000, 6350000), 1);
    ASSERT_EQ(setuserelltarget(1000, 6500000, 6350000), 1);
    ASSERT_EQ(setuserrefsys(1, 0, 0, 0, 0, 0, 0, 0), 1);   // reference 1000 on that ellipsoid
    ASSERT_EQ(setusercoordsys1(10, 10, 52, 1000, 2000, 0, 0, 0, 0), 1);
    const Agreement a = checkAgainstProj("LAEA, flattening 1/43", {1000, 1000},
                                         "+proj=laea +lat_0=52 +lon_0=10 +x_0=1000 +y_0=2000 +a=6500000 +b=6350000",
                                         lonLatGrid(-20, 40, -80, 80, 12), exact, 2e-6, 2e-6);
    std::printf("  LAEA, flattening 1/43: forward %.3g mm, inverse %.3g mm, round trip %.3g mm\n", a.forward.metres * 1000,
                a.inverse.metres * 1000, a.roundTrip.metres * 1000);
}

TEST_F(ProjectionsAgainstProj, HotineOverTheAzimuths)
{
    // User system 1 as Hotine with the centre origin, the initial line at azimuths all
    // round (gamma equal to the azimuth), a northern and a southern centre; the centre
    // itself must land on the false origin. PROJ's omerc is left out at 90 and 270
    // degrees, where it loses 0.1 m (and 20,000 km at 270); there the centre and round
    // trips are checked.
    struct Case {
        double lonC, latC, alpha;
    };
    std::vector<Case> cases;
    for (double alpha = 0; alpha < 360; alpha += 30)
        cases.push_back({10, 45, alpha});
    for (double alpha : {1.0, 45.0, 89.0, 91.0, 100.0, 135.0, 179.0, 181.0, 225.0, 269.0, 271.0, 315.0, 359.0, -30.0})
        cases.push_back({10, 45, alpha});
    for (double alpha : {0.0, 45.0, 91.0, 120.0, 135.0, 180.0, 225.0, 269.0, 271.0, 315.0})
        cases.push_back({147, -40, alpha});
    std::vector<OracleRun> runs;
    std::vector<std::size_t> compared;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (std::remainder(c.alpha, 180) == 90 || std::remainder(c.alpha, 180) == -90)
            continue;
        compared.push_back(i);
        runs.push_back({"+proj=omerc +lat_0=" + number(c.latC) + " +lonc=" + number(c.lonC) + " +alpha=" +
                            number(c.alpha) + " +gamma=" + number(c.alpha) + " +k=1 +x_0=0 +y_0=0 +ellps=GRS80",
                        lonLatGrid(c.lonC - 3, c.lonC + 3, c.latC - 2, c.latC + 2, 4)});
        runs.back().points.push_back({c.lonC, c.latC, 0});
    }
    const auto expected = runInParallel(runs);
    Agreement worst;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Case& c = cases[compared[k]];
        const std::string label = "Hotine at " + number(c.lonC) + "/" + number(c.latC) + ", azimuth " + number(c.alpha);
        ASSERT_EQ(setusercoordsys1(6, c.lonC, c.latC, c.alpha, c.alpha, 0, 0, 1, 0), 1);
        if (!expected[k]) {
            ADD_FAILURE() << label << ": cct failed for " << runs[k].pipeline;
            continue;
        }
        const Agreement a = checkAgainstExpected(label, user, runs[k].points, *expected[k], 1e-4, 1e-4, 1e-4);
        worst.forward.add(a.forward.metres, label + ", " + a.forward.where);
        worst.inverse.add(a.inverse.metres, label + ", " + a.inverse.where);
        worst.roundTrip.add(a.roundTrip.metres, label + ", " + a.roundTrip.where);
    }
    std::printf("Hotine over %zu azimuths: forward %.3g mm (%s); inverse %.3g mm (%s); round trip %.3g mm\n",
                runs.size(), worst.forward.metres * 1000, worst.forward.where.c_str(), worst.inverse.metres * 1000,
                worst.inverse.where.c_str(), worst.roundTrip.metres * 1000);
    for (const Case& c : cases) {
        const std::string label = "Hotine at " + number(c.lonC) + "/" + number(c.latC) + ", azimuth " + number(c.alpha);
        ASSERT_EQ(setusercoordsys1(6, c.lonC, c.latC, c.alpha, c.alpha, 0, 0, 1, 0), 1);
        const Outcome centre = ex(c.lonC, c.latC, {sys::degrees, ref::etrs89}, user);
        ASSERT_EQ(centre.rc, 1) << label << " " << centre;
        EXPECT_LE(std::hypot(centre.x, centre.y), 1e-6) << label << " " << centre;
        for (const Triple& p : lonLatGrid(c.lonC - 3, c.lonC + 3, c.latC - 2, c.latC + 2, 2)) {
            const Outcome there = ex(p[0], p[1], {sys::degrees, ref::etrs89}, user);
            ASSERT_EQ(there.rc, 1) << label << " " << there;
            const Outcome back = ex(there.x, there.y, user, {sys::degrees, ref::etrs89});
            ASSERT_EQ(back.rc, 1) << label << " " << back;
            EXPECT_LE(groundMetres(back.x, back.y, p[0], p[1]), 1e-4) << label << " at " << at(p[0], p[1]);
        }
    }
}

TEST_F(ProjectionsAgainstProj, EveryTypeForwardInverseAndRoundTrip)
{
    std::map<int, Agreement> byType;
    auto merge = [](Worst& into, const Worst& w, const char* label) {
        if (!(w.metres <= into.metres)) {
            into.metres = w.metres;
            into.where = std::string(label) + ", " + w.where;
        }
    };
    for (const Row& r : rows()) {
        const auto points = lonLatGrid(r.west, r.east, r.south, r.north, 8);
        const Agreement a = checkAgainstProj(r.label, r.system, r.pipeline, points, r.forward, r.inverse, r.roundTrip, r.flip);
        std::printf("  %-44s forward %.3g mm, inverse %.3g mm, round trip %.3g mm\n", r.label, a.forward.metres * 1000,
                    a.inverse.metres * 1000, a.roundTrip.metres * 1000);
        Agreement& t = byType[r.type];
        merge(t.forward, a.forward, r.label);
        merge(t.inverse, a.inverse, r.label);
        merge(t.roundTrip, a.roundTrip, r.label);
    }
    for (const auto& [type, a] : byType)
        std::printf("type %3d: forward %.3g mm (%s); inverse %.3g mm (%s); round trip %.3g mm\n", type,
                    a.forward.metres * 1000, a.forward.where.c_str(), a.inverse.metres * 1000, a.inverse.where.c_str(),
                    a.roundTrip.metres * 1000);
}

TEST_F(ProjectionsAgainstProj, TypesWithPolynomialsAcrossTheirReach)
{
    // The types whose routines take polynomials about the system's origin within their reach
    // and their closed forms beyond (projections/power_series.h): latitudes every quarter
    // degree from 12 degrees south of each area to 12 north of it (up to 85 degrees), on its
    // middle and western meridian, so that points fall on both sides of every reach and across
    // its border. Krovak only 5 degrees beyond its area: farther north its inverse leaves the
    // one side of the cone's fold where it is defined. PROJ's Bonne and Cassini-Soldner take
    // their meridian arc from a series of their own, 1 um off 10 degrees from the standard
    // parallel and 2.4 um 12 degrees north of Soldner's area (against the arc integrated to 30
    // digits: the library's within 0.001 um there).
    const std::set<int> types = {3, 4, 5, 6, 7, 9, 10, 13, 14, 15, 113, 114, 115, 117};
    std::vector<OracleRun> runs;
    std::vector<const Row*> swept;
    for (const Row& r : rows()) {
        if (!types.count(r.type))
            continue;
        const double margin = r.type == 5 ? 5 : 12;
        OracleRun run{r.pipeline, {}};
        for (double lon : {(r.west + r.east) / 2, r.west})
            for (double lat = std::max(r.south - margin, -85.0); lat <= std::min(r.north + margin, 85.0); lat += 0.25)
                run.points.push_back({lon, lat, 0});
        runs.push_back(run);
        swept.push_back(&r);
    }
    const auto expected = runInParallel(runs);
    Agreement worst;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Row& r = *swept[k];
        if (!expected[k]) {
            ADD_FAILURE() << r.label << ": cct failed for " << r.pipeline;
            continue;
        }
        const bool ownArc = r.type == 13 || r.type == 117 || r.type == 9 || r.type == 113;
        const Agreement a = checkAgainstExpected(r.label, r.system, runs[k].points, *expected[k],
                                                 ownArc ? 3e-6 : r.forward, ownArc ? 3e-6 : r.inverse, r.roundTrip, r.flip);
        worst.forward.add(a.forward.metres, std::string(r.label) + ", " + a.forward.where);
        worst.inverse.add(a.inverse.metres, std::string(r.label) + ", " + a.inverse.where);
        worst.roundTrip.add(a.roundTrip.metres, std::string(r.label) + ", " + a.roundTrip.where);
    }
    std::printf("Across the reach: forward %.3g mm (%s); inverse %.3g mm (%s); round trip %.3g mm (%s)\n",
                worst.forward.metres * 1000, worst.forward.where.c_str(), worst.inverse.metres * 1000,
                worst.inverse.where.c_str(), worst.roundTrip.metres * 1000, worst.roundTrip.where.c_str());
}

}  // namespace

// The library's routines are built for the baseline processor and for x86-64-v3, one taken at
// load time, and both must give the same bits. The digest of every row's results forward and
// inverse over its area and 5 degrees beyond goes to the file LM_RESULT_DIGEST names when it
// does not exist yet, and is compared with it when it does: the test command writes it from the
// main tree, whose routines take this processor's build, and compares it from the sanitizer
// tree, which has only the baseline one.
TEST_F(TransformTest, EveryBuildOfTheRoutinesGivesTheSameBits)
{
    std::uint64_t digest = 14695981039346656037u;
    const auto add = [&digest](const Outcome& o) {
        unsigned char bytes[3 * sizeof(double) + sizeof o.rc];
        std::memcpy(bytes, &o.x, sizeof o.x);
        std::memcpy(bytes + 8, &o.y, sizeof o.y);
        std::memcpy(bytes + 16, &o.h, sizeof o.h);
        std::memcpy(bytes + 24, &o.rc, sizeof o.rc);
        for (unsigned char b : bytes)
            digest = (digest ^ b) * 1099511628211u;
    };
    int conversions = 0;
    for (const Row& r : rows()) {
        const Side geographic{sys::degrees, r.system.reference};
        for (const Triple& p : lonLatGrid(r.west - 5, r.east + 5, std::max(r.south - 5, -89.0), std::min(r.north + 5, 89.0), 40)) {
            const Outcome forward = ex(p[0], p[1], geographic, r.system);
            add(forward);
            if (forward.rc == 1)
                add(ex(forward.x, forward.y, r.system, geographic));
            conversions += 2;
        }
    }
    const char* file = std::getenv("LM_RESULT_DIGEST");
    if (!file || !*file)
        GTEST_SKIP() << "LM_RESULT_DIGEST names no file (" << conversions << " conversions)";
    std::ifstream in(file);
    std::uint64_t stored = 0;
    if (in >> std::hex >> stored) {
        EXPECT_EQ(digest, stored) << "the results differ in their bits from those written to " << file;
    } else {
        std::ofstream out(file);
        out << std::hex << digest << "\n";
        ASSERT_TRUE(out.good()) << file;
    }
}
