/*
 * Fills a rectangle with the part of a canvas-wide colour gradient that lies behind it. DRAW steps
 * through the colours of the whole canvas, one pixel row or column per step, and paints only the
 * steps that fall in the area, so areas at different places share one gradient. The colour object
 * keeps state between steps, which is why skipped steps are still computed.
 */
#include "kartovia/graphics/core/canvasObjects.h"

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;

OBJECTGRADIENTAREA& OBJECTGRADIENTAREA::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                             std::optional<double> align, std::optional<double> factor,
                                             std::optional<double> direction) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _WALIGN = toWord(align.value_or(0));
  _FFACTOR = factor.value_or(6.0);
  _WDIRECTION = toWord(direction.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTGRADIENTAREA::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const double f = std::clamp(_FFACTOR, 0.0, 20.0);
  // So small a factor means no gradient: the area is painted plain, and the unconverted world
  // values are passed on.
  if (f < 0.1) {
    g.PAINTERASEAREA(_FPOSX, _FPOSY, _FWIDTH, _FHEIGHT, _WALIGN);
    return;
  }
  const double k = gradientSpread(f);
  LONG ax = g.deviceX(_FPOSX), ay = g.deviceY(_FPOSY);
  const LONG aw = g.lengthX(_FWIDTH), ah = g.lengthY(_FHEIGHT);
  if (_WALIGN != 0) g.GETORIGINPOINT(ax, ay, aw, ah, _WALIGN);
  const LONG ox = g._OORIGIN.X, oy = g._OORIGIN.Y, cw = g._ODIM.WIDTH, ch = g._ODIM.HEIGHT;
  // The steps span the canvas, not the area: its width for the horizontal directions 2 and 3, its
  // height for 0 and 1.
  const LONG n = (_WDIRECTION == 2 || _WDIRECTION == 3) ? cw : ch;
  // The bands of the area: first and last step, and the band of step j.
  LONG first, last;
  // Direction 0 counts from the top down: with oy = 0, ch = 400, ay = 100 and ah = 50, steps 250
  // to 300 are painted. Direction 1 counts from the bottom up, 3 from the left and 2 from the
  // right.
  switch (_WDIRECTION) {
    case 1: first = ay - oy, last = ay + ah - oy; break;
    case 0: first = oy + ch - ay - ah, last = oy + ch - ay; break;
    case 3: first = ax - ox, last = ax + aw - ox; break;
    default: first = ox + cw - ax - aw, last = ox + cw - ax; break;
  }
  // Each band is one pixel thick along the gradient and as long as the area across it.
  auto band = [&](LONG j) -> gdi::Rect {
    switch (_WDIRECTION) {
      case 1: return {ax, oy + j - 1, ax + aw, oy + j};
      case 0: return {ax, oy + ch - j, ax + aw, oy + ch - j + 1};
      case 3: return {ox + j - 1, ay, ox + j, ay + ah};
      default: return {ox + cw - j, ay, ox + cw - j + 1, ay + ah};
    }
  };
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // Created anew in each pass, so both contexts start from the same colour.
    GradientColour colour(g._NBACKGRCOLOR, g._NGRADIENTCOLOR);
    const double s = k * n;
    for (LONG j = 1; j <= n; ++j) {
      // The argument equals j / s: with k = 2 and n = 100, step 50 gives 50 / 200 = 0.25 and the
      // last step 0.5.
      const COLORREF c = colour.step(1.0 - (s - j) / s);
      if (j < first) continue;  // the colour advances all the same
      if (j > last) break;
      dc->fillRect(band(j), gdi::createSolidBrush(c));
    }
  }
}

OBJECTGRADIENTAREA& OBJECTGRADIENTAREA::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
