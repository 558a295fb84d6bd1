// GRAPHICS: the painting methods. Each creates one draw object with the context and its
// arguments, has the device draw it and destroys it (immediate mode).
#include "kartovia/graphics/core/canvasObjects.h"
#include "kartovia/graphics/core/curveObjects.h"
#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/markerObjects.h"
#include "kartovia/graphics/core/objectString.h"
#include "kartovia/graphics/core/objectStringRing.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace gdi = platform::gdi;

GRAPHICS& GRAPHICS::PAINTLINE(double x1, double y1, double x2, double y2) {
  return paintObject<OBJECTLINE>(x1, y1, x2, y2);
}

// The point list arrives by value and is moved into the draw object, so a caller that still needs
// its points passes a copy. The optional offsets go on as they are, even when empty.
GRAPHICS& GRAPHICS::PAINTLINEGROUP(PointArray points, std::optional<double> offsetX, std::optional<double> offsetY) {
  return paintObject<OBJECTLINIENGROUP>(std::move(points), offsetX, offsetY);
}

GRAPHICS& GRAPHICS::PAINTPOINT(double x, double y) { return paintObject<OBJECTPOINT>(x, y); }

GRAPHICS& GRAPHICS::PAINTPOINTGROUP(std::vector<GroupPoint> points, std::optional<double> offsetX,
                                    std::optional<double> offsetY) {
  return paintObject<OBJECTPOINTGROUP>(std::move(points), offsetX, offsetY);
}

GRAPHICS& GRAPHICS::PAINTRECTANGLE(double x, double y, double width, double height, std::optional<double> fill,
                                   std::optional<double> align) {
  return paintObject<OBJECTRECTANGLE>(x, y, width, height, fill, align);
}

// Builds the same object as PAINTRECTANGLE, but the second corner takes the places of width and
// height. The fixed code 100.0 goes with that use of the arguments, so the two must change
// together.
GRAPHICS& GRAPHICS::PAINTRECTANGLEALIGNED(double x1, double y1, double x2, double y2, std::optional<double> fill) {
  return paintObject<OBJECTRECTANGLE>(x1, y1, x2, y2, fill, 100.0);
}

GRAPHICS& GRAPHICS::PAINTELLIPSE(double x, double y, double radiusX, double radiusY, std::optional<double> fill,
                                 std::optional<double> align) {
  return paintObject<OBJECTELLIPSE>(x, y, radiusX, radiusY, fill, align);
}

GRAPHICS& GRAPHICS::PAINTPOLYGON(PointArray points, std::optional<double> fill) {
  return paintObject<OBJECTPOLYGON>(std::move(points), fill);
}

GRAPHICS& GRAPHICS::PAINTSTRING(double x, double y, std::string text, std::optional<double> align,
                                std::optional<double> backMode) {
  return paintObject<OBJECTSTRING>(x, y, std::move(text), align, backMode, false);
}

GRAPHICS& GRAPHICS::PAINTRECTANGLEROUNDED(double x, double y, double width, double height, double cornerWidth,
                                          double cornerHeight, std::optional<double> fill,
                                          std::optional<double> align) {
  return paintObject<OBJECTRECTANGLEROUNDED>(x, y, width, height, cornerWidth, cornerHeight, fill, align);
}

// Curve, segment and sector share OBJECTELLIPSEPART and differ in the number after endAngle: 0.0,
// 1.0 and 2.0. The curve takes no fill from its caller and passes 0.0 in that place.
GRAPHICS& GRAPHICS::PAINTELLIPSECURVE(double x, double y, double radiusX, double radiusY, double startAngle,
                                      double endAngle, std::optional<double> align) {
  return paintObject<OBJECTELLIPSEPART>(x, y, radiusX, radiusY, startAngle, endAngle, 0.0, 0.0, align);
}

GRAPHICS& GRAPHICS::PAINTELLIPSESEGMENT(double x, double y, double radiusX, double radiusY, double startAngle,
                                        double endAngle, std::optional<double> fill, std::optional<double> align) {
  return paintObject<OBJECTELLIPSEPART>(x, y, radiusX, radiusY, startAngle, endAngle, 1.0, fill, align);
}

GRAPHICS& GRAPHICS::PAINTELLIPSESECTOR(double x, double y, double radiusX, double radiusY, double startAngle,
                                       double endAngle, std::optional<double> fill, std::optional<double> align) {
  return paintObject<OBJECTELLIPSEPART>(x, y, radiusX, radiusY, startAngle, endAngle, 2.0, fill, align);
}

