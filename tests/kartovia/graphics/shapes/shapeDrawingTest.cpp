// Shape drawing, pixel by pixel on memory canvases, on files written through shapelib: fitting,
// selection box and drawing area, record filter, colour modes, multipatches, holes, the screen
// window's two passes, a printer page, and what the context has again afterwards.
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/shapeObjects.h"
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"
#include "kartovia/graphics/shapes/shapeFile.h"
#include "kartovia/graphics/shapes/shapeHandle.h"

#include "platform/runtime/random.h"

#include "drawingFixture.h"
#include "shapeTestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;
using shapetest::Shape;
using shapetest::TempDir;

namespace {

class ShapeDrawingTest : public ::testing::Test {
 protected:
  // Colour numbers need the table and the tests' shape calls the registry, so both are set up
  // before each test. The temporary directory belongs to the fixture, which gives a test its own
  // files.
  void SetUp() override {
    SETCOLORARRAY();
    installShapeRegistry();
  }
  TempDir dir;
};

// A memory canvas that counts the draw objects of shapes it draws and the wait pointer calls.
class CountingMemory : public GMEMORY {
 public:
  using GMEMORY::DRAW;
  // Objects are told apart by their dynamic type and then passed on, so the picture is drawn as
  // usual. A group object counts once however many parts it holds, which lets the tests see how
  // records are bundled.
  void DRAW(DRAWOBJECT& object) override {
    if (dynamic_cast<OBJECTPOLYGONDEV*>(&object) || dynamic_cast<OBJECTPOLYGONGROUPDEV*>(&object) ||
        dynamic_cast<OBJECTLINEDEV*>(&object) || dynamic_cast<OBJECTLINEGROUPDEV*>(&object))
      ++figures;
    if (dynamic_cast<OBJECTPOINTGROUP*>(&object)) ++pointGroups;
    GMEMORY::DRAW(object);
  }
  // The two pointer calls keep count and end here; waitShown stays true if a drawing shows the
  // wait pointer and does not take it back.
  void showWaitPointer() override {
    ++waits;
    waitShown = true;
  }
  void restorePointer() override {
    ++restores;
    waitShown = false;
  }
  int figures = 0;
  int pointGroups = 0;
  int waits = 0;
  int restores = 0;
  bool waitShown = false;
};

// The counterpart of MemoryCanvas with the counting device in it. It starts white, because the
// tests take other colours as ink.
struct CountingCanvas {
  CountingCanvas(int width, int height) {
    device.INIT(2.0, width, height, false);
    image().fill(0xFFFFFFFFu);
  }
  GRAPHICS& g() { return *device._OGRAPHICS; }
  QImage& image() { return *device._PBITMAPDC->image(); }
  QRgb at(int x, int y) { return kvtest::worldPixel(image(), x, y); }
  CountingMemory device;
};

// Replaces the box in the header of the .shp (and its .shx).
void setHeaderBox(const std::string& shp, double xmin, double ymin, double xmax, double ymax) {
  // The index file is named by replacing the last letter, so the path has to end in .shp: fit.shp
  // gives fit.shx. Bytes 36 to 67 of both headers hold the box as four little-endian doubles. The
  // records stay as they are, which lets a test set a file box that differs from the extent of its
  // shapes.
  for (const std::string& path : {shp, shp.substr(0, shp.size() - 1) + "x"}) {
    std::string b = shapetest::readBytes(path);
    b.replace(36, 32, shapetest::le64(xmin) + shapetest::le64(ymin) + shapetest::le64(xmax) + shapetest::le64(ymax));
    shapetest::writeBytes(path, b);
  }
}

// One closed ring of five points, the last equal to the first, running clockwise as shapefiles
// expect of an outer ring: (x0, y0), (x0, y1), (x1, y1), (x1, y0). The part list holds the single
// start index 0.
Shape square(double x0, double y0, double x1, double y1) {
  return {SHPT_POLYGON, {0}, {}, {x0, x0, x1, x1, x0}, {y0, y1, y1, y0, y0}};
}

// A reference drawn straight through the platform: a polygon of device points with the pen of
// the drawing (black, one pixel) and a brush.
QImage referencePolygon(int width, int height, const std::vector<std::vector<gdi::Point>>& rings,
                        gdi::BrushHandle brush, COLORREF pen = 0) {
  MemoryCanvas c(width, height);
  gdi::DeviceContext& dc = c.dc();
  // A null brush handle stands for outline only.
  dc.select(brush ? brush : gdi::stockNullBrush());
  dc.select(gdi::createPen(gdi::PS_SOLID, 1, pen));
  dc.setBkMode(gdi::TRANSPARENT);
  std::vector<gdi::Point> points;
  std::vector<int> counts;
  // The rings are joined into one point list with a count for each and drawn in one call; drawn
  // one by one, a ring inside another would be filled instead of becoming a hole.
  for (const auto& r : rings) {
    points.insert(points.end(), r.begin(), r.end());
    counts.push_back(static_cast<int>(r.size()));
  }
  dc.polyPolygon(points, counts);
  return c.image().copy();
}

TEST_F(ShapeDrawingTest, FitsTheFileBoxIntoTheCanvas) {
  // 400 x 300 pixels, file box (0, 0) to (1000, 500): 399/1000 and 299/500 pixels per unit.
  const std::string path = dir / "fit.shp";
  shapetest::writeShapes(path, SHPT_POLYGON, {square(100, 100, 300, 300)});
  // The scale comes from the header's box and not from the square: the canvas's last pixel index,
  // 399 or 299, is divided by the box size.
  setHeaderBox(path, 0, 0, 1000, 500);
  MemoryCanvas c(400, 300);
  c.g().SETSHAPEFILEOBJECT(path, path).PAINTSHAPEFIGURES(path);
  // x: 100 * 0.399 = 39.9 -> 40, 300 * 0.399 = 119.7 -> 120; y: 59.8 -> 60, 179.4 -> 179.
  const QImage expected = referencePolygon(400, 300, {{{40, 60}, {40, 179}, {120, 179}, {120, 60}, {40, 60}}}, nullptr);
  EXPECT_EQ(c.image(), expected) << "the square is drawn as a rectangle, outline only";

  // The corners of the box land on the canvas's corner pixels; a half rounds away from zero.
  const std::string points = dir / "corners.shp";
  shapetest::writeShapes(points, SHPT_MULTIPOINT,
                         {{SHPT_MULTIPOINT, {}, {}, {0, 1000, 600, 250}, {0, 500, 300, 125}}});
  MemoryCanvas p(400, 300);
  p.g().SETLINECOLOR(12);
  // PAINTSHAPECANVAS needs no SETSHAPEFILEOBJECT before it. Its last argument is false for plain
  // drawing in the line colour and true for random fill colours.
  p.g().PAINTSHAPECANVAS(points, false);
  std::set<std::pair<int, int>> inked;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (p.at(x, y) != 0xFFFFFFu) {
        EXPECT_EQ(p.at(x, y), 0xFF0000u) << "points in the line colour";
        inked.insert({x, y});
      }
  // 600 * 0.399 = 239.4, 300 * 0.598 = 179.4; 250 * 0.399 = 99.75, 125 * 0.598 = 74.75.
  EXPECT_EQ(inked, (std::set<std::pair<int, int>>{{0, 0}, {399, 299}, {239, 179}, {100, 75}}));
}

TEST_F(ShapeDrawingTest, LargeCoordinatesAtAFineScaleLandWhereSmallOnesDo) {
  // A plot of 10 by 5 metres in projected coordinates, 80 pixels per metre: x * 80 is beyond 2^28.
  const std::string far = dir / "far.shp", near = dir / "near.shp";
  shapetest::writeShapes(far, SHPT_POLYGON, {square(5000002, 7000001, 5000008, 7000004)});
  setHeaderBox(far, 5000000, 7000000, 5000010, 7000005);
  shapetest::writeShapes(near, SHPT_POLYGON, {square(2, 1, 8, 4)});
  setHeaderBox(near, 0, 0, 10, 5);
  // 800 steps over 10 metres make the 80 pixels per metre: 5000002 * 80 is 400000160, while the
  // same edge lies at pixel 160 once the minimum of the box is taken off.
  MemoryCanvas a(801, 401), b(801, 401);
  a.g().PAINTSHAPECANVAS(far, false);
  b.g().PAINTSHAPECANVAS(near, false);
  // Two empty canvases would be equal as well.
  EXPECT_GT(kvtest::countColour(a.image(), 0xFF000000u), 0);
  EXPECT_EQ(a.image(), b.image());
}

TEST_F(ShapeDrawingTest, SelectionBoxSkipsRecordsAndTheAreaClips) {
  const std::string path = dir / "sel.shp";
  shapetest::writeShapes(path, SHPT_POLYGON,
                         {square(0, 0, 10, 10), square(40, 40, 60, 60), square(90, 90, 100, 100)});
  {
    // A selection box equal to the file box tests nothing; one that cuts it skips what lies outside.
    CountingCanvas c(200, 200);
    c.g().SETSHAPEFILEOBJECT(path, path).SETSHAPESELECTBOX(path, 0, 0, 100, 100);
    const SHAPEFILE* file = static_cast<SHAPEHANDLE*>(c.g().shapeHandle())->find(path);
    EXPECT_FALSE(file->_LSELECTTEST);
    c.g().PAINTSHAPEFIGURES(path);
    EXPECT_EQ(c.device.figures, 3);
    c.device.figures = 0;
    // The box from 10 to 60 meets the first square in the single point (10, 10), which is enough;
    // the third begins at 90.
    c.g().SETSHAPESELECTBOX(path, 10, 10, 60, 60);
    EXPECT_TRUE(file->_LSELECTTEST);
    c.g().PAINTSHAPEFIGURES(path);
    EXPECT_EQ(c.device.figures, 2) << "the first square touches the box and is drawn, the last is skipped";
  }
  // With an area and a selection box the drawing is clipped to the area, and the clip set before
  // is in force again afterwards.
  MemoryCanvas c(200, 200);
  GRAPHICS& g = c.g();
  g.SETCLIPREGION(0, 0, 150, 150, 0);
  const LONG clip[4] = {g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT};
  g.SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORNORMAL(path).SETFILLCOLOR(12);
  // Two units a pixel: the middle square reaches out of the area at the lower left, the last one
  // at the upper right; the area covers columns and rows 20 to 121.
  g.SETSHAPESELECTAREA(path, 20, 20, 101, 101).SETSHAPESELECTBOX(path, 45, 45, 95, 95);
  g.PAINTSHAPEFIGURES(path);
  EXPECT_EQ(c.at(30, 30), 0xFF0000u);
  EXPECT_EQ(c.at(121, 121), 0xFF0000u);
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  EXPECT_EQ(ink.left(), 20);
  EXPECT_EQ(ink.right(), 121);
  EXPECT_EQ(ink.top(), 200 - 1 - 121);
  EXPECT_EQ(ink.bottom(), 200 - 1 - 20);
  EXPECT_EQ((std::vector<LONG>{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}),
            (std::vector<LONG>{clip[0], clip[1], clip[2], clip[3]}));
  g.PAINTPOINT(140, 10);
  EXPECT_EQ(c.at(140, 10), 0u) << "inside the old clip, outside the area: drawn again";
  g.PAINTPOINT(160, 10);
  EXPECT_EQ(c.at(160, 10), 0xFFFFFFu) << "the old clip holds";

  // An area alone clips nothing.
  MemoryCanvas d(200, 200);
  // Without a selection box the whole file, 0 to 100, is fitted into the area and needs no cut;
  // rows 20 to 69 give the height of 50.
  d.g().SETSHAPEFILEOBJECT(path, path).SETSHAPESELECTAREA(path, 20, 20, 50, 50);
  d.g().PAINTSHAPEFIGURES(path);
  EXPECT_EQ(kvtest::inkBox(d.image(), 0xFFFFFFu).height(), 50);
  d.g().SETSHAPEUNSELECTAREA(path).PAINTSHAPEFIGURES(path);
  EXPECT_EQ(d.at(199, 199), 0u) << "without the area the whole canvas again";
}

TEST_F(ShapeDrawingTest, RecordFilterByPosition) {
  const std::string path = dir / "filter.shp";
  std::vector<Shape> shapes;
  for (int i = 0; i < 6; ++i) shapes.push_back(square(i * 10, 0, i * 10 + 5, 5));
  shapetest::writeShapes(path, SHPT_POLYGON, shapes);
  // Draws with the given filter and returns the positions of the filled squares as digits. At 56 x
  // 6 pixels for a file box of 55 x 5 one unit is one pixel, so square i is sampled inside at (10
  // i + 2, 2).
  auto drawn = [&](const std::vector<double>& list, std::optional<bool> invert) {
    MemoryCanvas c(56, 6);
    c.g().SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORNORMAL(path).SETFILLCOLOR(12);
    c.g().SETSHAPEEXTRACTREC(path, list, invert).PAINTSHAPEFIGURES(path);
    std::string which;
    for (int i = 0; i < 6; ++i) which += c.at(i * 10 + 2, 2) == 0xFF0000u ? std::to_string(i + 1) : "";
    return which;
  };
  // Positions count from 1. The list names what is drawn, inversion draws the rest, and an empty
  // list draws no record rather than all of them.
  EXPECT_EQ(drawn({2, 5}, std::nullopt), "25");
  EXPECT_EQ(drawn({2, 5}, true), "1346");
  EXPECT_EQ(drawn({}, std::nullopt), "");
  MemoryCanvas c(56, 6);
  c.g().SETSHAPEFILEOBJECT(path, path).SETSHAPEEXTRACTREC(path, {3}).SETSHAPEUNEXTRACTREC(path);
  c.g().PAINTSHAPEFIGURES(path);
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u) > 0, true) << "filter off draws every record";
}

