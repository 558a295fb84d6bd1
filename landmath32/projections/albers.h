// Albers equal-area conic on the ellipsoid (projection type 14, Snyder's ellipsoidal
// formulas, EPSG method 9822); the inverse returns from the authalic latitude by its
// series (in the third flattening, to n^6). A sphere (e = 0, a valid user ellipsoid) takes the spherical form of
// q (2 sin phi); two equal standard parallels give the tangent cone (n = sin phi1); a cone
// without apex (n = 0) is refused. The forward takes the cone's squared radius, within the
// reach of its series about the middle of the standard parallels (projections/power_series.h,
// some 30 degrees), from a polynomial.
//
// Parameters: first and second standard parallel, central meridian, latitude of origin
// [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=aea (tests/landmath32/projections): forward and inverse
// within 0.01 um over the conterminous United States and southern Africa and on a sphere
// (the authalic series in the third flattening to n^6).
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Albers(const Point& geo, Point& out, Side& side);
bool albers2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
