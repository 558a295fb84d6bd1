// The series painters on a completed descriptor: bars, pillars, groups, lines, splines, scatter
// points, stacked areas, legend and pie, logged by the recording device; one draw object per bar,
// sector or series, and the context fields put back.

#include "kartovia/graphics/charts/chartFrame.h"
#include "kartovia/graphics/core/colorTable.h"

#include "recordingDevice.h"

#include "platform/runtime/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

using platform::Array;
using platform::ArrayRef;
using platform::Value;
namespace gdi = platform::gdi;

// With the default offsets of -100 to 100 the plot area spans 0 to 200; charts with offsets up to
// 400 reach the edge of the 500 x 500 canvas.
constexpr double kX = 100, kY = 100;

// Builds the same kind of array as list. The two names merely tell a data row, which starts with
// its x value, from other lists in the tests below.
Value row(std::initializer_list<Value> v) { return Value(platform::makeArray(v)); }
Value list(std::initializer_list<Value> v) { return Value(platform::makeArray(v)); }

// A canvas and a descriptor completed by PAINTCHARTEMPTY (entries 1-based).
struct Painting {
  kvtest::RecordingMemory canvas{500, 500};
  // Full length from the start, so the constructor can store by index; entries above 59 would be
  // out of bounds.
  ArrayRef d = platform::makeArray(59);
  explicit Painting(std::initializer_list<std::pair<int, Value>> entries = {}) {
    for (const auto& [e, v] : entries) (*d)[static_cast<std::size_t>(e - 1)] = v;
    // The series painters work on a completed descriptor, and the frame painter completes this one
    // in place. What it draws is dropped from the log next, so the tests count the objects of the
    // series alone.
    canvas.g().PAINTCHARTEMPTY(kX, kY, Value(d));
    canvas.log.clear();
  }
  kv::GRAPHICS& g() { return canvas.g(); }
  Value chart() const { return Value(d); }
};

// A snapshot of the context fields the painters change while drawing. Take it after prepare and
// compare with a second one after painting; the font is compared by handle.
struct Fields {
  kv::COLORREF text, fill, line;
  kv::LONG width, pattern;
  platform::gdi::FontHandle font;
  explicit Fields(const kv::GRAPHICS& g)
      : text(g._NTEXTCOLOR), fill(g._NFILLCOLOR), line(g._NLINECOLOR), width(g._NLINEWIDTH), pattern(g._NLINEPATTERN),
        font(g._PFONT) {}
  bool operator==(const Fields& o) const {
    return text == o.text && fill == o.fill && line == o.line && width == o.width && pattern == o.pattern &&
           font == o.font;
  }
};

// Gives each colour field its own value, so a field left changed shows up and a default colour can
// be traced to its source. Call it after constructing Painting, whose completed descriptor has by
// then taken its colours from the untouched context.
void prepare(kv::GRAPHICS& g) {
  g._NTEXTCOLOR = gdi::rgb(11, 12, 13);
  g._NFILLCOLOR = gdi::rgb(21, 22, 23);
  g._NLINECOLOR = gdi::rgb(31, 32, 33);
  g._NLINEWIDTH = 2;
  g._NLINEPATTERN = 0;
}

TEST(ChartBars, PlacementWidthsAndColours) {
  // The x axis has 400 units for values 0 to 4, so 100 per value; the y axis keeps one unit per
  // value. Entry 12, the x label colour, also outlines the bars.
  Painting p({{1, 0}, {2, 400}, {3, 0}, {4, 4}, {12, 321}});
  prepare(p.g());
  const Fields before(p.g());
  // The optional third number is the bar's width. The rows try none, 0, a negative number and a
  // text.
  const Value rows = list({row({1, 10}), row({2, 5, 0}), row({3, 5, -3}), row({4, -20, "wide"})});
  p.g().PAINTCHARTBAR(kX, kY, p.chart(), rows, 37);
  const std::vector<kvtest::Drawn> bars = p.canvas.of("rectangle");
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(p.canvas.log.size(), 4u) << "one draw object per bar";
  // Slot 100, width 60: the first bar spans nX + 70 to nX + 130, from the origin line up to y.
  EXPECT_EQ(bars[0].v, (std::vector<double>{kX + 70, kY, kX + 130, kY + 10, 1, 100}));
  EXPECT_EQ(bars[1].v[0], bars[1].v[2]) << "width 0: a vertical outline";
  EXPECT_EQ(bars[2].v[2] - bars[2].v[0], 60) << "a negative width takes the default";
  EXPECT_EQ(bars[3].v[3], kY - 20) << "downward from the origin line";
  EXPECT_EQ(bars[0].fill, kv::GRAPHICS::CHANGENUM2RGB(37));
  EXPECT_EQ(bars[0].line, kv::GRAPHICS::CHANGENUM2RGB(321)) << "outlined in the x label colour";
  EXPECT_EQ(Fields(p.g()), before);
  // Without a colour: the current fill colour.
  p.canvas.log.clear();
  // The log was cleared, so index 0 below is the first bar of this second painting.
  p.g().PAINTCHARTBAR(kX, kY, p.chart(), rows);
  EXPECT_EQ(p.canvas.of("rectangle")[0].fill, gdi::rgb(21, 22, 23));
  // Mirrored axes: bars left of nX and growing downward.
  Painting m({{1, 400}, {2, 0}, {3, 0}, {4, 4}, {25, 200}, {26, 0}, {27, 0}, {28, 100}});
  // The scales carry the mirroring in their sign: (0 - 400) / 4 = -100 per x value and (0 - 200) /
  // 100 = -2 per y value. Counted from the origin, x 1 lands at kX - 100 and y 10 ends at kY - 20.
  m.g().PAINTCHARTBAR(kX, kY, m.chart(), list({row({1, 10})}));
  const std::vector<double> v = m.canvas.of("rectangle")[0].v;
  EXPECT_DOUBLE_EQ((v[0] + v[2]) / 2, kX - 100);
  EXPECT_DOUBLE_EQ(v[3], kY - 20);
}

