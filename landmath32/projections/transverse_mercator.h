// Single-zone transverse Mercator: projection type 1 (mode 1) and its south-orientated
// variant 119 (mode 2, easting and northing grow toward west and south), and the direct
// conversion between sister systems of type 1 that differ only in their false origin.
//
// Parameters (reader of type 1): central meridian, latitude of origin [deg], false
// easting, false northing [m], scale factor. Series and accuracy: tm_series.h.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2TransMerc(const Point& geo, Point& out, Side& side);
bool transMerc2Geo(const Point& in, Point& geo, Side& side);

// E - FE(source) + FE(target), N - FN(source) + FN(target); with area checks on, the
// result is checked against the target system's area.
bool transMercShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference);

}  // namespace lm
