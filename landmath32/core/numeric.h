// Small numeric helpers shared by the projections, notations and grid arithmetic.
// Their rounding and sign rules are part of the results (zone arithmetic, 60-carry of
// angle notations), so they must not be replaced by "equivalent" standard functions.
#pragma once

#include <cmath>
#include <cstdint>

namespace lm {

// Toward zero, with the sign of x (ceil(-0.5) is -0). Through the integer conversion,
// which truncates in one instruction on every x86-64, where floor and ceil are calls;
// from 2^52 on every double is whole already.
inline double mathTrunc(double x)
{
    return std::fabs(x) < 4503599627370496.0 ? std::copysign(static_cast<double>(static_cast<std::int64_t>(x)), x) : x;
}
double mathFrac(double x);            // x - trunc(x), sign of x; |x| < 2^31
double mathRound(double x, int n);    // half toward +infinity at n decimals (n < 0: tens, ...)
double mathMin(double a, double b);   // a when a < b, else b (NaN gives b)
double mathMax(double a, double b);   // a when a > b, else b (NaN gives b)
double mathMod(double a, double b);   // remainder with the divisor's sign; |b| < 1e-13 gives a
double mathCot(double x);             // 1 / tan(x), radians
double mathArtanh(double x);          // 0.5 ln((1 + x) / (1 - x))
double mathSign(double x);            // -1 for x < 0, else +1 (also for -0)

}  // namespace lm
