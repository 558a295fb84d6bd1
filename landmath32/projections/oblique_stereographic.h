// Oblique stereographic projection of the conformal sphere (projection type 7, the double
// stereographic of EPSG method 9809): the ellipsoid is mapped conformally onto the sphere
// of radius sqrt(rho0 N0) touching it at the origin, and the sphere is projected
// stereographically. The conformal latitude is reached through the isometric latitude,
// ln tan(pi/4 + chi/2) = nc psi + ln K, so that the poles and an origin at a pole stay
// finite (the polar limit is the polar stereographic of the ellipsoid); the inverse takes
// the spherical longitude in its quadrant. Within the reach of the series about the origin
// (projections/power_series.h) the forward takes sin chi and cos chi of the latitude, the
// inverse the latitude of sin chi - sin chi0, from polynomials; beyond, the inverse iterates
// the latitude to 1e-10 rad.
//
// Parameters: central meridian, latitude of origin [deg], FE, FN [m], scale factor.
//
// Accuracy against PROJ's +proj=sterea, and +proj=stere for polar origins
// (tests/landmath32/projections): forward and inverse within 0.02 um over the
// Netherlands and Romania and within 30 degrees of the poles.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2ObliqStereo(const Point& geo, Point& out, Side& side);
bool obliqStereo2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
