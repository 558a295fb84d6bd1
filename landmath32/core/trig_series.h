// The sine and cosine of the angles the projections and the datum step take for every point,
// and the arc tangent and arc sine of small ones, by their series where that is cheaper than
// the library's functions.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lm {

// Two values computed alike, one in each lane of a vector of two doubles (SSE2 on x86-64):
// half the instructions of the two, the same bits in each lane.
using DoublePair = double __attribute__((vector_size(16)));

// sin d and cos d: up to |d| = 1 by their series through d^21 and d^22 in pairwise sums (the
// left-out terms lie below 4e-23), the two side by side; a third of the library sincos's
// instructions and shorter in latency; beyond, the library.
inline void sinCos(double d, double& s, double& c)
{
    if (!(std::fabs(d) <= 1)) {
        s = std::sin(d);
        c = std::cos(d);
        return;
    }
    using P = DoublePair;
    const double z = d * d, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const P SC = ((P{1, 1} - z * P{1.0 / 6, 0.5}) + z2 * (P{1.0 / 120, 1.0 / 24} - z * P{1.0 / 5040, 1.0 / 720})) +
                 z4 * ((P{1.0 / 362880, 1.0 / 40320} - z * P{1.0 / 39916800, 1.0 / 3628800}) +
                       z2 * (P{1.0 / 6227020800, 1.0 / 479001600} - z * P{1.0 / 1307674368000, 1.0 / 87178291200})) +
                 z8 * ((P{1.0 / 355687428096000, 1.0 / 20922789888000} -
                        z * P{1.0 / 121645100408832000, 1.0 / 6402373705728000}) +
                       z2 * (P{1.0 / 51090942171709440000.0, 1.0 / 2432902008176640000.0} -
                             z * P{0, 1.0 / 1124000727777607680000.0}));
    s = d * SC[0];
    c = SC[1];
}

// Two doubles in one register: one instruction computes a pair of independent values, such
// as a sine's and a cosine's polynomial in the same argument.
using DoublePair = double __attribute__((vector_size(16)));

namespace sin_cos_degrees {
// The terms of sin d / (dd r) and cos d in dd^2 for d = dd r, r = pi / 180 (dd in degrees):
// (-r^2)^k / (2k + 1)! and (-r^2)^k / (2k)!, k = 0 ... 8, each rounded once.
constexpr long double kR = 3.14159265358979323846264338327950288L / 180;
constexpr double term(int k, bool cosine)
{
    long double t = 1;
    for (int j = 1; j <= k; ++j)
        t *= -kR * kR / (cosine ? (2 * j - 1) * (2 * j) : (2 * j) * (2 * j + 1));
    return static_cast<double>(t);
}
inline constexpr double kSineR = static_cast<double>(kR);
}  // namespace sin_cos_degrees

// sin and cos of an angle in degrees over the whole turn: the nearest quarter turn k taken
// off in degrees, where it is exact (|deg - 90 k| <= 45 lies within a factor 2 of deg, or k
// is 0), the rest dd by the series of d = dd pi / 180 through d^17 and d^16 for |d| <= pi/4
// (the left-out terms lie below 2e-18), with the powers of pi / 180 in the coefficients (no
// product by it on the way), both polynomials in dd^2 in one pair, summed in pairs of terms
// (Estrin's scheme: a shorter chain than Horner's), and the quarter put back by its signs
// without a branch. A fifth of the library sincos's instructions; beyond 1e15 degrees and
// for NaN, the library.
inline void sinCosOfDegrees(double deg, double& s, double& c)
{
    using namespace sin_cos_degrees;
    if (!(std::fabs(deg) <= 1e15)) {
        constexpr double radPerDeg = 1 / 57.29577951308232;   // the projections' kRadPerDeg
        s = std::sin(deg * radPerDeg);
        c = std::cos(deg * radPerDeg);
        return;
    }
    // k by the rounding of the addition of 1.5 * 2^52, as in arcTangent2 below.
    const double rounded = deg * (1.0 / 90) + 0x1.8p52;
    const int quarter = static_cast<int>(std::bit_cast<std::uint64_t>(rounded) & 3);
    const double dd = deg - (rounded - 0x1.8p52) * 90;
    const double z = dd * dd;
    const DoublePair Z = {z, z}, Z2 = Z * Z, Z4 = Z2 * Z2;
    auto c2 = [](int k) { return DoublePair{term(k, false), term(k, true)}; };
    const DoublePair q0 = c2(0) + c2(1) * Z, q1 = c2(2) + c2(3) * Z, q2 = c2(4) + c2(5) * Z, q3 = c2(6) + c2(7) * Z;
    const DoublePair both = ((q0 + q1 * Z2) + (q2 + q3 * Z2) * Z4) + c2(8) * (Z4 * Z4);
    const double S = dd * kSineR * both[0], C = both[1];
    // sin(k pi/2 + d) = a S + b C, cos(k pi/2 + d) = a C - b S.
    static constexpr double kA[4] = {1, 0, -1, 0};
    static constexpr double kB[4] = {0, 1, 0, -1};
    s = kA[quarter] * S + kB[quarter] * C;
    c = kA[quarter] * C - kB[quarter] * S;
}

