#include "projections/tm_series.h"

#include <algorithm>
#include <cmath>

namespace lm {
namespace {

// Beyond this size the footpoint's correction is turned by the library functions instead
// of its Taylor series (which is exact to rounding below it).
constexpr double kSmall = 0.02;

// The series' coefficients of one position, polynomials in T = tan^2 phi and h = eta^2 =
// e'^2 cos^2 phi. Terms whose share stays below 3e-7 m at 10 degrees from the central
// meridian (flattening 1/150) are left out.
//
// Each term of order 2k is a constant times T^j h^i l^2k with j <= k, so its share is
// bounded by a constant times w^k, w = l^2 max(1, T) (T l^2 = dlambda^2 sin^2 phi): near
// the central meridian the highest orders vanish below rounding. Within w <= `reach`
// (TmSeries) the forward leaves out the orders 11, 13 (easting) and 12 (northing), the
// inverse (w = D^2 max(1, T)) the orders 12 (latitude) and 13 (longitude): sampled over
// every latitude at w = 2e-3 and flattening 1/150, none of them reaches 2e-10 m.
//
// Forward: x = k0 N l (1 + l^2 (x3 + l^2 (x5 + ...))), y = k0 (G - G0) + k0 N t l^2 (y2 +
// l^2 (y4 + ...)), l = dlambda cos phi.
struct ForwardFactors {
    double x = 0, y = 0;
};

ForwardFactors forwardFactors(double T, double h, double l2, double reach)
{
    const double x3 = (-1.0 / 6) * T + 1.0 / 6 + (1.0 / 6) * h;
    const double x5 =
        ((1.0 / 120) * T - 3.0 / 20) * T + 1.0 / 24 +
        ((-29.0 / 60) * T + 7.0 / 60 + ((-8.0 / 15) * T + 13.0 / 120 + ((-1.0 / 5) * T + 1.0 / 30) * h) * h) * h;
    const double x7 = (((-1.0 / 5040) * T + 179.0 / 5040) * T - 479.0 / 5040) * T + 61.0 / 5040 +
                      (((253.0 / 720) * T - 1649.0 / 2520) * T + 331.0 / 5040 +
                       (((76.0 / 63) * T - 577.0 / 336) * T + 143.0 / 1008 +
                        (((79.0 / 42) * T - 2741.0 / 1260) * T + 769.0 / 5040) * h) *
                           h) *
                          h;
    const double x9 = ((((1.0 / 362880) * T - 409.0 / 90720) * T + 29.0 / 576) * T - 4757.0 / 90720) * T +
                      277.0 / 72576 +
                      ((((-11797.0 / 90720) * T + 24239.0 / 30240) * T - 3569.0 / 6048) * T + 3071.0 / 90720 +
                       ((((-143.0 / 135) * T + 7871.0 / 1728) * T - 11327.0 / 4320) * T + 1079.0 / 8640 +
                        ((((-461.0 / 120) * T + 5551.0 / 432) * T - 26437.0 / 4320) * T + 1081.0 / 4320) * h) *
                           h) *
                          h;
    const double y2 = 1.0 / 2;
    const double y4 = (-1.0 / 24) * T + 5.0 / 24 + (3.0 / 8 + (1.0 / 6) * h) * h;
    const double y6 =
        ((1.0 / 720) * T - 29.0 / 360) * T + 61.0 / 720 +
        ((-11.0 / 24) * T + 3.0 / 8 + ((-17.0 / 18) * T + 89.0 / 144 + ((-5.0 / 6) * T + 9.0 / 20) * h) * h) * h;
    const double y8 = (((-1.0 / 40320) * T + 181.0 / 13440) * T - 1037.0 / 13440) * T + 277.0 / 8064 +
                      (((439.0 / 1920) * T - 781.0 / 960) * T + 173.0 / 640 +
                       (((197.0 / 160) * T - 2049.0 / 640) * T + 1639.0 / 1920 +
                        (((145.0 / 48) * T - 3001.0 / 480) * T + 179.0 / 128) * h) *
                           h) *
                          h;
    const double y10 =
        ((((1.0 / 3628800) * T - 1229.0 / 907200) * T + 16861.0 / 604800) * T - 7367.0 / 129600) * T +
        50521.0 / 3628800 +
        ((((-443.0 / 6720) * T + 2669.0 / 4032) * T - 18211.0 / 20160) * T + 3403.0 / 20160 +
         ((((-35993.0 / 45360) * T + 640361.0 / 120960) * T - 332573.0 / 60480) * T + 304319.0 / 362880) * h) *
            h;
    if (l2 * std::max(1.0, T) <= reach)
        return {x3 + l2 * (x5 + l2 * (x7 + l2 * x9)), y2 + l2 * (y4 + l2 * (y6 + l2 * (y8 + l2 * y10)))};
    const double x11 =
        (((((-1.0 / 39916800) * T + 4919.0 / 13305600) * T - 270121.0 / 19958400) * T + 974881.0 / 19958400) * T -
         357839.0 / 13305600) *
            T +
        50521.0 / 39916800 +
        (((((109631.0 / 3628800) * T - 430189.0 / 907200) * T + 655391.0 / 604800) * T - 4398719.0 / 9979200) * T +
         94723.0 / 5702400 +
         (((((2999.0 / 5670) * T - 1901279.0 / 362880) * T + 1310321.0 / 147840) * T - 209789.0 / 72576) * T +
          365573.0 / 3991680) *
             h) *
            h;
    const double x13 =
        ((((((1.0 / 6227020800) * T - 66427.0 / 3113510400) * T + 14494859.0 / 6227020800) * T - 149311.0 / 6739200) *
              T +
          241595239.0 / 6227020800) *
             T -
         41056259.0 / 3113510400) *
            T +
        41581.0 / 95800320;
    const double y12 =
        (((((-1.0 / 479001600) * T + 44281.0 / 479001600) * T - 1409633.0 / 239500800) * T + 8444893.0 / 239500800) *
             T -
         17460701.0 / 479001600) *
            T +
        540553.0 / 95800320 +
        (((((183613.0 / 14515200) * T - 364709.0 / 1209600) * T + 2615213.0 / 2419200) * T - 2901167.0 / 3628800) * T +
         156437.0 / 1612800) *
            h;
    return {x3 + l2 * (x5 + l2 * (x7 + l2 * (x9 + l2 * (x11 + l2 * x13)))),
            y2 + l2 * (y4 + l2 * (y6 + l2 * (y8 + l2 * (y10 + l2 * y12))))};
}

// Inverse at the footpoint latitude phif: phi = phif + tf D^2 (p2 + D^2 (p4 + ...)),
// dlambda cos phif = D (1 + D^2 (q3 + D^2 (q5 + ...))), D = x / (k0 Nf).
struct InverseFactors {
    double latitude = 0, longitude = 0;
};

InverseFactors inverseFactors(double T, double h, double D2, double reach)
{
    const double p2 = -1.0 / 2 + (-1.0 / 2) * h;
    const double p4 =
        (1.0 / 8) * T + 5.0 / 24 + ((-1.0 / 4) * T + 1.0 / 4 + ((-3.0 / 8) * T - 1.0 / 8 + (-1.0 / 6) * h) * h) * h;
    const double p6 =
        ((-1.0 / 16) * T - 1.0 / 8) * T - 61.0 / 720 +
        (((1.0 / 16) * T + 9.0 / 40) * T - 107.0 / 720 +
         (((-3.0 / 16) * T + 53.0 / 120) * T - 43.0 / 720 + (((-5.0 / 16) * T - 1.0 / 40) * T - 97.0 / 720) * h) * h) *
            h;
    const double p8 = (((5.0 / 128) * T + 13.0 / 128) * T + 173.0 / 1920) * T + 277.0 / 8064 +
                      ((((-1.0 / 32) * T - 13.0 / 160) * T - 479.0 / 3360) * T + 779.0 / 10080 +
                       ((((3.0 / 64) * T + 2159.0 / 6720) * T - 2971.0 / 6720) * T + 193.0 / 6720) * h) *
                          h;
    const double p10 =
        ((((-7.0 / 256) * T - 17.0 / 192) * T - 203.0 / 1920) * T - 3403.0 / 60480) * T - 50521.0 / 3628800 +
        (((((5.0 / 256) * T + 17.0 / 320) * T + 261.0 / 4480) * T + 3151.0 / 43200) * T - 15437.0 / 403200) * h;
    const double q3 = (-1.0 / 3) * T - 1.0 / 6 + (-1.0 / 6) * h;
    const double q5 =
        ((1.0 / 5) * T + 7.0 / 30) * T + 1.0 / 24 +
        ((1.0 / 15) * T + 1.0 / 20 + ((1.0 / 30) * T - 1.0 / 40 + ((1.0 / 5) * T - 1.0 / 30) * h) * h) * h;
    const double q7 = (((-1.0 / 7) * T - 11.0 / 42) * T - 331.0 / 2520) * T - 61.0 / 5040 +
                      (((-1.0 / 15) * T - 11.0 / 126) * T - 107.0 / 5040 +
                       (((4.0 / 105) * T + 13.0 / 280) * T - 43.0 / 5040 +
                        (((-17.0 / 210) * T + 193.0 / 1260) * T - 97.0 / 5040) * h) *
                           h) *
                          h;
    const double q9 = ((((1.0 / 9) * T + 5.0 / 18) * T + 83.0 / 360) * T + 3071.0 / 45360) * T + 277.0 / 72576 +
                      ((((1.0 / 15) * T + 83.0 / 630) * T + 557.0 / 7560) * T + 779.0 / 90720 +
                       ((((-4.0 / 105) * T - 2.0 / 35) * T - 103.0 / 7560) * T + 193.0 / 60480) * h) *
                          h;
    const double q11 =
        (((((-1.0 / 11) * T - 19.0 / 66) * T - 147.0 / 440) * T - 28121.0 / 166320) * T - 94723.0 / 2851200) * T -
        50521.0 / 39916800 +
        (((((-1.0 / 15) * T - 37.0 / 210) * T - 1979.0 / 12600) * T - 25457.0 / 498960) * T - 15437.0 / 4435200) * h;
    if (D2 * std::max(1.0, T) <= reach)
        return {p2 + D2 * (p4 + D2 * (p6 + D2 * (p8 + D2 * p10))), q3 + D2 * (q5 + D2 * (q7 + D2 * (q9 + D2 * q11)))};
    const double p12 =
        (((((21.0 / 1024) * T + 245.0 / 3072) * T + 557.0 / 4608) * T + 43091.0 / 483840) * T + 156437.0 / 4838400) *
            T +
        540553.0 / 95800320;
    const double q13 =
        ((((((1.0 / 13) * T + 23.0 / 78) * T + 2059.0 / 4680) * T + 12497.0 / 39312) * T + 2623861.0 / 23587200) * T +
         24582277.0 / 1556755200) *
            T +
        41581.0 / 95800320;
    return {p2 + D2 * (p4 + D2 * (p6 + D2 * (p8 + D2 * (p10 + D2 * p12)))),
            q3 + D2 * (q5 + D2 * (q7 + D2 * (q9 + D2 * (q11 + D2 * q13))))};
}

// The polynomials U_k(2u - 1), k = 0 ... 5, in powers of u: U_0 = 1, U_{k+1}(x) =
// 2x U_k(x) - U_{k-1}(x) with x = 2u - 1. Their coefficients are whole numbers.
struct Chebyshev {
    double u[6][6];
};

constexpr Chebyshev chebyshev()
{
    Chebyshev t{};
    double previous[6] = {0}, current[6] = {1};   // U_{-1} and U_0
    for (int k = 0; k < 6; ++k) {
        for (int j = 0; j < 6; ++j)
            t.u[k][j] = current[j];
        double next[6] = {0};
        for (int j = 0; j < 6; ++j) {
            next[j] += -2 * current[j] - previous[j];
            if (j + 1 < 6)
                next[j + 1] += 4 * current[j];
        }
        for (int j = 0; j < 6; ++j) {
            previous[j] = current[j];
            current[j] = next[j];
        }
    }
    return t;
}

constexpr Chebyshev kChebyshev = chebyshev();

// sum_k c_k sin(2k x) as sin x cos x times a polynomial in cos^2 x (sin 2kx = 2 sin x cos x
// U_{k-1}(cos 2x), cos 2x = 2 cos^2 x - 1), scaled by `scale`.
void powerForm(const SineSeries& s, double scale, double (&out)[6])
{
    for (double& v : out)
        v = 0;
    for (int k = 0; k < 6; ++k) {
        const double f = 2 * scale * s.c[k];
        for (int j = 0; j <= k; ++j)   // U_k has degree k
            out[j] += f * kChebyshev.u[k][j];
    }
}

// In pairs (Estrin): the arc and the footpoint lie on the chain of every point, and the
// pairs halve its depth.
double powerSum(const double (&p)[6], double u)
{
    const double u2 = u * u;
    return (p[0] + u * p[1]) + u2 * ((p[2] + u * p[3]) + u2 * (p[4] + u * p[5]));
}

double arc(const TmSeries& s, double phi, double sinPhi, double cosPhi)
{
    return s.A * phi + sinPhi * cosPhi * powerSum(s.C, cosPhi * cosPhi);
}

}   // namespace

TmSeries tmSeries(double a, double b, double k0)
{
    // The ellipsoid's part is a pure function of the two axes. The last few ellipsoids'
    // are kept, so that conversions that reload on every call (setstaticuse(0)) do not
    // build the series anew for each point; the values are the same bits.
    struct EllipsoidPart {
        double a = 0, b = 0;
        TmSeries s;
    };
    static EllipsoidPart recent[4];
    static unsigned next = 0;
    TmSeries s;
    bool found = false;
    for (const EllipsoidPart& r : recent) {
        if (r.a == a && r.b == b && a > 0) {
            s = r.s;
            found = true;
            break;
        }
    }
    if (!found) {
        s.a = a;
        s.e2 = (a * a - b * b) / (a * a);
        s.ep2 = (a * a - b * b) / (b * b);
        const double n = (a - b) / (a + b);
        s.A = rectifyingRadius(a, n);
        powerForm(latitudeSeries(LatitudeSeries::RectifyingOfGeodetic, n), s.A, s.C);
        powerForm(latitudeSeries(LatitudeSeries::GeodeticOfRectifying, n), 1, s.D);
        // The short series hold for the flattenings of the earth's ellipsoids (e'^2 up to
        // that of 1/150); for others every point takes the whole series.
        s.reach = s.ep2 <= 0.0135 ? 2e-3 : 0;
        recent[next++ % 4] = {a, b, s};
    }
    s.k0 = k0;
    s.k0a = k0 * a;
    s.invK0a = 1 / (k0 * a);
    s.invK0A = 1 / (k0 * s.A);
    return s;
}

double meridianArc(const TmSeries& s, double phi)
{
    return arc(s, phi, std::sin(phi), std::cos(phi));
}

void tmForward(const TmSeries& s, double G0, double phi, double dlambda, double& x, double& y)
{
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double t = sinPhi / cosPhi;
    const double k0N = s.k0a / std::sqrt(1 - s.e2 * sinPhi * sinPhi);   // k0 * N
    const double l = dlambda * cosPhi;
    const double l2 = l * l;
    const ForwardFactors f = forwardFactors(t * t, s.ep2 * cosPhi * cosPhi, l2, s.reach);
    x = k0N * l * (1 + l2 * f.x);
    y = s.k0 * (arc(s, phi, sinPhi, cosPhi) - G0) + k0N * t * l2 * f.y;
}

void tmInverse(const TmSeries& s, double x, double arc, double& dlambda, double& phi)
{
    const double mu = arc * s.invK0A;
    const double sinMu = std::sin(mu);
    const double cosMu = std::cos(mu);
    const double delta = sinMu * cosMu * powerSum(s.D, cosMu * cosMu);
    const double phiF = mu + delta;
    // sin and cos of the footpoint latitude from those of mu: the correction delta stays
    // below 0.01 rad on the earth's ellipsoids.
    double sinF = 0, cosF = 0;
    if (std::fabs(delta) < kSmall) {
        addSmallAngle(sinMu, cosMu, delta, sinF, cosF);
    } else {
        sinF = std::sin(phiF);
        cosF = std::cos(phiF);
    }
    const double secF = 1 / cosF;
    const double tanF = sinF * secF;
    const double D = x * std::sqrt(1 - s.e2 * sinF * sinF) * s.invK0a;   // x / (k0 * Nf)
    const double D2 = D * D;
    const InverseFactors f = inverseFactors(tanF * tanF, s.ep2 * cosF * cosF, D2, s.reach);
    dlambda = D * (1 + D2 * f.longitude) * secF;
    phi = phiF + tanF * D2 * f.latitude;
}

}   // namespace lm
