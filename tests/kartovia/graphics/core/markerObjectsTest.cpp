/*
 * Compares drawn markers, marker groups and text rings with the pixels they should leave on small
 * canvases. Line markers are checked against exact pixel sets built by segment, and closed shapes
 * by their outline, ink box or fill. The marker helper fixes the resolution and the settings
 * before it paints, since a marker's size in points becomes pixels through the context's pixels
 * per inch. Text rings depend on font rendering, so they are checked by the region their ink
 * covers. Window canvases show that the same drawing reaches the surface and the back buffer.
 */
#include "kartovia/graphics/core/markerObjects.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/objectStringRing.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

class MarkerObjectsTest : public ::testing::Test {
 protected:
  // Markers here take their colours by number, so the table is set before each test.
  void SetUp() override { SETCOLORARRAY(); }
};

using PixelSet = std::set<std::pair<int, int>>;

// The world pixels of one colour.
PixelSet pixelsOf(MemoryCanvas& c, QRgb colour) {
  // Coordinates count y upward from the bottom row, as c.at does, and the alpha byte is masked off
  // because c.at returns none.
  PixelSet s;
  for (int y = 0; y < c.image().height(); ++y)
    for (int x = 0; x < c.image().width(); ++x)
      if (c.at(x, y) == (colour & 0xFFFFFFu)) s.insert({x, y});
  return s;
}

// The pixels of a horizontal, vertical or diagonal line from a to b, b left out.
void segment(PixelSet& s, int ax, int ay, int bx, int by) {
  // Each step is -1, 0 or 1, so the loop ends only for horizontal, vertical or 45 degree lines;
  // with another slope x and y would never reach b together. Leaving b out matches GDI lines,
  // which do not draw their end point.
  const int dx = (bx > ax) - (bx < ax), dy = (by > ay) - (by < ay);
  for (int x = ax, y = ay; x != bx || y != by; x += dx, y += dy) s.insert({x, y});
}

// A marker at (20, 20) of a 40 x 40 canvas at 96 pixels per inch.
MemoryCanvas& marker(MemoryCanvas& c, double kind, double size = 5.67) {
  // At 96 pixels per inch the default 5.67 points give a half size of 2.835 * 96 / 72 = 3.78,
  // rounded to 4, and the diagonal half size 0.707 * 3.78 = 2.67, rounded to 3.
  c.g()._NPIXPROINCHX = c.g()._NPIXPROINCHY = 96;
  c.g().SETMARKERSURFACE(kind).SETMARKERSIZE(size).SETFILLCOLOR(12);
  c.g().PAINTMARKER(20, 20);
  return c;
}

TEST_F(MarkerObjectsTest, LineMarkersMatchTheirPixelSets) {
  // Default size 5.67 points at 96 dpi: r = 4 (plus, dashes), q = 3 (diagonals), arrows 8 and 5.
  struct Line {
    int ax, ay, bx, by;
  };
  struct Row {
    double kind;
    std::vector<Line> lines;  // relative to the point
  };
  // Direction matters because the end point stays blank: the plus covers columns 16 to 23 and not
  // 24. Kind 4 is the union of kinds 2 and 3.
  const std::vector<Row> rows = {
      {2, {{-4, 0, 4, 0}, {0, -4, 0, 4}}},
      {3, {{-3, 3, 3, -3}, {3, 3, -3, -3}}},
      {4, {{-4, 0, 4, 0}, {0, -4, 0, 4}, {-3, 3, 3, -3}, {3, 3, -3, -3}}},
      {9, {{-4, 0, 4, 0}}},
      {10, {{0, -4, 0, 4}}},
      {11, {{0, 0, -5, 5}, {0, 0, -5, -5}, {0, 0, -8, 0}}},
      {12, {{0, 0, 5, 5}, {0, 0, 5, -5}, {0, 0, 8, 0}}},
      {13, {{0, 0, -5, -5}, {0, 0, 5, -5}, {0, 0, 0, -8}}},
      {14, {{0, 0, -5, 5}, {0, 0, 5, 5}, {0, 0, 0, 8}}},
  };
  for (const Row& row : rows) {
    MemoryCanvas c(40, 40);
    PixelSet expected;
    for (const Line& l : row.lines) segment(expected, 20 + l.ax, 20 + l.ay, 20 + l.bx, 20 + l.by);
    // Comparing whole sets catches stray pixels as well as missing ones.
    EXPECT_EQ(pixelsOf(marker(c, row.kind), 0xFF000000u), expected) << "kind " << row.kind;
  }
}

