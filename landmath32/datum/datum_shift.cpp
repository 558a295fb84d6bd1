#include "datum/datum_shift.h"

#include "catalogue/catalogue.h"
#include "core/cloned.h"
#include "datum/geocentric.h"
#include "frame/kept.h"

#include <cmath>

namespace lm {
namespace {

struct Constants {
    double a1 = 0, e1 = 0;   // source ellipsoid: semi-major axis, eccentricity squared
    LatitudeEllipsoid target;
    double dX = 0, dY = 0, dZ = 0;
    double m = 1;            // scale factor
    double mMinus1 = 0;      // m - 1 (exact)
    bool full = false;       // rotations or scale present
    double wX = 0, wY = 0, wZ = 0;   // rotations [rad]
};

bool compute(Code from, Code to, Constants& c)
{
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    ShiftParameters p;
    if (!catalogue().ellipsoidAxes(from, a1, b1) || !catalogue().ellipsoidAxes(to, a2, b2) ||
        !catalogue().shiftParameters(from, to, p))
        return false;
    c.a1 = a1;
    c.e1 = (a1 * a1 - b1 * b1) / (a1 * a1);
    c.target = latitudeEllipsoid(a2, b2);
    c.dX = p.dx;
    c.dY = p.dy;
    c.dZ = p.dz;
    c.m = p.scale;
    c.mMinus1 = p.scale - 1;
    c.full = p.rx != 0 || p.ry != 0 || p.rz != 0 || p.scale != 1;
    if (c.full) {
        c.wX = p.rx / (kRho * 3600);
        c.wY = p.ry / (kRho * 3600);
        c.wZ = p.rz / (kRho * 3600);
    }
    return true;
}

// The latitude iterations converge to 1e-12 rad in a handful of passes; the limit only
// stops a value that can never converge.
constexpr int kPassLimit = 100;


// A shift turns a position by a small angle: tan of the turn = cross / dot of the old and
// the new direction. For tangents up to 2^-7 the arc tangent's series to u^7 is exact to
// rounding (the next term stays below 1.2e-20 rad), which spares the library's atan2.
constexpr double kSmallTangent = 0.0078125;   // 2^-7

[[gnu::always_inline]] inline bool smallTurn(double cross, double dot) { return dot > 0 && std::fabs(cross) <= kSmallTangent * dot; }

[[gnu::always_inline]] inline double plusTurn(double angle, double cross, double dot)
{
    const double u = cross / dot;
    const double u2 = u * u;
    return angle + u * (1 - u2 * (1.0 / 3 - u2 * (1.0 / 5 - u2 * (1.0 / 7))));
}

// The longitude after the shift, atan2(Y', X') of the moved point, from the old one: the
// cross product of (X, Y) and (X', Y') takes the change (dX, dY) computed apart, so that
// nothing cancels. Longitudes near the antimeridian, larger turns and points near the
// axis take atan2.
[[gnu::always_inline]] inline double newLongitude(double lambda0, double X0, double Y0, double dX, double dY, double X, double Y)
{
    const double dot = X0 * X + Y0 * Y;
    const double cross = X0 * dY - Y0 * dX;
    if (std::fabs(lambda0) <= 3 && smallTurn(cross, dot))
        return plusTurn(lambda0, cross, dot);
    return std::atan2(Y, X);
}

// The latitude atan(num / den) after the shift, from the old one phi0: the turn between
// (cos phi0, sin phi0) and (den, num) with its one division instead of the quotient's and
// the arc tangent.
[[gnu::always_inline]] inline double newLatitude(double phi0, double sinPhi0, double cosPhi0, double num, double den)
{
    const double dot = den * cosPhi0 + num * sinPhi0;
    const double cross = num * cosPhi0 - den * sinPhi0;
    if (den > 0 && smallTurn(cross, dot))
        return plusTurn(phi0, cross, dot);
    return std::atan(num / den);
}

}  // namespace

LM_CLONED bool datumShift(const Point& geo, Point& out, Code from, Code to, bool threeD)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = kept.get({from, to}, [&](Constants& k) { return compute(from, to, k); });
    if (!c)
        return false;
    const double lon = geo.x, lat = geo.y;
    if (lat < -89 || lat > 89) {
        setLibError(7);
        return false;
    }
    if (!std::isfinite(lon) || !std::isfinite(lat) || !std::isfinite(geo.h)) {
        setLibError(6);
        return false;
    }
    const double lambda0 = lon * kRadPerDeg, phi0 = lat * kRadPerDeg;
    double sinPhi0 = 0, cosPhi0 = 0;
    sinCos(phi0, sinPhi0, cosPhi0);
    const Cartesian g = toCartesian(c->a1, c->e1, lambda0, sinPhi0, cosPhi0, threeD ? geo.h : 0);
    // The transformation's change of X and Y, apart from the coordinates themselves.
    double dX = c->dX, dY = c->dY;
    if (c->full) {
        dX += c->mMinus1 * g.X + c->m * (c->wZ * g.Y - c->wY * g.Z);
        dY += c->mMinus1 * g.Y + c->m * (-c->wZ * g.X + c->wX * g.Z);
    }
    double X = g.X + c->dX, Y = g.Y + c->dY, Z = g.Z + c->dZ;
    if (c->full) {
        X = c->dX + c->m * (g.X + c->wZ * g.Y - c->wY * g.Z);
        Y = c->dY + c->m * (-c->wZ * g.X + g.Y + c->wX * g.Z);
        Z = c->dZ + c->m * (c->wY * g.X - c->wX * g.Y + g.Z);
    }
    const double lambda = newLongitude(lambda0, g.X, g.Y, dX, dY, X, Y);

    const double p2 = X * X + Y * Y;
    const double p = std::sqrt(p2);
    double num = 0, den = 1, h = geo.h;
    if (!(threeD ? geodeticLatitudeAndHeight(c->target, p2, p, Z, kPassLimit, num, den, h)
                 : geodeticLatitude(c->target, p, Z, kPassLimit, num, den))) {
        setErrorDetail(kPassLimit);
        setLibError(105);
        return false;
    }
    const double phi = newLatitude(phi0, sinPhi0, cosPhi0, num, den);
    out = {lambda * kRho, phi * kRho, h};
    return true;
}

}  // namespace lm
