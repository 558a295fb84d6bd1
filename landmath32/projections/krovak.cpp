#include "projections/krovak.h"

#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double e = 0;
    double B = 0, invB = 0;
    double t0 = 0;
    double n = 0, invN = 0;
    double r0 = 0;
    double lambdaO = 0;           // [rad]
    double sinAlpha = 0, cosAlpha = 0;
    double F1 = 0, F2 = 0;
    double t0InvB = 0;            // t0^(-1/B)
    double lnT0 = 0;              // ln t0
    ConformalSeries series;
    double b0 = 0;                // tan(pi/4 - phiP/2), the cone's radius r0 is r0 (b / b0)^n
    double phiC = 0, sinU0 = 0;   // the projection centre and its latitude U0 on the sphere
    SpherePolynomials sphere;     // sin U, cos U of phi - phiC and phi - phiC of sin U - sin U0
};

bool compute(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double e = ell.e, e2 = ell.e2;
    const double phiC = p[1] * kRadPerDeg, alpha = p[2] * kRadPerDeg, phiP = p[3] * kRadPerDeg;
    const double sinC = std::sin(phiC), cosC = std::cos(phiC);
    c.e = e;
    c.B = std::sqrt(1 + e2 * cosC * cosC * cosC * cosC / (1 - e2));
    c.invB = 1 / c.B;
    const double gamma0 = std::asin(sinC / c.B);
    c.t0 = std::tan(kQuarterPi + gamma0 / 2) * std::pow((1 + e * sinC) / (1 - e * sinC), e * c.B / 2) /
           std::pow(std::tan(kQuarterPi + phiC / 2), c.B);
    c.n = std::sin(phiP);
    if (!(std::fabs(c.n) > 1e-12))   // no cone on the equator
        return refuseParameters(system);
    c.invN = 1 / c.n;
    c.r0 = p[4] * ell.a * std::sqrt(1 - e2) / (1 - e2 * sinC * sinC) / std::tan(phiP);
    c.lnT0 = std::log(c.t0);
    c.lambdaO = p[0] * kRadPerDeg;
    c.sinAlpha = std::sin(alpha);
    c.cosAlpha = std::cos(alpha);
    c.F2 = p[5];
    c.F1 = p[6];
    c.t0InvB = std::pow(c.t0, -c.invB);
    c.series = conformalSeries(ell);
    c.b0 = 1 / std::tan(kQuarterPi + phiP / 2);
    // On the sphere ln tan(pi/4 + U/2) = artanh(sin U) = ln t0 + B psi, at the centre U0 =
    // gamma0.
    c.phiC = phiC;
    c.sinU0 = sinC / c.B;
    c.sphere = conformalSphereAbout(e2, phiC, c.B, c.sinU0, std::sqrt((1 - c.sinU0) * (1 + c.sinU0)));
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 5, side, compute);
}

}  // namespace

