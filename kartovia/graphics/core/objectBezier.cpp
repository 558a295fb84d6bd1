/*
 * Draws a chain of cubic Bézier segments given in world units, as an outline or filled. INIT only
 * stores the points and options; DRAW has devicePoints turn them into pixels once and then plays
 * that same list into the context of pass 1 and of pass 2. A missing context or fewer than four
 * points gives an empty list, and DRAW then leaves without drawing.
 */
#include "kartovia/graphics/core/curveObjects.h"

#include <new>

namespace kv {

namespace gdi = platform::gdi;

namespace {
// A point with too few numbers is completed with 0, so {5} counts as (5, 0).
double element(const std::vector<double>& point, std::size_t i) { return i < point.size() ? point[i] : 0.0; }
}  // namespace

OBJECTBEZIER& OBJECTBEZIER::INIT(GRAPHICS& context, PointArray points, std::optional<bool> smooth,
                                 std::optional<double> fill) {
  _OCONTEXT = &context;
  _APOINTS = std::move(points);
  _LSMOOTH = smooth.value_or(false);
  _WFILL = toWord(fill.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

std::vector<gdi::Point> OBJECTBEZIER::devicePoints() const {
  std::vector<gdi::Point> p;
  std::size_t n = _APOINTS.size();
  if (_OCONTEXT == nullptr || n < 4) return p;
  // Surplus points at the end are dropped: 9 points lose (9 - 1) % 3 = 2 and leave 7, which is two
  // segments.
  n -= (n - 1) % 3;  // 3k + 1 points: k segments
  try {
    p.reserve(n);
  } catch (const std::bad_alloc&) {
    // Still empty here, so running out of memory ends in DRAW's early return.
    return p;
  }
  const GRAPHICS& g = *_OCONTEXT;
  for (std::size_t i = 0; i < n; ++i) p.push_back({g.deviceX(element(_APOINTS[i], 0)), g.deviceY(element(_APOINTS[i], 1))});
  if (_LSMOOTH) {
    // 1-based j a multiple of 3: P(j+1) joins two segments, P(j) and P(j+2) are the control points
    // on either side; the one after the join mirrors the one before it.
    for (std::size_t j = 3; j <= n - 3; j += 3) {
      // With 7 points only j = 3 is handled: before (10, 20) and joint (30, 25) put the next
      // control point at (50, 30), whatever the caller gave for it.
      const gdi::Point before = p[j - 1], joint = p[j];
      p[j + 1] = {2 * joint.x - before.x, 2 * joint.y - before.y};
    }
    // A curve that ends on its first pixel is smoothed there too; the test runs on device points,
    // so ends that differ only below a pixel count as closed.
    if (p[n - 1] == p[0]) p[1] = {2 * p[0].x - p[n - 2].x, 2 * p[0].y - p[n - 2].y};
  }
  return p;
}

void OBJECTBEZIER::DRAW() {
  if (_OCONTEXT == nullptr) return;
  const std::vector<gdi::Point> points = devicePoints();
  if (points.empty()) return;
  GRAPHICS& g = *_OCONTEXT;
  const Fill fill = chooseFill(_WFILL == 1, true);
  if (_WFILL == 1 && !fill.filled) _WFILL = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, g, fill);
    // The Bézier call by itself only strokes, so a filled curve is first recorded as a path.
    if (fill.filled) {
      dc->beginPath();
      dc->polyBezier(points);
      dc->endPath();
      dc->strokeAndFillPath();
    } else {
      dc->polyBezier(points);
    }
  }
}

OBJECTBEZIER& OBJECTBEZIER::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APOINTS.clear();
  return *this;
}

}  // namespace kv
