#include "projections/cassini.h"

#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    double ep2 = 0;   // e^2 / (1 - e^2)
    double M0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(9, system, p) || !ellipsoidOf(reference, ell))
        return false;
    c.arc = meridianSeries(ell);
    c.ep2 = ell.e2 / (1 - ell.e2);
    c.M0 = arcM(c.arc, p[1] * kRadPerDeg);
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2Cassini(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const MeridianSeries& s = c->arc;
    const double phi = geo.y * kRadPerDeg;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = sinPhi / cosPhi;
    const double N = s.a / std::sqrt(1 - s.e2 * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = c->ep2 * cosPhi * cosPhi;
    const double A = longitudeDifference(geo.x, c->lambda0) * cosPhi;
    const double A2 = A * A;
    const double x = N * (A - T * A * A2 / 6 - (8 - T + 8 * C) * T * A * A2 * A2 / 120);
    const double y = arcM(s, phi) - c->M0 + N * tanPhi * (A2 / 2 + (5 - T + 6 * C) * A2 * A2 / 24);
    return deliver(out, side.mode == 2 ? c->FE - x : c->FE + x, c->FN + y, geo.h);
}

bool cassini2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const MeridianSeries& s = c->arc;
    const double phi1 = footpoint(s, c->M0 + (in.y - c->FN));
    const double sin1 = std::sin(phi1), cos1 = std::cos(phi1), tan1 = sin1 / cos1;
    const double T1 = tan1 * tan1;
    const double w = 1 - s.e2 * sin1 * sin1;
    const double N1 = s.a / std::sqrt(w);
    const double R1 = s.a * (1 - s.e2) / (w * std::sqrt(w));
    const double x = side.mode == 2 ? c->FE - in.x : in.x - c->FE;
    const double D = x / N1;
    const double D2 = D * D;
    const double lat = phi1 - (N1 * tan1 / R1) * (D2 / 2 - (1 + 3 * T1) * D2 * D2 / 24);
    const double lon = c->lambda0 + (D - T1 * D * D2 / 3 + (1 + 3 * T1) * T1 * D * D2 * D2 / 15) / cos1;
    return deliver(geo, lon * kRho, lat * kRho, in.h);
}

bool cassiniShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    // The area check inverts the shifted point in the target's own direction of the
    // easting: a westward target (type 113) read eastward would check the mirror image.
    int targetMode = 1;
    if (state().areaChecks) {
        struct TargetType {
            int mode = 1;
        };
        static Kept<Code, TargetType> keptType;
        const TargetType* t = keptType.get(targetSystem, [&](TargetType& d) {
            Code type = 0;
            if (!catalogue().projectionType(targetSystem, type))
                return false;
            d.mode = type == 113 ? 2 : 1;
            return true;
        });
        if (!t)
            return false;
        targetMode = t->mode;
    }
    static Kept<CodePair, Origins> kept;
    return shiftFalseOrigin(kept, 9, cassini2Geo, targetMode, in, out, sourceSystem, targetSystem, targetReference);
}

}  // namespace lm
