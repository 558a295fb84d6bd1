#include "projections/hotine.h"

#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double e = 0;
    double A = 0, B = 0, H = 0;
    double invB = 0, AoverB = 0, BoverA = 0;
    double sinG0 = 0, cosG0 = 0;        // gamma0
    double sinGc = 0, cosGc = 0;        // gammac
    double lambda0 = 0;
    double uc = 0;                      // type 6: u of the projection centre
    double FE = 0, FN = 0;
    ConformalSeries series;
    ConformalNear near;                 // at the centre's latitude
    double HNear = 0;                   // H / t(phic)^B
    double Bc = 0, sinBc = 0, cosBc = 0;   // B (lambdac - lambda0)
    double Buc = 0, sinBuc = 0, cosBuc = 0;   // B uc / A
    double HPow = 0;                    // H^(-1/B)
    double lambdaC = 0, phiC = 0;       // the projection centre
    // Forward: with L = ln Q = ln H + B psi, tanh L = S / T and 1 / cosh L = 1 / T as
    // polynomials in phi - phic.
    Powers tanhL, sechL;
    // Inverse: U at the centre and the latitude phi - phiU as a polynomial in (U - Uc) / (1 -
    // U Uc).
    double Uc = 0, phiU = 0;
    Powers latitude;
};

bool compute(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double e2 = ell.e2;
    const double lambdaC = p[0] * kRadPerDeg, phiC = p[1] * kRadPerDeg, alphaC = p[2] * kRadPerDeg;
    const double gammaC = p[3] * kRadPerDeg;
    const double sinC = std::sin(phiC), cosC = std::cos(phiC);
    c.e = ell.e;
    c.B = std::sqrt(1 + e2 * cosC * cosC * cosC * cosC / (1 - e2));
    c.A = ell.a * c.B * p[6] * std::sqrt(1 - e2) / (1 - e2 * sinC * sinC);
    const double D = c.B * std::sqrt(1 - e2) / (cosC * std::sqrt(1 - e2 * sinC * sinC));
    const double root = std::sqrt(mathMax(D * D, 1) - 1);
    const double F = D + mathSign(phiC) * root;
    c.H = F * std::pow(conformalT(ell.e, phiC), c.B);
    const double sinAlpha = std::sin(alphaC), cosAlpha = std::cos(alphaC);
    const double gamma0 = asinClamped(sinAlpha / D);
    // asin(G tan gamma0) with G = (F - 1/F) / 2 = sign(phic) root, taken as the arc tangent
    // of its sine over its cosine D |cos alphac| / sqrt(D^2 - sin^2 alphac): an initial
    // line near 90 degrees puts the asin argument at 1, where the asin loses half the digits.
    c.lambda0 = lambdaC - std::atan2(mathSign(phiC) * root * sinAlpha, D * std::fabs(cosAlpha)) / c.B;
    c.invB = 1 / c.B;
    c.AoverB = c.A / c.B;
    c.BoverA = c.B / c.A;
    // |cos alphac|, as in the standard formulation: with the cosine's own sign an initial
    // line between 90 and 270 degrees would put the centre half a turn of u away from the
    // false origin (the same value for azimuths below 90 degrees).
    c.uc = cosAlpha == 0 ? c.A * (lambdaC - c.lambda0)
                         : mathSign(phiC) * c.AoverB * std::atan(root / std::fabs(cosAlpha));
    c.sinG0 = std::sin(gamma0);
    c.cosG0 = std::cos(gamma0);
    c.sinGc = std::sin(gammaC);
    c.cosGc = std::cos(gammaC);
    c.FE = p[4];
    c.FN = p[5];
    c.series = conformalSeries(ell);
    c.near = conformalNear(ell.e, phiC);
    c.HNear = c.H * std::exp(-c.B * c.near.logT);
    c.Bc = c.B * (lambdaC - c.lambda0);
    c.sinBc = std::sin(c.Bc);
    c.cosBc = std::cos(c.Bc);
    c.Buc = c.BoverA * c.uc;
    c.sinBuc = std::sin(c.Buc);
    c.cosBuc = std::cos(c.Buc);
    c.HPow = std::pow(c.H, -c.invB);
    if (!(std::isfinite(c.H) && std::isfinite(c.lambda0) && std::isfinite(c.uc) && c.A != 0))
        return refuseParameters(system);
    c.lambdaC = lambdaC;
    c.phiC = phiC;
    // The near forms measure u's and the longitude's angles from the centre's, B uc / A and
    // -B (lambdac - lambda0), by the tangent of the difference: only while those lie within a
    // quarter turn, so that a difference within the arc tangent's half turn is the angle's.
    if (!(std::fabs(c.Buc) < 1.5 && std::fabs(c.Bc) < 1.5))
        return true;
    // Q = e^L = HNear e^(B (psi - psic)) about the centre's latitude.
    Series tanhL, sechL;
    tanhSechOfExp(scaled(exponential(scaled(isometricAbout(e2, phiC), c.B)), c.HNear), tanhL, sechL);
    c.tanhL = powersOf(tanhL, 1e-17);
    c.sechL = powersOf(sechL, 1e-17);
    // At the centre Q = 1 and B u / A = B uc / A: U = sin(B uc / A) cos gamma0; the isometric
    // latitude of U is (artanh U - ln H) / B.
    c.Uc = c.sinBuc * c.cosG0;
    const double psiU = (std::atanh(c.Uc) - std::log(c.H)) * c.invB;
    // artanh U - artanh Uc = artanh z, z = (U - Uc) / (1 - U Uc): in z the polynomial keeps its
    // reach wherever the centre lies (in U the pole's singularity lies 1 - |Uc| away).
    if (std::fabs(c.Uc) < 1 && latitudeOfIsometric(c.series, c.e, psiU, c.phiU))
        c.latitude = powersOf(latitudeOfIsometric(e2, c.phiU, scaled(artanhOf(variableSeries(0, 1)), c.invB)), 1e-17);
    return true;
}

