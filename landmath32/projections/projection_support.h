// What the map projections beyond the transverse Mercator share: the ellipsoid of a
// reference system, the refusals, the longitude difference, the latitude functions of
// the conformal and equal-area projections (conformal t, m, q, and the series from the
// conformal and the authalic latitude back to the geodetic one), the meridian arc of
// Snyder's ellipsoidal formulas and the false-origin shift of sister systems.
#pragma once

#include "catalogue/catalogue.h"
#include "core/trig_series.h"
#include "frame/kept.h"
#include "projections/latitude_series.h"
#include "projections/routine.h"

#include <cmath>

namespace lm {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kQuarterPi = kPi / 4;

struct Ellipsoid {
    double a = 0, b = 0;
    double e2 = 0;   // first eccentricity squared
    double e = 0;
    double n = 0;    // third flattening (a - b) / (a + b)
};

// The ellipsoid of a reference system; false after the catalogue's error.
bool ellipsoidOf(Code reference, Ellipsoid& ellipsoid);
// The ellipsoid of the axes a catalogue gave: error 11 for axes that define none.
bool ellipsoidOfAxes(double a, double b, Ellipsoid& ellipsoid);

// What a projection's constants are computed from: its parameters as the reader of its type
// gives them and its ellipsoid's axes. Constants that are costly to compute (the polynomials
// of power_series.h) are kept by these inputs (KeptFrom, frame/kept.h): a call that reloads
// reads the definitions again and computes the constants only when one has changed.
struct ProjectionInputs {
    ParameterValues p;
    double a = 0, b = 0;
};
static_assert(sizeof(ProjectionInputs) == 10 * sizeof(double), "compared as bytes: no padding");
template <typename Constants>
using KeptProjection = KeptFrom<CodePair, ProjectionInputs, Constants>;

// The constants of the side's system and reference: compute(system, inputs, constants)
// computes them from the inputs read with the parameter reader of type `reader`. Only the
// check of the kept ones is inlined.
template <typename Constants, typename Compute>
[[gnu::noinline]] const Constants* refreshProjectionConstants(KeptProjection<Constants>& kept, int reader, Code system,
                                                              Code reference, Compute compute)
{
    return kept.get(
        {system, reference},
        [&](ProjectionInputs& in) {
            return catalogue().projectionParameters(reader, system, in.p) &&
                   catalogue().ellipsoidAxes(reference, in.a, in.b);
        },
        [&](const ProjectionInputs& in, Constants& c) { return compute(system, in, c); }, [](Constants&) {});
}
template <typename Constants, typename Compute>
[[gnu::always_inline]] inline const Constants* projectionConstants(KeptProjection<Constants>& kept, int reader,
                                                                   const Side& side, Compute&& compute)
{
    if (const Constants* c = kept.held({side.system, side.reference})) [[likely]]
        return c;
    return refreshProjectionConstants(kept, reader, side.system, side.reference, compute);
}

// Parameters that define no projection (a cone without apex, Bonne on the equator, a
// frame of no size): error 13 for a user-defined system, 12 for a catalogue system.
// Returns false.
bool refuseParameters(Code system);

// A point the projection cannot map (its image lies at infinity or is undefined):
// error 6. Returns false.
bool refusePoint();

// An iteration that did not settle: error 104 naming the routine. Returns false.
bool refuseIteration(const char* routine);

// out = {x, y, h} when x and y are numbers, else error 6 and out untouched.
inline bool deliver(Point& out, double x, double y, double h)
{
    if (!(std::isfinite(x) && std::isfinite(y)))
        return refusePoint();
    out = {x, y, h};
    return true;
}

// Longitude difference lon - lambda0 [rad] of a longitude lon [deg], taken within
// [-pi, pi]: a position written beyond the antimeridian (-170 for a central meridian of
// 150) lies where it is, not a whole turn away.
inline double longitudeDifference(double lonDeg, double lambda0)
{
    const double d = lonDeg * kRadPerDeg - lambda0;
    return std::fabs(d) <= kPi ? d : std::remainder(d, 2 * kPi);
}

// sinh u and cosh u from one expm1, without the cancellation of (e^u - e^-u) / 2 near 0;
// taken at |u| (sinh is odd, cosh even), where e^|u| = expm1(|u|) + 1 keeps its digits.
// tanh u and 1 / cosh u (the sine and cosine of the Gudermannian gd u) come each from one
// quotient of m = expm1(|u|): m (m + 2) / (m (m + 2) + 2) and 2 (m + 1) / (m (m + 2) + 2),
// not from two quotients in a row.
struct Hyperbolic {
    double sinh = 0, cosh = 1;
    double tanh = 0, sech = 1;
};
// The same from m = e^|u| - 1 where a caller has it by other means; sign gives u's sign.
inline Hyperbolic hyperbolicOfExpm1(double m, double sign)
{
    const double E = m + 1;
    const double mm2 = m * (m + 2);   // e^2|u| - 1
    const double sinhAbs = mm2 / (2 * E);
    return {std::copysign(sinhAbs, sign), 1 + m * m / (2 * E), std::copysign(mm2 / (mm2 + 2), sign), 2 * E / (mm2 + 2)};
}
// e^x - 1 for |x| <= 0.25 by its series through x^13 (the left-out terms lie below 2e-19 of
// the value), x + x^2 (...) with the parenthesis in pairwise sums: within 0.75 ulp, and
// shorter than the library's expm1.
inline double expm1Series(double x)
{
    const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    const double q0 = (1.0 / 2 + x * (1.0 / 6)) + x2 * (1.0 / 24 + x * (1.0 / 120));
    const double q4 = (1.0 / 720 + x * (1.0 / 5040)) + x2 * (1.0 / 40320 + x * (1.0 / 362880));
    const double q8 = (1.0 / 3628800 + x * (1.0 / 39916800)) + x2 * (1.0 / 479001600 + x * (1.0 / 6227020800));
    return x + x2 * ((q0 + x4 * q4) + x8 * q8);
}
// e^x, by that series up to |x| = 0.25.
inline double expNearZero(double x) { return std::fabs(x) <= 0.25 ? 1 + expm1Series(x) : std::exp(x); }

// e^|u| - 1 without the difference's loss of u's digits near 0: by the series up to |u| =
// 0.25, the library's expm1 up to 0.5; from there on from exp (of a shorter latency), where
// e^|u| - 1 loses at most one bit.
inline double expm1OfAbs(double u)
{
    const double a = std::fabs(u);
    if (a <= 0.25)
        return expm1Series(a);
    return a < 0.5 ? std::expm1(a) : std::exp(a) - 1;
}

// sinh, cosh, tanh and 1 / cosh of u from P = e^u, good to a few units of 1e-16 absolute
// (not relative near u = 0): (P^2 - 1) / 2P, (P^2 + 1) / 2P, (P^2 - 1) / (P^2 + 1), 2P /
// (P^2 + 1).
inline Hyperbolic hyperbolicOfExp(double P)
{
    const double P2 = P * P, minus = P2 - 1, plus = P2 + 1, twoP = 2 * P;
    return {minus / twoP, plus / twoP, minus / plus, twoP / plus};
}
inline Hyperbolic hyperbolic(double u) { return hyperbolicOfExpm1(expm1OfAbs(u), u); }

// sin d and the versine 1 - cos d (without the cancellation of the difference): up to |d| =
// 0.25 by their series through d^13 and d^14 in pairwise sums (the left-out terms lie below
// 1e-21), shorter in latency than the library's sincos; beyond, the library.
// sin d / d and (1 - cos d) / d^2 of z = d^2 <= 1/16 by those series, side by side.
inline DoublePair sinVersineSeries(double z)
{
    using P = DoublePair;
    const double z2 = z * z, z4 = z2 * z2;
    return (P{1, 0.5} - z * P{1.0 / 6, 1.0 / 24}) + z2 * (P{1.0 / 120, 1.0 / 720} - z * P{1.0 / 5040, 1.0 / 40320}) +
           z4 * ((P{1.0 / 362880, 1.0 / 3628800} - z * P{1.0 / 39916800, 1.0 / 479001600}) +
                 z2 * P{1.0 / 6227020800, 1.0 / 87178291200});
}
inline void sinVersine(double d, double& s, double& v)
{
    if (!(std::fabs(d) <= 0.25)) {
        s = std::sin(d);
        v = 1 - std::cos(d);
        return;
    }
    const double z = d * d;
    const DoublePair SV = sinVersineSeries(z);
    s = d * SV[0];
    v = z * SV[1];
}

// asin of a value that rounding may have pushed just beyond +-1.
inline double asinClamped(double x) { return std::asin(x > 1 ? 1 : (x < -1 ? -1 : x)); }

// artanh x. The arguments e sin phi of the ellipsoid's latitude functions stay below 1/8
// (flattenings up to 1/130), where x + x^3/3 + ... + x^21/21 is exact to half an ulp (the
// next term lies below 2e-20 x) and its pairwise sum has a third of the library call's
// latency; beyond, the library's atanh. artanhTail(z) is (artanh x - x) / x^3, z = x^2.
inline double artanhTail(double z)
{
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double p01 = 1.0 / 3 + z * (1.0 / 5), p23 = 1.0 / 7 + z * (1.0 / 9), p45 = 1.0 / 11 + z * (1.0 / 13);
    const double p67 = 1.0 / 15 + z * (1.0 / 17), p89 = 1.0 / 19 + z * (1.0 / 21);
    return (p01 + z2 * p23) + z4 * (p45 + z2 * p67) + z8 * p89;
}
inline double artanh(double x)
{
    if (!(std::fabs(x) <= 0.125))
        return std::atanh(x);
    const double z = x * x;
    return x + x * z * artanhTail(z);
}

// artanh(e s) / e, s for e = 0. Where the series holds, s + s z tail(z) with z = (e s)^2:
// no division by e on the chain.
inline double artanhOverE(double e, double s)
{
    const double x = e * s;
    if (!(std::fabs(x) <= 0.125))
        return std::atanh(x) / e;
    const double z = x * x;
    return s + s * z * artanhTail(z);
}

// t(phi) = tan(pi/4 - phi/2) / ((1 - e sin phi) / (1 + e sin phi))^(e/2).
inline double conformalT(double e, double phi)
{
    const double s = std::sin(phi);
    return std::tan(kQuarterPi - phi / 2) / std::pow((1 - e * s) / (1 + e * s), e / 2);
}

// ln t(phi) from the sine and cosine of phi: tan(pi/4 - phi/2) = cos phi / (1 + sin phi) =
// (1 - sin phi) / cos phi (each where it keeps its digits), so ln t = ln of that + e
// artanh(e sin phi). t^n is then exp(n ln t): one log, artanh and exp instead of sin, tan
// and two pow.
inline double logConformalT(double e, double sinPhi, double cosPhi)
{
    const double half = sinPhi > -0.5 ? cosPhi / (1 + sinPhi) : (1 - sinPhi) / cosPhi;
    return std::log(half) + e * artanh(e * sinPhi);
}

// ln t(phi) - ln t(phi1) near a reference latitude phi1 of a system, without a logarithm:
// ln t = e artanh(e sin phi) - artanh(sin phi), and artanh(sin phi) - artanh(sin phi1) =
// artanh(x), x = (sin phi - sin phi1) / (1 - sin phi sin phi1), by its series while |x| <=
// 0.2 (the next term lies below 2e-17 x; 0.2 of the sphere's isometric latitude, about 11
// cos phi degrees); sin phi = sin phi1 + (cos phi1 sin d - sin phi1 (1 - cos d)), d = phi -
// phi1, by the series of sinVersine, the difference without cancellation. Then t^k =
// t(phi1)^k e^(k ...) by the exponential's series. False beyond that reach (the caller takes
// logConformalT).
struct ConformalNear {
    double phi = 0, sinPhi = 0, cosPhi = 0;   // the reference latitude
    double eArtanh = 0;                       // e artanh(e sin phi1)
    double logT = 0;                          // ln t(phi1)
};
inline ConformalNear conformalNear(double e, double phi1)
{
    const double s = std::sin(phi1), c = std::cos(phi1);
    return {phi1, s, c, e * artanh(e * s), logConformalT(e, s, c)};
}
inline bool logConformalTNear(const ConformalNear& r, double e, double phi, double& d)
{
    const double delta = phi - r.phi;
    if (!(std::fabs(delta) <= 0.25))
        return false;
    double sinD = 0, versineD = 0;
    sinVersine(delta, sinD, versineD);
    const double ds = r.cosPhi * sinD - r.sinPhi * versineD;   // sin phi - sin phi1
    const double s = r.sinPhi + ds;
    const double x = ds / (1 - s * r.sinPhi);
    if (!(std::fabs(x) <= 0.2))
        return false;
    const double z = x * x;
    d = (e * artanh(e * s) - r.eArtanh) - (x + x * z * artanhTail(z));
    return true;
}

// m(phi) = cos phi / sqrt(1 - e^2 sin^2 phi).
inline double parallelRadiusFactor(double e2, double phi)
{
    const double s = std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - e2 * s * s);
}

