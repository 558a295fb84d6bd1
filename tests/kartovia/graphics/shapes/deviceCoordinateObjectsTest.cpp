// The device-coordinate draw objects against references drawn straight through the platform's
// device context, as the objects' recipe says: fill codes, raster modes, the state of the device
// context afterwards, parts too short to draw, lines that ignore the fill flag, both passes of a
// screen window.
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

class DeviceObjectsTest : public ::testing::Test {
 protected:
  // Colour numbers such as 12 are looked up in the table, so it has to be set before a test asks
  // for one.
  void SetUp() override { SETCOLORARRAY(); }
};

// A ring that is not closed and a ring inside it.
const std::vector<gdi::Point> kOuter = {{2, 2}, {2, 21}, {25, 21}, {25, 2}};
// The first four points repeat kOuter, the last four lie inside it; counts of 4 and 4 split the
// list into its rings.
const std::vector<gdi::Point> kTwoRings = {{2, 2}, {2, 21}, {25, 21}, {25, 2}, {9, 8}, {18, 8}, {18, 15}, {9, 15}};

// The reference: the polygon drawn with the brush and background the recipe names, the context's
// pen and raster mode.
QImage reference(QRgb under, gdi::BrushHandle brush, int bkMode, COLORREF bkColor, int rop,
                 const std::vector<int>& counts, const std::vector<gdi::Point>& points) {
  // The settings made on this context are not put back because the canvas is gone on return;
  // copy() gives the caller an image that does not depend on it.
  MemoryCanvas c(28, 24);
  c.image().fill(under);
  gdi::DeviceContext& dc = c.dc();
  dc.select(brush);
  dc.select(gdi::createPen(gdi::PS_SOLID, 1, 0));
  dc.setBkMode(bkMode);
  dc.setBkColor(bkColor);
  dc.setRop2(rop);
  dc.polyPolygon(points, counts);
  return c.image().copy();
}

TEST_F(DeviceObjectsTest, FillCodesAsTheRecipeNamesThem) {
  const COLORREF black = GRAPHICS::CHANGENUM2RGB(16), red = GRAPHICS::CHANGENUM2RGB(12);
  std::vector<DWORD> pattern(64);
  // A period of 3 in rows of 8 shifts the stripes from row to row, so a pattern that is turned or
  // displaced shows as a difference.
  for (std::size_t i = 0; i < 64; ++i) pattern[i] = (i % 3 == 0) ? 0x0000FFu : 0x00FF00u;  // blue, green (BGR)
  struct Row {
    LONG code;
    gdi::BrushHandle brush;
    int bkMode;
    COLORREF bk;
  };
  // Adding 128 to a code keeps its brush and makes the background transparent, as with the cross
  // hatch and with 160 = 128 + 32. A solid brush has no gaps, so 32 and 160 fill alike.
  const std::vector<Row> rows = {
      {32, gdi::createSolidBrush(red), gdi::OPAQUE, red},
      {64, gdi::createDibPatternBrush(8, 8, pattern), gdi::OPAQUE, red},
      {gdi::HS_CROSS, gdi::createHatchBrush(gdi::HS_CROSS, black), gdi::OPAQUE, red},
      {128 + gdi::HS_CROSS, gdi::createHatchBrush(gdi::HS_CROSS, black), gdi::TRANSPARENT, red},
      {160, gdi::createSolidBrush(red), gdi::TRANSPARENT, red},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    for (bool group : {false, true}) {
      MemoryCanvas c(28, 24);
      c.image().fill(0xFF00FF00u);
      GRAPHICS& g = c.g();
      g.SETFILLCOLOR(12).SETFILLHATCHCOLOR(16).SETFILLHATCH(row.code);
      // The words go straight into the context's field, past the colour numbers that
      // SETFILLPATTERN takes.
      g._AFILLPATTERN = pattern;
      const LONG counts[] = {4, 4};
      if (group) {
        g.paintObject<OBJECTPOLYGONGROUPDEV>(kTwoRings.data(), counts, LONG{2}, WORD{1});
      } else {
        g.paintObject<OBJECTPOLYGONDEV>(kOuter.data(), LONG{4}, WORD{1});
      }
      const std::vector<int> refCounts = group ? std::vector<int>{4, 4} : std::vector<int>{4};
      EXPECT_EQ(c.image(), reference(0xFF00FF00u, row.brush, row.bkMode, row.bk, gdi::R2_COPYPEN, refCounts,
                                     group ? kTwoRings : kOuter))
          << (group ? "group" : "single");
      // These pixel checks do not lean on the reference: if both pictures were empty, they would
      // still be equal.
      if (row.code == 32 || row.code == 160) {
        EXPECT_EQ(kvtest::worldPixel(c.image(), 5, 18), 0xFF0000u) << "filled";
      }
      if (row.code == 128 + gdi::HS_CROSS) {
        EXPECT_GT(kvtest::countColour(c.image().copy(4, 4, 20, 16), 0xFF00FF00u), 100) << "see-through";
      }
      if (group) {
        // (13, 11) lies within both rings. Drawn as one figure, the two cancel each other there
        // and the green ground remains.
        EXPECT_EQ(kvtest::worldPixel(c.image(), 13, 11), 0x00FF00u) << "the inner ring is a hole";
      }
    }
  }
}