TEST_F(ShapeDrawingTest, ColourArrayShorterThanTheFileDrawsTheRestBlack) {
  const std::string path = dir / "array.shp";
  shapetest::writeShapes(path, SHPT_POLYGON,
                         {square(0, 0, 5, 5), square(10, 0, 15, 5), square(20, 0, 25, 5), square(30, 0, 35, 5)});
  MemoryCanvas c(36, 6);
  const COLORREF red = gdi::rgb(255, 0, 0), blue = gdi::rgb(0, 0, 255);
  c.g().SETFILLCOLOR(10);
  // Two colours for four records: they are used in record order, and the context's fill colour 10
  // does not step in for the missing ones.
  c.g().SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORARRAY(path, std::vector<COLORREF>{red, blue});
  c.g().PAINTSHAPEFIGURES(path);
  EXPECT_EQ(c.at(2, 2), 0xFF0000u);
  EXPECT_EQ(c.at(12, 2), 0x0000FFu);
  EXPECT_EQ(c.at(22, 2), 0x000000u);
  EXPECT_EQ(c.at(32, 2), 0x000000u);
  EXPECT_EQ(c.g()._NFILLCOLOR, GRAPHICS::CHANGENUM2RGB(10)) << "the context's fill colour is put back";
  // A missing array keeps the colours set before.
  c.g().SETSHAPECOLORARRAY(path, std::nullopt);
  EXPECT_EQ(static_cast<SHAPEHANDLE*>(c.g().shapeHandle())->find(path)->_ACOLORS.size(), 2u);
}

