// Framed transverse Mercator (projection type 11, user-defined systems only): a
// geographic rectangle is projected by the transverse Mercator (the Gauss-Krueger series of
// tm_series.h, scale 1, centred on the rectangle's middle) and its projected extent, the extremes of its four
// projected corners, is mapped linearly onto a coordinate rectangle of the user's choice,
// such as the sheet or pixel coordinates of a scanned map. A rectangle of no width or
// height, on either side, is refused (error 13).
//
// Parameters (reader of type 11): longitude and latitude of two opposite corners [deg],
// then x and y given to the first and to the second corner.
//
// No direct oracle: against PROJ's +proj=tmerc followed by the same linear map
// (tests/landmath32/projections) forward and inverse within 0.01 um for frames up to 4 by
// 4 degrees; forward followed by inverse within 0.01 mm.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2FrameMerc(const Point& geo, Point& out, Side& side);
bool frameMerc2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
