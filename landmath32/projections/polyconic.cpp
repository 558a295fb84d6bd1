#include "projections/polyconic.h"

#include "core/cloned.h"
#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

// The inverse's polynomials about parallels spaced kPatchStep apart in the arc from the latitude
// of origin (per unit of a): sin phi and N cos phi / a of the arc, which are free of the pole
// of tan phi and reach 0.5 rad and more, and the latitude itself.
constexpr double kPatchStep = 0.5;
constexpr int kHalfPatches = 7;   // arcs up to pi from the latitude of origin
constexpr int kStartTerms = 10;

struct Patch {
    // In the arc's distance from `centre`: sin phi and N cos phi / a, and dS / dw and the
    // latitude, two by two.
    PowersPair SP, SpL;
    // S and P, and S', of the start, to 1e-11 in kStartTerms orders.
    PowersPair startSP, startSp;
    double centre = 0;       // (M(phi) - M0) / a of `phi`
    double phi = 0;
    double reach = 0;        // the least of the three; 0 where not built
};

struct Constants {
    MeridianSeries arc;
    double M0 = 0;
    double invA = 0;        // 1 / a
    double lambda0 = 0;
    double FE = 0, FN = 0;
    double e2 = 0, k1 = 0;  // e^2, 1 / (1 - e^2)
    bool binomial = false;  // e^2 small enough for the forward's series of 1 / sqrt(1 - e^2 sin^2 phi)
    Patch patch[2 * kHalfPatches + 1];
};

bool computeBasic(const ProjectionInputs& in, Constants& c, Ellipsoid& ell)
{
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const ParameterValues& p = in.p;
    c.arc = meridianSeries(ell);
    c.M0 = arcM(c.arc, p[1] * kRadPerDeg);
    c.invA = 1 / ell.a;
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    c.e2 = ell.e2;
    c.k1 = 1 / (1 - ell.e2);
    c.binomial = ell.e2 <= 0.0134;   // flattenings up to 1/150
    return true;
}

bool computeForward(Code, const ProjectionInputs& in, Constants& c)
{
    Ellipsoid ell;
    return computeBasic(in, c, ell);
}

bool computeInverse(Code, const ProjectionInputs& in, Constants& c)
{
    Ellipsoid ell;
    if (!computeBasic(in, c, ell))
        return false;
    const double quarter = arcM(c.arc, kHalfPi);
    for (int k = -kHalfPatches; k <= kHalfPatches; ++k) {
        const double M = c.M0 + k * kPatchStep * ell.a;
        if (!(std::fabs(M) < quarter))
            continue;
        // The centre is the arc of the parallel taken, so that the polynomials and the arc
        // of the forward agree.
        Patch& patch = c.patch[k + kHalfPatches];
        patch.phi = footpoint(c.arc, M);
        patch.centre = (arcM(c.arc, patch.phi) - c.M0) * c.invA;
        const Series latitude = latitudeOfArc(ell.e2, patch.phi);
        Series sinPhi, cosPhi;
        sinCosOf(patch.phi, latitude, sinPhi, cosPhi);
        const Series P = product(cosPhi, reciprocal(squareRoot(oneMinusE2Sin2(ell.e2, sinPhi))));
        Powers lat = powersOf(latitude, 1e-17);
        lat.c[0] = 0;
        patch.SP = pairOf(powersOf(sinPhi, 1e-17), powersOf(P, 1e-17));
        const Series Sp = derivative(sinPhi);
        patch.SpL = pairOf(powersOf(Sp, 1e-17), lat);
        patch.startSP = pairOf(powersOf(sinPhi, 1e-11, kStartTerms), powersOf(P, 1e-11, kStartTerms));
        const Powers startSp = powersOf(Sp, 1e-11, kStartTerms);
        patch.startSp = pairOf(startSp, startSp);
        patch.reach = std::min(std::min(patch.SP.reach, patch.SpL.reach), std::min(patch.startSP.reach, patch.startSp.reach));
    }
    return true;
}

