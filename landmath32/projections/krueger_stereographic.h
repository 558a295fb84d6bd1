// Stereographic mapping built on the transverse Mercator (projection type 8): the
// ellipsoid is projected by the transverse Mercator in Krueger's series (fourth order in
// the third flattening n), the origin's meridian arc is subtracted, and the plane is
// transformed by N + iE = k0 2R tan((Y + iX) / 2R) with the Gaussian radius R of the
// origin. The inverse uses the power series of that map's inverse through the seventh
// power and Krueger's inverse series. On a sphere (n = 0) it is the oblique
// stereographic projection of the sphere of radius a.
//
// Parameters: central meridian, latitude of origin [deg], FE, FN [m], scale factor.
//
// No direct oracle: the tests check it against PROJ's +proj=tmerc followed by the same
// tangent map (within 0.01 mm up to 3 degrees from the central meridian), against the
// spherical stereographic for n = 0, and forward followed by inverse (within 0.01 mm
// up to 100 km from the origin, the truncated inverse tangent series beyond).
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2KruegerStereo(const Point& geo, Point& out, Side& side);
bool kruegerStereo2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
