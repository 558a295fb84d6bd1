/*
 * Paints gradients, erased areas, frames, flood fills and saved areas on small canvases and checks
 * single pixels, colour counts or whole images. Memory canvases show the plain result, window
 * canvases also show that surface and back buffer stay equal, and a printer page covers output
 * without a bitmap to read from. Colours and factors are set on the GRAPHICS context first,
 * because the paint calls take them from there or as arguments. Where a result has no simple
 * formula, a second canvas painted by another call gives the expected image.
 */
#include "kartovia/graphics/core/canvasObjects.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

class CanvasObjectsTest : public ::testing::Test {
 protected:
  // Colour numbers such as 12 (red) and 15 (white) are looked up in this table, so it is filled
  // before each test.
  void SetUp() override { SETCOLORARRAY(); }
};

// Takes y counted from the bottom, as the drawing calls do: on a canvas 100 high, y = 99 reads
// image row 0.
int redAt(MemoryCanvas& c, int x, int y) { return qRed(c.image().pixel(x, c.image().height() - 1 - y)); }

TEST_F(CanvasObjectsTest, LinearGradientBands) {
  // For factor 10, band n of 100 has red 255 x n / 100 with n counted from 1, so the first band
  // gives 2.55, rounded to 3. Factor 20 reaches the end colour after a tenth of the canvas, which
  // makes its steps 25.5 and band 8 red 204. y counts from the bottom, where direction 1 starts.
  struct Row {
    double factor, direction;
    int x, y;  // pixel looked at
    int red;
    const char* what;
  };
  // Black to red on a canvas 100 x 100.
  const Row rows[] = {
      {6, 1, 0, 99, 98, "default factor: the top band 255 x 100 / 260"},
      {6, 1, 0, 0, 1, "default factor: the bottom band 255 / 260 rounded"},
      {10, 1, 0, 0, 3, "factor 10: the first band is one step on"},
      {10, 1, 0, 99, 255, "factor 10: the far band has the gradient colour"},
      {20, 1, 0, 9, 255, "factor 20: the end colour after 10 bands"},
      {20, 1, 0, 99, 255, "factor 20: and the rest keeps it"},
      {20, 1, 0, 7, 204, "factor 20: band 8"},
      {25, 1, 0, 7, 204, "factor 25 paints as 20"},
      {10, 0, 0, 99, 3, "direction 0 starts at the top"},
      {10, 0, 0, 0, 255, "direction 0 ends at the bottom"},
      {10, 3, 0, 50, 3, "direction 3 starts at the left"},
      {10, 3, 99, 50, 255, "direction 3 ends at the right"},
      {10, 2, 99, 50, 3, "direction 2 starts at the right"},
      {0.05, 1, 50, 50, 0, "a factor below 0.1 erases"},
      {-3, 1, 50, 50, 0, "a negative factor erases"},
  };
  for (const Row& row : rows) {
    // A new canvas for each case, so that an erasing factor can't be mistaken for pixels left by
    // the case before.
    MemoryCanvas c(100, 100);
    c.g().SETBACKGROUNDCOLOR(COLOR(0, 0, 0)).SETGRADIENTCOLOR(COLOR(255, 0, 0));
    c.g().paintObject<OBJECTGRADIENTCANVAS>(row.factor, row.direction);
    EXPECT_EQ(redAt(c, row.x, row.y), row.red) << row.what;
    EXPECT_EQ(qGreen(c.image().pixel(row.x, 99 - row.y)), 0) << row.what << ": equal channels stay";
  }
}

TEST_F(CanvasObjectsTest, FallingChannelStopsAtItsEnd) {
  MemoryCanvas c(10, 100);
  c.g().SETBACKGROUNDCOLOR(COLOR(200, 0, 0)).SETGRADIENTCOLOR(COLOR(100, 0, 0));
  // Red has 100 to fall and reaches its end within the first 10 of the 100 rows. The other 90
  // would go below 100 if the steps were not stopped there.
  c.g().paintObject<OBJECTGRADIENTCANVAS>(20, 1);
  // No channel exceeds 255, so the first row passes the falling check whatever it holds.
  int previous = 255;
  for (int y = 0; y < 100; ++y) {
    const int red = redAt(c, 0, y);
    EXPECT_LE(red, previous) << "row " << y;
    EXPECT_GE(red, 100) << "row " << y;
    previous = red;
  }
  EXPECT_EQ(redAt(c, 0, 99), 100);
}