TEST(ChartBars, PillarsPileTheRunningSums) {
  Painting p({{1, 0}, {2, 200}, {3, 0}, {4, 2}, {25, 0}, {26, 200}, {27, 10}, {28, 110}});
  prepare(p.g());
  const Fields before(p.g());
  const Value colours;  // NIL: a local array of the current fill colour
  // The second element of a row is the list of values piled up at its x. Two values in the first
  // row and one in the second make three rectangles.
  p.g().PAINTCHARTPILLAR(kX, kY, p.chart(), list({row({1, list({20, 30})}), row({2, list({5})})}), colours);
  const std::vector<kvtest::Drawn> s = p.canvas.of("rectangle");
  ASSERT_EQ(s.size(), 3u);
  // k = 2: value 20 lies 20 above the axis start (value 10), the running sum 50 at 80.
  EXPECT_DOUBLE_EQ(s[0].v[1], kY);
  EXPECT_DOUBLE_EQ(s[0].v[3], kY + 20);
  // Each part starts where the one before ended, here at the 20 units reached by the first value.
  EXPECT_DOUBLE_EQ(s[1].v[1], kY + 20);
  EXPECT_DOUBLE_EQ(s[1].v[3], kY + 80) << "the pillar ends at 50 on the axis";
  EXPECT_DOUBLE_EQ(s[2].v[3], kY - 10) << "5 lies below the first axis value";
  EXPECT_EQ(s[0].fill, gdi::rgb(21, 22, 23));
  EXPECT_EQ(Fields(p.g()), before);
  // With the default descriptor (offset and first value matching) the pile is the sum of the values.
  Painting d({{3, 0}, {4, 2}, {27, 0}, {28, 200}, {25, 0}, {26, 200}});
  // One colour for three parts. The array is kept by reference here to see the painter append the
  // missing two, which take the current fill colour.
  const ArrayRef palette = platform::makeArray({37});
  d.g().PAINTCHARTPILLAR(kX, kY, d.chart(), list({row({1, list({20, 30, -10})})}), Value(palette));
  const std::vector<kvtest::Drawn> t = d.canvas.of("rectangle");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_DOUBLE_EQ(t[1].v[3], kY + 50);
  EXPECT_DOUBLE_EQ(t[2].v[3], kY + 40) << "a negative value steps back down";
  ASSERT_EQ(palette->size(), 3u) << "the caller's colours lengthened";
  EXPECT_EQ(palette->at(0), Value(37));
  // The appended entries are COLOR objects, while the number given by the caller stays a number.
  // This context was not prepared, hence the comparison with its own fill colour.
  EXPECT_EQ(*palette->at(1).objectAs<kv::COLOR>(), kv::GRAPHICS::CHANGERGB2COLOR(d.g()._NFILLCOLOR));
  EXPECT_EQ(t[0].fill, kv::GRAPHICS::CHANGENUM2RGB(37));
}

