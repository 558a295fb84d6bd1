#include "datum/datum_shift.h"

#include "catalogue/catalogue.h"
#include "datum/geocentric.h"
#include "frame/kept.h"

#include <cmath>

namespace lm {
namespace {

struct Constants {
    double a1 = 0, e1 = 0;   // source ellipsoid: semi-major axis, eccentricity squared
    double a2 = 0, e2 = 0;   // target ellipsoid
    double dX = 0, dY = 0, dZ = 0;
    double m = 1;            // scale factor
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
    c.a2 = a2;
    c.e2 = (a2 * a2 - b2 * b2) / (a2 * a2);
    c.dX = p.dx;
    c.dY = p.dy;
    c.dZ = p.dz;
    c.m = p.scale;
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

bool passLimitReached(int passes)
{
    if (passes < kPassLimit)
        return false;
    setErrorDetail(kPassLimit);
    setLibError(105);
    return true;
}

}  // namespace

bool datumShift(const Point& geo, Point& out, Code from, Code to, bool threeD)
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
    const Cartesian g = toCartesian(c->a1, c->e1, lon / kRho, lat / kRho, threeD ? geo.h : 0);
    double X = g.X + c->dX, Y = g.Y + c->dY, Z = g.Z + c->dZ;
    if (c->full) {
        X = c->dX + c->m * (g.X + c->wZ * g.Y - c->wY * g.Z);
        Y = c->dY + c->m * (-c->wZ * g.X + g.Y + c->wX * g.Z);
        Z = c->dZ + c->m * (c->wY * g.X - c->wX * g.Y + g.Z);
    }

    const double lambda = std::atan2(Y, X);
    const double p = std::sqrt(X * X + Y * Y);
    double phi = std::atan2(Z, p);
    double h = geo.h;
    int passes = 0;
    if (threeD) {
        double previous = 0;
        do {
            if (passLimitReached(passes++))
                return false;
            previous = phi;
            const double sinPhi = std::sin(phi);
            const double N = c->a2 / std::sqrt(1 - c->e2 * sinPhi * sinPhi);
            h = p / std::cos(phi) - N;
            phi = std::atan2(Z / p, 1 - c->e2 * N / (N + h));
        } while (!(std::fabs(phi - previous) <= 1e-12));
    } else {
        double previous = 0;
        do {
            if (passLimitReached(passes++))
                return false;
            previous = phi;
            const double sinPhi = std::sin(phi);
            const double N = c->a2 / std::sqrt(1 - c->e2 * sinPhi * sinPhi);
            phi = std::atan2(Z + c->e2 * N * sinPhi, p);
        } while (!(std::fabs(phi - previous) <= 1e-12));
    }
    out = {lambda * kRho, phi * kRho, h};
    return true;
}

}  // namespace lm
