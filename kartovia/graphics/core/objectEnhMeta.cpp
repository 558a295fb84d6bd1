/*
 * Plays an enhanced metafile into a rectangle of the canvas. DRAW chooses the target rectangle,
 * loads the file once and plays it in up to two passes; a file that cannot be loaded draws
 * nothing.
 */
#include "kartovia/graphics/core/imageObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTENHMETA& OBJECTENHMETA::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                   std::string file, std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _UFILE = std::move(file);
  _NALIGN = toDword(align.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTENHMETA::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  LONG x, y, w, h;
  // If either size is zero, the picture takes the whole canvas, and position and alignment are
  // ignored.
  if (_FWIDTH == 0 || _FHEIGHT == 0) {
    x = g._NOFFSETX;
    y = g._NOFFSETY;
    w = g._ODIM.WIDTH;
    h = g._ODIM.HEIGHT;
  } else {
    x = g.deviceX(_FPOSX);
    y = g.deviceY(_FPOSY);
    w = g.lengthX(_FWIDTH);
    h = g.lengthY(_FHEIGHT);
    if (_NALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _NALIGN);
  }
  // Loaded on each DRAW and shared by the passes; the handle keeps the metafile alive until the
  // method returns.
  const gdi::EnhMetaFileHandle metafile = gdi::getEnhMetaFile(_UFILE);
  if (!metafile) return;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // Columns x..x+w-1 and rows y..y+h-1: (x, y) is the picture's lower-left pixel.
    gdi::playEnhMetaFile(*dc, *metafile, gdi::Rect{x, y - 1, x + w, y + h - 1});
  }
}

OBJECTENHMETA& OBJECTENHMETA::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
