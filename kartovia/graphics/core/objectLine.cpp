/*
 * Draws one straight line between two world points with the context's line settings. The ends are
 * converted once, so both passes use the same pixels.
 */
#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTLINE& OBJECTLINE::INIT(GRAPHICS& context, double x1, double y1, double x2, double y2) {
  _OCONTEXT = &context;
  _FX1 = x1;
  _FY1 = y1;
  _FX2 = x2;
  _FY2 = y2;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTLINE::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const LONG x1 = g.deviceX(_FX1), y1 = g.deviceY(_FY1), x2 = g.deviceX(_FX2), y2 = g.deviceY(_FY2);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // Stays in scope until both calls are done, since it holds the line settings for this pass.
    LinePass pen(*dc, g);
    dc->moveTo(x1, y1);
    dc->lineTo(x2, y2);
  }
}

OBJECTLINE& OBJECTLINE::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
