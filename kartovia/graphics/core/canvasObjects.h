// Draw objects that work on the canvas as a whole or on a plain box of it: the linear and the spot
// gradients that form the windows' backgrounds, erasing, the canvas frame, gradient and erased
// areas, the saved area painted back and the flood fill.
//
// Canvas rectangle: x0 = X of _OORIGIN, y0 = Y of _OORIGIN - 1, W x H = _ODIM; boxes are handed
// to the device context as they are given here, so a rectangle (x0, y0, x0 + W, y0 + H) covers
// exactly the canvas of the y-up DC.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <optional>

namespace kv {

// The step between bands of the gradients: 5 - 0.4 f up to f = 10, then 1 - 0.09 (f - 10); the
// end colour is reached after spread x steps (never for a spread above 1).
double gradientSpread(double factor);

// The colour of one gradient step. A channel stays once it has reached its end value or when start
// and end are equal; otherwise it moves to start + round((end - start) x t).
struct GradientColour {
  GradientColour(COLORREF start, COLORREF end);
  // Advances to the fraction t of the way from start to end; returns the new colour.
  COLORREF step(double t);
  COLORREF current() const;

  int start[3];
  int end[3];
  int now[3];
};

// The linear gradient of the whole canvas: directions 0 from the top, 1 from the bottom, 2 from the
// right, 3 from the left edge (other codes as 0); a factor below 0.1 erases the canvas.
class OBJECTGRADIENTCANVAS : public OBJECTSHAPE {
 public:
  OBJECTGRADIENTCANVAS& INIT(GRAPHICS& context, std::optional<double> factor = std::nullopt,
                             std::optional<double> direction = std::nullopt);
  void DRAW() override;
  OBJECTGRADIENTCANVAS& DESTROY() override;

  WORD _WDIRECTION = 0;
  double _FFACTOR = 6.0;
};

// The canvas filled with the background colour.
class OBJECTERASECANVAS : public OBJECTSHAPE {
 public:
  OBJECTERASECANVAS& INIT(GRAPHICS& context);
  void DRAW() override;
  OBJECTERASECANVAS& DESTROY() override;
};

// The canvas outline in the context's pen (the printer's substitute for the gradient).
class OBJECTFRAMECANVAS : public OBJECTSHAPE {
 public:
  OBJECTFRAMECANVAS& INIT(GRAPHICS& context);
  void DRAW() override;
  OBJECTFRAMECANVAS& DESTROY() override;
};

// A world box filled with the background colour; its right column and its lowest row stay (a box
// 1 wide or 1 high fills nothing).
class OBJECTERASEAREA : public OBJECTSHAPE {
 public:
  OBJECTERASEAREA& INIT(GRAPHICS& context, double x, double y, double width, double height,
                        std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTERASEAREA& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  WORD _WALIGN = 0;
};

// The save area (GRAPHICS::SETSAVEAREA) painted back into a world box with the same placement.
class OBJECTSAVEDAREA : public OBJECTSHAPE {
 public:
  OBJECTSAVEDAREA& INIT(GRAPHICS& context, double x, double y, double width, double height,
                        std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTSAVEDAREA& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  WORD _WALIGN = 0;
};

// Flood fill of the connected area of the seed pixel's colour with the context's fill. A screen
// window fills its back buffer and then shows the whole canvas from it.
class OBJECTFILLING : public OBJECTSHAPE {
 public:
  OBJECTFILLING& INIT(GRAPHICS& context, double x, double y);
  void DRAW() override;
  OBJECTFILLING& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0;
};

// A world box showing the part of the canvas gradient (laid over the whole canvas) that falls on
// it; directions as the canvas gradient, other codes run like 2 over the canvas height. The table's
// bounds are inclusive: a box h high receives h + 1 bands.
class OBJECTGRADIENTAREA : public OBJECTSHAPE {
 public:
  OBJECTGRADIENTAREA& INIT(GRAPHICS& context, double x, double y, double width, double height,
                           std::optional<double> align = std::nullopt, std::optional<double> factor = std::nullopt,
                           std::optional<double> direction = std::nullopt);
  void DRAW() override;
  OBJECTGRADIENTAREA& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  double _FFACTOR = 6.0;
  WORD _WDIRECTION = 0;
  WORD _WALIGN = 0;
};

// The spot canvas, every window's background: a gradient whose lines of equal colour are quarter
// ellipses round one corner (direction 7 and above the upper left, 4 the upper right, 6 the lower
// left, 5 the lower right). Directions 0 to 3 paint the linear canvas gradient, a factor below 0.1
// erases the canvas. Painted from one colour strip twice the canvas width, one copy per row.
class OBJECTSPOTCANVAS : public OBJECTSHAPE {
 public:
  OBJECTSPOTCANVAS& INIT(GRAPHICS& context, std::optional<double> factor = std::nullopt,
                         std::optional<double> direction = std::nullopt);
  void DRAW() override;
  OBJECTSPOTCANVAS& DESTROY() override;

  WORD _WDIRECTION = 7;
  double _FFACTOR = 6.0;
};

}  // namespace kv
