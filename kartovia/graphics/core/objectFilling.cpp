/*
 * Flood fills the area around a point with the context's fill colour and pattern. On a window the
 * work is done in the context of pass 2 and the canvas is then copied to that of pass 1; other
 * devices are filled directly in pass 1. The area is the connected surface that has the colour
 * found at the point.
 */
#include "kartovia/graphics/core/canvasObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTFILLING& OBJECTFILLING::INIT(GRAPHICS& context, double x, double y) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTFILLING::DRAW() {
  if (_OCONTEXT == nullptr || _OCONTEXT->_ODEVICE == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  // Fill code 160 has no meaning of its own here: a transparent solid fill.
  Fill fill;
  fill.filled = true;
  fill.transparent = g._NFILLPATTERN >= 128;
  // Codes from 128 on are the transparent variants: 133 is style 5 with a transparent background,
  // 5 the same style on an opaque one.
  fill.style = fill.transparent ? g._NFILLPATTERN - 128 : g._NFILLPATTERN;
  const bool window = g._ODEVICE->_NDEVICETYP == 0;
  gdi::DeviceContext* dc = SELECTDRAWDC(window ? 2 : 1);
  if (dc == nullptr) return;
  const gdi::BrushHandle oldBrush = dc->select(fillBrush(g, fill));
  std::optional<COLORREF> oldBkColor;
  int oldMode;
  if (fill.transparent) {
    oldMode = dc->setBkMode(gdi::TRANSPARENT);
  } else {
    oldBkColor = dc->setBkColor(g._NFILLCOLOR);
    oldMode = dc->setBkMode(gdi::OPAQUE);
  }
  const int oldRop = dc->setRop2(g._NRASTERMODE);
  // The seed colour must be read before the fill changes it. Without a readable pixel the fill is
  // skipped, but the context is still restored.
  const COLORREF seed = dc->getPixel(x, y);
  if (seed != gdi::kInvalidColor) dc->floodFill(x, y, seed, gdi::FLOODFILLSURFACE);
  if (oldRop != 0) dc->setRop2(oldRop);
  if (oldMode != 0) dc->setBkMode(oldMode);
  if (oldBkColor) dc->setBkColor(*oldBkColor);
  dc->select(oldBrush);
  if (window) {
    // Copies the whole canvas, since the extent of the filled area is not known.
    if (gdi::DeviceContext* windowDC = SELECTDRAWDC(1)) {
      const LONG x0 = g._OORIGIN.X, y0 = g._OORIGIN.Y - 1;
      windowDC->bitBlt(x0, y0, g._ODIM.WIDTH, g._ODIM.HEIGHT, dc, x0, y0, gdi::SRCCOPY);
    }
  }
}

OBJECTFILLING& OBJECTFILLING::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