TEST(ChartBars, GroupWidthsByOverlap) {
  // Spacing is the step between neighbouring bars in bar widths, 1 minus the overlap, with NIL and
  // 2 both giving 0. With n bars in a slot of 100, the width is 100 / ((n - 1) * spacing +
  // 2.33333333). For three bars at overlap 0 that is 100 / 4.33333333, about 23.1.
  struct Row {
    Value overlap;
    double width, spacing;
  } rows[] = {{0, 100 / 4.33333333, 1}, {Value(), 100 / 2.33333333, 0}, {2, 100 / 2.33333333, 0},
              {-1, 100 / (2 * 2 + 2.33333333), 2}, {0.5, 100 / (2 * 0.5 + 2.33333333), 0.5}};
  for (const Row& r : rows) {
    Painting p({{1, 0}, {2, 200}, {3, 0}, {4, 2}});
    prepare(p.g());
    const Fields before(p.g());
    p.g().PAINTCHARTMULTIBAR(kX, kY, p.chart(), list({row({1, list({10, 20, 30})}), row({2, list({5})})}), Value(),
                             r.overlap);
    const std::vector<kvtest::Drawn> b = p.canvas.of("rectangle");
    ASSERT_EQ(b.size(), 4u);
    const double w = b[0].v[2] - b[0].v[0];
    EXPECT_NEAR(w, r.width, 1e-6);
    // With three bars the second one is the middle of the group, whatever the overlap.
    const double centre = (b[1].v[0] + b[1].v[2]) / 2;
    EXPECT_NEAR(centre, kX + 100, 1e-6) << "the group centred on its x";
    // Compares left edges, so it measures the step from bar to bar: one full width at overlap 0,
    // nothing when the bars lie on top of each other.
    EXPECT_NEAR(b[2].v[0] - b[1].v[0], w * r.spacing, 1e-6);
    EXPECT_NEAR((b[3].v[0] + b[3].v[2]) / 2, kX + 200, 1e-6) << "a single bar on its x";
    EXPECT_EQ(Fields(p.g()), before);
  }
}

TEST(ChartLines, MappingMarkersAndSplineReversal) {
  // Mirrored x axis: -100 lands at nX + 100, 100 at nX - 100.
  Painting p({{1, 100}, {2, -100}, {3, -100}, {4, 100}, {54, 1}, {53, 37}});
  prepare(p.g());
  const Fields before(p.g());
  // The third element of the last row must not disturb the line painter, which uses x and y.
  const Value rows = list({row({-100, 0}), row({0, 50}), row({100, 100, "ignored"})});
  p.g().PAINTCHARTLINE(kX, kY, p.chart(), rows, 1, 4);
  ASSERT_EQ(p.canvas.log.size(), 2u) << "one line group and one marker group";
  const kvtest::Drawn line = p.canvas.log[0];
  EXPECT_EQ(line.kind, "lines");
  // The first element names the starting point twice, as a segment from the point to itself, and
  // the others add one point each. On the mirrored axis x -100 lands at 200 and x 100 at 0.
  EXPECT_EQ(line.points, (kv::PointArray{{200, 100, 200, 100}, {100, 150}, {0, 200}}));
  EXPECT_EQ(line.line, kv::GRAPHICS::CHANGENUM2RGB(4));
  const kvtest::Drawn markers = p.canvas.log[1];
  EXPECT_EQ(markers.kind, "markers");
  // The markers are one object with a group entry per row, so the size is asserted before
  // indexing.
  ASSERT_EQ(markers.group.size(), 3u);
  EXPECT_EQ(markers.group[0].x, 200);
  EXPECT_EQ(markers.fill, kv::GRAPHICS::CHANGENUM2RGB(37)) << "the plot-area colour on a filled plot area";
  EXPECT_EQ(Fields(p.g()), before);

  p.canvas.log.clear();
  p.g().PAINTCHARTSPLINE(kX, kY, p.chart(), rows, 25.0, 1);
  ASSERT_EQ(p.canvas.log.size(), 2u);
  EXPECT_EQ(p.canvas.log[0].kind, "spline");
  // The mirrored axis yields 200, 100, 0 in row order. The spline gets them turned round, and
  // plainly as points, without the doubled start of the line painter.
  EXPECT_EQ(p.canvas.log[0].points, (kv::PointArray{{0, 200}, {100, 150}, {200, 100}})) << "reversed: rising x";
  EXPECT_EQ(p.canvas.log[0].v[0], 25.0);
  EXPECT_EQ(p.canvas.log[0].line, gdi::rgb(31, 32, 33)) << "no colour: the current line colour";
  EXPECT_EQ(p.canvas.log[1].group[0].x, 0) << "markers at the reversed points";
  EXPECT_EQ(Fields(p.g()), before);

  // Marker flags other than the number 1 draw none; white fill without a filled plot area.
  for (const Value& flag : {Value(2), Value(true), Value("1"), Value()}) {
    Painting q;
    q.g().PAINTCHARTLINE(kX, kY, q.chart(), rows, flag);
    EXPECT_EQ(q.canvas.log.size(), 1u);
  }
  Painting white;
  white.g().PAINTCHARTLINE(kX, kY, white.chart(), rows, 1);
  EXPECT_EQ(white.canvas.of("markers")[0].fill, kv::GRAPHICS::CHANGENUM2RGB(15));
  Painting one;
  one.g().PAINTCHARTLINE(kX, kY, one.chart(), list({row({10, 10})}), 1);
  // With a single row the doubled start is the whole line, so even one point produces a draw
  // object.
  EXPECT_EQ(one.canvas.of("lines")[0].points, (kv::PointArray{{110, 110, 110, 110}}));
  Painting none;
  none.g().PAINTCHARTSPLINE(kX, kY, none.chart(), list({}));
  EXPECT_TRUE(none.canvas.log.empty());
}

