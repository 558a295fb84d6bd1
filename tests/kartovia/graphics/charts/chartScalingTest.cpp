// SETAUTOSCALE, SETLOGARITHMIC and SETMATHGRAPHARRAY.

#include "kartovia/graphics/core/graphics.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Array;
using platform::ArrayRef;
using platform::Value;

// Checks the scaling and data preparation helpers of the charts by their results alone, without
// looking at a pixel. Small builders make rows of x and y and a descriptor whose scale entries are
// still nil; SETAUTOSCALE then writes into that descriptor, so the tests read the outcome from the
// array they passed in. SETLOGARITHMIC and SETMATHGRAPHARRAY are checked through the new arrays
// they return. This builder numbers x from 1.
ArrayRef rowsOf(const std::vector<double>& ys) {
  const ArrayRef rows = platform::makeArray();
  for (std::size_t i = 0; i < ys.size(); ++i) rows->push_back(Value(platform::makeArray({static_cast<double>(i + 1), ys[i]})));
  return rows;
}

// Sets just the offsets of both axes, x at 0 and 1, y at 24 and 25. The scale entries stay nil,
// which lets a test tell an axis that was scaled from one that was skipped.
ArrayRef descriptor(double e25 = 0, double e26 = 200) {
  const ArrayRef d = platform::makeArray(59);
  (*d)[0] = 0.0;
  (*d)[1] = 200.0;
  (*d)[24] = e25;
  (*d)[25] = e26;
  return d;
}

TEST(ChartScaling, AutomaticRangesOfTheExamples) {
  struct Row {
    const char* name;
    std::vector<double> ys;
    int intervals, form;
    // Expected entries 26, 27 and 28. In the first row 87 is 8.7 at exponent 1, and 8.7 + 0.1
    // gives 88; the step is 88 / 10 = 8.8, expected as 9.
    double min, max, step;
  } rows[] = {
      {"3 to 87", {3, 50, 87}, 10, 0, 0, 88, 9},
      {"0 to 99", {0, 40, 99}, 10, 0, 0, 100, 20},
      {"23 to 87", {23, 87}, 5, 0, 20, 88, 20},
      {"1234 to 5678", {1234, 5678}, 10, 0, 1000, 5800, 500},
      {"120 to 123", {120, 123}, 5, 0, 100, 130, 7},
      {"all 5", {5, 5}, 5, 0, 2, 11, 2},
      {"all -5", {-5, -5}, 5, 0, -11, -2, 2},
      {"all 0", {0, 0}, 5, 0, 0, 0.1, 0.1},
      {"below 1", {0.35, 0.8}, 4, 0, 0, 0.9, 1},
      {"form 3 forces zero", {40, 90}, 10, 3, 0, 91, 10},
  };
  kvtest::MemoryCanvas canvas(10, 10);
  for (const Row& r : rows) {
    // A new descriptor per row is needed because the call writes into it, and leftovers could hide
    // an entry that was not set.
    const ArrayRef d = descriptor();
    canvas.g().SETAUTOSCALE(Value(d), Value(rowsOf(r.ys)), 0, r.intervals, r.form);
    // The fallback of -1e9 turns a nil entry into an ordinary failed comparison instead of reading
    // an empty optional.
    EXPECT_NEAR((*d)[26].number().value_or(-1e9), r.min, 1e-9) << r.name;
    EXPECT_NEAR((*d)[27].number().value_or(-1e9), r.max, 1e-9) << r.name;
    EXPECT_NEAR((*d)[28].number().value_or(-1e9), r.step, 1e-9) << r.name;
    EXPECT_TRUE((*d)[2].isNil()) << "the x axis is left alone";
  }
}

// The range -13 to 48 is 61 long on an axis of 200, so zero lies 13 * 200 / 61 = 2600 / 61 from
// its start. The origin moves there while the axis keeps its place: for offsets from -100 the
// shift is -100 + 2600 / 61 = -3500 / 61.
TEST(ChartScaling, ZeroPlacementMovesTheOffsetsAndTheOrigin) {
  kvtest::MemoryCanvas canvas(10, 10);
  struct Row {
    double a, b, originShift;
  } rows[] = {{0, 200, 2600.0 / 61}, {-100, 100, -3500.0 / 61}};
  for (const Row& r : rows) {
    const ArrayRef d = descriptor(r.a, r.b);
    // Reset for each row, as the call changes it through the pointer.
    double originY = 50;
    canvas.g().SETAUTOSCALE(Value(d), Value(rowsOf({-12, 47})), 0, 5, 0, nullptr, &originY);
    EXPECT_EQ((*d)[26], Value(-13.0));
    EXPECT_EQ((*d)[27], Value(48.0));
    EXPECT_EQ((*d)[28], Value(20.0));
    EXPECT_NEAR(*(*d)[24].number(), -2600.0 / 61, 1e-9);
    EXPECT_NEAR(*(*d)[25].number(), 9600.0 / 61, 1e-9);
    EXPECT_NEAR(originY, 50 + r.originShift, 1e-9);
  }
  // All below zero: the whole axis before the origin.
  const ArrayRef d = descriptor();
  // The mirror image of the row "23 to 87" above. Without zero inside the range, the offsets end
  // at 0 and no origin pointer is passed.
  canvas.g().SETAUTOSCALE(Value(d), Value(rowsOf({-87, -23})), 0, 5);
  EXPECT_EQ((*d)[26], Value(-88.0));
  EXPECT_EQ((*d)[27], Value(-20.0));
  EXPECT_EQ((*d)[28], Value(20.0));
  EXPECT_EQ((*d)[24], Value(-200.0));
  EXPECT_EQ((*d)[25], Value(0.0));
}

