// The per-pixel arithmetic of the fractal renderer: iteration, escape metrics, base colours and
// the colour modes.

#include "kartovia/graphics/charts/fractalIteration.h"
#include "kartovia/graphics/core/colorTable.h"

#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

namespace fr = kv::fractal;
namespace gdi = platform::gdi;

fr::IterationSettings settings(int metric = 0, bool julia = false, float cx = 0, float cy = 0, float f = 2.0f,
                               float b = 4.0f, int n = 64) {
  fr::IterationSettings s;
  s.n = n;
  s.bailout = b;
  s.factor = f;
  s.metric = metric;
  s.julia = julia;
  s.cx = cx;
  s.cy = cy;
  return s;
}

TEST(FractalIteration, EscapeCountsOfThePartsExamples) {
  // Mandelbrot, metric 0, n = 64, f = 2, B = 4.
  EXPECT_EQ(fr::iterate(settings(), 0, 0).k, 65);
  const fr::Escape one = fr::iterate(settings(), 1, 1);
  EXPECT_EQ(one.k, 2);
  EXPECT_EQ(one.m, 10.0f) << "x = 1, y = 2 * 1 * 1 + 1 = 3";
  // A first sum above B escapes at once, whatever the metric.
  for (int metric = 0; metric <= 12; ++metric) {
    EXPECT_EQ(fr::iterate(settings(metric), 2.0f, 0.5f).k, 1) << metric;
    EXPECT_EQ(fr::iterate(settings(metric), 2.0f, 0.5f).m, 4.25f) << metric;
  }
  // Julia set of c = 0: inside the unit circle stays, beyond radius 2 escapes at once.
  EXPECT_EQ(fr::iterate(settings(0, true), 0.6f, -0.5f).k, 65);
  EXPECT_EQ(fr::iterate(settings(0, true), -1.5f, 1.5f).k, 1);
  // f = 0: the new y is always cy, whatever x and y were.
  const fr::Escape flat = fr::iterate(settings(0, true, 0.1f, 0.3f, 0.0f, 4.0f, 1), 0.5f, 0.7f);
  EXPECT_EQ(flat.k, 2);
  const float x = 0.5f * 0.5f - 0.7f * 0.7f + 0.1f;
  EXPECT_EQ(flat.m, x * x + 0.3f * 0.3f);
}

TEST(FractalIteration, RootsAreAddedInDoublePrecision) {
  // Operands (bit patterns) whose single-precision sum of the root would round differently.
  struct Row {
    int metric;
    std::uint32_t X, Y, expected;
  } rows[] = {
      {3, 1073940158u, 1074643659u, 1080645013u}, {3, 1081299351u, 1075678176u, 1082993403u},
      {4, 1074643659u, 1073940158u, 1080645013u}, {5, 1058250388u, 1062799777u, 1071058555u},
      {5, 1067427935u, 1054803440u, 1071869751u}, {11, 1081268913u, 1077319635u, 1092708127u},
      {12, 1074573868u, 1076058424u, 1087227455u},
  };
  for (const Row& r : rows)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fr::metric(r.metric, std::bit_cast<float>(r.X), std::bit_cast<float>(r.Y))),
              r.expected)
        << "metric " << r.metric;
  // The others by their formulas.
  const float X = 1.5f, Y = 0.75f;
  EXPECT_EQ(fr::metric(0, X, Y), X + Y);
  EXPECT_EQ(fr::metric(1, X, Y), X);
  EXPECT_EQ(fr::metric(2, X, Y), Y);
  EXPECT_EQ(fr::metric(6, X, Y), std::sqrt(X + Y));
  EXPECT_EQ(fr::metric(7, X, Y), X * X + Y);
  EXPECT_EQ(fr::metric(8, X, Y), X + Y * Y);
  EXPECT_EQ(fr::metric(9, X, Y), X * X + Y * Y);
  EXPECT_EQ(fr::metric(10, X, Y), (X + Y) * (X + Y));
}

TEST(FractalIteration, OverflowingPointsEndWithinTheIterationCount) {
  for (int metric = 0; metric <= 12; ++metric)
    for (float px = -2.0f; px <= 2.0f; px += 0.25f)
      for (float py = -2.0f; py <= 2.0f; py += 0.25f) {
        const fr::Escape e = fr::iterate(settings(metric, false, 0, 0, -6.0f, 6.0f, 256), px, py);
        ASSERT_GE(e.k, 1);
        ASSERT_LE(e.k, 257);
      }
}

