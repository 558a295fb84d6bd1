/*
 * Paints a rectangle given in world units with the background colour. DRAW converts and aligns it
 * once and fills it in both contexts.
 */
#include "kartovia/graphics/core/canvasObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTERASEAREA& OBJECTERASEAREA::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                       std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _WALIGN = toWord(align.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTERASEAREA::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  const LONG w = g.lengthX(_FWIDTH), h = g.lengthY(_FHEIGHT);
  // Alignment works on pixel sizes, so it follows the conversion.
  if (_WALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _WALIGN);
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The brush is passed to the call instead of being selected, so the context has no state to
    // restore afterwards.
    dc->fillRect(gdi::Rect{x, y, x + w - 1, y + h - 1}, gdi::createSolidBrush(g._NBACKGRCOLOR));
  }
}

OBJECTERASEAREA& OBJECTERASEAREA::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
