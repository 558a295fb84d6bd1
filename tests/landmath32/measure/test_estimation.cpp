// Parameter estimation from identical points: Helmert sets recovered from points that
// PROJ's +proj=helmert made in both rotation conventions, the rotation modes, the
// translation mean, residuals and their summary measures, the outlier search, and the
// refusals (too few points, corrections that are not numbers, no points to average).
#include "landmath32.h"
#include "frame/pump.h"
#include "lm_transform.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

using namespace lmtest;

namespace {

constexpr double kRho = 57.29577951308232;

// Geocentric coordinates on GRS 80 [m] of positions [deg] with heights [m].
std::vector<double> geocentric(const std::vector<Triple>& positions)
{
    const double a = 6378137, f = 1 / 298.257222101, e2 = f * (2 - f);
    std::vector<double> xyz;
    for (const Triple& p : positions) {
        const double lam = p[0] / kRho, phi = p[1] / kRho;
        // N is the radius of curvature across the meridian: a on the equator, growing to a /
        // sqrt(1 - e2) at the poles. The factor 1 - e2 in Z accounts for the flattening, so that
        // at a pole Z becomes the minor semi-axis plus the height.
        const double N = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
        xyz.push_back((N + p[2]) * std::cos(phi) * std::cos(lam));
        xyz.push_back((N + p[2]) * std::cos(phi) * std::sin(lam));
        xyz.push_back((N * (1 - e2) + p[2]) * std::sin(phi));
    }
    return xyz;
}

std::vector<Triple> triples(const std::vector<double>& xyz)
{
    std::vector<Triple> t;
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        t.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});
    return t;
}

// Identical points spread over central Europe, and a local network of 15 km.
const std::vector<Triple> kEurope = {
    {6.1, 50.8, 200},  {14.9, 54.2, 20},  {9.2, 47.6, 400},  {13.4, 52.5, 35},  {2.35, 48.86, 80},
    {19.9, 50.1, 220}, {11.6, 48.1, 520}, {4.9, 52.4, 0},    {16.4, 48.2, 170}, {8.7, 53.1, 10},
    {12.5, 41.9, 50},  {0.1, 45.2, 150},
};
const std::vector<Triple> kLocal = {
    {13.30, 52.45, 40}, {13.50, 52.45, 45}, {13.40, 52.55, 60}, {13.35, 52.50, 35},
    {13.45, 52.52, 50}, {13.52, 52.58, 70}, {13.28, 52.57, 30}, {13.41, 52.47, 55},
};

struct HelmertSet {
    double x, y, z, rx, ry, rz, s;   // [m], [arc seconds], [ppm]
};

std::string helmert(const HelmertSet& h, const char* convention)
{
    std::ostringstream p;
    // Seventeen significant digits carry each double unchanged through the text. The +exact below
    // makes PROJ apply the full rotation matrix instead of the one linearised for small angles.
    p.precision(17);
    p << "+proj=helmert +x=" << h.x << " +y=" << h.y << " +z=" << h.z << " +rx=" << h.rx << " +ry=" << h.ry
      << " +rz=" << h.rz << " +s=" << h.s << " +convention=" << convention << " +exact";
    return p.str();
}

std::vector<double> flat(const std::vector<Triple>& t)
{
    std::vector<double> xyz;
    for (const Triple& p : t)
        xyz.insert(xyz.end(), p.begin(), p.end());
    return xyz;
}

struct Estimate {
    int rc = -1;
    int error = 0;
    double params[7]{};
    double matrix[9]{};
};

// Both results are filled with -1 before the call, so that allZero() after a refusal shows that
// the library cleared them and did not merely leave them alone. The point count comes from src;
// tgt must hold as many coordinates, which is not checked here.
Estimate estimate(const std::vector<double>& src, const std::vector<double>& tgt, int mode)
{
    Estimate e;
    std::fill(std::begin(e.params), std::end(e.params), -1.0);
    std::fill(std::begin(e.matrix), std::end(e.matrix), -1.0);
    e.rc = gettranshelmert(src.data(), tgt.data(), static_cast<int>(src.size() / 3), mode, e.params, e.matrix);
    e.error = e.rc ? 0 : lm::state().error.code;
    return e;
}

// The comparison is by value: -0 passes as zero, NaN does not.
bool allZero(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (v[i] != 0)
            return false;
    return true;
}

class Estimation : public TransformTest {};