TEST(ChartLines, ScatterKeepsTheRowColoursAndChangesNothing) {
  Painting p;
  prepare(p.g());
  const Fields before(p.g());
  // Only the middle row brings a colour of its own. The others must reach the device without a
  // number there, which keeps them apart from rows with a colour.
  const Value rows = list({row({-50, 0}), row({0, 10, 3}), row({50, 20})});
  p.g().PAINTCHARTSCATTER(kX, kY, p.chart(), rows);
  ASSERT_EQ(p.canvas.log.size(), 1u);
  const kvtest::Drawn m = p.canvas.log[0];
  EXPECT_EQ(m.kind, "markers");
  ASSERT_EQ(m.group.size(), 3u);
  EXPECT_EQ(m.group[0].x, 50);
  EXPECT_FALSE(m.group[0].colour.isNumber());
  EXPECT_TRUE(m.group[1].colour.isNumber());
  EXPECT_EQ(m.group[1].colour.number(), 3);
  EXPECT_EQ(Fields(p.g()), before);
  // The rows are shared with the caller, so the row must come back with the three elements it had.
  EXPECT_EQ(rows.array()->at(1).array()->size(), 3u);
  p.canvas.log.clear();
  // Switches the same data from marker objects to the "points" kind. The snapshot was compared
  // before this call, so the setting does not disturb that check.
  p.g().SETMARKERSURFACE(1);
  p.g().PAINTCHARTSCATTER(kX, kY, p.chart(), rows);
  EXPECT_EQ(p.canvas.log[0].kind, "points");
}

TEST(ChartIntegral, PassesPaddingSortingAndColours) {
  // Gives 100 units per x value and, with 200 units for 0 to 10, 20 units per y value; the polygon
  // points below follow from these scales.
  Painting p({{3, 0}, {4, 4}, {1, 0}, {2, 400}, {25, 0}, {26, 200}, {27, 0}, {28, 10}});
  prepare(p.g());
  // Colour and pattern must be set before the snapshot, and they differ from the painter's own so
  // that the checks can tell whose pen drew each outline.
  p.g()._NLINECOLOR = kv::GRAPHICS::CHANGENUM2RGB(321);
  p.g()._NLINEPATTERN = 2;
  const Fields before(p.g());
  // Held by reference to watch the padding. The other row has two series, so the missing second
  // value here becomes 0 and every row has the same length.
  const ArrayRef second = platform::makeArray({4});
  const Value rows = list({row({2, Value(second)}), row({1, list({2, 3})})});  // descending x
  // The second colour is NIL on purpose: the painter must fill it in, in the caller's array.
  const ArrayRef colours = platform::makeArray({2, Value()});
  p.g().PAINTCHARTINTEGRAL(kX, kY, p.chart(), rows, Value(colours), 1, 1);
  EXPECT_EQ(*second, (Array{4.0, 0.0})) << "padded with zeros";
  ASSERT_TRUE(colours->at(1).isNumber()) << "a random colour number filled in";
  EXPECT_GE(*colours->at(1).number(), 1);
  const std::vector<kvtest::Drawn> areas = p.canvas.of("polygon");
  // One pass per series, drawn from the largest total down. Each later area covers the lower part
  // of the one before, so what stays visible of the first pass is the band of the last series; the
  // other order would hide the smaller areas.
  ASSERT_EQ(areas.size(), 2u);
  // Pass 1: totals 5 (x = 1) and 4 (x = 2), sorted into ascending x, closed down to the axis line.
  EXPECT_EQ(areas[0].points, (kv::PointArray{{200, 200}, {300, 180}, {300, 100}, {200, 100}, {200, 200}}));
  EXPECT_EQ(areas[0].fill, kv::GRAPHICS::CHANGENUM2RGB(2));
  EXPECT_EQ(areas[0].pattern, 2) << "the caller's pen outlines the first pass";
  // Pass 2: the values of series 1, 2 and 4.
  EXPECT_EQ(areas[1].points, (kv::PointArray{{200, 140}, {300, 180}, {300, 100}, {200, 100}, {200, 140}}));
  EXPECT_EQ(areas[1].pattern, 0) << "after an outline the passes draw solid";
  const std::vector<kvtest::Drawn> outlines = p.canvas.of("lines");
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(outlines[0].line, kv::GRAPHICS::CHANGENUM2RGB(321));
  // The extra outline is drawn 1 wide, although the caller's line width is 2.
  EXPECT_EQ(outlines[0].width, 1);
  // The outline follows the top edge alone, without the sides and the base line that close the
  // polygon.
  EXPECT_EQ(outlines[0].points, (kv::PointArray{{200, 200}, {300, 180}}));
  EXPECT_EQ(p.canvas.of("markers").size(), 2u);
  EXPECT_EQ(Fields(p.g()), before);

  // The same rows in ascending order draw the same; NIL colours are random numbers of the table,
  // the generator seeded once with 0.
  platform::ScriptedRandomSource draws({0.0, 0.5});
  // The scripted source must be in scope before the painter asks for colours, and it supplies one
  // draw for each of the two series.
  platform::ScopedRandomSource scope(draws);
  Painting q({{3, 0}, {4, 4}, {1, 0}, {2, 400}, {25, 0}, {26, 200}, {27, 0}, {28, 10}});
  q.g().PAINTCHARTINTEGRAL(kX, kY, q.chart(), list({row({1, list({2, 3})}), row({2, list({4})})}));
  const std::vector<kvtest::Drawn> same = q.canvas.of("polygon");
  ASSERT_EQ(same.size(), 2u);
  EXPECT_EQ(same[0].points, areas[0].points);
  // One seed for the whole call; seeding again for each colour would add a second element here.
  EXPECT_EQ(draws.seeds, (std::vector<std::uint32_t>{0}));
  const double n = static_cast<double>(kv::colorTable().size());
  EXPECT_EQ(same[0].fill, kv::GRAPHICS::CHANGENUM2RGB(1)) << "0 x n is raised to 1";
  // A draw is multiplied by the number of colours and cut to a whole number, so 0.5 picks the
  // entry halfway through the table.
  EXPECT_EQ(same[1].fill, kv::GRAPHICS::CHANGENUM2RGB(std::trunc(0.5 * n)));

  // Rows with equal x keep their order (a stable sort with a strict order).
  Painting e({{3, 0}, {4, 4}, {1, 0}, {2, 400}, {25, 0}, {26, 200}, {27, 0}, {28, 10}});
  e.g().PAINTCHARTINTEGRAL(kX, kY, e.chart(), list({row({3, list({1})}), row({1, list({2})}), row({1, list({3})})}),
                           list({2}));
  // Sorted by x, the rows are 1, 1, 3 with values 2, 3, 1. The two at x 200 must keep their given
  // order, 140 before 160; an unstable sort could swap them and change the shape.
  EXPECT_EQ(e.canvas.of("polygon")[0].points,
            (kv::PointArray{{200, 140}, {200, 160}, {400, 120}, {400, 100}, {200, 100}, {200, 140}}));
}

