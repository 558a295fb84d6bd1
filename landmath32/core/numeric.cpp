/*
 * Stateless arithmetic on doubles that reports no errors, so callers keep the arguments inside
 * each function's domain.
 */
#include "core/numeric.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lm {

double mathFrac(double x)
{
    // The integer part goes through a 32-bit integer on purpose (domain |x| < 2^31).
    if (x >= 0)
        return x - static_cast<std::int32_t>(std::floor(x));
    return x + std::abs(static_cast<std::int32_t>(std::ceil(x)));
}

double mathRound(double x, int n)
{
    // The 32-bit power of ten holds for |n| up to 9; 10^10 would overflow it.
    std::int32_t p = 1;
    for (int i = 0, m = n < 0 ? -n : n; i < m; ++i)
        p *= 10;
    if (n >= 0)
        return std::floor(x * p + 0.5) / p;
    return std::floor(x / p + 0.5) * p;
}

double mathMin(double a, double b) { return a < b ? a : b; }

double mathMax(double a, double b) { return a > b ? a : b; }

double mathMod(double a, double b)
{
    if (std::fabs(b) < 1e-13)
        return a;
    // fmod keeps the sign of a: -30 by 360 leaves -30, and adding b gives 330.
    const double r = std::fmod(a, b);
    return r * b < 0 ? r + b : r;
}

double mathCot(double x) { return 1.0 / std::tan(x); }

double mathArtanh(double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); }

double mathSign(double x) { return x < 0 ? -1.0 : 1.0; }

}  // namespace lm
