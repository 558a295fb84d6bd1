// Geodesic distances: the great circle on a sphere of radius 6,371,221 m, and the
// inverse and direct problems on an ellipsoid of the catalogue by Vincenty's iteration.
//
// Accuracy against GeographicLib's GeodSolve (exact to the nanometre), WGS 84 and
// Bessel, lines of 0.1 m to 19,800 km: inverse distances within 0.08 mm (1 nm below
// 2 km), azimuths within 0.25 mm sideways at the far end (4.5 mm two degrees from the
// antipode); direct end points within 0.05 mm. Vincenty's inverse iteration does not
// settle within its 19 passes for end points within about 1.9 degrees of the antipode
// of a start near the equator (1.4 degrees from 30 degrees latitude, 0.6 from 60):
// those end with error 104 (tests/landmath32/measure).
#pragma once

#include "frame/state.h"

namespace lm {

// Radius of the sphere of sphereDistance [m].
constexpr double kSphereRadius = 6371221;

// Great-circle distance [m] between two positions [deg].
double sphereDistance(double lon1, double lat1, double lon2, double lat2);

// Distance [m] and the azimuths [deg, 0 <= az < 360] at point 1 towards point 2 and at
// point 2 back towards point 1, on catalogue ellipsoid `ellipsoid`. The longitude
// difference is taken modulo 360 degrees. Coincident points give 0 for all three.
// False after the library error: the catalogue's for an unknown ellipsoid, 104 naming
// "vincInverse()" when the iteration does not settle within 19 passes.
bool vincInverse(double lon1, double lat1, double lon2, double lat2, double& dist, double& az1, double& az2,
                 Code ellipsoid);

// The point reached from (lon, lat) [deg] after dist [m] along the azimuth az [deg],
// and the azimuth there back towards the start (0 < az2 <= 360). False after the
// library error: the catalogue's, or 104 naming "vincDirect()" when the iteration does
// not settle (only non-finite input does that).
bool vincDirect(double lon, double lat, double dist, double az, double& lon2, double& lat2, double& az2,
                Code ellipsoid);

}  // namespace lm
