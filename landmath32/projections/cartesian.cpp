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

namespace {

Kept<Code, LatitudeEllipsoid> keptLatitudeEllipsoid;

// Every point by the road of the datum step; cartesian2Geo below takes the usual ones in
// its own line and hands this the rest, so that its own holds no call but this one, as its
// last step, and saves no registers.
[[gnu::noinline]] bool cartesian2GeoFull(const Point& in, Point& geo, Side& side)
{
    const LatitudeEllipsoid* ell = keptLatitudeEllipsoid.get(side.reference, [&](LatitudeEllipsoid& l) {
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

}  // namespace

bool cartesian2Geo(const Point& in, Point& geo, Side& side)
{
    // The kept ellipsoid, off the axis, in the closed form's reach, with a finite height and
    // both arc tangents at once.
    const LatitudeEllipsoid* ell = keptLatitudeEllipsoid.held(side.reference);
    const double X = in.x, Y = in.y, Z = in.h;
    const double p2 = X * X + Y * Y;
    const double p = std::sqrt(p2);
    if (!ell || !(p != 0 && latitudeInClosedForm(*ell, p2 + Z * Z)))
        return cartesian2GeoFull(in, geo, side);
    double N = 0, D = 0, num = 0, den = 1, h = 0, lambda = 0, start = 0;
    geodeticLatitudeAndHeightClosed(*ell, p2, p, Z, N, D, num, den, h);
    // The arc tangent of the start N / D (D > 0 in the reach), which does not wait for the
    // Newton step's root, and the step as an angle: atan(num / den) - atan(N / D) =
    // atan((num D - N den) / (den D + num N)), whose argument is below 1e-8 (its cube below
    // 1e-24, and the difference's rounding below 1e-18 rad).
    if (!std::isfinite(h) || !arcTangent2PairAtOnce(Y, X, N, D, lambda, start))
        return cartesian2GeoFull(in, geo, side);
    const double phi = start + (num * D - N * den) / (den * D + num * N);
    geo = {lambda * kRho, phi * kRho, h};
    return true;
}

}  // namespace lm
