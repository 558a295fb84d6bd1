// The basic figures: rectangles, ellipses, polygons, lines, line groups, points, point groups and
// the clip rectangle. Each takes its geometry in world coordinates when it is constructed and
// reads pens, brushes and colours from its context when it is drawn.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <optional>
#include <vector>

namespace kv {

class OBJECTRECTANGLE : public OBJECTSHAPE {
 public:
  // With alignment code 100, (x2, y2) is the opposite corner; otherwise x2 and y2 are the width
  // and the height. Fill flag 1 fills.
  OBJECTRECTANGLE& INIT(GRAPHICS& context, double x1, double y1, double x2, double y2,
                        std::optional<double> fill = std::nullopt, std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTRECTANGLE& DESTROY() override;

  double _FX1 = 0.0, _FY1 = 0.0, _FX2 = 0.0, _FY2 = 0.0;
  WORD _WFILL = 0;
  WORD _WALIGN = 0;
};

class OBJECTELLIPSE : public OBJECTSHAPE {
 public:
  // The default alignment 10 centres the ellipse on (x, y).
  OBJECTELLIPSE& INIT(GRAPHICS& context, double x, double y, double radiusX, double radiusY,
                      std::optional<double> fill = std::nullopt, std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTELLIPSE& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FRADIUSX = 0.0, _FRADIUSY = 0.0;
  DWORD _NFILL = 0;
  DWORD _NALIGN = 10;
};

class OBJECTPOLYGON : public OBJECTSHAPE {
 public:
  OBJECTPOLYGON& INIT(GRAPHICS& context, PointArray points, std::optional<double> fill = std::nullopt);
  void DRAW() override;
  OBJECTPOLYGON& DESTROY() override;

  PointArray _APOINTS;
  WORD _WFILL = 0;
};

class OBJECTLINE : public OBJECTSHAPE {
 public:
  OBJECTLINE& INIT(GRAPHICS& context, double x1, double y1, double x2, double y2);
  void DRAW() override;
  OBJECTLINE& DESTROY() override;

  double _FX1 = 0.0, _FY1 = 0.0, _FX2 = 0.0, _FY2 = 0.0;
};

class OBJECTLINIENGROUP : public OBJECTSHAPE {
 public:
  // Elements with four or more numbers are separate segments, the others vertices of a line.
  OBJECTLINIENGROUP& INIT(GRAPHICS& context, PointArray points, std::optional<double> offsetX = std::nullopt,
                          std::optional<double> offsetY = std::nullopt);
  void DRAW() override;
  OBJECTLINIENGROUP& DESTROY() override;

  PointArray _APOINTS;
  double _FOFFSETX = 0.0, _FOFFSETY = 0.0;
};

class OBJECTPOINT : public OBJECTSHAPE {
 public:
  OBJECTPOINT& INIT(GRAPHICS& context, double x, double y);
  void DRAW() override;
  OBJECTPOINT& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0;
};

class OBJECTPOINTGROUP : public OBJECTSHAPE {
 public:
  // A point without a colour takes the colour of the nearest earlier point that has one, or the
  // line colour.
  OBJECTPOINTGROUP& INIT(GRAPHICS& context, std::vector<GroupPoint> points, std::optional<double> offsetX = std::nullopt,
                         std::optional<double> offsetY = std::nullopt);
  void DRAW() override;
  OBJECTPOINTGROUP& DESTROY() override;

  std::vector<GroupPoint> _APOINTS;
  double _FOFFSETX = 0.0, _FOFFSETY = 0.0;
};

class OBJECTCLIPREGION : public OBJECTSHAPE {
 public:
  // Has the output device draw it at once: the clip is in force as soon as the object exists.
  // Mode 1 takes the box in world units, any other mode in canvas pixels.
  OBJECTCLIPREGION& INIT(GRAPHICS& context, OUTPUTDEVICE& output, double x, double y, double width, double height,
                         std::optional<double> mode = std::nullopt);
  void DRAW() override;
  OBJECTCLIPREGION& DESTROY() override;

  OUTPUTDEVICE* _OOUTPUT = nullptr;
  LONG _NREGX = 0, _NREGY = 0, _NREGWIDTH = 0, _NREGHEIGHT = 0;
  DWORD _NMODE = 0;
};

}  // namespace kv
