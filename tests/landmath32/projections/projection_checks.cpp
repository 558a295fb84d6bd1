/*
 * Spreads test points over a rectangle, sends them through the library and measures in metres how
 * far the results lie from PROJ's. The check against a pipeline first gets PROJ's results and
 * hands them to the check against given results, which does the comparing. Pipelines can also be
 * run ahead on several threads and their results passed to that second check.
 */
#include "projection_checks.h"

#include <atomic>
#include <sstream>
#include <thread>

namespace lmtest {

// With the default six digits 151.123456 would print as 151.123, too coarse to find a failing
// point again.
std::string at(double lon, double lat)
{
    std::ostringstream os;
    os.precision(12);
    os << "lon " << lon << " lat " << lat;
    return os.str();
}

std::vector<Triple> lonLatGrid(double west, double east, double south, double north, int steps)
{
    // From 170 to -170 the east bound becomes 190, and a longitude of 190 is written back as -170
    // below. steps is a divisor and must be at least 1.
    if (east < west)
        east += 360;
    std::vector<Triple> points;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            double lon = west + (east - west) * i / steps;
            if (lon > 180)
                lon -= 360;
            points.push_back({lon, south + (north - south) * j / steps, 0});
        }
    return points;
}

double groundMetres(double lon1, double lat1, double lon2, double lat2)
{
    // The remainder takes the short way round: 179.9 against -179.9 differs by 359.8, which
    // becomes -0.2 degrees.
    return std::hypot(metresLon(std::remainder(lon1 - lon2, 360.0), lat2), metresLat(lat1 - lat2));
}

Agreement checkAgainstProj(const std::string& label, Side system, const std::string& pipeline,
                           const std::vector<Triple>& points, double forwardTolerance, double inverseTolerance,
                           double roundTripTolerance, bool flip)
{
    const auto expected = ProjOracle::run(pipeline, points);
    if (!expected) {
        ADD_FAILURE() << label << ": cct failed for " << pipeline;
        return {};
    }
    return checkAgainstExpected(label, system, points, *expected, forwardTolerance, inverseTolerance,
                                roundTripTolerance, flip);
}

Agreement checkAgainstExpected(const std::string& label, Side system, const std::vector<Triple>& points,
                               const std::vector<Triple>& expected, double forwardTolerance, double inverseTolerance,
                               double roundTripTolerance, bool flip)
{
    Agreement a;
    const double sign = flip ? -1 : 1;
    // Both sides share one reference, so the comparison concerns the projection and not a change
    // of datum.
    const Side geographic{sys::degrees, system.reference};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double lon = points[i][0], lat = points[i][1];
        const double px = sign * expected[i][0], py = sign * expected[i][1];
        const std::string where = at(lon, lat);
        const Outcome o = ex(lon, lat, geographic, system);
        if (o.rc != 1) {
            ADD_FAILURE() << label << " forward at " << where << ": " << o;
            // A failed call is reported and the point's remaining checks are dropped, but the loop
            // goes on to the other points.
            continue;
        }
        const double f = std::hypot(o.x - px, o.y - py);
        a.forward.add(f, where);
        EXPECT_LE(f, forwardTolerance) << label << " forward at " << where << ": " << o << " PROJ " << px << " "
                                       << py;
        // The inverse starts from PROJ's coordinates, so an error of the library's forward cannot
        // cancel out here as it could in the round trip below.
        const Outcome back = ex(px, py, system, geographic);
        if (back.rc != 1) {
            ADD_FAILURE() << label << " inverse at " << where << ": " << back;
            continue;
        }
        const double b = groundMetres(back.x, back.y, lon, lat);
        a.inverse.add(b, where);
        EXPECT_LE(b, inverseTolerance) << label << " inverse at " << where << ": " << back;
        const Outcome trip = ex(o.x, o.y, system, geographic);
        if (trip.rc != 1) {
            ADD_FAILURE() << label << " round trip at " << where << ": " << trip;
            continue;
        }
        const double r = groundMetres(trip.x, trip.y, lon, lat);
        a.roundTrip.add(r, where);
        EXPECT_LE(r, roundTripTolerance) << label << " round trip at " << where << ": " << trip;
    }
    return a;
}

std::vector<std::optional<std::vector<Triple>>> runInParallel(const std::vector<OracleRun>& runs)
{
    // Sized before the threads start, so each writes only to its own elements without a lock and
    // the results keep the order of runs.
    std::vector<std::optional<std::vector<Triple>>> results(runs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment gives each index to one worker. With 5 runs the three workers stop
        // on 5, 6 and 7.
        for (std::size_t i; (i = next++) < runs.size();)
            results[i] = ProjOracle::run(runs[i].pipeline, runs[i].points);
    };
    std::vector<std::thread> workers;
    for (int k = 0; k < 3; ++k)
        workers.emplace_back(worker);
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& t : workers)
        t.join();
    return results;
}

}  // namespace lmtest
