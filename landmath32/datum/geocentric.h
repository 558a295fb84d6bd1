// Geocentric cartesian coordinates of a geographic position and back, as the datum
// shift uses them.
#pragma once

#include <cmath>

namespace lm {

struct Cartesian {
    double X = 0, Y = 0, Z = 0;
};

// lambda, phi [rad], h [m] on the ellipsoid with semi-major axis a and eccentricity e2.
inline Cartesian toCartesian(double a, double e2, double lambda, double phi, double h)
{
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    return {(N + h) * cosPhi * std::cos(lambda), (N + h) * cosPhi * std::sin(lambda), ((1 - e2) * N + h) * sinPhi};
}

}  // namespace lm
