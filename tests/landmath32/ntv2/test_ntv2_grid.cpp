// NTv2 grid shifts on grid files the tests write: which sub-grid a point takes (nested
// and side by side, the borders), bilinear interpolation (exact for shifts linear in
// position), the inverse, memory and file mode, the ellipsoid check, the height in 3D,
// opening by name and automatically, and every failure the opening and the shift report.
#include "catalogue/catalogue.h"
#include "datum/ntv2_grid.h"
#include "ntv2_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

using lmtest::ex3d;
using lmtest::Outcome;
using namespace lmtest::ntv2;

namespace {

class NtvGridShift : public NtvTest {};

std::pair<double, double> constant(double dLat, double dLon) { return {dLat, dLon}; }

SubGrid constantGrid(const char* name, double south, double north, double westLon, double eastLon, double dLat,
                     double dLon, double inc = 1)
{
    SubGrid g;
    g.name = name;
    g.south = south;
    g.north = north;
    g.westLon = westLon;
    g.eastLon = eastLon;
    g.latInc = g.lonInc = inc;
    g.shift = [dLat, dLon](double, double) { return constant(dLat, dLon); };
    return g;
}

// Shifts linear in position, in steps a float holds exactly.
std::pair<double, double> linear(double lon, double lat) { return {0.5 + 0.25 * lon - 0.125 * lat, -1 + 0.375 * lat + 0.0625 * lon}; }

TEST_F(NtvGridShift, TheLastSubGridHoldingThePointIsUsed)
{
    GridFile f;
    f.grids = {constantGrid("PARENT", 0, 10, 0, 10, 1, 1), constantGrid("NESTED", 2, 4, 2, 4, 2, 2),
               constantGrid("BESIDE", 0, 10, 10, 20, 3, 3)};
    ASSERT_EQ(setntvbinaryfile(write("nested.gsb", gsbBytes(f)).c_str()), 1);
    const struct {
        const char* label;
        double lon, lat;
        double shift;   // arc seconds of the sub-grid taken; 0: outside every sub-grid
    } rows[] = {
        {"parent", 1, 1, 1},
        {"nested", 3, 3, 2},
        {"nested southern border", 3, 2, 2},
        {"nested eastern border", 4, 3, 2},
        {"nested northern border", 3, 4, 1},
        {"nested western border", 2, 3, 1},
        {"beside", 15, 5, 3},
        {"between: the parent's eastern border", 10, 5, 1},
        {"parent southern border", 5, 0, 1},
        {"parent northern border", 5, 10, 0},
        {"west of everything", -0.5, 5, 0},
        {"beside, its eastern border", 20, 5, 3},
        {"east of everything", 20.5, 5, 0},
    };
    for (const auto& r : rows) {
        const Outcome o = shift(r.lon, r.lat, ref::fileSource, ref::fileTarget);
        if (r.shift == 0) {
            EXPECT_EQ(o.error, 24) << r.label;
            EXPECT_TRUE(o.untouched()) << r.label;
            continue;
        }
        ASSERT_EQ(o.rc, 1) << r.label << " " << o;
        EXPECT_NEAR(o.x, r.lon - r.shift / 3600, 1e-12) << r.label;
        EXPECT_NEAR(o.y, r.lat + r.shift / 3600, 1e-12) << r.label;
    }
}

// The inverse's estimate may land exactly on a sub-grid's last row: it stays inside, in
// the cell before. With 300" steps the row's position by the step's reciprocal comes out
// a hair beyond the row (2100 * (1 / 300) = 7 + 2^-50).
TEST_F(NtvGridShift, AnInverseEstimateOnTheLastRowStaysInside)
{
    GridFile f;
    f.grids = {constantGrid("ROWS", 1, 1 + 7.0 / 12, 0, 7.0 / 12, -300, 0, 1.0 / 12)};
    ASSERT_EQ(setntvbinaryfile(write("rows.gsb", gsbBytes(f)).c_str()), 1);
    const Outcome back = shift(0.25, 1.5, ref::fileTarget, ref::fileSource);
    ASSERT_EQ(back.rc, 1) << back;
    EXPECT_EQ(back.y * 3600, 5700);
    EXPECT_EQ(back.x, 0.25);
}

TEST_F(NtvGridShift, BilinearInterpolationIsExactForLinearShifts)
{
    GridFile f;
    SubGrid g;
    g.south = 40;
    g.north = 50;
    g.westLon = -5;
    g.eastLon = 15;
    g.latInc = 0.5;
    g.lonInc = 0.25;
    g.shift = linear;
    f.grids = {g};
    ASSERT_EQ(setntvbinaryfile(write("linear.gsb", gsbBytes(f)).c_str()), 1);
    for (double lon = -4.9; lon < 15; lon += 1.37)
        for (double lat = 40.05; lat < 50; lat += 0.71) {
            const auto [dLat, dLon] = linear(lon, lat);
            const Outcome o = shift(lon, lat, ref::fileSource, ref::fileTarget);
            ASSERT_EQ(o.rc, 1) << lon << " " << lat;
            EXPECT_NEAR((o.y - lat) * 3600, dLat, 1e-9) << lon << " " << lat;
            EXPECT_NEAR((lon - o.x) * 3600, dLon, 1e-9) << lon << " " << lat;
            // The inverse returns to the start within the accuracy of four passes.
            const Outcome back = shift(o.x, o.y, ref::fileTarget, ref::fileSource);
            ASSERT_EQ(back.rc, 1) << lon << " " << lat;
            EXPECT_NEAR(back.x, lon, 1e-11) << lon << " " << lat;
            EXPECT_NEAR(back.y, lat, 1e-11) << lon << " " << lat;
        }
    // A point on the last row and on the last column of nodes lies in the cells before them.
    const lm::NtvGrid* grid = lm::currentGrid();
    ASSERT_NE(grid, nullptr);
    double lon = 0, lat = 0;
    EXPECT_TRUE(grid->shift(-5 + 1e-13, 50 - 1e-13, lon, lat, 1));
}

TEST_F(NtvGridShift, TheInverseStaysInsideItsSubGrid)
{
    // A shift of half a degree to the east: the inverse estimate of a point near the
    // western border moves west beyond the last column, where the next node in the file
    // belongs to the next row.
    GridFile f;
    f.grids = {constantGrid("EAST", 0, 2, 0, 2, 0, -1800)};
    f.grids[0].shift = [](double lon, double lat) { return constant(lat * 100, -1800 + lon * 100); };
    ASSERT_EQ(setntvbinaryfile(write("east.gsb", gsbBytes(f)).c_str()), 1);
    const Outcome o = shift(0.3, 0.5, ref::fileTarget, ref::fileSource);
    EXPECT_EQ(o.error, 24) << o;
    EXPECT_TRUE(o.untouched());
    // Well inside, the inverse works (four passes on a shift this steep leave 1 mm).
    const Outcome inside = shift(1.5, 0.5, ref::fileTarget, ref::fileSource);
    ASSERT_EQ(inside.rc, 1) << inside;
    const Outcome forward = shift(inside.x, inside.y, ref::fileSource, ref::fileTarget);
    EXPECT_NEAR(forward.x, 1.5, 1e-6);
    EXPECT_NEAR(forward.y, 0.5, 1e-6);
}

TEST_F(NtvGridShift, MemoryAndFileModeGiveTheSameShifts)
{
    // 320 x 200 = 64,000 nodes are held in memory; one node record more is read from the file.
    SubGrid g;
    g.south = 0;
    g.north = 199 * 0.01;
    g.westLon = 0;
    g.eastLon = 319 * 0.01;
    g.latInc = g.lonInc = 0.01;
    g.shift = [](double lon, double lat) { return constant(std::sin(lon * 7) + lat, std::cos(lat * 5) - lon); };
    GridFile inMemory;
    inMemory.grids = {g};
    GridFile fromFile = inMemory;
    fromFile.grids[0].extraNodes = 1;
    ASSERT_EQ(g.rows() * g.columns(), 64000);

    std::vector<Outcome> results[2];
    for (int mode = 0; mode < 2; ++mode) {
        ASSERT_EQ(setntvbinaryfile(write("mode.gsb", gsbBytes(mode ? fromFile : inMemory)).c_str()), 1);
        ASSERT_NE(lm::currentGrid(), nullptr);
        EXPECT_EQ(lm::currentGrid()->fileMode(), mode == 1);
        for (double lon = 0.003; lon < 3.19; lon += 0.177)
            for (double lat = 0.001; lat < 1.99; lat += 0.093) {
                results[mode].push_back(shift(lon, lat, ref::fileSource, ref::fileTarget));
                results[mode].push_back(shift(lon, lat, ref::fileTarget, ref::fileSource));
            }
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    for (std::size_t i = 0; i < results[0].size(); ++i) {
        EXPECT_EQ(results[0][i].rc, 1) << i;
        EXPECT_EQ(results[0][i], results[1][i]) << i;
    }
}

TEST_F(NtvGridShift, TheEllipsoidsMustFitTheGridFile)
{
    GridFile bessel;
    bessel.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    bessel.majorF = bessel.majorT = 6377397.155;
    bessel.minorF = bessel.minorT = 6356078.963;
    ASSERT_EQ(setntvbinaryfile(write("bessel.gsb", gsbBytes(bessel)).c_str()), 1);
    // The BeTA pair: Bessel to GRS80, against a Bessel to Bessel file.
    const Outcome o = shift(10, 50, ref::betaSource, ref::betaTarget);
    EXPECT_EQ(o.error, 25);
    // The inverse direction compares the other way round.
    EXPECT_EQ(shift(10, 50, ref::betaTarget, ref::betaSource).error, 25);
    setlanguage(2);
    EXPECT_EQ(lmtest::errorText(), "NTv2 grid file does not correspond to Reference Systems");
    // Less than a metre apart is the same ellipsoid.
    GridFile close = bessel;
    close.majorT = 6378137.9;
    close.minorT = 6356751.4;
    ASSERT_EQ(setntvbinaryfile(write("close.gsb", gsbBytes(close)).c_str()), 1);
    EXPECT_EQ(shift(10, 50, ref::betaSource, ref::betaTarget).rc, 1);
}

TEST_F(NtvGridShift, AxesTakenFromAGridFileAreDroppedWhenAnotherOpens)
{
    GridFile grs80;
    grs80.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    GridFile bessel = grs80;
    bessel.majorF = bessel.majorT = 6377397.155;
    bessel.minorF = bessel.minorT = 6356078.963;
    ASSERT_EQ(setntvbinaryfile(write("grs80.gsb", gsbBytes(grs80)).c_str()), 1);
    EXPECT_EQ(shift(10, 50, ref::fileSource, ref::fileTarget).rc, 1);
    double a = 0, b = 0;
    ASSERT_TRUE(lm::catalogue().ellipsoidAxes(ref::fileSource, a, b));
    EXPECT_EQ(a, 6378137);

    // The references now have the Bessel axes of the new file, so they still fit it.
    ASSERT_EQ(setntvbinaryfile(write("bessel.gsb", gsbBytes(bessel)).c_str()), 1);
    ASSERT_TRUE(lm::catalogue().ellipsoidAxes(ref::fileSource, a, b));
    EXPECT_EQ(a, 6377397.155);
    EXPECT_EQ(b, 6356078.963);
    const Outcome o = shift(10, 50, ref::fileSource, ref::fileTarget);
    EXPECT_EQ(o.rc, 1) << o;
    // Without a grid they have no axes at all.
    EXPECT_EQ(setntvbinaryfile(write("broken.gsb", "not a grid file").c_str()), 0);
    EXPECT_FALSE(lm::catalogue().ellipsoidAxes(ref::fileSource, a, b));
    EXPECT_EQ(lastError(), 11);
}

TEST_F(NtvGridShift, HeightsAreCarriedByTheEquivalentReferenceSystems)
{
    GridFile f;
    f.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    f.majorF = 6377397.155;
    f.minorF = 6356078.963;
    ASSERT_EQ(setntvbinaryfile(write("dhdn.gsb", gsbBytes(f)).c_str()), 1);
    const Outcome grid = ex3d(10, 50, 300, {kDegrees, ref::fileSource}, {kDegrees, ref::fileTarget});
    ASSERT_EQ(grid.rc, 1) << grid;
    const Outcome equivalent = ex3d(10, 50, 300, {kDegrees, ref::dhdn}, {kDegrees, ref::etrs89});
    ASSERT_EQ(equivalent.rc, 1);
    EXPECT_EQ(grid.h, equivalent.h);
    EXPECT_NEAR(grid.x, 10 - 1.0 / 3600, 1e-12);
    // The NTF pair has no equivalents: fine in 2D, error 26 in 3D.
    GridFile ntf = f;
    ntf.majorF = 6378249.2;
    ntf.minorF = 6356515;
    ntf.majorT = 6378137;
    ntf.minorT = 6356752.314;
    ASSERT_EQ(setntvbinaryfile(write("ntf.gsb", gsbBytes(ntf)).c_str()), 1);
    EXPECT_EQ(shift(10, 50, ref::ntfSource, ref::ntfTarget).rc, 1);
    const Outcome none = ex3d(10, 50, 300, {kDegrees, ref::ntfSource}, {kDegrees, ref::ntfTarget});
    EXPECT_EQ(none.error, 26);
    EXPECT_TRUE(none.untouched());
}

TEST_F(NtvGridShift, OpeningFailures)
{
    GridFile good;
    good.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    const std::string bytes = gsbBytes(good);
    GridFile minutes = good;
    minutes.unit = "MINUTES";
    std::string noSpacing = bytes;
    const double zero = 0;
    std::memcpy(&noSpacing[11 * 16 + 9 * 16 + 8], &zero, 8);   // LONG_INC of the sub-grid
    std::string nonsenseCount = bytes;
    const std::int32_t many = 1 << 30;
    std::memcpy(&nonsenseCount[2 * 16 + 8], &many, 4);         // NUM_FILE
    const struct {
        const char* label;
        std::string path;
        int error;
    } rows[] = {
        {"missing", dir.dir() + "missing.gsb", 19},
        {"a folder", dir.dir(), 19},
        {"not NTv2", write("text.gsb", "NUM_OREC 11\nNUM_SREC 11\n"), 20},
        {"empty", write("empty.gsb", ""), 20},
        {"shifts in minutes", write("minutes.gsb", gsbBytes(minutes)), 19},
        {"nodes cut off (memory mode)", write("cut.gsb", bytes.substr(0, bytes.size() - 100)), 20},
        {"header cut off", write("header.gsb", bytes.substr(0, 11 * 16 + 5 * 16)), 20},
        {"no node spacing", write("spacing.gsb", noSpacing), 20},
        {"sub-grids beyond the file", write("count.gsb", nonsenseCount), 20},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(setntvbinaryfile(write("ok.gsb", bytes).c_str()), 1) << r.label;
        EXPECT_EQ(setntvbinaryfile(r.path.c_str()), 0) << r.label;
        EXPECT_EQ(lastError(), r.error) << r.label;
        // A failed opening leaves no grid open.
        EXPECT_EQ(lm::currentGrid(), nullptr) << r.label;
        EXPECT_EQ(shift(10, 50, ref::fileSource, ref::fileTarget).error, 23) << r.label;
    }
    EXPECT_EQ(setntvbinaryfile(nullptr), 0);
    EXPECT_EQ(lastError(), 19);

    // A file in file mode whose nodes end early is refused when it is opened, not when
    // a shift reads beyond its end.
    SubGrid big;
    big.north = 2.5;
    big.eastLon = 2.55;
    big.latInc = big.lonInc = 0.01;
    GridFile large;
    large.grids = {big};
    const std::string largeBytes = gsbBytes(large);
    EXPECT_EQ(setntvbinaryfile(write("large-cut.gsb", largeBytes.substr(0, largeBytes.size() - 1000)).c_str()), 0);
    EXPECT_EQ(lastError(), 20);
    ASSERT_EQ(setntvbinaryfile(write("large.gsb", largeBytes).c_str()), 1);
    EXPECT_TRUE(lm::currentGrid()->fileMode());
}

TEST_F(NtvGridShift, AGridWithoutSubGridsShiftsNothing)
{
    GridFile none;
    ASSERT_EQ(setntvbinaryfile(write("none.gsb", gsbBytes(none)).c_str()), 1);
    EXPECT_EQ(shift(10, 50, ref::fileSource, ref::fileTarget).error, 23);
}

TEST_F(NtvGridShift, TheAutomaticFileOpensOnTheFirstGridBasedTransformation)
{
    GridFile f;
    f.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    const std::string path = write("auto.gsb", gsbBytes(f));
    EXPECT_EQ(setntvbinautofile(path.c_str()), 1);
    EXPECT_EQ(lm::currentGrid(), nullptr) << "naming the file opens nothing";
    const Outcome o = shift(10, 50, ref::fileSource, ref::fileTarget);
    ASSERT_EQ(o.rc, 1) << o;
    EXPECT_NE(lm::currentGrid(), nullptr);

    // A failing automatic file: the error of the opening, the name is forgotten.
    lm::state().ntvGrid.reset();
    EXPECT_EQ(setntvbinautofile((dir.dir() + "missing.gsb").c_str()), 1);
    EXPECT_EQ(shift(10, 50, ref::fileSource, ref::fileTarget).error, 19);
    EXPECT_EQ(shift(10, 50, ref::fileSource, ref::fileTarget).error, 23);
    EXPECT_EQ(setntvbinautofile(nullptr), 1);
}

TEST_F(NtvGridShift, OpeningAGridMakesTheNextTransformationReload)
{
    GridFile f;
    f.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    ASSERT_EQ(setntvbinaryfile(write("one.gsb", gsbBytes(f)).c_str()), 1);
    const Outcome first = shift(10, 50, ref::fileSource, ref::fileTarget);
    ASSERT_EQ(first.rc, 1);
    EXPECT_EQ(lm::state().cacheKey.sourceSystem, kDegrees);
    f.grids[0].shift = [](double, double) { return constant(2, 2); };
    ASSERT_EQ(setntvbinaryfile(write("two.gsb", gsbBytes(f)).c_str()), 1);
    EXPECT_EQ(lm::state().cacheKey.sourceSystem, 0);
    EXPECT_EQ(lm::state().cacheKey.targetSystem, 0);
    EXPECT_EQ(lm::state().cacheKey.sourceReference, ref::fileSource);
    const Outcome second = shift(10, 50, ref::fileSource, ref::fileTarget);
    EXPECT_NEAR(second.x, 10 - 2.0 / 3600, 1e-12);
}

TEST_F(NtvGridShift, CachingGivesTheBitsOfReloading)
{
    // Grid shifts both ways, in 2D and 3D, across a change of grid file whose axes the
    // references take: with parameter caching the same bits as reloading on every call.
    GridFile grs80;
    grs80.grids = {constantGrid("ALL", 40, 60, 0, 20, 1, 1)};
    grs80.grids[0].shift = linear;
    GridFile bessel = grs80;
    bessel.majorF = 6377397.155;
    bessel.minorF = 6356078.963;
    const std::string first = write("grs80.gsb", gsbBytes(grs80)), second = write("bessel.gsb", gsbBytes(bessel));
    auto sequence = [&] {
        std::vector<Outcome> out;
        EXPECT_EQ(setntvbinaryfile(first.c_str()), 1);
        for (int i = 0; i < 3; ++i) {
            out.push_back(shift(10 + i * 0.3, 50, ref::fileSource, ref::fileTarget));
            out.push_back(shift(10 + i * 0.3, 50, ref::fileTarget, ref::fileSource));
            out.push_back(ex3d(10, 50 + i * 0.2, 100, {kDegrees, ref::fileSource}, {kDegrees, ref::fileTarget}));
            out.push_back(shift(10, 50, ref::betaSource, ref::betaTarget));
        }
        EXPECT_EQ(setntvbinaryfile(second.c_str()), 1);
        for (int i = 0; i < 3; ++i) {
            out.push_back(shift(10 + i * 0.3, 50, ref::fileSource, ref::fileTarget));
            out.push_back(ex3d(10, 50 + i * 0.2, 100, {kDegrees, ref::fileSource}, {kDegrees, ref::fileTarget}));
            out.push_back(shift(10, 50, ref::betaSource, ref::betaTarget));
            out.push_back(shift(30, 50, ref::fileSource, ref::fileTarget));   // 24: outside
        }
        return out;
    };
    const std::vector<Outcome> cached = sequence();
    setstaticuse(0);
    const std::vector<Outcome> reloaded = sequence();
    ASSERT_EQ(cached.size(), reloaded.size());
    for (std::size_t i = 0; i < cached.size(); ++i)
        EXPECT_EQ(cached[i], reloaded[i]) << "step " << i;
    EXPECT_EQ(cached[3].error, 25) << "Bessel to GRS80 against a GRS80 file";
    EXPECT_EQ(cached[12].rc, 1) << "the references without axes take those of the second file";
    EXPECT_EQ(cached[14].rc, 1) << "Bessel to GRS80 against a Bessel to GRS80 file";
    EXPECT_EQ(cached[15].error, 24);
}

TEST_F(NtvGridShift, GridRelations)
{
    int status = -1;
    EXPECT_EQ(getntvrefstatus(ref::betaSource, &status), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(getntvrefstatus(ref::wgs84, &status), 1);
    EXPECT_EQ(status, 0);
    short partner = -1, equivalent = -1;
    EXPECT_EQ(getntvrefbelong(ref::betaSource, &partner), 1);
    EXPECT_EQ(partner, ref::betaTarget);
    EXPECT_EQ(getntvrefbelong(ref::wgs84, &partner), 0);
    EXPECT_EQ(partner, 0);
    EXPECT_EQ(lastError(), 9);
    EXPECT_EQ(getntvrefequiv(ref::betaTarget, &equivalent), 1);
    EXPECT_EQ(equivalent, ref::etrs89);
    EXPECT_EQ(getntvrefequiv(ref::ntfSource, &equivalent), 0);
    EXPECT_EQ(equivalent, 0);
    EXPECT_EQ(lastError(), 26);
    EXPECT_EQ(getntvrefequiv(ref::wgs84, &equivalent), 0);
    EXPECT_EQ(lastError(), 9);
    EXPECT_EQ(getntvrefstatus(ref::wgs84, nullptr), 0);
    EXPECT_EQ(lastError(), 103);
}

}  // namespace