// q(phi) = (1 - e^2) (sin phi / (1 - e^2 sin^2 phi) + artanh(e sin phi) / e), which is the
// logarithmic form 1/(2e) ln((1 + e sin phi) / (1 - e sin phi)) evaluated without the
// cancellation of small e; 2 sin phi on a sphere.
inline double authalicQ(const Ellipsoid& ell, double phi)
{
    const double s = std::sin(phi);
    return (1 - ell.e2) * (s / (1 - ell.e2 * s * s) + artanhOverE(ell.e, s));
}

// qP - q(|phi|), qP = q(90 deg), without the cancellation of that difference near the
// poles, where it lives in the last digits of q: with s = |sin phi| and 1 - s =
// cos^2 phi / (1 + s), (1 - s)(1 + e^2 s) / (1 - e^2 s^2) + (1 - e^2) artanh(e (1 - s) /
// (1 - e^2 s)) / e. Good to a few units of its own last digit at every latitude.
inline double authalicQFromPole(const Ellipsoid& ell, double phi)
{
    const double s = std::fabs(std::sin(phi)), c = std::cos(phi);
    const double rest = c * c / (1 + s);
    return rest * (1 + ell.e2 * s) / (1 - ell.e2 * s * s) + (1 - ell.e2) * artanhOverE(ell.e, rest / (1 - ell.e2 * s));
}