TEST(FractalIteration, ReductionToTheDominantPrimary) {
  struct Row {
    std::array<int, 3> in, out;
  } rows[] = {
      {{10, 20, 30}, {0, 0, 255}},   {{100, 100, 50}, {255, 0, 0}},  {{50, 100, 100}, {0, 255, 0}},
      {{128, 128, 128}, {255, 0, 0}}, {{0, 0, 0}, {255, 0, 0}},       {{255, 255, 255}, {255, 255, 255}},
  };
  for (const Row& r : rows) EXPECT_EQ(fr::dominantPrimary(r.in), r.out) << r.in[0] << "," << r.in[1] << "," << r.in[2];

  fr::ColourSettings c;
  c.line = gdi::rgb(128, 128, 128);
  c.background = gdi::rgb(10, 20, 30);
  c.escaped.mode = 4;  // complement of the reduced line colour
  c.stays.mode = 5;    // the background colour, unreduced with flag 4
  c.stays.reduce = false;
  fr::prepareBaseColours(c);
  EXPECT_EQ(c.escaped.base, (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(c.stays.base, (std::array<int, 3>{10, 20, 30}));
}

TEST(FractalIteration, ColourModes) {
  kv::colorTable().assign(kv::builtInColors().begin(), kv::builtInColors().end());
  const int N = static_cast<int>(kv::colorTable().size());
  const auto entry = [](int i) {
    const kv::ColorEntry& e = kv::colorTable()[static_cast<std::size_t>(i - 1)];
    return gdi::rgb(e.red, e.green, e.blue);
  };
  fr::ColourSettings c;
  c.line = gdi::rgb(0, 0, 0);
  c.background = gdi::rgb(10, 200, 30);
  c.tableSize = N;
  const fr::IterationSettings s = settings(0, false, 0, 0, 2, 4, 64);
  auto colour = [&](int escapedMode, const fr::Escape& e, bool reduce = false, int curve = 3) {
    c.escaped = fr::ColourGroup{escapedMode, reduce, false, false, curve, {}};
    c.stays = c.escaped;
    fr::prepareBaseColours(c);
    return fr::colourOf(c, s, e);
  };
  EXPECT_FALSE(colour(0, {10, 1}).has_value());
  EXPECT_EQ(colour(1, {10, 1}), gdi::rgb(0, 0, 0));
  EXPECT_EQ(colour(2, {10, 1}, true), gdi::rgb(10, 200, 30)) << "the background colour is never reduced";
  // Mode 3 from black, unreduced, linear: grey at k = n / 2 (the product truncated), white at k = n.
  EXPECT_EQ(colour(3, {32, 1}), gdi::rgb(127, 127, 127));
  EXPECT_EQ(colour(3, {64, 1}), gdi::rgb(255, 255, 255));
  // Points that stay go by m / B, at most 1.
  EXPECT_EQ(colour(3, {65, 2.0f}), gdi::rgb(127, 127, 127));
  EXPECT_EQ(colour(3, {65, 9.0f}), gdi::rgb(255, 255, 255));
  EXPECT_EQ(colour(3, {65, std::numeric_limits<float>::quiet_NaN()}), gdi::rgb(255, 255, 255));
  // Darken from the background, reversed square curve.
  c.escaped = fr::ColourGroup{5, false, true, true, 4, {}};
  fr::prepareBaseColours(c);
  const float t = 1.0f - 0.25f * 0.25f;
  EXPECT_EQ(fr::colourOf(c, s, {16, 1}), gdi::rgb(10 - static_cast<int>(10 * t), 200 - static_cast<int>(200 * t),
                                                   30 - static_cast<int>(30 * t)));
  // Mode 6: the last table entry at k = n, the first for tiny positions.
  EXPECT_EQ(colour(6, {64, 1}), entry(N));
  EXPECT_EQ(colour(6, {1, 1}), entry(static_cast<int>(1.0f / 64 * N)));
  c.escaped = fr::ColourGroup{6, true, false, false, 1, {}};
  EXPECT_EQ(fr::colourOf(c, settings(0, false, 0, 0, 2, 4, 256 * 256), {1, 1}), entry(1));
  EXPECT_EQ(colour(6, {65, 100.0f}), entry(N)) << "beyond B: the last entry";
  // B = 0: a point that stays is at the end of its gradient and of the table.
  const fr::IterationSettings zero = settings(0, false, 0, 0, 2, 0.0f, 64);
  c.stays = fr::ColourGroup{3, false, false, false, 3, {}};
  fr::prepareBaseColours(c);
  EXPECT_EQ(fr::colourOf(c, zero, {65, 0.0f}), gdi::rgb(255, 255, 255));
  c.stays = fr::ColourGroup{6, false, false, false, 3, {}};
  EXPECT_EQ(fr::colourOf(c, zero, {65, 0.0f}), entry(N));
}

}  // namespace
