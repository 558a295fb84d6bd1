#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTPOINT& OBJECTPOINT::INIT(GRAPHICS& context, double x, double y) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTPOINT::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The mix mode is set as for every figure; setting a pixel itself ignores it.
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    dc->setPixel(x, y, g._NLINECOLOR);
    if (oldRop != 0) dc->setRop2(oldRop);
  }
}

OBJECTPOINT& OBJECTPOINT::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
