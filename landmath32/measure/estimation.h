// Datum parameters from identical points: the seven Helmert parameters by Gauss-Newton
// least squares on the exact rotation model target = T + m * Rx(a) Ry(b) Rz(c) * source,
// the three translations by averaging, the residuals of a parameter set with their
// summary measures, and the points whose discrepancy stands out.
//
// The iteration runs on coordinates reduced to their centroids, so that it settles in
// double precision also for earth-centred coordinates. Checked against PROJ's
// +proj=helmert +exact: points made with a position-vector set give it back in mode 2
// within 1e-6 m, 1e-9 arc seconds and 1e-9 ppm over central Europe (1e-7 arc seconds
// and ppm over 15 km, where the coordinates' rounding limits the angles); mode 1 gives
// coordinate-frame sets back as well, within 1e-5 arc seconds for rotations of a few
// arc seconds (PROJ's exact coordinate-frame matrix composes the rotations in the
// other order) (tests/landmath32/measure).
//
// Point arrays hold n points of X, Y, Z [m], point after point. Every routine returns
// true on success and false after setting the library error.
#pragma once

#include <array>
#include <cstddef>

namespace lm {

// Parameter record: tX, tY, tZ [m], rX, rY, rZ in the unit of the mode, scale [ppm].
using HelmertParameters = std::array<double, 7>;
// Linearised rotation of the reported angles, row by row.
using RotationMatrix = std::array<double, 9>;

// Rotation modes: 2 = the angles a, b, c in arc seconds, 3 = in radians * 1e6, any
// other = -a, -b, -c in arc seconds; 4 (residuals only) = translation alone.
enum RotationMode : int { kModeArcSecondsNegated = 1, kModeArcSeconds = 2, kModeMicroRadians = 3, kModeTranslation = 4 };

// Fewer than three points, or corrections that are not numbers: error 104 naming
// "getTransHelmert()"; no convergence within 20 iterations: error 105 with the count.
// Both records are zeros after a failure.
bool getTransHelmert(const double* source, const double* target, std::size_t n, int mode, HelmertParameters& params,
                     RotationMatrix& matrix);

// Mean of target minus source; no points: error 104 naming "getTransMolodenski()".
bool getTransMolodenski(const double* source, const double* target, std::size_t n, std::array<double, 3>& shift);

// residuals[3i..3i+2] = target - (T + m R source) of point i.
void getTransResiduals(const double* source, const double* target, double* residuals, std::size_t n, int mode,
                       const HelmertParameters& params);

// Largest residual length (0 without points).
double getTransResidualMax(const double* residuals, std::size_t n);
// Mean residual length, and the root mean square per component; no points: error 104.
bool getTransResidualAverage(const double* residuals, std::size_t n, double& average);
bool getTransResidualRms(const double* residuals, std::size_t n, double& rms);

// The points whose distance between a and b deviates from the robust mean by half or
// more: deviation [%] (100 for a distance of at most half the mean) and index (1-based
// unless zeroBased) of at most `max` points, in point order; found = their count.
// Fewer than three points: found = 0 and true. Storage: error 18. A robust mean of two
// points or fewer, every point an outlier, or distances that are not numbers: error 104
// naming "getTransOutliers()". found is 0 after a failure.
bool getTransOutliers(const double* a, const double* b, std::size_t n, double* deviation, unsigned* index,
                      std::size_t max, unsigned& found, bool zeroBased);

}  // namespace lm
