#include "projections/oblique_stereographic.h"

#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double e = 0;
    double nc = 0, invNc = 0;
    double lnK = 0;
    double sinChi0 = 0, cosChi0 = 0;
    double twoRk0 = 0;
    double lambda0 = 0, lambda0Deg = 0, phi0Deg = 0;
    double FE = 0, FN = 0;
    ConformalSeries series;
    ConformalNear near;   // at the origin's latitude
    double expW0 = 0;     // e^w there
    double invTwoRk0 = 0;
    double phi0 = 0;
    SpherePolynomials sphere;   // sin chi, cos chi of phi - phi0 and phi - phi0 of sin chi - sin chi0
};

// ln tan(pi/4 + phi/2) from sin and cos, finite at the poles.
double isometric(double s, double c) { return std::asinh(s / c); }

bool compute(Code, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double e2 = ell.e2, e = ell.e;
    const double phi0 = p[1] * kRadPerDeg;
    const double s = std::sin(phi0), cs = std::cos(phi0);
    const double w = 1 - e2 * s * s;
    const double R = ell.a * std::sqrt(1 - e2) / w;   // sqrt(rho0 N0)
    const double ep2cos2 = e2 / (1 - e2) * cs * cs;
    c.e = e;
    c.nc = std::sqrt(1 + ep2cos2 * cs * cs);
    c.invNc = 1 / c.nc;
    // sin chi0 = sin phi0 / nc; its cosine is cos phi0 sqrt(1 + e'^2 cos^2 phi0) / nc.
    const double chiCos = cs * std::sqrt(1 + ep2cos2);
    const double chi0 = std::atan2(s, chiCos);
    c.sinChi0 = std::sin(chi0);
    c.cosChi0 = std::cos(chi0);
    c.lnK = isometric(s, chiCos) - c.nc * (isometric(s, cs) - e * artanh(e * s));
    c.twoRk0 = 2 * R * p[4];
    c.lambda0 = p[0] * kRadPerDeg;
    c.lambda0Deg = p[0];
    c.phi0Deg = p[1];
    c.FE = p[2];
    c.FN = p[3];
    c.series = conformalSeries(ell);
    c.near = conformalNear(e, phi0);
    c.expW0 = std::exp(-c.nc * c.near.logT + c.lnK);
    c.invTwoRk0 = 1 / c.twoRk0;
    // artanh(sin chi) = nc psi + ln K.
    c.phi0 = phi0;
    c.sphere = conformalSphereAbout(e2, phi0, c.nc, c.sinChi0, c.cosChi0);
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 7, side, compute);
}

}  // namespace

bool geo2ObliqStereo(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double phi = geo.y * kRadPerDeg;
    // w = nc psi + ln K with psi = -ln t(phi) the isometric latitude (one log and one
    // artanh); the conformal latitude's sine and cosine are tanh w and 1 / cosh w, with E =
    // e^|w| and sigma its sign sigma (E^2 - 1) / D and 2E / D, D = E^2 + 1. D cancels
    // against B's: one division after the exponential instead of two in a row.
    // Near the origin's latitude e^w = e^w0 e^(-nc (ln t - ln t0)) by the series, without
    // sincos, log and exp; with P = e^w, sigma (E^2 - 1) = P^2 - 1 and 2E = 2P for either sign.
    double d = 0, sinChiD = 0, D = 0, twoE = 0;
    const double dPhi = phi - c->phi0;
    if (holds(c->sphere.sinChi, dPhi) && holds(c->sphere.cosChi, dPhi) && std::fabs(geo.y) <= 90) {
        // Near the origin's latitude chi's sine and cosine from their polynomials (D = 1).
        const PowersOfT t = powersOfT(dPhi);
        sinChiD = evaluate(c->sphere.sinChi, t);
        twoE = evaluate(c->sphere.cosChi, t);
        D = 1;
    } else if (logConformalTNear(c->near, c->e, phi, d) && std::fabs(c->nc * d) <= 0.25) {
        const double P = c->expW0 * expNearZero(-c->nc * d), P2 = P * P;
        sinChiD = P2 - 1;
        D = P2 + 1;
        twoE = 2 * P;
    } else {
        const double w = -c->nc * logConformalT(c->e, std::sin(phi), std::cos(phi)) + c->lnK;
        const double m = expm1OfAbs(w);
        twoE = 2 * (m + 1);
        sinChiD = std::copysign(m * (m + 2), w);   // tanh w, times D
        D = m * (m + 2) + 2;
    }
    const double L = c->nc * longitudeDifference(geo.x, c->lambda0);
    double sinL = 0, versineL = 0;
    sinVersine(L, sinL, versineL);   // by their series within 0.25 rad of the central meridian
    const double cosL = 1 - versineL;
    const double BD = D + sinChiD * c->sinChi0 + twoE * c->cosChi0 * cosL;   // B times D
    const double scale = c->twoRk0 / BD;
    return deliver(out, c->FE + scale * twoE * sinL,
                   c->FN + scale * (sinChiD * c->cosChi0 - twoE * c->sinChi0 * cosL), geo.h);
}

