/*
 * Checks how text is measured and placed by a context. Expected extents are taken from the device
 * context itself with the same font selected, so the tests do not rely on fixed glyph sizes.
 * Measured pixels are divided by the world factors, and for text at 90 or 270 degrees the two
 * factors change places. Placement is judged by the box of the drawn ink, converted to coordinates
 * with y upward, with a few pixels of tolerance for the blank margins of glyphs.
 */
#include "kartovia/graphics/core/objectString.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;

namespace {

// Font 10 x 20 pixels, so that extents are easy to reason about.
void pixelFont(GRAPHICS& g, double angle = 0.0) { g.SETSTRINGFONT("Arial", 10.0, 20.0, 0, 2, angle); }

// The ink box of a canvas in world coordinates (y upward): left, bottom, right, top.
struct WorldBox {
  // The four edges are inclusive pixel positions, as QRect returns them.
  int left, bottom, right, top;
  double centreX() const { return (left + right) / 2.0; }
  double centreY() const { return (bottom + top) / 2.0; }
};
WorldBox worldInk(const QImage& image) {
  const QRect r = kvtest::inkBox(image, 0xFFFFFFu);
  // Image rows count downward, so the box's last row becomes its world bottom: in an image 300
  // pixels high, row 259 is world y 40.
  return WorldBox{r.left(), image.height() - 1 - r.bottom(), r.right(), image.height() - 1 - r.top()};
}

TEST(ObjectStringTest, MeasuresInWorldUnits) {
  MemoryCanvas c(400, 300);
  GRAPHICS& g = c.g();
  pixelFont(g);
  // The context's font is selected by hand to obtain the pixel extent that the functions should
  // arrive at.
  c.dc().select(g._PFONT);
  const gdi::Size px = c.dc().textExtent("Width");
  // Puts a known font back, so that the last check can tell whether measuring restored it.
  c.dc().select(gdi::stockSystemFont());
  EXPECT_DOUBLE_EQ(g.GETSTRINGWIDTH("Width"), px.cx);
  EXPECT_DOUBLE_EQ(g.GETSTRINGHEIGHT("Width"), px.cy);
  EXPECT_EQ(g.GETSTRINGWIDTH(""), 0.0);
  // A factor of 2 makes a world unit two pixels wide, so the width in units is half the pixel
  // width.
  g.SETWORLDSYSTEM(2, 4);
  EXPECT_DOUBLE_EQ(g.GETSTRINGWIDTH("Width"), px.cx / 2.0);
  EXPECT_DOUBLE_EQ(g.GETSTRINGHEIGHT("Width"), px.cy / 4.0);
  EXPECT_EQ(c.dc().font(), gdi::stockSystemFont()) << "measuring selects the previous font back";
}

TEST(ObjectStringTest, MeasuresRotatedText) {
  struct Row {
    double angle, factorX, factorY;
    bool widthAlongY;  // width measured along the world y axis
  };
  // The factors differ in the turned rows, so using the wrong axis would show: at 90 degrees with
  // factors 1 and 2 the width is halved and the height is not.
  for (const Row row : {Row{180, 2, 4, false}, Row{30, 1, 1, false}, Row{90, 1, 2, true}, Row{270, 1, 2, true}}) {
    MemoryCanvas c(500, 500);
    GRAPHICS& g = c.g();
    // The extent is taken from the upright font before the angle is set, because the results are
    // expected to be those of the unrotated text.
    pixelFont(g);
    c.dc().select(g._PFONT);
    const gdi::Size px = c.dc().textExtent("Width");
    g.SETWORLDSYSTEM(row.factorX, row.factorY);
    pixelFont(g, row.angle);
    const double fx = row.widthAlongY ? row.factorY : row.factorX;
    const double fy = row.widthAlongY ? row.factorX : row.factorY;
    EXPECT_NEAR(g.GETSTRINGWIDTH("Width"), px.cx / fx, 1e-9) << "angle " << row.angle;
    EXPECT_NEAR(g.GETSTRINGHEIGHT("Width"), px.cy / fy, 1e-9) << "angle " << row.angle;
  }
}

TEST(ObjectStringTest, AlignmentZeroPutsTheBottomLeftCornerOnThePoint) {
  MemoryCanvas c(300, 100);
  GRAPHICS& g = c.g();
  pixelFont(g);
  // After the text come the alignment code, 0 for the bottom left corner, and the background mode,
  // 10 for transparent.
  g.paintObject<OBJECTSTRING>(50, 40, "Hxg", 0, 10, false);
  const WorldBox ink = worldInk(c.image());
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.left, 52);
  EXPECT_GE(ink.bottom, 40) << "the descender stays inside the cell";
  EXPECT_LE(ink.bottom, 42);
  // Ink above 52 shows that the letters rise from the point instead of hanging below it.
  EXPECT_GT(ink.top, 52);
}

