// Lambert azimuthal equal-area projection on the ellipsoid, oblique aspect (projection
// type 10, Snyder's ellipsoidal formulas, EPSG method 9820), through the authalic
// latitude; the inverse returns from the authalic latitude by its series in the third flattening to n^6. A centre
// at a pole takes the polar limit of the same formulas (D = 1); the inverse longitude is
// taken in its quadrant, so the far side of the centre maps back as well. The cosine of
// the authalic latitude comes from qP - q taken without cancellation, and the inverse
// authalic latitude as an arc tangent, so points near the poles keep their digits. The
// antipode of the centre (the opposite pole of a polar centre) maps onto the whole rim of
// the disk of radius 2 Rq and is refused, as is an inverse beyond that rim (error 6). An
// oblique or equatorial forward takes sin beta and cos beta, and the inverse the latitude
// of tan((beta - beta1) / 2), within the reach of their series about the centre
// (projections/power_series.h, some 30 degrees), from polynomials.
//
// Parameters: longitude and latitude of the centre [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=laea (tests/landmath32/projections): forward and inverse
// within 0.03 um up to 3000 km from the centre and within 40 degrees of a polar centre
// (the authalic series in the third flattening to n^6), 0.01 um on a sphere. At
// the poles and 0.01 to 1 degree from them, centres at 90, -90, 45 and 0 degrees on
// GRS 80: forward within 0.016 mm (PROJ's own rounding there), inverse within 0.02 mm and
// round trip within 0.03 mm, which 0.01 degrees from the opposite pole of a polar centre is
// one to two units in the last place of the coordinates (the rim of the disk, where 1 nm of
// easting is 0.01 mm of the ground); a pole is the centre's image exactly. Closer than
// about 100 m to a pole PROJ's rounding exceeds 0.1 mm; there,
// from the pole out to 0.001 degrees, both ways stay within 0.1 um of the pole's radius
// of curvature times the distance.
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2LambertAzimuthal(const Point& geo, Point& out, Side& side);
bool lambertAzimuthal2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
