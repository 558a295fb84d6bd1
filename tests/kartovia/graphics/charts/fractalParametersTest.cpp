// The fractal parameter array's check and completion, and the pixel orders.

#include "kartovia/graphics/charts/fractalParameters.h"
#include "kartovia/graphics/charts/fractalPixelOrder.h"

#include "platform/runtime/random.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

namespace fr = kv::fractal;
using platform::Value;

// Checks how the fractal parameter array is completed in place and in which order the pixels are
// visited. The validator both repairs the caller's array and returns a typed copy of the settings,
// so the tests compare the two sides. The order tests drain a visitor into a list of row and
// column pairs and check its sequence or its coverage. This helper rounds through float, because
// defaults such as 1.1 are stored with single precision and differ from the double 1.1.
double f32(double v) { return static_cast<double>(static_cast<float>(v)); }

TEST(FractalParameters, EmptyEntriesTakeTheirDefaultsInTheArray) {
  platform::Array a(22);
  const fr::FractalParameters p = fr::validateFractalParameters(a);
  const std::vector<Value> expected = {f32(1.1), f32(-1.1), 0.5, -1.5, 64, 65, 4.0, 2.0, Value(), Value(), 3,
                                       0,        1,         5,   0,    1,  0,  0,  0,   5,       0,       0};
  for (std::size_t i = 0; i < 22; ++i) EXPECT_EQ(a[i], expected[i]) << "entry " << i + 1;
  EXPECT_FALSE(p.iteration.julia);
  EXPECT_EQ(p.divisorPlusOne, 65);
  // Integer division: 64 / 65 is 0, the smallest threshold there can be.
  EXPECT_EQ(p.iteration.n / p.divisorPlusOne, 0) << "every escaped point is painted";
  EXPECT_EQ(p.escaped.mode, 3);
  EXPECT_TRUE(p.escaped.reduce);
  EXPECT_EQ(p.stays.mode, 5);
  EXPECT_EQ(p.top, 1.1f);
}

TEST(FractalParameters, EntriesOutsideTheirRangesOrOfAnotherKind) {
  struct Row {
    const char* name;
    int entry;  // 1-based
    // Put into an otherwise nil array, so the other 21 entries take their defaults and cannot
    // affect the result. Text and logical values are not converted to numbers, and NaN falls back
    // like a value out of range.
    Value given;
    Value stored;
  } rows[] = {
      {"iterations above 256", 5, 300, 64},
      {"iterations as text", 5, "40", 64},
      {"top beyond 3", 1, 3.5, f32(1.1)},
      {"logical bail-out", 7, true, 4.0},
      {"factor below -6", 8, -6.5, 2.0},
      {"colour mode 7", 11, 7, 3},
      {"gradient flags 8", 15, 8, 0},
      {"curve -1", 16, -1, 1},
      {"pixel order 5", 17, 5, 0},
      {"blocks 1", 20, 1, 5},
      {"metric 13", 22, 13, 0},
      {"not a number", 2, std::nan(""), f32(-1.1)},
      {"valid values stay as given", 5, 30.4, 30.4},
      {"the bounds are valid", 8, -6.0, -6.0},
  };
  for (const Row& r : rows) {
    platform::Array a(22);
    a[static_cast<std::size_t>(r.entry - 1)] = r.given;
    fr::validateFractalParameters(a);
    EXPECT_EQ(a[static_cast<std::size_t>(r.entry - 1)], r.stored) << r.name;
  }
  // 30.4 iterations count as 30.
  platform::Array a(22);
  a[4] = 30.4;
  // The array keeps 30.4 as given, while the returned setting is cut to a whole number.
  EXPECT_EQ(fr::validateFractalParameters(a).iteration.n, 30);
}

