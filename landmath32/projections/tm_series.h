// Series of the transverse Mercator projections (types 1, 2, 118, 119; the framed
// transverse Mercator of type 11): the meridian arc and its footpoint latitude as series
// in the third flattening n to n^6, and the Gauss-Krueger expansion in powers of the
// longitude difference, carried to the twelfth (northing) and thirteenth (easting) order,
// its inverse in powers of the reduced easting to the same orders. The coefficients are
// polynomials in tan^2 phi and eta^2 = e'^2 cos^2 phi, exact (derived from the conformal
// mapping y + ix = G(psi + i dlambda) of the isometric latitude psi), with the terms left
// out that stay below 3e-7 m at 10 degrees from the central meridian. Near the central
// meridian, where the highest orders drop out, each order's coefficient is one polynomial
// in cos^2 phi, expanded from those once per ellipsoid: the same series to rounding
// (within 2e-9 m).
//
// Accuracy against PROJ's +proj=tmerc / +proj=utm (exact to the nanometre), flattenings
// 1/150 to 1/400, every latitude: forward within 0.0004 mm and inverse within 0.001 mm up
// to 10 degrees from the central meridian, forward then inverse within 0.001 mm; within 3
// degrees all three below 0.00001 mm (tests/landmath32/projections).
#pragma once

#include "projections/latitude_series.h"

namespace lm {

struct TmPowers;

struct TmSeries {
    double a = 0;            // semi-major axis [m]
    double e2 = 0;           // first eccentricity squared
    double ep2 = 0;          // second eccentricity squared
    double A = 0;            // rectifying radius [m]
    double C[6] = {};        // meridian arc: G = A phi + sin phi cos phi (C[0] + C[1] cos^2 phi + ... + C[5] cos^10 phi) [m]
    double D[6] = {};        // footpoint: phi = mu + sin mu cos mu (D[0] + D[1] cos^2 mu + ...) [rad]
    double reach = 0;        // up to this w the series' highest orders are left out (tm_series.cpp)
    const TmPowers* powers = nullptr;   // within the reach: the orders as polynomials in cos^2 phi (tm_series.cpp)
    double k0 = 1;           // scale factor of the projection
    double k0a = 0;          // k0 * a
    double invK0a = 0;       // 1 / (k0 * a)
    double invK0A = 0;       // 1 / (k0 * A)
};

// The series constants of the ellipsoid with semi-axes a and b [m], scale factor k0, into
// s: built in the constants of the routine that keeps them, without a copy between.
void tmSeries(double a, double b, double k0, TmSeries& s);

// Points s at the polynomials of its ellipsoid again where their slot has since gone to
// another ellipsoid: kept series that outlive their slot keep their bits.
void renewPowers(TmSeries& s);

// Meridian arc from the equator to latitude phi [rad], in metres.
double meridianArc(const TmSeries& s, double phi);

// Forward series: latitude phi and longitude difference dlambda [rad] to the reduced
// easting x and northing y (y counted from the arc G0 at the origin).
void tmForward(const TmSeries& s, double G0, double phi, double dlambda, double& x, double& y);

// Inverse series: reduced easting x and arc value (the reduced northing plus k0 * G0)
// to the longitude difference and the latitude [rad].
void tmInverse(const TmSeries& s, double x, double arc, double& dlambda, double& phi);

}  // namespace lm
