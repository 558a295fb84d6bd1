// Cassini-Soldner projection (Snyder's series): projection type 9 (mode 1) and its
// variant 113 (mode 2, the easting grows westward), and the direct conversion between
// sister systems of type 9. Meridian arc and footpoint latitude as series in the third
// flattening to n^6, forward series to A^5; the inverse series to D^5 from the footpoint
// latitude (within the reach of its series about the origin, projections/power_series.h,
// from polynomials of the northing) is refined by Newton's method on the forward series, so
// that the inverse undoes the forward exactly.
//
// Parameters (reader of type 9): central meridian, latitude of origin [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=cass (tests/landmath32/projections): within 60 km of the
// central meridian forward and inverse within 0.0001 mm, forward followed by inverse
// within 0.01 um; every catalogue system of the type over its whole area within 0.1 mm.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Cassini(const Point& geo, Point& out, Side& side);
bool cassini2Geo(const Point& in, Point& geo, Side& side);

// E - FE(source) + FE(target), N - FN(source) + FN(target) between systems of type 9; with
// area checks on, the result is checked against the target system's area (inverted in
// the target system's own direction of the easting, type 9 or 113).
bool cassiniShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference);

}  // namespace lm
