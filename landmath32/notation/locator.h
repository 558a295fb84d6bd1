// The letter/digit locator (projection type 109): the Maidenhead scheme extended to ten
// characters, "JO62QM80AA": field (20 x 10 degrees), square (2 x 1 degrees), subsquare
// (5 x 2.5 minutes), extended square (30 x 15 seconds) and extended subsquare (1.25 x
// 0.625 seconds). Written with ten characters; read from six, eight or ten (further
// characters are ignored) as the centre of the addressed cell.
// Checked against hand-computed cells (tests/landmath32/notation).
#pragma once

#include "projections/routine.h"

namespace lm {

// Error 6 outside -180 to 180 / -90 to 90 degrees; out is written only on success.
bool geo2Locator(double lon, double lat, LibText& out);

// Error 6 for five characters or fewer or a character outside its set.
bool locator2Geo(const LibText& in, double& lon, double& lat);

bool locatorToGeographic(const Point& in, Point& geo, Side& side);
bool geographicToLocator(const Point& geo, Point& out, Side& side);

}  // namespace lm
