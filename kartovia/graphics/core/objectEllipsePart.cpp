/*
 * Draws part of an ellipse between two angles as an open arc, a pie or a chord. DRAW builds the
 * pixel box as for a full ellipse, turns each angle into a point on a ray from the centre, and
 * gives box and rays to the drawing call of the chosen kind in both passes.
 */
#include "kartovia/graphics/core/curveObjects.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace gdi = platform::gdi;

OBJECTELLIPSEPART& OBJECTELLIPSEPART::INIT(GRAPHICS& context, double x, double y, double radiusX, double radiusY,
                                           double startAngle, double endAngle, std::optional<double> kind,
                                           std::optional<double> fill, std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FRADIUSX = radiusX;
  _FRADIUSY = radiusY;
  _FSTARTANGLE = startAngle;
  _FENDANGLE = endAngle;
  _WKIND = toWord(kind.value_or(2));
  _WFILL = toWord(fill.value_or(0));
  _WALIGN = toWord(align.value_or(10));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTELLIPSEPART::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const Fill fill = chooseFill(_WFILL == 1, true);
  if (_WFILL == 1 && !fill.filled) _WFILL = 0;
  const LONG rx = g.lengthX(_FRADIUSX), ry = g.lengthY(_FRADIUSY);
  const LONG w = 2 * rx, h = 2 * ry;
  LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  // Must come before the centre is computed, since the box may move here.
  if (_WALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _WALIGN);
  // Radial points far outside the box; compass angles: x grows with the sine, y with the cosine.
  const LONG cx = x + w / 2, cy = y + h / 2;
  // Angles are degrees running clockwise from +y: 0 gives (cx, cy + 1000) and 90 gives (cx + 1000,
  // cy). Only the direction from the centre matters, not the distance.
  const double toRadians = std::numbers::pi / 180.0;
  const gdi::Point start{cx + toPixel(1000 * std::sin(_FSTARTANGLE * toRadians)),
                         cy + toPixel(1000 * std::cos(_FSTARTANGLE * toRadians))};
  const gdi::Point end{cx + toPixel(1000 * std::sin(_FENDANGLE * toRadians)),
                       cy + toPixel(1000 * std::cos(_FENDANGLE * toRadians))};
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, g, fill);
    // The drawing calls run counterclockwise from their first ray to their second, while the
    // angles run clockwise, so the end is passed first. From 0 to 90 the curve goes from the +x
    // ray to the +y ray, which is the wanted quarter. Swapping the two would draw the other three
    // quarters.
    switch (_WKIND) {
      case 0: dc->arc(x, y, x + w, y + h, end.x, end.y, start.x, start.y); break;
      case 2: dc->pie(x, y, x + w, y + h, end.x, end.y, start.x, start.y); break;
      default: dc->chord(x, y, x + w, y + h, end.x, end.y, start.x, start.y); break;
    }
  }
}

OBJECTELLIPSEPART& OBJECTELLIPSEPART::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
