#include "projections/mercator.h"

#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double e = 0;
    bool sphere = false;
    double ak0 = 0, invAk0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
    ConformalSeries series;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(15, system, p) || !ellipsoidOf(reference, ell))
        return false;
    c.e = ell.e;
    c.sphere = ell.a == ell.b;
    c.ak0 = ell.a * p[4];
    c.invAk0 = 1 / c.ak0;
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    c.series = conformalSeries(ell);
    return true;
}

inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2Mercator(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    if (!(std::fabs(geo.y) < 90))
        return refusePoint();
    const double phi = geo.y * kRadPerDeg;
    // psi = ln tan(pi/4 + phi/2) + e/2 ln((1 - e sin phi) / (1 + e sin phi)) = -ln t(phi):
    // one sincos, log and artanh instead of tan, sin and two log. The sine and cosine by the
    // series of the latitude up to 1 rad, beyond by that of the colatitude (exact there).
    double sinPhi = 0, cosPhi = 0;
    if (std::fabs(phi) <= 1) {
        sinCos(phi, sinPhi, cosPhi);
    } else {
        sinCos((90 - std::fabs(geo.y)) * kRadPerDeg, cosPhi, sinPhi);
        sinPhi = std::copysign(sinPhi, geo.y);
    }
    const double psi = -logConformalT(c->sphere ? 0 : c->e, sinPhi, cosPhi);
    return deliver(out, c->FE + c->ak0 * longitudeDifference(geo.x, c->lambda0), c->FN + c->ak0 * psi, geo.h);
}

bool mercator2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double t = std::exp((c->FN - in.y) * c->invAk0);
    const double chi = kHalfPi - 2 * std::atan(t);
    const double phi = c->sphere ? chi : fromConformal(c->series, chi);
    return deliver(geo, (c->lambda0 + (in.x - c->FE) * c->invAk0) * kRho, phi * kRho, in.h);
}

}  // namespace lm