TEST_F(CanvasObjectsTest, SpotCanvasCorners) {
  // The strip has 80 pixels, twice the canvas width, and pixel n has the value 255 - 255 x (n + 1)
  // / 80. That gives 251.8 for pixel 0, 127.5 for pixel 39 and 31.9 for pixel 69. Spot row 29 is
  // the top of the canvas, and direction 100 is expected to act like 7.
  struct Row {
    double direction;
    int spotX, spotY;  // the corner nearest the background colour
    int farRed;        // the opposite corner
  };
  // White to black, factor 10, a 40 x 30 canvas: strip pixel 0 is one step on (252), pixel 39
  // half way (127), pixel 79 black. Rows count up from the canvas bottom for directions 7 and 4,
  // down from one row above the canvas for 6 and 5, whose far corner thus shows strip pixel 69.
  const Row rows[] = {{7, 0, 29, 0}, {100, 0, 29, 0}, {4, 39, 29, 0}, {6, 0, 0, 32}, {5, 39, 0, 32}};
  for (const Row& row : rows) {
    MemoryCanvas c(40, 30);
    c.g().SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(16);
    c.g().paintObject<OBJECTSPOTCANVAS>(10, row.direction);
    // Mirrors the spot in both axes, so (0, 29) on the canvas of 40 x 30 gives (39, 0).
    const int farX = row.spotX == 0 ? 39 : 0, farY = row.spotY == 0 ? 29 : 0;
    EXPECT_EQ(redAt(c, row.spotX, row.spotY), 252) << "direction " << row.direction;
    EXPECT_EQ(redAt(c, farX, farY), row.farRed) << "direction " << row.direction << ": the far corner";
    // Crossing only the width covers 40 of the 80 strip pixels, hence half way between white and
    // black.
    EXPECT_EQ(redAt(c, farX, row.spotY), 127) << "direction " << row.direction << ": across on the spot's row";
  }
}

TEST_F(CanvasObjectsTest, SpotCanvasDelegatesAndErases) {
  for (double direction : {0.0, 1.0, 2.0, 3.0}) {
    MemoryCanvas spot(30, 20), linear(30, 20);
    for (MemoryCanvas* c : {&spot, &linear}) c->g().SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(12);
    // Directions 0 to 3 must give the linear gradient. The factors differ on purpose: 25 has to be
    // limited to 20 for the images to match.
    spot.g().PAINTSPOTCANVAS(25, direction);
    linear.g().PAINTGRADIENTCANVAS(20, direction);
    EXPECT_EQ(spot.image(), linear.image()) << "direction " << direction;
  }
  MemoryCanvas erased(30, 20);
  // Black beforehand, so that the 600 pixels (30 x 20) counted below can only come from the
  // erasing.
  erased.image().fill(0xFF000000u);
  erased.g().SETBACKGROUNDCOLOR(COLOR(1, 2, 3)).SETGRADIENTCOLOR(12);
  erased.g().PAINTSPOTCANVAS(0.05);
  EXPECT_EQ(kvtest::countColour(erased.image(), qRgb(1, 2, 3)), 600);
  MemoryCanvas uniform(30, 20);
  uniform.g().SETBACKGROUNDCOLOR(COLOR(9, 9, 9)).SETGRADIENTCOLOR(COLOR(9, 9, 9));
  uniform.g().PAINTSPOTCANVAS();
  EXPECT_EQ(kvtest::countColour(uniform.image(), qRgb(9, 9, 9)), 600) << "equal colours give a uniform canvas";
}

TEST_F(CanvasObjectsTest, SpotCanvasOfAWindowReachesItsBackBuffer) {
  WindowCanvas w(64, 48);
  w.g().SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(9);
  w.g().PAINTSPOTCANVAS();
  EXPECT_EQ(w.surface(), w.backBuffer());
  // Without this check, two blank images would also pass as equal.
  EXPECT_NE(w.surface().pixel(0, 0), w.surface().pixel(63, 47));
}

TEST_F(CanvasObjectsTest, EraseAreaLeavesItsRightColumnAndLowestRow) {
  MemoryCanvas c(8, 6);
  c.image().fill(0xFF000000u);
  c.g().SETBACKGROUNDCOLOR(12);
  // Fills columns x to x + w - 2 and rows y + 1 to y + h - 1, here 2 to 5 and 2 to 4. That is (w -
  // 1) x (h - 1) = 12 pixels.
  c.g().paintObject<OBJECTERASEAREA>(2, 1, 5, 4);
  EXPECT_EQ(c.rows(5, 0),
            "########\n"
            "##RRRR##\n"
            "##RRRR##\n"
            "##RRRR##\n"
            "########\n"
            "########\n");
  // With a width or height of 1 the product (w - 1) x (h - 1) is zero, so all 48 pixels stay
  // black.
  for (auto [w, h] : {std::pair{1, 4}, std::pair{5, 1}}) {
    MemoryCanvas thin(8, 6);
    thin.image().fill(0xFF000000u);
    thin.g().SETBACKGROUNDCOLOR(12);
    thin.g().PAINTERASEAREA(2, 1, w, h);
    EXPECT_EQ(kvtest::countColour(thin.image(), 0xFF000000u), 48) << w << " x " << h << " fills nothing";
  }
}

