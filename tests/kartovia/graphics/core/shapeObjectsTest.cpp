/*
 * Draws individual shape objects on small canvases and checks the pixels, often as rows of
 * characters printed from the top world row down. Most tests go through paintObject; where an
 * object's own fields matter they take the steps by hand: INIT with the context, the device's
 * DRAW, then DESTROY. During DRAW an object asks for a device context per pass: pass 1 gives the
 * bitmap or the window, pass 2 the back buffer if there is one. Drawing settings live in the
 * context and stay until changed.
 */
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/deviceObjects.h"
#include "kartovia/graphics/core/objectString.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

class ShapeObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { SETCOLORARRAY(); }
};

TEST_F(ShapeObjectsTest, RectangleCoversBothEdgesOfItsBox) {
  MemoryCanvas c(10, 8);
  c.g().SETFILLCOLOR(12);
  // A box of 4 x 3 from (2, 1) inks columns 2 to 6 and rows 1 to 4, one more than its size each
  // way, since the far edges are drawn too. Alignment 100 below reads the last two numbers as the
  // far corner, 2 + 4 = 6 and 1 + 3 = 4.
  c.g().paintObject<OBJECTRECTANGLE>(2, 1, 4, 3, 1);
  EXPECT_EQ(c.rows(7, 0),
            "..........\n"
            "..........\n"
            "..........\n"
            "..#####...\n"
            "..#RRR#...\n"
            "..#RRR#...\n"
            "..#####...\n"
            "..........\n");
  MemoryCanvas corners(10, 8);
  corners.g().SETFILLCOLOR(12);
  corners.g().paintObject<OBJECTRECTANGLE>(2, 1, 6, 4, 1, 100);
  EXPECT_EQ(corners.rows(7, 0), c.rows(7, 0)) << "alignment 100 takes two corners";
}

TEST_F(ShapeObjectsTest, RectangleAlignmentAnchorsTheBox) {
  MemoryCanvas a(20, 20), b(20, 20);
  // Alignment 10 centres the box: 10 - 6 / 2 = 7 and 10 - 4 / 2 = 8 give the corner that alignment
  // 0 takes.
  a.g().paintObject<OBJECTRECTANGLE>(10, 10, 6, 4, 0, 10);
  b.g().paintObject<OBJECTRECTANGLE>(7, 8, 6, 4, 0, 0);
  EXPECT_EQ(a.rows(19, 0), b.rows(19, 0));
}

TEST_F(ShapeObjectsTest, FillCode160LeavesRectanglesOpenButFillsPolygons) {
  MemoryCanvas c(12, 6);
  c.g().SETFILLCOLOR(12).SETFILLHATCH(160);
  // On a green ground an unfilled interior can be told from one filled with white.
  c.image().fill(0xFF00FF00u);
  OBJECTRECTANGLE rect;
  // The object is driven by hand because its fill flag has to be read after the draw and before
  // DESTROY.
  rect.INIT(c.g(), 1, 1, 3, 3, 1);
  c.device.DRAW(rect);
  EXPECT_EQ(rect._WFILL, 0) << "the rectangle clears its own fill flag";
  rect.DESTROY();
  c.g().paintObject<OBJECTPOLYGON>(PointArray{{6, 1}, {10, 1}, {10, 4}, {6, 4}}, 1);
  EXPECT_EQ(c.rows(5, 0),
            "GGGGGGGGGGGG\n"
            "G####G#####G\n"
            "G#GG#G#RRR#G\n"
            "G#GG#G#RRR#G\n"
            "G####G#####G\n"
            "GGGGGGGGGGGG\n");
}

TEST_F(ShapeObjectsTest, LineLeavesOutItsEndPixel) {
  MemoryCanvas c(8, 3);
  c.g().paintObject<OBJECTLINE>(1, 1, 6, 1);
  EXPECT_EQ(c.rows(2, 0), "........\n.#####..\n........\n");
}

