// Helpers of the projection tests: grids of geographic points, the worst deviation of a
// table with where it happened, and a system checked against a PROJ pipeline forward,
// inverse and by round trips through coordtransex.
#pragma once

#include "lm_transform.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace lmtest {

struct Worst {
    double metres = 0;
    std::string where;
    void add(double d, const std::string& at)
    {
        if (!(d <= metres)) {   // a NaN counts as the worst
            metres = d;
            where = at;
        }
    }
};

std::string at(double lon, double lat);

// (steps + 1)^2 points over the rectangle, borders included. An east bound below the west
// bound runs across the antimeridian; longitudes come back within [-180, 180].
std::vector<Triple> lonLatGrid(double west, double east, double south, double north, int steps);

// Distance in metres between two geographic positions close to each other, whichever way
// round the meridian 180 lies.
double groundMetres(double lon1, double lat1, double lon2, double lat2);

// What a system's check against PROJ measured, in metres.
struct Agreement {
    Worst forward, inverse, roundTrip;
};

// The system against the PROJ pipeline over the points: forward (library against PROJ),
// inverse (library's inverse of PROJ's projected points against the points) and the
// library's forward followed by its inverse. `flip` = PROJ gives the negative of the
// library's coordinates (Krovak's westing and southing). Failures are reported with the
// label; the measured worst cases are returned.
Agreement checkAgainstProj(const std::string& label, Side system, const std::string& pipeline,
                           const std::vector<Triple>& points, double forwardTolerance, double inverseTolerance,
                           double roundTripTolerance, bool flip = false);

// The same against PROJ's results given (`expected`, one triple per point, as cct gave
// them for the pipeline).
Agreement checkAgainstExpected(const std::string& label, Side system, const std::vector<Triple>& points,
                               const std::vector<Triple>& expected, double forwardTolerance, double inverseTolerance,
                               double roundTripTolerance, bool flip = false);

// Several pipelines, each over its own points, through cct three at a time (cct takes a
// good part of a second to start); nullopt where cct failed.
struct OracleRun {
    std::string pipeline;
    std::vector<Triple> points;
};
std::vector<std::optional<std::vector<Triple>>> runInParallel(const std::vector<OracleRun>& runs);

}  // namespace lmtest