TEST_F(DeviceObjectsTest, OutlineOnlyAndTheXorMode) {
  MemoryCanvas c(28, 24);
  c.image().fill(0xFF00FF00u);
  c.g().SETFILLCOLOR(12);
  c.g().paintObject<OBJECTPOLYGONDEV>(kOuter.data(), LONG{4}, WORD{0});
  EXPECT_EQ(c.image(), reference(0xFF00FF00u, gdi::stockNullBrush(), gdi::TRANSPARENT, 0, gdi::R2_COPYPEN, {4}, kOuter));
  MemoryCanvas two(28, 24);
  two.image().fill(0xFF00FF00u);
  two.g().paintObject<OBJECTPOLYGONDEV>(kOuter.data(), LONG{4}, WORD{2});
  EXPECT_EQ(two.image(), c.image()) << "any flag but 1 draws the outline only";

  // XOR: outline and fill both mixed, in both passes; twice gives back the picture.
  WindowCanvas w(28, 24);
  w.g().SETFILLCOLOR(12).SETRASTERMODE(gdi::R2_XORPEN);
  w.g().PAINTERASECANVAS();
  const QImage before = w.surface().copy();
  w.g().paintObject<OBJECTPOLYGONDEV>(kOuter.data(), LONG{4}, WORD{1});
  MemoryCanvas r(28, 24);
  // XOR depends on what lies below, so the reference starts from a copy of the erased window. Red
  // over white becomes cyan, and the same red over cyan gives white again, which is what the
  // second draw relies on.
  r.image() = before.copy();
  r.dc().select(gdi::createSolidBrush(GRAPHICS::CHANGENUM2RGB(12)));
  r.dc().select(gdi::createPen(gdi::PS_SOLID, 1, 0));
  r.dc().setRop2(gdi::R2_XORPEN);
  r.dc().polygon(kOuter);
  const QImage expected = r.image().copy();
  EXPECT_EQ(w.surface(), expected);
  EXPECT_EQ(w.backBuffer(), expected);
  w.g().paintObject<OBJECTPOLYGONDEV>(kOuter.data(), LONG{4}, WORD{1});
  EXPECT_EQ(w.surface(), before);
  EXPECT_EQ(w.backBuffer(), before);
}

TEST_F(DeviceObjectsTest, DeviceContextStateIsPutBack) {
  const std::vector<gdi::Point> line = {{1, 1}, {20, 1}, {20, 15}};
  const LONG pcounts[] = {4, 4};
  // The second part has one point, which keeps the whole group from drawing; the state of the
  // context has to survive that path too.
  const DWORD lcounts[] = {2, 1};
  const std::vector<std::function<void(GRAPHICS&)>> draws = {
      [](GRAPHICS& g) { g.paintObject<OBJECTPOLYGONDEV>(kOuter.data(), LONG{4}, WORD{1}); },
      [&](GRAPHICS& g) { g.paintObject<OBJECTPOLYGONGROUPDEV>(kTwoRings.data(), pcounts, LONG{2}, WORD{1}); },
      [&](GRAPHICS& g) { g.paintObject<OBJECTLINEDEV>(line.data(), LONG{3}, WORD{1}); },
      [&](GRAPHICS& g) { g.paintObject<OBJECTLINEGROUPDEV>(line.data(), lcounts, DWORD{2}, WORD{0}); },
  };
  for (std::size_t i = 0; i < draws.size(); ++i) {
    MemoryCanvas c(28, 24);
    c.g().SETFILLHATCH(gdi::HS_DIAGCROSS).SETRASTERMODE(gdi::R2_NOTXORPEN).SETLINEPATTERN(gdi::PS_DOT);
    // An unusual background colour and a transparent mode reveal an object that puts back fixed
    // defaults instead of what it found.
    c.dc().setBkColor(gdi::rgb(1, 2, 3));
    c.dc().setBkMode(gdi::TRANSPARENT);
    const gdi::DcState state = c.dc().state();
    draws[i](c.g());
    EXPECT_EQ(c.dc().state(), state) << i;
  }
}

