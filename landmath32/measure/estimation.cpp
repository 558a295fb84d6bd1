#include "measure/estimation.h"

#include "frame/pump.h"
#include "frame/state.h"
#include "projections/routine.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace lm {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kArcSecondsPerRadian = kRho * 3600;

void pump()
{
    if (state().eventLoop)
        pumpEvents();
}

Mat3 product(const Mat3& p, const Mat3& q)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = p[i][0] * q[0][j] + p[i][1] * q[1][j] + p[i][2] * q[2][j];
    return r;
}

Vec3 rotate(const Mat3& m, const double* p)
{
    return {m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2], m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2],
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2]};
}

// The exact rotations about X, Y and Z and their derivatives by the angle.
Mat3 rotX(double a) { return {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}}; }
Mat3 rotY(double b) { return {{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}}; }
Mat3 rotZ(double c) { return {{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}}; }
Mat3 dRotX(double a) { return {{{0, 0, 0}, {0, -std::sin(a), -std::cos(a)}, {0, std::cos(a), -std::sin(a)}}}; }
Mat3 dRotY(double b) { return {{{-std::sin(b), 0, std::cos(b)}, {0, 0, 0}, {-std::cos(b), 0, -std::sin(b)}}}; }
Mat3 dRotZ(double c) { return {{{-std::sin(c), -std::cos(c), 0}, {std::cos(c), -std::sin(c), 0}, {0, 0, 0}}}; }

Mat3 rotation(double a, double b, double c) { return product(product(rotX(a), rotY(b)), rotZ(c)); }

bool notPlausible(const char* routine)
{
    setErrorRoutine(routine);
    setLibError(104);
    return false;
}

// In-place Gauss-Jordan inversion along the diagonal without row exchanges; a zero
// pivot leaves its row unscaled.
void invert(std::array<std::array<double, 7>, 7>& N)
{
    for (int k = 0; k < 7; ++k) {
        pump();
        if (N[k][k] != 0) {
            const double pivot = N[k][k];
            for (int j = 0; j < 7; ++j)
                if (j != k)
                    N[k][j] /= pivot;
            N[k][k] = 1 / pivot;
        }
        for (int i = 0; i < 7; ++i) {
            if (i == k)
                continue;
            for (int j = 0; j < 7; ++j)
                if (j != k)
                    N[i][j] -= N[k][j] * N[i][k];
            N[i][k] = -N[k][k] * N[i][k];
        }
    }
}

double length(const double* r) { return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]); }

}  // namespace