// sin phi and cos phi of a latitude [deg] by that series: within 45 degrees of the equator
// of phi itself, beyond of the colatitude 90 - |lat| (exact there), so that cos phi keeps its
// digits up to the poles and is 0 at a pole itself. The two are chosen by products with 0
// and 1, not by a branch that points on both sides of 45 degrees would miss.
inline void sinCosOfLatitude(double latDeg, double& s, double& c)
{
    const double far = static_cast<double>(std::fabs(latDeg) > 45), near = 1 - far;
    const double angle = near * latDeg + far * (90 - std::fabs(latDeg));
    double sa = 0, ca = 0;
    sinCos(angle * kRadPerDeg, sa, ca);
    s = near * sa + far * (std::copysign(1.0, latDeg) * ca);   // ca < 0 beyond the poles
    c = near * ca + far * sa;
}

// q and qP - q as power series in w = sin^2 phi, without a division on the chain of q. With
// z = e^2 w, q / (1 - e^2) = s / (1 - z) + artanh(e s) / e = s sum_k a_k z^k, a_k = (2k + 2) /
// (2k + 1), s = sin phi; and from 1 - s^(2k+1) = (1 - s) + s cos^2 phi (1 + w + ... + w^(k-1)),
// qP - q(|phi|) = (1 - e^2) cos^2 phi (P(e^2) / (1 + |s|) + |s| sum_j w^j sum_{k>j} a_k e^2k)
// with 1 - |s| = cos^2 phi / (1 + |s|): every term positive, so the difference keeps its digits
// at the poles as well. Carried to z^10 for e^2 <= 1/64 (flattenings up to 1/130; the next
// term lies below 2e-20 of q); `valid` is false beyond, where the closed forms above hold.
// The coefficients carry a factor `scale` of the caller's (1 / qP, -n).
struct AuthalicPowers {
    bool valid = false;
    double q[11] = {};      // coefficient of w^k in scale q / s
    double rest[10] = {};   // coefficient of w^j in the rest's sum
    double pole = 0;        // scale qP
};
AuthalicPowers authalicPowers(const Ellipsoid& ell, double scale);
// scale q(phi) from s = sin phi.
inline double scaledAuthalicQ(const AuthalicPowers& p, double s)
{
    const double w = s * s, w2 = w * w, w4 = w2 * w2, w8 = w4 * w4;
    const double* c = p.q;
    return s * (((c[0] + w * c[1]) + w2 * (c[2] + w * c[3])) + w4 * ((c[4] + w * c[5]) + w2 * (c[6] + w * c[7])) +
                w8 * ((c[8] + w * c[9]) + w2 * c[10]));
}
// scale (qP - q(|phi|)) from s = sin phi and c = cos phi.
inline double scaledAuthalicRest(const AuthalicPowers& p, double s, double c)
{
    const double a = std::fabs(s);
    const double w = s * s, w2 = w * w, w4 = w2 * w2, w8 = w4 * w4;
    const double* r = p.rest;
    const double sum = ((r[0] + w * r[1]) + w2 * (r[2] + w * r[3])) + w4 * ((r[4] + w * r[5]) + w2 * (r[6] + w * r[7])) +
                       w8 * (r[8] + w * r[9]);
    return c * c * (p.pole / (1 + a) + a * sum);
}

