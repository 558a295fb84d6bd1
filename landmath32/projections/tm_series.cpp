#include "projections/tm_series.h"

#include "core/cloned.h"
#include "core/trig_series.h"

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
// Inverse at the footpoint latitude phif: phi = phif + tf D^2 (p2 + D^2 (p4 + ...)),
// dlambda cos phif = D (1 + D^2 (q3 + D^2 (q5 + ...))), D = x / (k0 Nf).

// One coefficient: sum_i h^i sum_j c[i][j] T^j, with its degree in h and, for each power of
// h, in T.
struct Order {
    int hDegree;
    int tDegree[4];
    double c[4][7];
};

constexpr Order kEasting[6] = {
    {1, {1, 0}, {{1.0 / 6, -1.0 / 6}, {1.0 / 6}}},   // x3
    {3, {2, 1, 1, 1}, {{1.0 / 24, -3.0 / 20, 1.0 / 120}, {7.0 / 60, -29.0 / 60}, {13.0 / 120, -8.0 / 15}, {1.0 / 30, -1.0 / 5}}},   // x5
    {3, {3, 2, 2, 2}, {{61.0 / 5040, -479.0 / 5040, 179.0 / 5040, -1.0 / 5040}, {331.0 / 5040, -1649.0 / 2520, 253.0 / 720}, {143.0 / 1008, -577.0 / 336, 76.0 / 63}, {769.0 / 5040, -2741.0 / 1260, 79.0 / 42}}},   // x7
    {3, {4, 3, 3, 3}, {{277.0 / 72576, -4757.0 / 90720, 29.0 / 576, -409.0 / 90720, 1.0 / 362880}, {3071.0 / 90720, -3569.0 / 6048, 24239.0 / 30240, -11797.0 / 90720}, {1079.0 / 8640, -11327.0 / 4320, 7871.0 / 1728, -143.0 / 135}, {1081.0 / 4320, -26437.0 / 4320, 5551.0 / 432, -461.0 / 120}}},   // x9
    {2, {5, 4, 4}, {{50521.0 / 39916800, -357839.0 / 13305600, 974881.0 / 19958400, -270121.0 / 19958400, 4919.0 / 13305600, -1.0 / 39916800}, {94723.0 / 5702400, -4398719.0 / 9979200, 655391.0 / 604800, -430189.0 / 907200, 109631.0 / 3628800}, {365573.0 / 3991680, -209789.0 / 72576, 1310321.0 / 147840, -1901279.0 / 362880, 2999.0 / 5670}}},   // x11
    {0, {6}, {{41581.0 / 95800320, -41056259.0 / 3113510400, 241595239.0 / 6227020800, -149311.0 / 6739200, 14494859.0 / 6227020800, -66427.0 / 3113510400, 1.0 / 6227020800}}},   // x13
};
constexpr Order kNorthing[6] = {
    {0, {0}, {{1.0 / 2}}},   // y2
    {2, {1, 0, 0}, {{5.0 / 24, -1.0 / 24}, {3.0 / 8}, {1.0 / 6}}},   // y4
    {3, {2, 1, 1, 1}, {{61.0 / 720, -29.0 / 360, 1.0 / 720}, {3.0 / 8, -11.0 / 24}, {89.0 / 144, -17.0 / 18}, {9.0 / 20, -5.0 / 6}}},   // y6
    {3, {3, 2, 2, 2}, {{277.0 / 8064, -1037.0 / 13440, 181.0 / 13440, -1.0 / 40320}, {173.0 / 640, -781.0 / 960, 439.0 / 1920}, {1639.0 / 1920, -2049.0 / 640, 197.0 / 160}, {179.0 / 128, -3001.0 / 480, 145.0 / 48}}},   // y8
    {2, {4, 3, 3}, {{50521.0 / 3628800, -7367.0 / 129600, 16861.0 / 604800, -1229.0 / 907200, 1.0 / 3628800}, {3403.0 / 20160, -18211.0 / 20160, 2669.0 / 4032, -443.0 / 6720}, {304319.0 / 362880, -332573.0 / 60480, 640361.0 / 120960, -35993.0 / 45360}}},   // y10
    {1, {5, 4}, {{540553.0 / 95800320, -17460701.0 / 479001600, 8444893.0 / 239500800, -1409633.0 / 239500800, 44281.0 / 479001600, -1.0 / 479001600}, {156437.0 / 1612800, -2901167.0 / 3628800, 2615213.0 / 2419200, -364709.0 / 1209600, 183613.0 / 14515200}}},   // y12
};
constexpr Order kLatitude[6] = {
    {1, {0, 0}, {{-1.0 / 2}, {-1.0 / 2}}},   // p2
    {3, {1, 1, 1, 0}, {{5.0 / 24, 1.0 / 8}, {1.0 / 4, -1.0 / 4}, {-1.0 / 8, -3.0 / 8}, {-1.0 / 6}}},   // p4
    {3, {2, 2, 2, 2}, {{-61.0 / 720, -1.0 / 8, -1.0 / 16}, {-107.0 / 720, 9.0 / 40, 1.0 / 16}, {-43.0 / 720, 53.0 / 120, -3.0 / 16}, {-97.0 / 720, -1.0 / 40, -5.0 / 16}}},   // p6
    {2, {3, 3, 3}, {{277.0 / 8064, 173.0 / 1920, 13.0 / 128, 5.0 / 128}, {779.0 / 10080, -479.0 / 3360, -13.0 / 160, -1.0 / 32}, {193.0 / 6720, -2971.0 / 6720, 2159.0 / 6720, 3.0 / 64}}},   // p8
    {1, {4, 4}, {{-50521.0 / 3628800, -3403.0 / 60480, -203.0 / 1920, -17.0 / 192, -7.0 / 256}, {-15437.0 / 403200, 3151.0 / 43200, 261.0 / 4480, 17.0 / 320, 5.0 / 256}}},   // p10
    {0, {5}, {{540553.0 / 95800320, 156437.0 / 4838400, 43091.0 / 483840, 557.0 / 4608, 245.0 / 3072, 21.0 / 1024}}},   // p12
};
constexpr Order kLongitude[6] = {
    {1, {1, 0}, {{-1.0 / 6, -1.0 / 3}, {-1.0 / 6}}},   // q3
    {3, {2, 1, 1, 1}, {{1.0 / 24, 7.0 / 30, 1.0 / 5}, {1.0 / 20, 1.0 / 15}, {-1.0 / 40, 1.0 / 30}, {-1.0 / 30, 1.0 / 5}}},   // q5
    {3, {3, 2, 2, 2}, {{-61.0 / 5040, -331.0 / 2520, -11.0 / 42, -1.0 / 7}, {-107.0 / 5040, -11.0 / 126, -1.0 / 15}, {-43.0 / 5040, 13.0 / 280, 4.0 / 105}, {-97.0 / 5040, 193.0 / 1260, -17.0 / 210}}},   // q7
    {2, {4, 3, 3}, {{277.0 / 72576, 3071.0 / 45360, 83.0 / 360, 5.0 / 18, 1.0 / 9}, {779.0 / 90720, 557.0 / 7560, 83.0 / 630, 1.0 / 15}, {193.0 / 60480, -103.0 / 7560, -2.0 / 35, -4.0 / 105}}},   // q9
    {1, {5, 4}, {{-50521.0 / 39916800, -94723.0 / 2851200, -28121.0 / 166320, -147.0 / 440, -19.0 / 66, -1.0 / 11}, {-15437.0 / 4435200, -25457.0 / 498960, -1979.0 / 12600, -37.0 / 210, -1.0 / 15}}},   // q11
    {0, {6}, {{41581.0 / 95800320, 24582277.0 / 1556755200, 2623861.0 / 23587200, 12497.0 / 39312, 2059.0 / 4680, 23.0 / 78, 1.0 / 13}}},   // q13
};

