// Equidistant cylindrical projection (projection type 12) on the Gaussian sphere of the
// standard parallel, R = a sqrt(1 - e^2) / (1 - e^2 sin^2 phi1): E = FE + R dlambda
// cos phi1, N = FN + R phi. A standard parallel at a pole is refused.
//
// Parameters: central meridian, standard parallel [deg], FE, FN [m].
//
// Accuracy against PROJ's +proj=eqc with +R set to that radius
// (tests/landmath32/projections): within 0.003 um both ways (rounding).
#pragma once

#include "projections/routine.h"

namespace lm {

bool geo2EquiCyl(const Point& geo, Point& out, Side& side);
bool equiCyl2Geo(const Point& in, Point& geo, Side& side);

}  // namespace lm
