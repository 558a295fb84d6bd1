/*
 * Sets a text around a circle, one turned character at a time, on up to two device contexts. DRAW
 * splits the text and finds the centre in pixels; pass 1 then measures the characters and derives
 * the starting angle, which pass 2 reuses so that both outputs agree. Positions are angles of
 * character middles, and a width w spans the angle asin(w / r).
 */
#include "kartovia/graphics/core/objectStringRing.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {

namespace gdi = platform::gdi;

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr std::size_t kMaxCharacters = 200;

// The characters of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Working on code points keeps a multi-byte character whole, but a combining mark becomes an
  // entry of its own.
  for (char32_t c : s.toUcs4()) {
    if (out.size() == kMaxCharacters) break;
    out.push_back(QString::fromUcs4(&c, 1).toStdString());
  }
  return out;
}
}  // namespace

OBJECTSTRINGRING& OBJECTSTRINGRING::INIT(GRAPHICS& context, double x, double y, double radius, double angle,
                                         std::optional<double> arcAlign, std::optional<double> side, std::string text,
                                         std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FRADIUS = radius;
  _FANGLE = angle;
  _CTEXT = std::move(text);
  _WARCALIGN = toWord(arcAlign.value_or(2));
  _WSIDE = toWord(side.value_or(3));
  _WALIGN = toWord(align.value_or(10));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTSTRINGRING::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const std::vector<std::string> chars = characters(_CTEXT);
  const std::size_t n = chars.size();
  if (n == 0 || !g._PFONT) return;
  // Only the horizontal factor is used, so the ring stays circular in pixels even when the axis
  // scales differ.
  const double r = _FRADIUS * g._FFACTORX;
  const LONG d = toPixel(2 * r);
  LONG cx = g.deviceX(_FPOSX), cy = g.deviceY(_FPOSY);
  if (_WALIGN != 10) {
    // The circle's bounding box is placed by the code; the centre lies half the box further.
    g.GETORIGINPOINT(cx, cy, d, d, _WALIGN);
    cx += toPixel(r);
    cy += toPixel(r);
  }
  const double s = _WSIDE == 3 ? 1.0 : -1.0;
  const double b = _WSIDE == 3 ? 0.0 : 180.0;
  std::vector<double> widths(n, 0.0);
  double phi0 = 0.0, h = 0.0;
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    const gdi::FontHandle oldFont = dc->select(g._PFONT);
    const gdi::LogFont logFont = g._PFONT->logFont();
    if (pass == 1) {
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        widths[i] = dc->textExtent(chars[i]).cx;
        // With every width at most r, the arcsine arguments stay within 1, also for the half
        // widths of two neighbours added below.
        if (widths[i] > r) {
          dc->select(oldFont);
          return;
        }
        if (_WARCALIGN != 0) sum += s * GASIN(widths[i] / r);
      }
      if (_WARCALIGN == 2) sum /= 2;
      // Steps back by the part of the text before the angle, then forward to the first character's
      // middle. Three widths of 20 at r = 100, centred on 0 on side 3, give -17.3 + 5.7, so the
      // middles lie near -11.6, 0 and 11.5 degrees.
      phi0 = _FANGLE - sum * kDegreesPerRadian + s * kDegreesPerRadian * GASIN(widths[0] / 2 / r);
      // On the other sides the baseline moves inward by half the height of "A".
      if (_WSIDE != 3) h = dc->textExtent("A").cy / 2.0;
    }
    const COLORREF oldColour = dc->setTextColor(g._NTEXTCOLOR);
    const unsigned oldAlign = dc->setTextAlign(gdi::TA_BASELINE | gdi::TA_LEFT | gdi::TA_NOUPDATECP);
    const int oldMode = dc->setBkMode(gdi::TRANSPARENT);
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    double along = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double half = s * GASIN(widths[i] / 2 / r);
      const double phi = along * kDegreesPerRadian + phi0;
      const double psi = (phi - 90) / kDegreesPerRadian;
      // Tenths of a degree, with one full turn added to a negative value: phi = 30 gives 3300 on
      // side 3 and 1500 on the others.
      LONG e = toPixel((-phi - b) * 10);
      if (e < 0) e += 3600;
      gdi::LogFont turned = logFont;
      turned.escapement = e;
      turned.orientation = e;
      const gdi::FontHandle previous = dc->select(gdi::createFont(turned));
      // The text is anchored at its left end, so the point lies half a character before the
      // middle; the sign of half follows the running direction.
      dc->textOut(toPixel((r - h) * std::cos(psi - half)) + cx, toPixel((r - h) * std::sin(psi - half)) + cy, chars[i]);
      dc->select(previous);
      // Advances from middle to middle; the last character has no neighbour to read.
      if (i + 1 < n) along += s * GASIN((widths[i] / 2 + widths[i + 1] / 2) / r);
    }
    if (oldRop != 0) dc->setRop2(oldRop);
    if (oldMode != 0) dc->setBkMode(oldMode);
    dc->setTextAlign(oldAlign);
    dc->setTextColor(oldColour);
    dc->select(oldFont);
  }
}

OBJECTSTRINGRING& OBJECTSTRINGRING::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
