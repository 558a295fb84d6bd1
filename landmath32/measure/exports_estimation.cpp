// The parameter-estimation exports: pointer and count checks, then the routines of
// estimation.h.
#include "landmath32.h"

#include "frame/lock.h"
#include "frame/state.h"
#include "measure/estimation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

// Error 103 with the byte count an array must have when the caller passed none.
bool missing(const void* p, std::size_t bytes)
{
    // A pointer that is present passes without touching the error state, so calls can be chained
    // with || and the first absent one decides the reported size.
    if (p != nullptr)
        return false;
    // The error detail is a signed 32-bit number, so larger sizes are capped instead of wrapping:
    // 100,000,000 points need 2,400,000,000 bytes and are reported as 2,147,483,647.
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    lm::setErrorDetail(static_cast<std::int32_t>(bytes < limit ? bytes : limit));
    lm::setLibError(103);
    return true;
}

// Negative counts hold no points.
std::size_t count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// X, Y and Z of a point take 24 bytes, so 10 points need 240.
std::size_t pointBytes(std::size_t n) { return n * 3 * sizeof(double); }

}  // namespace

extern "C" {

// The two output records are checked before the inputs because they are written on every later
// path, also after a failure.
int gettranshelmert(const double* src, const double* tgt, int n, int mode, double* params, double* matrix)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    if (missing(params, 7 * sizeof(double)) || missing(matrix, 9 * sizeof(double)))
        return 0;
    lm::HelmertParameters p{};
    lm::RotationMatrix m{};
    // With fewer than three points the input pointers are not looked at and the estimation itself
    // reports error 104, so null arrays with n = 0 give 104, not 103. A missing input with enough
    // points skips the estimation, and p and m keep their zeros.
    const bool ok = (points < 3 || (!missing(src, pointBytes(points)) && !missing(tgt, pointBytes(points)))) &&
                    lm::getTransHelmert(src, tgt, points, mode, p, m);
    // After a failure both records are zeros.
    std::copy(p.begin(), p.end(), params);
    std::copy(m.begin(), m.end(), matrix);
    return ok ? 1 : 0;
}

int gettransmolodenski(const double* src, const double* tgt, int n, double* shift)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    if (missing(shift, 3 * sizeof(double)))
        return 0;
    if (points > 0 && (missing(src, pointBytes(points)) || missing(tgt, pointBytes(points))))
        return 0;
    // Unlike the Helmert records, the caller's shift is written only after success; a failure
    // leaves it as it was.
    std::array<double, 3> t{};
    if (!lm::getTransMolodenski(src, tgt, points, t))
        return 0;
    std::copy(t.begin(), t.end(), shift);
    return 1;
}

int gettransresiduals(const double* src, const double* tgt, double* residuals, int n, int mode,
                      const double* params)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    // No points is a success here and is decided before the pointer checks, so even null arrays
    // pass and nothing is written.
    if (points == 0)
        return 1;
    if (missing(src, pointBytes(points)) || missing(tgt, pointBytes(points)) ||
        missing(residuals, pointBytes(points)) || missing(params, 7 * sizeof(double)))
        return 0;
    // The mode must be the one the parameters belong to, since it fixes the unit and sign of the
    // three angles.
    lm::HelmertParameters p;
    std::copy(params, params + 7, p.begin());
    lm::getTransResiduals(src, tgt, residuals, points, mode, p);
    return 1;
}

int gettransresidualmax(const double* residuals, int n, double* out)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    // The residual array may be null when there are no points; the maximum is then 0.
    if (missing(out, sizeof(double)) || (points > 0 && missing(residuals, pointBytes(points))))
        return 0;
    *out = lm::getTransResidualMax(residuals, points);
    return 1;
}

int gettransresidualaverage(const double* residuals, int n, double* out)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    if (missing(out, sizeof(double)) || (points > 0 && missing(residuals, pointBytes(points))))
        return 0;
    // An empty set has no mean, so it ends with error 104 and leaves *out unchanged, while the
    // maximum of an empty set is a valid 0.
    double average = 0;
    if (!lm::getTransResidualAverage(residuals, points, average))
        return 0;
    *out = average;
    return 1;
}

int gettransresidualrms(const double* residuals, int n, double* out)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    if (missing(out, sizeof(double)) || (points > 0 && missing(residuals, pointBytes(points))))
        return 0;
    // The mean square is taken per component, not per point: a single residual (3, 4, 0) has the
    // average length 5 but an rms of sqrt(25 / 3), about 2.89.
    double rms = 0;
    if (!lm::getTransResidualRms(residuals, points, rms))
        return 0;
    *out = rms;
    return 1;
}

int gettransoutliers(const double* a, const double* b, int n, double* deviation, unsigned* index, int max,
                     unsigned* found, int zero_based)
{
    lm::ExportGuard guard;
    const std::size_t points = count(n);
    // A max of zero or less leaves no room for entries, and deviation and index may then be null.
    const std::size_t entries = max > 0 ? static_cast<std::size_t>(max) : 0;
    if (missing(found, sizeof(unsigned)))
        return 0;
    *found = 0;
    // Too few points to judge is a success with *found = 0, whatever the array pointers are.
    if (points < 3)
        return 1;
    // Both result arrays must have room for max entries, even if fewer outliers turn up.
    if (missing(a, pointBytes(points)) || missing(b, pointBytes(points)) ||
        (entries > 0 && (missing(deviation, entries * sizeof(double)) || missing(index, entries * sizeof(unsigned)))))
        return 0;
    unsigned result = 0;
    const bool ok = lm::getTransOutliers(a, b, points, deviation, index, entries, result, zero_based != 0);
    *found = result;
    return ok ? 1 : 0;
}

}  // extern "C"
