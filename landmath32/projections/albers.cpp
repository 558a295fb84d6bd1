#include "projections/albers.h"

#include "core/cloned.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    Ellipsoid ell;
    double n = 0, invN = 0;
    double C = 0;
    double rho0 = 0;
    double aOverN = 0;   // a / n
    double invQP = 0;    // 1 / q(90 deg)
    double lambda0 = 0;
    double FE = 0, FN = 0;
    AuthalicSeries series;
    AuthalicPowers powers;   // -n q
    double phiM = 0;         // halfway between the standard parallels
    Powers radius2;          // C - n q as a polynomial in phi - phiM: (rho n / a)^2
};

bool compute(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    if (!ellipsoidOfAxes(in.a, in.b, c.ell))
        return false;
    const double phi1 = p[0] * kRadPerDeg, phi2 = p[1] * kRadPerDeg, phi0 = p[3] * kRadPerDeg;
    const double m1 = parallelRadiusFactor(c.ell.e2, phi1), m2 = parallelRadiusFactor(c.ell.e2, phi2);
    const double q1 = authalicQ(c.ell, phi1), q2 = authalicQ(c.ell, phi2);
    // Equal parallels: the quotient's limit, the cone tangent at phi1.
    c.n = phi1 == phi2 ? std::sin(phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
    if (!(std::fabs(c.n) > 1e-12))
        return refuseParameters(system);
    c.invN = 1 / c.n;
    c.C = m1 * m1 + c.n * q1;
    c.aOverN = c.ell.a / c.n;
    c.rho0 = c.aOverN * std::sqrt(c.C - c.n * authalicQ(c.ell, phi0));
    if (!std::isfinite(c.rho0))   // the origin lies beyond the pole of the cone
        return refuseParameters(system);
    c.invQP = 1 / authalicQ(c.ell, kHalfPi);
    c.lambda0 = p[2] * kRadPerDeg;
    c.FE = p[4];
    c.FN = p[5];
    c.series = authalicSeries(c.ell);
    c.powers = authalicPowers(c.ell, -c.n);
    // The cone's squared radius about the middle of the standard parallels, where a system's
    // area lies: no sine and no series in sin^2 phi per point.
    c.phiM = (phi1 + phi2) / 2;
    c.radius2 = powersOf(add(constantSeries(c.C), scaled(authalicQAbout(c.ell.e2, c.phiM), -c.n)), 1e-17);
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 14, side, compute);
}

}  // namespace

LM_CLONED bool geo2Albers(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double theta = c->n * longitudeDifference(geo.x, c->lambda0);
    const double phi = geo.y * kRadPerDeg;
    const double dPhi = phi - c->phiM;
    double radius2 = 0;
    if (holds(c->radius2, dPhi) && std::fabs(geo.y) <= 90) {
        radius2 = evaluate(c->radius2, dPhi);
    } else {
        // -n q by its power series: no division on the chain to the root.
        radius2 = c->C + (c->powers.valid ? scaledAuthalicQ(c->powers, std::sin(phi)) : -c->n * authalicQ(c->ell, phi));
    }
    const double rho = c->aOverN * std::sqrt(radius2);
    double sinTheta = 0, cosTheta = 0;
    sinCos(theta, sinTheta, cosTheta);
    return deliver(out, c->FE + rho * sinTheta, c->FN + c->rho0 - rho * cosTheta, geo.h);
}

LM_CLONED bool albers2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double x = in.x - c->FE;
    const double y = c->rho0 - (in.y - c->FN);
    // atan(x / y) taken in the quadrant of the cone (the same angle wherever |theta| < 90
    // degrees; the apex gives the central meridian).
    const double sign = c->n < 0 ? -1 : 1;
    const double theta = std::atan2(sign * x, sign * y);
    const double rho2 = x * x + y * y;
    const double q = (c->C - rho2 * c->n * c->n / (c->ell.a * c->ell.a)) * c->invN;
    // beta's sine is the quotient itself and its cosine sqrt((1 - s)(1 + s)), 1 - s exact
    // where it matters: no sincos of beta for the series.
    const double quotient = q * c->invQP;
    const double sinBeta = quotient > 1 ? 1 : (quotient < -1 ? -1 : quotient);
    const double cosBeta = std::sqrt((1 - sinBeta) * (1 + sinBeta));
    const double beta = std::asin(sinBeta);
    return deliver(geo, (theta * c->invN + c->lambda0) * kRho, fromAuthalic(c->series, beta, sinBeta, cosBeta) * kRho,
                   in.h);
}

}  // namespace lm
