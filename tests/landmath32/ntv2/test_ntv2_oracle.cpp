// The grid shift with the real grids of proj-data against PROJ's +proj=hgridshift, forward
// and inverse, through coordtransex: BETA2007 (held in memory), CHENYX06 (read from the
// file), ntf_r93 and nzgd2kgrid0005, at points spread over each grid. PROJ's results
// differ from a bilinear evaluation of the same nodes in double precision by up to 0.01 mm;
// the forward shift is also compared with such an evaluation made here from the file's
// nodes, which the library matches to the last nanometre.
#include "datum/ntv2_grid.h"
#include "ntv2_test.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using lmtest::Outcome;
using lmtest::ProjOracle;
using lmtest::Triple;
using namespace lmtest::ntv2;

namespace {

// The PROJ check comes before the base set-up: GTEST_SKIP returns from SetUp, so without PROJ
// neither NtvTest::SetUp nor the test body runs.
class NtvOracle : public NtvTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!ProjOracle::available(&why))
            GTEST_SKIP() << why;
        NtvTest::SetUp();
    }
};

// The extent is in plain degrees, east positive, and serves only to spread the test points;
// fileMode is what the library must report after loading the file.
struct RealGrid {
    const char* file;
    int source, target;
    bool fileMode;
    double west, east, south, north;   // the grid's extent [deg]
};

// The forward shift of the first sub-grid of a file, bilinear in double precision.
struct DirectShift {
    // The bounds and increments stay in the file's own units, arc seconds with longitude positive
    // to the west, so east is the smaller longitude bound. data is the byte offset of the first
    // node.
    std::string bytes;
    double south = 0, east = 0, latInc = 0, lonInc = 0;
    std::int64_t columns = 0;
    std::size_t data = 0;

    explicit DirectShift(const std::string& file) : bytes(lmtest::readFile(file))
    {
        // A header record is 16 bytes, an 8-byte key and then the value: record 15 is read from
        // byte 15 * 16 + 8 = 248. The bytes are copied as they stand, so the file must have the
        // byte order of the host.
        auto real = [&](std::size_t record) {
            double v = 0;
            std::memcpy(&v, &bytes[record * 16 + 8], 8);
            return v;
        };
        // Records 0 to 10 are the file's header and 11 to 21 that of the first sub-grid, hence the
        // base of 11 in each index and the nodes starting at record 22.
        south = real(11 + 4);
        east = real(11 + 6);
        const double west = real(11 + 7);
        latInc = real(11 + 8);
        lonInc = real(11 + 9);
        // Adding 0.5 before floor keeps a quotient just under a whole number from losing a column;
        // the final 1 counts the node at the far end. A width of 3600 with an increment of 600
        // gives 6 intervals and 7 columns.
        columns = static_cast<std::int64_t>(std::floor((west - east) / lonInc + 0.5)) + 1;
        data = 22 * 16;
    }
    // Node 0 is the south-east corner; k runs westward along a row, then row by row to the north.
    // A node is four floats, of which 0 is the latitude shift and 1 the longitude shift, both in
    // arc seconds.
    float node(std::int64_t k, int which) const
    {
        float v = 0;
        std::memcpy(&v, &bytes[data + static_cast<std::size_t>(k) * 16 + static_cast<std::size_t>(which) * 4], 4);
        return v;
    }
    std::pair<double, double> operator()(double lon, double lat) const
    {
        // The sign of the longitude turns to match the file: 10 degrees east becomes -36000.
        const double phi = lat * 3600, lambda = -lon * 3600;
        const double u = (lambda - east) / lonInc, v = (phi - south) / latInc;
        // The cell's south-east node is at column c and row r. The point must lie inside the grid,
        // because the nodes one column west and one row north are read too.
        const double c = std::floor(u), r = std::floor(v), fx = u - c, fy = v - r;
        const auto k = static_cast<std::int64_t>(r) * columns + static_cast<std::int64_t>(c);
        // The weights follow the order of the nodes in at: south-east, south-west, north-east,
        // north-west. For fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125, which add
        // up to 1.
        const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        const std::int64_t at[4] = {k, k + 1, k + columns, k + columns + 1};
        double dLat = 0, dLon = 0;
        for (int i = 0; i < 4; ++i) {
            dLat += w[i] * node(at[i], 0);
            dLon += w[i] * node(at[i], 1);
        }
        // The longitude shift is added while west is still positive; only the sum is turned back
        // to east positive.
        return {-(lambda + dLon) / 3600, (phi + dLat) / 3600};
    }
};

