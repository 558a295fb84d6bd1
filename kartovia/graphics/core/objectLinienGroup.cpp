/*
 * Draws a list of separate segments and connected points in one go. An entry with four or more
 * numbers is a segment of its own, a shorter one a point joined to the current position. DRAW
 * converts the list once and replays it in order in each pass; the order matters because points
 * continue from whatever came before.
 */
#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTLINIENGROUP& OBJECTLINIENGROUP::INIT(GRAPHICS& context, PointArray points, std::optional<double> offsetX,
                                           std::optional<double> offsetY) {
  _OCONTEXT = &context;
  _APOINTS = std::move(points);
  _FOFFSETX = offsetX.value_or(0.0);
  _FOFFSETY = offsetY.value_or(0.0);
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTLINIENGROUP::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  struct Element {
    bool segment;
    platform::gdi::Point a, b;
  };
  // The offset is added in world units, before conversion and rounding.
  auto x = [&](double v) { return g.deviceX(v + _FOFFSETX); };
  auto y = [&](double v) { return g.deviceY(v + _FOFFSETY); };
  auto at = [](const std::vector<double>& p, std::size_t i) { return i < p.size() ? p[i] : 0.0; };
  std::vector<Element> elements;
  elements.reserve(_APOINTS.size());
  for (const auto& p : _APOINTS) {
    if (p.size() >= 4) {
      elements.push_back({true, {x(p[0]), y(p[1])}, {x(p[2]), y(p[3])}});
    } else {
      elements.push_back({false, {x(at(p, 0)), y(at(p, 1))}, {}});
    }
  }
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    LinePass pen(*dc, g);
    // The entries {0,0}, {10,0}, {20,0,20,10}, {30,10} draw a line to (10,0), then the segment
    // from (20,0) to (20,10), then a line on to (30,10).
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const Element& e = elements[i];
      if (e.segment) {
        dc->moveTo(e.a.x, e.a.y);
        dc->lineTo(e.b.x, e.b.y);
      } else if (i == 0) {
        // The first point only sets the position; otherwise a line would start wherever the
        // context was left.
        dc->moveTo(e.a.x, e.a.y);
      } else {
        // From the current position, which after a segment is that segment's end.
        dc->lineTo(e.a.x, e.a.y);
      }
    }
  }
}

OBJECTLINIENGROUP& OBJECTLINIENGROUP::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APOINTS.clear();
  return *this;
}

}  // namespace kv