// S = (Q - 1/Q) / 2 and T = (Q + 1/Q) / 2 times 2Q, and 2Q itself: U and the arc tangent's
// quotient each take one division, none in a row. Where Q^2 would leave the range, S, T and
// 1 themselves (the quotients are the same).
struct ScaledST {
    double q = 1, s = 0, t = 1;
};
ScaledST scaledST(double Q)
{
    if (!(Q > 1e-150 && Q < 1e150))
        return {1, (Q - 1 / Q) / 2, (Q + 1 / Q) / 2};
    return {2 * Q, Q * Q - 1, Q * Q + 1};
}

// sin x and cos x of x0 + (x - x0), x0 a reference angle with its sine and cosine, by the
// addition theorem with the series of sin and the versine of x - x0 where they hold (shorter
// than the series of x itself); beyond, by their series up to 1 rad and the library's.
void sinCosNear(double x, double x0, double sin0, double cos0, double& s, double& c)
{
    const double d = x - x0;
    if (std::fabs(d) <= 0.25) {
        double sinD = 0, versineD = 0;
        sinVersine(d, sinD, versineD);
        s = sin0 + (cos0 * sinD - sin0 * versineD);
        c = cos0 - (sin0 * sinD + cos0 * versineD);
    } else {
        sinCos(x, s, c);
    }
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 6, side, compute);
}

}  // namespace