// Metres of a difference in degrees (sphere of 6371 km).
double metres(double dLon, double dLat, double lat)
{
    return std::hypot(dLon * 111194.9 * std::cos(lat / 57.29577951308232), dLat * 111194.9);
}

TEST_F(NtvOracle, RealGridsAgreeWithHgridshift)
{
    const RealGrid grids[] = {
        {"BETA2007.gsb", ref::betaSource, ref::betaTarget, false, 5.5, 15.6667, 47, 55.3},
        {"CHENYX06.gsb", ref::chSource, ref::chTarget, true, 5.55, 11.05, 45.4667, 48.0667},
        {"ntf_r93.gsb", ref::ntfSource, ref::ntfTarget, false, -5.5, 10, 41, 52},
        {"nzgd2kgrid0005.gsb", ref::nzSource, ref::nzTarget, false, 166, 180, -48, -34},
    };
    int checked = 0;
    for (const RealGrid& g : grids) {
        const std::string path = realGrid(g.file);
        // A grid that is not installed is passed over so that the others are still compared; the
        // test counts as skipped only when none was found.
        if (path.empty()) {
            std::printf("%s of proj-data is not installed: not compared\n", g.file);
            continue;
        }
        // Loading makes this grid the current one for every shift call below, so it has to come
        // first in each round.
        ASSERT_EQ(setntvbinaryfile(path.c_str()), 1) << g.file;
        ASSERT_NE(lm::currentGrid(), nullptr);
        EXPECT_EQ(lm::currentGrid()->fileMode(), g.fileMode) << g.file;
        std::vector<Triple> points;
        const int n = 15;
        // The fractions run from 0.02 over 0.5 (i = 7) to 0.98, giving 225 points that keep off
        // the border, where a cell could lack a neighbour or a shifted point could leave the grid.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                points.push_back({g.west + (g.east - g.west) * (0.02 + 0.96 * i / (n - 1)),
                                  g.south + (g.north - g.south) * (0.02 + 0.96 * j / (n - 1)), 0});
        const std::string pipeline = "+proj=hgridshift +grids=" + path;
        const auto forward = ProjOracle::run(pipeline, points);
        // The inverse takes the same points as target coordinates instead of the forward results,
        // so its deviation is measured independently of the forward one.
        const auto inverse = ProjOracle::run(pipeline, points, true);
        ASSERT_TRUE(forward && inverse) << "cct failed for " << g.file;
        const DirectShift direct(path);
        double worstForward = 0, worstInverse = 0, worstDirect = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const auto& p = points[k];
            const Outcome f = shift(p[0], p[1], g.source, g.target);
            ASSERT_EQ(f.rc, 1) << g.file << " at " << p[0] << " " << p[1] << " " << f;
            worstForward = std::max(worstForward, metres(f.x - (*forward)[k][0], f.y - (*forward)[k][1], p[1]));
            const auto [lon, lat] = direct(p[0], p[1]);
            worstDirect = std::max(worstDirect, metres(f.x - lon, f.y - lat, p[1]));
            const Outcome i = shift(p[0], p[1], g.target, g.source);
            ASSERT_EQ(i.rc, 1) << g.file << " at " << p[0] << " " << p[1] << " " << i;
            worstInverse = std::max(worstInverse, metres(i.x - (*inverse)[k][0], i.y - (*inverse)[k][1], p[1]));
        }
        std::printf("%-20s %zu points: forward within %.6f mm, inverse within %.6f mm of hgridshift; "
                    "forward within %.1e mm of the double-precision evaluation\n",
                    g.file, points.size(), worstForward * 1e3, worstInverse * 1e3, worstDirect * 1e3);
        // The limits are in metres: 0.02 mm against PROJ, twice the difference expected from it,
        // and one nanometre against the direct evaluation.
        EXPECT_LT(worstForward, 2e-5) << g.file;
        EXPECT_LT(worstInverse, 2e-5) << g.file;
        EXPECT_LT(worstDirect, 1e-9) << g.file;
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "none of the real grids of proj-data is installed";
}

}  // namespace
