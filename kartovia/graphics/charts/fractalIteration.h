// One point of an escape-time fractal: the generalised quadratic map, its 13 escape metrics and
// the colour of the pixel.
//
// The map is x' = X - Y + cx, y' = f * x * y + cy with X = x^2, Y = y^2, iterated from the point
// itself until the metric exceeds the bail-out limit B or n steps have passed. All plane values
// are 32-bit floats and every operation is rounded to single precision (this file is compiled
// with -ffp-contract=off, so no fused multiply-add merges two roundings); roots and powers are
// taken in double on the widened value and rounded back, and a metric that adds a root to another
// term forms the sum in double before rounding. The numpy reference of the tests computes the
// same operations in the same order and agrees bit for bit.
//
// Choices where the rules leave one open:
//  - the gradient's product v * t (or (255 - v) * t) is made whole by truncation toward zero;
//  - with B = 0, and for a point that stays with a metric value that is not a number (overflow),
//    m / B counts as 1: such points take the end of their gradient and the last colour of the
//    table;
//  - overflow needs no care beyond that: a coordinate that overflows makes the metric infinite or
//    not a number, which ends the iteration at once (a NaN never compares below B).
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include <array>
#include <optional>

namespace kv::fractal {

// A colour group: how escaped points (entries 11 to 13) or points that stay (14 to 16) are
// coloured.
struct ColourGroup {
  int mode = 0;          // 0 none, 1 black, 2 background, 3-5 gradients, 6 colour table
  bool reduce = true;    // flag 4 not set: the base colour is reduced to its dominant primary
  bool darken = false;   // flag 1: towards black instead of white
  bool reverse = false;  // flag 2: the curve reversed
  int curve = 1;         // 0 q^0.125, 1 q^0.25, 2 q^0.5, 3 q, 4 q^2
  std::array<int, 3> base{};  // red, green, blue of modes 3 to 5 (prepareBaseColours)
};

struct IterationSettings {
  int n = 64;           // maximum iteration count
  float bailout = 4.0f;  // B
  float factor = 2.0f;   // f
  int metric = 0;        // 0 to 12
  bool julia = false;
  float cx = 0.0f, cy = 0.0f;  // the Julia constant
};

struct ColourSettings {
  ColourGroup escaped;
  ColourGroup stays;
  COLORREF background = 0;  // the context's background colour (mode 2; base of mode 5)
  COLORREF line = 0;        // the context's line colour (base of modes 3 and 4)
  int tableSize = 0;        // N, the colour table's length when the drawing starts
};

struct Escape {
  int k = 0;     // 1 ... n for an escaped point, n + 1 for a point that stays
  float m = 0;   // the last metric value
};

// The base colours of the groups in modes 3 to 5, from the line and background colour.
void prepareBaseColours(ColourSettings& colours);
// Reduction of a colour to its dominant primary, channel by channel.
std::array<int, 3> dominantPrimary(std::array<int, 3> rgb);

// The metric of X = x^2 and Y = y^2.
float metric(int code, float X, float Y);
Escape iterate(const IterationSettings& s, float px, float py);
// The colour of a point by its group; nothing for colour mode 0.
std::optional<COLORREF> colourOf(const ColourSettings& c, const IterationSettings& s, const Escape& e);

}  // namespace kv::fractal
