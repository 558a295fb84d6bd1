// Series of the transverse Mercator projections (types 1, 2, 118, 119): the meridian arc
// in powers of the second eccentricity, the Gauss-Krueger expansion in powers of the
// longitude difference to the sixth (northing) and seventh (easting) order, and the
// footpoint-latitude series of the inverse.
//
// Accuracy against PROJ's +proj=tmerc / +proj=utm (Poder/Engsager, exact to the
// nanometre), WGS 84, GRS 80, Bessel and Airy, latitudes -80 to 84 degrees: forward
// within 0.05 mm and inverse within 0.07 mm up to 3 degrees from the central meridian;
// up to 6 degrees forward within 1 mm, inverse within 2 mm. Forward then inverse
// returns the position within 0.04 mm (tests/landmath32/projections).
#pragma once

namespace lm {

struct TmSeries {
    double a = 0;     // semi-major axis [m]
    double e2 = 0;    // first eccentricity squared
    double ep2 = 0;   // second eccentricity squared (epsilon)
    double A = 0;     // rectifying radius [m]
    double C2 = 0, C4 = 0, C6 = 0, C8 = 0;   // meridian-arc coefficients [m]
    double D2 = 0, D4 = 0, D6 = 0, D8 = 0;   // footpoint coefficients [rad]
    double k0 = 1;          // scale factor of the projection
    double k0a = 0;         // k0 * a
    double invK0a = 0;      // 1 / (k0 * a)
    double invK0A = 0;      // 1 / (k0 * A)
};

// The series constants of the ellipsoid with semi-axes a and b [m], scale factor k0.
TmSeries tmSeries(double a, double b, double k0);

// Meridian arc from the equator to latitude phi [rad], in metres.
double meridianArc(const TmSeries& s, double phi);

// Forward series: latitude phi and longitude difference dlambda [rad] to the reduced
// easting x and northing y (y counted from the arc G0 at the origin).
void tmForward(const TmSeries& s, double G0, double phi, double dlambda, double& x, double& y);

// Inverse series: reduced easting x and arc value (the reduced northing plus k0 * G0)
// to the longitude difference and the latitude [rad].
void tmInverse(const TmSeries& s, double x, double arc, double& dlambda, double& phi);

}  // namespace lm
