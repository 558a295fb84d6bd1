// The 15-degree quadrangle reference (projection type 112), the GEOREF scheme:
// "NKPH24003000" = 15-degree quadrangle (two letters), 1-degree quadrangle (two letters),
// then minutes of longitude and of latitude to a hundredth. A reference stands for the
// south-west corner of its cell; 2 to 8 digits per reference are read (minutes, then
// the hundredths).
//
// Agreement: the same references as GeographicLib's Georef at precision 3 (0.01 minute)
// and the same south-west corners on reading (tests/landmath32/notation).
#pragma once

#include "projections/routine.h"

namespace lm {

// Error 6 outside -180 to 180 / -90 to 90 degrees; out is written only on success.
bool geo2Georef(double lon, double lat, LibText& out);

// Error 6 for fewer than two characters, a letter outside its quadrangle range, minutes
// of odd length, a character that is not a digit or minutes outside 0 to 60.
bool georef2Geo(const LibText& in, double& lon, double& lat);

bool georefToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToGeoref(const Point& geo, Point& out, Side& side);

}  // namespace lm
