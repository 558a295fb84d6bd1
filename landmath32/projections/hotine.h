// Hotine oblique Mercator on the ellipsoid: projection type 6 (mode 1, coordinates counted
// from the projection centre, EPSG method 9815) and type 115 (mode 2, counted from the
// natural origin, EPSG method 9812). Within the reach of the series about the centre
// (projections/power_series.h) the forward takes S / T and 1 / T of the latitude, the inverse
// the latitude, from polynomials, and both measure the angle along the initial line and the
// longitude's from the centre's by the arc tangent's series; beyond, the inverse returns from
// the conformal latitude by its series in the third flattening to n^6.
//
// Parameters (reader of type 6): longitude and latitude of the projection centre,
// azimuth of the initial line, angle from the rectified to the skew grid [deg], FE, FN
// [m], scale factor on the initial line.
//
// Accuracy against PROJ's +proj=omerc (type 115 with +no_uoff;
// tests/landmath32/projections) over Alaska, Malaysia, Tasmania and the equator: forward
// and inverse within 0.04 um (the conformal series in the third flattening to n^6). With an
// initial line at 90 degrees (Switzerland, Hungary) against +proj=somerc, its equivalent
// there, as closely; PROJ's omerc itself loses about 0.1 m in that case. Type 6 over
// every whole azimuth 0 to 359 degrees but 90 and 270 (gamma = azimuth, centres 10/45 and
// 147/-40 on GRS 80, 3 degrees around them): forward and inverse within 0.05 um; the
// centre lands on the false origin at every azimuth.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2Hotine(const Point& geo, Point& out, Side& side);
bool hotine2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
