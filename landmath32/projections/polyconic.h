// American polyconic projection on the ellipsoid (projection type 16, Snyder's
// ellipsoidal formulas): every parallel is the circle of its own tangent cone. Meridian
// arc in the third flattening to n^6. The inverse takes polynomials of sin phi and N cos phi in
// the meridian arc about parallels half a radian of arc apart (power_series.h): a start from
// the parallel's circle equation reverted to its fourth order and one Halley step, within 1e-17
// rad where that step lies within 1e-6 rad (over Brazil within 4e-9). Elsewhere (near the
// poles, far from the central meridian) it solves for the latitude from a start near the root
// by Halley's step, and where that step is not yet within 3e-6 rad (its error then below
// 1e-16 rad) by Newton's method to 1e-13 rad; after Halley's step the longitude comes from the
// same pass.
//
// Parameters (reader of type 13): central meridian, latitude of origin [deg], FE, FN [m].
// The forward refuses longitudes more than 90 degrees from the central meridian
// (error 6).
//
// Accuracy against PROJ's +proj=poly (tests/landmath32/projections): forward and inverse
// within 0.0015 mm over Brazil and over 20 by 30 degrees on Clarke 1866 (the meridian arc
// in the third flattening to n^6); forward followed by inverse within 0.00001 mm there,
// within 0.01 mm up to 80 degrees from the central meridian. Near the poles Newton's
// steps stall at their rounding floor and their middle is taken. Far out on the equator
// the inverse may not converge (error 104) beyond about 80 degrees.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Polycon(const Point& geo, Point& out, Side& side);

// No convergence within 24,999 passes: error 104 naming "polycon2Geo()".
bool polycon2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
