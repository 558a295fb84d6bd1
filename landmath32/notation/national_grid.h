// Lettered national grids on a single-zone transverse Mercator system: type 110 with two
// letters (500-km and 100-km squares, the scheme of the British National Grid,
// "TQ3000080000") and type 111 with one letter for the 100-km squares of a 500-km square
// (the scheme of the Irish Grid, "O1500034000"). The digits per axis come from the
// system's first input mask ((L - 2) / 2 or (L - 1) / 2); a reference stands for the
// south-west corner of its cell.
//
// Agreement: the same references as GeographicLib's OSGB grid references at 1 m; the
// Irish letters against hand-checked squares (tests/landmath32/notation).
#pragma once

#include "projections/routine.h"

namespace lm {

// letters is 2 (type 110) or 1 (type 111). A position outside the lettered squares is
// error 6 (two letters: eastings 0 to 700 km, northings 0 to 1300 km; one letter: both
// below 500 km). out is cleared first and written on success.
bool geo2LetterGrid(double lon, double lat, LibText& out, Code sys, Code ref, int letters);

// Error 6 for a letter outside the scheme, an odd digit count or a character that is not
// a digit; error 30 for fewer digits than the system's precision asks for.
bool letterGrid2Geo(const LibText& in, double& lon, double& lat, Code sys, Code ref, int letters);

// The routines of the dispatch table: Side::mode is the number of letters.
bool letterGridToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToLetterGrid(const Point& geo, Point& out, Side& side);

}  // namespace lm