// The inverse by the polynomials of the point's patch. With U = (M(phi) - M0) / a and v = x / a
// of the point, the arc w of the latitude sought solves, d = U - w,
//   F = S (v^2 + d^2) - 2 P d = 0,   S = sin phi, P = N cos phi / a,
// the parallel's circle through the point (smooth across the equator). Along the arc P' = -S,
// so S, S' and P give F and its derivatives. At d = 0 the quartic of F's Taylor series,
// reverted to its fourth order, gives d within 4e-9 rad over a country 40 degrees of
// longitude wide; one Halley step from there leaves less than 1e-17 rad where that step lies
// within 1e-6 rad (else false: the iteration takes the point). sin phi and 1 / P at the root
// follow from the step's to second order, and the longitude is lambda0 + (E / sin E) v / P,
// sin E = v S / P. False also outside the reach or near the poles.
[[gnu::always_inline]] inline bool polynomialInverse(const Constants& c, double v, double U, double& phi,
                                                     double& lambda)
{
    if (!(std::fabs(U) < kHalfPatches * kPatchStep))
        return false;
    // The nearest centre: the conversion truncates a positive number.
    const Patch& patch = c.patch[static_cast<int>(U * (1 / kPatchStep) + (kHalfPatches + 0.5))];
    const double t0 = U - patch.centre;
    if (!(std::fabs(t0) < patch.reach))
        return false;
    const double e2 = c.e2, v2 = v * v;
    // The start needs S, P and S' to 1e-11 only; those of the step enter F in products by v^2
    // and d, a tenth at most, so their constant terms need not come last.
    const PowersOfT T0 = powersOfT(t0);
    const DoublePair SP0 = evaluateWhole<kStartTerms>(patch.startSP, T0);
    const double S0 = SP0[0], P0 = SP0[1], S1 = evaluateWhole<kStartTerms>(patch.startSp, T0)[0];
    // The start's S'' to the order e^4, its third and fourth derivatives as on the sphere (-S'
    // and S): their shares in d are small.
    const double S2 = -S0 * c.k1 * (1 + 2 * e2 * (2 * P0 * P0 - S0 * S0));
    const double F0 = S0 * v2, F1 = -(S1 * v2 + 2 * P0), F2 = S2 * v2 * 0.5 - S0;
    const double F3 = S1 * v2 * (1.0 / 6), F4 = S0 * v2 * (1.0 / 24) + S2 * (1.0 / 6);
    // The reversion a + b2 a^2 + b3 a^3 + b4 a^4, a = -F0 / F1, as a (1 + F2 y + B3 y^2 - B4 y^3)
    // with y = F0 / F1^2: B3 and B4 are ready by the time the quotient is.
    const double B3 = 2 * F2 * F2 - F1 * F3, B4 = F2 * (5 * F1 * F3 - 5 * F2 * F2) - F4 * F1 * F1;
    const double inverse = 1 / F1;
    const double a = -F0 * inverse, y = F0 * inverse * inverse, yy = y * y;
    const double d = a * ((1 + F2 * y) + yy * (B3 - B4 * y));
    const double t1 = t0 - d;
    if (!(std::fabs(t1) < patch.reach))
        return false;
    // Halley's step in w at w0 = U - d; S'' there from the start's (within 1e-3: it enters the
    // step's third order only).
    const PowersOfT T1 = powersOfT(t1);
    const DoublePair SP1 = evaluateWhole(patch.SP, T1), SpL1 = evaluate(patch.SpL, T1);
    const double S = SP1[0], P = SP1[1], Sp = SpL1[0], L = SpL1[1];
    const double Spp = S2 + S1 * d;
    const double A = v2 + d * d;
    const double F = S * A - 2 * P * d;
    const double Fp = Sp * A + 2 * P;
    const double Fpp = Spp * A - 2 * (Sp * d + S);
    const double delta = 2 * F * Fp / (2 * Fp * Fp - F * Fpp);
    // The latitude's polynomial and 1 / P taken at w0 alongside the step and followed to the
    // root to second order, L' = (1 - e^2 S^2)^(3/2) / (1 - e^2), L'' = -3 e^2 S S' sqrt(1 - e^2
    // S^2) / (1 - e^2), P' = -S, P'' = -S'; sin phi likewise.
    const double invP = 1 / P;
    const double W = 1 - e2 * S * S, rootW = std::sqrt(W);
    const double L1 = W * rootW * c.k1, L2 = -3 * e2 * c.k1 * S * Sp * rootW;
    if (!(std::fabs(delta) <= 1e-6 && P > 0.05))
        return false;
    phi = (patch.phi + L) - delta * L1 + delta * delta * (0.5 * L2);
    const double h = delta * 0.5;
    const double eps = delta * (S - Sp * h) * invP;
    const double invPr = invP * (1 - eps * (1 - eps));
    const double Sr = S - delta * (Sp - Spp * h);
    const double vP = v * invPr;
    lambda = c.lambda0 + arcSineOverSine(vP * Sr) * vP;
    return true;
}

