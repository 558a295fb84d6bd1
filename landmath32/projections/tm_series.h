// Series of the transverse Mercator projections (types 1, 2, 118, 119): the meridian arc
// in powers of the second eccentricity, the Gauss-Krueger expansion in powers of the
// longitude difference to the sixth (northing) and seventh (easting) order, and the
// footpoint-latitude series of the inverse.
//
// Accuracy against PROJ's +proj=tmerc (Poder/Engsager, exact to the nanometre) on
// GRS 80 and Bessel, latitudes 0 to 80 degrees: below 0.01 mm within 3 degrees of the
// central meridian, below 1 mm within 6 degrees; forward then inverse returns the
// longitude and latitude within 1e-10 degrees within 3 degrees (measured in
// tests/landmath32/projections/test_transverse_mercator.cpp).
#pragma once

namespace lm {

struct TmSeries {
    double a = 0;     // semi-major axis [m]
    double e2 = 0;    // first eccentricity squared
    double ep2 = 0;   // second eccentricity squared (epsilon)
    double A = 0;     // rectifying radius [m]
    double C2 = 0, C4 = 0, C6 = 0, C8 = 0;   // meridian-arc coefficients [m]
    double D2 = 0, D4 = 0, D6 = 0, D8 = 0;   // footpoint coefficients [rad]
};

// The series constants of the ellipsoid with semi-axes a and b [m].
TmSeries tmSeries(double a, double b);

// Meridian arc from the equator to latitude phi [rad], in metres.
double meridianArc(const TmSeries& s, double phi);

// Forward series: latitude phi and longitude difference dlambda [rad] to the reduced
// easting x and northing y (y counted from the arc G0 at the origin), scale k0.
void tmForward(const TmSeries& s, double k0, double G0, double phi, double dlambda, double& x, double& y);

// Inverse series: reduced easting x and arc value (northing / k0 scaled back onto the
// meridian, in metres times k0) to the longitude difference and latitude [rad].
void tmInverse(const TmSeries& s, double k0, double x, double arc, double& dlambda, double& phi);

}  // namespace lm
