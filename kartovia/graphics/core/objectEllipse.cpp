/*
 * Draws an ellipse, filled or hollow, from a position and two radii in world units. DRAW works out
 * the pixel box and the fill once, before the passes, so that both contexts get the same figure.
 */
#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTELLIPSE& OBJECTELLIPSE::INIT(GRAPHICS& context, double x, double y, double radiusX, double radiusY,
                                   std::optional<double> fill, std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FRADIUSX = radiusX;
  _FRADIUSY = radiusY;
  _NFILL = toDword(fill.value_or(0));
  _NALIGN = toDword(align.value_or(10));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTELLIPSE::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const Fill fill = chooseFill(_NFILL == 1, true);
  // When chooseFill does not grant the requested fill, the request is cleared and later draws are
  // hollow as well.
  if (_NFILL == 1 && !fill.filled) _NFILL = 0;
  // Each half is rounded first, so the box is even.
  const LONG w = 2 * g.lengthX(_FRADIUSX), h = 2 * g.lengthY(_FRADIUSY);
  LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  // With alignment 0 the position is the corner of the box with the smallest x and y; otherwise
  // the corner is worked out from the box size, which must be known by now.
  if (_NALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _NALIGN);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, g, fill);
    dc->ellipse(x, y, x + w, y + h);
  }
}

OBJECTELLIPSE& OBJECTELLIPSE::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
