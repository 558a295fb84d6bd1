/*
 * Checks ellipse parts, rounded rectangles, splines and Bezier chains against independently
 * obtained results. Painted shapes go through the GRAPHICS of one canvas while a second canvas
 * gets the raw device call with a matching pen, and the two images must be equal. Splines and
 * smoothed Beziers are read as numbers instead: the object is initialised, a spline is also
 * prepared, and its coefficients or device points are compared with worked values. World
 * coordinates run y-up, so a world row is converted with the canvas height before it is compared
 * with an image row.
 */
#include "kartovia/graphics/core/curveObjects.h"

#include "kartovia/graphics/core/colorTable.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

class CurveObjectsTest : public ::testing::Test {
 protected:
  // Colour codes such as 12 are looked up in a table held outside the canvases, so it is filled
  // before each test instead of relying on an earlier one.
  void SetUp() override { SETCOLORARRAY(); }
};

// A canvas drawn directly with the context's default outline pen and no brush.
struct Direct {
  // Null brush, one-pixel black pen and transparent background reproduce the state in which the
  // shapes below are outlined. A different pen here would break the image comparisons even when
  // the geometry is right.
  Direct(int w, int h) : c(w, h) {
    c.dc().select(gdi::stockNullBrush());
    c.dc().select(gdi::createPen(gdi::PS_SOLID, 1, 0));
    c.dc().setBkMode(gdi::TRANSPARENT);
  }
  MemoryCanvas c;
};

TEST_F(CurveObjectsTest, EllipsePartsRunFromTheEndRadialToTheStartRadial) {
  struct Row {
    double kind;
    int call;  // 0 arc, 1 chord, 2 pie
  };
  // Kind 7 is expected to draw the same chord as kind 1, which pins the fallback for a code
  // outside 0 to 2.
  for (const Row row : {Row{0, 0}, Row{1, 1}, Row{2, 2}, Row{7, 1}}) {
    MemoryCanvas c(200, 200);
    // Angles are measured clockwise from the upward axis. With centre (100, 100) and a radial
    // length of 1000, angle 0 gives (100, 1100) and angle 90 gives (1100, 100), the two points
    // used in the direct calls.
    c.g().paintObject<OBJECTELLIPSEPART>(100, 100, 50, 30, 0, 90, row.kind);
    Direct d(200, 200);
    // Box (50, 70) to (150, 130) round the centre; end point (1100, 100) first, start (100, 1100).
    switch (row.call) {
      case 0: d.c.dc().arc(50, 70, 150, 130, 1100, 100, 100, 1100); break;
      case 1: d.c.dc().chord(50, 70, 150, 130, 1100, 100, 100, 1100); break;
      default: d.c.dc().pie(50, 70, 150, 130, 1100, 100, 100, 1100); break;
    }
    EXPECT_EQ(c.image(), d.c.image()) << "kind " << row.kind;
    EXPECT_GT(kvtest::countColour(c.image(), 0xFF000000u), 0) << "kind " << row.kind;
  }
  MemoryCanvas corner(200, 200), centred(200, 200);
  // With alignment 0 the radii 50 and 30 are added to the corner (50, 70), giving the centre (100,
  // 100) that the second call passes directly.
  corner.g().PAINTELLIPSESECTOR(50, 70, 50, 30, 0, 90, 0, 0);
  centred.g().PAINTELLIPSESECTOR(100, 100, 50, 30, 0, 90);
  EXPECT_EQ(corner.image(), centred.image()) << "alignment 0: the point is the box's lower-left corner";
}

TEST_F(CurveObjectsTest, FilledEllipsePartsAndFillCode160) {
  MemoryCanvas filled(100, 100), outline(100, 100);
  filled.g().SETFILLCOLOR(12).PAINTELLIPSESECTOR(50, 50, 40, 40, 0, 90, 1);
  EXPECT_EQ(filled.at(60, 60), 0xFF0000u) << "inside the sector, upper right of the centre";
  EXPECT_EQ(filled.at(40, 40), 0xFFFFFFu) << "outside the sector";
  outline.g().SETFILLCOLOR(12).SETFILLHATCH(160);
  // The object is driven by hand here because its _WFILL must be read after DRAW and before
  // DESTROY, which the painting shortcut gives no chance to do.
  OBJECTELLIPSEPART part;
  part.INIT(outline.g(), 50, 50, 40, 40, 0, 90, 2, 1);
  outline.device.DRAW(part);
  EXPECT_EQ(part._WFILL, 0) << "code 160 turns the fill off";
  part.DESTROY();
  EXPECT_EQ(outline.at(60, 60), 0xFFFFFFu);
  EXPECT_GT(kvtest::countColour(outline.image(), 0xFF000000u), 0);
  MemoryCanvas segment(100, 100);
  // From 0 to 180 degrees the chord is the vertical line x = 50, so a pixel on either side of it
  // shows which half was filled.
  segment.g().SETFILLCOLOR(12).PAINTELLIPSESEGMENT(50, 50, 40, 40, 0, 180, 1);
  EXPECT_EQ(segment.at(70, 50), 0xFF0000u) << "the chord's right half";
  EXPECT_EQ(segment.at(30, 50), 0xFFFFFFu);
}