// A sine series as sin 2x times a polynomial in y = cos 2x (sinePowers with
// kSecondKindOfCos2x, latitude_series.h), summed from sin 2x and cos 2x in pairs: three
// levels of products instead of Clenshaw's six in a row.
inline double powerSineSum(const SinePowers& P, double sin2, double cos2)
{
    const double y2 = cos2 * cos2, y4 = y2 * y2;
    return sin2 * ((P[0] + P[1] * cos2) + y2 * (P[2] + P[3] * cos2) + y4 * (P[4] + P[5] * cos2));
}

// Geodetic latitude of an authalic latitude beta: beta + sum_k c_k sin(2k beta), the series
// in the third flattening to n^6 (latitude_series.h), in the power form above.
struct AuthalicSeries {
    SinePowers d = {};
};
AuthalicSeries authalicSeries(const Ellipsoid& ell);
inline double fromAuthalic(const AuthalicSeries& s, double beta, double sinBeta, double cosBeta)
{
    return beta + powerSineSum(s.d, 2 * sinBeta * cosBeta, (cosBeta - sinBeta) * (cosBeta + sinBeta));
}
inline double fromAuthalic(const AuthalicSeries& s, double beta)
{
    double sinBeta = 0, cosBeta = 0;
    sinCos(beta, sinBeta, cosBeta);
    return fromAuthalic(s, beta, sinBeta, cosBeta);
}

