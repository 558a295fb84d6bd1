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
// The latitude given by its sine and cosine.
inline Cartesian toCartesian(double a, double e2, double lambda, double sinPhi, double cosPhi, double h)
{
    double sinLambda = 0, cosLambda = 0;
    sinCos(lambda, sinLambda, cosLambda);
    const double N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    return {(N + h) * cosPhi * cosLambda, (N + h) * cosPhi * sinLambda, ((1 - e2) * N + h) * sinPhi};
}

inline Cartesian toCartesian(double a, double e2, double lambda, double phi, double h)
{
    double sinPhi = 0, cosPhi = 0;
    sinCos(phi, sinPhi, cosPhi);
    return toCartesian(a, e2, lambda, sinPhi, cosPhi, h);
}

// The target side of a conversion back from geocentric coordinates: the ellipsoid's
// constants of the latitude iteration.
struct LatitudeEllipsoid {
    double a = 0, b = 0;
    double e2 = 0;        // first eccentricity squared
    double ep2 = 0;       // second eccentricity squared
    double e2a = 0;       // e2 * a
    double e2aq = 0;      // e2 * a * (1 - e2)
    double aPerB = 0;     // a / b
    double perQ = 0;      // 1 / (1 - e2) = a^2 / b^2
    double q = 0;         // 1 - e2
    double ep2b = 0;      // ep2 * b
    double closedMin = 0; // (3/4 b)^2: the closed form's reach begins at 3/4 of the minor semi-axis
};

inline LatitudeEllipsoid latitudeEllipsoid(double a, double b)
{
    LatitudeEllipsoid e;
    e.a = a;
    e.b = b;
    e.e2 = (a * a - b * b) / (a * a);
    e.ep2 = (a * a - b * b) / (b * b);
    e.e2a = e.e2 * a;
    e.e2aq = e.e2a * (1 - e.e2);
    e.aPerB = a / b;
    e.perQ = (a * a) / (b * b);
    e.q = 1 - e.e2;
    e.ep2b = e.ep2 * b;
    e.closedMin = 0.5625 * b * b;
    return e;
}

// The geodetic latitude of a point at distance p > 0 from the axis and Z along it. With
// N = a / sqrt(1 - e2 sin^2 phi), N + h = p / cos phi and t = tan(phi), it solves
//   f(t) = t - Z/p - (e2 a / p) t / w = 0,   w = sqrt(1 + (1 - e2) t^2),
// that is phi = atan2(Z + e2 N sin phi, p), for both functions below. Each is false when
// `passLimit` passes do not settle (the outputs are then unwritten).

// tan(phi) = num / den, by Newton's method on f: f'(t) = 1 - k, k = (e2 a / p) / w^3. It
// starts where the point would lie on the surface, tan phi = Z / ((1 - e2) p), whose error
// grows with the height (1e-6 at 1 km); one step is then within 2e-15 rad up to 1 km of
// height and two are exact to rounding up to 20,000 km. Carried on u = p t, a step is
//   t' = (Z W^3 + e2 a (1 - e2) u^3) / (p (W^3 - e2 a p^2)),   W = sqrt(p^2 + (1 - e2) u^2) = p w:
// one root and one division, the quotient by p not ahead of them. What a step leaves is
// at most |f''| / (2 |f'|) <= 0.75 sqrt(1 - e2) k / (1 - k) <= 1.5 k (for k <= 1/2) times
// the square of the error it began with, so a step that moved t by d ends the iteration
// when 2 k d^2 (the factor 2 also covers d against that error) stays below 1e-14 rad;
// deep inside the ellipsoid, where k is large, a step of at most 1e-12 rad ends it.
inline bool geodeticLatitude(const LatitudeEllipsoid& e, double p, double Z, int passLimit, double& num, double& den)
{
    const double q = 1 - e.e2;
    const double p2 = p * p;
    const double e2aq = e.e2a * q;
    const double e2ap2 = e.e2a * p2;
    double u = Z * e.perQ;
    for (int passes = 0; passes < passLimit; ++passes) {
        const double W2 = p2 + q * u * u;
        const double W = std::sqrt(W2);
        const double W3 = W * W2;
        const double n = Z * W3 + e2aq * u * u * u;
        const double d = p * (W3 - e2ap2);
        const double k = e2ap2 / W3;
        const double next = n / d * p;
        const double step = next - u;
        // Both tests in u: (1 + t^2) p^2 = p^2 + u^2 and (1 + t0 t) p^2 = p^2 + u next.
        if ((k <= 0.5 && 2 * k * step * step <= 1e-14 * (p2 + next * next)) ||
            std::fabs(step) * p <= 1e-12 * (p2 + u * next)) {
            num = n;
            den = d;
            return true;
        }
        u = next;
    }
    return false;
}

