/*
 * Computes marker sizes, draws the figure of each marker kind, and implements the single marker.
 * markerSize turns a size in points into pixel half sizes, markerBrush picks the brush, and
 * drawMarkerFigure draws with whatever pen and brush the caller has selected. OBJECTMARKER::DRAW
 * joins them: it sets up the context, draws the figure and restores the context in each pass.
 */
#include "kartovia/graphics/core/markerObjects.h"

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;

MarkerSize markerSize(double points, DWORD pixelsPerInchX, DWORD pixelsPerInchY) {
  // There are 72 points to an inch: 12 points at 96 pixels per inch give 96 * 6 / 72 = 8. Before
  // toPixel the diagonal is then 5.66, the shaft 16 and the barb 11.3.
  const double rx = pixelsPerInchX * (points / 2) / 72, ry = pixelsPerInchY * (points / 2) / 72;
  auto atLeast1 = [](double v) { return std::max<LONG>(toPixel(v), 1); };
  MarkerSize s;
  s.rx = atLeast1(rx);
  s.ry = atLeast1(ry);
  // 0.707 is about the cosine of 45 degrees, which makes the diagonals as long as the straight
  // strokes. It is applied to the unrounded value, so rounding errors do not add up.
  s.qx = atLeast1(0.707 * rx);
  s.qy = atLeast1(0.707 * ry);
  s.ax = atLeast1(2 * rx);
  s.ay = atLeast1(2 * ry);
  s.bx = atLeast1(2 * 0.707 * rx);
  s.by = atLeast1(2 * 0.707 * ry);
  return s;
}

namespace {
void line(gdi::DeviceContext& dc, LONG x1, LONG y1, LONG x2, LONG y2) {
  dc.moveTo(x1, y1);
  dc.lineTo(x2, y2);
}
}  // namespace

void drawMarkerFigure(gdi::DeviceContext& dc, LONG kind, const MarkerSize& s, LONG x, LONG y, COLORREF pixelColour) {
  switch (kind) {
    case 1: dc.setPixel(x, y, pixelColour); break;
    case 2:
    case 4:
      line(dc, x - s.rx, y, x + s.rx, y);
      line(dc, x, y - s.ry, x, y + s.ry);
      // The star is the plus followed by the diagonal cross, so only kind 2 stops here.
      if (kind == 2) break;
      [[fallthrough]];
    case 3:
      line(dc, x - s.qx, y + s.qy, x + s.qx, y - s.qy);
      line(dc, x + s.qx, y + s.qy, x - s.qx, y - s.qy);
      break;
    case 5:
    case 6: dc.ellipse(x - s.rx, y - s.ry, x + s.rx, y + s.ry); break;
    case 7:
    // The extra pixel makes up for the edge that a rectangle leaves out: a half size of 6 covers
    // 13 columns and 13 rows centred on the point.
    case 8: dc.rectangle(x - s.qx, y - s.qy - 1, x + s.qx + 1, y + s.qy); break;
    case 9: line(dc, x - s.rx, y, x + s.rx, y); break;
    case 10: line(dc, x, y - s.ry, x, y + s.ry); break;
    case 11:
      // The arrow lines start at the tip, so the pixel they leave out is at the tail and the point
      // itself is drawn.
      line(dc, x, y, x - s.bx, y + s.by);
      line(dc, x, y, x - s.bx, y - s.by);
      line(dc, x, y, x - s.ax, y);
      break;
    case 12:
      line(dc, x, y, x + s.bx, y + s.by);
      line(dc, x, y, x + s.bx, y - s.by);
      line(dc, x, y, x + s.ax, y);
      break;
    case 13:
      line(dc, x, y, x - s.bx, y - s.by);
      line(dc, x, y, x + s.bx, y - s.by);
      line(dc, x, y, x, y - s.ay);
      break;
    case 14:
      line(dc, x, y, x - s.bx, y + s.by);
      line(dc, x, y, x + s.bx, y + s.by);
      line(dc, x, y, x, y + s.ay);
      break;
    default: break;
  }
}

gdi::BrushHandle markerBrush(LONG kind, COLORREF fillColour) {
  // Tested first, because 6 and 8 would also pass the next test.
  if (kind == 6 || kind == 8) return gdi::createSolidBrush(fillColour);
  if (kind >= 5) return gdi::stockNullBrush();
  return nullptr;
}

OBJECTMARKER& OBJECTMARKER::INIT(GRAPHICS& context, double x, double y) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTMARKER::DRAW() {
  if (_OCONTEXT == nullptr) return;
  const GRAPHICS& g = *_OCONTEXT;
  const LONG kind = g._NMARKERSURF;
  if (kind < 1 || kind > 14) return;
  const LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  const MarkerSize size = markerSize(g._FMARKERSIZE, g._NPIXPROINCHX, g._NPIXPROINCHY);
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    const gdi::BrushHandle oldBrush = dc->select(markerBrush(kind, g._NFILLCOLOR));
    // Kind 1 needs no pen, as its pixel is set directly in the line colour.
    const gdi::PenHandle oldPen =
        kind != 1 ? dc->select(gdi::createPen(gdi::PS_SOLID, g._NMARKERLINEWIDTH, g._NLINECOLOR)) : nullptr;
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    drawMarkerFigure(*dc, kind, size, x, y, g._NLINECOLOR);
    if (oldRop != 0) dc->setRop2(oldRop);
    dc->select(oldPen);
    dc->select(oldBrush);
  }
}

OBJECTMARKER& OBJECTMARKER::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
