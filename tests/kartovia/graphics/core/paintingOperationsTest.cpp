/*
 * Checks composite painting methods by painting each picture twice, once through the method under
 * test and once through simpler calls at coordinates worked out by hand, and then comparing the
 * images. A memory canvas holds a single bitmap, while a window canvas has a surface and a back
 * buffer; the last test demands that both stay alike and that their device contexts keep their
 * state. Colours are given by number, so the fixture sets the colour table before a test body
 * paints. World y grows upwards, which is why a shadow below the text has the smaller y.
 */
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include "drawingFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

class PaintingOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override { SETCOLORARRAY(); }
};

// A control reduced to its geometry. ORIGIN is its lower-left corner, so origin (50, 60) with size
// 100 x 40 puts the centre at (100, 80), where the outlines are expected.
struct Control : CONTROL {
  Control(LONG x, LONG y, LONG w, LONG h) : origin{x, y}, size{w, h} {}
  POINT ORIGIN() const override { return origin; }
  DIMENSION SIZE() const override { return size; }
  POINT origin;
  DIMENSION size;
};

TEST_F(PaintingOperationsTest, AlignedRectangleTakesTwoCorners) {
  MemoryCanvas aligned(40, 40), corners(40, 40);
  aligned.g().PAINTRECTANGLEALIGNED(10, 10, 20, 30);
  corners.g().PAINTRECTANGLE(10, 10, 10, 20);
  EXPECT_EQ(aligned.image(), corners.image()) << "not a 20 x 30 box";
}

TEST_F(PaintingOperationsTest, ShadowedTextLiesTwoPixelsFromThePointEachWay) {
  MemoryCanvas shadowed(120, 40), expected(120, 40);
  for (MemoryCanvas* c : {&shadowed, &expected}) c->g().SETSTRINGFONT("Arial", 0, 16, 0, 2).SETSTRINGCOLOR(12);
  shadowed.g().PAINTSTRINGSHADOW(20, 15, "Shadow");
  GRAPHICS& e = expected.g();
  // The shadow goes first because the text has to cover it where they overlap. With the default
  // settings it lies at (20 + 2, 15 - 2) and the text at (20 - 2, 15 + 2).
  e.SETSTRINGCOLOR(8).PAINTSTRING(22, 13, "Shadow", 0, 10).SETSTRINGCOLOR(12).PAINTSTRING(18, 17, "Shadow", 0, 10);
  EXPECT_EQ(shadowed.image(), expected.image()) << "shadow right and below, text left and above";
  EXPECT_EQ(shadowed.g()._NTEXTCOLOR, GRAPHICS::CHANGENUM2RGB(12)) << "the text colour is put back";

  struct Row {
    double direction;
    double sx, sy, tx, ty;
  };
  // Distance 4 is split in halves: the shadow moves 2 pixels on each axis towards the given
  // direction and the text 2 pixels the opposite way, so direction 4 puts the shadow at (48, 18)
  // and the text at (52, 22).
  for (const Row row : {Row{4, -2, -2, 2, 2}, Row{1, -2, 2, 2, -2}, Row{3, 2, 2, -2, -2}}) {
    MemoryCanvas a(120, 40), b(120, 40);
    a.g().SETSTRINGSHADOW(4, 8, row.direction).PAINTSTRINGSHADOW(50, 20, "Sh");
    b.g().SETSTRINGCOLOR(8).PAINTSTRING(50 + row.sx, 20 + row.sy, "Sh").SETSTRINGCOLOR(16);
    b.g().PAINTSTRING(50 + row.tx, 20 + row.ty, "Sh");
    EXPECT_EQ(a.image(), b.image()) << "direction " << row.direction;
  }
}

TEST_F(PaintingOperationsTest, NegativeShadowDistanceIsRelativeToTheFont) {
  MemoryCanvas a(120, 40), b(120, 40);
  a.g().SETSTRINGFONT("Arial", 0, 20, 0, 2);
  // The offsets below hold for a font of exactly 20 pixels, so the test stops here if the height
  // differs.
  ASSERT_EQ(a.g().fontPixelHeight(), 20);
  // A negative distance is a percentage of the font height: 10 % of 20 is 2 pixels, halved to 1
  // for the shadow and 1 for the text.
  a.g().SETSTRINGSHADOW(-10, 8, 7).PAINTSTRINGSHADOW(50, 20, "Sh");
  b.g().SETSTRINGFONT("Arial", 0, 20, 0, 2).SETSTRINGCOLOR(8).PAINTSTRING(51, 19, "Sh").SETSTRINGCOLOR(16);
  b.g().PAINTSTRING(49, 21, "Sh");
  EXPECT_EQ(a.image(), b.image()) << "10 x 20 / 200 = 1 pixel";
}