TEST_F(ShapeObjectsTest, LineCapsOfWidePens) {
  MemoryCanvas flat(30, 9), round(30, 9);
  flat.g().SETLINEWIDTH(5);
  flat.g().paintObject<OBJECTLINE>(5, 4, 25, 4);
  round.g().SETLINEWIDTH(5).SETLINECAP(1);
  round.g().paintObject<OBJECTLINE>(5, 4, 25, 4);
  const QRect f = kvtest::inkBox(flat.image(), 0xFFFFFFu), r = kvtest::inkBox(round.image(), 0xFFFFFFu);
  EXPECT_EQ(f.left(), 5);
  EXPECT_EQ(f.right(), 24) << "flat caps end at the end point";
  EXPECT_EQ(f.height(), 5);
  EXPECT_LT(r.left(), 5) << "round caps reach beyond both ends";
  EXPECT_GT(r.right(), 25);
}

TEST_F(ShapeObjectsTest, DashedLinesHaveNoBackground) {
  MemoryCanvas c(24, 3);
  // The line lies on blue, so a '.' in the row would be white background painted into the gaps.
  c.image().fill(0xFF0000FFu);
  c.g().SETLINEPATTERN(gdi::PS_DOT);
  c.g().paintObject<OBJECTLINE>(0, 1, 24, 1);
  const std::string row = kvtest::worldArt(c.image(), 0, 1, 24, 1);
  EXPECT_NE(row.find('#'), std::string::npos);
  EXPECT_NE(row.find('B'), std::string::npos) << "the gaps show what lay below: " << row;
  EXPECT_EQ(row.find('.'), std::string::npos) << row;
}

TEST_F(ShapeObjectsTest, LineGroupJoinsVerticesAndDrawsSegmentsApart) {
  MemoryCanvas c(45, 8);
  // Rows of two values are vertices joined to what came before, a row of four is a separate
  // segment, and the third value of the last row does not move its vertex.
  c.g().paintObject<OBJECTLINIENGROUP>(PointArray{{0, 0}, {10, 0}, {20, 5, 30, 5}, {40, 0, 99}});
  EXPECT_EQ(c.at(0, 0), 0u);
  EXPECT_EQ(c.at(9, 0), 0u);
  EXPECT_EQ(c.at(10, 0), 0xFFFFFFu) << "the line to (10, 0) leaves out its end";
  for (int x = 11; x < 20; ++x) EXPECT_EQ(c.at(x, 0), 0xFFFFFFu) << "no line from (10, 0) to the segment";
  EXPECT_EQ(c.at(20, 5), 0u);
  EXPECT_EQ(c.at(29, 5), 0u);
  EXPECT_EQ(c.at(30, 5), 0u) << "the next vertex draws from the segment's end";
  EXPECT_EQ(c.at(40, 0), 0xFFFFFFu);
  // Three lines of ten pixels, each without its end pixel: columns 0 to 9, columns 20 to 29, and
  // ten columns from (30, 5) towards (40, 0).
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 30);
  MemoryCanvas shifted(45, 8);
  shifted.g().paintObject<OBJECTLINIENGROUP>(PointArray{{-2, -1}, {8, -1}}, 2, 1);
  EXPECT_EQ(kvtest::worldArt(shifted.image(), 0, 0, 20, 0), "##########..........\n") << "offsets are added first";
}

TEST_F(ShapeObjectsTest, PointsAndPointGroups) {
  MemoryCanvas c(6, 3);
  c.g().SETLINECOLOR(10);
  // An empty colour repeats the last one given in the same group: with the offset added, 9 holds
  // for (1, 1) and (2, 1), and 12 for (3, 1) and (4, 1). The next group starts without a colour
  // and takes the line colour, green, not the red this one ended with.
  c.g().paintObject<OBJECTPOINTGROUP>(std::vector<GroupPoint>{{0, 0, 9}, {1, 0, {}}, {2, 0, 12}, {3, 0, {}}}, 1, 1);
  c.g().paintObject<OBJECTPOINTGROUP>(std::vector<GroupPoint>{{0, 2, {}}});
  c.g().SETRASTERMODE(gdi::R2_XORPEN);
  c.g().paintObject<OBJECTPOINT>(5, 2);
  EXPECT_EQ(c.rows(2, 0), "G....G\n.BBRR.\n......\n") << "9 is blue, 12 red; setting a pixel ignores the mix mode";
}