GRAPHICS& GRAPHICS::PAINTSPLINE(PointArray points, std::optional<double> smoothing) {
  return paintObject<OBJECTSPLINE>(std::move(points), smoothing);
}

GRAPHICS& GRAPHICS::PAINTBEZIER(PointArray points, std::optional<bool> smooth, std::optional<double> fill) {
  return paintObject<OBJECTBEZIER>(std::move(points), smooth, fill);
}

GRAPHICS& GRAPHICS::PAINTERASECANVAS() { return paintObject<OBJECTERASECANVAS>(); }

GRAPHICS& GRAPHICS::PAINTFRAMECANVAS() { return paintObject<OBJECTFRAMECANVAS>(); }

GRAPHICS& GRAPHICS::PAINTERASEAREA(double x, double y, double width, double height, std::optional<double> align) {
  return paintObject<OBJECTERASEAREA>(x, y, width, height, align);
}

GRAPHICS& GRAPHICS::PAINTFLOODFILL(double x, double y) {
  // On device type 1 nothing is drawn, but the context is still returned so that chained calls go
  // on.
  if (GETDEVICETYPE() == 1) return *this;
  return paintObject<OBJECTFILLING>(x, y);
}

GRAPHICS& GRAPHICS::PAINTSAVEDAREA(double x, double y, double width, double height, std::optional<double> align) {
  // The save DC exists only after SETSAVEAREA has stored an area, so without one this call does
  // nothing.
  if (!_PSAVEMEMDC) return *this;
  return paintObject<OBJECTSAVEDAREA>(x, y, width, height, align);
}

// Shared by the three gradient methods. In black-and-white mode the context's background colour is
// white while the object is built and drawn, and the kept colour is put back before returning. The
// arguments are forwarded once on either path, so moved values are not used twice.
template <class Object, class... Args>
GRAPHICS& GRAPHICS::paintGradient(Args&&... args) {
  if (!_LBLACKWHITE) return paintObject<Object>(std::forward<Args>(args)...);
  // Factor 5 on white, without touching the device's background brush.
  const COLORREF background = _NBACKGRCOLOR;
  _NBACKGRCOLOR = gdi::rgb(255, 255, 255);
  paintObject<Object>(std::forward<Args>(args)...);
  _NBACKGRCOLOR = background;
  return *this;
}

GRAPHICS& GRAPHICS::PAINTGRADIENTCANVAS(std::optional<double> factor, std::optional<double> direction) {
  // In black-and-white mode the caller's factor is ignored and 5.0 is used; the direction is
  // passed on in both modes.
  return paintGradient<OBJECTGRADIENTCANVAS>(_LBLACKWHITE ? 5.0 : factor, direction);
}

GRAPHICS& GRAPHICS::PAINTSPOTCANVAS(std::optional<double> factor, std::optional<double> direction) {
  return paintGradient<OBJECTSPOTCANVAS>(_LBLACKWHITE ? 5.0 : factor, direction);
}

GRAPHICS& GRAPHICS::PAINTGRADIENTAREA(double x, double y, double width, double height, std::optional<double> align,
                                      std::optional<double> factor, std::optional<double> direction) {
  return paintGradient<OBJECTGRADIENTAREA>(x, y, width, height, align, _LBLACKWHITE ? 5.0 : factor, direction);
}

GRAPHICS& GRAPHICS::PAINTSTRINGRING(double x, double y, double radius, double angle, std::optional<double> arcAlign,
                                    std::optional<double> side, std::string text, std::optional<double> align) {
  return paintObject<OBJECTSTRINGRING>(x, y, radius, angle, arcAlign, side, std::move(text), align);
}

GRAPHICS& GRAPHICS::PAINTMARKER(double x, double y) { return paintObject<OBJECTMARKER>(x, y); }

GRAPHICS& GRAPHICS::PAINTMARKERGROUP(std::vector<GroupPoint> points, std::optional<double> shiftX,
                                     std::optional<double> shiftY) {
  return paintObject<OBJECTMARKERGROUP>(std::move(points), shiftX, shiftY);
}

