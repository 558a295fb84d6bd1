/*
 * Converts between geographic degrees and single-zone transverse Mercator metres, and moves
 * coordinates directly from one system to another by exchanging false origins. Catalogue
 * parameters and ellipsoid axes become a set of constants kept per system and reference. The
 * series does the curved part; the code around it applies the central meridian, the false origin
 * and the direction of the axes. The direct shift runs the inverse just for the area check, which
 * needs a geographic position.
 */
#include "projections/transverse_mercator.h"

#include "area/area_check.h"
#include "catalogue/catalogue.h"
#include "core/cloned.h"
#include "frame/kept.h"
#include "projections/tm_series.h"

namespace lm {
namespace {

struct Constants {
    TmSeries series;
    double lambda0Deg = 0;   // central meridian [deg]
    double lambda0 = 0;      // [rad]
    double FE = 0, FN = 0;
    double G0 = 0;           // meridian arc at the latitude of origin
    double k0G0 = 0;         // k0 * G0
};


bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    if (!catalogue().projectionParameters(1, system, p))
        return false;
    double a = 0, b = 0;
    if (!catalogue().ellipsoidAxes(reference, a, b))
        return false;
    tmSeries(a, b, p[4], c.series);
    c.lambda0Deg = p[0];
    c.lambda0 = p[0] / kRho;
    const double phi0 = p[1] / kRho;
    c.FE = p[2];
    c.FN = p[3];
    // The arc needs the series built above; an origin on the equator skips it because its arc is
    // zero. The forward takes G0 unscaled, the inverse takes k0G0, since tmInverse expects an arc
    // that still carries the scale factor.
    c.G0 = phi0 == 0 ? 0 : meridianArc(c.series, phi0);
    c.k0G0 = p[4] * c.G0;
    return true;
}
// The forward and the inverse keep their constants apart.
inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference},
                    [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

LM_CLONED bool geo2TransMerc(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    double x = 0, y = 0;
    tmForward(c->series, c->G0, geo.y * kRadPerDeg, geo.x * kRadPerDeg - c->lambda0, x, y);
    if (side.mode == 2) {
        out = {c->FE - x, c->FN - y, geo.h};
    } else {
        out = {c->FE + x, c->FN + y, geo.h};
    }
    return true;
}

LM_CLONED bool transMerc2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const bool south = side.mode == 2;
    // Solves the forward's mirrored axes for x: there the easting was FE - x. With FE = 500000, an
    // easting of 498000 gives x = 2000, a point east of the central meridian.
    const double x = south ? c->FE - in.x : in.x - c->FE;
    const double arc = (south ? c->FN - in.y : in.y - c->FN) + c->k0G0;
    double dlambda = 0, phi = 0;
    tmInverse(c->series, x, arc, dlambda, phi);
    double lon = c->lambda0Deg + dlambda * kRho;
    // Central meridian 177 plus a difference of 5 gives 182, returned as -178.
    if (lon > 180)
        lon -= 360;
    geo = {lon, phi * kRho, in.h};
    return true;
}

LM_CLONED bool transMercShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    // Work on a copy, so that a failed area check leaves out untouched.
    Point shifted = in;
    if (sourceSystem != targetSystem) {
        struct Origins {
            double sourceFE = 0, sourceFN = 0, targetFE = 0, targetFN = 0;
        };
        static Kept<CodePair, Origins> kept;
        const Origins* o = kept.get({sourceSystem, targetSystem}, [&](Origins& d) {
            ParameterValues s, t;
            if (!catalogue().projectionParameters(1, sourceSystem, s) ||
                !catalogue().projectionParameters(1, targetSystem, t))
                return false;
            d = {s[2], s[3], t[2], t[3]};
            return true;
        });
        if (!o)
            return false;
        shifted.x = in.x - o->sourceFE + o->targetFE;
        shifted.y = in.y - o->sourceFN + o->targetFN;
    }
    if (state().areaChecks) {
        Side target{targetSystem, targetReference, 1};
        Point geo;
        if (!transMerc2Geo(shifted, geo, target) || !checkTargetArea(geo.x, geo.y, targetSystem))
            return false;
    }
    out = shifted;
    return true;
}

}  // namespace lm
