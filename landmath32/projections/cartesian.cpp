#include "projections/cartesian.h"

#include "core/numeric.h"
#include "core/trig_series.h"
#include "datum/geocentric.h"
#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

inline const Ellipsoid* ellipsoidFor(Kept<Code, Ellipsoid>& kept, const Side& side)
{
    return kept.get(side.reference, [&](Ellipsoid& e) { return ellipsoidOf(side.reference, e); });
}

}  // namespace

bool geo2Cartesian(const Point& geo, Point& out, Side& side)
{
    static Kept<Code, Ellipsoid> kept;
    const Ellipsoid* ell = ellipsoidFor(kept, side);
    if (!ell)
        return false;
    if (!(geo.y >= -89 && geo.y <= 89)) {
        setLibError(7);
        return false;
    }
    double sinPhi = 0, cosPhi = 0, sinLambda = 0, cosLambda = 0;
    sinCosOfDegrees(geo.y, sinPhi, cosPhi);
    sinCosOfDegrees(geo.x, sinLambda, cosLambda);
    const double Nv = ell->a / std::sqrt(1 - ell->e2 * sinPhi * sinPhi);
    const double X = (Nv + geo.h) * cosPhi * cosLambda;
    const double Y = (Nv + geo.h) * cosPhi * sinLambda;
    const double Z = ((1 - ell->e2) * Nv + geo.h) * sinPhi;
    if (!(std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z)))
        return refusePoint();
    out = {X, Y, Z};
    return true;
}

bool cartesian2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<Code, LatitudeEllipsoid> kept;
    const LatitudeEllipsoid* ell = kept.get(side.reference, [&](LatitudeEllipsoid& l) {
        Ellipsoid e;
        if (!ellipsoidOf(side.reference, e))
            return false;
        l = latitudeEllipsoid(e.a, e.b);
        return true;
    });
    if (!ell)
        return false;
    const double X = in.x, Y = in.y, Z = in.h;
    const double p2 = X * X + Y * Y;
    const double p = std::sqrt(p2);
    if (p == 0) {
        // On the polar axis the pole is the nearest point of the ellipsoid.
        geo = {0, mathSign(Z) * 90, std::fabs(Z) - ell->b};
        return true;
    }
    // The datum step's latitude with the height (datum/geocentric.h), 30 passes at most where
    // it iterates.
    double num = 0, den = 1, h = 0;
    if (!geodeticLatitudeAndHeight(*ell, p2, p, Z, 30, num, den, h) || !std::isfinite(h))
        return refusePoint();
    double lambda = 0, phi = 0;
    arcTangent2Pair(Y, X, num, den, lambda, phi);
    geo = {lambda * kRho, phi * kRho, h};
    return true;
}

}  // namespace lm
