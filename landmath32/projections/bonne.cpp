#include "projections/bonne.h"

#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    double sign = 1;    // of the standard parallel
    double H = 0;       // a m1 / sin phi1
    double HM1 = 0;     // H + M(phi1)
    double lambda0 = 0;
    double FE = 0, FN = 0;
    double phi1 = 0;
    Powers rho;           // H + M(phi1) - M(phi) as a polynomial in phi - phi1
    Powers scale;         // a m(phi) / rho
    // Inverse: phi - phi1 and 1 / (a m(phi)) as polynomials in (M(phi) - M(phi1)) / a = (H -
    // rho) / a.
    Powers latitude, perParallel;
    double invA = 0;
};

bool compute(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double phi1 = p[1] * kRadPerDeg;
    if (!(std::fabs(p[1]) > 1e-9))
        return refuseParameters(system);
    c.arc = meridianSeries(ell);
    c.sign = mathSign(phi1);
    c.H = ell.a * parallelRadiusFactor(ell.e2, phi1) / std::sin(phi1);
    c.HM1 = c.H + arcM(c.arc, phi1);
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    // The parallel's radius and a m / rho about the standard parallel, where a system's area
    // lies: no sincos, root or division per point.
    c.phi1 = phi1;
    const Series rho = add(constantSeries(c.H), scaled(meridianArcAbout(ell.e2, phi1), -ell.a));
    Series sinPhi, cosPhi;
    sinCosAbout(phi1, sinPhi, cosPhi);
    const Series w = oneMinusE2Sin2(ell.e2, sinPhi);
    c.rho = powersOf(rho, 1e-17 * std::fabs(c.H));
    c.scale = powersOf(scaled(product(cosPhi, reciprocal(product(squareRoot(w), rho))), ell.a), 1e-17);
    c.rho.c[0] = c.H;
    c.invA = 1 / ell.a;
    const Series latitude = latitudeOfArc(ell.e2, phi1);
    Series sinLat, cosLat;
    sinCosOf(phi1, latitude, sinLat, cosLat);
    const Series wLat = oneMinusE2Sin2(ell.e2, sinLat);
    c.latitude = powersOf(latitude, 1e-17);
    c.perParallel = powersOf(scaled(product(squareRoot(wLat), reciprocal(cosLat)), c.invA), 1e-17 * c.invA);
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 13, side, compute);
}

}  // namespace

bool geo2Bonne(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double phi = geo.y * kRadPerDeg;
    const double dl = longitudeDifference(geo.x, c->lambda0);
    const double dPhi = phi - c->phi1;
    double rho = 0, Eb = 0;
    if (holds(c->rho, dPhi) && holds(c->scale, dPhi) && std::fabs(geo.y) <= 90) {
        // Near the standard parallel rho and a m / rho from their polynomials.
        const PowersOfT t = powersOfT(dPhi);
        rho = evaluate(c->rho, t);
        Eb = evaluate(c->scale, t) * dl;
    } else {
        double sinPhi = 0, cosPhi = 0;
        sinCos(phi, sinPhi, cosPhi);
        rho = c->HM1 - arcM(c->arc, phi, sinPhi, cosPhi);
        // E = a m dl / rho with m = cos phi / sqrt(1 - e^2 sin^2 phi): one quotient.
        Eb = c->arc.a * cosPhi * dl / (std::sqrt(1 - c->arc.e2 * sinPhi * sinPhi) * rho);
    }
    double sinEb = 0, versEb = 0;
    sinVersine(Eb, sinEb, versEb);   // a few hundredths of a radian over a country
    const double x = rho * sinEb;
    const double y = c->H - rho * (1 - versEb);
    if (side.mode == 2)
        return deliver(out, c->FE - x, c->FN - y, geo.h);
    return deliver(out, c->FE + x, c->FN + y, geo.h);
}

bool bonne2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const bool south = side.mode == 2;
    const double x = south ? c->FE - in.x : in.x - c->FE;
    const double y = c->H - (south ? c->FN - in.y : in.y - c->FN);
    const double rho = c->sign * std::sqrt(x * x + y * y);   // metres: no overflow to guard against
    // Near the standard parallel the latitude and 1 / (a m) from their polynomials, and the
    // angle at the cone's apex, a few hundredths of a radian over a country, by the arc
    // tangent's series.
    const double u = (c->H - rho) * c->invA;
    if (holds(c->latitude, u) && holds(c->perParallel, u) && c->sign * y > 0) {
        const PowersOfT t = powersOfT(u);
        const double phi = c->phi1 + change(c->latitude, t);
        if (std::fabs(phi) < 1.5)
            return deliver(geo, (c->lambda0 + rho * arcTangent(x / y) * evaluate(c->perParallel, t)) * kRho,
                           phi * kRho, in.h);
    }
    double sinPhi = 0, cosPhi = 0;
    const double phi = footpoint(c->arc, c->HM1 - rho, sinPhi, cosPhi);
    double lambda = c->lambda0;
    const double m = cosPhi / std::sqrt(1 - c->arc.e2 * sinPhi * sinPhi);
    if (std::fabs(cosPhi) > 1e-6) {
        // atan(x / (H - y)) taken in the quadrant of the parallel's circle (the same angle
        // within 90 degrees of the central meridian's image).
        lambda += rho * std::atan2(c->sign * x, c->sign * y) / (c->arc.a * m);
    }
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