TEST(ChartScaling, DataFormsAndSkippedAxes) {
  kvtest::MemoryCanvas canvas(10, 10);
  // The second elements are arrays with the sums 15 and 50. Forms 1 and 4 go by the sums, form 2
  // by the single numbers.
  const ArrayRef stacked = platform::makeArray({Value(platform::makeArray({1.0, Value(platform::makeArray({5.0, 10.0}))})),
                                                Value(platform::makeArray({2.0, Value(platform::makeArray({20.0, 30.0}))}))});
  for (int form : {1, 4}) {
    const ArrayRef d = descriptor();
    canvas.g().SETAUTOSCALE(Value(d), Value(stacked), 0, 5, form);
    EXPECT_EQ((*d)[26], Value(0.0)) << form;
    EXPECT_EQ((*d)[27], Value(51.0)) << "50 at exponent 1: 5.0 + 0.1";
  }
  const ArrayRef grouped = descriptor();
  // A third argument of 2 scales the x axis as well, where 0 leaves it alone.
  canvas.g().SETAUTOSCALE(Value(grouped), Value(stacked), 2, 5, 2);
  EXPECT_EQ((*grouped)[27], Value(31.0)) << "form 2 takes every number, 30 the largest";
  EXPECT_EQ((*grouped)[2], Value(1.0)) << "x from the rows' first elements";
  EXPECT_EQ((*grouped)[3], Value(2.1));
  // A mode that is no number is form 0; no rows change nothing.
  const ArrayRef untouched = descriptor();
  canvas.g().SETAUTOSCALE(Value(untouched), Value(platform::makeArray()), 5, 5);
  EXPECT_TRUE((*untouched)[26].isNil());
  const ArrayRef text = descriptor();
  canvas.g().SETAUTOSCALE(Value(text), Value(rowsOf({3, 87})), Value(), 10, "x");
  EXPECT_EQ((*text)[27], Value(88.0));
}

TEST(ChartScaling, TransformedCopiesAndSampledFunctions) {
  kvtest::MemoryCanvas canvas(10, 10);
  const Value log10 = Value::block([](const Value& v) { return Value(std::log10(*v.number())); });
  const ArrayRef rows = platform::makeArray(
      {Value(platform::makeArray({10.0, Value(platform::makeArray({100.0, 1000.0})), "width"}))});
  // Nil in place of the x function leaves x as it is. The y function is applied to each number of
  // the inner array, and the text after it is carried over.
  const Value copy = canvas.g().SETLOGARITHMIC(Value(rows), Value(), log10, 2);
  const ArrayRef row = copy.array()->at(0).array();
  EXPECT_EQ(row->at(0), Value(10.0));
  EXPECT_EQ(*row->at(1).array(), (Array{2.0, 3.0}));
  EXPECT_EQ(row->at(2), Value("width"));
  EXPECT_EQ(*rows->at(0).array()->at(1).array(), (Array{100.0, 1000.0})) << "the caller's rows stay";
  const Value both = canvas.g().SETLOGARITHMIC(Value(rowsOf({1000})), log10, log10);
  EXPECT_EQ(*both.array()->at(0).array(), (Array{0.0, 3.0}));
  EXPECT_TRUE(canvas.g().SETLOGARITHMIC(Value(platform::makeArray()), log10, log10).array()->empty());

  const Value square = Value::block([](const Value& v) { return Value(*v.number() * *v.number()); });
  // The bounds are given in descending order, yet the samples ascend from 0 to 10. Eleven points
  // make ten steps of 1.
  const Value sampled = canvas.g().SETMATHGRAPHARRAY(square, 10, 0, 11);
  ASSERT_EQ(sampled.array()->size(), 11u);
  for (std::size_t w = 0; w < 11; ++w)
    EXPECT_EQ(*sampled.array()->at(w).array(), (Array{static_cast<double>(w), static_cast<double>(w * w)}));
  EXPECT_TRUE(canvas.g().SETMATHGRAPHARRAY(square, 0, 1, 0).array()->empty());
  // A single sample has no step to compute and lies at the first bound, 3.
  EXPECT_EQ(*canvas.g().SETMATHGRAPHARRAY(square, 3, 5, 1).array()->at(0).array(), (Array{3.0, 9.0}));
  EXPECT_TRUE(canvas.g().SETMATHGRAPHARRAY(square, 0, 1, -4).array()->empty());
}

}  // namespace