TEST_F(CurveObjectsTest, RoundedRectangleIsOneUnitLargerThanItsSize) {
  MemoryCanvas c(80, 80);
  c.g().PAINTRECTANGLEROUNDED(10, 20, 30, 40, 5, 5);
  Direct d(80, 80);
  // The device rectangle leaves out its right edge and, on the y-up canvas, its lower edge.
  // Passing 10 to 41 and 19 to 60 therefore inks x 10 to 40 and y 20 to 60, that is 31 by 41
  // pixels for a size of 30 by 40.
  d.c.dc().roundRect(10, 19, 41, 60, 5, 5);
  EXPECT_EQ(c.image(), d.c.image());
  EXPECT_EQ(kvtest::inkBox(c.image(), 0xFFFFFFu), QRect(10, 79 - 60, 31, 41));
  MemoryCanvas centred(80, 80);
  centred.g().PAINTRECTANGLEROUNDED(25, 40, 30, 40, 5, 5, 0, 10);
  EXPECT_EQ(centred.image(), c.image()) << "alignment 10 centres the box";
}

// Points of the smoothing examples, each with weight 1 (device units: factor 1, offset 0).
const PointArray kSeven = {{1, 1, 1}, {2, 5, 1}, {3, 2, 1}, {4, 4, 1}, {5, 3, 1}, {6, 6, 1}, {7, 2, 1}};

// Stops after prepare() and draws nothing, so that the tests can read the coefficients directly.
// The knots in the coefficient arrays count from 1, while the points passed in count from 0.
OBJECTSPLINE preparedSpline(GRAPHICS& g, const PointArray& points, std::optional<double> smoothing) {
  OBJECTSPLINE s;
  s.INIT(g, points, smoothing);
  s.prepare();
  return s;
}

TEST_F(CurveObjectsTest, InterpolatingSplinePassesThroughEveryPoint) {
  MemoryCanvas c(10, 10);
  OBJECTSPLINE s = preparedSpline(c.g(), {{1, 1}, {2, 5}, {3, 2}, {4, 4}}, std::nullopt);
  ASSERT_EQ(s._NCOUNT, 4);
  const double ys[] = {1, 5, 2, 4};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(s._AA[i], ys[i - 1], 1e-12) << "point " << i;
    EXPECT_EQ(s.GETCOORDINATE(i), ys[i - 1]) << "point " << i;
  }
  EXPECT_EQ(s._AC[1], 0.0) << "natural end";
  // _AD is the rate at which _AC changes along a segment. The knots lie 1 apart, so _AC + _AD * 1
  // is the value at the segment's far end, here the last knot, where it must be 0.
  EXPECT_NEAR(s._AC[3] + s._AD[3] * 1.0, s._AC[4], 1e-12);
  EXPECT_NEAR(s._AC[4], 0.0, 1e-12) << "natural end";
  for (int i = 1; i <= 2; ++i)
    EXPECT_NEAR(s._AC[i] + s._AD[i], s._AC[i + 1], 1e-12) << "second derivative continuous at " << i + 1;
}