namespace {
// The shadow distance in pixels: a negative distance is relative to the font height.
double shadowPixels(double distance, LONG fontPixelHeight) {
  // The result is half the full distance, because shadow and text are each moved by it in opposite
  // directions. With a font height of 30, a distance of -20 gives 20 * 30 / 200 = 3 pixels, so the
  // two lie 6 pixels apart, 20 percent of the height; a distance of 6 also gives 3.
  return distance < 0 ? std::abs(distance) * fontPixelHeight / 200.0 : distance / 2.0;
}

// Where the shadow (or an extruded copy) lies for a distance of d world units on each axis, and
// where the text lies, by the shadow direction code.
struct ShadowPlaces {
  double shadowX, shadowY, textX, textY;
};
// Shadow and text lie opposite each other around (x, y). For (100, 50) with dx and dy of 3,
// direction 2 gives the shadow (97, 47) and the text (103, 53), while a code without a case gives
// (103, 47) and (97, 53). A negative dx and dy swap the two places, which PAINTSTRING3D relies on
// for its later copies.
ShadowPlaces shadowPlaces(double x, double y, double dx, double dy, DWORD direction) {
  switch (direction) {
    case 4:
    case 2: return {x - dx, y - dy, x + dx, y + dy};
    case 5:
    case 1: return {x - dx, y + dy, x + dx, y - dy};
    case 6:
    case 3: return {x + dx, y + dy, x - dx, y - dy};
    default: return {x + dx, y - dy, x - dx, y + dy};
  }
}
}  // namespace

GRAPHICS& GRAPHICS::PAINTSTRINGSHADOW(double x, double y, std::string text, std::optional<double> align) {
  const double d = shadowPixels(_FSHADOWDIST, _NFONTPIXHEIGHT);
  // The distance is in pixels and the coordinates are world units, so it is divided by the factor
  // of each axis.
  const ShadowPlaces at = shadowPlaces(x, y, d / _FFACTORX, d / _FFACTORY, _NSHADOWDIR);
  const COLORREF textColour = _NTEXTCOLOR;
  // OBJECTSTRING is given no colour argument, so the shadow colour is set on the context for the
  // first string and the text colour put back before the second.
  _NTEXTCOLOR = _NSHADOWCOLOR;
  // The shadow comes first so that the text covers it where they overlap. The string is not moved
  // here because the second call still needs it.
  paintObject<OBJECTSTRING>(at.shadowX, at.shadowY, text, align, 10.0, false);
  _NTEXTCOLOR = textColour;
  return paintObject<OBJECTSTRING>(at.textX, at.textY, std::move(text), align, 10.0, false);
}

// The extrusion runs from the shadow's place through (x, y) towards the text's place, all in the
// shadow colour, and the text itself is painted last on top. A distance below a quarter pixel
// gives no copies, only the text.
GRAPHICS& GRAPHICS::PAINTSTRING3D(double x, double y, std::string text, std::optional<double> align) {
  const double d = shadowPixels(_FSHADOWDIST, _NFONTPIXHEIGHT);
  const COLORREF textColour = _NTEXTCOLOR;
  _NTEXTCOLOR = _NSHADOWCOLOR;
  double lastX = -1, lastY = -1;
  // Copies from d down to -d + 0.5 in half pixels, one wherever both whole world coordinates change.
  for (int k = 0;; ++k) {
    // Computed from k rather than by repeated subtraction, so rounding errors do not add up. For d
    // = 2 the values are 2, 1.5 and so on down to -1.5, eight candidates.
    const double v = d - 0.5 * k;
    if (v < -d + 0.5) break;
    const ShadowPlaces at = shadowPlaces(x, y, v / _FFACTORX, v / _FFACTORY, _NSHADOWDIR);
    const double wx = std::floor(at.shadowX), wy = std::floor(at.shadowY);
    // Skips copies that would lie almost on the last painted one. With both factors 1, d = 2, the
    // point (100, 50) and the default direction, v = 2 paints at (102, 48); v = 1.5 gives whole
    // coordinates (101, 48), where only x has changed, and is skipped; v = 1 gives (101, 49) and
    // is painted. Of the eight candidates four remain.
    if (wx != lastX && wy != lastY) {
      paintObject<OBJECTSTRING>(at.shadowX, at.shadowY, text, align, 10.0, false);
      lastX = wx;
      lastY = wy;
    }
  }
  _NTEXTCOLOR = textColour;
  const ShadowPlaces at = shadowPlaces(x, y, d / _FFACTORX, d / _FFACTORY, _NSHADOWDIR);
  return paintObject<OBJECTSTRING>(at.textX, at.textY, std::move(text), align, 10.0, false);
}