bool getTransHelmert(const double* source, const double* target, std::size_t n, int mode, HelmertParameters& params,
                     RotationMatrix& matrix)
{
    params = {};
    matrix = {};
    // Fewer than three points leave the normal matrix singular.
    if (n < 3)
        return notPlausible("getTransHelmert()");

    // The iteration works on coordinates reduced to their centroids cs and ct, with the
    // translation T' = T + m R cs - ct at the centroid: in earth-centred coordinates of
    // some 6,400 km the discrepancies alone round at 1e-9 m, and the translation is
    // tied to the rotations, so its corrections would never settle below 1e-9 m.
    Vec3 cs{0, 0, 0}, ct{0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        for (int axis = 0; axis < 3; ++axis) {
            cs[axis] += source[3 * i + axis];
            ct[axis] += target[3 * i + axis];
        }
    }
    double spread = 0;   // largest reduced coordinate
    for (int axis = 0; axis < 3; ++axis) {
        cs[axis] /= static_cast<double>(n);
        ct[axis] /= static_cast<double>(n);
    }
    for (std::size_t i = 0; i < 3 * n; ++i)
        spread = std::fmax(spread, std::fmax(std::fabs(source[i] - cs[i % 3]), std::fabs(target[i] - ct[i % 3])));
    // Translation corrections at the rounding of the reduced coordinates have settled.
    const double translationSettled = 1e-9 + 16 * std::numeric_limits<double>::epsilon() * spread;

    // Parameter vector: m, alpha, beta, gamma, T'. Start: m = 1, no rotation, T = 0.
    std::array<double, 7> x{1, 0, 0, 0, cs[0] - ct[0], cs[1] - ct[1], cs[2] - ct[2]};
    constexpr int kIterations = 20;
    bool converged = false;
    Mat3 R{};
    for (int iteration = 0; iteration < kIterations && !converged; ++iteration) {
        const double m = x[0];
        const Mat3 Rx = rotX(x[1]), Ry = rotY(x[2]), Rz = rotZ(x[3]);
        R = product(product(Rx, Ry), Rz);
        const Mat3 dA = product(product(dRotX(x[1]), Ry), Rz);
        const Mat3 dB = product(product(Rx, dRotY(x[2])), Rz);
        const Mat3 dC = product(product(Rx, Ry), dRotZ(x[3]));

        // Normal equations N d = A^T l, summed point by point over the three rows of
        // the design matrix A (columns: R p, m dR/da p, m dR/db p, m dR/dc p, unit
        // vectors) and the discrepancies l = target - (T' + m R p), reduced coordinates.
        std::array<std::array<double, 7>, 7> N{};
        std::array<double, 7> u{};
        for (std::size_t i = 0; i < n; ++i) {
            pump();
            const double p[3] = {source[3 * i] - cs[0], source[3 * i + 1] - cs[1], source[3 * i + 2] - cs[2]};
            const double t[3] = {target[3 * i] - ct[0], target[3 * i + 1] - ct[1], target[3 * i + 2] - ct[2]};
            const Vec3 Rp = rotate(R, p), ap = rotate(dA, p), bp = rotate(dB, p), cp = rotate(dC, p);
            for (int axis = 0; axis < 3; ++axis) {
                std::array<double, 7> row{Rp[axis], m * ap[axis], m * bp[axis], m * cp[axis], 0, 0, 0};
                row[4 + axis] = 1;
                const double l = t[axis] - (x[4 + axis] + m * Rp[axis]);
                for (int r = 0; r < 7; ++r) {
                    u[r] += row[r] * l;
                    for (int c = 0; c < 7; ++c)
                        N[r][c] += row[r] * row[c];
                }
            }
        }
        invert(N);
        converged = true;
        for (int r = 0; r < 7; ++r) {
            double d = 0;
            for (int c = 0; c < 7; ++c)
                d += N[r][c] * u[c];
            if (!std::isfinite(d))   // |NaN| > limit is false: it would pass as settled
                return notPlausible("getTransHelmert()");
            x[r] += d;
            if (std::fabs(d) > (r < 4 ? 1e-9 : translationSettled))
                converged = false;
        }
    }
    if (!converged) {
        setErrorDetail(kIterations);
        setLibError(105);
        return false;
    }
    R = rotation(x[1], x[2], x[3]);
    const Vec3 Rc = rotate(R, cs.data());
    const double T[3] = {x[4] + ct[0] - x[0] * Rc[0], x[5] + ct[1] - x[0] * Rc[1], x[6] + ct[2] - x[0] * Rc[2]};

    const Code m = static_cast<Code>(mode);
    double reported[3];
    for (int k = 0; k < 3; ++k) {
        const double angle = x[1 + k];
        if (m == kModeArcSeconds)
            reported[k] = angle * kRho * 3600;
        else if (m == kModeMicroRadians)
            reported[k] = angle * 1e6;
        else
            reported[k] = -angle * kRho * 3600;
    }
    const double toRadians = m == kModeMicroRadians ? 1e-6 : 1 / kArcSecondsPerRadian;   // with the reported sign
    params = {T[0], T[1], T[2], reported[0], reported[1], reported[2], (x[0] - 1) * 1e6};
    const double a = reported[0] * toRadians, b = reported[1] * toRadians, c = reported[2] * toRadians;
    matrix = {1, -c, b, c, 1, -a, -b, a, 1};
    return true;
}

