/*
 * Draws a closed polygon from a list of coordinate arrays: INIT keeps the list and the fill flag,
 * DRAW converts the points once, closes the ring and lets FigurePass dress each DC around the
 * polygon call.
 */
#include "kartovia/graphics/core/shapeObjects.h"

#include <new>

namespace kv {

namespace {
// A missing coordinate counts as 0, so the point {5} is read as (5, 0).
double coordinate(const std::vector<double>& point, std::size_t i) { return i < point.size() ? point[i] : 0.0; }
}  // namespace

OBJECTPOLYGON& OBJECTPOLYGON::INIT(GRAPHICS& context, PointArray points, std::optional<double> fill) {
  _OCONTEXT = &context;
  _APOINTS = std::move(points);
  _WFILL = toWord(fill.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTPOLYGON::DRAW() {
  if (_OCONTEXT == nullptr || _APOINTS.empty()) return;
  GRAPHICS& g = *_OCONTEXT;
  std::vector<platform::gdi::Point> points;
  try {
    // Includes room for the closing point, so the vector allocates only here; if that fails,
    // nothing is drawn.
    points.reserve(_APOINTS.size() + 1);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (const auto& p : _APOINTS) points.push_back({g.deviceX(coordinate(p, 0)), g.deviceY(coordinate(p, 1))});
  // The outline is always closed.
  if (points.back() != points.front()) points.push_back(points.front());
  // Polygons do not single out fill code 160: it fills like 32.
  const Fill fill = chooseFill(_WFILL == 1, false);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, g, fill);
    dc->polygon(points);
  }
}

OBJECTPOLYGON& OBJECTPOLYGON::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APOINTS.clear();
  return *this;
}

}  // namespace kv
