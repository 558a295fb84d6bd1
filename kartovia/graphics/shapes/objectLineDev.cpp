/*
 * Draws one borrowed point buffer as an open polyline, once for each device context that the base
 * class hands out.
 */
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"

#include <span>

namespace kv {

OBJECTLINEDEV& OBJECTLINEDEV::INIT(GRAPHICS& context, const platform::gdi::Point* points, LONG count, WORD filled) {
  _OCONTEXT = &context;
  _PPOINTS = points;
  _NPOINTS = count;
  _WFILLED = filled;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTLINEDEV::DRAW() {
  // DESTROY clears the point pointer, so a later DRAW stops here.
  if (_OCONTEXT == nullptr || _PPOINTS == nullptr || _NPOINTS < 2) return;
  const std::span<const platform::gdi::Point> points(_PPOINTS, static_cast<std::size_t>(_NPOINTS));
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The pen lives for one pass and is gone before the next context is selected.
    LinePass pen(*dc, *_OCONTEXT);
    dc->polyline(points);
  }
}

OBJECTLINEDEV& OBJECTLINEDEV::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _PPOINTS = nullptr;
  return *this;
}

}  // namespace kv
