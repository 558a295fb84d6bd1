/*
 * Runs the fractal for one point at a time and turns the result into a pixel colour. iterate
 * follows the map from a plane point and hands its step count and last metric value on as an
 * Escape; colourOf uses the count to choose the colour group, then finds a gradient step or a
 * table entry from the relative count or metric. Nothing is kept between points.
 * prepareBaseColours has to run before the first colourOf call, because the gradient modes read
 * the base colour it stores in each group.
 */
#include "kartovia/graphics/charts/fractalIteration.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphicsFunctions.h"

#include "platform/gdi/gdi.h"

#include <cmath>

namespace kv::fractal {

namespace gdi = platform::gdi;

namespace {

float rootOf(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float squareOf(float v) { return static_cast<float>(static_cast<double>(v) * static_cast<double>(v)); }
// A root added to a term, the sum formed in double.
float rootPlus(float rooted, float term) {
  return static_cast<float>(std::sqrt(static_cast<double>(rooted)) + static_cast<double>(term));
}

// m / B, counted as 1 where it is no number or B is 0.
float relativeMetric(float m, float b) {
  if (b == 0.0f) return 1.0f;
  const float r = m / b;
  return std::isnan(r) ? 1.0f : r;
}

// Each code leaves q = 0 and q = 1 where they are and bends the values between: q = 0.0625 gives
// 0.5 with code 1, 0.25 with code 2 and about 0.004 with code 4.
float curve(int code, float q) {
  switch (code) {
    case 0: return static_cast<float>(std::pow(static_cast<double>(q), 0.125));
    case 1: return static_cast<float>(std::pow(static_cast<double>(q), 0.25));
    case 2: return rootOf(q);
    case 3: return q;
    default: return squareOf(q);
  }
}

std::array<int, 3> channels(COLORREF c) { return {gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c)}; }

}  // namespace

std::array<int, 3> dominantPrimary(std::array<int, 3> c) {
  // Later tests read channels already replaced, so a tie goes to the earlier one: (100, 100, 50)
  // becomes (255, 0, 0), and any grey becomes red as well.
  c[0] = c[0] >= c[1] && c[0] >= c[2] ? 255 : 0;
  c[1] = c[1] >= c[0] && c[1] >= c[2] ? 255 : 0;
  c[2] = c[2] >= c[0] && c[2] >= c[1] ? 255 : 0;
  return c;
}

void prepareBaseColours(ColourSettings& colours) {
  for (ColourGroup* g : {&colours.escaped, &colours.stays}) {
    if (g->mode < 3 || g->mode > 5) continue;
    std::array<int, 3> c = channels(g->mode == 5 ? colours.background : colours.line);
    if (g->reduce) c = dominantPrimary(c);
    // The complement is taken after the reduction, so a reduced red line colour gives (0, 255,
    // 255).
    if (g->mode == 4)
      for (int& v : c) v = 255 - v;
    g->base = c;
  }
}

// Takes the squares, not the coordinates. For x = 2, y = 1, so X = 4, Y = 1, code 0 gives 5, code
// 3 gives 2 + 1 = 3 and code 10 gives 25.
float metric(int code, float X, float Y) {
  switch (code) {
    case 1: return X;
    case 2: return Y;
    case 3: return rootPlus(X, Y);
    case 4: return rootPlus(Y, X);
    case 5: return static_cast<float>(std::sqrt(static_cast<double>(X)) + std::sqrt(static_cast<double>(Y)));
    case 6: return rootOf(X + Y);
    case 7: return squareOf(X) + Y;
    case 8: return X + squareOf(Y);
    case 9: return squareOf(X) + squareOf(Y);
    case 10: return squareOf(X + Y);
    case 11: return rootPlus(X, squareOf(Y));
    case 12: return rootPlus(Y, squareOf(X));
    default: return X + Y;
  }
}

Escape iterate(const IterationSettings& s, float px, float py) {
  const float cx = s.julia ? s.cx : px;
  const float cy = s.julia ? s.cy : py;
  float x = px, y = py;
  float X = x * x, Y = y * y;
  float m = X + Y;
  int k = 1;
  // The first test uses X + Y whatever the metric code, so a start point beyond B leaves with k =
  // 1. A point that passes B only on step n ends with k = n + 1 and counts as staying.
  while (k <= s.n && m <= s.bailout) {
    // Both new coordinates need the old x and y, so neither is assigned before the two are formed.
    const float nx = X - Y + cx;
    const float ny = s.factor * x * y + cy;
    x = nx;
    y = ny;
    X = x * x;
    Y = y * y;
    m = metric(s.metric, X, Y);
    ++k;
  }
  return Escape{k, m};
}

std::optional<COLORREF> colourOf(const ColourSettings& c, const IterationSettings& s, const Escape& e) {
  const bool stays = e.k > s.n;
  const ColourGroup& g = stays ? c.stays : c.escaped;
  const float position = stays ? relativeMetric(e.m, s.bailout) : static_cast<float>(e.k) / static_cast<float>(s.n);
  switch (g.mode) {
    case 0: return std::nullopt;
    case 1: return gdi::rgb(0, 0, 0);
    case 2: return c.background;
    case 3:
    case 4:
    case 5: {
      // A staying point can hold a metric above B from its last step, so its position is capped at
      // 1 to keep t in range.
      float t = curve(g.curve, stays ? std::fmin(position, 1.0f) : position);
      if (g.reverse) t = 1.0f - t;
      std::array<int, 3> v = g.base;
      // With a channel of 200 and t = 0.25, darkening gives 200 - 50 = 150 and lightening gives
      // 200 + 13 = 213.
      for (int& ch : v) {
        if (g.darken)
          ch -= static_cast<int>(static_cast<float>(ch) * t);
        else
          ch += static_cast<int>(static_cast<float>(255 - ch) * t);
      }
      return static_cast<COLORREF>(GRGB(v[0], v[1], v[2]));
    }
    default: {
      const float n = static_cast<float>(c.tableSize);
      float index = std::trunc(position * n);
      // The index is 1-based and is forced into 1 to n while still a float, since converting an
      // infinite or NaN value to an integer is undefined. Position 0.25 in a table of 256 gives
      // index 64, element 63.
      if (!(index >= 1.0f)) index = std::isnan(index) ? n : 1.0f;
      if (index > n) index = n;
      // An empty table has to leave here, because its index is 0 and the subtraction below would
      // wrap around.
      if (c.tableSize < 1) return gdi::rgb(0, 0, 0);
      const ColorEntry& entry = colorTable()[static_cast<std::size_t>(index) - 1];
      return static_cast<COLORREF>(GRGB(entry.red, entry.green, entry.blue));
    }
  }
}

}  // namespace kv::fractal