// Orders within the reach; beyond it all six.
constexpr int kEastingNear = 4, kNorthingNear = 5, kLatitudeNear = 5, kLongitudeNear = 5;

// Horner in h of Horner sums in T.
double coefficient(const Order& o, double T, double h)
{
    double r = 0;
    for (int i = o.hDegree; i >= 0; --i) {
        double p = o.c[i][o.tDegree[i]];
        for (int j = o.tDegree[i] - 1; j >= 0; --j)
            p = p * T + o.c[i][j];
        r = i == o.hDegree ? p : p + r * h;
    }
    return r;
}

// c_0 + v (c_1 + v (c_2 + ...)) over the first n orders.
double orderSum(const Order (&orders)[6], int n, double T, double h, double v)
{
    double r = coefficient(orders[n - 1], T, h);
    for (int k = n - 2; k >= 0; --k)
        r = coefficient(orders[k], T, h) + v * r;
    return r;
}

struct ForwardFactors {
    double x = 0, y = 0;
};

ForwardFactors forwardFactors(double T, double h, double l2, double reach)
{
    const bool near = l2 * std::max(1.0, T) <= reach;
    return {orderSum(kEasting, near ? kEastingNear : 6, T, h, l2), orderSum(kNorthing, near ? kNorthingNear : 6, T, h, l2)};
}

