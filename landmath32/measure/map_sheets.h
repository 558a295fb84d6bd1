// Sheet numbers of the 1:25000 topographic map series: a grid of 10 minutes of
// longitude by 6 minutes of latitude from 5 deg 40 min east and 56 deg north,
// numbered 100 * row + column (rows southward, columns eastward, 0 to 99 each), and
// the sheets of the 1:50000, 1:100000 and 1:200000 series that contain a sheet. The
// sheet edges are kept as whole numbers in packed degrees-minutes-seconds
// (D * 10000 + M * 100 + S), so positions on an edge belong to both sheets exactly.
#pragma once

#include <array>

namespace lm {

// The sheets that hold the position [deg] (up to four, on an edge or a corner), in
// column order and within a column in row order; unused places are 0. Error 16 when no
// sheet holds it.
bool geo2Tk(double lon, double lat, std::array<short, 4>& sheets);

// South-west corner [deg] of a sheet; error 17 outside 1 to 9999.
bool tk2Geo(int sheet, double& lon, double& lat);

// The 1:50000, 1:100000 and 1:200000 sheets containing a sheet (0: none for the
// westernmost columns); error 17 outside 1 to 9999.
bool tkNumbers(int sheet, short& sheet50, short& sheet100, short& sheet200);

// Packed degrees-minutes-seconds to degrees and back, without offset and check.
double packedDmsToDegrees(double x);
double degreesToPackedDms(double x);

}  // namespace lm