TEST_F(ShapeObjectsTest, SmallEllipseIsCentredOnItsPoint) {
  MemoryCanvas c(10, 10);
  c.g().paintObject<OBJECTELLIPSE>(5, 5, 1.3, 1.3, 0);
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  EXPECT_EQ(ink.size(), QSize(2, 2));
  // The two marked pixels fix the position of the 2 x 2 spot: columns 4 and 5, rows 5 and 6.
  EXPECT_EQ(c.at(4, 5), 0u);
  EXPECT_EQ(c.at(5, 6), 0u);
  MemoryCanvas corner(40, 40);
  corner.g().paintObject<OBJECTELLIPSE>(10, 10, 5, 4, 0, 0);
  // Image rows count from the top, so 21 to 28 are world rows 18 down to 11; the box is 2 * 5 wide
  // and 2 * 4 high.
  EXPECT_EQ(kvtest::inkBox(corner.image(), 0xFFFFFFu), QRect(10, 40 - 1 - 18, 10, 8))
      << "alignment 0: the point is the box's lower-left corner";
}

TEST_F(ShapeObjectsTest, OpaqueAndTransparentHatches) {
  struct Row {
    double code;
    char gap;
  };
  std::string linesOpaque;
  // Each opaque code comes right before its transparent partner, 5 before 133 and 3 before 131,
  // because the lines it draws are kept for the comparison with that partner. With the transparent
  // codes first there would be nothing matching to compare with.
  for (const Row row : {Row{5, 'B'}, Row{133, 'G'}, Row{3, 'B'}, Row{131, 'G'}}) {
    MemoryCanvas c(16, 16);
    c.image().fill(0xFF00FF00u);
    // The null pen removes the outline, whose black would otherwise mix into the picture.
    c.g().SETFILLCOLOR(9).SETFILLHATCHCOLOR(12).SETFILLHATCH(row.code).SETLINEPATTERN(gdi::PS_NULL);
    c.g().paintObject<OBJECTRECTANGLE>(0, 0, 16, 16, 1);
    const std::string picture = c.rows(15, 1);
    EXPECT_NE(picture.find('R'), std::string::npos) << "code " << row.code;
    EXPECT_NE(picture.find(row.gap), std::string::npos) << "code " << row.code << "\n" << picture;
    EXPECT_EQ(picture.find(row.gap == 'B' ? 'G' : 'B'), std::string::npos) << "code " << row.code << "\n" << picture;
    // Everything but the hatch lines is levelled, which makes blue gaps and green gaps compare
    // equal.
    std::string lines = picture;
    for (char& ch : lines)
      if (ch != 'R' && ch != '\n') ch = '-';
    if (row.code == 5 || row.code == 3) {
      linesOpaque = lines;
    } else {
      EXPECT_EQ(lines, linesOpaque) << "code " << row.code << " draws the hatch of code " << row.code - 128;
    }
  }
}

TEST_F(ShapeObjectsTest, PatternShowsUprightFromTheDeviceOrigin) {
  for (double code : {64.0, 192.0}) {
    MemoryCanvas c(16, 16);
    // Pattern row 1 is black throughout, rows 2 to 7 are empty and count as white, and row 8 has
    // black in its first column only: device pixel (8, 7) is black, (9, 7) white.
    c.g().SETFILLPATTERN({{16, 16, 16, 16, 16, 16, 16, 16}, {}, {}, {}, {}, {}, {}, {16}});
    c.g().SETFILLHATCH(code).SETLINEPATTERN(gdi::PS_NULL);
    c.g().paintObject<OBJECTRECTANGLE>(0, 0, 16, 16, 1);
    const QImage& img = c.image();
    for (int row = 0; row < 15; ++row) {
      for (int col = 0; col < 16; ++col) {
        // Pattern row 1 is the top row of every 8 x 8 tile, row 8 its bottom row.
        const bool black = row % 8 == 0 || (row % 8 == 7 && col % 8 == 0);
        EXPECT_EQ(img.pixel(col, row) & 0xFFFFFFu, black ? 0u : 0xFFFFFFu)
            << "code " << code << " device pixel " << col << "," << row;
      }
    }
  }
}

TEST_F(ShapeObjectsTest, PolygonClosesItself) {
  MemoryCanvas open(10, 10), closed(10, 10);
  open.g().paintObject<OBJECTPOLYGON>(PointArray{{1, 1}, {8, 1}, {8, 8}});
  closed.g().paintObject<OBJECTPOLYGON>(PointArray{{1, 1}, {8, 1}, {8, 8}, {1, 1}});
  EXPECT_EQ(open.rows(9, 0), closed.rows(9, 0));
  // (4, 4) lies on the edge from (8, 8) back to (1, 1), which the open point list does not name.
  EXPECT_EQ(open.at(4, 4), 0u) << "the closing edge is drawn";
  MemoryCanvas none(4, 4);
  none.g().paintObject<OBJECTPOLYGON>(PointArray{});
  EXPECT_EQ(kvtest::countColour(none.image(), 0xFFFFFFFFu), 16);
}

