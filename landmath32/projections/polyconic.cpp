#include "projections/polyconic.h"

#include "core/cloned.h"
#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    double M0 = 0;
    double invA = 0;        // 1 / a
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(13, system, p) || !ellipsoidOf(reference, ell))
        return false;
    c.arc = meridianSeries(ell);
    c.M0 = arcM(c.arc, p[1] * kRadPerDeg);
    c.invA = 1 / ell.a;
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

LM_CLONED bool geo2Polycon(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double dl = longitudeDifference(geo.x, c->lambda0);
    if (std::fabs(dl) > kHalfPi)
        return refusePoint();
    const double phi = geo.y * kRadPerDeg;
    const MeridianSeries& s = c->arc;
    if (phi == 0)
        return deliver(out, c->FE + s.a * dl, c->FN - c->M0, geo.h);
    // One sincos of phi for N, the cotangent and the meridian arc.
    double sinPhi = 0, cosPhi = 0;
    sinCos(phi, sinPhi, cosPhi);
    const double Ep = dl * sinPhi;
    const double N1cot = s.a * cosPhi / (std::sqrt(1 - s.e2 * sinPhi * sinPhi) * sinPhi);
    double sinEp = 0, versEp = 0;   // sin Ep, 1 - cos Ep
    sinVersine(Ep, sinEp, versEp);
    return deliver(out, c->FE + N1cot * sinEp, c->FN + arcM(s, phi, sinPhi, cosPhi) - c->M0 + N1cot * versEp, geo.h);
}

