/*
 * Draws the same marker at many points, with colours that can change along the way. DRAW converts
 * points and colours once, then walks the list in each pass and selects a new pen when a point
 * brings a colour. It shares the size, brush and figure functions with the single marker.
 */
#include "kartovia/graphics/core/markerObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTMARKERGROUP& OBJECTMARKERGROUP::INIT(GRAPHICS& context, std::vector<GroupPoint> points,
                                           std::optional<double> shiftX, std::optional<double> shiftY) {
  _OCONTEXT = &context;
  _APOINTS = std::move(points);
  _FSHIFTX = shiftX.value_or(0.0);
  _FSHIFTY = shiftY.value_or(0.0);
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTMARKERGROUP::DRAW() {
  // The check for an empty list also protects the access to the first point further down.
  if (_OCONTEXT == nullptr || _APOINTS.empty()) return;
  const GRAPHICS& g = *_OCONTEXT;
  const LONG kind = g._NMARKERSURF;
  // Groups have no arrows.
  if (kind < 1 || kind > 10) return;
  // Device points and RGB colours, once for both passes.
  struct Device {
    LONG x, y;
    std::optional<COLORREF> colour;
  };
  std::vector<Device> points;
  points.reserve(_APOINTS.size());
  for (const GroupPoint& p : _APOINTS)
    points.push_back({g.deviceX(p.x + _FSHIFTX), g.deviceY(p.y + _FSHIFTY), GRAPHICS::resolveColor(p.colour)});
  // Gives the first point a colour in every case, so for kinds other than 1 a pen is selected
  // before the first figure. Colours none, red, none therefore draw in line colour, red, red.
  if (!points.front().colour) points.front().colour = g._NLINECOLOR;
  const MarkerSize size = markerSize(g._FMARKERSIZE, g._NPIXPROINCHX, g._NPIXPROINCHY);
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    const gdi::BrushHandle oldBrush = dc->select(markerBrush(kind, g._NFILLCOLOR));
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    gdi::PenHandle oldPen;
    bool penSelected = false;
    // Starts over in each pass, so the last colour of pass 1 does not carry into pass 2.
    COLORREF colour = g._NLINECOLOR;
    for (const Device& p : points) {
      if (p.colour) {
        colour = *p.colour;
        if (kind != 1) {
          const gdi::PenHandle previous = dc->select(gdi::createPen(gdi::PS_SOLID, g._NMARKERLINEWIDTH, colour));
          // Only the first selection returns the context's own pen; later ones return pens made in
          // this loop. Saving those instead would leave one of them selected at the end.
          if (!penSelected) {
            oldPen = previous;
            penSelected = true;
          }
        }
      }
      // The colour argument matters only for kind 1; the other kinds take theirs from the pen.
      drawMarkerFigure(*dc, kind, size, p.x, p.y, colour);
    }
    if (penSelected) dc->select(oldPen);
    if (oldRop != 0) dc->setRop2(oldRop);
    dc->select(oldBrush);
  }
}

OBJECTMARKERGROUP& OBJECTMARKERGROUP::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APOINTS.clear();
  return *this;
}

}  // namespace kv