TEST_F(ShapeObjectsTest, ClipRegionInWorldUnits) {
  MemoryCanvas c(100, 100);
  GRAPHICS& g = c.g();
  g.SETWORLDORIGIN(5, 5).SETWORLDSYSTEM(2, 2);
  // In world units the clip follows the mapping: 10 * 2 + 5 = 25 for the corner, 20 * 2 = 40 for
  // the size. The clipped area includes its far edge, which makes 41 pixels.
  g.SETCLIPREGION(10, 10, 20, 20, 1);
  EXPECT_EQ(g._NCLIPX, 25);
  EXPECT_EQ(g._NCLIPY, 25);
  EXPECT_EQ(g._NCLIPWIDTH, 40);
  EXPECT_EQ(g._NCLIPHEIGHT, 40);
  g.SETFILLCOLOR(16);
  g.paintObject<OBJECTRECTANGLE>(-10, -10, 100, 100, 1);
  EXPECT_EQ(kvtest::inkBox(c.image(), 0xFFFFFFu), QRect(25, 100 - 1 - 65, 41, 41))
      << "columns and rows 25 to 65 of the canvas, both edges included";
  g.SETCLIPREGION(0, 0, 100, 100);
  // The point is still mapped, -2 * 2 + 5 = 1, while the clip is now given in pixels.
  g.paintObject<OBJECTPOINT>(-2, -2);
  EXPECT_EQ(c.at(1, 1), 0u) << "pixels clip: the whole canvas again";
}

TEST_F(ShapeObjectsTest, XorDrawsOnceOnADeviceWithoutBackBuffer) {
  MemoryCanvas c(10, 10);
  c.g().SETRASTERMODE(gdi::R2_NOT);
  c.g().paintObject<OBJECTRECTANGLE>(1, 1, 5, 5, 0);
  // Inverting twice would give white again, so black pixels prove a single pass; the outline of a
  // 6 x 6 pixel box has 36 - 16 = 20.
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 20);
}

TEST_F(ShapeObjectsTest, BothPassesPaintTheWindowAndItsBackBufferAlike) {
  WindowCanvas w(60, 40);
  GRAPHICS& g = w.g();
  g.SETFILLCOLOR(12).SETFILLHATCH(5);
  g.paintObject<OBJECTRECTANGLE>(5, 5, 30, 20, 1);
  g.paintObject<OBJECTELLIPSE>(40, 20, 10, 8, 1);
  g.paintObject<OBJECTLINE>(0, 0, 59, 39);
  g.SETSTRINGFONT(FontFace("Arial"), 8.0, 14.0, 0, 2);
  g.paintObject<OBJECTSTRING>(2, 30, "Ab", 0, 0, false);
  EXPECT_EQ(kvtest::art(w.surface()), kvtest::art(w.backBuffer()));
  EXPECT_EQ(w.surface(), w.backBuffer());
}

// A draw object that records the DCs of its passes while the device draws it.
struct PassProbe : OBJECTSHAPE {
  PassProbe& INIT(GRAPHICS& context) {
    _OCONTEXT = &context;
    OBJECTSHAPE::INIT();
    return *this;
  }
  void DRAW() override {
    // Passes 0 and 3 lie outside the two valid ones and must yield null.
    for (int pass = 0; pass <= 3; ++pass) dcs[pass] = SELECTDRAWDC(pass);
  }
  gdi::DeviceContext* dcs[4] = {};
};

