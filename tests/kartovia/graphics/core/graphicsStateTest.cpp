/*
 * Pins down the state a GRAPHICS context holds: its defaults after INIT, the canvas chosen by the
 * INIT arguments, the world-to-device mapping, the setters and the release in DESTROY. The tests
 * read the members directly after a setter runs, and draw single points where the mapping has to
 * be seen in pixels. MemoryCanvas supplies a context without a back buffer, while WindowCanvas and
 * ScreenSurfaceDevice supply one with it. World coordinates become device coordinates by
 * multiplying with the factor, rounding and adding the origin, and black-and-white mode filters
 * what later colour setters store.
 */
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

// A COLORREF keeps red in its low byte, so 0x0000FF is red here, while countColour takes Qt's
// 0xAARRGGBB order. White and black read the same in both.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

TEST(GraphicsInitTest, DefaultsAfterInit) {
  MemoryCanvas c(640, 480);
  GRAPHICS& g = c.g();
  EXPECT_EQ(g._NBACKGRCOLOR, kWhite);
  EXPECT_EQ(g._NLINECOLOR, kBlack);
  EXPECT_EQ(g._NTEXTCOLOR, kBlack);
  EXPECT_EQ(g._NFILLCOLOR, kWhite);
  EXPECT_EQ(g._NFILLHATCHCOL, kBlack);
  EXPECT_EQ(g._NGRADIENTCOLOR, kBlack);
  EXPECT_EQ(g.shadowColor(), 0x808080u);
  EXPECT_EQ(g.shadowDistance(), 4.0);
  EXPECT_EQ(g.shadowDirection(), 7u);
  EXPECT_EQ(g._NFILLPATTERN, 32);
  EXPECT_EQ(g._NLINEPATTERN, 0);
  EXPECT_EQ(g._NLINECAP, 0x11200);
  EXPECT_EQ(g._NRASTERMODE, 13);
  EXPECT_EQ(g._NLINEWIDTH, 1);
  EXPECT_EQ(g._FFACTORX, 1.0);
  EXPECT_EQ(g._NMARKERSURF, 5);
  EXPECT_EQ(g._NMARKERLINEWIDTH, 1);
  EXPECT_EQ(g._FMARKERSIZE, 5.67);
  EXPECT_FALSE(g._LBLACKWHITE);
  // The pattern is 8 x 8 pixels, stored flat, and starts out white.
  ASSERT_EQ(g._AFILLPATTERN.size(), 64u);
  for (DWORD px : g._AFILLPATTERN) EXPECT_EQ(px, kWhite);
  EXPECT_EQ(g.fontFace(), FontFace(32));
  EXPECT_EQ(g._NPIXPROINCHX, 96u);
  EXPECT_EQ(g._NPIXPROINCHY, 96u);
  ASSERT_TRUE(g._PFONT);
  EXPECT_EQ(g.GETDEVICETYPE(), 2);
  EXPECT_FALSE(g._PREFRESHMEMDC) << "memory devices have no back buffer";
  EXPECT_EQ(g.refreshWidth(), 0);
  EXPECT_EQ(colorTable().size() >= 411u, true);
}

TEST(GraphicsInitTest, ArgumentCountChoosesTheCanvas) {
  MemoryCanvas c(100, 80);
  struct Row {
    int form;
    DIMENSION size;
    POINT origin;
    bool deviceSize;
  };
  // The form number is the count of INIT arguments. Three arguments give a size and five give an
  // origin followed by a size; the other counts take the whole 100 x 80 device.
  const Row rows[] = {{1, {100, 80}, {0, 0}, true},  {2, {100, 80}, {0, 0}, true}, {3, {50, 40}, {0, 0}, false},
                      {4, {100, 80}, {0, 0}, true},  {5, {50, 40}, {10, 20}, false}};
  for (const Row& row : rows) {
    // A fresh context per row keeps one form's canvas from leaking into the next.
    GRAPHICS g;
    switch (row.form) {
      case 1: g.INIT(c.device); break;
      case 2: g.INIT(c.device, 7); break;
      case 3: g.INIT(c.device, 50, 40); break;
      case 4: g.INIT(c.device, 1, 2, 3); break;
      case 5: g.INIT(c.device, 10, 20, 50, 40); break;
    }
    EXPECT_EQ(g._ODIM, row.size) << "form " << row.form;
    EXPECT_EQ(g._OORIGIN, row.origin) << "form " << row.form;
    EXPECT_EQ(g.deviceSize(), row.deviceSize) << "form " << row.form;
    EXPECT_EQ(g._NOFFSETX, row.origin.X) << "form " << row.form;
    EXPECT_EQ(g._NOFFSETY, row.origin.Y) << "form " << row.form;
  }
}