TEST_F(CanvasObjectsTest, EraseAndFrameCoverTheWholeCanvas) {
  MemoryCanvas c(6, 4);
  c.image().fill(0xFF000000u);
  c.g().SETBACKGROUNDCOLOR(9);
  c.g().PAINTERASECANVAS();
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF0000FFu), 24);
  c.g().SETLINECOLOR(12);
  // The frame lies on the outermost pixels and leaves the erased inside of 4 x 2 as it was.
  c.g().PAINTFRAMECANVAS();
  EXPECT_EQ(c.rows(3, 0), "RRRRRR\nRBBBBR\nRBBBBR\nRRRRRR\n");
}

TEST_F(CanvasObjectsTest, FloodFillFillsTheSeedsArea) {
  MemoryCanvas c(8, 6);
  // The outline covers columns 1 to 6 and rows 1 to 4, one more than the width and height given.
  // Its inside of 4 x 2 pixels encloses the seed at (3, 2).
  c.g().paintObject<OBJECTRECTANGLE>(1, 1, 5, 3);
  c.g().SETFILLCOLOR(12);
  c.g().PAINTFLOODFILL(3, 2);
  EXPECT_EQ(c.rows(5, 0),
            "........\n"
            ".######.\n"
            ".#RRRR#.\n"
            ".#RRRR#.\n"
            ".######.\n"
            "........\n");
  // A transparent hatch (code 128 + 1) lets the seed colour show through its gaps.
  MemoryCanvas hatch(8, 8);
  hatch.g().SETFILLHATCH(129).SETFILLHATCHCOLOR(12);
  hatch.g().PAINTFLOODFILL(0, 0);
  // Both colours must be present: red proves that the hatch was painted, white that its gaps were
  // not filled.
  EXPECT_GT(kvtest::countColour(hatch.image(), 0xFFFF0000u), 0);
  EXPECT_GT(kvtest::countColour(hatch.image(), 0xFFFFFFFFu), 0);
}

TEST_F(CanvasObjectsTest, FloodFillOnAWindowFillsTheBackBufferAndShowsIt) {
  WindowCanvas w(20, 10);
  w.g().PAINTRECTANGLE(2, 2, 6, 4);
  w.g().SETFILLCOLOR(10);
  w.g().PAINTFLOODFILL(4, 4);
  EXPECT_EQ(w.surface(), w.backBuffer());
  EXPECT_EQ(kvtest::worldPixel(w.surface(), 4, 4), 0x00FF00u);
  // x = 12 lies right of the rectangle, which ends at x = 8, so a fill leaking through the outline
  // would turn it green.
  EXPECT_EQ(kvtest::worldPixel(w.surface(), 12, 4), 0xFFFFFFu);
}

