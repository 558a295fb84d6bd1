// Area checks: while setcoordarea(1) is in force, positions outside the area of validity
// of the system they are converted from or to are refused. Callers call the checks only
// while area checks are on; the checks do not look at the flag.
#pragma once

#include "frame/state.h"

namespace lm {

// True when (lon, lat) [deg] lies inside the area of sys, bounds included. Otherwise
// error 101 (longitude outside; bounds = west, east) or 102 (latitude outside; bounds
// = south, north), longitude first; or the catalogue's error when the area is unknown.
bool checkSourceArea(double lon, double lat, Code sys);
bool checkTargetArea(double lon, double lat, Code sys);

}  // namespace lm
