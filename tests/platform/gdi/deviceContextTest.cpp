/*
 * Drawing calls run here on small in-memory bitmaps, and the resulting pixels are compared with
 * what GDI rules demand. Canvas supplies a white surface; a test then sets mapping, pen, brush or
 * mix mode on its DC, draws, and compares the image, often as text from art(). Settings must be in
 * place before the drawing call, since they act on later output. Tests that care about double
 * drawing use XOR or NOT, where a second write of a pixel undoes the first. The vector DC tests
 * paint on a page through a QPainter and read the page after the painter has gone.
 */
#include "platform/gdi/gdi.h"

#include "pixelArt.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::gdi;
using kvtest::art;

namespace {

// These four colours have their own letters in art(): '#', '.', 'R' and 'B'. A colour without a
// letter would show as 'o' and could not be told from other mixtures.
constexpr COLORREF kBlack = rgb(0, 0, 0);
constexpr COLORREF kWhite = rgb(255, 255, 255);
constexpr COLORREF kRed = rgb(255, 0, 0);
constexpr COLORREF kBlue = rgb(0, 0, 255);

// A white w x h memory DC.
struct Canvas {
  // The fill is needed because a new bitmap starts black. It runs before a test sets a mapping, so
  // w and h are plain device sizes here.
  Canvas(int w, int h) : dc(std::make_unique<DeviceContext>()) {
    dc->select(createBitmap(w, h));
    dc->fillRect(Rect{0, 0, w, h}, stockWhiteBrush());
  }
  QImage& image() { return *dc->image(); }
  std::string picture() { return art(image()); }
  std::unique_ptr<DeviceContext> dc;
};

// Other tests lean on these defaults: a black one-pixel outline, a white fill, opaque gaps and
// copying without mixing are what they get when they select nothing.
TEST(DeviceContextTest, NewMemoryDcHasGdiDefaults) {
  DeviceContext dc;
  EXPECT_EQ(dc.surfaceSize(), (Size{1, 1}));
  EXPECT_EQ(dc.pen(), stockBlackPen());
  EXPECT_EQ(dc.brush(), stockWhiteBrush());
  EXPECT_EQ(dc.bkMode(), OPAQUE);
  EXPECT_EQ(dc.bkColor(), kWhite);
  EXPECT_EQ(dc.textColor(), kBlack);
  EXPECT_EQ(dc.rop2(), R2_COPYPEN);
  EXPECT_EQ(dc.deviceCaps(LOGPIXELSX), 96);
  // QImage::pixel returns 0xAARRGGBB, so the mask removes alpha and leaves the colour alone to be
  // compared.
  EXPECT_EQ(createBitmap(3, 2)->image().pixel(1, 1) & 0xFFFFFFu, 0u) << "new bitmaps are black";
}

// A rejected value is reported by a null or zero result, and the setting must stay as it was. That
// is why the getters are read again after the failing calls.
TEST(DeviceContextTest, SelectReturnsPreviousAndNullChangesNothing) {
  DeviceContext dc;
  const PenHandle red = createPen(PS_SOLID, 1, kRed);
  EXPECT_EQ(dc.select(red), stockBlackPen());
  EXPECT_EQ(dc.select(PenHandle{}), nullptr);
  EXPECT_EQ(dc.pen(), red);
  // Style 9 yields a null brush handle, so this also goes through the path where select() is given
  // null.
  EXPECT_EQ(dc.select(createHatchBrush(9, kRed)), nullptr) << "an unknown hatch style makes no brush";
  EXPECT_EQ(dc.brush(), stockWhiteBrush());
  EXPECT_EQ(dc.setBkMode(7), 0);
  EXPECT_EQ(dc.bkMode(), OPAQUE);
  EXPECT_EQ(dc.setRop2(0), 0);
  // The returned previous mode shows that the rejected setRop2(0) just before left R2_COPYPEN in
  // force.
  EXPECT_EQ(dc.setRop2(R2_XORPEN), R2_COPYPEN);
}

// With yAxisUp(100) the device row is 99 - y, so logical 99 lands on row 0. toLogical has to undo
// the same formula exactly, without being one row off.
TEST(DeviceContextTest, YUpMappingPutsLogicalZeroOnTheBottomRow) {
  DeviceContext dc;
  dc.setMapping(Mapping::yAxisUp(100));
  EXPECT_EQ(dc.toDevice({0, 0}), (Point{0, 99}));
  EXPECT_EQ(dc.toDevice({5, 99}), (Point{5, 0}));
  EXPECT_EQ(dc.toLogical({5, 0}), (Point{5, 99}));
  // A window with a 30-pixel band above its canvas: logical y = 30 is canvas row h - 1.
  dc.setMapping(Mapping::yAxisUp(70, 30));
  // The second argument moves the origin: row = 69 - (y - 30), so y = 30 gives 69 and y = 0 gives
  // 99, below the 70 canvas rows.
  EXPECT_EQ(dc.toDevice({0, 30}), (Point{0, 69}));
  EXPECT_EQ(dc.toDevice({0, 0}), (Point{0, 99}));
}

// The box 1, 1, 6, 5 covers columns 1..5 and rows 1..4. The outline takes the outermost pixels of
// that area, which leaves columns 2..4 and rows 2..3 to the brush.
TEST(DeviceContextTest, RectangleExcludesRightAndBottomEdge) {
  Canvas c(8, 6);
  c.dc->select(createSolidBrush(kRed));
  c.dc->rectangle(1, 1, 6, 5);
  EXPECT_EQ(c.picture(),
            "........\n"
            ".#####..\n"
            ".#RRR#..\n"
            ".#RRR#..\n"
            ".#####..\n"
            "........\n");
}

TEST(DeviceContextTest, RectangleCornersInAnyOrderGiveTheSameBox) {
  Canvas a(8, 6), b(8, 6);
  a.dc->rectangle(1, 1, 6, 5);
  b.dc->rectangle(6, 5, 1, 1);
  EXPECT_EQ(a.picture(), b.picture());
}

// Without a pen the fill does not grow into the place of the outline on all sides: it covers
// columns 1..4 and rows 1..3, losing the last column and row of the box.
TEST(DeviceContextTest, NullPenRectangleIsOnePixelSmaller) {
  Canvas c(8, 6);
  c.dc->select(stockNullPen());
  c.dc->select(createSolidBrush(kRed));
  c.dc->rectangle(1, 1, 6, 5);
  EXPECT_EQ(c.picture(),
            "........\n"
            ".RRRR...\n"
            ".RRRR...\n"
            ".RRRR...\n"
            "........\n"
            "........\n");
}

// The mapping yAxisUp(6) turns y into row 5 - y, so the corners y = 0 and y = 2 become the edges 5
// and 3. The lower edge is excluded, which leaves rows 4 and 3, that is logical rows 1 and 2.
TEST(DeviceContextTest, OnAYUpDcTheCoresOffsetsCoverTheLogicalBoxInclusively) {
  // The drawing core draws a box with corners (X1, Y1) and (X2, Y2) as
  // rectangle(X1, Y1 - 1, X2 + 1, Y2): columns X1..X2 and logical rows Y1..Y2.
  Canvas c(8, 6);
  c.dc->setMapping(Mapping::yAxisUp(6));
  c.dc->select(stockNullPen());
  c.dc->select(createSolidBrush(kRed));
  // Of columns 1..3 and rows 3..4 the null pen drops column 3 and row 4, so two pixels in row 3
  // remain.
  c.dc->rectangle(1, 0, 4, 2);  // X1 = 1, Y1 = 1, X2 = 3, Y2 = 2, null pen: one pixel less
  EXPECT_EQ(c.picture(),
            "........\n"
            "........\n"
            "........\n"
            ".RR.....\n"
            "........\n"
            "........\n")
      << "a null pen leaves out the right column and the logical lower row";
  Canvas d(8, 6);
  d.dc->setMapping(Mapping::yAxisUp(6));
  d.dc->rectangle(1, 0, 4, 2);
  EXPECT_EQ(d.picture(),
            "........\n"
            "........\n"
            "........\n"
            ".###....\n"
            ".###....\n"
            "........\n");
}

// The targets cover the axes, two diagonals, and one slope on either side of 45 degrees, since a
// line routine may step along x or y depending on which distance is larger.
TEST(DeviceContextTest, LineExcludesItsEndPixelInEveryDirection) {
  struct Row {
    Point to;
    const char* name;
  };
  const Row rows[] = {{{9, 5}, "east"},  {{1, 5}, "west"},  {{5, 1}, "north"},    {{5, 9}, "south"},
                      {{9, 1}, "north-east"}, {{1, 9}, "south-west"}, {{9, 7}, "shallow"}, {{3, 1}, "steep"}};
  for (const Row& row : rows) {
    // A fresh canvas for each direction keeps the pixel count free of earlier lines.
    Canvas c(11, 11);
    c.dc->moveTo(5, 5);
    c.dc->lineTo(row.to.x, row.to.y);
    const QImage& img = c.image();
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFFu, 0u) << row.name << ": start pixel drawn";
    EXPECT_EQ(img.pixel(row.to.x, row.to.y) & 0xFFFFFFu, 0xFFFFFFu) << row.name << ": end pixel left out";
    // A line takes one pixel for every step along its longer axis, with the start counted and the
    // end not. From (5, 5) to (9, 7) the distances are 4 and 2, so 4 pixels are expected.
    const int steps = std::max(std::abs(row.to.x - 5), std::abs(row.to.y - 5));
    EXPECT_EQ(kvtest::countColour(img, 0xFF000000u), steps) << row.name;
    // The position moves to the end point although that pixel is not drawn, so that a following
    // lineTo starts there and fills it.
    EXPECT_EQ(c.dc->currentPosition(), row.to) << row.name;
  }
}

