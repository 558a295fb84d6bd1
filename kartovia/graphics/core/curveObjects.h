// Curved figures: parts of ellipses, rounded rectangles, the smoothing spline and Bezier chains.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <array>
#include <optional>
#include <vector>

namespace kv {

// An arc (kind 0), pie (2) or chord (any other kind) of an ellipse between two compass angles
// (degrees; 0 points up, 90 to the right), drawn from the end angle's radial anticlockwise to the
// start angle's. The default alignment 10 centres the ellipse on the point.
class OBJECTELLIPSEPART : public OBJECTSHAPE {
 public:
  OBJECTELLIPSEPART& INIT(GRAPHICS& context, double x, double y, double radiusX, double radiusY, double startAngle,
                          double endAngle, std::optional<double> kind = std::nullopt,
                          std::optional<double> fill = std::nullopt, std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTELLIPSEPART& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FRADIUSX = 0.0, _FRADIUSY = 0.0;
  double _FSTARTANGLE = 0.0, _FENDANGLE = 0.0;
  WORD _WKIND = 2;
  WORD _WFILL = 0;
  WORD _WALIGN = 10;
};

// A rectangle with rounded corners; (x, y) is its lower-left corner by default.
class OBJECTRECTANGLEROUNDED : public OBJECTSHAPE {
 public:
  OBJECTRECTANGLEROUNDED& INIT(GRAPHICS& context, double x, double y, double width, double height, double cornerWidth,
                               double cornerHeight, std::optional<double> fill = std::nullopt,
                               std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTRECTANGLEROUNDED& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0, _FCORNERWIDTH = 0.0, _FCORNERHEIGHT = 0.0;
  WORD _WFILL = 0;
  WORD _WALIGN = 0;
};

// A cubic spline through world points {x, y} or {x, y, weight}, computed in device pixels and drawn
// one segment per pixel column. Smoothing value S: at most 0.00001 the interpolating natural
// spline, above it the weighted smoothing spline whose residual sum reaches S (secant iteration on
// the smoothing parameter), below -0.00001 the polyline; -1 stands for 10000. Weights (default
// 30) are standard deviations in pixels. The device x of the points must rise strictly from above
// 0; the first point that does not ends the series.
class OBJECTSPLINE : public OBJECTSHAPE {
 public:
  OBJECTSPLINE& INIT(GRAPHICS& context, PointArray points, std::optional<double> smoothing = std::nullopt);
  void DRAW() override;
  OBJECTSPLINE& DESTROY() override;

  // Fills _AA to _AD from _AX, _AY, _AWEIGHT, _NCOUNT and _FSMOOTH.
  void CALCULATESPLINE();
  void INITSPLINE();
  void SUBSTITUTION(double p);
  // Device y of the spline at device x.
  LONG GETCOORDINATE(double x) const;
  // Converts the points and computes the coefficients as DRAW does, without drawing; false when
  // fewer than two points are usable.
  bool prepare();

  double _FSMOOTH = 0.0;
  LONG _NCOUNT = 0;
  PointArray _APOINTS;
  // 1-based work arrays (element 0 unused), as the algorithm numbers them.
  std::vector<double> _AX, _AY, _AWEIGHT, _AA, _AB, _AC, _AD;
  std::vector<std::array<double, 8>> _AWORK;  // columns 1 to 7
  // The weighted residual sum of the last smoothing fit, and the number of secant steps it took.
  double _FRESIDUALSUM = 0.0;
  int _NITERATIONS = 0;
};

// A chain of cubic Bezier segments through 3k + 1 world points (trailing points that complete no
// segment are left out), optionally with smooth joins (each join's next control point mirrors the
// previous one; a closed chain is also smooth at its start) and optionally filled as a closed path.
class OBJECTBEZIER : public OBJECTSHAPE {
 public:
  OBJECTBEZIER& INIT(GRAPHICS& context, PointArray points, std::optional<bool> smooth = std::nullopt,
                     std::optional<double> fill = std::nullopt);
  void DRAW() override;
  OBJECTBEZIER& DESTROY() override;
  // The device points DRAW hands to the device context; empty for fewer than four points.
  std::vector<platform::gdi::Point> devicePoints() const;

  PointArray _APOINTS;
  WORD _WFILL = 0;
  bool _LSMOOTH = false;
};

}  // namespace kv