bool obliqStereo2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double dE = in.x - c->FE, dN = in.y - c->FN;
    if (dE == 0 && dN == 0) {
        geo = {c->lambda0Deg, c->phi0Deg, in.h};
        return true;
    }
    // With rho = r / 2Rk0 = tan(g / 2), sin g = 2 rho / (1 + rho^2) and cos g = (1 - rho^2) / (1 +
    // rho^2): with a, b = dE, dN / 2Rk0 the sine of chi is ((1 - rho^2) sin chi0 + 2 b cos chi0) /
    // (1 + rho^2), its change from sin chi0 2 (b cos chi0 - rho^2 sin chi0) / (1 + rho^2) without
    // the difference's cancellation, and no arc tangent, root or sincos.
    const double a = dE * c->invTwoRk0, b = dN * c->invTwoRk0;
    const double rho2 = a * a + b * b;
    const double dSinChi = 2 * (b * c->cosChi0 - rho2 * c->sinChi0) / (1 + rho2);
    const double sinChi = c->sinChi0 + dSinChi;
    // The spherical longitude in its quadrant, the same angle's sine and cosine times (1 +
    // rho^2) / r: defined at the poles of the sphere too; within a quarter radian of the
    // central meridian the arc tangent's series.
    const double across = (1 - rho2) * c->cosChi0 - 2 * b * c->sinChi0;
    const double L = across > 0 ? arcTangent(2 * a / across) : std::atan2(2 * a, across);
    const double lon = (L * c->invNc + c->lambda0) * kRho;
    // Near the origin the latitude is the polynomial in sin chi - sin chi0.
    if (holds(c->sphere.latitude, dSinChi))
        return deliver(geo, lon, (c->phi0 + change(c->sphere.latitude, powersOfT(dSinChi))) * kRho, in.h);
    const double clamped = sinChi > 1 ? 1 : (sinChi < -1 ? -1 : sinChi);
    const double psi = (mathArtanh(clamped) - c->lnK) * c->invNc;
    // From the conformal latitude's series (within 1e-11 rad of the root) rather than from
    // the conformal latitude itself: one or two passes instead of four.
    double phi = fromConformal(c->series, 2 * std::atan(std::exp(psi)) - kHalfPi);
    for (int pass = 0;; ++pass) {
        const double es = c->e * std::sin(phi);
        const double next = 2 * std::atan(std::exp(psi + c->e / 2 * std::log((1 + es) / (1 - es)))) - kHalfPi;
        const bool settled = std::fabs(next - phi) <= 1e-10;
        phi = next;
        if (settled)
            break;
        if (pass == 100 || !std::isfinite(phi))   // settles in a handful of passes
            return refuseIteration("obliqStereo2Geo()");
    }
    return deliver(geo, lon, phi * kRho, in.h);
}

}  // namespace lm