// Each corner is left out by the line that arrives and drawn by the line that departs. The last
// line stops short of (1, 1), which the first line has already drawn.
TEST(DeviceContextTest, ChainedLinesNeitherGapNorOverlap) {
  // Under XOR every pixel drawn twice would disappear again.
  Canvas c(12, 8);
  c.dc->setRop2(R2_XORPEN);
  // White XOR white is black, so this pen leaves a visible trace on the white canvas, and a second
  // pass would turn it white again.
  c.dc->select(createPen(PS_SOLID, 1, kWhite));
  c.dc->moveTo(1, 1);
  for (Point p : {Point{10, 1}, Point{10, 6}, Point{1, 6}, Point{1, 1}}) c.dc->lineTo(p.x, p.y);
  // If a line of no length drew its start pixel, the corner at (1, 1) would flip back to white and
  // break the picture.
  c.dc->lineTo(1, 1);  // to the current position: nothing
  EXPECT_EQ(c.picture(),
            "............\n"
            ".##########.\n"
            ".#........#.\n"
            ".#........#.\n"
            ".#........#.\n"
            ".#........#.\n"
            ".##########.\n"
            "............\n");
}

TEST(DeviceContextTest, PolylineAndPolygonOutlinesDrawEachPixelOnce) {
  // Under R2_NOT a pixel drawn twice turns white again, so the count of black pixels is the
  // number of steps along the outline only when no pixel is drawn twice.
  Canvas c(10, 8);
  c.dc->setRop2(R2_NOT);
  // The mix mode also applies to the fill, so a brush would invert the interior and add its pixels
  // to the count.
  c.dc->select(stockNullBrush());
  c.dc->polygon(std::vector<Point>{{1, 1}, {8, 1}, {8, 6}});
  // The edges take max(dx, dy) steps: 7 along the top, 5 down the right side, and 7 for the
  // closing edge back to (1, 1), which polygon() adds itself.
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 7 + 5 + 7) << art(c.image());
  Canvas d(10, 3);
  d.dc->polyline(std::vector<Point>{{1, 1}, {5, 1}, {8, 1}});
  EXPECT_EQ(art(d.image(), 0, 1, 10, 1), ".#######..\n") << "polyline leaves out the last point";
  EXPECT_EQ(d.dc->currentPosition(), (Point{0, 0})) << "polyline does not move the current position";
}