// Newton's iteration from a start near the root, for the points the polynomials do not take:
// the latitude and the longitude, false (error 104 set) where it does not settle.
[[gnu::noinline]] bool iteratedInverse(const Constants& constants, double x, double y, double& phi, double& lambda)
{
    const Constants* c = &constants;
    const MeridianSeries& s = c->arc;
    phi = 0;
    lambda = c->lambda0;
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
    return true;
}

}  // namespace

LM_CLONED bool geo2Polycon(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = projectionConstants(kept, 13, side, computeForward);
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
    const double z = Ep * Ep;
    const double M = arcM(s, phi, sinPhi, cosPhi) - c->M0;
    if (z <= 0.0625 && c->binomial) {
        // N cot phi sin E = N cos phi dl (sin E / E) and N cot phi (1 - cos E) = N cos phi dl E
        // (1 - cos E) / E^2, without a division by sin phi; 1 / sqrt(1 - u), u = e^2 sin^2 phi,
        // by its binomial series through u^8 (the rest below 3e-18 for flattenings up to 1/150).
        const double u = s.e2 * sinPhi * sinPhi, u2 = u * u, u4 = u2 * u2;
        const double R = 1 + u * (((0.5 + u * (3.0 / 8)) + u2 * (5.0 / 16 + u * (35.0 / 128))) +
                                  u4 * ((63.0 / 256 + u * (231.0 / 1024)) + u2 * (429.0 / 2048 + u * (6435.0 / 32768))));
        const double Nd = s.a * cosPhi * dl * R;
        const DoublePair SV = sinVersineSeries(z);
        return deliver(out, c->FE + Nd * SV[0], c->FN + M + (Nd * Ep) * SV[1], geo.h);
    }
    const double N1cot = s.a * cosPhi / (std::sqrt(1 - s.e2 * sinPhi * sinPhi) * sinPhi);
    double sinEp = 0, versEp = 0;   // sin Ep, 1 - cos Ep
    sinVersine(Ep, sinEp, versEp);
    return deliver(out, c->FE + N1cot * sinEp, c->FN + M + N1cot * versEp, geo.h);
}

LM_CLONED bool polycon2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = projectionConstants(kept, 13, side, computeInverse);
    if (!c)
        return false;
    const double x = in.x - c->FE, y = in.y - c->FN;
    double phi = 0, lambda = c->lambda0;
    if (std::fabs(y + c->M0) < 1) {   // on the equator
        lambda = c->lambda0 + x * c->invA;
    } else if (!polynomialInverse(*c, x * c->invA, y * c->invA, phi, lambda) &&
               !iteratedInverse(*c, x, y, phi, lambda)) {
        return false;
    }
    if (lambda > kPi)
        lambda -= 2 * kPi;
    else if (lambda < -kPi)
        lambda += 2 * kPi;
    lambda = lambda > kPi ? kPi : (lambda < -kPi ? -kPi : lambda);
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
