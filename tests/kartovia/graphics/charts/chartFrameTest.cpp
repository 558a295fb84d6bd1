// The chart descriptor's completion, the tick lists, and what PAINTCHARTEMPTY draws: plot area,
// grid, axis lines, arrow heads, tick marks, labels and titles, frame, with the context's fields
// put back.

#include "kartovia/graphics/charts/chartFrame.h"

#include "recordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kv::charts::AxisWork;
using platform::ArrayRef;
using platform::Value;
namespace gdi = platform::gdi;

// The origin sits near the middle of the 420 x 420 canvas. The default offsets of -100 to 100
// therefore put the plot area at 100 to 300 in both directions, with room around it for labels and
// titles.
constexpr double kX = 200, kY = 200;

// Couples a recording canvas with a descriptor. The array is held by reference and handed to the
// painter as a Value sharing it, so whatever the completion writes can be read back through d
// afterwards.
struct Chart {
  kvtest::RecordingMemory canvas{420, 420};
  ArrayRef d = platform::makeArray();
  // Sets entries (1-based) before the drawing.
  Chart& set(int entry, Value v) {
    // The array only grows, never shrinks. Setting entry 15 on an empty descriptor leaves entries
    // 1 to 14 as NIL, which the completion then treats as not given.
    if (d->size() < static_cast<std::size_t>(entry)) d->resize(static_cast<std::size_t>(entry));
    (*d)[static_cast<std::size_t>(entry - 1)] = std::move(v);
    return *this;
  }
  Chart& draw() {
    // Clearing first keeps the counts in the tests to one drawing, even when a chart is drawn
    // again.
    canvas.log.clear();
    canvas.g().PAINTCHARTEMPTY(kX, kY, Value(d));
    return *this;
  }
  // The index is unchecked, so the entry must lie within the array. Before the first drawing that
  // means an entry already covered by set.
  const Value& at(int entry) const { return (*d)[static_cast<std::size_t>(entry - 1)]; }
  // NaN equals nothing, not even itself, so an entry that holds no number fails every equality
  // check instead of passing for some default.
  double num(int entry) const { return at(entry).number().value_or(std::nan("")); }
  std::vector<kvtest::Drawn> texts() const { return canvas.of("text"); }
};

// Falls back to a colour with negative parts when the value holds none, so a comparison with a
// real colour fails cleanly instead of dereferencing null.
kv::COLOR colourOf(const Value& v) { return v.objectAs<kv::COLOR>() != nullptr ? *v.objectAs<kv::COLOR>() : kv::COLOR(-1, -1, -1); }

TEST(ChartDescriptor, AnEmptyDescriptorTakesEveryDefault) {
  Chart c;
  kv::GRAPHICS& g = c.canvas.g();
  // Three different colours are set before drawing, because the completion takes its colour
  // defaults from these fields and the checks below must tell which field each entry came from.
  g._NTEXTCOLOR = gdi::rgb(1, 2, 3);
  g._NLINECOLOR = gdi::rgb(4, 5, 6);
  g._NFILLCOLOR = gdi::rgb(7, 8, 9);
  c.draw();
  // An assertion that stops the test, since the checks below index the array up to entry 59.
  ASSERT_EQ(c.d->size(), 59u);
  struct Row {
    int entry;
    double value;
  } numbers[] = {{1, -100}, {2, 100}, {3, -100}, {4, 100}, {5, 20}, {6, 2}, {7, 10}, {8, 0}, {9, 3}, {10, 0},
                 {14, 0},   {16, 0},  {17, 0},   {20, 0},  {21, 0}, {23, 0}, {24, 2}, {25, -100}, {26, 100},
                 {27, -100}, {28, 100}, {29, 20}, {30, 1}, {31, 10}, {32, 0}, {33, 3}, {34, 0}, {38, 0},
                 {40, 0},   {41, 0},  {44, 0},   {45, 0},  {47, 0}, {48, 2}, {49, 1}, {51, 0}, {52, 0},
                 {54, 0},   {56, 0},  {58, 4},   {59, 4}};
  for (const Row& r : numbers) EXPECT_EQ(c.num(r.entry), r.value) << "entry " << r.entry;
  for (int e : {12, 18, 36, 42}) EXPECT_EQ(colourOf(c.at(e)), kv::COLOR(1, 2, 3)) << "entry " << e;
  for (int e : {22, 46, 50, 57}) EXPECT_EQ(colourOf(c.at(e)), kv::COLOR(4, 5, 6)) << "entry " << e;
  EXPECT_EQ(colourOf(c.at(53)), kv::COLOR(7, 8, 9));
  for (int e : {13, 37}) EXPECT_EQ(*c.at(e).objectAs<kv::DIMENSION>(), (kv::DIMENSION{6, 9}));
  for (int e : {19, 43}) EXPECT_EQ(*c.at(e).objectAs<kv::DIMENSION>(), (kv::DIMENSION{8, 12}));
  for (int e : {15, 39}) EXPECT_EQ(c.at(e), Value(""));
  ASSERT_TRUE(c.at(11).isBlock());
  ASSERT_TRUE(c.at(35).isBlock());
  EXPECT_NE(c.at(11), c.at(35)) << "each axis its own formatter";
  EXPECT_EQ(c.at(11).call(25.0), Value("25"));
  EXPECT_EQ(c.at(11).call(-3.2), Value("-3"));
  // A half rounds up to 3, where rounding half to even would give 2.
  EXPECT_EQ(c.at(11).call(2.5), Value("3"));
  // The number lies far below -2147483648, so a formatter that went through a 32-bit integer would
  // not print it correctly.
  EXPECT_EQ(c.at(11).call(-12345678901.0), Value("-12345678901"));
  ASSERT_TRUE(c.at(55).isArray());
  EXPECT_TRUE(c.at(55).array()->empty());
  // Ticks and labels below the x axis, left of the y axis; no titles, grid, frame or fill.
  EXPECT_EQ(c.canvas.of("line").size(), 2u + 11u + 11u);
  // Eleven labels per axis, from -100 to 100 in steps of 20. Both zeros are among them because the
  // label-free distances in entries 14 and 38 default to 0.
  EXPECT_EQ(c.texts().size(), 22u);
  EXPECT_TRUE(c.canvas.of("rectangle").empty());
}