// The iteration count has to be settled first, because the limit and the default of the divisor
// depend on it. With n = 20 a divisor of 30 is too large and becomes n + 1 = 21; with n = 64 a
// divisor of 3 is kept and gives 64 / (3 + 1) = 16.
TEST(FractalParameters, DivisorIsCheckedAgainstTheIterationsUsed) {
  struct Row {
    Value n, d;
    Value storedD;
    int threshold;
  } rows[] = {
      {64, 0, 65, 0},   {64, 65, 65, 0}, {64, 3, 3, 16},
      {300, 64, 64, 0},  // n falls back to 64, against which 64 is valid: 64 / 65
      {20, 30, 21, 0},
  };
  for (const Row& r : rows) {
    platform::Array a(22);
    a[4] = r.n;
    a[5] = r.d;
    const fr::FractalParameters p = fr::validateFractalParameters(a);
    EXPECT_EQ(a[5], r.storedD);
    EXPECT_EQ(p.iteration.n / p.divisorPlusOne, r.threshold);
  }
}

// Entry 9 is handled before entry 10, and the outcome for 10 depends on it. An out-of-range 10
// becomes 0.0 if 9 holds a number, but nil if 9 is empty or text. One valid entry is enough for a
// Julia set; the other part then counts as 0.
TEST(FractalParameters, JuliaConstantAndItsEmptyEntries) {
  struct Row {
    const char* name;
    Value e9, e10;
    bool julia;
    float cx, cy;
    Value stored9, stored10;
  } rows[] = {
      {"both empty: Mandelbrot", Value(), Value(), false, 0, 0, Value(), Value()},
      {"9 out of range, 10 empty", 5.0, Value(), false, 0, 0, 0.0, Value()},
      {"9 = 0.3, 10 empty", 0.3, Value(), true, 0.3f, 0, 0.3, Value()},
      {"9 empty, 10 valid", Value(), -0.5, true, 0, -0.5f, Value(), -0.5},
      {"10 out of range after a number in 9", 0.3, 9.0, true, 0.3f, 0, 0.3, 0.0},
      {"10 out of range after an empty 9", Value(), 9.0, false, 0, 0, Value(), Value()},
      {"9 text, 10 out of range", "x", 9.0, false, 0, 0, Value(), Value()},
  };
  for (const Row& r : rows) {
    platform::Array a(22);
    a[8] = r.e9;
    a[9] = r.e10;
    const fr::FractalParameters p = fr::validateFractalParameters(a);
    EXPECT_EQ(p.iteration.julia, r.julia) << r.name;
    EXPECT_EQ(p.iteration.cx, r.cx) << r.name;
    EXPECT_EQ(p.iteration.cy, r.cy) << r.name;
    EXPECT_EQ(a[8], r.stored9) << r.name;
    EXPECT_EQ(a[9], r.stored10) << r.name;
  }
  // The 0.0 left behind by an out-of-range entry 9 selects the Julia set of c = 0 next time.
  platform::Array a(22);
  a[8] = 5.0;
  fr::validateFractalParameters(a);
  // The second call works on the array as the first one left it, with 0.0 in entry 9, and so reads
  // a valid constant.
  const fr::FractalParameters next = fr::validateFractalParameters(a);
  EXPECT_TRUE(next.iteration.julia);
  EXPECT_EQ(next.iteration.cx, 0.0f);
}

// Lengthening adds nil entries, which validation can then fill with defaults. An array that is
// already longer is not cut.
TEST(FractalParameters, ShortArraysAreLengthenedInPlace) {
  platform::Array a(10, Value(1.0));
  fr::extendParameters(a);
  EXPECT_EQ(a.size(), 22u);
  EXPECT_TRUE(a[10].isNil());
  platform::Array longer(30, Value("keep"));
  fr::extendParameters(longer);
  EXPECT_EQ(longer.size(), 30u);
}

std::vector<std::pair<int, int>> visits(int order, int w, int h) {
  fr::PixelOrder o(order, w, h);
  std::vector<std::pair<int, int>> out;
  // One object is reused for all visits: next overwrites it and returns false when no pixel is
  // left, so its values are copied out each time.
  fr::PixelVisit v;
  while (o.next(v)) out.emplace_back(v.row, v.column);
  return out;
}

std::vector<int> rowOrder(int order, int h) {
  std::vector<int> rows;
  // With a width of 1 each visit stands for one row, so the list is the plain row sequence.
  for (const auto& [r, c] : visits(order, 1, h)) rows.push_back(r);
  return rows;
}