TEST_F(CurveObjectsTest, SmoothingSplineExamples) {
  MemoryCanvas c(10, 10);
  // Above the straight line's residual sum 127/7: lowered just below it, the curve that line.
  OBJECTSPLINE line = preparedSpline(c.g(), kSeven, 20);
  // Least squares through the seven points gives slope 6/28 = 0.2143 and intercept 2.4286, with
  // squared residuals summing to 127/7 = 18.142857. The requested 20 exceeds that, so the target
  // becomes 18.142757.
  EXPECT_NEAR(line._FSMOOTH, 127.0 / 7 - 0.0001, 1e-9);
  EXPECT_NEAR(line._FSMOOTH, 18.142757, 1e-6);
  EXPECT_NEAR(line._AA[1], 2.643, 0.0005);
  EXPECT_NEAR(line._AA[7], 3.929, 0.0005);
  for (int i = 1; i <= 7; ++i)
    EXPECT_NEAR(line._AA[i], 2.4286 + 0.2143 * i, 0.01) << "knot " << i << " lies on the fitted line";
  OBJECTSPLINE asked10000 = preparedSpline(c.g(), kSeven, -1);
  EXPECT_NEAR(asked10000._FSMOOTH, 18.142757, 1e-6) << "-1 stands for 10000, then lowered";

  // The iteration ends close to the requested sum, not exactly on it: 5.0125 for 5, and 1.0001 for
  // 1 further down. A changed stopping rule would show up in the iteration count first.
  OBJECTSPLINE five = preparedSpline(c.g(), kSeven, 5);
  EXPECT_EQ(five._NITERATIONS, 4);
  EXPECT_NEAR(five._FRESIDUALSUM, 5.0125, 0.00005);
  double sum = 0;
  for (int i = 1; i <= 7; ++i) sum += std::pow(kSeven[i - 1][1] - five._AA[i], 2);
  EXPECT_NEAR(sum, five._FRESIDUALSUM, 1e-9) << "the residual sum is that of the knot values";

  // A smaller allowance pulls the curve towards the points: knot 2 is at 4.571 here, near its
  // point's 5, while the fitted line passes it at 2.857.
  OBJECTSPLINE one = preparedSpline(c.g(), kSeven, 1);
  EXPECT_NEAR(one._FRESIDUALSUM, 1.0001, 0.00005);
  EXPECT_NEAR(one._AA[2], 4.571, 0.0005);
}

TEST_F(CurveObjectsTest, SplineVariantsAndUnusablePoints) {
  MemoryCanvas c(10, 10);
  // A negative value other than -1 can select a polyline: with -0.5 the quadratic terms vanish and
  // _AB is the plain difference of neighbouring y values, since the x steps are 1.
  OBJECTSPLINE polyline = preparedSpline(c.g(), kSeven, -0.5);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(polyline._AA[i], kSeven[i - 1][1]);
    EXPECT_EQ(polyline._AC[i], 0.0);
    EXPECT_EQ(polyline._AB[i], kSeven[i][1] - kSeven[i - 1][1]);
  }
  OBJECTSPLINE two = preparedSpline(c.g(), {{1, 1}, {5, 9}}, 0);
  EXPECT_EQ(two.GETCOORDINATE(3), 5) << "two points: a straight line";
  OBJECTSPLINE atZero = preparedSpline(c.g(), {{0, 0}, {10, 5}, {20, 0}}, 0);
  EXPECT_EQ(atZero._NCOUNT, 0) << "the first device x must lie above 0";
  // The x value falls from 5 to 4 at the third point, and the fourth is dropped as well although
  // its 9 would rise again.
  OBJECTSPLINE falling = preparedSpline(c.g(), {{1, 0}, {5, 5}, {4, 0}, {9, 1}}, 0);
  EXPECT_EQ(falling._NCOUNT, 2) << "the series ends before the first point whose x does not rise";
  // Weights of 0 and below are replaced by 30, while the positive 2 is kept.
  OBJECTSPLINE weights = preparedSpline(c.g(), {{1, 0, 0}, {2, 1, -3}, {3, 0, 2}}, 0);
  EXPECT_EQ(weights._AWEIGHT[1], 30.0);
  EXPECT_EQ(weights._AWEIGHT[2], 30.0);
  EXPECT_EQ(weights._AWEIGHT[3], 2.0);
  // The fitted line already has residual 0, so no positive target can lie below it; the line
  // itself must come back.
  OBJECTSPLINE collinear = preparedSpline(c.g(), {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 5);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(collinear.GETCOORDINATE(x), x) << "collinear points: their line";

  MemoryCanvas none(30, 10);
  none.g().PAINTSPLINE({{0, 0}, {10, 5}, {20, 0}});
  EXPECT_EQ(kvtest::countColour(none.image(), 0xFF000000u), 0);
}

TEST_F(CurveObjectsTest, SplineIsDrawnColumnByColumnInBothPasses) {
  WindowCanvas w(60, 40);
  w.g().PAINTSPLINE({{5, 5}, {20, 30}, {35, 10}, {50, 20}});
  EXPECT_EQ(w.surface(), w.backBuffer());
  const QRect ink = kvtest::inkBox(w.surface(), 0xFFFFFFu);
  EXPECT_EQ(ink.left(), 5);
  EXPECT_EQ(ink.right(), 49) << "the last segment leaves out its end pixel";
  EXPECT_EQ(kvtest::worldPixel(w.surface(), 20, 30), 0u) << "through the knot";
}