// atan t: up to |t| = 0.25 by its series through t^25 in pairwise sums (the left-out terms
// lie below 8e-18 t), shorter in latency than the library's atan; beyond, the library. The
// projections' angles about their systems' origins stay small.
inline double arcTangent(double t)
{
    if (!(std::fabs(t) <= 0.25))
        return std::atan(t);
    const double z = t * t, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double A = ((1 - z * (1.0 / 3)) + z2 * (1.0 / 5 - z * (1.0 / 7))) +
                     z4 * ((1.0 / 9 - z * (1.0 / 11)) + z2 * (1.0 / 13 - z * (1.0 / 15)));
    const double B = ((1.0 / 17 - z * (1.0 / 19)) + z2 * (1.0 / 21 - z * (1.0 / 23))) + z4 * (1.0 / 25);
    return t * (A + z8 * B);
}

namespace atan2_tables {
// atan of the eighths 0, 1/8, ..., 1.
inline constexpr double kEighths[9] = {0.0,
                                       0x1.fd5ba9aac2f6ep-4,
                                       0x1.f5b75f92c80ddp-3,
                                       0x1.6f61941e4def1p-2,
                                       0x1.dac670561bb4fp-2,
                                       0x1.1e00babdefeb4p-1,
                                       0x1.4978fa3269ee1p-1,
                                       0x1.700a7c5784634p-1,
                                       0x1.921fb54442d18p-1};
// By |y| > |x| and x < 0: the angle is base + sign * atan(small / large), the base as
// its double and the rest (pi / 2 and pi).
inline constexpr double kBase[4] = {0, 0x1.921fb54442d18p+0, 0x1.921fb54442d18p+1, 0x1.921fb54442d18p+0};
inline constexpr double kBaseRest[4] = {0, 0x1.1a62633145c07p-54, 0x1.1a62633145c07p-53, 0x1.1a62633145c07p-54};
inline constexpr double kSign[4] = {1, -1, -1, 1};
}  // namespace atan2_tables

// atan2(y, x) over the whole turn, within a few units in the last place: the quotient z of
// the smaller by the larger of |x| and |y| moved to the nearest eighth c, whose arc tangent
// a table holds, atan z = atan c + atan((z - c) / (1 + c z)), the latter by its series
// through u^15 for |u| <= 1/16 (the left-out terms lie below 3e-22); then the octant from a
// table, without branches on the signs. Two divisions and a polynomial, a fraction of the
// library's atan2. Zeros, infinities and NaN go to the library.
inline double arcTangent2(double y, double x)
{
    using namespace atan2_tables;
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double small = ay < ax ? ay : ax, large = ay < ax ? ax : ay;
    if (!(large > 0 && large < HUGE_VAL))
        return std::atan2(y, x);
    // The nearest eighth by the rounding of the addition of 1.5 * 2^52 (whose unit in the
    // last place is 1): the integer conversion and back would lengthen the chain to u.
    const double rounded = small / large * 8 + 0x1.8p52;
    const int eighth = static_cast<int>(std::bit_cast<std::uint64_t>(rounded) & 15);
    const double c = (rounded - 0x1.8p52) * 0.125;
    // (z - c) / (1 + c z) times large / large.
    const double u = (small - c * large) / (large + c * small);
    const double z = u * u, z2 = z * z, z4 = z2 * z2;
    const double series = ((1 - z * (1.0 / 3)) + z2 * (1.0 / 5 - z * (1.0 / 7))) +
                          z4 * ((1.0 / 9 - z * (1.0 / 11)) + z2 * (1.0 / 13 - z * (1.0 / 15)));
    const int octant = static_cast<int>(ay > ax) + 2 * static_cast<int>(x < 0);
    const double angle = (kBase[octant] + kSign[octant] * (kEighths[eighth] + u * series)) + kBaseRest[octant];
    return std::copysign(angle, y);
}

#ifdef __SSE2__
// arcTangent2Pair's constants, each in both halves (trig_series.cpp).
alignas(16) extern const double kArcTangentPairConstants[17][2];
#endif

