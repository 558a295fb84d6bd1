// Military grid reference (projection type 108): the MGRS lettering of zoned transverse
// Mercator coordinates, "32UMU1234567890": zone, latitude band, 100-km column and row
// letters, then the same number of digits for easting and northing within the square.
// The digits per axis come from the system's first input mask ((L - 5) / 2; five digits
// address a metre, more carry centimetres); references are read case-insensitively and
// stand for the south-west corner of the addressed cell. Norway (32V) and Svalbard
// (31X, 33X, 35X, 37X) take their special zones.
//
// Agreement: the same references as GeographicLib's GeoConvert -m at 1 m (Norway and
// Svalbard included); read back to GeoConvert's cell corner within 1.1 mm, the accuracy
// of the transverse Mercator series 6 degrees off zone 32V's central meridian
// (tests/landmath32/notation).
#pragma once

#include "projections/routine.h"

namespace lm {

// Latitudes outside -80 to 84 degrees (the bands C to X) are error 6; the output is
// written only on success.
bool geo2Mgrs(double lon, double lat, LibText& out, Code sys, Code ref);

// Error 6 for a malformed reference (characters, zone, band, column or row letter,
// odd digit count, a position outside its band), error 30 for fewer digits than the
// system's precision asks for. lon and lat are written only on success.
bool mgrs2Geo(const LibText& in, double& lon, double& lat, Code sys, Code ref);

// The routines of the dispatch table (the reference travels in Side::text).
bool mgrsToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToMgrs(const Point& geo, Point& out, Side& side);

}  // namespace lm