bool geo2Hotine(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double phi = geo.y * kRadPerDeg;
    // sin and cos of B (lambda - lambda0), near the natural origin's or the centre's meridian
    // by series.
    const double Bdl = c->B * longitudeDifference(geo.x, c->lambda0);
    double V = 0, cosBdl = 0;
    sinCosNear(Bdl, c->Bc, c->sinBc, c->cosBc, V, cosBdl);
    const double dPhi = phi - c->phiC;
    if (holds(c->tanhL, dPhi) && holds(c->sechL, dPhi)) {
        // Near the centre's latitude S / T and 1 / T from their polynomials: U without a
        // division; u's angle from the centre's, B uc / A, by the arc tangent's series of the
        // difference's tangent.
        const PowersOfT t = powersOfT(dPhi);
        const double sOverT = evaluate(c->tanhL, t), qOverT = evaluate(c->sechL, t);
        const double U = sOverT * c->sinG0 - qOverT * V * c->cosG0;
        const double v = -c->AoverB * artanh(U);
        const double ahead = sOverT * c->cosG0 + qOverT * V * c->sinG0, across = qOverT * cosBdl;
        const double num = ahead * c->cosBuc - across * c->sinBuc, den = across * c->cosBuc + ahead * c->sinBuc;
        if (den > 0) {
            const double du = c->AoverB * arcTangent(num / den);
            const double u = side.mode != 2 ? du : c->uc + du;
            return deliver(out, v * c->cosGc + u * c->sinGc + c->FE, u * c->cosGc - v * c->sinGc + c->FN, geo.h);
        }
    }
    // H / t^B; near the centre's latitude by the series, without sincos, log and exp.
    double d = 0;
    const double Q = logConformalTNear(c->near, c->e, phi, d) && std::fabs(c->B * d) <= 0.25
                         ? c->HNear * expNearZero(-c->B * d)
                         : c->H * std::exp(-c->B * logConformalT(c->e, std::sin(phi), std::cos(phi)));
    const ScaledST st = scaledST(Q);
    const double U = (st.s * c->sinG0 - st.q * V * c->cosG0) / st.t;   // (S sin gamma0 - V cos gamma0) / T
    const double v = -c->AoverB * artanh(U);   // A ln((1 - U) / (1 + U)) / 2B
    // In its quadrant: with an initial line near 90 degrees the projection centre lies where
    // cos(B (lambda - lambda0)) changes its sign, and a plain arc tangent of the quotient
    // would jump by pi there. On the near side the arc tangent of the quotient is that
    // angle, and shorter than atan2.
    const double ahead = st.s * c->cosG0 + st.q * V * c->sinG0, across = st.q * cosBdl;
    double u = c->AoverB * (cosBdl > 0 ? std::atan(ahead / across) : std::atan2(ahead, across));
    if (side.mode != 2)
        u -= c->uc;
    return deliver(out, v * c->cosGc + u * c->sinGc + c->FE, u * c->cosGc - v * c->sinGc + c->FN, geo.h);
}

bool hotine2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double dE = in.x - c->FE, dN = in.y - c->FN;
    const double v = dE * c->cosGc - dN * c->sinGc;
    double u = dE * c->sinGc + dN * c->cosGc;
    if (side.mode != 2)
        u += c->uc;
    // Q by the exponential's series within 1600 km of the initial line.
    const ScaledST st = scaledST(expNearZero(-c->BoverA * v));
    // sin and cos of B u / A, near the natural origin or the centre by series.
    const double Bu = c->BoverA * u;
    double V = 0, cosBu = 0;
    sinCosNear(Bu, c->Buc, c->sinBuc, c->cosBuc, V, cosBu);
    const double U = (st.q * V * c->cosG0 + st.s * c->sinG0) / st.t;   // (V cos gamma0 + S sin gamma0) / T
    const double ahead = st.s * c->cosG0 - st.q * V * c->sinG0, across = st.q * cosBu;
    // Near the centre the latitude is the polynomial in (U - Uc) / (1 - U Uc), and the
    // longitude's angle the centre's, -B (lambdac - lambda0), and the arc tangent's series of
    // the difference's tangent.
    const double z = (U - c->Uc) / (1 - U * c->Uc);
    const double num = ahead * c->cosBc + across * c->sinBc, den = across * c->cosBc - ahead * c->sinBc;
    if (holds(c->latitude, z) && den > 0)
        return deliver(geo, (c->lambdaC - arcTangent(num / den) * c->invB) * kRho,
                       (c->phiU + change(c->latitude, powersOfT(z))) * kRho, in.h);
    // t = (H sqrt((1 - U) / (1 + U)))^(1/B), so the isometric latitude -ln t is (artanh U -
    // ln H) / B and e^-ln t = H^(-1/B) e^(artanh(U) / B): the conformal latitude's sine and
    // cosine from it, without sqrt, pow, the arc tangent's double angle and sincos. At the
    // poles (U = +-1, e^-ln t beyond squaring) the arc tangent of t.
    const double P = c->HPow * expNearZero(artanh(U) * c->invB);
    double phi = 0;
    if (P > 1e-150 && P < 1e150) {
        const Hyperbolic chi = hyperbolicOfExp(P);
        phi = fromConformal(c->series, std::atan(chi.sinh), chi.tanh, chi.sech);
    } else {
        const double t = std::pow(c->H / std::sqrt((1 + U) / (1 - U)), c->invB);
        phi = fromConformal(c->series, kHalfPi - 2 * std::atan(t));
    }
    const double lambda =
        c->lambda0 - (cosBu > 0 ? std::atan(ahead / across) : std::atan2(ahead, across)) * c->invB;
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
