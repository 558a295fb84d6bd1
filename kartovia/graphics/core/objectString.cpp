/*
 * Draws a text on up to two device contexts, or only measures it. Pass 1 takes the pixel extent
 * and either fills the two measured fields and stops, or fixes the anchor point that pass 2
 * reuses. In measure mode the size is therefore available only after DRAW has run.
 */
#include "kartovia/graphics/core/objectString.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace gdi = platform::gdi;

OBJECTSTRING& OBJECTSTRING::INIT(GRAPHICS& context, double x, double y, std::string text, std::optional<double> align,
                                 std::optional<double> backMode, std::optional<bool> measure) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _CTEXT = std::move(text);
  _WALIGN = toWord(align.value_or(0));
  _WBACKMODE = toWord(backMode.value_or(10));
  _LMEASURE = measure.value_or(false);
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTSTRING::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  LONG x = 0, y = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // The font must be selected before textExtent, which measures with the DC's current font.
    const gdi::FontHandle oldFont = dc->select(g._PFONT);
    if (pass == 1) {
      const gdi::Size extent = dc->textExtent(_CTEXT);
      const double cx = extent.cx, cy = extent.cy;
      if (_LMEASURE) {
        if (g._FFONTANGLE == 0 || g._FFONTANGLE == 180) {
          _FWEITE = cx / g._FFACTORX;
          _FHOEHE = cy / g._FFACTORY;
        } else {
          // The extent lies along the turned baseline, so its x and y parts are scaled separately.
          // At 90 degrees a is pi and the sine vanishes: 120 pixels with _FFACTORY = 3 give a
          // width of 40.
          const double a = (g._FFONTANGLE + 90) / (180 / std::numbers::pi);
          _FWEITE = std::hypot(cx / g._FFACTORX * std::sin(a), cx / g._FFACTORY * std::cos(a));
          _FHOEHE = std::hypot(cy / g._FFACTORY * std::sin(a), cy / g._FFACTORX * std::cos(a));
        }
        dc->select(oldFont);
        return;
      }
      x = g.deviceX(_FPOSX);
      y = g.deviceY(_FPOSY);
      if (_WALIGN > 0) {
        if (g._FFONTANGLE == 0) {
          g.GETORIGINPOINT(x, y, cx, cy, _WALIGN);
        } else {
          g.GETORIGINPOINTANGLE(x, y, cx, cy, _WALIGN);
        }
      }
    }
    const COLORREF oldColor = dc->setTextColor(g._NTEXTCOLOR);
    // The point computed above is the bottom-left corner, so textOut must read it that way
    // whatever alignment the DC had.
    const unsigned oldAlign = dc->setTextAlign(gdi::TA_BOTTOM | gdi::TA_LEFT | gdi::TA_NOUPDATECP);
    const int oldMode = dc->setBkMode(_WBACKMODE == 10 ? gdi::TRANSPARENT : gdi::OPAQUE);
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    dc->textOut(x, y, _CTEXT);
    // A zero counts as no former mode, and nothing is put back.
    if (oldRop != 0) dc->setRop2(oldRop);
    if (oldMode != 0) dc->setBkMode(oldMode);
    dc->setTextAlign(oldAlign);
    dc->setTextColor(oldColor);
    dc->select(oldFont);
  }
}

OBJECTSTRING& OBJECTSTRING::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
