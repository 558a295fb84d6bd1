#include "projections/lambert_conformal.h"

#include "core/cloned.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double e = 0;
    double n = 0, invN = 0;
    double aF = 0;        // a * F (times k0 for type 3)
    double invAF = 0;
    double r0 = 0;        // radius at the origin (type 3) or at the false origin (type 4)
    double lambda0 = 0;   // [rad]
    double FE = 0, FN = 0;
    ConformalSeries series;
    ConformalNear near;   // at the origin's latitude
    double aFNear = 0;    // aF t(phi1)^n there
    double psi0 = 0, expPsi0 = 0;   // the isometric latitude -ln(r0 / aF) / n of the radius r0
    double phiOrigin = 0;   // the latitude of the radius r0
    double invR0 = 0;
    Powers latitude;        // phi - phiOrigin as a polynomial in r / r0 - 1
    Powers radiusChange;    // r0 - r as a polynomial in phi - phiOrigin
};

bool finish(Code system, const Ellipsoid& ell, double n, double F, double phiOrigin, double tOrigin, double k0,
            double lambda0, double FE, double FN, Constants& c)
{
    if (!(std::fabs(n) > 1e-12) || !std::isfinite(F))
        return refuseParameters(system);
    c.e = ell.e;
    c.n = n;
    c.invN = 1 / n;
    c.aF = ell.a * F * k0;
    c.invAF = 1 / c.aF;
    c.r0 = c.aF * std::pow(tOrigin, n);
    c.lambda0 = lambda0;
    c.FE = FE;
    c.FN = FN;
    c.series = conformalSeries(ell);
    c.near = conformalNear(ell.e, phiOrigin);
    c.aFNear = c.aF * std::exp(n * c.near.logT);
    c.psi0 = -std::log(c.r0 * c.invAF) * c.invN;
    c.expPsi0 = std::exp(c.psi0);
    // psi - psi0 = -ln(r / r0) / n.
    c.phiOrigin = phiOrigin;
    c.invR0 = 1 / c.r0;
    c.latitude = powersOf(latitudeOfIsometric(ell.e2, phiOrigin, scaled(logarithm(variableSeries(1, 1)), -c.invN)), 1e-17);
    // r = r0 e^(-n (psi - psi0)).
    const Series r = scaled(exponential(scaled(isometricAbout(ell.e2, phiOrigin), -n)), c.r0);
    c.radiusChange = powersOf(add(constantSeries(c.r0), scaled(r, -1)), 1e-17 * std::fabs(c.r0));
    c.radiusChange.c[0] = 0;
    return true;
}

bool computeOne(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double phi0 = p[1] * kRadPerDeg;
    const double n = std::sin(phi0);
    const double t0 = conformalT(ell.e, phi0);
    const double F = parallelRadiusFactor(ell.e2, phi0) / (n * std::pow(t0, n));
    return finish(system, ell, n, F, phi0, t0, p[4], p[0] * kRadPerDeg, p[2], p[3], c);
}

bool computeTwo(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double phi1 = p[0] * kRadPerDeg, phi2 = p[1] * kRadPerDeg, phiF = p[3] * kRadPerDeg;
    const double m1 = parallelRadiusFactor(ell.e2, phi1), t1 = conformalT(ell.e, phi1);
    // Equal parallels: the quotient's limit, the cone tangent at phi1.
    const double n = phi1 == phi2 ? std::sin(phi1)
                                  : (std::log(m1) - std::log(parallelRadiusFactor(ell.e2, phi2))) /
                                        (std::log(t1) - std::log(conformalT(ell.e, phi2)));
    const double F = m1 / (n * std::pow(t1, n));
    return finish(system, ell, n, F, phiF, conformalT(ell.e, phiF), 1, p[2] * kRadPerDeg, p[4], p[5], c);
}

