// OBJECTFRACTAL: the draw object of GRAPHICS::PAINTFRACTAL. It paints a Mandelbrot or Julia set of
// the quadratic map (fractalIteration.h) into a rectangle of the device, pixel by pixel in one of
// five orders (fractalPixelOrder.h), from the fractal parameter array (fractalParameters.h), which
// it completes in the caller's array. In zoom modes 1 and 3 it searches the picture for the
// block with the most changes of the escape count and stores a zoom rectangle about a block wide
// in the context (_R4TOP ... _R4RIGHT) and in entries 1 to 4; modes 2 and 3 draw that rectangle
// when the context has one (_R4TOP not 0).
//
// Every painted pixel is a 1 x 1 fill of its colour on the device's DC and then on the back
// buffer of a screen window; on a raster DC the pixel is written directly, which fills the same
// pixel with the same colour (a fill ignores the mix mode, as setting a pixel does). Vector DCs
// (printer, metafile) get one solid brush per run of equal colours.
//
// Choices where the rules leave one open:
//  - an area less than 2 pixels wide or high paints nothing and leaves the zoom rectangle and
//    entries 1 to 4 as they are (the plane mapping would divide by zero); the array is still
//    checked and completed;
//  - the device rectangle's pixels are the context's rounding of world products (halves away
//    from zero);
//  - the zoom box height b * h / w is truncated to whole pixels, as are the marker's corners;
//  - an occupancy map that cannot be allocated makes order 4 fall back to order 0.
#pragma once

#include "kartovia/graphics/charts/fractalParameters.h"
#include "kartovia/graphics/core/objectShape.h"

#include "platform/runtime/value.h"

#include <optional>

namespace kv {

namespace fractal {

// The plane window a drawing uses (after the exchange of reversed edges and the zoom rectangle).
struct PlaneWindow {
  float top = 0, bottom = 0, right = 0, left = 0;
};

// The plane coordinate of pixel `index` of `count`: low + (high - low) * (index - 1) / (count - 1),
// each step in single precision. Column 0 lies one step before `low`.
float planeCoordinate(float low, float high, int index, int count);

// Validation steps 5 and 6: the array's window ordered, or the context's zoom rectangle in zoom
// modes 2 and 3 when one is set.
PlaneWindow settlePlaneWindow(const FractalParameters& p, const GRAPHICS& context);

}  // namespace fractal

class OBJECTFRACTAL : public OBJECTSHAPE {
 public:
  // A NIL (or non-array) parameter argument becomes a new array of 22 empty entries; an array is
  // used itself and lengthened to 22 entries when shorter.
  OBJECTFRACTAL& INIT(GRAPHICS& context, double x, double y, double width, double height,
                      std::optional<double> align, const platform::Value& parameters);
  void DRAW() override;
  OBJECTFRACTAL& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  WORD _NALIGN = 0;
  platform::ArrayRef _APARAMETER;
};

}  // namespace kv