GRAPHICS& GRAPHICS::PAINTCONTROL(const CONTROL& control, double form, std::optional<double> fill) {
  // Only device type 0 gets the shape; the other types return before the mapping is touched.
  if (GETDEVICETYPE() != 0) return *this;
  // The whole mapping is kept here and put back at the end. Any return added between the two would
  // leave the context drawing in canvas pixels.
  const LONG originX = _NORIGINX, originY = _NORIGINY, offsetX = _NOFFSETX, offsetY = _NOFFSETY;
  const double factorX = _FFACTORX, factorY = _FFACTORY;
  // World units are canvas pixels for the time of the drawing.
  _NORIGINX = 0;
  _NORIGINY = 0;
  _NOFFSETX = _OORIGIN.X;
  _NOFFSETY = _OORIGIN.Y;
  _FFACTORX = 1.0;
  _FFACTORY = 1.0;
  const DIMENSION size = control.SIZE();
  const POINT origin = control.ORIGIN();
  const double w = size.WIDTH, h = size.HEIGHT;
  // The shift halves in whole pixels, so a control 25 pixels wide has its centre 12 pixels from
  // its left edge.
  const double cx = origin.X + (size.WIDTH >> 1), cy = origin.Y + (size.HEIGHT >> 1);
  const double toRadians = std::numbers::pi / 180.0;
  const double sin45 = std::sin(45 * toRadians), cos30 = std::cos(30 * toRadians);
  // Corners alternate between an outer and an inner radius around the control's centre. For a
  // longer side of 100 the outer radius is 100 * cos 30, about 86.6, and the inner one is 50. Six
  // points make 12 corners, 30 degrees apart, starting with an outer one at (cx, cy + outer).
  auto star = [&](int points) {
    const double outer = std::max(w, h) * cos30, inner = outer / 2 / cos30;
    PointArray vertices;
    const int count = 2 * points;
    const double step = 360.0 / count;
    for (int i = 0; i < count; ++i) {
      const double radius = i % 2 == 0 ? outer : inner;
      vertices.push_back({cx + radius * std::sin(i * step * toRadians), cy + radius * std::cos(i * step * toRadians)});
    }
    PAINTPOLYGON(std::move(vertices), fill);
  };
  // A form without a case paints nothing but still reaches the lines that restore the mapping.
  switch (toPixel(form)) {
    case 0: {
      // The corner size is half the shorter side, and the box grows by r / sin 45 - r on each
      // axis. A control of 100 by 40 gives r = 20 and a box of about 108 by 48.
      const double r = toPixel(std::min(w, h) / 2);
      PAINTRECTANGLEROUNDED(cx, cy, toPixel(w - r + r / sin45), toPixel(h - r + r / sin45), r, r, fill, 10.0);
      break;
    }
    // Dividing the half sides by sin 45 makes the ellipse pass through the corners of the
    // control's rectangle, apart from pixel rounding.
    case 1: PAINTELLIPSE(cx, cy, toPixel((w / 2) / sin45), toPixel((h / 2) / sin45), fill, 10.0); break;
    case 2: {
      // The radius comes from the longer side, so the circle encloses a square of that side.
      const double r = toPixel(std::max(w / 2, h / 2) / sin45);
      PAINTELLIPSE(cx, cy, r, r, fill, 10.0);
      break;
    }
    case 3: star(6); break;
    case 4: star(12); break;
    default: break;
  }
  _NORIGINX = originX;
  _NORIGINY = originY;
  _NOFFSETX = offsetX;
  _NOFFSETY = offsetY;
  _FFACTORX = factorX;
  _FFACTORY = factorY;
  return *this;
}

GRAPHICS& GRAPHICS::SETSAVEAREA(double x, double y, double width, double height, std::optional<double> align) {
  // Without a back buffer there is nothing to copy from, and an area saved earlier stays as it is.
  if (!_PREFRESHMEMDC) return *this;
  // The old area is released before the new one is tried, so when the new bitmap cannot be created
  // no saved area is left and PAINTSAVEDAREA paints nothing.
  if (_PSAVEMEMDC) INTERNFREESAVEDBMP();
  LONG px = deviceX(x), py = deviceY(y);
  const LONG w = lengthX(width), h = lengthY(height);
  const double code = align.value_or(0);
  // With a positive alignment code GETORIGINPOINT adjusts px and py for the area's size; otherwise
  // the converted point is used directly.
  if (code > 0) GETORIGINPOINT(px, py, w, h, code);
  const gdi::BitmapHandle bitmap = gdi::createBitmap(w, h);
  if (!bitmap) return *this;  // nothing to keep: no save area
  _PSAVEMEMDC = gdi::DeviceContext::createCompatible(_PREFRESHMEMDC.get());
  _PSAVEBMP = bitmap;
  // The bitmap must be selected before the copy, since bitBlt writes into the selected one. The
  // bitmap it replaces is kept in _PSAVEBMPOLD.
  _PSAVEBMPOLD = _PSAVEMEMDC->select(_PSAVEBMP);
  _PSAVEMEMDC->bitBlt(0, 0, w, h, _PREFRESHMEMDC.get(), px, py, gdi::SRCCOPY);
  return *this;
}

}  // namespace kv
