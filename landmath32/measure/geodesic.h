// Geodesic distances: the great circle on a sphere of radius 6,371,221 m, and the
// inverse and direct problems on an ellipsoid of the catalogue by Vincenty's iteration.
//
// Accuracy against GeographicLib's GeodSolve (exact to the nanometre), WGS 84 and
// Bessel: distances within 0.1 mm up to 19,900 km and azimuths within 5e-9 degrees,
// direct end points within 0.1 mm. Vincenty's inverse does not settle for nearly
// antipodal points (within about half a degree of the antipode on or near the
// equator): those end with error 104 (tests/landmath32/measure).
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
