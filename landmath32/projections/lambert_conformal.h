// Lambert conformal conic on the ellipsoid: projection type 3 (one standard parallel with
// a scale factor, EPSG method 9801) and type 4 (two standard parallels, EPSG method
// 9802), and the direct conversion between sister systems of type 3. Within the reach of
// the series about the origin (projections/power_series.h) the forward takes r0 - r of the
// latitude, the inverse the latitude of r / r0 - 1, from polynomials; beyond, the inverse
// iterates the latitude to 1e-13 rad.
//
// Parameters: type 3 central meridian, latitude of origin [deg], FE, FN [m], scale
// factor; type 4 first and second standard parallel, longitude and latitude of the false
// origin [deg], FE, FN [m]. Two equal standard parallels give the tangent cone
// (n = sin phi1); a cone without apex (n = 0) is refused.
//
// Accuracy against PROJ's +proj=lcc (tests/landmath32/projections): forward and inverse
// within 0.02 um over France, Belgium, a tangent cone and southern-hemisphere cones.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2LambertOne(const Point& geo, Point& out, Side& side);
bool lambertOne2Geo(const Point& in, Point& geo, Side& side);
bool geo2LambertTwo(const Point& geo, Point& out, Side& side);
bool lambertTwo2Geo(const Point& in, Point& geo, Side& side);

// E - FE(source) + FE(target), N - FN(source) + FN(target) between systems of type 3; with
// area checks on, the result is checked against the target system's area.
bool lambertShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference);

}  // namespace lm
