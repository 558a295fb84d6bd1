/*
 * Sets many single pixels as one object: INIT takes over the point list and a shared offset, DRAW
 * converts the points to device pixels once and then sets them on each DC that SELECTDRAWDC gives.
 */
#include "kartovia/graphics/core/shapeObjects.h"

namespace kv {

OBJECTPOINTGROUP& OBJECTPOINTGROUP::INIT(GRAPHICS& context, std::vector<GroupPoint> points, std::optional<double> offsetX,
                                         std::optional<double> offsetY) {
  _OCONTEXT = &context;
  _APOINTS = std::move(points);
  _FOFFSETX = offsetX.value_or(0.0);
  _FOFFSETY = offsetY.value_or(0.0);
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTPOINTGROUP::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  struct Pixel {
    LONG x, y;
    COLORREF colour;
  };
  std::vector<Pixel> pixels;
  pixels.reserve(_APOINTS.size());
  COLORREF colour = g._NLINECOLOR;
  for (const GroupPoint& p : _APOINTS) {
    // The colour carries over: a point whose own does not resolve takes that of the point before
    // it, the first one the line colour. None, red, none draws line colour, red, red.
    if (const auto own = GRAPHICS::resolveColor(p.colour)) colour = *own;
    pixels.push_back({g.deviceX(p.x + _FOFFSETX), g.deviceY(p.y + _FOFFSETY), colour});
  }
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    for (const Pixel& px : pixels) dc->setPixel(px.x, px.y, px.colour);
    if (oldRop != 0) dc->setRop2(oldRop);
  }
}

OBJECTPOINTGROUP& OBJECTPOINTGROUP::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APOINTS.clear();
  return *this;
}

}  // namespace kv
