/*
 * Fills the canvas with a gradient that spreads from one corner in elliptical arcs. INIT only
 * stores the settings. DRAW computes the colours once into a strip one pixel high, then copies a
 * shifted section of it into each canvas row, on the pass 1 device context and on that of pass 2
 * if there is one. Tiny factors and directions up to 3 are left to the context.
 */
#include "kartovia/graphics/core/canvasObjects.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace gdi = platform::gdi;

OBJECTSPOTCANVAS& OBJECTSPOTCANVAS::INIT(GRAPHICS& context, std::optional<double> factor,
                                         std::optional<double> direction) {
  _OCONTEXT = &context;
  _FFACTOR = factor.value_or(6.0);
  _WDIRECTION = toWord(direction.value_or(7));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTSPOTCANVAS::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const double f = std::clamp(_FFACTOR, 0.0, 20.0);
  if (f < 0.1) {
    g.PAINTERASECANVAS();
    return;
  }
  if (_WDIRECTION <= 3) {
    // The linear gradient clamps the factor given at INIT the same way.
    g.PAINTGRADIENTCANVAS(_FFACTOR, _WDIRECTION);
    return;
  }
  const double k = gradientSpread(f);
  const LONG x = g._OORIGIN.X, y = g._OORIGIN.Y - 1, w = g._ODIM.WIDTH, h = g._ODIM.HEIGHT;
  gdi::DeviceContext* dc1 = SELECTDRAWDC(1);
  if (dc1 == nullptr || w < 1 || h < 1) return;

  // The colour strip: pixel i holds the colour of step i + 1 of 2W.
  const std::unique_ptr<gdi::DeviceContext> strip = gdi::DeviceContext::createCompatible(dc1);
  const gdi::BitmapHandle stripBitmap = gdi::createBitmap(2 * w, 1);
  if (!stripBitmap) return;
  const gdi::BitmapHandle oldBitmap = strip->select(stripBitmap);
  GradientColour colour(g._NBACKGRCOLOR, g._NGRADIENTCOLOR);
  const double s = k * 2 * w;
  // The argument reduces to j / s, so it climbs evenly and ends at 1 / k.
  for (LONG j = 1; j <= 2 * w; ++j) {
    // One pixel of a memory bitmap: what filling its one-pixel box gives, without a paint session
    // per pixel.
    strip->setPixel(j - 1, 0, colour.step(1.0 - (s - j) / s));
  }

  // The shift follows a quarter ellipse: v = 0.6 gives c = 0.8, so with w = 200 the row starts
  // about 40 pixels into the strip. The start runs from w at j = 0 to 0 at j = h, hence the strip
  // length of 2w.
  auto paintRows = [&](gdi::DeviceContext& dc) {
    for (LONG j = 0; j <= h; ++j) {
      const double v = static_cast<double>(h - j) / h;
      const double c = std::cos(GASIN(v));
      const LONG off = w - toPixel(c * w);
      // With y upward, the strip begins at the top right for 4, bottom right for 5, bottom left
      // for 6 and top left otherwise. The negative source width mirrors the row.
      switch (_WDIRECTION) {
        case 6: dc.bitBlt(x, y + h - j, w, 1, strip.get(), off, 0, gdi::SRCCOPY); break;
        case 4: dc.stretchBlt(x, y + j, w, 1, strip.get(), w + off, 0, -w, 1, gdi::SRCCOPY); break;
        case 5: dc.stretchBlt(x, y + h - j, w, 1, strip.get(), w + off, 0, -w, 1, gdi::SRCCOPY); break;
        default: dc.bitBlt(x, y + j, w, 1, strip.get(), off, 0, gdi::SRCCOPY); break;
      }
    }
  };
  paintRows(*dc1);
  if (gdi::DeviceContext* dc2 = SELECTDRAWDC(2)) paintRows(*dc2);
  strip->select(oldBitmap);
}

OBJECTSPOTCANVAS& OBJECTSPOTCANVAS::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