LM_CLONED bool polycon2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const MeridianSeries& s = c->arc;
    const double x = in.x - c->FE, y = in.y - c->FN;
    double phi = 0, lambda = c->lambda0;
    if (std::fabs(y + c->M0) < 1) {   // on the equator
        lambda = c->lambda0 + x * c->invA;
    } else {
        const double xa = x * c->invA;
        const double A = (c->M0 + y) * c->invA;
        const double B = xa * xa + A * A;
        phi = A;
        // Newton's derivative, e^2 sin^3 2phi Q in the first term: Snyder's form (u^2 sin 2phi,
        // exact only on a sphere) converges linearly away from the central meridian. Near the
        // poles, where the steps stall at their rounding floor, his form is kept.
        const bool polar = std::fabs(A) > 1.3;
        bool started = false, halley = false;
        // The pass's angles come from sin 2phi and cos 2phi, which follow phi's steps by
        // the addition theorem (small steps) instead of a sincos per pass.
        double sin2 = 0, cos2 = 0;
        sinCos(2 * phi, sin2, cos2);
        if (!polar) {
            // A start near the root: the parallel's circle through the point meets the central
            // meridian at the arc A - d, d = C x^2 / (1 + sqrt(1 - C^2 x^2)) ~ C x^2 / 2 (1 + C^2
            // x^2 / 4), C = tan phi sqrt(1 - e^2 sin^2 phi), and the latitude phi of that arc
            // solves M(phi) / a + d(phi) = A: the arc and d taken at A and followed to first
            // order in D = A - phi (tan(A - D) ~ tan A - D (1 + tan^2 A)), which makes D the root
            // of a linear equation. Within 3e-5 rad over a country, mostly within 1e-7. Far from
            // the central meridian the start is left at A, where the passes settle.
            const double xx = xa * xa / 2;
            const double tanA = sin2 / (1 + cos2);
            const double r0 = 1 - s.e2 * (1 - cos2) / 4;
            const double C0 = tanA * r0;
            const double cc = C0 * C0 * xx;
            const double d0 = C0 * xx * (1 + cc / 2);
            const double slope = (1 + tanA * tanA) * r0 * xx * (1 + 1.5 * cc);   // of d by -D
            const double MaA = s.A0 * A + arcSineSum(s, sin2, cos2);
            const double MpA = arcSlope(s, cos2);
            const double D = (MaA + d0 - A) / (MpA + slope);
            if (xx <= 0.2 && cc <= 0.05 && std::fabs(D) <= 0.1) {
                double sinD = 0, versD = 0;
                sinVersine(2 * D, sinD, versD);
                phi = A - D;
                const double s2 = sin2;
                sin2 = s2 * (1 - versD) - cos2 * sinD;
                cos2 = cos2 * (1 - versD) + s2 * sinD;
                started = true;
            }
        }
        double previous = HUGE_VAL, last = 0;
        if (started) {
            // From the start, Halley's step: with f(phi) = A (C Ma + 1) - Ma - (Ma^2 + B) C / 2,
            // C = r tan phi, and its first two derivatives, phi - f f' / (f'^2 - f f'' / 2); its
            // error is of the order of the cube of the start's (within 3e-5 rad of the root,
            // mostly within 3e-6). When the step lies within 3e-6 rad, its error lies below
            // 1e-16 rad and the passes below are spared; else they go on from there.
            const double u = 1 + cos2;                      // 2 cos^2 phi
            const double r = std::sqrt(1 - s.e2 * (1 - cos2) / 2);
            const double inverse = 1 / (u * r);
            const double tanPhi = sin2 * r * inverse, sec2 = 2 * r * inverse, invR = u * inverse;
            const double Ma = s.A0 * phi + arcSineSum(s, sin2, cos2);
            const double Mp = arcSlope(s, cos2);
            const double secPhi = std::sqrt(sec2);
            const double rp = -s.e2 * sin2 * 0.5 * invR;                 // r'
            const double rpp = -(s.e2 * cos2 + rp * rp) * invR;         // r''
            const double C = r * tanPhi;
            const double Cp = rp * tanPhi + r * sec2;
            const double Cpp = rpp * tanPhi + 2 * sec2 * (rp + r * tanPhi);
            const double Mpp = -3 * Mp * rp * invR;
            const double P = A * Ma - (Ma * Ma + B) * 0.5, W = A * C - 1 - Ma * C;
            const double f = A * (C * Ma + 1) - Ma - (Ma * Ma + B) * C * 0.5;
            const double f1 = Cp * P + Mp * W;
            const double f2 = Cpp * P + 2 * Cp * Mp * (A - Ma) + Mpp * W - Mp * Mp * C;
            const double delta = f * f1 / (f1 * f1 - f * f2 * 0.5);
            if (std::fabs(delta) <= 3e-6 && phi - delta != 0 && std::fabs(phi - delta) < kHalfPi - 1e-5) {
                // The longitude from the same pass: lambda - lambda0 = E / sin phi with sin E =
                // x C / a, as (E / sin E) (x / a) r sec phi, no division by sin phi; r, tan phi
                // and sec phi of the latitude found to second order in the step (the third lies
                // below 1e-16).
                phi -= delta;
                const double d2 = delta * delta / 2;
                const double r1 = r - rp * delta + rpp * d2;
                const double tan1 = tanPhi - sec2 * delta + 2 * sec2 * tanPhi * d2;
                const double sec1 = secPhi * (1 - tanPhi * delta + (tanPhi * tanPhi + sec2) * d2);
                lambda = c->lambda0 + arcSineOverSine(xa * r1 * tan1) * xa * r1 * sec1;
                halley = true;
            } else if (std::fabs(delta) <= 1e-3) {
                phi -= delta;
                addSmallAngle(sin2, cos2, -2 * delta, sin2, cos2);
            }
        }
        for (int pass = 1; !halley; ++pass) {
            if (pass == 25000)
                return refuseIteration("polycon2Geo()");
            // With u = 1 + cos 2phi = 2 cos^2 phi and r = sqrt(1 - e^2 sin^2 phi), C = r sin 2phi / u;
            // numerator and denominator of the step are taken times 4 r u sin 2phi, which
            // leaves one division.
            const double r = std::sqrt(1 - s.e2 * (1 - cos2) / 2);
            const double u = 1 + cos2;
            const double Ma = s.A0 * phi + arcSineSum(s, sin2, cos2);
            const double Mp = arcSlope(s, cos2);
            const double rs = r * sin2;
            const double Q = Ma * Ma + B - 2 * A * Ma;
            const double numerator = 4 * rs * (A * (rs * Ma + u) - u * Ma - (Ma * Ma + B) * rs / 2);
            const double denominator = s.e2 * Q * sin2 * (polar ? u * u : sin2 * sin2) +
                                       4 * r * (A - Ma) * (rs * sin2 * Mp - 2 * u) - 4 * rs * u * Mp;
            const double delta = numerator / denominator;
            // Near the poles the quotient is evaluated with a rounding error above 1e-13: the
            // steps stop shrinking and swing about the root, and their middle is the answer.
            if (std::fabs(delta) <= 1e-7 && std::fabs(delta) >= previous) {
                last = delta / 2;
                phi -= last;
                break;
            }
            last = delta;
            phi -= delta;
            if (!std::isfinite(phi))
                return refuseIteration("polycon2Geo()");
            // The steps shrink at least by the ratio of the last two, and with the true
            // derivative as their squares (delta_next ~ K delta^2, K ~ delta / previous^2): once
            // the next step, so foretold, would lie below 1e-13 rad at that ratio or below
            // 1e-16 rad by the square, the pass that would find it is spared.
            if (std::fabs(delta) <= 1e-13)
                break;
            if (pass > 1 && std::fabs(delta) <= 0.01 * previous &&
                (delta * delta <= 1e-13 * previous ||
                 (!polar && std::fabs(delta) * delta * delta <= 1e-16 * previous * previous)))
                break;
            previous = std::fabs(delta);
            if (std::fabs(delta) < 0.01) {
                addSmallAngle(sin2, cos2, -2 * delta, sin2, cos2);
            } else {
                sin2 = std::sin(2 * phi);
                cos2 = std::cos(2 * phi);
            }
        }
        phi = phi > kHalfPi ? kHalfPi : (phi < -kHalfPi ? -kHalfPi : phi);
        if (!halley && !(std::fabs(std::fabs(phi) - kHalfPi) <= 1e-5 || phi == 0)) {
            // C and sin phi of the latitude found, from its sin 2phi and cos 2phi: sin phi =
            // sin 2phi / sqrt(2u), so asin(x C / a) / sin phi takes one division.
            if (std::fabs(last) <= 1e-6) {
                // sin 2d = 2d and cos 2d = 1 - 2d^2 to below 2e-18 (d = last).
                const double d = -2 * last, k = 1 - d * d / 2;
                const double s2 = sin2;
                sin2 = s2 * k + cos2 * d;
                cos2 = cos2 * k - s2 * d;
            } else {
                addSmallAngle(sin2, cos2, -2 * last, sin2, cos2);
            }
            const double u = 1 + cos2;
            const double r = std::sqrt(1 - s.e2 * (1 - cos2) / 2);
            const double inverse = 1 / (u * sin2);
            lambda = c->lambda0 + asinClamped(xa * r * sin2 * sin2 * inverse) * std::sqrt(2 * u) * u * inverse;
        }
    }
    if (lambda > kPi)
        lambda -= 2 * kPi;
    else if (lambda < -kPi)
        lambda += 2 * kPi;
    lambda = lambda > kPi ? kPi : (lambda < -kPi ? -kPi : lambda);
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