TEST_F(ShapeDrawingTest, RandomColoursStayWithTheOpenFileUntilForgotten) {
  const std::string path = dir / "random.shp";
  std::vector<Shape> shapes;
  for (int i = 0; i < 8; ++i) shapes.push_back(square(i * 10, 0, i * 10 + 5, 5));
  shapetest::writeShapes(path, SHPT_POLYGON, shapes);
  platform::StandardRandomSource source;
  source.seed(1234);
  // The seeded source replaces the random source in use until this object goes out of scope, which
  // makes the colours repeatable.
  const platform::ScopedRandomSource scoped(source);
  MemoryCanvas c(76, 6);
  GRAPHICS& g = c.g();
  auto colours = [&] {
    c.image().fill(0xFFFFFFFFu);
    g.PAINTSHAPEFIGURES(path);
    std::vector<QRgb> out;
    for (int i = 0; i < 8; ++i) out.push_back(c.at(i * 10 + 2, 2));
    return out;
  };
  g.SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORRANDOM(path);
  const auto first = colours();
  // The source has moved on after the first drawing, so equal colours mean that they were kept
  // with the file and not drawn again.
  EXPECT_EQ(colours(), first) << "a redraw repeats every record's colour";
  std::set<QRgb> distinct(first.begin(), first.end());
  EXPECT_GT(distinct.size(), 4u);
  for (QRgb colour : first) {
    const LONG number = GRAPHICS::CHANGERGB2NUM(gdi::rgb(qRed(colour), qGreen(colour), qBlue(colour)));
    EXPECT_GE(number, 1) << "a colour of the table";
  }
  g.SETSHAPECOLORNORMAL(path).SETSHAPECOLORRANDOM(path);
  EXPECT_NE(colours(), first) << "forgotten colours are drawn anew";

  // The same seed gives the same colours in a new file object.
  source.seed(1234);
  MemoryCanvas d(76, 6);
  d.g().PAINTSHAPECANVAS(path, true);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.at(i * 10 + 2, 2), first[static_cast<std::size_t>(i)]) << i;

  // The colour number of a draw r is trunc(r * N - 1) + 1 over the table's N colours: 0 gives
  // number 0 (black), the last colour is never drawn.
  platform::ScriptedRandomSource scripted({0.0, 0.5, 0.999, 0.0001});
  const platform::ScopedRandomSource scriptedScope(scripted);
  MemoryCanvas e(76, 6);
  e.g().PAINTSHAPECANVAS(path, true);
  const double n = static_cast<double>(colorTable().size());
  const std::vector<double> numbers = {0, std::trunc(0.5 * n - 1) + 1, std::trunc(0.999 * n - 1) + 1, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(e.at(i * 10 + 2, 2), kvtest::rgbOf(GRAPHICS::CHANGENUM2RGB(numbers[static_cast<std::size_t>(i)]))) << i;
}

