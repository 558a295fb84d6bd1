// Krovak oblique conformal conic (projection type 5, EPSG method 9819): the ellipsoid is
// mapped conformally onto the Gaussian sphere of the projection centre, the sphere is
// turned about the cone axis and projected onto a conformal cone touching the pseudo
// standard parallel. The first coordinate is the westing, the second the southing (both
// positive in the Czech and Slovak republics). Within the reach of the series about the
// centre (projections/power_series.h) the forward takes the sphere's sin U and cos U, the
// inverse the latitude, from polynomials; beyond, the inverse iterates the latitude to 1e-13
// rad. The cone's radius and its angle come from series near the pseudo standard parallel.
//
// Parameters: longitude of origin, latitude of the projection centre, co-latitude of the
// cone axis, latitude of the pseudo standard parallel [deg], scale factor on it, false
// southing (added to the second coordinate), false westing (added to the first) [m].
//
// Accuracy against PROJ's +proj=krovak (PROJ's easting and northing are the negative
// westing and southing; tests/landmath32/projections): forward and inverse within 1 um
// over the Czech and Slovak republics.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Krovak(const Point& geo, Point& out, Side& side);

// A second coordinate equal to the false southing is error 6.
bool krovak2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