TEST_F(PaintingOperationsTest, ExtrudedText) {
  MemoryCanvas flat(120, 40), plain(120, 40);
  flat.g().SETSTRINGSHADOW(0, 8, 7).PAINTSTRING3D(40, 15, "3D");
  plain.g().PAINTSTRING(40, 15, "3D");
  EXPECT_EQ(flat.image(), plain.image()) << "distance 0: only the text, at the point";

  // Default distance: copies at 2, 1, 0 and -1 pixels, the text at -2.
  MemoryCanvas solid(120, 40), copies(120, 40);
  solid.g().SETSTRINGCOLOR(12).PAINTSTRING3D(40, 15, "3D");
  GRAPHICS& c = copies.g();
  c.SETSTRINGCOLOR(8);
  // The copies run from (42, 13) to (39, 16) and the text follows last at (38, 17); painted
  // earlier, it would be covered by the copies.
  for (int v : {2, 1, 0, -1}) c.PAINTSTRING(40 + v, 15 - v, "3D");
  c.SETSTRINGCOLOR(12).PAINTSTRING(38, 17, "3D");
  EXPECT_EQ(solid.image(), copies.image());
}

TEST_F(PaintingOperationsTest, ControlOutlinesInCanvasPixels) {
  WindowCanvas w(300, 200), expected(300, 200);
  GRAPHICS& g = w.g();
  // The outline is measured in canvas pixels, so this shifted and scaled mapping must leave the
  // picture unchanged; the expected canvas keeps the default mapping.
  g.SETWORLDORIGIN(7, 9).SETWORLDSYSTEM(2.5, 0.5);
  const Control button(50, 60, 100, 40);
  g.PAINTCONTROL(button, 0);
  // r = 20; a box of 108 x 48 centred on the control.
  expected.g().PAINTRECTANGLEROUNDED(100, 80, 108, 48, 20, 20, 0, 10);
  EXPECT_EQ(w.surface(), expected.surface());
  EXPECT_EQ(g._NORIGINX, 7);
  EXPECT_EQ(g._NOFFSETY, 9);
  EXPECT_EQ(g._FFACTORX, 2.5) << "the world mapping is put back";
  EXPECT_EQ(g._FFACTORY, 0.5);

  WindowCanvas circle(300, 200), ellipse(300, 200);
  circle.g().PAINTCONTROL(button, 2);
  expected.g().PAINTERASECANVAS();
  expected.g().PAINTELLIPSE(100, 80, 71, 71, 0, 10);
  EXPECT_EQ(circle.surface(), expected.surface()) << "r = round(50 / sin 45)";
  ellipse.g().PAINTCONTROL(button, 1);
  expected.g().PAINTERASECANVAS();
  // An ellipse through the corners of the control has its half sides stretched by 1 / sin 45: 50
  // becomes 70.7, rounded to 71, and 20 becomes 28.3, rounded to 28. The circle above takes the
  // longer result for both radii.
  expected.g().PAINTELLIPSE(100, 80, 71, 28, 0, 10);
  EXPECT_EQ(ellipse.surface(), expected.surface());

  for (double form : {3.0, 4.0}) {
    WindowCanvas star(300, 200);
    star.g().SETFILLCOLOR(12).PAINTCONTROL(Control(100, 50, 40, 40), form, 1);
    EXPECT_EQ(kvtest::worldPixel(star.surface(), 120, 70), 0xFF0000u) << "form " << form << " filled round the centre";
    EXPECT_EQ(kvtest::worldPixel(star.surface(), 120, 105), 0u) << "form " << form << ": a point on top";
  }
  WindowCanvas none(300, 200);
  none.g().SETWORLDSYSTEM(3, 3);
  none.g().PAINTCONTROL(button, 5);
  EXPECT_EQ(kvtest::countColour(none.surface(), 0xFFFFFFFFu), 300 * 200);
  EXPECT_EQ(none.g()._FFACTORX, 3.0);
  MemoryCanvas memory(300, 200);
  memory.g().PAINTCONTROL(button, 0);
  EXPECT_EQ(kvtest::countColour(memory.image(), 0xFFFFFFFFu), 300 * 200) << "screen windows only";
}