TEST_F(ShapeDrawingTest, OutlinesDrawPolygonsInTheLineColour) {
  const std::string path = dir / "trans.shp";
  shapetest::writeShapes(path, SHPT_POLYGON, {square(0, 0, 10, 10)});
  MemoryCanvas c(11, 11);
  c.g().SETLINECOLOR(12).SETFILLCOLOR(10);
  c.g().PAINTSHAPECANVAS(path, false);
  EXPECT_EQ(c.at(0, 0), 0xFF0000u);
  EXPECT_EQ(c.at(5, 5), 0xFFFFFFu) << "no fill";
  // A new file object starts in outline mode too.
  MemoryCanvas d(11, 11);
  d.g().SETLINECOLOR(12).SETSHAPEFILEOBJECT(path, path).PAINTSHAPEFIGURES(path);
  EXPECT_EQ(d.image(), c.image());
}

TEST_F(ShapeDrawingTest, MultipatchTrianglesAndRings) {
  const std::string path = dir / "patch.shp";
  // A strip of 5 points, a fan of 5 points, a strip of 2 points, an outer and an inner ring.
  Shape patch{SHPT_MULTIPATCH,
              {0, 5, 10, 12, 17},
              {SHPP_TRISTRIP, SHPP_TRIFAN, SHPP_TRISTRIP, SHPP_OUTERRING, SHPP_INNERRING},
              {0, 0, 10, 10, 20, 50, 60, 60, 50, 40, 0, 5, 70, 90, 90, 70, 70, 75, 85, 85, 75, 75},
              {0, 10, 0, 10, 0, 0, 0, 10, 10, 10, 30, 30, 0, 0, 20, 20, 0, 5, 5, 15, 15, 5}};
  shapetest::writeShapes(path, SHPT_MULTIPATCH, {patch});
  CountingCanvas c(100, 40);
  c.g().SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORNORMAL(path).SETFILLCOLOR(12);
  c.g().PAINTSHAPEFIGURES(path);
  // n points of a strip or fan make n - 2 triangles, each drawn as an object of its own: 5 points
  // give 3, 2 points give 0. With one object for each ring that makes 8.
  EXPECT_EQ(c.device.figures, 3 + 3 + 0 + 2) << "strip 3, fan 3, short strip none, two rings";
  // The inner ring is a polygon of its own: filled over the outer ring, no hole.
  const double fx = 99.0 / 90.0, fy = 39.0 / 30.0;
  EXPECT_EQ(c.at(static_cast<int>(80 * fx), static_cast<int>(10 * fy)), 0xFF0000u);

  // The fan's triangles are (1, 2, 3), (1, 3, 4), (1, 4, 5): drawn as those polygons, one by one.
  const std::string fanPath = dir / "fan.shp";
  Shape fan{SHPT_MULTIPATCH, {0}, {SHPP_TRIFAN}, {0, 0, 20, 40, 40}, {0, 20, 40, 40, 0}};
  shapetest::writeShapes(fanPath, SHPT_MULTIPATCH, {fan});
  MemoryCanvas drawn(41, 41), expected(41, 41);
  drawn.g().PAINTSHAPECANVAS(fanPath, false);
  // All three triangles share the first point. Drawing them one by one also leaves the inner edges
  // from (0, 0) to (20, 40) and to (40, 40) in the picture, which a single outline would not have.
  for (const auto& tri : std::vector<std::vector<gdi::Point>>{
           {{0, 0}, {0, 20}, {20, 40}}, {{0, 0}, {20, 40}, {40, 40}}, {{0, 0}, {40, 40}, {40, 0}}}) {
    expected.dc().select(gdi::stockNullBrush());
    expected.dc().setBkMode(gdi::TRANSPARENT);
    expected.dc().polygon(tri);
  }
  EXPECT_EQ(drawn.image(), expected.image());
}