TEST(GraphicsInitTest, CanvasSizesBelowOneBecomeOne) {
  MemoryCanvas c(100, 80);
  GRAPHICS g;
  // The 0 and -5 are a width and a height, and each is raised to 1 separately.
  g.INIT(c.device, 0, -5);
  EXPECT_EQ(g._ODIM, (DIMENSION{1, 1}));
  kv::ScreenSurfaceDevice empty(0, 0);
  EXPECT_EQ(empty._OGRAPHICS->_ODIM, (DIMENSION{1, 1}));
  // The back buffer has to exist before its size is read, and it follows the same lower limit of
  // one pixel.
  ASSERT_TRUE(empty._OGRAPHICS->_PREFRESHMEMDC);
  EXPECT_EQ(empty._OGRAPHICS->_PREFRESHMEMDC->surfaceSize(), (platform::gdi::Size{1, 1}));
}

TEST(GraphicsInitTest, FiveArgumentFormShiftsTheWorldOrigin) {
  MemoryCanvas c(100, 100);
  GRAPHICS g;
  // The origin (30, 40) is added to drawn points, so world (10, 20) lands at (40, 60).
  g.INIT(c.device, 30, 40, 50, 50);
  g.paintObject<OBJECTPOINT>(10, 20);
  EXPECT_EQ(c.at(40, 60), 0u);
  // The canvas's own context draws on the same surface with origin (0, 0), so the same world point
  // gives a second, separate pixel and the count becomes 2.
  c.g().paintObject<OBJECTPOINT>(10, 20);
  EXPECT_EQ(c.at(10, 20), 0u);
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 2);
}

