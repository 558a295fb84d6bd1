/*
 * Turns degrees into metres and back with one constant factor per axis, so longitude and latitude
 * never mix. The factors come from the catalogue's parameters and the reference's ellipsoid, and
 * each direction keeps its own set under the pair of system and reference. If they cannot be
 * computed, the conversion returns false before it delivers a point.
 */
#include "projections/equidistant_cylindrical.h"

#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double R = 0;
    double Rcos = 0;   // R cos phi1
    // The inverse's degrees per metre, 1 / R and 1 / (R cos phi1), and the central meridian in
    // degrees: products instead of quotients.
    double latPerMetre = 0, lonPerMetre = 0;
    double lambda0Deg = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(12, system, p) || !ellipsoidOf(reference, ell))
        return false;
    // Written as a negation so that a NaN latitude is refused too; at 90 degrees cos phi1 would
    // vanish and lonPerMetre blow up.
    if (!(std::fabs(p[1]) < 90))   // no parallel of that latitude has a length
        return refuseParameters(system);
    const double phi1 = p[1] * kRadPerDeg;
    const double s = std::sin(phi1);
    // The geometric mean of the ellipsoid's two radii of curvature at phi1; for phi1 = 0 it equals
    // the semi-minor axis.
    c.R = ell.a * std::sqrt(1 - ell.e2) / (1 - ell.e2 * s * s);
    c.Rcos = c.R * std::cos(phi1);
    c.lambda0 = p[0] * kRadPerDeg;
    c.latPerMetre = kRho / c.R;
    c.lonPerMetre = kRho / c.Rcos;
    c.lambda0Deg = c.lambda0 * kRho;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2EquiCyl(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    // The longitude goes in as degrees but the central meridian as radians.
    return deliver(out, c->FE + c->Rcos * longitudeDifference(geo.x, c->lambda0), c->FN + c->R * geo.y * kRadPerDeg, geo.h);
}

bool equiCyl2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    return deliver(geo, c->lambda0Deg + (in.x - c->FE) * c->lonPerMetre, (in.y - c->FN) * c->latPerMetre, in.h);
}

}  // namespace lm