TEST_F(ShapeDrawingTest, PolygonWithAHole) {
  const std::string path = dir / "hole.shp";
  // The inner ring runs counterclockwise, as shapefiles expect of a hole. Both rings reach the
  // device in one group object, which is what leaves the hole open, unlike the separate rings of
  // the multipatch.
  Shape ring{SHPT_POLYGON, {0, 5}, {}, {0, 0, 30, 30, 0, 10, 20, 20, 10, 10}, {0, 30, 30, 0, 0, 10, 10, 20, 20, 10}};
  shapetest::writeShapes(path, SHPT_POLYGON, {ring});
  CountingCanvas c(31, 31);
  c.g().SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORNORMAL(path).SETFILLCOLOR(12);
  c.g().PAINTSHAPEFIGURES(path);
  EXPECT_EQ(c.device.figures, 1) << "one group object for the record";
  const QImage expected = referencePolygon(31, 31,
                                           {{{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}},
                                            {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}},
                                           gdi::createSolidBrush(gdi::rgb(255, 0, 0)));
  EXPECT_EQ(c.image(), expected);
  EXPECT_EQ(c.at(15, 15), 0xFFFFFFu) << "the hole";
  EXPECT_EQ(c.at(5, 5), 0xFF0000u);
}

TEST_F(ShapeDrawingTest, PolylinesPointsAndMultipoints) {
  const std::string lines = dir / "lines.shp";
  shapetest::writeShapes(lines, SHPT_ARC, {{SHPT_ARC, {0, 2}, {}, {0, 10, 0, 10}, {0, 0, 10, 10}}});
  CountingCanvas c(11, 11);
  c.g().PAINTSHAPECANVAS(lines, false);
  EXPECT_EQ(c.device.figures, 1) << "one group object for two parts";
  MemoryCanvas expected(11, 11);
  const std::vector<gdi::Point> points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
  expected.dc().select(gdi::extCreatePen(0x11200, 1, 0));
  expected.dc().polyPolyline(points, std::vector<int>{2, 2});
  EXPECT_EQ(c.image(), expected.image());

  const std::string pts = dir / "points.shp";
  // The file's box runs from (1, 1) to (5, 3), so these points fall on opposite corners of the 5 x
  // 3 canvas, (0, 0) and (4, 2), and 15 - 2 leaves 13 white pixels.
  shapetest::writeShapes(pts, SHPT_POINT, {{SHPT_POINT, {}, {}, {1}, {1}}, {SHPT_POINT, {}, {}, {5}, {3}}});
  CountingCanvas p(5, 3);
  p.g().SETLINECOLOR(12).PAINTSHAPECANVAS(pts, false);
  EXPECT_EQ(p.device.pointGroups, 2);
  EXPECT_EQ(kvtest::countColour(p.image(), 0xFFFFFFFFu), 13) << "one pixel each";
  EXPECT_EQ(p.at(0, 0), 0xFF0000u);
  EXPECT_EQ(p.at(4, 2), 0xFF0000u);
}