TEST(ObjectStringTest, CentredTextIsCentredAtEveryAngle) {
  for (double angle : {0.0, 30.0, 90.0, 180.0, 300.0}) {
    MemoryCanvas c(300, 300);
    GRAPHICS& g = c.g();
    pixelFont(g, angle);
    // Alignment code 10 centres the text in both directions. A row of H has no descenders, so its
    // ink lies close to the middle of the cell.
    g.paintObject<OBJECTSTRING>(150, 150, "HHHHHH", 10, 10, false);
    const WorldBox ink = worldInk(c.image());
    EXPECT_NEAR(ink.centreX(), 150, 4) << "angle " << angle;
    EXPECT_NEAR(ink.centreY(), 150, 4) << "angle " << angle;
  }
}

TEST(ObjectStringTest, CornerCodesOfRotatedText) {
  // Code 2 puts the upper-left corner of the text's own, rotated box on the point.
  MemoryCanvas c(300, 300);
  GRAPHICS& g = c.g();
  pixelFont(g, 90);  // on the y-up canvas the text runs down the page
  g.paintObject<OBJECTSTRING>(150, 150, "HHHHHH", 2, 10, false);
  const WorldBox ink = worldInk(c.image());
  // The 1 pixel of slack covers rounding in the rotated drawing; the start of the text may not lie
  // higher than the point.
  EXPECT_LE(ink.top, 151) << "the text starts at the point and runs downward";
  EXPECT_LT(ink.bottom, 100);
  EXPECT_LE(ink.left, 150);
  EXPECT_GE(ink.left, 125) << "its upper edge, now on the right, ends at the point";
  EXPECT_GE(ink.right, 140);
  EXPECT_LE(ink.right, 151);
}

TEST(ObjectStringTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  MemoryCanvas c(200, 60);
  GRAPHICS& g = c.g();
  pixelFont(g);
  g.SETBACKGROUNDCOLOR(9);
  g.paintObject<OBJECTSTRING>(10, 10, "Hi", 0, 0, false);
  // Background mode 0 paints the whole cell, so the non-white box equals the cell and not just the
  // letters.
  const QRect cell = kvtest::inkBox(c.image(), 0xFFFFFFu);
  c.dc().select(g._PFONT);
  const gdi::Size px = c.dc().textExtent("Hi");
  EXPECT_EQ(cell.size(), QSize(px.cx, px.cy));
  EXPECT_EQ(c.at(10, 11), 0x0000FFu) << "blue behind the text; the cell's lower edge lies on the point";
  // The point's own row 10 stays free: the lowest painted row is world y 11, which is image row 60
  // - 1 - 11 = 48.
  EXPECT_EQ(cell.bottom(), c.image().height() - 1 - 11);
  MemoryCanvas transparent(200, 60);
  pixelFont(transparent.g());
  transparent.g().SETBACKGROUNDCOLOR(9);
  // Leaving out the alignment and the mode gives transparent text.
  transparent.g().paintObject<OBJECTSTRING>(10, 10, "Hi");
  EXPECT_EQ(kvtest::countColour(transparent.image(), 0xFF0000FFu), 0) << "mode 10 leaves the background";
}

TEST(ObjectStringTest, TextColourAndEmptyText) {
  MemoryCanvas c(100, 40);
  GRAPHICS& g = c.g();
  pixelFont(g);
  g.SETSTRINGCOLOR(12);
  // Empty text must leave the 100 * 40 pixels white, which also makes sure that the red counted
  // below comes from the second call.
  g.paintObject<OBJECTSTRING>(5, 5, "");
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 100 * 40);
  g.paintObject<OBJECTSTRING>(5, 5, "Red");
  EXPECT_GT(kvtest::countColour(c.image(), 0xFFFF0000u), 20);
  // No black pixel may remain, so the letters are drawn in the text colour and not in the default
  // one.
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 0);
}

}  // namespace