TEST(ChartLegend, BoxesRowsAndValidation) {
  // A case gives the legend parameters and what they should switch on. From the third on they are
  // frame width, frame colour, frame flag, background colour and background flag.
  struct Row {
    const char* name;
    Value legend;
    bool framed, filled;
  } rows[] = {{"no parameters", Value(), false, false},
              {"framed and filled", list({3, 12, 2, 4, 1, 15, 1}), true, true},
              {"background only", list({5, 9, 1, Value(), 0, 15, 1}), false, true}};
  for (const Row& r : rows) {
    kvtest::RecordingMemory canvas(400, 300);
    kv::GRAPHICS& g = canvas.g();
    prepare(g);
    const Fields before(g);
    // An entry is a text, a colour and an optional line pattern. Only the second has a pattern, to
    // show what the other two get.
    const Value entries = list({list({"first", 37}), list({"second", 321, 2}), list({"third", 2})});
    g.PAINTCHARTLEGEND(50, 50, r.legend, entries);
    const std::vector<kvtest::Drawn> texts = canvas.of("text"), lines = canvas.of("line"), boxes = canvas.of("rectangle");
    ASSERT_EQ(texts.size(), 3u) << r.name;
    ASSERT_EQ(lines.size(), 3u) << r.name;
    // h and u from the legend font: the rows are 3u apart, the last one at yi + u.
    const double u = (texts[1].v[1] - texts[0].v[1]) / 3;
    ASSERT_GT(u, 0) << r.name;
    // A frame pushes the contents in by one unit; a background alone does not.
    const double yi = r.framed ? 50 + u : 50;
    EXPECT_DOUBLE_EQ(texts[0].v[1], yi + u) << "the last entry drawn first, at the bottom";
    EXPECT_EQ(texts[0].text, "third");
    EXPECT_EQ(texts[2].text, "first");
    EXPECT_DOUBLE_EQ(texts[2].v[1], yi + 7 * u);
    EXPECT_EQ(texts[0].v[2], 1) << "centred on the line";
    EXPECT_EQ(texts[0].textColour, gdi::rgb(0, 0, 0));
    EXPECT_EQ(lines[0].line, kv::GRAPHICS::CHANGENUM2RGB(2));
    EXPECT_EQ(lines[1].pattern, 2);
    // Entries are drawn from the last to the first, so the pattern set by the second is still in
    // force for the first, while the third, drawn before it, stays solid.
    EXPECT_EQ(lines[2].pattern, 2) << "the first entry inherits the second's pattern";
    EXPECT_EQ(lines[0].pattern, 0);
    EXPECT_DOUBLE_EQ(lines[0].v[2] - lines[0].v[0], 8 * u);
    if (r.framed || r.filled) {
      ASSERT_EQ(boxes.size(), 1u) << r.name;
      const double height = boxes[0].v[3];
      // Three rows take 1 + 3 + 3 + 1 = 8 units. The frame adds one at the bottom and one at the
      // top.
      EXPECT_NEAR(height, r.framed ? 10 * u : 8 * u, 1e-9) << r.name;
      EXPECT_EQ(boxes[0].v[4], r.filled ? 1 : 0);
      if (r.framed) {
        EXPECT_EQ(boxes[0].line, kv::GRAPHICS::CHANGENUM2RGB(4));
        EXPECT_EQ(boxes[0].width, 2);
      } else {
        EXPECT_EQ(boxes[0].line, kv::GRAPHICS::CHANGENUM2RGB(15)) << "outlined in the background colour";
      }
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    // The fields are compared one by one and not as a whole, because the fill colour is the
    // exception: after a background it stays at the background colour, the others return.
    const Fields after(g);
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.line, before.line);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.pattern, before.pattern);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.fill, r.filled ? kv::GRAPHICS::CHANGENUM2RGB(15) : before.fill);
  }
  // Refused parameters are replaced in the caller's array.
  kvtest::RecordingMemory canvas(400, 300);
  // Each parameter but the last is one the painter must refuse: out of range, too large a size, a
  // text or NIL for a colour, a flag of 2. The array is kept to see the replacements.
  const ArrayRef legend = platform::makeArray({0, Value::object(kv::DIMENSION{60, 9}), 51, "red", 2, Value(), 0.4});
  canvas.g().PAINTCHARTLEGEND(50, 50, Value(legend), list({list({"a", 2})}), 8);
  EXPECT_EQ(legend->at(0), Value(5));
  EXPECT_EQ(*legend->at(1).objectAs<kv::DIMENSION>(), (kv::DIMENSION{6, 9}));
  EXPECT_EQ(legend->at(2), Value(1));
  EXPECT_NE(legend->at(3).objectAs<kv::COLOR>(), nullptr);
  EXPECT_EQ(legend->at(4), Value(0));
  EXPECT_NE(legend->at(5).objectAs<kv::COLOR>(), nullptr);
  EXPECT_EQ(legend->at(6), Value(0.4)) << "0.4 counts as 0 and is kept";
  EXPECT_DOUBLE_EQ(canvas.of("line")[0].v[0], 50) << "alignment 8: the point is the lower-left corner";
  // Alignment 4: the box hangs down and to the left.
  kvtest::RecordingMemory hanging(400, 300);
  hanging.g().PAINTCHARTLEGEND(300, 250, Value(), list({list({"a", 2})}), 4);
  const kvtest::Drawn l = hanging.of("line")[0];
  EXPECT_LT(l.v[0], 300);
  EXPECT_LT(l.v[1], 250);
}

