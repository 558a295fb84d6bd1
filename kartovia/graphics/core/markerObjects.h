// Markers: small symbols of a fixed physical size (typographic points) centred on world points, in
// the context's marker kind, size and line width, line colour and fill colour.
//
// Kinds: 1 a pixel, 2 plus, 3 diagonal cross, 4 star, 5 circle, 6 filled circle, 7 square,
// 8 filled square, 9 horizontal dash, 10 vertical dash, 11 to 14 arrows to +x, -x, +y and -y with
// their tip on the point (single markers only); other kinds draw nothing. Lines leave out their
// end pixel.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <optional>
#include <vector>

namespace kv {

// Half sizes of a marker in pixels, never below 1.
struct MarkerSize {
  LONG rx = 1, ry = 1;  // plus, dashes, circle
  LONG qx = 1, qy = 1;  // diagonals, square
  LONG ax = 1, ay = 1;  // arrow shaft
  LONG bx = 1, by = 1;  // arrow barbs
};
MarkerSize markerSize(double points, DWORD pixelsPerInchX, DWORD pixelsPerInchY);
// The figure of one marker at a device point, its pen and brush selected; kind 1 sets the pixel.
void drawMarkerFigure(platform::gdi::DeviceContext& dc, LONG kind, const MarkerSize& size, LONG x, LONG y,
                      COLORREF pixelColour);
// The brush of a kind: solid for the filled kinds 6 and 8, hollow for the other kinds from 5 on,
// none below.
platform::gdi::BrushHandle markerBrush(LONG kind, COLORREF fillColour);

class OBJECTMARKER : public OBJECTSHAPE {
 public:
  OBJECTMARKER& INIT(GRAPHICS& context, double x, double y);
  void DRAW() override;
  OBJECTMARKER& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0;
};

// One marker at every point, shifted by (shift x, shift y) world units. A point that carries a
// colour sets the colour of its marker and of the following ones; the first point without one
// takes the line colour.
class OBJECTMARKERGROUP : public OBJECTSHAPE {
 public:
  OBJECTMARKERGROUP& INIT(GRAPHICS& context, std::vector<GroupPoint> points, std::optional<double> shiftX = std::nullopt,
                          std::optional<double> shiftY = std::nullopt);
  void DRAW() override;
  OBJECTMARKERGROUP& DESTROY() override;

  std::vector<GroupPoint> _APOINTS;
  double _FSHIFTX = 0.0, _FSHIFTY = 0.0;
};

}  // namespace kv