// A dot is 3 pixels on and 3 off, a dash 18 on and 6 off, and a dash-dot 9 on, 6 off, 3 on, 6 off.
TEST(DeviceContextTest, CosmeticStylesCountPixelsAndOpaqueGapsTakeTheBackground) {
  struct Row {
    int style;
    int bkMode;
    const char* expected;
  };
  const Row rows[] = {
      {PS_DOT, TRANSPARENT, "###...###...###...###...\n"},
      {PS_DOT, OPAQUE, "###RRR###RRR###RRR###RRR\n"},
      {PS_DASH, TRANSPARENT, "##################......\n"},
      {PS_DASHDOT, TRANSPARENT, "#########......###......\n"},
  };
  for (const Row& row : rows) {
    // All three patterns fit a whole number of times into 24 pixels, so the row shows complete
    // periods.
    Canvas c(24, 1);
    c.dc->select(createPen(row.style, 1, kBlack));
    c.dc->setBkMode(row.bkMode);
    // Red differs from both the black pen and the white canvas, so a painted gap can be told from
    // one left untouched.
    c.dc->setBkColor(kRed);
    c.dc->moveTo(0, 0);
    c.dc->lineTo(24, 0);
    EXPECT_EQ(c.picture(), row.expected) << "style " << row.style << " mode " << row.bkMode;
  }
}

TEST(DeviceContextTest, WideCreatePenDashesBecomeSolid) {
  Canvas c(20, 5);
  c.dc->select(createPen(PS_DOT, 3, kBlack));
  c.dc->moveTo(2, 2);
  c.dc->lineTo(17, 2);
  // The ten pixels start three columns after the line's start and stop before its end, so the
  // shape of the caps has no influence. A run of 3 on and 3 off would show gaps here.
  EXPECT_EQ(art(c.image(), 5, 2, 10, 1), "##########\n");
}

// The flat line covers columns 5..14, since the end at 15 is excluded. Square caps add length at
// both ends, and the test demands just that some ink lies beyond each end point.
TEST(DeviceContextTest, GeometricFlatPenExcludesTheEndAndSquarePenReachesBeyond) {
  Canvas flat(20, 7), square(20, 7);
  flat.dc->select(extCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 3, kBlack));
  flat.dc->moveTo(5, 3);
  flat.dc->lineTo(15, 3);
  square.dc->select(extCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 3, kBlack));
  square.dc->moveTo(5, 3);
  square.dc->lineTo(15, 3);
  const QRect f = kvtest::inkBox(flat.image(), 0xFFFFFFu);
  const QRect s = kvtest::inkBox(square.image(), 0xFFFFFFu);
  EXPECT_EQ(f.left(), 5);
  // QRect::right() is the last column inside the rectangle, not the one after it, hence 14.
  EXPECT_EQ(f.right(), 14);
  EXPECT_EQ(f.height(), 3);
  EXPECT_LT(s.left(), 5);
  EXPECT_GT(s.right(), 15);
}