// Each parameter set goes through PROJ, and the estimate must return the set that was put in. The
// residuals then check the result a second time, using the parameters just as they were reported,
// so the sign convention and unit of a mode have to agree between the two library calls.
TEST_F(Estimation, HelmertSetsMadeByProjComeBack)
{
    std::string why;
    if (!ProjOracle::available(&why))
        GTEST_SKIP() << why;
    const HelmertSet national{598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7};   // of the size of old datums
    const HelmertSet frames{-0.05, 0.02, 0.1, 0.001, -0.002, 0.0015, -0.003};  // of frame realisations
    const HelmertSet shift{100, -50, 20, 0, 0, 0, 0};
    const HelmertSet large{-24, 123, 94, 25.0, -130.0, 60.0, 15};              // the exact rotations matter
    // Position-vector rotations are those of modes 2 and 3. Mode 1 reports them negated,
    // which is the coordinate-frame convention of the linearised matrix; PROJ's exact
    // coordinate-frame matrix is the transpose, which composes the three rotations in
    // the other order: the difference is of the order of the products of the angles.
    const struct {
        HelmertSet set;
        const char* convention;
        int mode;
        // For the national set 0.202 * 2.455 / 206265 is about 2.4e-6 arc seconds, hence 1e-5 in
        // its coordinate-frame row. For the frame set such products are around 1e-11, and 1e-9 is
        // enough.
        double rotationTolerance;   // [arc seconds]
    } rows[] = {
        {national, "position_vector", 2, 1e-9}, {frames, "position_vector", 2, 1e-9},
        {shift, "position_vector", 2, 1e-9},    {large, "position_vector", 2, 1e-9},
        {national, "position_vector", 3, 1e-9}, {national, "coordinate_frame", 1, 1e-5},
        {frames, "coordinate_frame", 1, 1e-9},  {shift, "coordinate_frame", 1, 1e-9},
    };
    // One cct run per row for both networks together.
    const std::vector<double> europe = geocentric(kEurope), local = geocentric(kLocal);
    // Twelve European points fill the first 36 numbers and eight local ones the 24 after them; the
    // split further down relies on this order.
    std::vector<double> both = europe;
    both.insert(both.end(), local.begin(), local.end());
    for (const auto& r : rows) {
        const HelmertSet& h = r.set;
        const auto made = ProjOracle::run(helmert(h, r.convention), triples(both));
        ASSERT_TRUE(made) << "cct failed";
        const std::vector<double> madeFlat = flat(*made);
        for (const auto* network : {&kEurope, &kLocal}) {
            const bool isLocal = network == &kLocal;
            const std::vector<double>& src = isLocal ? local : europe;
            const int n = static_cast<int>(src.size() / 3);
            const auto first = madeFlat.begin() + (isLocal ? static_cast<std::ptrdiff_t>(europe.size()) : 0);
            const std::vector<double> tgt(first, first + static_cast<std::ptrdiff_t>(src.size()));
            const Estimate e = estimate(src, tgt, r.mode);
            const std::string row = std::string(r.convention) + " mode " + std::to_string(r.mode) + " network " +
                                    (isLocal ? "local" : "Europe") + " set tX " + std::to_string(h.x);
            ASSERT_EQ(e.rc, 1) << row << " error " << e.error;
            // Mode 3 reports rotations in microradians: one arc second is 1e6 / 206265 = 4.848, so
            // -2.455 arc seconds are expected as -11.902. The tolerance is scaled by the same
            // factor.
            const double perArcSecond = r.mode == 3 ? 1e6 / (kRho * 3600) : 1;
            const double expected[7] = {h.x, h.y, h.z, h.rx * perArcSecond, h.ry * perArcSecond, h.rz * perArcSecond, h.s};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(e.params[k], expected[k], 1e-6) << row << " translation " << k;
            // Over 15 km the coordinates' rounding (1e-9 m) leaves the angles and the scale
            // a hundred times less determined.
            const double looser = isLocal ? 100 : 1;
            // The larger of two limits counts, the convention's and the network's. The national
            // set in the coordinate-frame convention keeps 1e-5 for both networks; the other rows
            // get 1e-9 for Europe and 1e-7 for the local network.
            for (int k = 3; k < 6; ++k)
                EXPECT_NEAR(e.params[k], expected[k], std::max(r.rotationTolerance, 1e-9 * looser) * perArcSecond)
                    << row << " rotation " << k;
            EXPECT_NEAR(e.params[6], expected[6], 1e-9 * looser) << row << " scale";
            // The residuals of the estimate are the rounding of cct's output.
            std::vector<double> residuals(src.size());
            ASSERT_EQ(gettransresiduals(src.data(), tgt.data(), residuals.data(), n, r.mode, e.params), 1);
            double largest = -1;
            ASSERT_EQ(gettransresidualmax(residuals.data(), n, &largest), 1);
            // An angle wrong by 1e-5 arc seconds moves a point 6.4e6 m from the centre by about
            // 0.3 mm, so the row with that tolerance gets 1 mm and the others 1e-8 m.
            EXPECT_LT(largest, r.rotationTolerance > 1e-9 ? 1e-3 : 1e-8) << row;
        }
    }
}