TEST_F(PaintingOperationsTest, EllipseMethodsPassTheirKinds) {
  struct Row {
    std::function<void(GRAPHICS&)> method;
    double kind, fill;
  };
  const Row rows[] = {
      {[](GRAPHICS& g) { g.PAINTELLIPSECURVE(50, 50, 30, 20, 30, 200); }, 0, 0},
      {[](GRAPHICS& g) { g.PAINTELLIPSESEGMENT(50, 50, 30, 20, 30, 200, 1); }, 1, 1},
      {[](GRAPHICS& g) { g.PAINTELLIPSESECTOR(50, 50, 30, 20, 30, 200, 1); }, 2, 1},
  };
  for (const Row& row : rows) {
    MemoryCanvas a(100, 100), b(100, 100);
    a.g().SETFILLCOLOR(12);
    b.g().SETFILLCOLOR(12);
    row.method(a.g());
    b.g().PAINTELLIPSESECTOR(50, 50, 30, 20, 30, 200, row.fill);
    // The sector serves as reference for the whole table, and kind 2 alone may match it. For the
    // other two a difference would also be found if nothing were painted, hence the count of black
    // pixels.
    if (row.kind == 2) {
      EXPECT_EQ(a.image(), b.image());
    } else {
      EXPECT_NE(a.image(), b.image()) << "kind " << row.kind;
      EXPECT_GT(kvtest::countColour(a.image(), 0xFF000000u), 0) << "kind " << row.kind;
    }
  }
}

// Every painting method leaves the pens, brushes, fonts, colours and modes of both DCs as they were.
TEST_F(PaintingOperationsTest, PaintingRestoresTheDeviceContexts) {
  QTemporaryDir dir;
  const std::string picture = dir.filePath("p.png").toStdString();
  {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(picture));
  }
  WindowCanvas w(80, 60);
  GRAPHICS& g = w.g();
  gdi::DeviceContext& window = w.device.windowDC();
  gdi::DeviceContext& buffer = *g._PREFRESHMEMDC;
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const PointArray points = {{5, 5}, {20, 30}, {35, 10}, {50, 20}};
  // The cases share one context and run in order, so settings last into later cases; the flood
  // fill therefore sets fill code 32 again after its hatch.
  const Case cases[] = {
      {"gradient", [&] { g.PAINTGRADIENTCANVAS(8, 1); }},
      {"spot", [&] { g.PAINTSPOTCANVAS(); }},
      {"mirrored spot", [&] { g.PAINTSPOTCANVAS(12, 5); }},
      {"gradient area", [&] { g.PAINTGRADIENTAREA(5, 5, 20, 20, 10, 8, 3); }},
      {"erase", [&] { g.PAINTERASECANVAS().PAINTERASEAREA(1, 1, 5, 5); }},
      {"frame", [&] { g.PAINTFRAMECANVAS(); }},
      {"flood fill", [&] { g.SETFILLHATCH(2).PAINTFLOODFILL(40, 40).SETFILLHATCH(32); }},
      {"save and restore", [&] { g.SETSAVEAREA(1, 1, 10, 10).PAINTSAVEDAREA(1, 1, 10, 10); }},
      {"rounded", [&] { g.PAINTRECTANGLEROUNDED(5, 5, 20, 10, 4, 4, 1); }},
      {"arc, chord, pie", [&] { g.PAINTELLIPSECURVE(30, 30, 10, 8, 0, 90).PAINTELLIPSESEGMENT(30, 30, 10, 8, 0, 90, 1).PAINTELLIPSESECTOR(30, 30, 10, 8, 0, 90, 1); }},
      {"spline", [&] { g.PAINTSPLINE(points, 5); }},
      {"bezier", [&] { g.PAINTBEZIER(points, true, 1); }},
      {"markers", [&] { g.SETMARKERSURFACE(8).PAINTMARKER(10, 10).PAINTMARKERGROUP({{1, 1, 9}, {2, 2, {}}}); }},
      {"ring", [&] { g.PAINTSTRINGRING(40, 30, 25, 0, 2, 3, "Ring"); }},
      {"shadow and 3D", [&] { g.PAINTSTRINGSHADOW(5, 5, "S").PAINTSTRING3D(5, 5, "S"); }},
      {"bitmap", [&] { g.PAINTBMPORIGINAL(3, 3, picture, 0, false, std::nullopt, 1); }},
      {"transparent bitmap", [&] { g.PAINTBMPSTRETCHED(3, 3, 10, 10, picture, 0, true); }},
      {"tiles", [&] { g.PAINTBMPREPEAT(picture); }},
      {"direct", [&] { g.PAINTBMPDIRECT(3, 3, 0, 0, picture); }},
  };
  for (const Case& c : cases) {
    // Both states are taken anew for each case, which pins a change that was not undone to the
    // case that made it.
    const gdi::DcState windowBefore = window.state(), bufferBefore = buffer.state();
    c.draw();
    EXPECT_EQ(window.state(), windowBefore) << c.name << ": window DC";
    EXPECT_EQ(buffer.state(), bufferBefore) << c.name << ": back buffer";
    EXPECT_EQ(w.surface(), w.backBuffer()) << c.name << ": both passes draw the same";
  }
}

}  // namespace
