#include "projections/cartesian.h"

#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

const Ellipsoid* ellipsoidFor(Kept<Code, Ellipsoid>& kept, const Side& side)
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
    const double phi = geo.y * kRadPerDeg, lambda = geo.x * kRadPerDeg;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double Nv = ell->a / std::sqrt(1 - ell->e2 * sinPhi * sinPhi);
    const double X = (Nv + geo.h) * cosPhi * std::cos(lambda);
    const double Y = (Nv + geo.h) * cosPhi * std::sin(lambda);
    const double Z = ((1 - ell->e2) * Nv + geo.h) * sinPhi;
    if (!(std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z)))
        return refusePoint();
    out = {X, Y, Z};
    return true;
}

bool cartesian2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<Code, Ellipsoid> kept;
    const Ellipsoid* ell = ellipsoidFor(kept, side);
    if (!ell)
        return false;
    const double X = in.x, Y = in.y, Z = in.h;
    const double p = std::hypot(X, Y);
    if (p == 0) {
        // On the polar axis the pole is the nearest point of the ellipsoid.
        geo = {0, mathSign(Z) * 90, std::fabs(Z) - ell->b};
        return true;
    }
    const double lambda = std::atan2(Y, X);
    // The iteration runs from Bowring's estimate, within 1e-15 rad of the root on the
    // earth's ellipsoids, instead of the geocentric latitude: one or two passes, where
    // the geocentric start needs six, and the height of the last pass is that much closer.
    const double a = ell->a, b = ell->b;
    const double theta = std::atan2(Z * a, p * b);
    const double st = std::sin(theta), ct = std::cos(theta);
    double phi = std::atan2(Z + ell->e2 / (1 - ell->e2) * b * st * st * st, p - ell->e2 * a * ct * ct * ct), h = 0;
    for (int pass = 0;; ++pass) {
        if (pass == 30)
            return refusePoint();
        const double sinPhi = std::sin(phi);
        const double Nv = ell->a / std::sqrt(1 - ell->e2 * sinPhi * sinPhi);
        h = p / std::cos(phi) - Nv;
        const double next = std::atan2(Z / p, 1 - ell->e2 * Nv / (Nv + h));
        const bool settled = std::fabs(next - phi) <= 1e-12;
        phi = next;
        if (settled)
            break;
    }
    if (!std::isfinite(h))
        return refusePoint();
    geo = {lambda * kRho, phi * kRho, h};
    return true;
}

}  // namespace lm
