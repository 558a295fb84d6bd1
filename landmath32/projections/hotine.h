// Hotine oblique Mercator on the ellipsoid: projection type 6 (mode 1, coordinates counted
// from the projection centre, EPSG method 9815) and type 115 (mode 2, counted from the
// natural origin, EPSG method 9812). The inverse returns from the conformal latitude by
// its series to e^8.
//
// Parameters (reader of type 6): longitude and latitude of the projection centre,
// azimuth of the initial line, angle from the rectified to the skew grid [deg], FE, FN
// [m], scale factor on the initial line.
//
// Accuracy against PROJ's +proj=omerc (type 115 with +no_uoff;
// tests/landmath32/projections): forward within 1 nm, inverse within 1 um, over
// Switzerland, Hungary, Malaysia and Alaska-like oblique lines.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Hotine(const Point& geo, Point& out, Side& side);
bool hotine2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