// Geodetic latitude of a conformal latitude chi: chi + sum_k c_k sin(2k chi), to n^6.
using ConformalSeries = SineSeries;
ConformalSeries conformalSeries(const Ellipsoid& ell);
inline double fromConformal(const ConformalSeries& s, double chi, double sinChi, double cosChi)
{
    return chi + sineSum(s, 2 * sinChi * cosChi, (cosChi - sinChi) * (cosChi + sinChi));
}
inline double fromConformal(const ConformalSeries& s, double chi)
{
    double sinChi = 0, cosChi = 0;
    sinCos(chi, sinChi, cosChi);
    return fromConformal(s, chi, sinChi, cosChi);
}

// The latitude of the isometric latitude psi when the first pass from the conformal
// latitude's series settles at once away from the poles (the case below), with chi =
// hyperbolic(psi): that pass by the addition theorem, tanh(psi + d) = (tanh psi + tanh d) /
// (1 + tanh psi tanh d) and cosh(psi + d) = cosh psi cosh d (1 + tanh psi tanh d), for the
// small d = e artanh(e sin phi) by its series (through d^7, |d| <= 0.01: the next term lies
// below 3e-18 d): no exponential. False leaves phi to the passes below.
inline bool latitudeOfIsometricAtOnce(const ConformalSeries& series, double e, const Hyperbolic& chi, double& phi)
{
    const double sinChi = chi.tanh, cosChi = chi.sech;
    const double delta = sineSum(series, 2 * sinChi * cosChi, (cosChi - sinChi) * (cosChi + sinChi));
    if (!(std::fabs(delta) < 0.02))
        return false;
    double sinPhi = 0, cosPhi = 0;
    addSmallAngle(sinChi, cosChi, delta, sinPhi, cosPhi);
    const double d = e * artanh(e * sinPhi);
    if (!(std::fabs(sinPhi) < 0.9 && std::fabs(d) <= 0.01))
        return false;
    const double z = d * d;
    const double tanhD = d * ((1 - z * (1.0 / 3)) + z * z * (2.0 / 15 - z * (17.0 / 315)));
    const double den = 1 + sinChi * tanhD;
    const double step = ((sinChi + tanhD) / den - sinPhi) * (chi.cosh * (1 + z * 0.5) * den);
    if (!(std::fabs(step) <= 1e-13))
        return false;
    phi = std::atan(chi.sinh) + delta + step;
    return true;
}

