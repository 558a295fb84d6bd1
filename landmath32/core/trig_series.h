// The sine and cosine of the angles the projections and the datum step take for every point,
// and the arc tangent and arc sine of small ones, by their series where that is cheaper than
// the library's functions.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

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

// atan2(y, x) over the whole turn, within a few units in the last place: the quotient z of
// the smaller by the larger of |x| and |y| moved to the nearest eighth c, whose arc tangent
// a table holds, atan z = atan c + atan((z - c) / (1 + c z)), the latter by its series
// through u^15 for |u| <= 1/16 (the left-out terms lie below 3e-22); then the octant from a
// table, without branches on the signs. Two divisions and a polynomial, a fraction of the
// library's atan2. Zeros, infinities and NaN go to the library.
inline double arcTangent2(double y, double x)
{
    static constexpr double kEighths[9] = {0.0,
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
    static constexpr double kBase[4] = {0, 0x1.921fb54442d18p+0, 0x1.921fb54442d18p+1, 0x1.921fb54442d18p+0};
    static constexpr double kBaseRest[4] = {0, 0x1.1a62633145c07p-54, 0x1.1a62633145c07p-53, 0x1.1a62633145c07p-54};
    static constexpr double kSign[4] = {1, -1, -1, 1};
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
