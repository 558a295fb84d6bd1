/*
 * Puts the context's saved pixels back on the canvas. INIT records only the box; the pixels are
 * read from _PSAVEMEMDC when DRAW runs, so its content at that time counts, and without that DC
 * nothing is drawn.
 */
#include "kartovia/graphics/core/canvasObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTSAVEDAREA& OBJECTSAVEDAREA::INIT(GRAPHICS& context, double x, double y, double width, double height,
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

void OBJECTSAVEDAREA::DRAW() {
  if (_OCONTEXT == nullptr || !_OCONTEXT->_PSAVEMEMDC) return;
  GRAPHICS& g = *_OCONTEXT;
  LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  // The same w and h size the source and the target, so the pixels are copied one to one.
  const LONG w = g.lengthX(_FWIDTH), h = g.lengthY(_FHEIGHT);
  if (_WALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _WALIGN);
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The same box as SETSAVEAREA copied it from: the save area comes back where it was taken.
    dc->bitBlt(x, y, w, h, g._PSAVEMEMDC.get(), 0, 0, gdi::SRCCOPY);
  }
}

OBJECTSAVEDAREA& OBJECTSAVEDAREA::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