TEST(GraphicsInitTest, DestroyReleasesEverythingAndTwiceDoesNothing) {
  // Counts DESTROY calls through a pointer, because the context owns the cache and the test cannot
  // ask the object itself once it is released.
  struct Cache : ShapeFileCache {
    explicit Cache(int* count) : count_(count) {}
    void DESTROY() override { ++*count_; }
    int* count_;
  };
  // Declared before the canvas so that it outlives the context, whose cache holds a pointer to it.
  int destroyed = 0;
  WindowCanvas w(120, 90);
  GRAPHICS& g = w.g();
  g.setShapeHandle(std::make_unique<Cache>(&destroyed));
  g.DESTROY();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(g.shapeHandle(), nullptr);
  EXPECT_EQ(g._ODEVICE, nullptr);
  EXPECT_FALSE(g._PREFRESHMEMDC);
  EXPECT_FALSE(g._PREFRESHBMP);
  EXPECT_FALSE(g._PFONT);
  EXPECT_TRUE(g._AFILLPATTERN.empty());
  // The second call finds no cache left, so the counter has to stay at 1.
  g.DESTROY();
  EXPECT_EQ(destroyed, 1);
  // A destroyed context draws nothing and queries answer without a device.
  g.paintObject<OBJECTPOINT>(1, 1);
  // The answer has all bits set, which no COLORREF colour has, so it cannot be mistaken for white.
  EXPECT_EQ(g.GETPOINTCOLOR(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(g.GETSTRINGWIDTH("x"), 0.0);
}

TEST(GraphicsMappingTest, WorldAndCanvasConversions) {
  MemoryCanvas c(640, 480);
  GRAPHICS& g = c.g();
  // The normalised system divides each side into 1000 units: 640 / 1000 = 0.64 and 480 / 1000 =
  // 0.48.
  g.SETWORLDSYSNORM();
  EXPECT_DOUBLE_EQ(g._FFACTORX, 0.64);
  EXPECT_DOUBLE_EQ(g._FFACTORY, 0.48);
  EXPECT_EQ(g._NORIGINX, 1);
  EXPECT_EQ(g._NORIGINY, 1);
  // With true the origin moves to the middle of the canvas, 640 / 2 and 480 / 2, and the offset
  // follows it.
  g.SETWORLDSYSNORM(true);
  EXPECT_EQ(g._NORIGINX, 320);
  EXPECT_EQ(g._NORIGINY, 240);
  EXPECT_EQ(g._NOFFSETX, 320);
  // The negative y factor checks that the round trip also holds on a flipped axis. The origin
  // stays at (320, 240), so world x 2 maps to 2 * 2.5 + 320 = 325.
  g.SETWORLDSYSTEM(2.5, -0.75);
  for (double x : {-100.0, 0.0, 3.3, 1234.5}) {
    EXPECT_NEAR(g.GETWORLDCOORDX(g.GETPHYSCOORDX(x)), x, 1e-9);
    EXPECT_NEAR(g.GETWORLDCOORDY(g.GETPHYSCOORDY(x)), x, 1e-9);
  }
  EXPECT_DOUBLE_EQ(g.GETPHYSCOORDX(2), 2 * 2.5 + 320);
  // Factor 1 makes a world unit one pixel, so 72 points, one inch, are 96 units at 96 pixels per
  // inch.
  g.SETWORLDSYSTEM(1, 1);
  EXPECT_DOUBLE_EQ(g.GETWORLDPOINTX(72), 96);
  EXPECT_DOUBLE_EQ(g.GETWORLDPOINTY(36), 48);
  EXPECT_EQ(g.GETDEVICEWIDTH(), 640);
  EXPECT_EQ(g.GETDEVICEHEIGHT(), 480);
}

TEST(GraphicsMappingTest, WorldPointsMapWithTheYAxisUp) {
  MemoryCanvas c(40, 30);
  GRAPHICS& g = c.g();
  g.SETWORLDORIGIN(10, 5);
  g.SETWORLDSYSTEM(2, 3);
  // The product is rounded before the origin is added: 1.2 * 2 = 2.4 becomes 2, giving column 12.
  g.paintObject<OBJECTPOINT>(1.2, 2);  // device (10 + 2, 5 + 6)
  EXPECT_EQ(c.at(12, 11), 0u);
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 1);
  EXPECT_EQ(g.deviceX(0.25), 11) << "2 * 0.25 = 0.5 rounds away from zero";
  // A length takes the factor but not the origin: -0.5 * 3 = -1.5 rounds away from zero to -2.
  EXPECT_EQ(g.lengthY(-0.5), -2);
}

TEST(GraphicsSettersTest, ColourSettersTakeNumbersAndColourObjects) {
  SETCOLORARRAY();
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  // The setters return the context, so they can be chained, and each accepts a table number or a
  // COLOR.
  g.SETLINECOLOR(12).SETSTRINGCOLOR(COLOR(1, 2, 3)).SETFILLCOLOR(2).SETFILLHATCHCOLOR(999).SETGRADIENTCOLOR(9);
  EXPECT_EQ(g._NLINECOLOR, 0x0000FFu);
  EXPECT_EQ(g._NTEXTCOLOR, platform::gdi::rgb(1, 2, 3));
  EXPECT_EQ(g._NFILLCOLOR, platform::gdi::rgb(0, 160, 0));
  EXPECT_EQ(g._NFILLHATCHCOL, kBlack) << "numbers outside the table are black";
  EXPECT_EQ(g._NGRADIENTCOLOR, platform::gdi::rgb(0, 0, 255));
  g.SETLINECOLOR(ColorArg());
  EXPECT_EQ(g._NLINECOLOR, 0x0000FFu) << "an argument that is neither keeps the colour";
  g.SETBACKGROUNDCOLOR(11);
  EXPECT_EQ(g._NBACKGRCOLOR, platform::gdi::rgb(0, 255, 255));
  EXPECT_EQ(c.device.background(), COLOR(0, 255, 255)) << "the device's background brush follows";
  // A call without an argument keeps the current background, like the empty ColorArg above.
  g.SETBACKGROUNDCOLOR();
  EXPECT_EQ(g._NBACKGRCOLOR, platform::gdi::rgb(0, 255, 255));
}

TEST(GraphicsSettersTest, BlackAndWhiteMode) {
  SETCOLORARRAY();
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  // Gives the members values that differ from the black-and-white ones, so that the checks below
  // can tell a reset member from an untouched one.
  g.SETRASTERMODE(7).SETGRADIENTCOLOR(12).SETFILLHATCH(5).SETBACKGROUNDCOLOR(4);
  g.SETBLACKANDWHITE();
  EXPECT_TRUE(g._LBLACKWHITE);
  EXPECT_EQ(g._NBACKGRCOLOR, kWhite);
  EXPECT_EQ(g._NLINECOLOR, kBlack);
  EXPECT_EQ(g._NTEXTCOLOR, kBlack);
  EXPECT_EQ(g.shadowColor(), 0xC0C0C0u);
  EXPECT_EQ(g._NFILLCOLOR, 0xC0C0C0u);
  EXPECT_EQ(g._NFILLHATCHCOL, kBlack);
  EXPECT_EQ(g._NRASTERMODE, 13);
  EXPECT_EQ(g._NGRADIENTCOLOR, platform::gdi::rgb(255, 0, 0)) << "the gradient colour is not touched";
  EXPECT_EQ(g._NFILLPATTERN, 5) << "nor the fill code";
  // While the mode is on, line, text and hatch colours are stored as black, the raster mode stays
  // 13 and the shadow colour stays light grey, whatever is passed.
  g.SETLINECOLOR(9).SETSTRINGCOLOR(9).SETFILLHATCHCOLOR(9).SETRASTERMODE(7).SETSTRINGSHADOW(3, 9, 2);
  EXPECT_EQ(g._NLINECOLOR, kBlack);
  EXPECT_EQ(g._NTEXTCOLOR, kBlack);
  EXPECT_EQ(g._NFILLHATCHCOL, kBlack);
  EXPECT_EQ(g._NRASTERMODE, 13);
  EXPECT_EQ(g.shadowColor(), 0xC0C0C0u);
  EXPECT_EQ(g.shadowDistance(), 3.0) << "distance and direction are still taken";
  EXPECT_EQ(g.shadowDirection(), 2u);
  // Fill, gradient and background colours are not forced to a fixed value but converted to their
  // grey.
  g.SETFILLCOLOR(9).SETGRADIENTCOLOR(12).SETBACKGROUNDCOLOR(12);
  EXPECT_EQ(g._NFILLCOLOR, GRAPHICS::CHANGERGB2GRAY(0xFF0000u)) << "grey of blue";
  EXPECT_EQ(g._NGRADIENTCOLOR, GRAPHICS::CHANGERGB2GRAY(0x0000FFu)) << "grey of red";
  EXPECT_EQ(g._NBACKGRCOLOR, GRAPHICS::CHANGERGB2GRAY(0x0000FFu));
  // Leaving the mode clears only the flag here; a caller who wants the earlier colours back has to
  // set them again.
  g.SETBLACKANDWHITE(false);
  EXPECT_FALSE(g._LBLACKWHITE);
  EXPECT_EQ(g._NFILLCOLOR, GRAPHICS::CHANGERGB2GRAY(0xFF0000u)) << "colours stay when the mode ends";
}

TEST(GraphicsSettersTest, LineFillAndMarkerSetters) {
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  struct Row {
    double code;
    LONG cap;
  };
  // Code 0 has no cap of its own and gives the value of code 3, which is also the default after
  // INIT.
  for (const Row row : {Row{1, 0x10000}, Row{2, 0x11100}, Row{3, 0x11200}, Row{0, 0x11200}}) {
    g.SETLINECAP(row.code);
    EXPECT_EQ(g._NLINECAP, row.cap) << "code " << row.code;
  }
  g.SETLINEPATTERN(2).SETLINEWIDTH(3).SETFILLHATCH(133).SETMARKERSIZE(7.5).SETMARKERSURFACE(3).SETMARKERLINEWIDTH(2);
  EXPECT_EQ(g._NLINEPATTERN, 2);
  EXPECT_EQ(g._NLINEWIDTH, 3);
  EXPECT_EQ(g._NFILLPATTERN, 133);
  EXPECT_EQ(g._FMARKERSIZE, 7.5);
  EXPECT_EQ(g._NMARKERSURF, 3);
  EXPECT_EQ(g._NMARKERLINEWIDTH, 2);
}

TEST(GraphicsSettersTest, FillPatternRowsLandTopRowLast) {
  SETCOLORARRAY();
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  g.SETFILLPATTERN({{16, 16, 16, 16, 16, 16, 16, 16}});
  // Given row r, counted from 1, starts at index (8 - r) * 8, so the first row fills elements 56
  // to 63.
  for (int k = 0; k < 64; ++k)
    EXPECT_EQ(g._AFILLPATTERN[k], k >= 56 ? kBlack : kWhite) << "element " << k + 1;
  // The two empty rows leave their entries alone. Row 3 starts at (8 - 3) * 8 = 40, and red and
  // blue are swapped in storage, so COLOR(1, 2, 3) is kept as rgb(3, 2, 1).
  g.SETFILLPATTERN({{}, {}, {12, COLOR(1, 2, 3)}});
  EXPECT_EQ(g._AFILLPATTERN[40], 0xFF0000u) << "row 3, element 1: BGR form of red";
  EXPECT_EQ(g._AFILLPATTERN[41], platform::gdi::rgb(3, 2, 1));
  EXPECT_EQ(g._AFILLPATTERN[42], kWhite) << "entries not given keep their colour";
  EXPECT_EQ(g._AFILLPATTERN[56], kBlack);
  // Rows and entries beyond eight are outside the pattern and ignored.
  g.SETFILLPATTERN(std::vector<std::vector<ColorArg>>(10, std::vector<ColorArg>(10, ColorArg(12))));
  // Ten rows of ten entries must not enlarge the pattern beyond its 64 elements.
  EXPECT_EQ(g._AFILLPATTERN.size(), 64u);
}

TEST(GraphicsSettersTest, StringFontKeepsWhatIsLeftOut) {
  MemoryCanvas c(640, 480);
  GRAPHICS& g = c.g();
  g.SETSTRINGFONT("Arial", 12.0, 20.0, 2, 2, 0.0, 0);
  // An empty FontFace and a nullopt width mean "not given"; the design and respond values are left
  // out at the end of the call.
  g.SETSTRINGFONT(FontFace(), std::nullopt, 30.0);
  EXPECT_EQ(g.fontFace(), FontFace("Arial"));
  EXPECT_EQ(g.fontWidth(), 12.0);
  EXPECT_EQ(g.fontHeight(), 30.0);
  EXPECT_EQ(g._NFONTDESIGN, 2u);
  EXPECT_EQ(g._NFONTRESPOND, 2u);
  // A negative height in a GDI logical font asks for the character height rather than the cell
  // height.
  EXPECT_EQ(g._PFONT->logFont().height, -30);
  EXPECT_EQ(g.fontPixelHeight(), 30);
}

}  // namespace