TEST_F(DeviceObjectsTest, PartsOfFewerThanTwoPointsDrawNothingOfTheirObject) {
  const std::vector<gdi::Point> points = {{1, 1}, {20, 1}, {20, 15}, {5, 5}, {6, 6}};
  MemoryCanvas c(28, 24);
  // One part that is too short drops the whole object: the ring of four points is valid but is not
  // drawn either. The calls after the two groups try a single point and a group of no parts.
  const LONG pcounts[] = {4, 1};
  const DWORD lcounts[] = {3, 1, 1};
  GRAPHICS& g = c.g();
  g.SETFILLCOLOR(12);
  g.paintObject<OBJECTPOLYGONGROUPDEV>(points.data(), pcounts, LONG{2}, WORD{1});
  g.paintObject<OBJECTLINEGROUPDEV>(points.data(), lcounts, DWORD{3}, WORD{0});
  g.paintObject<OBJECTPOLYGONDEV>(points.data(), LONG{1}, WORD{1});
  g.paintObject<OBJECTLINEDEV>(points.data(), LONG{1}, WORD{0});
  g.paintObject<OBJECTPOLYGONGROUPDEV>(points.data(), pcounts, LONG{0}, WORD{1});
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 28 * 24);
  // Two points are enough.
  g.paintObject<OBJECTLINEDEV>(points.data(), LONG{2}, WORD{0});
  // Columns 1 to 20 without the end pixel make 19.
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 19);
}

TEST_F(DeviceObjectsTest, LinesIgnoreTheFillFlagAndUseTheContextsPen) {
  const std::vector<gdi::Point> points = {{1, 1}, {20, 1}, {20, 15}, {3, 20}, {25, 20}};
  const DWORD counts[] = {3, 2};
  MemoryCanvas a(28, 24), b(28, 24), ref(28, 24);
  // Fill colour 10 differs from line colour 12, so a fill caused by flag 1 would show as a
  // difference between the two images.
  for (MemoryCanvas* c : {&a, &b}) c->g().SETLINEWIDTH(3).SETLINECAP(1).SETLINECOLOR(12).SETFILLCOLOR(10);
  a.g().paintObject<OBJECTLINEGROUPDEV>(points.data(), counts, DWORD{2}, WORD{1});
  b.g().paintObject<OBJECTLINEGROUPDEV>(points.data(), counts, DWORD{2}, WORD{0});
  EXPECT_EQ(a.image(), b.image());
  // The style word is the one expected from the context for width 3 and cap 1; the single line
  // below uses the one for the default pen settings.
  ref.dc().select(gdi::extCreatePen(0x10000, 3, GRAPHICS::CHANGENUM2RGB(12)));
  ref.dc().polyPolyline(points, std::vector<int>{3, 2});
  EXPECT_EQ(a.image(), ref.image());
  MemoryCanvas single(28, 24), singleRef(28, 24);
  single.g().paintObject<OBJECTLINEDEV>(points.data(), LONG{3}, WORD{1});
  singleRef.dc().select(gdi::extCreatePen(0x11200, 1, 0));
  singleRef.dc().polyline(std::span(points).first(3));
  EXPECT_EQ(single.image(), singleRef.image());
}

TEST_F(DeviceObjectsTest, ScreenWindowGetsBothPassesAndDestroyForgetsTheBuffers) {
  WindowCanvas w(28, 24);
  w.g().SETFILLCOLOR(12);
  OBJECTPOLYGONDEV polygon;
  // INIT, DRAW and DESTROY are called by hand here, since the object's fields are read once it has
  // been destroyed.
  polygon.INIT(w.g(), kOuter.data(), 4, 1);
  w.device.DRAW(polygon);
  EXPECT_GT(kvtest::countColour(w.surface(), 0xFFFF0000u), 100);
  EXPECT_EQ(w.surface(), w.backBuffer());
  polygon.DESTROY();
  EXPECT_EQ(polygon._PPOINTS, nullptr);
  EXPECT_EQ(polygon._OCONTEXT, nullptr);
  const LONG counts[] = {4};
  OBJECTPOLYGONGROUPDEV group;
  // This object is not drawn at all: DESTROY has to work right after INIT as well.
  group.INIT(w.g(), kOuter.data(), counts, 1);
  EXPECT_EQ(group._WFILLED, 0) << "the fill flag defaults to 0";
  group.DESTROY();
  EXPECT_EQ(group._PPARTCOUNTS, nullptr);
}

}  // namespace
