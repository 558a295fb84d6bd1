// Lambert azimuthal equal-area projection on the ellipsoid, oblique aspect (projection
// type 10, Snyder's ellipsoidal formulas, EPSG method 9820), through the authalic
// latitude; the inverse returns from the authalic latitude by its series to e^6. A centre
// at a pole takes the polar limit of the same formulas (D = 1); the inverse longitude is
// taken in its quadrant, so the far side of the centre maps back as well.
//
// Parameters: longitude and latitude of the centre [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=laea (tests/landmath32/projections): forward within
// 0.03 um; inverse within 1.1 mm up to 3000 km from the centre and 0.35 mm within 40
// degrees of a polar centre (the truncated authalic series), 0.01 um on a sphere.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2LambertAzimuthal(const Point& geo, Point& out, Side& side);
bool lambertAzimuthal2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
