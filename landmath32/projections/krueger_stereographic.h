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
// No direct oracle: against PROJ's +proj=tmerc followed by the same tangent map
// (tests/landmath32/projections) forward within 0.03 um and inverse within 0.6 um over
// the Netherlands; on a sphere against +proj=stere within 0.2 um up to 400 km; forward
// followed by inverse within 0.4 um up to 100 km and 1.4 um at 400 km from the origin
// (the inverse tangent series ends at w^7: millimetres from about 1000 km).
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2KruegerStereo(const Point& geo, Point& out, Side& side);
bool kruegerStereo2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
