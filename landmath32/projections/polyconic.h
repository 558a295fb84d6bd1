// American polyconic projection on the ellipsoid (projection type 16, Snyder's
// ellipsoidal formulas): every parallel is the circle of its own tangent cone. Meridian
// arc to e^6; the inverse solves for the latitude by Newton's method to 1e-13 rad.
//
// Parameters (reader of type 13): central meridian, latitude of origin [deg], FE, FN [m].
// The forward refuses longitudes more than 90 degrees from the central meridian
// (error 6).
//
// Accuracy against PROJ's +proj=poly (tests/landmath32/projections): forward and inverse
// within 0.1 mm over 20 degrees of longitude (the truncated meridian arc).
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Polycon(const Point& geo, Point& out, Side& side);

// No convergence within 24,999 passes: error 104 naming "polycon2Geo()".
bool polycon2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