bool geo2Krovak(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    // U = 2 atan(t0 tan(pi/4 + phi/2)^B / ((1 + e sin phi) / (1 - e sin phi))^(eB/2)) - pi/2 is
    // the Gudermannian of ln t0 + B psi, psi = -ln t(phi) the isometric latitude: its sine
    // and cosine are tanh and 1 / cosh of it. And tan(pi/4 + T/2)^n = exp(n artanh(sin T)).
    // Logarithms, artanh and one expm1 instead of two tan, three pow, atan, asin and two
    // trigonometric calls.
    const double phi = geo.y * kRadPerDeg;
    double sinU = 0, cosU = 0;
    const double dPhi = phi - c->phiC;
    if (holds(c->sphere.sinChi, dPhi) && holds(c->sphere.cosChi, dPhi)) {
        // Near the centre's latitude sin U and cos U from their polynomials.
        const PowersOfT t = powersOfT(dPhi);
        sinU = evaluate(c->sphere.sinChi, t);
        cosU = evaluate(c->sphere.cosChi, t);
    } else {
        double sinPhi = 0, cosPhi = 0;
        sinCos(phi, sinPhi, cosPhi);
        const Hyperbolic w = hyperbolic(c->lnT0 - c->B * logConformalT(c->e, sinPhi, cosPhi));
        sinU = w.tanh;
        cosU = w.sech;
    }
    // V within a quarter radian of the origin's meridian over the two republics: the series of
    // its sine and versine.
    const double V = -c->B * longitudeDifference(geo.x, c->lambdaO);
    double sinV = 0, versineV = 0;
    sinVersine(V, sinV, versineV);
    double sinT = c->cosAlpha * sinU + c->sinAlpha * cosU * (1 - versineV);
    sinT = sinT > 1 ? 1 : (sinT < -1 ? -1 : sinT);
    const double cosT = std::sqrt((1 - sinT) * (1 + sinT));
    const double D = asinClamped(cosU * sinV / cosT);
    double sinTheta = 0, cosTheta = 0;
    sinCos(c->n * D, sinTheta, cosTheta);
    // r = r0 (b / b0)^n with b = tan(pi/4 - T/2) = cos T / (1 + sin T): r0 e^(2n artanh q), q = (b -
    // b0) / (b + b0), by the series of artanh and of the exponential near the pseudo standard
    // parallel, instead of the library's artanh and exponential.
    const double b0Side = c->b0 * (1 + sinT);
    const double r = c->r0 * expNearZero(2 * c->n * artanh((cosT - b0Side) / (cosT + b0Side)));
    return deliver(out, r * sinTheta + c->F1, r * cosTheta + c->F2, geo.h);
}

bool krovak2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double X = in.y - c->F2;
    if (X == 0)
        return refusePoint();
    const double Y = in.x - c->F1;
    double sinD = 0, cosD = 0;
    sinCos(std::atan(Y / X) * c->invN, sinD, cosD);
    // (b / b0) = (r / r0)^(1/n) with b = tan(pi/4 - T/2): b = b0 e^(2 artanh(q) / n), q = (r - r0) /
    // (r + r0), by the series near the pseudo standard parallel, and sin T = (1 - b^2) / (1 +
    // b^2), cos T = 2b / (1 + b^2): no pow, arc tangent or sincos.
    const double r = std::sqrt(X * X + Y * Y);
    const double b = c->b0 * expNearZero(2 * artanh((r - c->r0) / (r + c->r0)) * c->invN);
    const double b2 = b * b, inverse = 1 / (1 + b2);
    const double sinT = (1 - b2) * inverse, cosT = 2 * b * inverse;
    const double sinU = c->cosAlpha * sinT - c->sinAlpha * cosT * cosD;
    // V in its quadrant from cos U sin V and cos U cos V; a few tenths of a radian over the
    // two republics, where the arc tangent's series takes it.
    const double across = c->cosAlpha * cosT * cosD + c->sinAlpha * sinT;
    const double V = across > 0 ? arcTangent(cosT * sinD / across) : std::atan2(cosT * sinD, across);
    const double lambda = c->lambdaO - V * c->invB;
    // Near the centre the latitude is the polynomial in sin U - sin U0.
    const double dSinU = sinU - c->sinU0;
    if (holds(c->sphere.latitude, dSinU))
        return deliver(geo, lambda * kRho, (c->phiC + change(c->sphere.latitude, powersOfT(dSinU))) * kRho, in.h);
    const double U = asinClamped(sinU);
    const double k = c->t0InvB * std::pow(std::tan(U / 2 + kQuarterPi), c->invB);
    // The iteration solves tan(pi/4 + chi/2) = k for the conformal latitude chi; it starts
    // from chi's series (within 1e-11 rad of the root) rather than from U: two passes.
    double phi = fromConformal(c->series, 2 * std::atan(k) - kHalfPi);
    for (int pass = 0;; ++pass) {
        const double es = c->e * std::sin(phi);
        const double next = 2 * (std::atan(k * std::pow((1 + es) / (1 - es), c->e / 2)) - kQuarterPi);
        const bool settled = std::fabs(next - phi) <= 1e-13;
        phi = next;
        if (settled)
            break;
        if (pass == 100 || !std::isfinite(phi))   // settles in a handful of passes
            return refuseIteration("krovak2Geo()");
    }
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
