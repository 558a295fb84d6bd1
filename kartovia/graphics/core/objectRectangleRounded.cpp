/*
 * Draws a rectangle with rounded corners from an anchor point, a size and a corner size. INIT
 * stores the values unscaled; DRAW converts them with the context's scale at that moment and draws
 * the same box in each pass.
 */
#include "kartovia/graphics/core/curveObjects.h"

namespace kv {

OBJECTRECTANGLEROUNDED& OBJECTRECTANGLEROUNDED::INIT(GRAPHICS& context, double x, double y, double width,
                                                     double height, double cornerWidth, double cornerHeight,
                                                     std::optional<double> fill, std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _FCORNERWIDTH = cornerWidth;
  _FCORNERHEIGHT = cornerHeight;
  _WFILL = toWord(fill.value_or(0));
  _WALIGN = toWord(align.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTRECTANGLEROUNDED::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const Fill fill = chooseFill(_WFILL == 1, true);
  // True only for fill code 160; the object then stays unfilled, even under another code, until
  // the next INIT.
  if (_WFILL == 1 && !fill.filled) _WFILL = 0;
  LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  const LONG w = g.lengthX(_FWIDTH), h = g.lengthY(_FHEIGHT);
  const LONG cw = g.lengthX(_FCORNERWIDTH), ch = g.lengthY(_FCORNERHEIGHT);
  // Works on pixel sizes, so w and h are converted first; the passes then share the resulting x
  // and y.
  if (_WALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _WALIGN);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, g, fill);
    // Covers columns x..x+w and rows y..y+h of the y-up DC.
    dc->roundRect(x, y - 1, x + w + 1, y + h, cw, ch);
  }
}

OBJECTRECTANGLEROUNDED& OBJECTRECTANGLEROUNDED::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