struct InverseFactors {
    double latitude = 0, longitude = 0;
};

InverseFactors inverseFactors(double T, double h, double D2, double reach)
{
    const bool near = D2 * std::max(1.0, T) <= reach;
    return {orderSum(kLatitude, near ? kLatitudeNear : 6, T, h, D2),
            orderSum(kLongitude, near ? kLongitudeNear : 6, T, h, D2)};
}

// Within the reach, each order's coefficient times the power of cos^2 phi its factor l^2k
// (or D^2k) carries is, for one e'^2, a polynomial in u = cos^2 phi alone: T^j l^2k =
// dlambda^2k (1 - u)^j u^(k - j) with j <= k, and h = e'^2 u. Found once per ellipsoid,
// these polynomials spare each point the two-level sums and the tangent's division:
//   x = k0 N dlambda cos phi (1 + sum_k dlambda^2k X_k(u)),  X_k = u^k x_(2k+1),
//   y = k0 (G - G0) + k0 N sin phi cos phi sum_k dlambda^2k Y_k(u),  Y_k = u^(k-1) y_(2k),
//   phi = phif + sin phif cos phif sum_k E^k P_k(u),  P_k = u^(k-1) p_(2k),
//   dlambda cos phif = D (1 + sum_k E^k Q_k(u)),  Q_k = u^k q_(2k+1),  E = D^2 / u.
// The shift of the first order: X_1 and Q_1 carry u^1, Y_1 and P_1 u^0.
constexpr int kEastingShift = 1, kNorthingShift = 0, kLatitudeShift = 0, kLongitudeShift = 1;

constexpr int degreeOf(const Order (&orders)[6], int shift, int k) { return shift + k + orders[k].hDegree; }

// Every term's power of T lies within its order's power of u, and each polynomial has at
// most eight coefficients.
constexpr bool fits(const Order (&orders)[6], int shift, int near)
{
    for (int k = 0; k < near; ++k) {
        if (degreeOf(orders, shift, k) > 7)
            return false;
        for (int i = 0; i <= orders[k].hDegree; ++i)
            if (orders[k].tDegree[i] > shift + k)
                return false;
    }
    return true;
}
static_assert(fits(kEasting, kEastingShift, kEastingNear) && fits(kNorthing, kNorthingShift, kNorthingNear) &&
              fits(kLatitude, kLatitudeShift, kLatitudeNear) && fits(kLongitude, kLongitudeShift, kLongitudeNear));

using Polynomial = double[8];   // coefficients of u^0 ... u^7

// u^shift o(T = (1 - u) / u, h = e'^2 u) as a polynomial in u.
void expand(const Order& o, int shift, double ep2, Polynomial& out)
{
    for (double& v : out)
        v = 0;
    double hPower = 1;
    for (int i = 0; i <= o.hDegree; ++i, hPower *= ep2) {
        for (int j = 0; j <= o.tDegree[i]; ++j) {
            // c T^j h^i u^shift = c e'^2i (1 - u)^j u^(shift + i - j)
            double binomial = 1;
            for (int r = 0; r <= j; ++r) {
                out[shift + i - j + r] += o.c[i][j] * hPower * (r % 2 ? -binomial : binomial);
                binomial = binomial * (j - r) / (r + 1);
            }
        }
    }
}