TEST(ChartDescriptor, RefusedEntriesAreReplacedAndAcceptedOnesKeptAsGiven) {
  // Each case sets the given entries, draws, and compares the expected ones. Values are tested
  // after rounding but stored as given: 2.6 counts as 3 and stays 2.6, while 3.6 counts as 4, is
  // out of range and becomes the default 2. A refused tick interval becomes a tenth of the span,
  // 10 for 0 to 100.
  struct Row {
    const char* name;
    std::vector<std::pair<int, Value>> given;
    std::vector<std::pair<int, Value>> expected;
  } rows[] = {
      {"descending offsets", {{1, 100}, {2, -100}}, {{1, 100}, {2, -100}, {21, 1}, {3, -100}, {4, 100}}},
      {"mirrored about the origin", {{1, 150}, {2, 50}}, {{21, 1}, {3, 50}, {4, 150}}},
      {"tick interval below a thousandth", {{3, 0}, {4, 100}, {5, 0}}, {{5, 10}}},
      {"tick interval above the span", {{3, 0}, {4, 100}, {5, 101}}, {{5, 10}}},
      {"title side 3", {{15, "km"}, {16, 3}}, {{16, 4}, {17, 4}}},
      {"title without position", {{15, "km"}, {16, 2}, {17, 0}}, {{16, 0}, {17, 0}}},
      {"blank title", {{39, "   "}}, {{40, 0}, {41, 0}}},
      {"size as a number", {{13, 10}}, {{13, 10}}},
      {"size mode 3", {{58, 3}}, {{58, 4}}},
      {"label-free distance keeps its sign", {{14, -5}}, {{14, -5}}},
      {"fractional integer rounds", {{6, 2.6}}, {{6, 2.6}}},
      {"fractional integer out of range", {{6, 3.6}}, {{6, 2}}},
      {"text for a number", {{7, "10"}}, {{7, 10}}},
      {"logical for an integer", {{52, true}}, {{52, 0}}},
      {"formatter that is no code block", {{11, "f"}}, {}},
      {"direction flag overwritten", {{21, 7}, {45, "x"}}, {{21, 0}, {45, 0}}},
  };
  for (const Row& r : rows) {
    // A new chart for each case, because drawing fills the descriptor and those entries would
    // count as given in the next case.
    Chart c;
    for (const auto& [e, v] : r.given) c.set(e, v);
    c.draw();
    for (const auto& [e, v] : r.expected) EXPECT_EQ(c.at(e), v) << r.name << ", entry " << e;
  }
  Chart sizes;
  // Sizes are objects, so they are read through objectAs here and not in the table. 60 is refused
  // both as a plain number and as the width of a DIMENSION, and the label default of 6 x 9
  // replaces the whole size; 20 x 30 is accepted.
  sizes.set(13, 60).set(37, Value::object(kv::DIMENSION{60, 9})).set(19, Value::object(kv::DIMENSION{20, 30}));
  sizes.set(12, Value::object(kv::DIMENSION{1, 1})).set(11, "f");
  sizes.draw();
  EXPECT_EQ(*sizes.at(13).objectAs<kv::DIMENSION>(), (kv::DIMENSION{6, 9}));
  EXPECT_EQ(*sizes.at(37).objectAs<kv::DIMENSION>(), (kv::DIMENSION{6, 9}));
  EXPECT_EQ(*sizes.at(19).objectAs<kv::DIMENSION>(), (kv::DIMENSION{20, 30}));
  EXPECT_NE(sizes.at(12).objectAs<kv::COLOR>(), nullptr) << "a size is no colour";
  // The table's case for a text in entry 11 expects nothing, as a block has no literal to compare
  // with; this check covers it.
  EXPECT_TRUE(sizes.at(11).isBlock());

  // Entries past 59 belong to the caller: the completion neither cuts the array back to 59 nor
  // touches what lies behind.
  Chart longer;
  for (int e = 60; e <= 70; ++e) longer.set(e, Value("mine"));
  longer.draw();
  EXPECT_EQ(longer.d->size(), 70u);
  for (int e = 60; e <= 70; ++e) EXPECT_EQ(longer.at(e), Value("mine"));
}

