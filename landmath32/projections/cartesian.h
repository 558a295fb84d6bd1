// Geocentric cartesian coordinates (projection type 116, 3D conversions only): X, Y, Z of
// a geographic position with its ellipsoidal height, and back by the latitude iteration
// on tan phi (to 1e-12 rad, at most 30 passes). Point x, y, h carry X, Y, Z.
//
// The forward refuses latitudes beyond +-89 degrees (error 7). The inverse of a point on
// the polar axis gives the pole (latitude +-90, longitude 0, height |Z| - b); the centre
// of the earth counts as below the North Pole.
//
// Accuracy against PROJ's +proj=cart (tests/landmath32/projections): forward within
// 0.003 um, inverse within 0.004 um and 0.001 mm of height up to 89 degrees.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Cartesian(const Point& geo, Point& out, Side& side);
bool cartesian2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
