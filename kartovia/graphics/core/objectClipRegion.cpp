/*
 * Limits drawing to a rectangle and records that rectangle in the graphics context. INIT stores
 * the box and hands the object to the output at once; DRAW then turns the box, measured upward
 * from the bottom, into a region measured downward from the top. The passes share one region,
 * built before the loop.
 */
#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTCLIPREGION& OBJECTCLIPREGION::INIT(GRAPHICS& context, OUTPUTDEVICE& output, double x, double y, double width,
                                         double height, std::optional<double> mode) {
  _OCONTEXT = &context;
  _OOUTPUT = &output;
  _NREGX = toPixel(x);
  _NREGY = toPixel(y);
  _NREGWIDTH = toPixel(width);
  _NREGHEIGHT = toPixel(height);
  _NMODE = toDword(mode.value_or(0));
  // The output receives this object here, so the box and the mode must be set before this call.
  output.DRAW(*this);
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTCLIPREGION::DRAW() {
  if (_OCONTEXT == nullptr || _OOUTPUT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  if (_NMODE == 1) {
    // World units, converted in place; the box is made of whole world units.
    _NREGX = g.deviceX(_NREGX);
    _NREGY = g.deviceY(_NREGY);
    _NREGWIDTH = g.lengthX(_NREGWIDTH);
    _NREGHEIGHT = g.lengthY(_NREGHEIGHT);
  }
  const LONG x = _NREGX, y = _NREGY, w = _NREGWIDTH, h = _NREGHEIGHT;
  g._NCLIPX = x;
  g._NCLIPY = y;
  g._NCLIPWIDTH = w;
  g._NCLIPHEIGHT = h;
  // Regions are in device coordinates, y downward.
  const LONG left = x, right = x + w;
  LONG top, bottom;
  // The flip swaps the edges: a canvas height of 500 with y = 100 and h = 200 gives top 200 and
  // bottom 400.
  if (_OOUTPUT->_NDEVICETYP == 1) {
    const LONG c = _OOUTPUT->CANVASAREA().Height;
    top = c - y - h;
    bottom = c - y;
  } else {
    top = g._NMAXHEIGHT - y - h;
    bottom = g._NMAXHEIGHT - y + g._NTOPSPACE;
  }
  // A region leaves out its right and bottom edges; right + 1 therefore keeps column x + w inside.
  const platform::gdi::Region region = platform::gdi::createRectRegion(left, top - 1, right + 1, bottom);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    dc->selectClipRegion(&region);
  }
}

OBJECTCLIPREGION& OBJECTCLIPREGION::DESTROY() {
  OBJECTSHAPE::DESTROY();
  // The output is only referenced, not owned; without it DRAW returns at once.
  _OOUTPUT = nullptr;
  return *this;
}

}  // namespace kv