TEST(ChartFrame, TickListsOfTheExamples) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, Value>> given;
    std::vector<double> positions, values;
  } rows[] = {
      {"defaults", {}, {-100, -80, -60, -40, -20, 0, 20, 40, 60, 80, 100},
       {-100, -80, -60, -40, -20, 0, 20, 40, 60, 80, 100}},
      {"a tick on the origin", {{3, 0}, {4, 1000}, {5, 300}}, {-60, 0, 60}, {200, 500, 800}},
      {"counted from the axis start", {{3, 0}, {4, 1000}, {5, 300}, {8, 2}}, {-100, -40, 20, 80}, {0, 300, 600, 900}},
      {"origin left of the axis", {{1, 20}, {2, 120}, {5, 30}}, {30, 60, 90, 120}, {30, 60, 90, 120}},
      {"mirrored", {{1, 100}, {2, -100}, {5, 50}}, {100, 50, 0, -50, -100}, {-100, -50, 0, 50, 100}},
  };
  for (const Row& r : rows) {
    Chart c;
    for (const auto& [e, v] : r.given) c.set(e, v);
    // Completes the descriptor without drawing and returns the working data per axis, of which
    // element 0 is the x axis. In the second case 200 units carry 1000 values, 0.2 each, so the
    // origin stands for 500 and a step of 300 is 60 units: -60, 0, 60. With entry 8 at 2 the count
    // starts at the axis start instead, giving -100, -40, 20, 80.
    const kv::charts::ChartWork w = kv::charts::completeDescriptor(c.canvas.g(), *c.d);
    const kv::charts::TickList t = kv::charts::tickList(w.axis[0], 0);
    // Must stop on a mismatch, because the loop uses the same index for the computed and the
    // expected lists.
    ASSERT_EQ(t.positions.size(), r.positions.size()) << r.name;
    for (std::size_t i = 0; i < t.positions.size(); ++i) {
      EXPECT_NEAR(t.positions[i], r.positions[i], 1e-9) << r.name;
      EXPECT_NEAR(t.values[i], r.values[i], 1e-9) << r.name;
    }
  }
  // Equal axis values or equal offsets: no ticks.
  for (auto [e1, e2] : {std::pair{3, 4}, std::pair{1, 2}}) {
    Chart c;
    c.set(e1, 50).set(e2, 50);
    const kv::charts::ChartWork w = kv::charts::completeDescriptor(c.canvas.g(), *c.d);
    EXPECT_TRUE(kv::charts::tickList(w.axis[0], 0).positions.empty());
    // Draws with the descriptor completed just above, so this also runs the completion a second
    // time over entries it has already filled.
    c.draw();
    EXPECT_EQ(c.texts().size(), 11u) << "only the y axis is labelled";
  }
}