TEST_F(MarkerObjectsTest, CirclesSquaresAndPixels) {
  MemoryCanvas pixel(40, 40);
  // Neither the line width of 5 nor the size of 30 may enlarge the single pixel.
  pixel.g().SETMARKERLINEWIDTH(5);
  EXPECT_EQ(pixelsOf(marker(pixel, 1, 30), 0xFF000000u), (PixelSet{{20, 20}})) << "one pixel whatever the size";

  for (double kind : {5.0, 6.0}) {
    MemoryCanvas c(40, 40);
    marker(c, kind);
    // The box (x - 4, y - 4) to (x + 4, y + 4): columns 16..23, rows 17..24 of the y-up canvas.
    EXPECT_EQ(kvtest::inkBox(c.image(), 0xFFFFFFu), QRect(16, 39 - 24, 8, 8)) << "kind " << kind;
    // Kinds 5 and 6 share the same box, but only 6 fills it, with the red of colour 12.
    EXPECT_EQ(c.at(20, 20), kind == 6 ? 0xFF0000u : 0xFFFFFFu) << "kind " << kind;
  }
  for (double kind : {7.0, 8.0}) {
    MemoryCanvas c(40, 40);
    marker(c, kind, 7);  // q = round(0.707 x 4.667) = 3
    PixelSet outline;
    // Unlike the line markers, the square is closed and includes both ends, 17 and 23.
    for (int i = -3; i <= 3; ++i) outline.insert({{20 + i, 17}, {20 + i, 23}, {17, 20 + i}, {23, 20 + i}});
    EXPECT_EQ(pixelsOf(c, 0xFF000000u), outline) << "kind " << kind << ": columns and rows x-3..x+3";
    // The fill covers what lies inside the outline, columns and rows 18 to 22, which is 5 * 5 = 25
    // pixels.
    EXPECT_EQ(pixelsOf(c, 0xFFFF0000u).size(), kind == 8 ? 25u : 0u) << "kind " << kind;
  }
  // Codes just outside 1 to 14 are ignored.
  for (double kind : {0.0, 15.0, -1.0}) {
    MemoryCanvas c(40, 40);
    EXPECT_TRUE(pixelsOf(marker(c, kind), 0xFF000000u).empty()) << "kind " << kind << " draws nothing";
  }
}

TEST_F(MarkerObjectsTest, HalfSizesNeverFallBelowOnePixel) {
  const MarkerSize zero = markerSize(0, 96, 96);
  for (LONG v : {zero.rx, zero.ry, zero.qx, zero.qy, zero.ax, zero.ay, zero.bx, zero.by}) EXPECT_EQ(v, 1);
  // Different resolutions keep the axes apart: 600 * 2.835 / 72 = 23.6 gives 24 and 300 * 2.835 /
  // 72 = 11.8 gives 12.
  const MarkerSize printer = markerSize(5.67, 600, 300);
  EXPECT_EQ(printer.rx, toPixel(600 * 2.835 / 72));
  EXPECT_EQ(printer.ry, toPixel(300 * 2.835 / 72));
  MemoryCanvas c(40, 40);
  // With a half size of 1 each line runs from 19 to 21 without its end, and the two share (20,
  // 20), so three pixels remain.
  EXPECT_EQ(pixelsOf(marker(c, 2, 0), 0xFF000000u), (PixelSet{{19, 20}, {20, 20}, {20, 19}}));
}

TEST_F(MarkerObjectsTest, GroupsCarryColoursForward) {
  MemoryCanvas c(20, 10);
  GRAPHICS& g = c.g();
  g._NPIXPROINCHX = g._NPIXPROINCHY = 96;
  g.SETMARKERSURFACE(1).SETLINECOLOR(9);
  // Only the second and the last point bring a colour, which shows both the starting colour and
  // the carrying forward.
  g.PAINTMARKERGROUP({{1, 2, {}}, {3, 4, 2}, {5, 6, {}}, {7, 1, COLOR(255, 0, 0)}});
  EXPECT_EQ(c.at(1, 2), kvtest::rgbOf(GRAPHICS::CHANGENUM2RGB(9))) << "the first point takes the line colour";
  EXPECT_EQ(c.at(3, 4), kvtest::rgbOf(GRAPHICS::CHANGENUM2RGB(2)));
  EXPECT_EQ(c.at(5, 6), kvtest::rgbOf(GRAPHICS::CHANGENUM2RGB(2))) << "a colour holds for the following points";
  EXPECT_EQ(c.at(7, 1), 0xFF0000u);

  MemoryCanvas shifted(20, 10);
  shifted.g().SETMARKERSURFACE(1);
  // The shift is added to each coordinate: 10 - 10 = 0 and 20 - 20 = 0.
  shifted.g().PAINTMARKERGROUP({{10, 20, {}}}, -10, -20);
  EXPECT_EQ(shifted.at(0, 0), 0u) << "the shift moves (10, 20) to the world origin";

  MemoryCanvas lines(40, 40);
  lines.g()._NPIXPROINCHX = lines.g()._NPIXPROINCHY = 96;
  lines.g().SETMARKERSURFACE(9);
  lines.g().PAINTMARKERGROUP({{10, 10, {}}, {30, 30, 12}});
  EXPECT_EQ(lines.at(10, 10), 0u);
  EXPECT_EQ(lines.at(30, 30), 0xFF0000u) << "a new pen for the point's colour";

  // PAINTMARKER draws kinds 11 and 14 as arrows, so the same code gives different results in a
  // group.
  for (double kind : {11.0, 14.0}) {
    MemoryCanvas arrows(40, 40);
    arrows.g().SETMARKERSURFACE(kind);
    arrows.g().PAINTMARKERGROUP({{20, 20, {}}});
    EXPECT_EQ(kvtest::countColour(arrows.image(), 0xFF000000u), 0) << "groups have no arrows";
  }
  MemoryCanvas empty(10, 10);
  empty.g().PAINTMARKERGROUP({});
  EXPECT_EQ(kvtest::countColour(empty.image(), 0xFFFFFFFFu), 100);
}