TEST_F(CurveObjectsTest, BezierSegmentsAndSmoothing) {
  const PointArray seven = {{10, 10}, {20, 40}, {40, 40}, {50, 10}, {60, 30}, {80, 30}, {90, 10}};
  MemoryCanvas c(100, 60);
  OBJECTBEZIER b;
  b.INIT(c.g(), seven, true);
  const std::vector<gdi::Point> p = b.devicePoints();
  ASSERT_EQ(p.size(), 7u);
  // Mirroring gives 2 * (50, 10) - (40, 40) = (60, -20), replacing the given (60, 30). The other
  // points keep their rounded positions.
  EXPECT_EQ(p[4], (gdi::Point{60, -20})) << "P5 mirrors P3 through the joint P4";
  for (int i : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(p[i], (gdi::Point{toPixel(seven[i][0]), toPixel(seven[i][1])}));
  b.DESTROY();

  PointArray ten = seven;
  // Ten points make three segments with joints at P4 and P7. The second mirror uses P6, which the
  // first one left alone: 2 * (90, 10) - (80, 30) = (100, -10).
  ten.insert(ten.end(), {{100, 50}, {110, 50}, {120, 10}});
  OBJECTBEZIER b10;
  b10.INIT(c.g(), ten, true);
  const std::vector<gdi::Point> q = b10.devicePoints();
  EXPECT_EQ(q[4], (gdi::Point{60, -20}));
  EXPECT_EQ(q[7], (gdi::Point{100, -10})) << "P8 mirrors P6 through P7";
  b10.DESTROY();

  PointArray closed = seven;
  // Equal first and last points make that place a joint too, so P2 moves to (-60, -10).
  closed.back() = closed.front();
  OBJECTBEZIER bc;
  bc.INIT(c.g(), closed, true);
  EXPECT_EQ(bc.devicePoints()[1], (gdi::Point{2 * 10 - 80, 2 * 10 - 30})) << "a closed chain: P2 mirrors P6";
  bc.DESTROY();

  // Trailing points that complete no segment are left out; fewer than four draw nothing.
  MemoryCanvas four(100, 60), six(100, 60), three(100, 60);
  four.g().PAINTBEZIER({seven.begin(), seven.begin() + 4});
  six.g().PAINTBEZIER({seven.begin(), seven.begin() + 6});
  three.g().PAINTBEZIER({seven.begin(), seven.begin() + 3});
  EXPECT_EQ(four.image(), six.image());
  EXPECT_GT(kvtest::countColour(four.image(), 0xFF000000u), 0);
  EXPECT_EQ(kvtest::countColour(three.image(), 0xFF000000u), 0);
  MemoryCanvas chain(100, 60);
  chain.g().PAINTBEZIER(seven);
  // Without smoothing the chain must equal the device's own polyBezier through the same rounded
  // points.
  Direct d(100, 60);
  std::vector<gdi::Point> points;
  for (const auto& pt : seven) points.push_back({toPixel(pt[0]), toPixel(pt[1])});
  d.c.dc().polyBezier(points);
  EXPECT_EQ(chain.image(), d.c.image());
}

TEST_F(CurveObjectsTest, FilledBezierChains) {
  // Two segments return to the start. At x = 50 the upper one reaches y = 40 and the lower one
  // 2.5, so the probe at (50, 20) lies well inside.
  const PointArray loop = {{10, 10}, {10, 50}, {90, 50}, {90, 10}, {60, 0}, {40, 0}, {10, 10}};
  MemoryCanvas filled(100, 60), outline(100, 60);
  filled.g().SETFILLCOLOR(12).PAINTBEZIER(loop, false, 1);
  EXPECT_EQ(filled.at(50, 20), 0xFF0000u);
  outline.g().SETFILLCOLOR(12).SETFILLHATCH(160);
  OBJECTBEZIER b;
  b.INIT(outline.g(), loop, false, 1);
  outline.device.DRAW(b);
  EXPECT_EQ(b._WFILL, 0);
  b.DESTROY();
  EXPECT_EQ(outline.at(50, 20), 0xFFFFFFu);
  EXPECT_GT(kvtest::countColour(outline.image(), 0xFF000000u), 0);
}

}  // namespace
