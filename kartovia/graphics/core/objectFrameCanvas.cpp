/*
 * Draws a rectangle along the edge of the canvas with the context's line pattern, width and
 * colour, in up to two passes. What is already drawn inside the frame stays.
 */
#include "kartovia/graphics/core/canvasObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTFRAMECANVAS& OBJECTFRAMECANVAS::INIT(GRAPHICS& context) {
  _OCONTEXT = &context;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTFRAMECANVAS::DRAW() {
  if (_OCONTEXT == nullptr) return;
  const GRAPHICS& g = *_OCONTEXT;
  const LONG x0 = g._OORIGIN.X, y0 = g._OORIGIN.Y - 1;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The null brush keeps the rectangle call from painting over the interior.
    const gdi::BrushHandle oldBrush = dc->select(gdi::stockNullBrush());
    const gdi::PenHandle oldPen = dc->select(gdi::createPen(g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR));
    // Gaps in a dashed or dotted pen show the canvas instead of the background colour.
    const int oldMode = dc->setBkMode(gdi::TRANSPARENT);
    dc->rectangle(x0, y0, x0 + g._ODIM.WIDTH, y0 + g._ODIM.HEIGHT);
    if (oldMode != 0) dc->setBkMode(oldMode);
    // The old objects go back in before the new pen's handle leaves scope.
    dc->select(oldPen);
    dc->select(oldBrush);
  }
}

OBJECTFRAMECANVAS& OBJECTFRAMECANVAS::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