TEST(ChartPie, SectorsLabelsAndCompletedRows) {
  kvtest::RecordingMemory canvas(400, 400);
  kv::GRAPHICS& g = canvas.g();
  prepare(g);
  const Fields before(g);
  // A row holds value, label, colour and whether the sector is pulled out. Three equal values make
  // sectors of 120 degrees, and the second row leaves its colour to the painter.
  g.PAINTCHARTPIE(200, 200, 100, list({list({1, "%", 321}), list({1, "%"}), list({1, "%", 37, true})}));
  const std::vector<kvtest::Drawn> sectors = canvas.of("sector"), texts = canvas.of("text");
  ASSERT_EQ(sectors.size(), 3u);
  EXPECT_EQ(sectors[0].v[4], 0);
  // Entries 4 and 5 are the start and end angles. They run on from sector to sector, so the last
  // one must end at exactly 360.
  EXPECT_EQ(sectors[0].v[5], 120);
  EXPECT_EQ(sectors[1].v[5], 240);
  EXPECT_EQ(sectors[2].v[5], 360);
  EXPECT_EQ(sectors[0].v[7], 1);
  EXPECT_EQ(sectors[0].v[8], 10);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "33%");
  EXPECT_EQ(texts[1].text, "33%");
  // The last label takes up the rounding: 33 + 33 + 34 is 100, whereas 33.3 rounded three times
  // would add up to 99.
  EXPECT_EQ(texts[2].text, "34%");
  EXPECT_EQ(texts[0].v[2], 10) << "a placeholder alone is centred";
  EXPECT_NEAR(std::hypot(texts[0].v[0] - 200, texts[0].v[1] - 200), 80, 1e-9);
  EXPECT_EQ(texts[0].textColour, gdi::rgb(255 - 238, 255, 255)) << "the complement of red";
  // The exploded sector moves a fifth of the radius along its middle (300 degrees).
  EXPECT_NEAR(sectors[2].v[0], 200 + 20 * std::sin(300 * M_PI / 180), 1e-9);
  // Sine for x and cosine for y, because angles count clockwise from the top; 90 degrees points to
  // the right.
  EXPECT_NEAR(sectors[2].v[1], 200 + 20 * std::cos(300 * M_PI / 180), 1e-9);
  EXPECT_EQ(Fields(g), before);

  // The ends are the running sums scaled to 360 degrees. For 2, -1, 1 the total is 2, so the sums
  // 2, 1, 2 give 360, 180, 360.
  struct Row {
    const char* name;
    std::vector<double> values;
    std::vector<double> ends;
  } rows[] = {{"1, 1, 2", {1, 1, 2}, {90, 180, 360}},
              {"zero rows draw nothing", {1, 0, 1}, {180, 180, 360}},
              {"a negative row moves the next start back", {2, -1, 1}, {360, 180, 360}}};
  for (const Row& r : rows) {
    kvtest::RecordingMemory c(300, 300);
    const ArrayRef data = platform::makeArray();
    for (double v : r.values) data->push_back(list({v}));
    c.g().PAINTCHARTPIE(150, 150, 100, Value(data));
    std::vector<double> ends;
    for (const kvtest::Drawn& s : c.of("sector")) ends.push_back(s.v[5]);
    std::vector<double> expected;
    double start = 0;
    for (double e : r.ends) {
      // A sector is drawn only when its end lies beyond its start, but the start moves on either
      // way. In the last case the second row is skipped, and the third is drawn from 180 to 360.
      if (start < e) expected.push_back(e);
      start = e;
    }
    EXPECT_EQ(ends, expected) << r.name;
  }
  // A row {5} is completed in place.
  const ArrayRef single = platform::makeArray({5});
  kvtest::RecordingMemory c(300, 300);
  c.g().PAINTCHARTPIE(150, 150, 100, list({Value(single)}));
  // The painter fills the row up to its four elements: an empty label, the current fill colour,
  // and false for a sector left in place.
  ASSERT_EQ(single->size(), 4u);
  EXPECT_EQ(single->at(1), Value(""));
  EXPECT_EQ(*single->at(2).objectAs<kv::COLOR>(), kv::GRAPHICS::CHANGERGB2COLOR(c.g()._NFILLCOLOR));
  EXPECT_EQ(single->at(3), Value(false));
}