bool getTransMolodenski(const double* source, const double* target, std::size_t n, std::array<double, 3>& shift)
{
    shift = {};
    if (n == 0)
        return notPlausible("getTransMolodenski()");
    double sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += target[3 * i + axis] - source[3 * i + axis];
    }
    const double count = static_cast<double>(n);
    shift = {sum[0] / count, sum[1] / count, sum[2] / count};
    return true;
}

void getTransResiduals(const double* source, const double* target, double* residuals, std::size_t n, int mode,
                       const HelmertParameters& params)
{
    const Code m = static_cast<Code>(mode);
    Mat3 R{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    double scale = 1;
    if (m != kModeTranslation) {
        double angle[3];
        for (int k = 0; k < 3; ++k) {
            const double r = params[3 + k];
            if (m == kModeArcSeconds)
                angle[k] = r / 3600 / kRho;
            else if (m == kModeMicroRadians)
                angle[k] = r / 1e6;
            else
                angle[k] = -r / 3600 / kRho;
        }
        R = rotation(angle[0], angle[1], angle[2]);
        scale = 1 + params[6] / 1e6;
    }
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        const Vec3 Rp = rotate(R, source + 3 * i);
        for (int axis = 0; axis < 3; ++axis)
            residuals[3 * i + axis] = target[3 * i + axis] - (params[axis] + scale * Rp[axis]);
    }
}

double getTransResidualMax(const double* residuals, std::size_t n)
{
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        const double l = length(residuals + 3 * i);
        if (l > largest)
            largest = l;
    }
    return largest;
}

bool getTransResidualAverage(const double* residuals, std::size_t n, double& average)
{
    if (n == 0)
        return notPlausible("getTransResidualAverage()");
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        sum += length(residuals + 3 * i);
    }
    average = sum / static_cast<double>(n);
    return true;
}

bool getTransResidualRms(const double* residuals, std::size_t n, double& rms)
{
    if (n == 0)
        return notPlausible("getTransResidualRms()");
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        const double* r = residuals + 3 * i;
        sum += r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
    }
    rms = std::sqrt(sum / (3 * static_cast<double>(n)));
    return true;
}

bool getTransOutliers(const double* a, const double* b, std::size_t n, double* deviation, unsigned* index,
                      std::size_t max, unsigned& found, bool zeroBased)
{
    found = 0;
    if (n < 3)
        return true;
    std::vector<double> d;
    try {
        pump();
        d.resize(n);
    } catch (const std::bad_alloc&) {
        setLibError(18);
        return false;
    }
    double mean = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pump();
        const double dx = b[3 * i] - a[3 * i], dy = b[3 * i + 1] - a[3 * i + 1], dz = b[3 * i + 2] - a[3 * i + 2];
        d[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!std::isfinite(d[i]))
            return notPlausible("getTransOutliers()");
        mean += d[i];
    }
    const double count = static_cast<double>(n);
    mean /= count;

    // Robust mean: the distances within 3.9 times the mean, summed and divided by the
    // number of all points, until the mean settles. Each pass keeps a subset of the
    // points of the pass before, so the mean never grows and the loop ends.
    double f = mean;
    std::size_t kept = n;
    while (f >= 1e-8) {
        pump();
        double sum = 0;
        kept = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (d[i] / f <= 3.9) {
                sum += d[i];
                ++kept;
            }
        const double next = sum / count;
        const bool settled = std::fabs(next - f) < 1e-8;
        f = next;
        if (settled)
            break;
    }
    if (kept <= 2)
        return notPlausible("getTransOutliers()");

    std::size_t recorded = 0;
    for (std::size_t k = 0; k < n && recorded < max; ++k) {
        pump();
        if (!(d[k] > 1e-8))
            continue;
        const double v = 100 * std::fabs(1 - f / d[k]);
        if (v < 50)
            continue;
        deviation[recorded] = v >= 100 ? 100 : v;
        index[recorded] = static_cast<unsigned>(zeroBased ? k : k + 1);
        ++recorded;
    }
    if (recorded > n - 1)
        return notPlausible("getTransOutliers()");
    found = static_cast<unsigned>(recorded);
    return true;
}

}  // namespace lm
