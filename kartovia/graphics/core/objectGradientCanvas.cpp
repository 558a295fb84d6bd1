/*
 * Fills the whole canvas with a gradient that starts from the background colour, one pixel row or
 * column at a time. DRAW derives the spread from the factor and then runs the steps in order in
 * each pass, because the colour object carries state from one step to the next.
 */
#include "kartovia/graphics/core/canvasObjects.h"

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;

OBJECTGRADIENTCANVAS& OBJECTGRADIENTCANVAS::INIT(GRAPHICS& context, std::optional<double> factor,
                                                 std::optional<double> direction) {
  _OCONTEXT = &context;
  _FFACTOR = factor.value_or(6.0);
  _WDIRECTION = toWord(direction.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTGRADIENTCANVAS::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const double f = std::clamp(_FFACTOR, 0.0, 20.0);
  // The factor is clamped to 0 to 20 first, so negative values also end up as a plain erase.
  if (f < 0.1) {
    g.PAINTERASECANVAS();
    return;
  }
  const double s = gradientSpread(f);
  const LONG x0 = g._OORIGIN.X, y0 = g._OORIGIN.Y - 1, w = g._ODIM.WIDTH, h = g._ODIM.HEIGHT;
  const bool across = _WDIRECTION == 2 || _WDIRECTION == 3;
  const LONG n = across ? w : h;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    GradientColour colour(g._NBACKGRCOLOR, g._NGRADIENTCOLOR);
    // The share passed to step is i / d: with s = 4 and n = 100 it rises from 0.0025 to 0.25.
    const double d = s * n;
    for (LONG i = 1; i <= n; ++i) {
      const COLORREF c = colour.step(1.0 - (d - i) / d);
      gdi::Rect band;
      // Step 1 lies at the bottom for 1, at the left for 3, at the right for 2 and at the top for
      // the rest; n was chosen to match.
      switch (_WDIRECTION) {
        case 1: band = {x0, y0 + i - 1, x0 + w, y0 + i}; break;
        case 3: band = {x0 + i - 1, y0, x0 + i, y0 + h}; break;
        case 2: band = {x0 + w - i, y0, x0 + w - i + 1, y0 + h}; break;
        default: band = {x0, y0 + h - i, x0 + w, y0 + h - i + 1}; break;
      }
      dc->fillRect(band, gdi::createSolidBrush(c));
    }
  }
}

OBJECTGRADIENTCANVAS& OBJECTGRADIENTCANVAS::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