TEST(ChartPie, ManySmallRowsAddUpWithoutOverlap) {
  kvtest::RecordingMemory canvas(400, 400);
  const ArrayRef data = platform::makeArray();
  // Each row is worth 1.8 degrees and half a percent. Rounding every label for itself would miss a
  // total of 100 by far, so the error has to be carried along from row to row.
  for (int i = 0; i < 200; ++i) data->push_back(list({1, "%"}));
  canvas.g().PAINTCHARTPIE(200, 200, 150, Value(data));
  const std::vector<kvtest::Drawn> sectors = canvas.of("sector"), texts = canvas.of("text");
  double covered = 0, end = 0;
  for (const kvtest::Drawn& s : sectors) {
    EXPECT_GE(s.v[4], end) << "no sector starts before the last one ended";
    covered += s.v[5] - s.v[4];
    end = s.v[5];
  }
  // Together with the check that no sector starts before the last end, a sum of 360 also rules out
  // gaps.
  EXPECT_EQ(covered, 360);
  EXPECT_EQ(end, 360);
  int percent = 0;
  for (const kvtest::Drawn& t : texts) {
    // stoi reads the leading number and stops at the percent sign.
    const int p = std::stoi(t.text);
    EXPECT_GE(p, 0) << "no negative percentage";
    percent += p;
  }
  EXPECT_EQ(percent, 100);
}

TEST(ChartPie, LabelModesAndTextColours) {
  kvtest::RecordingMemory canvas(400, 400);
  // Two equal values give halves whose middles lie at 90 and 270 degrees, one label on each side.
  // The # in the first label stands for the row's value.
  canvas.g().PAINTCHARTPIE(200, 200, 100, list({list({12, "# km", 2}), list({12, "%"})}), 1, 16);
  const std::vector<kvtest::Drawn> texts = canvas.of("text"), sectors = canvas.of("sector");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "12 km");
  EXPECT_EQ(texts[1].text, "%") << "value mode prints a percent sign as it is";
  EXPECT_EQ(texts[0].v[2], 5) << "right half: the text ends at the point";
  // A label with text of its own sits close to the rim, at about 95.2 for a radius of 100, not at
  // 80 like a lone placeholder.
  EXPECT_NEAR(std::hypot(texts[0].v[0] - 200, texts[0].v[1] - 200), 100 / 1.05, 1e-9);
  EXPECT_EQ(texts[0].fontAngle, -0.0) << "the middle at 90 degrees: horizontal";
  EXPECT_EQ(texts[1].v[2], 1) << "left half: the text begins at the point";
  EXPECT_EQ(texts[0].textColour, gdi::rgb(0, 0, 0));
  EXPECT_EQ(texts[0].fontRespond, 1u);
  EXPECT_DOUBLE_EQ(texts[0].fontWidth, 5);
  EXPECT_DOUBLE_EQ(texts[0].fontHeight, 7.5);
  // The first sector has colour 2 of its own, so this shows that the border does not follow the
  // sector's colour.
  EXPECT_EQ(sectors[0].line, canvas.g()._NLINECOLOR) << "border 1: the current line colour";
}

}  // namespace