TEST(ChartFrame, TickListResultsGridArrowsAndFrame) {
  Chart c;
  // Entry 56 asks for the tick lists in entry 55. Entry 20 at 1 leaves the x axis out of that
  // result, so the y list moves up to index 0; in the next chart, without it, y is at index 1.
  c.set(56, 1).set(20, 1);
  c.draw();
  ASSERT_EQ(c.at(55).array()->size(), 1u) << "only the y axis array";
  EXPECT_EQ(c.at(55).array()->at(0).array()->size(), 11u);
  EXPECT_EQ(c.at(55).array()->at(0).array()->at(0), Value(-100.0));

  Chart values;
  values.set(56, 2).set(27, 0).set(28, 50).set(29, 25);
  values.draw();
  ASSERT_EQ(values.at(55).array()->size(), 2u);
  const ArrayRef y = values.at(55).array()->at(1).array();
  // The y axis still runs from -100 to 100 in offsets, so a list of positions would read -100, 0,
  // 100. Getting 0, 25, 50 shows that 2 in entry 56 delivers axis values.
  EXPECT_EQ(*y, (platform::Array{0.0, 25.0, 50.0}));

  // Grid lines skip the lines through the origin; the arrow of a mirrored axis points left.
  Chart grid;
  // Colour 37 in entry 57 marks the grid lines, so that the loop below can pick them out from axis
  // lines and tick marks. Entries 1 and 2 mirror the x axis, which then ends at x 100.
  grid.set(52, 3).set(57, 37).set(1, 100).set(2, -100).set(23, 1).set(24, 321).set(51, 1).set(49, 3).set(50, 16);
  kv::GRAPHICS& g = grid.canvas.g();
  grid.draw();
  int gridLines = 0;
  for (const kvtest::Drawn& l : grid.canvas.of("line"))
    if (l.line == kv::GRAPHICS::CHANGENUM2RGB(37)) {
      ++gridLines;
      EXPECT_FALSE(l.v[0] == kX && l.v[2] == kX) << "no grid line on the y axis";
      EXPECT_FALSE(l.v[1] == kY && l.v[3] == kY) << "no grid line on the x axis";
    }
  // Eleven ticks per axis less the one through the origin make 10 lines, for two axes 20.
  EXPECT_EQ(gridLines, 20);
  const std::vector<kvtest::Drawn> heads = grid.canvas.of("polygon");
  ASSERT_EQ(heads.size(), 1u);
  // The base stands on the axis end at x 100, 7.5 to either side of the line, and the tip lies 15
  // further out at 85.
  EXPECT_EQ(heads[0].points, (kv::PointArray{{100, kY - 7.5}, {100, kY + 7.5}, {85, kY}}));
  EXPECT_EQ(heads[0].fill, kv::GRAPHICS::CHANGENUM2RGB(321));
  const std::vector<kvtest::Drawn> frames = grid.canvas.of("rectangle");
  ASSERT_EQ(frames.size(), 1u);
  // The corners keep the descriptor's order, so the mirrored axis gives x 300 before 100. The
  // fifth number is 0 for an outline and 1 for a filled rectangle.
  EXPECT_EQ(frames[0].v, (std::vector<double>{300, 100, 100, 300, 0, 100}));
  EXPECT_EQ(frames[0].width, 3);
  EXPECT_EQ(g._NLINEWIDTH, 1);

  // The tick mark within 1.0 of the origin is left out, its label is not.
  Chart near;
  near.set(8, 1);
  near.draw();
  int xMarks = 0;
  for (const kvtest::Drawn& l : near.canvas.of("line"))
    if (l.v[0] == l.v[2] && l.v[1] == kY && l.v[3] == kY - 10) ++xMarks;
  // The filter takes vertical lines from the axis down 10 units, the default tick length. Eleven
  // ticks less the one on the origin leave 10.
  EXPECT_EQ(xMarks, 10);
  EXPECT_EQ(near.texts().size(), 22u);

  // The plot area is filled in entry 53 before everything else.
  Chart filled;
  filled.set(54, 1).set(53, 15);
  filled.draw();
  // Guards the calls of front below, which are undefined on an empty log.
  ASSERT_FALSE(filled.canvas.log.empty());
  // The order matters: a fill drawn later would cover the axes, ticks and grid.
  EXPECT_EQ(filled.canvas.log.front().kind, "rectangle");
  EXPECT_EQ(filled.canvas.log.front().v, (std::vector<double>{100, 100, 300, 300, 1, 100}));
}

