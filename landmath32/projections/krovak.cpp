#include "projections/krovak.h"

#include "frame/kept.h"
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
    double tanP = 0;              // tan(pi/4 + phiP/2)
    double r0TanPn = 0;           // r0 * tan(pi/4 + phiP/2)^n
    double F1 = 0, F2 = 0;
    double t0InvB = 0;            // t0^(-1/B)
    double lnT0 = 0;              // ln t0
    ConformalSeries series;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(5, system, p) || !ellipsoidOf(reference, ell))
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
    c.tanP = std::tan(kQuarterPi + phiP / 2);
    c.r0TanPn = c.r0 * std::pow(c.tanP, c.n);
    c.F2 = p[5];
    c.F1 = p[6];
    c.t0InvB = std::pow(c.t0, -c.invB);
    c.series = conformalSeries(ell);
    return true;
}

inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2Krovak(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    // U = 2 atan(t0 tan(pi/4 + phi/2)^B / ((1 + e sin phi) / (1 - e sin phi))^(eB/2)) - pi/2 is
    // the Gudermannian of ln t0 + B psi, psi = -ln t(phi) the isometric latitude: its sine
    // and cosine are tanh and 1 / cosh of it. And tan(pi/4 + T/2)^n = exp(n artanh(sin T)).
    // Logarithms, artanh and one expm1 instead of two tan, three pow, atan, asin and two
    // trigonometric calls.
    const double phi = geo.y * kRadPerDeg;
    double sinPhi = 0, cosPhi = 0;
    sinCos(phi, sinPhi, cosPhi);
    const Hyperbolic w = hyperbolic(c->lnT0 - c->B * logConformalT(c->e, sinPhi, cosPhi));
    const double sinU = w.tanh, cosU = w.sech;
    const double V = -c->B * longitudeDifference(geo.x, c->lambdaO);
    double sinT = c->cosAlpha * sinU + c->sinAlpha * cosU * std::cos(V);
    sinT = sinT > 1 ? 1 : (sinT < -1 ? -1 : sinT);
    const double cosT = std::sqrt((1 - sinT) * (1 + sinT));
    const double D = asinClamped(cosU * std::sin(V) / cosT);
    const double theta = c->n * D;
    const double r = c->r0TanPn * std::exp(-c->n * std::atanh(sinT));
    return deliver(out, r * std::sin(theta) + c->F1, r * std::cos(theta) + c->F2, geo.h);
}

bool krovak2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double X = in.y - c->F2;
    if (X == 0)
        return refusePoint();
    const double Y = in.x - c->F1;
    const double D = std::atan(Y / X) * c->invN;
    const double r = std::sqrt(X * X + Y * Y);
    const double T = 2 * (std::atan(std::pow(c->r0 / r, c->invN) * c->tanP) - kQuarterPi);
    double sinT = 0, cosT = 0;
    sinCos(T, sinT, cosT);
    const double U = asinClamped(c->cosAlpha * sinT - c->sinAlpha * cosT * std::cos(D));
    const double V = asinClamped(cosT * std::sin(D) / std::cos(U));
    const double lambda = c->lambdaO - V * c->invB;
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