// atan2(y0, x0) and atan2(y1, x1) by arcTangent2's way, the two in the halves of one
// register (SSE2): one instruction for both of each step, the octant's base and sign by
// masks instead of tables. The series there in two Horner chains in u^4 (fewer
// instructions than arcTangent2's pairwise sums, the same terms), so the last bit may
// differ from arcTangent2's. Elsewhere, arcTangent2 twice.
// arcTangent2PairAtOnce is false, its outputs unwritten, where arcTangent2Pair would hand
// either half to arcTangent2 (zeros, infinities, NaN), for callers that have a road of
// their own for those.
[[gnu::always_inline]] inline bool arcTangent2PairAtOnce(double y0, double x0, double y1, double x1, double& a0,
                                                         double& a1)
{
#ifdef __SSE2__
    auto K = [](int i) { return _mm_load_pd(kArcTangentPairConstants[i]); };
    const __m128d x = _mm_set_pd(x1, x0), y = _mm_set_pd(y1, y0);
    const __m128d ax = _mm_andnot_pd(K(0), x), ay = _mm_andnot_pd(K(0), y);
    // minpd and maxpd as arcTangent2's comparisons: ay < ax ? ay : ax and ay < ax ? ax : ay.
    const __m128d small = _mm_min_pd(ay, ax), large = _mm_max_pd(ax, ay);
    // Both halves in 0 < large < inf.
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(large, _mm_setzero_pd()), _mm_cmplt_pd(large, K(1)))) != 3)
        return false;
    const __m128d rounded = _mm_add_pd(_mm_mul_pd(_mm_div_pd(small, large), K(2)), K(3));
    const __m128i bits = _mm_castpd_si128(rounded);
    const int eighth0 = _mm_cvtsi128_si32(bits) & 15, eighth1 = _mm_cvtsi128_si32(_mm_unpackhi_epi64(bits, bits)) & 15;
    const __m128d c = _mm_mul_pd(_mm_sub_pd(rounded, K(3)), K(4));
    const __m128d u = _mm_div_pd(_mm_sub_pd(small, _mm_mul_pd(c, large)), _mm_add_pd(large, _mm_mul_pd(c, small)));
    const __m128d z = _mm_mul_pd(u, u), z2 = _mm_mul_pd(z, z), z4 = _mm_mul_pd(z2, z2);
    auto step = [&z, &K](__m128d p, int i) { return _mm_add_pd(_mm_mul_pd(p, z), K(i)); };
    const __m128d low = step(step(step(K(5), 6), 7), 8);
    const __m128d high = step(step(step(K(9), 10), 11), 12);
    const __m128d tail = _mm_mul_pd(u, _mm_add_pd(low, _mm_mul_pd(z4, high)));
    const __m128d fromTable = _mm_add_pd(
        _mm_set_pd(atan2_tables::kEighths[eighth1], atan2_tables::kEighths[eighth0]), tail);
    // The octants: steep (|y| > |x|) takes pi / 2 - atan, else x < 0 takes pi - atan, else
    // atan itself; the sign turns where exactly one of the two holds.
    const __m128d steep = _mm_cmpgt_pd(ay, ax), west = _mm_cmplt_pd(x, _mm_setzero_pd());
    const __m128d base = _mm_or_pd(_mm_and_pd(steep, K(13)), _mm_andnot_pd(steep, _mm_and_pd(west, K(14))));
    const __m128d rest = _mm_or_pd(_mm_and_pd(steep, K(15)), _mm_andnot_pd(steep, _mm_and_pd(west, K(16))));
    const __m128d turned = _mm_xor_pd(fromTable, _mm_and_pd(_mm_xor_pd(steep, west), K(0)));
    const __m128d angle = _mm_add_pd(_mm_add_pd(base, turned), rest);
    // The sign of y on the angle in [0, pi].
    const __m128d result = _mm_or_pd(angle, _mm_and_pd(K(0), y));
    _mm_storel_pd(&a0, result);
    _mm_storeh_pd(&a1, result);
    return true;
#else
    a0 = arcTangent2(y0, x0);
    a1 = arcTangent2(y1, x1);
    return true;
#endif
}
[[gnu::always_inline]] inline void arcTangent2Pair(double y0, double x0, double y1, double x1, double& a0, double& a1)
{
    if (!arcTangent2PairAtOnce(y0, x0, y1, x1, a0, a1)) {
        a0 = arcTangent2(y0, x0);
        a1 = arcTangent2(y1, x1);
    }
}

// asin(s) / s: up to |s| = 0.25 by its series through s^24 in pairwise sums (the left-out
// terms lie below 2e-18); beyond, the library's quotient (1 at s = 0).
inline double arcSineOverSine(double s)
{
    const double z = s * s;
    if (!(z <= 0.0625))
        return s == 0 ? 1 : std::asin(s) / s;
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double A = ((1 + z * (1.0 / 6)) + z2 * (3.0 / 40 + z * (5.0 / 112))) +
                     z4 * ((35.0 / 1152 + z * (63.0 / 2816)) + z2 * (231.0 / 13312 + z * (143.0 / 10240)));
    const double B = ((6435.0 / 557056 + z * (12155.0 / 1245184)) + z2 * (46189.0 / 5505024 + z * (88179.0 / 12058624))) +
                     z4 * (676039.0 / 104857600);
    return A + z8 * B;
}

}  // namespace lm