// The rectangle starts at row 1 on purpose. Aligned to the device origin, its lines fall on rows 3
// and 11; aligned to the rectangle, the first would fall on row 4.
TEST(DeviceContextTest, HatchesAreAlignedToTheDeviceOriginOpaqueOrTransparent) {
  // Horizontal hatch: one line in row 3 of every 8-row tile.
  struct Row {
    int bkMode;
    char gap;
  };
  for (const Row row : {Row{OPAQUE, 'B'}, Row{TRANSPARENT, 'G'}}) {
    Canvas c(10, 12);
    // A green ground separates the two modes: opaque gaps turn blue, transparent ones stay green.
    c.dc->fillRect(Rect{0, 0, 10, 12}, createSolidBrush(rgb(0, 255, 0)));
    c.dc->setBkMode(row.bkMode);
    c.dc->setBkColor(kBlue);
    c.dc->fillRect(Rect{2, 1, 7, 12}, createHatchBrush(HS_HORIZONTAL, kRed));
    std::string gap(5, row.gap), line(5, 'R');
    std::string expected;
    // Row 0 lies above the rectangle and stays green across its full width. The sides are two
    // columns on the left and three on the right, because the fill covers columns 2..6.
    for (int y = 0; y < 12; ++y) expected += "GG" + (y == 0 ? std::string(5, 'G') : (y % 8 == 3 ? line : gap)) + "GGG\n";
    EXPECT_EQ(c.picture(), expected) << "background mode " << row.bkMode;
  }
}

TEST(DeviceContextTest, HatchStylesDrawTheirLines) {
  struct Row {
    int style;
    const char* tile;  // rows 0..7 of the 8 x 8 tile
  };
  const Row rows[] = {
      {HS_VERTICAL, "....#...\n....#...\n....#...\n....#...\n....#...\n....#...\n....#...\n....#...\n"},
      {HS_FDIAGONAL, "#.......\n.#......\n..#.....\n...#....\n....#...\n.....#..\n......#.\n.......#\n"},
      {HS_BDIAGONAL, ".......#\n......#.\n.....#..\n....#...\n...#....\n..#.....\n.#......\n#.......\n"},
      {HS_CROSS, "....#...\n....#...\n....#...\n########\n....#...\n....#...\n....#...\n....#...\n"},
  };
  for (const Row& row : rows) {
    Canvas c(8, 8);
    // The canvas is exactly one tile in size and begins at the device origin, so the picture is
    // the tile itself.
    c.dc->fillRect(Rect{0, 0, 8, 8}, createHatchBrush(row.style, kBlack));
    EXPECT_EQ(c.picture(), row.tile) << "hatch style " << row.style;
  }
}

// Pixel i of the 8 x 8 data belongs in column i % 8 and row 7 - i / 8. Index 0 therefore lands at
// (0, 7) and index 63 at (7, 0).
TEST(DeviceContextTest, PatternBrushTakesBottomUpDibPixels) {
  std::vector<std::uint32_t> pixels(64, 0xFFFFFFu);
  pixels[0] = 0x000000u;   // first pixel of the DIB: lower-left corner of the tile
  pixels[63] = 0xFF0000u;  // last pixel: upper-right corner; 0xFF0000 is red in DIB order
  Canvas c(16, 16);
  c.dc->fillRect(Rect{0, 0, 16, 16}, createDibPatternBrush(8, 8, pixels));
  const QImage& img = c.image();
  for (int tile = 0; tile < 2; ++tile) {
    EXPECT_EQ(img.pixel(8 * tile, 7) & 0xFFFFFFu, 0u) << "tile " << tile;
    EXPECT_EQ(img.pixel(8 * tile + 7, 0) & 0xFFFFFFu, 0xFF0000u) << "tile " << tile;
  }
  // The 16 x 16 surface holds four tiles with one black pixel each. The count also covers the
  // lower two tiles, which the loop does not look at.
  EXPECT_EQ(kvtest::countColour(img, 0xFF000000u), 4);
  // An 8 x 8 tile needs 64 values; with 10 there is no brush.
  EXPECT_EQ(createDibPatternBrush(8, 8, std::vector<std::uint32_t>(10)), nullptr);
}

// White in columns 0..1 and blue at (2, 1) arrive unchanged although R2_NOT is set, while the
// rectangle inverts red to cyan and ignores its brush colour.
TEST(DeviceContextTest, MixModesApplyToFiguresButNotToFillRectOrPixels) {
  Canvas c(6, 3);
  c.dc->fillRect(Rect{0, 0, 6, 3}, createSolidBrush(kRed));
  c.dc->setRop2(R2_NOT);
  c.dc->fillRect(Rect{0, 0, 2, 3}, stockWhiteBrush());
  c.dc->setPixel(2, 1, kBlue);
  c.dc->select(stockNullPen());
  c.dc->rectangle(3, 0, 7, 4);  // null pen: fills columns 3..5, rows 0..2
  EXPECT_EQ(c.picture(), "..RCCC\n..BCCC\n..RCCC\n");
}