// p_0 + p_1 u + ... + p_D u^D in pairs (Estrin), from u, u^2, u^4.
template <int D>
[[gnu::always_inline]] inline double polynomial(const double* p, int from, double u, double u2, double u4)
{
    if constexpr (D == 0)
        return p[from];
    else if constexpr (D == 1)
        return p[from] + u * p[from + 1];
    else if constexpr (D <= 3)
        return polynomial<1>(p, from, u, u2, u4) + u2 * polynomial<D - 2>(p, from + 2, u, u2, u4);
    else
        return polynomial<3>(p, from, u, u2, u4) + u4 * polynomial<D - 4>(p, from + 4, u, u2, u4);
}

}   // namespace

struct TmPowers {
    double ep2 = -1;   // the e'^2 they hold; -1: none yet
    Polynomial easting[kEastingNear], northing[kNorthingNear], latitude[kLatitudeNear], longitude[kLongitudeNear];
};

namespace {

void expandAll(const Order (&orders)[6], int shift, int near, double ep2, Polynomial* out)
{
    for (int k = 0; k < near; ++k)
        expand(orders[k], shift + k, ep2, out[k]);
}

// The powers of an e'^2. Kept in a few slots that live as long as the process: a series
// refers to its slot and takes the powers only while the slot still holds its e'^2, so a
// slot taken over by another ellipsoid sends that series down the two-level sums instead.
const TmPowers* powersOf(double ep2)
{
    static TmPowers slots[8];
    static unsigned next = 0;
    for (const TmPowers& p : slots)
        if (p.ep2 == ep2)
            return &p;
    TmPowers& p = slots[next++ % 8];
    expandAll(kEasting, kEastingShift, kEastingNear, ep2, p.easting);
    expandAll(kNorthing, kNorthingShift, kNorthingNear, ep2, p.northing);
    expandAll(kLatitude, kLatitudeShift, kLatitudeNear, ep2, p.latitude);
    expandAll(kLongitude, kLongitudeShift, kLongitudeNear, ep2, p.longitude);
    p.ep2 = ep2;
    return &p;
}

// sum_{k >= K} v^(k - K) P_k(u) over the kept orders, by Horner in v.
template <const Order (&Orders)[6], int Shift, int Near, int K = 0>
[[gnu::always_inline]] inline double powerSeries(const Polynomial (&p)[Near], double v, double u, double u2, double u4)
{
    const double here = polynomial<degreeOf(Orders, Shift, K)>(p[K], 0, u, u2, u4);
    if constexpr (K + 1 == Near)
        return here;
    else
        return here + v * powerSeries<Orders, Shift, Near, K + 1>(p, v, u, u2, u4);
}

// U_k(2u - 1) in powers of u: a sine series sum_k c_k sin 2kx is sin x cos x times the
// polynomial 2 sum_k c_k U_(k-1)(2 cos^2 x - 1) in cos^2 x.
constexpr SecondKind kSecondKindOfCosSquared = secondKind(-1, 2);

// In pairs (Estrin): the arc and the footpoint lie on the chain of every point, and the
// pairs halve its depth.
[[gnu::always_inline]] inline double powerSum(const double (&p)[6], double u)
{
    const double u2 = u * u;
    return polynomial<5>(p, 0, u, u2, u2 * u2);
}

[[gnu::always_inline]] inline double arc(const TmSeries& s, double phi, double sinPhi, double cosPhi)
{
    return s.A * phi + sinPhi * cosPhi * powerSum(s.C, cosPhi * cosPhi);
}

}   // namespace

void renewPowers(TmSeries& s)
{
    // The slot may have gone to another ellipsoid since this one's series was built.
    if (s.reach > 0 && !(s.powers && s.powers->ep2 == s.ep2))
        s.powers = powersOf(s.ep2);
}