TEST_F(ShapeDrawingTest, BrokenRecordsAreSkippedAndTheRestDrawn) {
  const std::string path = dir / "broken.shp";
  using shapetest::polyContents;
  // Record 2 claims 400 points but carries two, and the second part of record 3 starts at index 9
  // of 4 points. Records 1 and 4 are sound and stand on either side, which shows that reading goes
  // on after a bad record.
  shapetest::rawShapefile(path, 5, 0, 0, 20, 20,
                          {{1, polyContents(5, 1, 5, {0}, {}, {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {0, 0}})},
                           {2, polyContents(5, 1, 400, {0}, {}, {{0, 0}, {20, 20}})},
                           {3, polyContents(5, 2, 4, {0, 9}, {}, {{0, 0}, {0, 20}, {20, 20}, {20, 0}})},
                           {4, polyContents(5, 1, 5, {0}, {}, {{15, 15}, {15, 20}, {20, 20}, {20, 15}, {15, 15}})}});
  CountingCanvas c(21, 21);
  c.g().PAINTSHAPECANVAS(path, false);
  EXPECT_EQ(c.device.figures, 2);
  EXPECT_EQ(c.at(0, 0), 0u);
  EXPECT_EQ(c.at(20, 20), 0u);
  // The diagonal of record 2 would cross this pixel.
  EXPECT_EQ(c.at(10, 10), 0xFFFFFFu);
  LONG id = 0, type = 9;
  std::optional<PointArray> box;
  // The type starts at 9 to make the returned 0 visible: a broken record reports the null shape's
  // type, yet keeps its number.
  c.g().GETSHAPEFIGBOXREC(path, 2, id, type, box);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(id, 2);
}