// Selects the font in the given context and leaves it selected, so call it when the drawing under
// test is already logged, or on a separate canvas. Heights depend on the device's font, which is
// why the tests compute the expected positions from it.
double heightOfA(kv::GRAPHICS& g, int w, int h) {
  g.SETSTRINGFONT(32, w, h, 0, 4, 0.0);
  return g.GETSTRINGHEIGHT("A");
}

// Returns a copy, since callers pass the temporary list from texts() and a pointer into it would
// dangle. The first match wins; for a number found on both axes that is the x label.
std::optional<kvtest::Drawn> textOf(const std::vector<kvtest::Drawn>& texts, const std::string& s) {
  for (const kvtest::Drawn& d : texts)
    if (d.text == s) return d;
  return std::nullopt;
}

TEST(ChartLabels, AnchorsAndAlignmentCodes) {
  Chart probe;
  // Measured on a canvas of its own, with the default sizes of labels (6 x 9) and titles (8 x 12),
  // so the charts under test keep their fonts.
  const double labelA = heightOfA(probe.canvas.g(), 6, 9), titleA = heightOfA(probe.canvas.g(), 8, 12);
  {
    Chart c;
    c.set(15, "km");
    c.draw();
    const std::optional<kvtest::Drawn> label = textOf(c.texts(), "20");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->v, (std::vector<double>{220, kY - 10, 3}));
    EXPECT_EQ(label->fontAngle, 0.0);
    const std::optional<kvtest::Drawn> title = textOf(c.texts(), "km");
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->v[0], 300);
    // Going down from the axis: 10 for the tick marks, the height of the labels, then a quarter of
    // the title's own height as a gap.
    EXPECT_DOUBLE_EQ(title->v[1], kY - (10 + labelA + titleA / 4));
    EXPECT_EQ(title->v[2], 4);
  }
  {
    Chart c;
    c.set(15, "km").set(16, 1);
    c.draw();
    const std::optional<kvtest::Drawn> title = textOf(c.texts(), "km");
    ASSERT_TRUE(title);
    // Above the axis there are neither ticks nor labels by default, so just the quarter-height gap
    // remains.
    EXPECT_DOUBLE_EQ(title->v[1], kY + titleA / 4);
    EXPECT_EQ(title->v[2], 6);
  }
  // Each case names one label and where it must stand. Labels go with the ticks: the case that
  // sets only entry 30 moves the y labels to the right although entry 33 keeps its default. Labels
  // across their axis are turned, 270 degrees for x and 0 for y.
  struct Row {
    const char* name;
    std::vector<std::pair<int, Value>> given;
    std::string label;
    double x, y, code, angle;
  } rows[] = {
      {"x labels above with ticks above", {{6, 1}, {9, 2}}, "20", 220, kY + 10, 7, 0},
      {"x labels below with ticks across", {{6, 3}, {9, 3}}, "20", 220, kY - 10, 3, 0},
      {"x labels across the axis", {{10, 1}}, "20", 220, kY - 10, 5, 270},
      {"y labels left with ticks across", {{30, 3}, {33, 3}}, "40", kX - 10, 240, 7, 270},
      {"y labels right with ticks right", {{30, 2}}, "40", kX + 10, 240, 3, 270},
      {"y labels across, left", {{34, 1}}, "40", kX - 10, 240, 5, 0},
  };
  for (const Row& r : rows) {
    Chart c;
    for (const auto& [e, v] : r.given) c.set(e, v);
    c.draw();
    // Kept in a local because label points into it after the loop.
    const std::vector<kvtest::Drawn> texts = c.texts();
    const kvtest::Drawn* label = nullptr;
    // Both axes may write the same number, so one coordinate must match too: the y label "20"
    // stands at (190, 220) and meets neither 220 in x nor 190 in y. Asking for just one lets a
    // label that is off in the other still be found and reported below.
    for (const kvtest::Drawn& d : texts)
      if (d.text == r.label && (d.v[0] == r.x || d.v[1] == r.y)) label = &d;
    ASSERT_NE(label, nullptr) << r.name;
    EXPECT_EQ(label->v, (std::vector<double>{r.x, r.y, r.code})) << r.name;
    EXPECT_EQ(label->fontAngle, r.angle) << r.name;
  }
}