TEST_F(MarkerObjectsTest, MarkersReachTheBackBuffer) {
  WindowCanvas w(40, 40);
  w.g().SETMARKERSURFACE(6).SETFILLCOLOR(10);
  w.g().PAINTMARKER(20, 20);
  w.g().PAINTMARKERGROUP({{5, 5, {}}, {30, 30, 12}});
  // Both paths, the single marker and the group, have to be drawn on the two bitmaps alike.
  EXPECT_EQ(w.surface(), w.backBuffer());
}

TEST_F(MarkerObjectsTest, TextRingPlacesItsCharactersOnTheCircle) {
  // Centred at the bottom (angle 0, side 3): ink below the centre, within the radius.
  MemoryCanvas bottom(200, 200);
  bottom.g().SETSTRINGFONT("Arial", 0, 12, 0, 2);
  // The two omitted arguments are the alignment and the side; angle 0 points to the bottom of the
  // circle.
  bottom.g().PAINTSTRINGRING(100, 100, 60, 0, std::nullopt, std::nullopt, "KARTOVIA");
  const QRect ink = kvtest::inkBox(bottom.image(), 0xFFFFFFu);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.top(), 199 - 100) << "below the centre";
  // World y 100 is image row 199 - 100 = 99, so a radius of 60 puts the circle's lowest row at
  // 159; the limits 154 and 160 allow for glyph shapes.
  EXPECT_GE(ink.bottom(), 199 - 100 + 55) << "the baseline on the circle";
  EXPECT_LE(ink.bottom(), 199 - 100 + 61);
  EXPECT_NEAR(ink.center().x(), 100, 6) << "centred on the angle";

  // Standing on top (angle 180, side 1): ink above the centre.
  MemoryCanvas top(200, 200);
  top.g().SETSTRINGFONT("Arial", 0, 12, 0, 2);
  // Alignment 2 centres the text on the angle, and side 1 makes it stand on the outside of the
  // circle's top.
  top.g().PAINTSTRINGRING(100, 100, 60, 180, 2, 1, "KARTOVIA");
  const QRect above = kvtest::inkBox(top.image(), 0xFFFFFFu);
  ASSERT_FALSE(above.isEmpty());
  EXPECT_LT(above.bottom(), 199 - 100);
  EXPECT_NEAR(above.center().x(), 100, 6);

  // Begin at the angle: the text runs anticlockwise from the bottom, to the right of it.
  MemoryCanvas begins(200, 200);
  begins.g().SETSTRINGFONT("Arial", 0, 12, 0, 2);
  // Alignment 0 starts the text at the angle, so hardly any ink may lie left of column 100; two
  // pixels are tolerated.
  begins.g().PAINTSTRINGRING(100, 100, 60, 0, 0, 3, "KARTOVIA");
  EXPECT_GE(kvtest::inkBox(begins.image(), 0xFFFFFFu).left(), 98);
}

TEST_F(MarkerObjectsTest, TextRingThatCannotFitDrawsNothing) {
  // A circle of radius 3 is only about 19 units round, too short for the word, and radius 0 has no
  // circumference at all. The ring is then dropped as a whole, not drawn in part.
  for (double radius : {0.0, 3.0}) {
    MemoryCanvas c(100, 100);
    c.g().SETSTRINGFONT("Arial", 0, 12, 0, 2);
    c.g().PAINTSTRINGRING(50, 50, radius, 0, 2, 3, "WIDE");
    EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 10000) << "radius " << radius;
  }
  MemoryCanvas empty(100, 100);
  empty.g().PAINTSTRINGRING(50, 50, 30, 0, 2, 3, "");
  EXPECT_EQ(kvtest::countColour(empty.image(), 0xFFFFFFFFu), 10000);
  // 250 characters: the ring shows the first 200 only, so the same picture as with 200.
  MemoryCanvas many(300, 300), two_hundred(300, 300);
  for (MemoryCanvas* c : {&many, &two_hundred}) c->g().SETSTRINGFONT("Arial", 0, 6, 0, 2);
  many.g().PAINTSTRINGRING(150, 150, 140, 0, 0, 3, std::string(250, 'i'));
  two_hundred.g().PAINTSTRINGRING(150, 150, 140, 0, 0, 3, std::string(200, 'i'));
  EXPECT_EQ(many.image(), two_hundred.image());
  WindowCanvas w(200, 200);
  w.g().PAINTSTRINGRING(100, 100, 60, 0, 2, 3, "RING");
  EXPECT_EQ(w.surface(), w.backBuffer());
}

}  // namespace