// The bytes 0x0F and 0x33 contain all four pairings of a pen bit with a destination bit, so each
// of the 16 modes gives a different result. R2_MASKPENNOT, for example, is 0x0F & ~0x33 = 0x0C.
TEST(DeviceContextTest, EveryMixModeCombinesPenAndDestination) {
  // Pen 0x0F0F0F over destination 0x333333, per byte.
  struct Row {
    int rop;
    std::uint32_t expected;
  };
  const Row rows[] = {{R2_BLACK, 0x000000}, {R2_NOTMERGEPEN, 0xC0C0C0}, {R2_MASKNOTPEN, 0x303030},
                      {R2_NOTCOPYPEN, 0xF0F0F0}, {R2_MASKPENNOT, 0x0C0C0C}, {R2_NOT, 0xCCCCCC},
                      {R2_XORPEN, 0x3C3C3C}, {R2_NOTMASKPEN, 0xFCFCFC}, {R2_MASKPEN, 0x030303},
                      {R2_NOTXORPEN, 0xC3C3C3}, {R2_NOP, 0x333333}, {R2_MERGENOTPEN, 0xF3F3F3},
                      {R2_COPYPEN, 0x0F0F0F}, {R2_MERGEPENNOT, 0xCFCFCF}, {R2_MERGEPEN, 0x3F3F3F},
                      {R2_WHITE, 0xFFFFFF}};
  for (const Row& row : rows) {
    // Pixel (1, 1) lies on the line at y = 1 but inside the rectangle's outline, so the first pass
    // tests the pen and the second the brush.
    for (bool line : {true, false}) {
      Canvas c(4, 4);
      c.dc->fillRect(Rect{0, 0, 4, 4}, createSolidBrush(rgb(0x33, 0x33, 0x33)));
      c.dc->setRop2(row.rop);
      c.dc->select(createPen(PS_SOLID, 1, rgb(0x0F, 0x0F, 0x0F)));
      c.dc->select(createSolidBrush(rgb(0x0F, 0x0F, 0x0F)));
      if (line) {
        c.dc->moveTo(0, 1);
        c.dc->lineTo(4, 1);
      } else {
        c.dc->rectangle(0, 0, 4, 4);
      }
      EXPECT_EQ(c.image().pixel(1, 1) & 0xFFFFFFu, row.expected)
          << "mix mode " << row.rop << (line ? " line" : " rectangle");
    }
  }
}

// The region holds columns 2..4 and rows 1..2, its right and lower edges being excluded. The line
// in row 3 therefore misses it completely.
TEST(DeviceContextTest, ClipRegionLimitsDrawingAndPixelReads) {
  Canvas c(8, 4);
  const Region clip = createRectRegion(2, 1, 5, 3);
  c.dc->selectClipRegion(&clip);
  c.dc->fillRect(Rect{0, 0, 8, 4}, stockBlackBrush());
  c.dc->moveTo(0, 3);
  c.dc->lineTo(8, 3);
  EXPECT_EQ(c.picture(), "........\n..###...\n..###...\n........\n");
  EXPECT_EQ(c.dc->getPixel(2, 1), kBlack);
  EXPECT_EQ(c.dc->getPixel(5, 1), kInvalidColor);
  // A refused write returns kInvalidColor. The read at (0, 0) after the clip is lifted proves that
  // the pixel stayed white.
  EXPECT_EQ(c.dc->setPixel(0, 0, kRed), kInvalidColor);
  // Passing null removes the clip, after which the surface itself is the limit for reads.
  c.dc->selectClipRegion(nullptr);
  EXPECT_EQ(c.dc->getPixel(0, 0), kWhite);
  EXPECT_EQ(c.dc->getPixel(-1, 0), kInvalidColor);
  EXPECT_EQ(c.dc->getPixel(0, 4), kInvalidColor);
}