TEST(ChartLabels, TitleDistanceAndLabelFreeZone) {
  // Across-the-axis labels: the title clears the widest label, measured in the rotated font.
  Chart c;
  c.set(15, "value").set(10, 1).set(3, 0).set(4, 100000).set(5, 20000);
  c.draw();
  kv::GRAPHICS& g = c.canvas.g();
  // The drawing has put the context's own font back, so the rotated label font must be selected
  // again to measure with it. This has to come before heightOfA, which selects another font.
  g.SETSTRINGFONT(32, 6, 9, 0, 4, 270.0);
  const double widest = g.GETSTRINGWIDTH("90000");  // ticks at 10000, 30000, ... 90000
  const double titleA = heightOfA(g, 8, 12);
  const std::optional<kvtest::Drawn> title = textOf(c.texts(), "value");
  ASSERT_TRUE(title);
  EXPECT_DOUBLE_EQ(title->v[1], kY - (10 + widest + titleA / 4));

  Chart free;
  // Entries 6 and 9 at 0 switch off the x ticks and labels, so nothing but the title's own gap is
  // left between axis and title.
  free.set(14, -5).set(15, "t").set(16, 2).set(9, 0).set(6, 0);
  free.draw();
  int zeros = 0;
  for (const kvtest::Drawn& d : free.texts()) zeros += d.text == "0";
  EXPECT_EQ(zeros, 1) << "only the y axis labels its 0 (x labels are off)";
  const std::optional<kvtest::Drawn> freeTitle = textOf(free.texts(), "t");
  ASSERT_TRUE(freeTitle);
  EXPECT_DOUBLE_EQ(freeTitle->v[1], kY - heightOfA(free.canvas.g(), 8, 12) / 4) << "a quarter of the title's A only";

  Chart zone;
  // Only x labels within 5 units of the origin are dropped; the neighbours at -20 and 20 stay, and
  // so does the y axis's 0, whose distance is entry 38.
  zone.set(14, 5);
  zone.draw();
  int labelsAtOrigin = 0;
  for (const kvtest::Drawn& d : zone.texts()) labelsAtOrigin += d.text == "0";
  EXPECT_EQ(labelsAtOrigin, 1) << "the x label on the origin is left out";

  // A formatter of our own; a number it returns is written as the standard formatter does.
  Chart own;
  own.set(11, Value::block([](const Value& v) { return Value("<" + std::to_string(static_cast<int>(*v.number())) + ">"); }));
  own.set(35, Value::block([](const Value& v) { return Value(*v.number() / 10); }));
  own.draw();
  EXPECT_TRUE(textOf(own.texts(), "<20>"));
  // The x labels carry angle brackets, so this text can only come from the y axis, where -100 / 10
  // is -10.
  EXPECT_TRUE(textOf(own.texts(), "-10"));
}

TEST(ChartFrame, TheContextIsLeftAsItWasFound) {
  Chart c;
  kv::GRAPHICS& g = c.canvas.g();
  // A size unlike the chart's 6 x 9 and 8 x 12, so that a label drawn in the caller's font would
  // show up in the width check at the end.
  g.SETSTRINGFONT(32, 20, 20, 0, 2, 0.0);
  const platform::gdi::FontHandle font = g._PFONT;
  g._NTEXTCOLOR = gdi::rgb(9, 9, 9);
  g._NLINECOLOR = gdi::rgb(8, 8, 8);
  g._NFILLCOLOR = gdi::rgb(7, 7, 7);
  g._NLINEWIDTH = 4;
  // Switches on titles, frame, plot-area fill and both arrow heads with their own colours and
  // width, so that the drawing really has to change the fields compared below.
  c.set(15, "x").set(39, "y").set(51, 1).set(49, 9).set(54, 1).set(53, 37).set(23, 1).set(47, 1).set(12, 321);
  c.draw();
  EXPECT_EQ(g._NTEXTCOLOR, gdi::rgb(9, 9, 9));
  EXPECT_EQ(g._NLINECOLOR, gdi::rgb(8, 8, 8));
  EXPECT_EQ(g._NFILLCOLOR, gdi::rgb(7, 7, 7));
  EXPECT_EQ(g._NLINEWIDTH, 4);
  // Compares handles: the same font object must be selected again, not an equal one made anew.
  EXPECT_EQ(g._PFONT, font);
  // The labels were drawn with the chart's own font in their colour.
  const std::optional<kvtest::Drawn> label = textOf(c.texts(), "20");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->textColour, kv::GRAPHICS::CHANGENUM2RGB(321));
  EXPECT_EQ(label->fontWidth, 6);
  EXPECT_NE(label->hasFont, false);
}

}  // namespace
