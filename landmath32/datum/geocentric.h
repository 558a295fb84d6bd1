// Geocentric cartesian coordinates of a geographic position and back, as the datum
// shift uses them.
#pragma once

#include "core/trig_series.h"

#include <cmath>

namespace lm {

struct Cartesian {
    double X = 0, Y = 0, Z = 0;
};

// lambda, phi [rad], h [m] on the ellipsoid with semi-major axis a and eccentricity e2.
inline Cartesian toCartesian(double a, double e2, double lambda, double phi, double h)
{
    double sinPhi = 0, cosPhi = 0, sinLambda = 0, cosLambda = 0;
    sinCos(phi, sinPhi, cosPhi);
    sinCos(lambda, sinLambda, cosLambda);
    const double N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    return {(N + h) * cosPhi * cosLambda, (N + h) * cosPhi * sinLambda, ((1 - e2) * N + h) * sinPhi};
}

// The target side of a conversion back from geocentric coordinates: the ellipsoid's
// constants of the latitude iteration.
struct LatitudeEllipsoid {
    double a = 0, b = 0;
    double e2 = 0;        // first eccentricity squared
    double ep2 = 0;       // second eccentricity squared
    double e2a = 0;       // e2 * a
    double aPerB = 0;     // a / b
};

inline LatitudeEllipsoid latitudeEllipsoid(double a, double b)
{
    LatitudeEllipsoid e;
    e.a = a;
    e.b = b;
    e.e2 = (a * a - b * b) / (a * a);
    e.ep2 = (a * a - b * b) / (b * b);
    e.e2a = e.e2 * a;
    e.aPerB = a / b;
    return e;
}

// tan(phi) of the geodetic latitude of a point at distance p > 0 from the axis and Z
// along it and, in 3D, its height h above the ellipsoid. The latitude iterations, carried
// on t = tan(phi). With N = a / sqrt(1 - e2 sin^2 phi) and N + h = p / cos phi:
//   2D: phi = atan2(Z + e2 N sin phi, p)      <=>  t' = Z/p + (e2 a / p) t / w
//   3D: phi = atan2(Z/p, 1 - e2 N / (N + h))  <=>  t' = (Z/p) / (1 - (e2 a / p) / w)
// with w = sqrt(1 + (1 - e2) t^2): one root and no arc tangent per pass. Both converge
// to the one geodetic latitude, by a factor of about e2 per pass. They start from
// Bowring's estimate (within 1e-10 rad for heights of the earth's surface) instead of
// atan2(Z, p), so that two passes reach the 1e-12 rad of the stop test that six passes
// need from atan2(Z, p); the latitude is the same to 1e-14 rad. False when `passLimit`
// passes do not settle (t and h are then unwritten).
inline bool geodeticLatitude(const LatitudeEllipsoid& e, double p, double Z, bool threeD, int passLimit, double& tanPhi,
                             double& h)
{
    const double perP = 1 / p;
    const double zp = Z * perP;
    const double c1 = e.e2a * perP;
    const double q = 1 - e.e2;
    // Bowring's start (Z + ep2 b sin^3 u) / (p - e2 a cos^3 u), tan u = T / p, T = Z a / b, with
    // numerator and denominator times (p / cos u)^3 = R^3, R^2 = p^2 + T^2: one root and one
    // division, neither waiting on the quotient by p.
    const double T = Z * e.aPerB;
    const double p2 = p * p;
    const double R = std::sqrt(p2 + T * T);
    const double R3 = R * R * R;
    auto converged = [](double t1, double t0) { return std::fabs(t1 - t0) <= 1e-12 * (1 + t0 * t1); };
    double t = (Z * R3 + e.ep2 * e.b * T * T * T) / (p * (R3 - e.e2 * e.a * p2));
    int passes = 0;
    double previous = 0;
    if (threeD) {
        double w = 1;
        do {
            if (passes++ == passLimit)
                return false;
            previous = t;
            w = std::sqrt(1 + q * t * t);
            t = zp * w / (w - c1);   // zp / (1 - c1 / w), one division
        } while (!converged(t, previous));
        // The height of the last pass: p / cos(phi) - N at the latitude that pass began with.
        h = std::sqrt(1 + previous * previous) * (p - e.a / w);
    } else {
        do {
            if (passes++ == passLimit)
                return false;
            previous = t;
            t = zp + c1 * t / std::sqrt(1 + q * t * t);   // (Z + e2 N sin phi) / p
        } while (!converged(t, previous));
    }
    tanPhi = t;
    return true;
}

}  // namespace lm
