/*
 * Draws an upright rectangle given either by two corners (alignment code 100) or by an anchor
 * point with width and height. DRAW settles the fill and the device corners once, then repeats the
 * figure per pass.
 */
#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTRECTANGLE& OBJECTRECTANGLE::INIT(GRAPHICS& context, double x1, double y1, double x2, double y2,
                                       std::optional<double> fill, std::optional<double> align) {
  _OCONTEXT = &context;
  _FX1 = x1;
  _FY1 = y1;
  _FX2 = x2;
  _FY2 = y2;
  _WFILL = toWord(fill.value_or(0));
  _WALIGN = toWord(align.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTRECTANGLE::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const Fill fill = chooseFill(_WFILL == 1, true);
  // The flag is cleared in the object itself, so later DRAW calls keep to the outline until INIT
  // sets it again.
  if (_WFILL == 1 && !fill.filled) _WFILL = 0;
  LONG x1 = g.deviceX(_FX1), y1 = g.deviceY(_FY1), x2, y2;
  if (_WALIGN == 100) {
    x2 = g.deviceX(_FX2);
    y2 = g.deviceY(_FY2);
  } else {
    const LONG w = g.lengthX(_FX2), h = g.lengthY(_FY2);
    // Has to come before x2 and y2, which are measured from the shifted corner: x1 = 10 and w = 30
    // give x2 = 40.
    if (_WALIGN != 0) g.GETORIGINPOINT(x1, y1, w, h, _WALIGN);
    x2 = x1 + w;
    y2 = y1 + h;
  }
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, g, fill);
    // Covers columns x1..x2 and rows y1..y2 of the y-up DC.
    dc->rectangle(x1, y1 - 1, x2 + 1, y2);
  }
}

OBJECTRECTANGLE& OBJECTRECTANGLE::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