// The checks work together: the total count excludes extra visits, the set excludes repeats, and
// the range test excludes cells outside the picture. With all three met, each pixel occurs exactly
// once.
void expectEveryPixelOnce(const std::vector<std::pair<int, int>>& v, int w, int h) {
  EXPECT_EQ(v.size(), static_cast<std::size_t>(w * h));
  const std::set<std::pair<int, int>> distinct(v.begin(), v.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(w * h));
  for (const auto& [r, c] : v) {
    EXPECT_TRUE(r >= 0 && r < h && c >= 0 && c < w);
  }
}

TEST(FractalPixelOrder, RowOrders) {
  EXPECT_EQ(rowOrder(0, 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(rowOrder(1, 4), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(rowOrder(2, 6), (std::vector<int>{0, 4, 2, 3, 1, 5}));
  // Two sweeps alternate. The one from the top gives 0, 2, 3, 1 and the one from the other end 6,
  // 4, 5, so each passes over every second row and picks up skipped rows on its way back.
  EXPECT_EQ(rowOrder(2, 7), (std::vector<int>{0, 6, 2, 4, 3, 5, 1}));
  // Covers odd and even heights as well as very small ones, where the sweeps meet almost at once.
  for (int h = 1; h <= 40; ++h) expectEveryPixelOnce(visits(2, 3, h), 3, h);
  // Within a row, columns go from left to right.
  const auto v = visits(0, 3, 2);
  EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
}

TEST(FractalPixelOrder, SpiralFromTheCentre) {
  const auto square = visits(3, 4, 4);
  ASSERT_FALSE(square.empty());
  // The start is row h / 2, column w / 2. Row numbers grow upward here, so "up one" leads from row
  // 2 to row 3.
  EXPECT_EQ(square.front(), (std::pair<int, int>{2, 2}));
  // Up one, right one, down two, left two, up three.
  using Cells = std::vector<std::pair<int, int>>;
  const Cells start = {{2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {1, 1}};
  EXPECT_EQ(Cells(square.begin(), square.begin() + 7), start);
  expectEveryPixelOnce(square, 4, 4);
  expectEveryPixelOnce(visits(3, 5, 3), 5, 3);
  // In a narrow picture the square spiral leaves the area at the sides. Such cells must not be
  // reported, and the walk must still go on to the far rows.
  expectEveryPixelOnce(visits(3, 2, 9), 2, 9);
  expectEveryPixelOnce(visits(3, 1, 1), 1, 1);
  // The direction flag flips on the last cell of every horizontal leg.
  fr::PixelOrder o(3, 9, 9);
  std::vector<bool> flags;
  fr::PixelVisit v;
  // The nine cells are the start, up 1, right 1, down 2, left 2 and two of the next up leg. The
  // flag turns false on cell 3, the end of the right leg, and true again on cell 7, the end of the
  // left leg. The bound is tested first, so no tenth cell is fetched.
  for (int i = 0; i < 9 && o.next(v); ++i) flags.push_back(v.positive);
  EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, false, false, true, true, true}));
}

TEST(FractalPixelOrder, RandomRowsWithinEachColumn) {
  expectEveryPixelOnce(visits(4, 7, 5), 7, 5);
  // With known draws: j0 = floor(u * h), the first free cell upward, else downward; row (j + 1) mod h.
  platform::ScriptedRandomSource draws({0.9, 0.9, 0.9, 0.1});
  // Redirects the random draws to the scripted ones for as long as it lives. It is declared after
  // draws and so is destroyed before it.
  platform::ScopedRandomSource scope(draws);
  std::vector<int> rows;
  for (const auto& [r, c] : visits(4, 1, 4)) rows.push_back(r);
  // Column 0: j = 3 -> row 0; j0 = 3 taken, downward j = 2 -> row 3; j = 1 -> row 2; j0 = 0 -> row 1.
  EXPECT_EQ(rows, (std::vector<int>{0, 3, 2, 1}));
  // One draw per pixel, even when the drawn cell is taken: the search for a free neighbour uses no
  // further random number.
  EXPECT_EQ(draws.drawn, 4u);
}

}  // namespace