namespace {

// The choices where the rules leave one open (see the painters' header comments).
TEST(ChartChoices, NothingIsDrawnWithoutRowsOrScale) {
  // No rows.
  for (int painter = 0; painter < 8; ++painter) {
    // A new painting for each painter, with the frame already dropped from the log, so anything
    // logged comes from the painter under test.
    Painting p;
    kv::GRAPHICS& g = p.g();
    const Value none = list({});
    switch (painter) {
      case 0: g.PAINTCHARTBAR(kX, kY, p.chart(), none); break;
      case 1: g.PAINTCHARTPILLAR(kX, kY, p.chart(), none); break;
      case 2: g.PAINTCHARTMULTIBAR(kX, kY, p.chart(), none); break;
      // Markers are switched on here, so that a marker group without points would be noticed as
      // well.
      case 3: g.PAINTCHARTLINE(kX, kY, p.chart(), none, 1); break;
      case 4: g.PAINTCHARTSCATTER(kX, kY, p.chart(), none); break;
      case 5: g.PAINTCHARTINTEGRAL(kX, kY, p.chart(), none); break;
      case 6: g.PAINTCHARTLEGEND(kX, kY, Value(), none, 0); break;
      default: g.PAINTCHARTPIE(kX, kY, 50, none); break;
    }
    EXPECT_TRUE(p.canvas.log.empty()) << "painter " << painter;
  }
  // Equal first and last axis values: no scale, nothing drawn.
  Painting flat({{27, 5}, {28, 5}});
  flat.g().PAINTCHARTBAR(kX, kY, flat.chart(), list({row({1, 5})}));
  flat.g().PAINTCHARTLINE(kX, kY, flat.chart(), list({row({1, 5})}));
  flat.g().PAINTCHARTINTEGRAL(kX, kY, flat.chart(), list({row({1, list({5})})}));
  EXPECT_TRUE(flat.canvas.log.empty());
  // A pie of total 0 draws nothing.
  kvtest::RecordingMemory canvas(200, 200);
  // The values cancel out to 0, which leaves nothing to divide the shares by.
  canvas.g().PAINTCHARTPIE(100, 100, 50, list({list({1}), list({-1})}));
  EXPECT_TRUE(canvas.log.empty());
  // A descriptor that is no array: the default chart.
  kvtest::RecordingMemory frame(420, 420);
  // There is no array to hand completed entries back in, so the result shows only in the drawing:
  // 11 labels on each axis, as with an empty descriptor.
  frame.g().PAINTCHARTEMPTY(200, 200, Value(5));
  EXPECT_EQ(frame.of("text").size(), 22u);
}

TEST(ChartChoices, FractionsAreRoundedBeforeTheirTests) {
  kvtest::RecordingMemory canvas(300, 300);
  canvas.g().PAINTCHARTPIE(150, 150, 100, list({list({1, "", 37})}), 0.6);
  EXPECT_EQ(canvas.of("sector")[0].line, canvas.g()._NLINECOLOR) << "0.6 counts as 1: the current line colour";
  // Without clearing, index 0 would still be the sector of the first call.
  canvas.log.clear();
  canvas.g().PAINTCHARTPIE(150, 150, 100, list({list({1, "", 37})}), 0.4);
  EXPECT_EQ(canvas.of("sector")[0].line, kv::GRAPHICS::CHANGENUM2RGB(37)) << "0.4 counts as 0: the sector's colour";
  // Interval counts and data forms.
  const ArrayRef d = platform::makeArray(59);
  (*d)[24] = 0.0;
  (*d)[25] = 200.0;
  // Works on a descriptor that no painter has completed; it has just the y axis offsets, entries
  // 25 and 26. The y data run from 3 to 87.
  canvas.g().SETAUTOSCALE(Value(d), list({row({1, 3}), row({2, 87})}), 0, 9.6, 7);
  EXPECT_EQ((*d)[27], Value(88.0)) << "form 7 counts as 0, 9.6 intervals as 10";
  // Index 28 is entry 29, the y tick interval. Ten intervals of 9 cover 90, enough for the data's
  // range of 84, while ten of 8 would not be.
  EXPECT_EQ((*d)[28], Value(9.0));
}

}  // namespace