TEST_F(ShapeObjectsTest, EachDeviceTypeGivesItsPassDcs) {
  MemoryCanvas memory(20, 20);
  PassProbe m;
  m.INIT(memory.g());
  memory.device.DRAW(m);
  EXPECT_EQ(m.dcs[1], memory.device.bitmapDC());
  EXPECT_EQ(m.dcs[2], nullptr) << "no back buffer: drawn once";
  EXPECT_EQ(m.dcs[0], nullptr);
  EXPECT_EQ(m.dcs[3], nullptr);

  WindowCanvas window(30, 20);
  PassProbe w;
  w.INIT(window.g());
  window.device.DRAW(w);
  EXPECT_EQ(w.dcs[1], &window.device.windowDC()) << "the DC the window handed over";
  EXPECT_EQ(w.dcs[2], window.g()._PREFRESHMEMDC.get());
  EXPECT_EQ(w.dcs[0], nullptr);
  EXPECT_EQ(w.dcs[3], nullptr);
  EXPECT_EQ(w.HANDLE(), nullptr) << "the handle lives for one draw call";

  window.device._NDEVICETYP = 7;
  PassProbe other;
  other.INIT(window.g());
  window.device.DRAW(other);
  EXPECT_EQ(other.dcs[1], nullptr) << "an unknown device type draws nothing";
  EXPECT_EQ(other.dcs[2], nullptr);
  window.device._NDEVICETYP = 0;
}

// Every draw object puts back the pen, brush, font, colours and modes of both passes' DCs.
TEST_F(ShapeObjectsTest, DrawObjectsRestoreTheDeviceContextState) {
  WindowCanvas w(80, 60);
  GRAPHICS& g = w.g();
  gdi::DeviceContext& window = w.device.windowDC();
  gdi::DeviceContext& buffer = *g._PREFRESHMEMDC;
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  // Settings made in one case last into the next: the dashed line has to set raster mode 13 to end
  // the XOR of the case before, and its pen width of 3 stays for the later ones.
  const Case cases[] = {
      {"solid rectangle", [&] { g.SETFILLHATCH(32).paintObject<OBJECTRECTANGLE>(1, 1, 10, 10, 1); }},
      {"opaque hatch", [&] { g.SETFILLHATCH(2).paintObject<OBJECTRECTANGLE>(1, 1, 10, 10, 1); }},
      {"transparent hatch", [&] { g.SETFILLHATCH(130).paintObject<OBJECTELLIPSE>(20, 20, 5, 5, 1); }},
      {"pattern", [&] { g.SETFILLHATCH(64).paintObject<OBJECTPOLYGON>(PointArray{{0, 0}, {9, 0}, {9, 9}}, 1); }},
      {"unknown hatch code", [&] { g.SETFILLHATCH(77).paintObject<OBJECTRECTANGLE>(1, 1, 10, 10, 1); }},
      {"outline only", [&] { g.SETFILLHATCH(160).paintObject<OBJECTRECTANGLE>(1, 1, 10, 10, 1); }},
      {"xor line", [&] { g.SETRASTERMODE(gdi::R2_XORPEN).paintObject<OBJECTLINE>(0, 0, 50, 30); }},
      {"dashed wide line", [&] { g.SETRASTERMODE(13).SETLINEPATTERN(1).SETLINEWIDTH(3).paintObject<OBJECTLINE>(0, 0, 50, 30); }},
      {"line group", [&] { g.paintObject<OBJECTLINIENGROUP>(PointArray{{0, 0}, {5, 5}, {1, 2, 3, 4}}); }},
      {"point", [&] { g.paintObject<OBJECTPOINT>(3, 3); }},
      {"point group", [&] { g.paintObject<OBJECTPOINTGROUP>(std::vector<GroupPoint>{{1, 1, 9}, {2, 2, {}}}); }},
      {"text", [&] { g.paintObject<OBJECTSTRING>(5, 5, "Text", 10, 0, false); }},
      {"rotated text", [&] { g.SETSTRINGFONT(32, 10.0, 10.0, 0, 0, 30.0).paintObject<OBJECTSTRING>(30, 30, "Text", 4); }},
      {"measure", [&] { g.GETSTRINGWIDTH("Text"); }},
      {"pixel query", [&] { g.GETPOINTCOLOR(3, 3); }},
      {"refresh", [&] { g.INTERNREFRESH(BOUNDINGBOX{0, 0, 20, 20}); }},
      {"device values", [&] { g.INTERNGETDEVVALUES(); }},
  };
  for (const Case& c : cases) {
    // Measuring, pixel queries and the refresh are held to the same rule as drawing: both contexts
    // must equal the state taken just before the call.
    const gdi::DcState windowBefore = window.state(), bufferBefore = buffer.state();
    c.draw();
    EXPECT_EQ(window.state(), windowBefore) << c.name << ": window DC";
    EXPECT_EQ(buffer.state(), bufferBefore) << c.name << ": back buffer";
  }
}

}  // namespace
