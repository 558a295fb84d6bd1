/*
 * Turns the loosely typed parameter array into range-checked values for the drawing. The valid
 * functions only test an entry, while the check functions also write the default back, so the
 * caller's array ends up showing what was used. validateFractalParameters indexes the array
 * directly, so extendParameters has to come first.
 */
#include "kartovia/graphics/charts/fractalParameters.h"

#include <cmath>
#include <optional>

namespace kv::fractal {

namespace {

using platform::Value;

struct FloatEntry {
  float lo, hi, fallback;
};
struct IntEntry {
  int lo, hi, fallback;
};

std::optional<float> validFloat(const Value& v, float lo, float hi) {
  const std::optional<double> d = v.number();
  if (!d) return std::nullopt;
  const float f = static_cast<float>(*d);
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(f >= lo && f <= hi)) return std::nullopt;
  return f;
}

std::optional<int> validInt(const Value& v, int lo, int hi) {
  const std::optional<double> d = v.number();
  // NaN would slip through the two comparisons below, so it is refused here. The range is then
  // tested in double, before the cast, so a huge number cannot overflow the int.
  if (!d || !std::isfinite(*d)) return std::nullopt;
  const double r = std::round(*d);
  if (r < lo || r > hi) return std::nullopt;
  return static_cast<int>(r);
}

float checkFloat(Value& entry, const FloatEntry& e) {
  if (const std::optional<float> f = validFloat(entry, e.lo, e.hi)) return *f;
  entry = Value(static_cast<double>(e.fallback));
  return e.fallback;
}

int checkInt(Value& entry, const IntEntry& e) {
  if (const std::optional<int> i = validInt(entry, e.lo, e.hi)) return *i;
  entry = Value(e.fallback);
  return e.fallback;
}

ColourGroup checkGroup(platform::Array& a, std::size_t first, int defaultMode) {
  ColourGroup g;
  g.mode = checkInt(a[first], {0, 6, defaultMode});
  // The flags are a bit sum: 5 = 4 + 1 switches the reduction off and darkening on, and leaves the
  // curve unreversed.
  const int flags = checkInt(a[first + 1], {0, 7, 0});
  g.reduce = (flags & 4) == 0;
  g.darken = (flags & 1) != 0;
  g.reverse = (flags & 2) != 0;
  g.curve = checkInt(a[first + 2], {0, 4, 1});
  return g;
}

}  // namespace

void extendParameters(platform::Array& parameters) {
  if (parameters.size() < kParameterCount) parameters.resize(kParameterCount);
}

FractalParameters validateFractalParameters(platform::Array& a) {
  FractalParameters p;
  p.top = checkFloat(a[0], {-3.0f, 3.0f, 1.1f});
  p.bottom = checkFloat(a[1], {-3.0f, 3.0f, -1.1f});
  p.right = checkFloat(a[2], {-3.0f, 3.0f, 0.5f});
  p.left = checkFloat(a[3], {-3.0f, 3.0f, -1.5f});
  IterationSettings& it = p.iteration;
  // n is settled before entry 6, whose upper limit it is.
  it.n = checkInt(a[4], {2, 256, 64});
  // d is valid from 1 to n; the drawing uses d + 1, and n + 1 stands for "paint every escaped point".
  if (const std::optional<int> d = validInt(a[5], 1, it.n)) {
    p.divisorPlusOne = *d + 1;
  } else {
    // The stored n + 1 is itself outside 1 to n, so checking the array again with the same n comes
    // back to this branch.
    a[5] = Value(it.n + 1);
    p.divisorPlusOne = it.n + 1;
  }
  it.bailout = checkFloat(a[6], {0.0f, 6.0f, 4.0f});
  it.factor = checkFloat(a[7], {-6.0f, 6.0f, 2.0f});

  const std::optional<float> c9 = validFloat(a[8], -2.0f, 2.0f);
  // A number out of range becomes 0.0, anything else non-numeric becomes empty.
  if (!c9) a[8] = a[8].isNumber() ? Value(0.0) : Value();
  const std::optional<float> c10 = validFloat(a[9], -2.0f, 2.0f);
  // Reads entry 9 after its replacement above: an out-of-range number here turns into 0.0 only
  // beside a numeric entry 9, otherwise it is emptied.
  if (!c10) a[9] = a[9].isNumber() && a[8].isNumber() ? Value(0.0) : Value();
  // Decided from the test results, not from the replaced entries. With 0.3 in entry 9 and entry 10
  // empty, the constant is (0.3, 0).
  it.julia = c9.has_value() || c10.has_value();
  it.cx = c9.value_or(0.0f);
  it.cy = c10.value_or(0.0f);

  p.escaped = checkGroup(a, 10, 3);
  p.stays = checkGroup(a, 13, 5);
  p.pixelOrder = checkInt(a[16], {0, 4, 0});
  p.zoomMode = checkInt(a[17], {0, 3, 0});
  p.detailMeasure = checkInt(a[18], {0, 2, 0});
  p.blocksPerRow = checkInt(a[19], {2, 20, 5});
  p.marker = checkInt(a[20], {0, 1, 0});
  it.metric = checkInt(a[21], {0, 12, 0});
  return p;
}

}  // namespace kv::fractal
