/*
 * Paints the whole canvas, as given by the context's origin and size, with the background colour
 * in up to two passes.
 */
#include "kartovia/graphics/core/canvasObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTERASECANVAS& OBJECTERASECANVAS::INIT(GRAPHICS& context) {
  _OCONTEXT = &context;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTERASECANVAS::DRAW() {
  if (_OCONTEXT == nullptr) return;
  const GRAPHICS& g = *_OCONTEXT;
  // One lower because the y axis points up: origin 20 and height 100 give 19 to 119, which covers
  // rows 20 to 119.
  const LONG x0 = g._OORIGIN.X, y0 = g._OORIGIN.Y - 1;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    dc->fillRect(gdi::Rect{x0, y0, x0 + g._ODIM.WIDTH, y0 + g._ODIM.HEIGHT}, gdi::createSolidBrush(g._NBACKGRCOLOR));
  }
}

OBJECTERASECANVAS& OBJECTERASECANVAS::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
