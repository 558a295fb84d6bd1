#include "projections/equidistant_cylindrical.h"

#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double R = 0;
    double Rcos = 0;   // R cos phi1
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(12, system, p) || !ellipsoidOf(reference, ell))
        return false;
    if (!(std::fabs(p[1]) < 90))   // no parallel of that latitude has a length
        return refuseParameters(system);
    const double phi1 = p[1] * kRadPerDeg;
    const double s = std::sin(phi1);
    c.R = ell.a * std::sqrt(1 - ell.e2) / (1 - ell.e2 * s * s);
    c.Rcos = c.R * std::cos(phi1);
    c.lambda0 = p[0] * kRadPerDeg;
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
    return deliver(out, c->FE + c->Rcos * longitudeDifference(geo.x, c->lambda0), c->FN + c->R * geo.y * kRadPerDeg, geo.h);
}

bool equiCyl2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    return deliver(geo, (c->lambda0 + (in.x - c->FE) / c->Rcos) * kRho, (in.y - c->FN) / c->R * kRho, in.h);
}

}  // namespace lm
