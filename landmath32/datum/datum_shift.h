// Parameter-based datum shift (datumShift): geographic position -> geocentric cartesian
// coordinates on the source ellipsoid -> seven-parameter similarity transformation in
// the coordinate-frame convention, linearised in the rotations (or its translation
// alone when all rotations are 0 and the scale is exactly 1) -> geographic position on
// the target ellipsoid: in 2D by Newton's method from the surface start, to 1e-14 rad; in
// 3D with the height by the fixed-point iteration from Bowring's estimate, to 1e-12 rad
// (datum/geocentric.h).
//
// Accuracy against PROJ's cart / helmert +convention=coordinate_frame / inverse cart
// pipeline (tests/landmath32/datum): position within 0.3 micrometre; height within
// N tan(lat) 1e-12 (the height of the last pass belongs to the latitude before it).
#pragma once

#include "projections/routine.h"

namespace lm {

// The datum step of the driver (the DatumStep signature). |lat| > 89 degrees is
// error 7; a reference system, ellipsoid or transition missing in the catalogue gives
// the catalogue's error (9, 10 or 11).
bool datumShift(const Point& geo, Point& out, Code from, Code to, bool threeD);

}  // namespace lm
