// GeographicLib's GeodSolve as an oracle of the inverse and direct geodesic problems.
// Tests call available() first and skip with its message when GeodSolve is absent.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lmtest {

class GeodOracle {
public:
    static bool available(std::string* why = nullptr);

    // Each row through GeodSolve on the ellipsoid (a, f): inverse rows are lat1 lon1
    // lat2 lon2 and give azi1 azi2 s12; direct rows are lat1 lon1 azi1 s12 and give
    // lat2 lon2 azi2 (azi2 is the forward azimuth at the end point). Empty when
    // GeodSolve failed.
    static std::optional<std::vector<std::array<double, 3>>> inverse(double a, double f,
                                                                     const std::vector<std::array<double, 4>>& rows);
    static std::optional<std::vector<std::array<double, 3>>> direct(double a, double f,
                                                                    const std::vector<std::array<double, 4>>& rows);
};

}  // namespace lmtest