TEST_F(ShapeDrawingTest, ScreenWindowDrawsWindowAndBackBufferAlike) {
  const std::string path = dir / "screen.shp";
  shapetest::writeShapes(path, SHPT_POLYGON, {square(0, 0, 10, 10), square(20, 5, 40, 30)});
  WindowCanvas w(120, 90);
  // Random colours sharpen the comparison: a record needs the same colour in both passes, so it
  // may not be drawn anew for the second.
  w.g().PAINTSHAPECANVAS(path, true);
  EXPECT_GT(kvtest::countColour(w.surface(), 0xFFFFFFFFu), 0);
  EXPECT_LT(kvtest::countColour(w.surface(), 0xFFFFFFFFu), 120 * 90);
  EXPECT_EQ(w.surface(), w.backBuffer());
}

TEST_F(ShapeDrawingTest, PrinterPageDrawsEveryRecordOnce) {
  const std::string path = dir / "print.shp";
  shapetest::writeShapes(path, SHPT_POLYGON, {square(0, 0, 10, 10), square(20, 5, 40, 30), square(5, 20, 8, 30)});
  kvtest::PrinterPage page(300, 200);
  // Earlier draws on the page are taken off: three records are to give three draws, one each, with
  // no second pass as on a window.
  const int before = page.draws;
  page.context.PAINTSHAPECANVAS(path, false);
  EXPECT_EQ(page.draws - before, 3);
  EXPECT_GT(kvtest::countColour(page.page(), 0xFF000000u), 0);
}

