// Mercator projection (projection type 15, EPSG method 9804 with the latitude of origin
// at the equator) on the ellipsoid, or on the sphere when a = b. The inverse returns from
// the conformal latitude by its series in the third flattening to n^6. The forward takes the
// isometric latitude, up to 85 degrees, from polynomials of bands of 2.5 degrees of latitude
// (projections/power_series.h). The poles lie at infinity: a latitude of +-90 degrees is
// refused (error 6).
//
// Parameters: central meridian, an unused value, FE, FN [m], scale factor.
//
// Accuracy against PROJ's +proj=merc (tests/landmath32/projections): forward and inverse
// within 0.01 um between 85 degrees south and north (the conformal series in the third
// flattening to n^6) and on a sphere.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Mercator(const Point& geo, Point& out, Side& side);
bool mercator2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