TEST(DeviceContextTest, PieRunsCounterClockwiseFromTheFirstRadial) {
  // From the radial to the right round to the radial upward: the upper-right quarter.
  Canvas c(41, 41);
  c.dc->select(stockNullPen());
  c.dc->select(stockBlackBrush());
  // The first four numbers are the box, the next two a point on the starting radial and the last
  // two a point on the ending one, seen from the centre at about (20, 20).
  c.dc->pie(0, 0, 41, 41, 40, 20, 20, 0);
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  // The limits leave one pixel of play around the centre, so rounding of the radials does not fail
  // the test.
  EXPECT_GE(ink.left(), 19);
  EXPECT_LE(ink.bottom(), 21);
  EXPECT_GT(ink.width(), 15);
  EXPECT_GT(ink.height(), 15);
  // The same radials clockwise give the other three quarters.
  Canvas d(41, 41);
  d.dc->select(stockNullPen());
  d.dc->select(stockBlackBrush());
  // Reversing the direction swaps the drawn part for its complement: (30, 10) in the upper-right
  // quarter stays white and (10, 30) is filled.
  d.dc->setArcDirection(AD_CLOCKWISE);
  d.dc->pie(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_EQ(d.image().pixel(30, 10) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(d.image().pixel(10, 30) & 0xFFFFFFu, 0u);
}

// The ink has to reach all four sides of the box as well as stay within it: the edges 1, 1, 11, 9
// mean columns 1..10 and rows 1..8, a 10 x 8 rectangle.
TEST(DeviceContextTest, EllipseStaysInsideItsBox) {
  Canvas c(12, 10);
  c.dc->select(createSolidBrush(kRed));
  c.dc->ellipse(1, 1, 11, 9);
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  EXPECT_EQ(ink, QRect(1, 1, 10, 8));
  EXPECT_EQ(c.image().pixel(6, 5) & 0xFFFFFFu, 0xFF0000u);
}

TEST(DeviceContextTest, CurvedFiguresAreSymmetricAndDrawEachPixelOnce) {
  enum Kind { kEllipse, kRoundRect, kChord };
  for (Kind kind : {kEllipse, kRoundRect, kChord}) {
    // Odd and even sizes matter, since the centre falls on a pixel in one case and between two in
    // the other. The height is w - 2, so the boxes are never square.
    for (int w : {9, 10, 17}) {
      Canvas c(24, 24);
      c.dc->select(createSolidBrush(kRed));
      auto draw = [&] {
        if (kind == kEllipse) c.dc->ellipse(2, 3, 2 + w, 3 + w - 2);
        if (kind == kRoundRect) c.dc->roundRect(2, 3, 2 + w, 3 + w - 2, 6, 6);
        if (kind == kChord) c.dc->chord(2, 3, 2 + w, 3 + w - 2, 2, 3 + (w - 2) / 2, 2 + w, 3 + (w - 2) / 2);
      };
      draw();
      const QImage once = c.image().copy();
      EXPECT_EQ(kvtest::inkBox(once, 0xFFFFFFu).left(), 2) << "kind " << kind << " width " << w;
      // A chord covers just a part of its box, so the checks for full extent and symmetry cannot
      // apply to it.
      if (kind != kChord) {
        EXPECT_EQ(kvtest::inkBox(once, 0xFFFFFFu), QRect(2, 3, w, w - 2)) << "kind " << kind << " width " << w;
        // Mirroring both ways turns the whole 24 x 24 image by 180 degrees, which moves the box
        // too. For w = 9 its corner goes from (2, 3) to (13, 14), where the copy is taken.
        EXPECT_EQ(once.mirrored(true, true).copy(24 - 2 - w, 24 - 3 - (w - 2), w, w - 2), once.copy(2, 3, w, w - 2))
            << "kind " << kind << " width " << w << " is point-symmetric\n" << art(once);
      }
      // Scanning from the left, a row must show a black outline pixel before its first red one;
      // otherwise the fill has leaked past the outline.
      for (int y = 0; y < 24; ++y) {
        int left = -1;
        for (int x = 0; x < 24; ++x) {
          const QRgb px = once.pixel(x, y) & 0xFFFFFFu;
          if (px == 0 && left < 0) left = x;
          if (px == 0xFF0000u) {
            EXPECT_GE(left, 0) << "fill outside the outline at " << x << "," << y << "\n" << art(once);
            break;
          }
        }
      }
      // On black, XOR gives what copying gives, unless a pixel is drawn twice.
      Canvas copy(24, 24), xored(24, 24);
      for (Canvas* k : {&copy, &xored}) {
        k->dc->fillRect(Rect{0, 0, 24, 24}, stockBlackBrush());
        k->dc->select(createSolidBrush(kRed));
        // With a white pen and a red brush an overlap of outline and fill gives cyan under XOR,
        // and a pixel hit twice by the same tool goes back to black. Both differ from the copied
        // picture.
        k->dc->select(createPen(PS_SOLID, 1, kWhite));
      }
      xored.dc->setRop2(R2_XORPEN);
      for (Canvas* k : {&copy, &xored}) {
        if (kind == kEllipse) k->dc->ellipse(2, 3, 2 + w, 3 + w - 2);
        if (kind == kRoundRect) k->dc->roundRect(2, 3, 2 + w, 3 + w - 2, 6, 6);
        if (kind == kChord) k->dc->chord(2, 3, 2 + w, 3 + w - 2, 2, 3 + (w - 2) / 2, 2 + w, 3 + (w - 2) / 2);
      }
      EXPECT_EQ(art(xored.image()), art(copy.image())) << "kind " << kind << " width " << w << ": a pixel was drawn twice";
    }
  }
}

TEST(DeviceContextTest, FloodFillFillsTheConnectedAreaOfTheSeedColour) {
  Canvas c(8, 5);
  // The null brush leaves the interior white, which is the seed colour the fill looks for.
  c.dc->select(stockNullBrush());
  c.dc->rectangle(1, 0, 6, 5);
  c.dc->select(createSolidBrush(kRed));
  // With FLOODFILLSURFACE the fill spreads over pixels of the given colour, so the black outline
  // stops it and the white outside is untouched.
  EXPECT_TRUE(c.dc->floodFill(3, 2, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.picture(),
            ".#####..\n"
            ".#RRR#..\n"
            ".#RRR#..\n"
            ".#RRR#..\n"
            ".#####..\n");
  EXPECT_FALSE(c.dc->floodFill(20, 2, kWhite, FLOODFILLSURFACE)) << "seed outside the surface";
}

TEST(DeviceContextTest, BlitBetweenEqualOrientationsCopiesStraightAndOtherwiseMirrors) {
  // Source: a y-up DC whose bottom row (logical y = 0) is red.
  DeviceContext src;
  src.select(createBitmap(4, 3));
  src.fillRect(Rect{0, 0, 4, 3}, stockWhiteBrush());
  // The white fill above still uses device coordinates. After this line logical (0, 0) is device
  // row 2, so the red pixel lands at the lower left.
  src.setMapping(Mapping::yAxisUp(3));
  src.setPixel(0, 0, kRed);
  ASSERT_EQ(art(*src.image()), "....\n....\nR...\n");

  Canvas up(4, 3);
  up.dc->setMapping(Mapping::yAxisUp(3));
  // Logical rows 0..2 of both: the y-up convention passes the lower edge minus one.
  ASSERT_TRUE(up.dc->bitBlt(0, -1, 4, 3, &src, 0, -1, SRCCOPY));
  EXPECT_EQ(up.picture(), "....\n....\nR...\n");

  Canvas down(4, 3);
  // The target's y = 0 corresponds to the source's y = -1, its lower edge, so the red bottom row
  // arrives at the top.
  ASSERT_TRUE(down.dc->bitBlt(0, 0, 4, 3, &src, 0, -1, SRCCOPY));
  EXPECT_EQ(down.picture(), "R...\n....\n....\n") << "a y-down target receives the picture mirrored";
}

TEST(DeviceContextTest, BlitRasterOperations) {
  DeviceContext src;
  src.select(createBitmap(2, 1));
  src.setPixel(0, 0, kRed);
  src.setPixel(1, 0, kWhite);
  struct Row {
    std::uint32_t rop;
    const char* expected;  // over a blue destination
  };
  // Red is 0xFF0000, white 0xFFFFFF and the destination 0x0000FF. SRCINVERT thus gives 0xFF00FF
  // and 0xFFFF00, magenta and yellow.
  const Row rows[] = {{SRCCOPY, "R.\n"}, {NOTSRCCOPY, "C#\n"}, {SRCINVERT, "MY\n"},
                      {SRCAND, "#B\n"}, {SRCPAINT, "M.\n"}, {DSTINVERT, "YY\n"},
                      {BLACKNESS, "##\n"}, {WHITENESS, "..\n"}};
  for (const Row& row : rows) {
    Canvas c(2, 1);
    c.dc->fillRect(Rect{0, 0, 2, 1}, createSolidBrush(kBlue));
    EXPECT_TRUE(c.dc->bitBlt(0, 0, 2, 1, &src, 0, 0, row.rop)) << std::hex << row.rop;
    EXPECT_EQ(c.picture(), row.expected) << std::hex << row.rop;
  }
  Canvas c(2, 1);
  EXPECT_FALSE(c.dc->bitBlt(0, 0, 2, 1, &src, 0, 0, 0x12345678u)) << "unknown raster operation";
  EXPECT_FALSE(c.dc->bitBlt(0, 0, 2, 1, nullptr, 0, 0, SRCCOPY)) << "copy without a source";
}

TEST(DeviceContextTest, StretchBltUsesNearestPixels) {
  DeviceContext src;
  src.select(createBitmap(2, 1));
  src.setPixel(0, 0, kRed);
  src.setPixel(1, 0, kBlue);
  Canvas c(6, 2);
  // The mode must be set before the call. Each source pixel then covers three columns and two rows
  // unchanged; averaging would leave mixed colours at the border.
  c.dc->setStretchBltMode(COLORONCOLOR);
  ASSERT_TRUE(c.dc->stretchBlt(0, 0, 6, 2, &src, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(c.picture(), "RRRBBB\nRRRBBB\n");
}

// A black mask pixel selects the second operation given to makeRop4 and a white one the first. The
// new mask is black, so setting pixels 1 and 3 to white gives copy, keep, copy, keep.
TEST(DeviceContextTest, MaskBltKeepsTheDestinationWhereTheMaskIsWhite) {
  DeviceContext src;
  src.select(createBitmap(4, 1));
  for (int x = 0; x < 4; ++x) src.setPixel(x, 0, kRed);
  const BitmapHandle mask = createBitmap(4, 1);
  mask->image().setPixel(1, 0, 0xFFFFFFFFu);
  mask->image().setPixel(3, 0, 0xFFFFFFFFu);
  const std::uint32_t keepOrCopy = makeRop4(PATINVERT, SRCCOPY);
  ASSERT_EQ(keepOrCopy, 0xCC5A0049u);

  Canvas raster(4, 1);
  raster.dc->fillRect(Rect{0, 0, 4, 1}, createSolidBrush(kBlue));
  // PATINVERT combines the brush with the destination by XOR. It keeps the destination just
  // because the brush is black, since D ^ 0 = D.
  raster.dc->select(stockBlackBrush());
  ASSERT_TRUE(raster.dc->maskBlt(0, 0, 4, 1, &src, 0, 0, mask, 0, 0, keepOrCopy));
  EXPECT_EQ(raster.picture(), "RBRB\n");

  // Any pair of operations on a raster DC: white -> DSTINVERT, black -> SRCCOPY.
  Canvas inverted(4, 1);
  ASSERT_TRUE(inverted.dc->maskBlt(0, 0, 4, 1, &src, 0, 0, mask, 0, 0, makeRop4(DSTINVERT, SRCCOPY)));
  EXPECT_EQ(inverted.picture(), "R#R#\n");

  QImage page(4, 1, QImage::Format_RGB32);
  page.fill(Qt::blue);
  {
    // The enclosing block ends the painting before the page is read. The DC is declared after the
    // painter and so is destroyed first, while its painter still exists.
    QPainter painter(&page);
    DeviceContext vector(painter, Size{4, 1}, 300, 300);
    vector.select(stockBlackBrush());
    EXPECT_TRUE(vector.maskBlt(0, 0, 4, 1, &src, 0, 0, mask, 0, 0, keepOrCopy));
    // DSTINVERT needs the present pixels of the page, which a vector DC cannot supply, so the call
    // must fail. Keeping the destination works, as those pixels need not be touched.
    EXPECT_FALSE(vector.maskBlt(0, 0, 4, 1, &src, 0, 0, mask, 0, 0, makeRop4(DSTINVERT, SRCCOPY)))
        << "a page cannot be read back";
  }
  EXPECT_EQ(art(page), "RBRB\n");
}

TEST(DeviceContextTest, StateSnapshotSeesEveryRestorableSetting) {
  DeviceContext dc;
  const DcState before = dc.state();
  dc.setTextAlign(TA_BOTTOM);
  EXPECT_NE(dc.state(), before);
  // Going back to TA_TOP restores the snapshot's alignment, so the following comparison can be
  // affected by the moved position alone.
  dc.setTextAlign(TA_TOP);
  dc.moveTo(5, 5);
  EXPECT_EQ(dc.state(), before) << "the current position is not part of the restorable state";
}

// The figure and its expected picture are those of the raster rectangle test, so both kinds of DC
// must agree on the excluded edges.
TEST(DeviceContextTest, VectorDcDrawsThroughAnActivePainter) {
  QImage page(8, 6, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    DeviceContext dc(painter, Size{8, 6}, 300, 300);
    EXPECT_FALSE(dc.isRaster());
    EXPECT_EQ(dc.deviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.deviceCaps(HORZRES), 8);
    dc.select(createSolidBrush(kRed));
    dc.rectangle(1, 1, 6, 5);
    EXPECT_EQ(dc.getPixel(2, 2), kInvalidColor) << "no pixel reads on a vector DC";
    EXPECT_EQ(dc.select(createBitmap(2, 2)), nullptr);
  }
  EXPECT_EQ(art(page),
            "........\n"
            ".#####..\n"
            ".#RRR#..\n"
            ".#RRR#..\n"
            ".#####..\n"
            "........\n");
}

// The sides are 4000000000 units long, more than a 32-bit int can hold, and walking them pixel by
// pixel would take very long. The outline lies far off the surface, so the black pixel at (4, 5)
// comes from the line.
TEST(DeviceContextTest, HugeCoordinatesDoNotHang) {
  Canvas c(10, 10);
  c.dc->rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
  c.dc->moveTo(-2000000000, 5);
  c.dc->lineTo(2000000000, 5);
  EXPECT_EQ(c.image().pixel(4, 5) & 0xFFFFFFu, 0u);
}

TEST(DeviceContextTest, RegionsAreRectanglesEllipsesAndRoundedRectangles) {
  EXPECT_EQ(createRectRegion(1, 2, 5, 4).box(), (Rect{1, 2, 5, 4}));
  // Corners given in reverse order must be sorted into the same box.
  EXPECT_EQ(createRectRegion(5, 4, 1, 2).box(), (Rect{1, 2, 5, 4}));
  const Region e = createEllipticRegion(0, 0, 20, 10);
  EXPECT_TRUE(e.contains(10, 5));
  EXPECT_FALSE(e.contains(0, 0));
  // The last two arguments are the width and height of the corner ellipse, so (0, 0) is cut off
  // while (10, 1), in the middle of the top edge, stays inside.
  const Region r = createRoundRectRegion(0, 0, 20, 20, 10, 10);
  EXPECT_TRUE(r.contains(10, 1));
  EXPECT_TRUE(r.contains(10, 10));
  EXPECT_FALSE(r.contains(0, 0));
}

}  // namespace