TEST_F(ShapeDrawingTest, ContextAndPointerComeBackAfterDrawing) {
  const std::string path = dir / "state.shp";
  shapetest::writeShapes(path, SHPT_POLYGON, {square(0, 0, 10, 10), square(20, 5, 40, 30)});
  CountingCanvas c(100, 100);
  GRAPHICS& g = c.g();
  g.SETWORLDORIGIN(7, 9).SETWORLDSYSTEM(2.5, 3.5).SETLINECOLOR(11).SETFILLCOLOR(13);
  const auto before = std::make_tuple(g._FFACTORX, g._FFACTORY, g._NOFFSETX, g._NOFFSETY, g._NORIGINX, g._NORIGINY,
                                      g._NFILLCOLOR, g._NLINECOLOR);
  g.SETSHAPEFILEOBJECT(path, path).SETSHAPECOLORRANDOM(path);
  // A query builds the index (and the record colours) without touching the context's colours.
  LONG count = 0;
  std::optional<PointArray> box;
  g.GETSHAPEFILEBOX(path, count, box);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(g._NFILLCOLOR, GRAPHICS::CHANGENUM2RGB(13));
  // The query leaves the wait pointer alone: the count is still 0 here and becomes 1 after
  // PAINTSHAPEFIGURES, with one restore to match.
  EXPECT_EQ(c.device.waits, 0);
  g.PAINTSHAPEFIGURES(path);
  EXPECT_EQ(std::make_tuple(g._FFACTORX, g._FFACTORY, g._NOFFSETX, g._NOFFSETY, g._NORIGINX, g._NORIGINY,
                            g._NFILLCOLOR, g._NLINECOLOR),
            before);
  EXPECT_EQ(c.device.waits, 1);
  EXPECT_EQ(c.device.restores, 1);
  EXPECT_FALSE(c.device.waitShown);
}

TEST_F(ShapeDrawingTest, ViewBoxWithoutWidthOrHeightDrawsNothing) {
  const std::string path = dir / "flat.shp";
  shapetest::writeShapes(path, SHPT_POLYGON, {square(0, 0, 10, 10)});
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  g.SETSHAPEFILEOBJECT(path, path);
  SHAPEFILE* file = static_cast<SHAPEHANDLE*>(g.shapeHandle())->find(path);
  ASSERT_NE(file, nullptr);
  // The first box has no width, the second no height. The scale is pixels divided by the box size,
  // so neither box has a usable one and the drawing is refused.
  for (const auto& box : std::vector<std::array<double, 4>>{{5, 0, 5, 10}, {0, 3, 10, 3}}) {
    file->SETSHAPESELECTBOX(box[0], box[1], box[2], box[3]);
    // The file object's own method is called because it reports whether it drew, while the
    // context's version returns the context for chaining.
    EXPECT_FALSE(file->PAINTSHAPEFIGURES());
    EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 400);
  }
  file->SETSHAPEUNSELECTBOX();
  EXPECT_TRUE(file->PAINTSHAPEFIGURES());
  // A box whose minimum lies above its maximum draws the file mirrored.
  file->SETSHAPESELECTBOX(10, 0, 0, 10);
  EXPECT_TRUE(file->PAINTSHAPEFIGURES());
}

}  // namespace
