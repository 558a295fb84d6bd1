// Oblique Mercator on the conformal sphere (projection type 114, the oblique cylindrical
// projection of EPSG method 9814, here with a scale factor): the ellipsoid is mapped
// conformally onto the Gaussian sphere of the origin, the sphere is turned so that the
// origin lies on its equator, and the turned sphere is projected by the normal Mercator.
// Within the reach of the series about the origin (projections/power_series.h) the forward
// takes sin b and cos b of the sphere's latitude b, the inverse the latitude of sin b - sin
// b0, from polynomials; beyond, the inverse iterates the latitude to 1e-13 rad.
//
// Parameters (reader of type 6, seven values): longitude and latitude of the origin
// [deg], two unused values, FE, FN [m], scale factor.
//
// Accuracy against PROJ's +proj=somerc (tests/landmath32/projections): forward and
// inverse within 0.01 um over Switzerland and Hungary.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2SwissMerc(const Point& geo, Point& out, Side& side);
bool swissMerc2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