// tan(phi) = num / den and the height h of a point at distance p > 0 from the axis (p2 = p^2
// as its coordinates give it) and Z along it. Between 3/4 of the minor semi-axis and 1e12 m
// from the centre in closed form: Bowring's estimate t0 = N / D (within 1e-10 rad at the
// earth's surface, 1e-8 rad at 50,000 km of height) followed by one Newton step on f, which
// leaves at most 1.5 k (t1 - t0)^2 (see above), below 1e-16 rad there (checked against the
// converged iteration in the tests). The step in N and D, w = W / D, W^2 = D^2 + q N^2:
//   num = Z W^3 + e2 a q N^3,   den = p W^3 - e2 a D^3,
// without a division. The height is taken at t0 by the form stationary in the latitude,
//   h = p cos phi + Z sin phi - a sqrt(1 - e2 sin^2 phi) = (p D + Z N - a W) / sqrt(D^2 + N^2),
// whose error is of the second order in t0's (below 1e-8 m). Elsewhere (deep inside the
// ellipsoid, where k grows), the fixed-point iteration below.
inline bool geodeticLatitudeAndHeightIterated(const LatitudeEllipsoid& e, double p, double Z, double t, int passLimit,
                                              double& num, double& den, double& h);

// Where the closed form holds (r2 = p^2 + Z^2), and the closed form there.
inline bool latitudeInClosedForm(const LatitudeEllipsoid& e, double r2) { return r2 >= e.closedMin && r2 <= 1e24; }
// Bowring's start (Z + ep2 b sin^3 u) / (p - e2 a cos^3 u), tan u = T / p, T = Z a / b, with
// numerator and denominator times (p / cos u)^3 = R^3, R^2 = p^2 + T^2; its root does not
// wait on p's.
[[gnu::always_inline]] inline void bowringStart(const LatitudeEllipsoid& e, double p2, double p, double Z, double& N,
                                                double& D)
{
    const double T = Z * e.aPerB;
    const double R2 = p2 + T * T;
    const double R3 = std::sqrt(R2) * R2;
    N = Z * R3 + e.ep2b * T * T * T;
    D = p * (R3 - e.e2a * p2);
}
// The start's N and D too.
[[gnu::always_inline]] inline void geodeticLatitudeAndHeightClosed(const LatitudeEllipsoid& e, double p2, double p,
                                                                   double Z, double& N, double& D, double& num,
                                                                   double& den, double& h)
{
    bowringStart(e, p2, p, Z, N, D);
    const double W = std::sqrt(D * D + e.q * N * N);
    const double W3 = W * W * W;
    num = Z * W3 + e.e2aq * N * N * N;
    den = p * W3 - e.e2a * D * D * D;
    h = (p * D + Z * N - e.a * W) / std::sqrt(D * D + N * N);
}

// In its callers' line: its three results stay in registers.
[[gnu::always_inline]] inline bool geodeticLatitudeAndHeight(const LatitudeEllipsoid& e, double p2, double p, double Z,
                                                             int passLimit, double& num, double& den, double& h)
{
    if (!latitudeInClosedForm(e, p2 + Z * Z)) {
        double N = 0, D = 0;
        bowringStart(e, p2, p, Z, N, D);
        return geodeticLatitudeAndHeightIterated(e, p, Z, N / D, passLimit, num, den, h);
    }
    double N = 0, D = 0;
    geodeticLatitudeAndHeightClosed(e, p2, p, Z, N, D, num, den, h);
    return true;
}

// The fixed-point iteration phi = atan2(Z/p, 1 - e2 N / (N + h)) carried on t from t,
// t' = (Z/p) / (1 - (e2 a / p) / w), and the height at its last latitude by the stationary
// form above (p / cos phi - N would take the latitude's last error times the distance over
// cos phi: a quarter of a metre close to a pole); den is 1.
inline bool geodeticLatitudeAndHeightIterated(const LatitudeEllipsoid& e, double p, double Z, double t, int passLimit,
                                              double& num, double& den, double& h)
{
    const double perP = 1 / p;
    const double zp = Z * perP;
    const double c1 = e.e2a * perP;
    const double q = 1 - e.e2;
    auto converged = [](double t1, double t0) { return std::fabs(t1 - t0) <= 1e-12 * (1 + t0 * t1); };
    int passes = 0;
    double previous = 0;
    double w = 1;
    do {
        if (passes++ == passLimit)
            return false;
        previous = t;
        w = std::sqrt(1 + q * t * t);
        t = zp * w / (w - c1);   // zp / (1 - c1 / w), one division
    } while (!converged(t, previous));
    w = std::sqrt(1 + q * t * t);
    h = (p + Z * t - e.a * w) / std::sqrt(1 + t * t);
    num = t;
    den = 1;
    return true;
}

}  // namespace lm