// The geodetic latitude [rad] of the isometric latitude psi: the passes phi = gd(psi + e
// artanh(e sin phi)), gd(w) = 2 atan(exp w) - pi/2 = atan(sinh w), from the conformal
// latitude's series (within 2e-15 rad of the root: one pass), until a pass moves phi by
// at most 1e-13 rad. Carried on sin phi = tanh w (|dphi| = |dsin phi| cosh w): one
// artanh and one expm1 a pass. False after 100 passes or for a NaN.
// The first form takes chi = hyperbolic(psi) from a caller that has it by cheaper means.
inline bool latitudeOfIsometric(const ConformalSeries& series, double e, double psi, const Hyperbolic& chi, double& phi)
{
    if (std::fabs(psi) > 40) {   // the pole to rounding (gd(40) = pi/2 - 8e-18), and psi = +-inf
        phi = psi > 0 ? kHalfPi : -kHalfPi;
        return true;
    }
    if (!(psi == psi))
        return false;
    if (latitudeOfIsometricAtOnce(series, e, chi, phi))
        return true;
    const double sinChi = chi.tanh, cosChi = chi.sech;
    // phi - chi is the series' sum itself: the arc tangent of chi stays off the passes' chain.
    const double chiAngle = std::atan(chi.sinh);
    const double delta = sineSum(series, 2 * sinChi * cosChi, (cosChi - sinChi) * (cosChi + sinChi));
    double sinPhi = 0, cosPhi = 0;
    if (std::fabs(delta) < 0.02)
        addSmallAngle(sinChi, cosChi, delta, sinPhi, cosPhi);
    else
        sinPhi = std::sin(chiAngle + delta);
    Hyperbolic w;
    for (int pass = 0;; ++pass) {
        w = hyperbolic(psi + e * artanh(e * sinPhi));
        const double next = w.tanh;
        const double step = (next - sinPhi) * w.cosh;   // the pass's move of phi
        const bool settled = std::fabs(step) <= 1e-13;
        // Settled at once (the series' start lies within 2e-15 rad of the root): the
        // latitude is the start moved by that step, which spares the arc tangent. Near
        // the poles sin phi holds too few of phi's digits for that.
        if (settled && pass == 0 && std::fabs(sinPhi) < 0.9) {
            phi = chiAngle + delta + step;
            return true;
        }
        sinPhi = next;
        if (settled)
            break;
        if (pass == 100 || !std::isfinite(sinPhi))   // settles in a handful of passes
            return false;
    }
    phi = std::atan(w.sinh);
    return true;
}
inline bool latitudeOfIsometric(const ConformalSeries& series, double e, double psi, double& phi)
{
    return latitudeOfIsometric(series, e, psi, hyperbolic(psi), phi);
}