void tmSeries(double a, double b, double k0, TmSeries& s)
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
    EllipsoidPart* part = nullptr;
    for (EllipsoidPart& r : recent) {
        if (r.a == a && r.b == b && a > 0) {
            part = &r;
            break;
        }
    }
    if (!part) {
        part = &recent[next++ % 4];
        *part = {a, b, {}};
        TmSeries& e = part->s;
        e.a = a;
        e.e2 = (a * a - b * b) / (a * a);
        e.ep2 = (a * a - b * b) / (b * b);
        const double n = (a - b) / (a + b);
        e.A = rectifyingRadius(a, n);
        sinePowers(latitudeSeries(LatitudeSeries::RectifyingOfGeodetic, n), kSecondKindOfCosSquared, 2 * e.A, e.C);
        sinePowers(latitudeSeries(LatitudeSeries::GeodeticOfRectifying, n), kSecondKindOfCosSquared, 2, e.D);
        // The short series hold for the flattenings of the earth's ellipsoids (e'^2 up to
        // that of 1/150); for others every point takes the whole series.
        e.reach = e.ep2 <= 0.0135 ? 2e-3 : 0;
    }
    TmSeries& e = part->s;
    renewPowers(e);
    s = e;
    s.k0 = k0;
    s.k0a = k0 * a;
    s.invK0a = 1 / (k0 * a);
    s.invK0A = 1 / (k0 * s.A);
}

LM_CLONED double meridianArc(const TmSeries& s, double phi)
{
    return arc(s, phi, std::sin(phi), std::cos(phi));
}

LM_CLONED void tmForward(const TmSeries& s, double G0, double phi, double dlambda, double& x, double& y)
{
    double sinPhi = 0, cosPhi = 0;
    sinCos(phi, sinPhi, cosPhi);
    const double k0N = s.k0a / std::sqrt(1 - s.e2 * sinPhi * sinPhi);   // k0 * N
    const TmPowers* p = s.powers;
    const double u = cosPhi * cosPhi, d2 = dlambda * dlambda;
    if (p && p->ep2 == s.ep2 && d2 * std::max(u, sinPhi * sinPhi) <= s.reach) {
        const double u2 = u * u, u4 = u2 * u2;
        const double X = powerSeries<kEasting, kEastingShift, kEastingNear>(p->easting, d2, u, u2, u4);
        const double Y = powerSeries<kNorthing, kNorthingShift, kNorthingNear>(p->northing, d2, u, u2, u4);
        x = k0N * dlambda * cosPhi * (1 + d2 * X);
        y = s.k0 * (arc(s, phi, sinPhi, cosPhi) - G0) + k0N * sinPhi * cosPhi * (d2 * Y);
        return;
    }
    const double t = sinPhi / cosPhi;
    const double l = dlambda * cosPhi;
    const double l2 = l * l;
    const ForwardFactors f = forwardFactors(t * t, s.ep2 * cosPhi * cosPhi, l2, s.reach);
    x = k0N * l * (1 + l2 * f.x);
    y = s.k0 * (arc(s, phi, sinPhi, cosPhi) - G0) + k0N * t * l2 * f.y;
}

LM_CLONED void tmInverse(const TmSeries& s, double x, double arc, double& dlambda, double& phi)
{
    const double mu = arc * s.invK0A;
    double sinMu = 0, cosMu = 0;
    sinCos(mu, sinMu, cosMu);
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
    const double D = x * std::sqrt(1 - s.e2 * sinF * sinF) * s.invK0a;   // x / (k0 * Nf)
    const double D2 = D * D;
    const TmPowers* p = s.powers;
    if (p && p->ep2 == s.ep2) {
        const double E = D2 * secF * secF;   // D^2 / u
        if (std::max(D2, E * sinF * sinF) <= s.reach) {   // D^2 max(1, T)
            const double u = cosF * cosF, u2 = u * u, u4 = u2 * u2;
            const double P = powerSeries<kLatitude, kLatitudeShift, kLatitudeNear>(p->latitude, E, u, u2, u4);
            const double Q = powerSeries<kLongitude, kLongitudeShift, kLongitudeNear>(p->longitude, E, u, u2, u4);
            dlambda = D * (1 + E * Q) * secF;
            phi = phiF + sinF * cosF * (E * P);
            return;
        }
    }
    const double tanF = sinF * secF;
    const InverseFactors f = inverseFactors(tanF * tanF, s.ep2 * cosF * cosF, D2, s.reach);
    dlambda = D * (1 + D2 * f.longitude) * secF;
    phi = phiF + tanF * D2 * f.latitude;
}

}   // namespace lm