TEST_F(CanvasObjectsTest, FloodFillAndFramesOnAPrinter) {
  kvtest::PrinterPage printer(20, 10);
  // The page counts its draws, so an unchanged count proves that the flood fill sent nothing to
  // the printer.
  const int before = printer.draws;
  printer.context.PAINTFLOODFILL(5, 5);
  EXPECT_EQ(printer.draws, before) << "no fill object is created on a printer";
  printer.context.SETLINECOLOR(12).PAINTFRAMECANVAS();
  const QImage page = printer.page();
  // Opposite corners show that the frame spans the whole page of 20 x 10, and the inner pixel
  // shows that it isn't filled.
  EXPECT_EQ(page.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(page.pixel(19, 9) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(CanvasObjectsTest, GradientAreaShowsTheCanvasGradientsBands) {
  MemoryCanvas c(40, 60);
  GRAPHICS& g = c.g();
  g.SETBACKGROUNDCOLOR(COLOR(0, 0, 0)).SETGRADIENTCOLOR(COLOR(255, 0, 0));
  // The arguments are x, y, width, height, alignment, factor and direction. The second area starts
  // at x = 15, right after the five columns of the first.
  g.PAINTGRADIENTAREA(10, 20, 5, 10, 0, 10, 1);
  g.PAINTGRADIENTAREA(15, 20, 5, 10, 0, 10, 1);
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  // Rows 20 to 30 are 11 rows, and the topmost, row 30, is image row 59 - 30 = 29. Two widths of 5
  // make 10 columns.
  EXPECT_EQ(ink, QRect(10, 59 - 30, 10, 11)) << "columns x..x+w-1, rows y..y+h";
  for (int y = 20; y <= 30; ++y) {
    // The colour depends on the row's place on the canvas and not in the area: row 20 of 60
    // expects 255 x 20 / 60 = 85, although it is the area's first row.
    EXPECT_EQ(redAt(c, 10, y), toPixel(255.0 * y / 60)) << "band " << y << " has the colour of its canvas step";
    EXPECT_EQ(redAt(c, 10, y), redAt(c, 19, y)) << "areas side by side share the band colours";
  }
  MemoryCanvas far(40, 60);
  far.g().SETBACKGROUNDCOLOR(COLOR(0, 0, 0)).SETGRADIENTCOLOR(COLOR(255, 0, 0));
  // A tenth of 60 rows is 6, so an area from row 30 upwards lies wholly in the part that has the
  // end colour.
  far.g().PAINTGRADIENTAREA(0, 30, 10, 10, 0, 20, 1);
  EXPECT_EQ(redAt(far, 5, 35), 255) << "beyond a tenth of the canvas, factor 20 paints the gradient colour";
  MemoryCanvas erased(40, 60);
  erased.g().SETBACKGROUNDCOLOR(12);
  erased.g().PAINTGRADIENTAREA(10, 20, 5, 10, 0, 0.09, 1);
  // An erased area loses a column and a row just as PAINTERASEAREA does: (5 - 1) x (10 - 1) = 36
  // pixels.
  EXPECT_EQ(kvtest::countColour(erased.image(), 0xFFFF0000u), 4 * 9) << "a factor below 0.1 erases the area";
}

TEST_F(CanvasObjectsTest, BlackAndWhiteGradientsUseFactor5OnWhite) {
  MemoryCanvas bw(10, 100), colour(10, 100);
  bw.g().SETGRADIENTCOLOR(16);
  // The red background is set to show that it has no effect: the result must equal a gradient from
  // white with factor 5, whatever factor is passed.
  bw.g().SETBLACKANDWHITE(true).SETBACKGROUNDCOLOR(12);
  const COLORREF before = bw.g()._NBACKGRCOLOR;
  bw.g().PAINTSPOTCANVAS(12, 1);
  EXPECT_EQ(bw.g()._NBACKGRCOLOR, before) << "the background colour is put back";
  colour.g().SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(16);
  colour.g().PAINTGRADIENTCANVAS(5, 1);
  EXPECT_EQ(bw.image(), colour.image());

  MemoryCanvas area(40, 60), areaColour(40, 60);
  area.g().SETGRADIENTCOLOR(16);
  area.g().SETBLACKANDWHITE();
  // Factor 15 here against 5 on the colour canvas, with alignment 10 on both, so a lost alignment
  // would show as a shifted area.
  area.g().PAINTGRADIENTAREA(20, 20, 10, 10, 10, 15, 1);
  areaColour.g().SETGRADIENTCOLOR(16);
  areaColour.g().PAINTGRADIENTAREA(20, 20, 10, 10, 10, 5, 1);
  EXPECT_EQ(area.image(), areaColour.image()) << "the alignment stays, the factor becomes 5";
}

TEST_F(CanvasObjectsTest, SavedAreaComesBackWhereItWasTaken) {
  WindowCanvas w(30, 20);
  GRAPHICS& g = w.g();
  g.SETFILLCOLOR(12).PAINTRECTANGLE(5, 5, 10, 8, 1);
  // A deep copy, because the surface is painted over below and would otherwise change the expected
  // image too.
  const QImage before = w.surface().copy();
  g.SETSAVEAREA(3, 3, 15, 12);
  // Covers the saved part with blue after the saving, so that the old pixels can only come back
  // from the save area.
  g.SETFILLCOLOR(9).PAINTRECTANGLE(0, 0, 29, 19, 1);
  g.PAINTSAVEDAREA(3, 3, 15, 12);
  // An area starting at y = 3 with height 12 covers rows 4 to 15. Row 15 is the highest, so its
  // image row, 19 - 15 = 4, is the top of the compared part.
  const int top = 19 - 15;  // image row of world row 15
  EXPECT_EQ(w.surface().copy(3, top, 15, 12), before.copy(3, top, 15, 12)) << "world rows 4..15, columns 3..17";
  EXPECT_EQ(w.surface(), w.backBuffer());

  MemoryCanvas memory(10, 10);
  memory.g().SETSAVEAREA(0, 0, 5, 5);
  EXPECT_FALSE(memory.g()._PSAVEMEMDC) << "only a back buffer can be saved";
  memory.image().fill(0xFF000000u);
  // With no save area present the call must return without painting, so all 100 black pixels stay.
  memory.g().PAINTSAVEDAREA(0, 0, 5, 5);
  EXPECT_EQ(kvtest::countColour(memory.image(), 0xFF000000u), 100) << "nothing without a save area";
}

}  // namespace
