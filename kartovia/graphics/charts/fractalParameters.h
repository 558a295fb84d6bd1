// The fractal parameter array: 22 entries (1-based numbers below) that set one fractal drawing.
// validateFractalParameters checks them in the order 1 to 22, replaces every missing, non-numeric
// or out-of-range entry by its default in the caller's array and returns what the drawing uses.
//
//  1-4  top, bottom, right, left edge of the plane window   float  -3 ... 3      1.1 -1.1 0.5 -1.5
//  5    maximum iteration count n                           int    2 ... 256    64
//  6    divisor d of the minimum painted escape count        int    1 ... n      stored as n + 1
//  7    bail-out limit B                                     float  0 ... 6      4.0
//  8    factor f of the cross term                           float  -6 ... 6     2.0
//  9,10 Julia constant (either valid makes a Julia set)      float  -2 ... 2     0.0 or empty
//  11-13 colour mode, gradient flags, curve of escaped points  0-6, 0-7, 0-4     3, 0, 1
//  14-16 the same for points that stay                        0-6, 0-7, 0-4     5, 0, 1
//  17   pixel order 0-4 (0)   18 zoom mode 0-3 (0)   19 detail measure 0-2 (0)
//  20   blocks per row 2-20 (5)   21 marker 0-1 (0)   22 escape metric 0-12 (0)
//
// Floats are taken as 32-bit floats before the range test and their defaults are stored as 32-bit
// values; integers are numbers rounded to the nearest whole number (halves away from zero) before
// the range test, so 2.6 counts as 3 (the array keeps what the caller gave). A valid entry stays
// as the caller gave it. An array shorter than 22 entries is lengthened in place.
#pragma once

#include "kartovia/graphics/charts/fractalIteration.h"

#include "platform/runtime/value.h"

namespace kv::fractal {

inline constexpr std::size_t kParameterCount = 22;

struct FractalParameters {
  // The plane window of the array, in the array's order (validation step 5 sorts it later).
  float top = 1.1f, bottom = -1.1f, right = 0.5f, left = -1.5f;
  IterationSettings iteration;
  int divisorPlusOne = 65;  // d + 1
  ColourGroup escaped{3, true, false, false, 1, {}};
  ColourGroup stays{5, true, false, false, 1, {}};
  int pixelOrder = 0;
  int zoomMode = 0;
  int detailMeasure = 0;
  int blocksPerRow = 5;
  int marker = 0;
};

// Lengthens the array to 22 entries when it is shorter.
void extendParameters(platform::Array& parameters);
// Checks and completes entries 1 to 22 in place (the array must have at least 22 entries).
FractalParameters validateFractalParameters(platform::Array& parameters);

}  // namespace kv::fractal
