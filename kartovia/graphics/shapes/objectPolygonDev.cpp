/*
 * Draws one ring from a borrowed point buffer as a polygon, filled or in outline, once per device
 * context offered.
 */
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"

#include <span>

namespace kv {

OBJECTPOLYGONDEV& OBJECTPOLYGONDEV::INIT(GRAPHICS& context, const platform::gdi::Point* points, LONG count,
                                         WORD filled) {
  _OCONTEXT = &context;
  _PPOINTS = points;
  _NPOINTS = count;
  _WFILLED = filled;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTPOLYGONDEV::DRAW() {
  // The count is checked before it is cast to an unsigned size, so zero and negative counts end
  // here.
  if (_OCONTEXT == nullptr || _PPOINTS == nullptr || _NPOINTS < 2) return;
  // Polygons do not single out fill code 160: it fills like 32.
  const Fill fill = chooseFill(_WFILLED == 1, false);
  const std::span<const platform::gdi::Point> points(_PPOINTS, static_cast<std::size_t>(_NPOINTS));
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The fill was chosen once before the loop, so both passes paint alike.
    FigurePass recipe(*dc, *_OCONTEXT, fill);
    dc->polygon(points);
  }
}

OBJECTPOLYGONDEV& OBJECTPOLYGONDEV::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _PPOINTS = nullptr;
  return *this;
}

}  // namespace kv