// With source and target the same there is nothing to correct, so the zeros and the identity
// matrix are expected exactly, without a tolerance.
TEST_F(Estimation, IdenticalPointsConvergeAtOnceToZeros)
{
    const std::vector<double> src = geocentric(kEurope);
    const Estimate e = estimate(src, src, 2);
    ASSERT_EQ(e.rc, 1);
    EXPECT_TRUE(allZero(e.params, 7));
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(e.matrix[k], identity[k]) << k;
}

// The same shift is tested in three ways: as a full set, whose rotations and scale must come out
// as zero, as a bare translation, and through the residuals that the true values leave.
TEST_F(Estimation, ATranslationAlone)
{
    std::vector<double> src = geocentric(kLocal), tgt = src;
    for (std::size_t i = 0; i < tgt.size(); i += 3) {
        tgt[i] += 100;
        tgt[i + 1] -= 50;
        tgt[i + 2] += 20;
    }
    const int n = static_cast<int>(src.size() / 3);
    const Estimate e = estimate(src, tgt, 2);
    ASSERT_EQ(e.rc, 1);
    const double expected[7] = {100, -50, 20, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(e.params[k], expected[k], 1e-6) << k;
    double shift[3] = {-1, -1, -1};
    ASSERT_EQ(gettransmolodenski(src.data(), tgt.data(), n, shift), 1);
    EXPECT_NEAR(shift[0], 100, 1e-9);
    EXPECT_NEAR(shift[1], -50, 1e-9);
    EXPECT_NEAR(shift[2], 20, 1e-9);
    // The translation's residuals, in mode 4 and as a full set without rotation.
    for (int mode : {4, 2}) {
        const double params[7] = {100, -50, 20, 0, 0, 0, 0};
        std::vector<double> residuals(src.size(), -1);
        ASSERT_EQ(gettransresiduals(src.data(), tgt.data(), residuals.data(), n, mode, params), 1);
        double largest = -1, average = -1, rms = -1;
        ASSERT_EQ(gettransresidualmax(residuals.data(), n, &largest), 1);
        ASSERT_EQ(gettransresidualaverage(residuals.data(), n, &average), 1);
        ASSERT_EQ(gettransresidualrms(residuals.data(), n, &rms), 1);
        EXPECT_LT(largest, 1e-8) << mode;
        EXPECT_LT(average, 1e-8) << mode;
        EXPECT_LT(rms, 1e-8) << mode;
    }
}

TEST_F(Estimation, RotationModes)
{
    // A rotation of 1 arc second about Z.
    const double gamma = 1 / (kRho * 3600);
    std::vector<double> src = geocentric(kEurope), tgt;
    for (std::size_t i = 0; i < src.size(); i += 3) {
        // A positive angle turns the points from X towards Y, so x loses gamma * y. In mode 2 this
        // makes matrix element [1] -gamma and the reported rz +1; modes 0 and 1 report both with
        // the opposite sign.
        tgt.push_back(std::cos(gamma) * src[i] - std::sin(gamma) * src[i + 1]);
        tgt.push_back(std::sin(gamma) * src[i] + std::cos(gamma) * src[i + 1]);
        tgt.push_back(src[i + 2]);
    }
    // 65536 + 2 has 2 in its low 16 bits and must repeat the first row. The 4.848 of mode 3 is 1e6
    // * gamma, the angle in microradians.
    const struct {
        int mode;
        double rz;
        double row1col2;   // matrix element
    } rows[] = {
        {2, 1, -gamma},
        {1, -1, gamma},
        {0, -1, gamma},
        {3, 4.84813681109536, -gamma},
        {65536 + 2, 1, -gamma},   // only the low 16 bits count
    };
    for (const auto& r : rows) {
        const Estimate e = estimate(src, tgt, r.mode);
        ASSERT_EQ(e.rc, 1) << "mode " << r.mode;
        EXPECT_NEAR(e.params[5], r.rz, 1e-9) << "mode " << r.mode;
        EXPECT_NEAR(e.params[3], 0, 1e-9) << "mode " << r.mode;
        EXPECT_NEAR(e.params[4], 0, 1e-9) << "mode " << r.mode;
        EXPECT_NEAR(e.params[6], 0, 1e-9) << "mode " << r.mode;
        EXPECT_NEAR(e.matrix[1], r.row1col2, 1e-15) << "mode " << r.mode;
        EXPECT_NEAR(e.matrix[3], -r.row1col2, 1e-15) << "mode " << r.mode;
        // Exactly 1, although the cosine of gamma is 1 - 1.2e-11: the reported matrix has no
        // cosine on its diagonal.
        EXPECT_EQ(e.matrix[0], 1);
        // The residuals of the reported set in the same mode vanish.
        std::vector<double> residuals(src.size());
        ASSERT_EQ(gettransresiduals(src.data(), tgt.data(), residuals.data(), static_cast<int>(src.size() / 3), r.mode,
                                    e.params),
                  1);
        double largest = -1;
        ASSERT_EQ(gettransresidualmax(residuals.data(), static_cast<int>(src.size() / 3), &largest), 1);
        EXPECT_LT(largest, 1e-6) << "mode " << r.mode;
    }
}

// The residual of a point is the length of its three components: (3, 4, 0) gives 5 and (0, 0, 12)
// gives 12. Maximum and average work on these lengths, so the two points average to (5 + 12) / 2 =
// 8.5. The rms instead divides the sum of squares by the number of coordinates: (25 + 144) / 6.
TEST_F(Estimation, SummaryMeasures)
{
    const double one[3] = {3, 4, 0};
    double out = -1;
    ASSERT_EQ(gettransresidualrms(one, 1, &out), 1);
    EXPECT_DOUBLE_EQ(out, std::sqrt(25.0 / 3));
    ASSERT_EQ(gettransresidualmax(one, 1, &out), 1);
    EXPECT_EQ(out, 5);
    ASSERT_EQ(gettransresidualaverage(one, 1, &out), 1);
    EXPECT_EQ(out, 5);
    const double two[6] = {3, 4, 0, 0, 0, 12};
    ASSERT_EQ(gettransresidualmax(two, 2, &out), 1);
    EXPECT_EQ(out, 12);
    ASSERT_EQ(gettransresidualaverage(two, 2, &out), 1);
    EXPECT_EQ(out, 8.5);
    ASSERT_EQ(gettransresidualrms(two, 2, &out), 1);
    EXPECT_DOUBLE_EQ(out, std::sqrt(169.0 / 6));
}

// A mean over no points would divide by zero, so the three averaging calls refuse with a return
// value of 0. Callers must look at that value, because the output keeps its old content. The
// maximum and the residuals have a meaningful result for no points and succeed, the latter even
// with null arrays.
TEST_F(Estimation, NothingToAverageIsAnError)
{
    setlanguage(2);
    double out = -1, shift[3] = {-1, -1, -1};
    const double point[3] = {1, 2, 3};
    EXPECT_EQ(gettransresidualaverage(point, 0, &out), 0);
    EXPECT_EQ(lm::state().error.code, 104);
    EXPECT_EQ(errorText(), "Calculation inside the function getTransResidualAverage() not plausible");
    EXPECT_EQ(gettransresidualrms(point, 0, &out), 0);
    EXPECT_EQ(lm::state().error.code, 104);
    EXPECT_EQ(gettransmolodenski(point, point, 0, shift), 0);
    EXPECT_EQ(lm::state().error.code, 104);
    EXPECT_EQ(gettransmolodenski(point, point, -3, shift), 0);
    EXPECT_EQ(out, -1) << "outputs untouched";
    for (double s : shift)
        EXPECT_FALSE(std::isnan(s));
    // The largest of no residuals is 0, as ever.
    EXPECT_EQ(gettransresidualmax(point, 0, &out), 1);
    EXPECT_EQ(out, 0);
    // No residuals to compute is no error.
    EXPECT_EQ(gettransresiduals(point, point, nullptr, 0, 2, nullptr), 1);
}

TEST_F(Estimation, TooFewPointsAndCorrectionsThatAreNotNumbers)
{
    setlanguage(2);
    std::vector<double> src = geocentric(kEurope);
    std::vector<double> tgt = src;
    // Seven unknowns need at least three points, since two give just six equations. A negative
    // count is refused in the same way.
    for (int n : {0, 1, 2, -5}) {
        Estimate e;
        e.rc = gettranshelmert(src.data(), tgt.data(), n, 2, e.params, e.matrix);
        EXPECT_EQ(e.rc, 0) << n;
        EXPECT_EQ(lm::state().error.code, 104) << n;
        EXPECT_TRUE(allZero(e.params, 7) && allZero(e.matrix, 9)) << n;
    }
    EXPECT_EQ(errorText(), "Calculation inside the function getTransHelmert() not plausible");
    const double nan = std::nan("");
    for (const double bad : {nan, static_cast<double>(INFINITY)}) {
        tgt = src;
        // Index 7 is the Y of the third point; one bad coordinate is enough to spoil the whole
        // set.
        tgt[7] = bad;
        const Estimate e = estimate(src, tgt, 2);
        EXPECT_EQ(e.rc, 0) << bad;
        EXPECT_EQ(e.error, 104) << bad;
        EXPECT_TRUE(allZero(e.params, 7) && allZero(e.matrix, 9));
    }
}

TEST_F(Estimation, NoConvergenceWithinTwentyIterations)
{
    // Three points on one line leave the rotation about it undetermined; off the axes
    // the rounding keeps the corrections from settling.
    const std::vector<double> src = {4e6, 1e6, 4.8e6, 4.001e6, 1.0002e6, 4.8003e6, 4.002e6, 1.0004e6, 4.8006e6};
    std::vector<double> tgt = src;
    // Besides 1 m in X the offsets grow with the square of the index, up to 0.64 m for the last.
    // The middle target therefore no longer lies halfway between the other two, as the middle
    // source does, and no parameter set fits exactly.
    for (std::size_t i = 0; i < tgt.size(); ++i)
        tgt[i] += (i % 3 == 0 ? 1 : 0) + 0.01 * static_cast<double>(i * i);
    setlanguage(2);
    const Estimate e = estimate(src, tgt, 2);
    EXPECT_EQ(e.rc, 0);
    EXPECT_EQ(e.error, 105);
    // The detail of error 105 is the iteration limit, the same 20 that appears in the text.
    EXPECT_EQ(lm::state().error.detail, 20);
    EXPECT_EQ(errorText(), "Calculation aborted after 20 iterations");
    EXPECT_TRUE(allZero(e.params, 7) && allZero(e.matrix, 9));
}

TEST_F(Estimation, PointsOnAnAxisLeaveTheRotationAboutItAtZero)
{
    // The column of the rotation about X is zero: its pivot is skipped and the
    // undetermined rotation keeps its start value.
    const std::vector<double> src = {1000, 0, 0, 2000, 0, 0, 3000, 0, 0};
    // Y and Z of the sources are zero, so turning about X moves none of them; 1101 - 1000 = 101 is
    // the plain shift left for X.
    const std::vector<double> tgt = {1101, -50, 20, 2101, -50, 20, 3101, -50, 20};
    const Estimate e = estimate(src, tgt, 2);
    ASSERT_EQ(e.rc, 1);
    const double expected[7] = {101, -50, 20, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(e.params[k], expected[k], 1e-7) << k;
}

TEST_F(Estimation, MissingArrays)
{
    double params[7], matrix[9];
    const std::vector<double> src = geocentric(kEurope);
    EXPECT_EQ(gettranshelmert(nullptr, src.data(), 12, 2, params, matrix), 0);
    EXPECT_EQ(lm::state().error.code, 103);
    // The detail is the size of the missing array in bytes: 12 points of three doubles are 288,
    // the seven parameters 56.
    EXPECT_EQ(lm::state().error.detail, 12 * 3 * 8);
    EXPECT_EQ(gettranshelmert(src.data(), src.data(), 12, 2, nullptr, matrix), 0);
    EXPECT_EQ(lm::state().error.detail, 7 * 8);
    unsigned found = 5;
    EXPECT_EQ(gettransoutliers(src.data(), src.data(), 12, nullptr, nullptr, 3, &found, 0), 0);
    EXPECT_EQ(lm::state().error.code, 103);
    EXPECT_EQ(gettransoutliers(src.data(), src.data(), 12, nullptr, nullptr, 0, nullptr, 0), 0);
}

// Two point arrays whose point i lies d[i] metres apart.
struct Pairs {
    std::vector<double> a, b;
};

// The coordinates are of geocentric size, so each distance carries a rounding of about 1e-9 m, and
// the deviations are compared within a tolerance. A distance of 10 becomes the offsets 20/7, -30/7
// and 60/7.
Pairs apart(const std::vector<double>& d)
{
    Pairs p;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const double x = 4e6 + 1000.0 * i, y = 1e6 - 300.0 * i, z = 4.8e6 + 10.0 * i;
        p.a.insert(p.a.end(), {x, y, z});
        // Along a direction of length 1: (2, 3, 6) / 7.
        p.b.insert(p.b.end(), {x + d[i] * 2 / 7, y - d[i] * 3 / 7, z + d[i] * 6 / 7});
    }
    return p;
}

struct Outliers {
    int rc = -1;
    int error = 0;
    unsigned found = 99;
    std::vector<double> deviation;
    std::vector<unsigned> index;
};

// The arrays are two longer than max and filled with marker values, so that a write past the
// entries found shows up even when max itself is reached. The count starts at 99, which makes a
// call that never sets it visible.
Outliers outliers(const Pairs& p, int max, int zeroBased)
{
    Outliers o;
    o.deviation.assign(static_cast<std::size_t>(max) + 2, -1);
    o.index.assign(static_cast<std::size_t>(max) + 2, 12345);
    o.rc = gettransoutliers(p.a.data(), p.b.data(), static_cast<int>(p.a.size() / 3), o.deviation.data(),
                            o.index.data(), max, &o.found, zeroBased);
    o.error = o.rc ? 0 : lm::state().error.code;
    return o;
}

// Finding no outliers is a success with an empty list, also when the distances are all 0 or when
// there are just two points, however different. An error is kept for the rows where too few points
// remain to define a mean or where no point is left as a normal one.
TEST_F(Estimation, OutliersStandOutFromTheRobustMean)
{
    const std::vector<double> nineAndOne = {1, 1, 1, 1, 1, 1, 1, 1, 1, 10};
    const struct {
        const char* name;
        std::vector<double> d;
        int max, zeroBased;
        int rc, error;
        std::vector<double> deviation;
        std::vector<unsigned> index;
    } rows[] = {
        {"nine of 1 and one of 10", nineAndOne, 5, 0, 1, 0, {91}, {10}},
        {"the same zero-based", nineAndOne, 5, 1, 1, 0, {91}, {9}},
        {"two points", {1, 50}, 5, 0, 1, 0, {}, {}},
        {"ten equal distances", std::vector<double>(10, 0.25), 5, 0, 1, 0, {}, {}},
        {"identical points", std::vector<double>(10, 0), 5, 0, 1, 0, {}, {}},
        // Small distances stand out too: half the mean or less is reported as 100.
        {"small and large", {1, 1, 1, 1, 1, 1, 1, 1, 0.4, 10}, 5, 0, 1, 0, {100, 91.6}, {9, 10}},
        {"at most max entries", {1, 1, 1, 1, 1, 1, 1, 1, 0.4, 10}, 1, 0, 1, 0, {100}, {9}},
        {"max 0", {1, 1, 1, 1, 1, 1, 1, 1, 0.4, 10}, 0, 0, 1, 0, {}, {}},
        // The robust mean keeps two points only.
        {"robust mean of two", {1, 1, 1e2, 1e4, 1e6, 1e8, 1e10}, 5, 0, 0, 104, {}, {}},
        // Every point deviates by half the mean or more.
        {"every point an outlier", {1, 1, 1, 1, 1, 1, 20, 20}, 10, 0, 0, 104, {}, {}},
    };
    for (const auto& r : rows) {
        const Outliers o = outliers(apart(r.d), r.max, r.zeroBased);
        EXPECT_EQ(o.rc, r.rc) << r.name;
        EXPECT_EQ(o.error, r.error) << r.name;
        // A failed search has to reset the count from 99 to 0; its arrays are not examined.
        if (o.rc != 1) {
            EXPECT_EQ(o.found, 0u) << r.name;
            continue;
        }
        ASSERT_EQ(o.found, r.deviation.size()) << r.name;
        for (std::size_t k = 0; k < r.deviation.size(); ++k) {
            EXPECT_NEAR(o.deviation[k], r.deviation[k], 1e-6) << r.name << " entry " << k;
            EXPECT_EQ(o.index[k], r.index[k]) << r.name << " entry " << k;
        }
        // Nothing beyond the entries found is written.
        EXPECT_EQ(o.deviation[r.deviation.size()], -1) << r.name;
        EXPECT_EQ(o.index[r.deviation.size()], 12345u) << r.name;
    }
    setlanguage(2);
    // The failing row once more by itself: with the language now set to 2, the text of its error
    // can be compared.
    outliers(apart({1, 1, 1, 1, 1, 1, 20, 20}), 10, 0);
    EXPECT_EQ(errorText(), "Calculation inside the function getTransOutliers() not plausible");
}

TEST_F(Estimation, OutliersPlantedInAHelmertFit)
{
    std::string why;
    if (!ProjOracle::available(&why))
        GTEST_SKIP() << why;
    // Targets made by PROJ, with a few millimetres of noise and two blunders.
    const std::vector<double> src = geocentric(kEurope);
    const auto made = ProjOracle::run(helmert({598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7}, "position_vector"),
                                      triples(src));
    ASSERT_TRUE(made);
    std::vector<double> tgt = flat(*made);
    for (std::size_t i = 0; i < tgt.size(); ++i)
        tgt[i] += 0.004 * std::sin(1.7 * static_cast<double>(i) + 0.3);
    // Index 3 * 4 + 1 is the Y of the fifth point, and 3 * 9 + 2 the Z of the tenth. The search
    // below counts from one, so it has to report 5 and 10.
    tgt[3 * 4 + 1] += 0.5;    // point 5
    tgt[3 * 9 + 2] -= 0.8;    // point 10
    const int n = static_cast<int>(src.size() / 3);
    // The estimate uses the spoiled points too, so the blunders pull the set and spread into the
    // residuals of good points. The test therefore asks for at least two reports with 5 and 10
    // among them, not for an exact list.
    const Estimate e = estimate(src, tgt, 2);
    ASSERT_EQ(e.rc, 1);
    std::vector<double> transformed(src.size()), residuals(src.size());
    ASSERT_EQ(gettransresiduals(src.data(), tgt.data(), residuals.data(), n, 2, e.params), 1);
    // A residual is target minus transformed source, so this subtraction recovers the transformed
    // points without applying the set here. Their distances from the targets are the lengths of
    // the residuals.
    for (std::size_t i = 0; i < src.size(); ++i)
        transformed[i] = tgt[i] - residuals[i];
    double deviation[12];
    unsigned index[12], found = 0;
    ASSERT_EQ(gettransoutliers(transformed.data(), tgt.data(), n, deviation, index, 12, &found, 0), 1);
    ASSERT_GE(found, 2u);
    std::vector<unsigned> reported(index, index + found);
    EXPECT_NE(std::find(reported.begin(), reported.end(), 5u), reported.end());
    EXPECT_NE(std::find(reported.begin(), reported.end(), 10u), reported.end());
}

TEST_F(Estimation, LongLoopsPumpEvents)
{
    // Static, so that the lambda can count without capturing anything; the reset on the next line
    // matters when the test runs more than once in a process.
    static int dispatched = 0;
    dispatched = 0;
    lm::setEventDispatcher([] { ++dispatched; });
    seteventloop(1);
    std::vector<Triple> many;
    // The 300 points run from 6 E, 47 N to 14.97 E, 52.98 N. Their number is what makes the loops
    // long, because identical source and target converge at once.
    for (int i = 0; i < 300; ++i)
        many.push_back({6 + 0.03 * i, 47 + 0.02 * i, 100.0 + i});
    const std::vector<double> src = geocentric(many);
    const Estimate e = estimate(src, src, 2);
    EXPECT_EQ(e.rc, 1);
    EXPECT_GE(dispatched, 2);
    const int before = dispatched;
    seteventloop(0);
    estimate(src, src, 2);
    EXPECT_EQ(dispatched, before) << "no pumping while the event loop is off";
    // The dispatcher is set outside this test's scope and would otherwise stay installed for the
    // tests that follow.
    lm::setEventDispatcher(nullptr);
}

}  // namespace
