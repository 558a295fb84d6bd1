// Cassini-Soldner projection (Snyder's series): projection type 9 (mode 1) and its
// variant 113 (mode 2, the easting grows westward), and the direct conversion between
// sister systems of type 9. Meridian arc to e^6, forward series to A^5, inverse series to
// D^5 from the footpoint latitude.
//
// Parameters (reader of type 9): central meridian, latitude of origin [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=cass (tests/landmath32/projections): within 60 km of the
// central meridian forward within 0.02 mm, inverse within 0.45 mm (the inverse series
// stops at D^5, the footpoint series at e1^4).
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
