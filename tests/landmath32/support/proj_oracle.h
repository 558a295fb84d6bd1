// PROJ's cct as an oracle: runs an explicit +proj= pipeline over a table of points.
// Tests call available() first and skip with its message when cct is absent.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lmtest {

using Triple = std::array<double, 3>;

class ProjOracle {
public:
    // Whether cct can be run; when not, why (for GTEST_SKIP).
    static bool available(std::string* why = nullptr);

    // Each point through the pipeline (a string of +proj= tokens separated by blanks);
    // geographic values in degrees, longitude first, as cct takes and gives them.
    // inverse runs the pipeline backwards. Empty when cct failed.
    static std::optional<std::vector<Triple>> run(const std::string& pipeline, const std::vector<Triple>& points,
                                                  bool inverse = false);
};

}  // namespace lmtest