// The meridian arc M(phi) = a (A0 phi - A2 sin 2phi + A4 sin 4phi - A6 sin 6phi + ... - A12
// sin 12phi) and its footpoint latitude phi = mu + F2 sin 2mu + ... + F12 sin 12mu, mu = M /
// (a A0), shared by Bonne, the polyconic and Cassini-Soldner: the rectifying latitude's series
// in the third flattening n (which is Snyder's e1) to n^6.
struct MeridianSeries {
    double a = 0, e2 = 0;
    double A0 = 0;
    SineSeries arc;    // -A2, A4, -A6, A8, -A10, A12
    SineSeries foot;   // F2 ... F12
    double invAA0 = 0;   // 1 / (a A0)
    // The arc's and the footpoint's sine sums in the power form (SinePowers), and the arc's
    // derivative, sum 2k c_k cos 2k phi = sum slopePower_j y^j (cos 2k phi = T_k(y)).
    SinePowers arcPower = {};
    SinePowers footPower = {};
    double slopePower[7] = {};
};
MeridianSeries meridianSeries(const Ellipsoid& ell);
// The arc's sine sum from sin 2phi and cos 2phi.
inline double arcSineSum(const MeridianSeries& s, double sin2, double cos2) { return powerSineSum(s.arcPower, sin2, cos2); }
// The arc's derivative M'(phi) / a from cos 2phi.
inline double arcSlope(const MeridianSeries& s, double cos2)
{
    const double y2 = cos2 * cos2, y4 = y2 * y2;
    const double* S = s.slopePower;
    return s.A0 + ((S[0] + S[1] * cos2) + y2 * (S[2] + S[3] * cos2) + y4 * ((S[4] + S[5] * cos2) + y2 * S[6]));
}
inline double arcM(const MeridianSeries& s, double phi, double sinPhi, double cosPhi)
{
    return s.a * (s.A0 * phi + arcSineSum(s, 2 * sinPhi * cosPhi, (cosPhi - sinPhi) * (cosPhi + sinPhi)));
}
inline double arcM(const MeridianSeries& s, double phi)
{
    double sinPhi = 0, cosPhi = 0;
    sinCos(phi, sinPhi, cosPhi);
    return arcM(s, phi, sinPhi, cosPhi);
}
// Latitude whose meridian arc is M, with its sine and cosine.
inline double footpoint(const MeridianSeries& s, double M, double& sinPhi, double& cosPhi)
{
    const double mu = M * s.invAA0;
    double sinMu = 0, cosMu = 0;
    sinCos(mu, sinMu, cosMu);
    const double d = powerSineSum(s.footPower, 2 * sinMu * cosMu, (cosMu - sinMu) * (cosMu + sinMu));
    addSmallAngle(sinMu, cosMu, d, sinPhi, cosPhi);   // |d| < 0.01 rad for flattenings up to 1/150
    return mu + d;
}
inline double footpoint(const MeridianSeries& s, double M)
{
    double sinPhi = 0, cosPhi = 0;
    return footpoint(s, M, sinPhi, cosPhi);
}

// Direct conversion between two systems of one projection that differ only in their
// false origin (values 3 and 4 of the parameter reader `reader`): E - FE(source) +
// FE(target), N - FN(source) + FN(target); the same system gives the input back. With
// area checks on, the result is turned into geographic coordinates by `inverse` with the
// target system, its reference and `targetMode`, and checked against the target area; a
// failure there returns false with the shifted coordinates unwritten.
struct Origins {
    double sourceFE = 0, sourceFN = 0, targetFE = 0, targetFN = 0;
};
bool shiftFalseOrigin(Kept<CodePair, Origins>& kept, int reader, ToGeographic inverse, int targetMode,
                      const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference);

}  // namespace lm
