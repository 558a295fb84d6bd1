// Bonne projection on the ellipsoid (Snyder's ellipsoidal formulas): projection type 13
// (mode 1) and its south-orientated variant 117 (mode 2, easting and northing grow
// toward west and south). Meridian arc and its footpoint series in the third flattening to n^6. A standard
// parallel of 0 (the Bonne of the equator has no cone) is refused. Within the reach of the
// series about the standard parallel (projections/power_series.h) the forward takes the
// parallel's radius and a m / rho of the latitude, the inverse the latitude and 1 / (a m) of
// the meridian arc, from polynomials.
//
// Parameters (reader of type 13): central meridian, standard parallel [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=bonne (and +axis=wsu for type 117;
// tests/landmath32/projections): up to 10 degrees from the central meridian forward and
// inverse within 0.0003 mm (the arc and footpoint series in the third flattening to n^6);
// forward followed by inverse within 0.01 um.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Bonne(const Point& geo, Point& out, Side& side);
bool bonne2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