[[gnu::always_inline]] inline bool forward(const Constants& c, const Point& geo, Point& out)
{
    const double phi = geo.y * kRadPerDeg;
    const double theta = c.n * longitudeDifference(geo.x, c.lambda0);
    // sin theta and the versine 1 - cos theta by their series within 0.25 rad of the central
    // meridian: r0 - r cos theta = (r0 - r) + r (1 - cos theta).
    double sinTheta = 0, versine = 0;
    sinVersine(theta, sinTheta, versine);
    const double dPhi = phi - c.phiOrigin;
    if (holds(c.radiusChange, dPhi) && std::fabs(geo.y) <= 90) {
        // Near the origin's latitude r0 - r from its polynomial.
        const double change = evaluate(c.radiusChange, dPhi), r = c.r0 - change;
        return deliver(out, c.FE + r * sinTheta, c.FN + (change + r * versine), geo.h);
    }
    // aF t^n; near the origin's latitude by the series, without sincos, log and exp.
    double d = 0;
    const double r = logConformalTNear(c.near, c.e, phi, d) && std::fabs(c.n * d) <= 0.25
                         ? c.aFNear * expNearZero(c.n * d)
                         : c.aF * std::exp(c.n * logConformalT(c.e, std::sin(phi), std::cos(phi)));
    return deliver(out, c.FE + r * sinTheta, c.FN + ((c.r0 - r) + r * versine), geo.h);
}

[[gnu::always_inline]] inline bool inverse(const Constants& c, const Point& in, Point& geo, const char* routine)
{
    const double x = in.x - c.FE;
    const double y = c.r0 - (in.y - c.FN);
    // atan(x / y) taken in the quadrant of the cone (the same angle wherever |theta| < 90
    // degrees; the apex gives the central meridian); a few tenths of a radian at most over a
    // country, where the arc tangent's series takes it.
    const double sign = c.n < 0 ? -1 : 1;
    const double theta = sign * y > 0 ? arcTangent(x / y) : std::atan2(sign * x, sign * y);
    const double r = sign * std::sqrt(x * x + y * y);
    const double lambda = theta * c.invN + c.lambda0;
    // Near the radius r0 the latitude is the polynomial in r / r0 - 1.
    const double u = r * c.invR0 - 1;
    if (holds(c.latitude, u))
        return deliver(geo, lambda * kRho, (c.phiOrigin + change(c.latitude, powersOfT(u))) * kRho, in.h);
    // The passes phi' = pi/2 - 2 atan(t ((1 - e sin phi) / (1 + e sin phi))^(e/2)), t = (r /
    // aF)^(1/n), are phi' = gd(psi + e artanh(e sin phi)) of the isometric latitude psi = -ln
    // t: one log instead of the pow, and from the conformal latitude's series one pass of an
    // artanh and an expm1 instead of sin, pow and atan.
    // Near the radius r0, ln(r / r0) = 2 artanh((r - r0) / (r + r0)) by its series and e^psi
    // from e^psi0 by the exponential's series: no log and no exponential.
    double phi = 0;
    const double q = (r - c.r0) / (r + c.r0);
    const double dPsi = std::fabs(q) <= 0.125 ? -2 * artanh(q) * c.invN : 0;
    const bool settled = std::fabs(q) <= 0.125 && std::fabs(dPsi) <= 0.25
                             ? latitudeOfIsometric(c.series, c.e, c.psi0 + dPsi, hyperbolicOfExp(c.expPsi0 * expNearZero(dPsi)), phi)
                             : latitudeOfIsometric(c.series, c.e, -std::log(r * c.invAF) * c.invN, phi);
    if (!settled)
        return refuseIteration(routine);
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

using KeptConstants = KeptProjection<Constants>;

inline const Constants* one(KeptConstants& kept, const Side& side) { return projectionConstants(kept, 3, side, computeOne); }

inline const Constants* two(KeptConstants& kept, const Side& side) { return projectionConstants(kept, 4, side, computeTwo); }

}  // namespace

LM_CLONED bool geo2LambertOne(const Point& geo, Point& out, Side& side)
{
    static KeptConstants kept;
    const Constants* c = one(kept, side);
    return c && forward(*c, geo, out);
}

LM_CLONED bool lambertOne2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptConstants kept;
    const Constants* c = one(kept, side);
    return c && inverse(*c, in, geo, "lambertOne2Geo()");
}

LM_CLONED bool geo2LambertTwo(const Point& geo, Point& out, Side& side)
{
    static KeptConstants kept;
    const Constants* c = two(kept, side);
    return c && forward(*c, geo, out);
}

LM_CLONED bool lambertTwo2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptConstants kept;
    const Constants* c = two(kept, side);
    return c && inverse(*c, in, geo, "lambertTwo2Geo()");
}

LM_CLONED bool lambertShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    static Kept<CodePair, Origins> kept;
    return shiftFalseOrigin(kept, 3, lambertOne2Geo, 1, in, out, sourceSystem, targetSystem, targetReference);
}

}  // namespace lm
