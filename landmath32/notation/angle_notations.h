// Angle notations of geographic coordinates, projection types 101 to 107: packed
// degrees-minutes-seconds D*10000 + M*100 + S (101, 102), gon (103, 104), decimal degrees
// (105), packed degrees-minutes D*100 + M (106) and arc seconds (107). The sign of an
// angle is the sign of the whole packed number. Types 102, 104 and 105 count the
// longitude from the system's own prime meridian (the third parameter of the geographic
// reader, in degrees east of Greenwich); the latitude never carries an offset.
//
// The conversions are the closed formulas of the notations (no rounding: 12.999999999
// degrees gives 125959.9999964); rounding with the carry at 60 is roundPackedDms /
// roundPackedDm. Checked against hand-computed tables (tests/landmath32/notation).
#pragma once

#include "projections/routine.h"

namespace lm {

// Both coordinates in place, longitude first; true on success, false after setting the
// library error with both coordinates unchanged. sys 0: no prime-meridian offset and no
// catalogue query. Packed values to degrees refuse whole minutes or seconds above 59
// with error 14 while area checks are on.
bool dms2Geo(double& lon, double& lat, Code sys);
bool geo2Dms(double& lon, double& lat, Code sys);
bool gon2Geo(double& lon, double& lat, Code sys);
bool geo2Gon(double& lon, double& lat, Code sys);
bool degOffset2Geo(double& lon, double& lat, Code sys);   // always with the system's offset
bool geo2DegOffset(double& lon, double& lat, Code sys);
bool dm2Geo(double& lon, double& lat);
bool geo2Dm(double& lon, double& lat);
bool sec2Geo(double& lon, double& lat);
bool geo2Sec(double& lon, double& lat);

// Rounding of packed values to `decimals` (at most 9 either way; negative counts round
// to tens, hundreds ...) with 60 seconds carried into a minute and 60 minutes into a
// degree (501259.96 to one decimal gives 501300).
double roundPackedDms(double value, int decimals);
double roundPackedDm(double value, int decimals);

// The routines of the dispatch table. Side::mode 2 (types 102, 104) applies the
// system's prime meridian, mode 1 (101, 103) none; type 105 always applies it.
bool dmsToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToDms(const Point& geo, Point& out, Side& side);
bool gonToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToGon(const Point& geo, Point& out, Side& side);
bool degOffsetToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToDegOffset(const Point& geo, Point& out, Side& side);
bool dmToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToDm(const Point& geo, Point& out, Side& side);
bool secToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToSec(const Point& geo, Point& out, Side& side);

}  // namespace lm
