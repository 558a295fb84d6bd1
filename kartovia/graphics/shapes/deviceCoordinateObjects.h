// The draw objects of shapefile records: OBJECTPOLYGONDEV (one ring), OBJECTPOLYGONGROUPDEV
// (several rings as one figure), OBJECTLINEDEV (one polyline) and OBJECTLINEGROUPDEV (several
// polylines in one call). They take points already in the device coordinates of their context
// (the y-up logical coordinates every draw object of the context uses), borrow the creator's
// buffers without copying or freeing them, and draw with one call per pass in the pen, brush,
// colours, fill code and raster mode the context holds when DRAW runs.
//
// Polygons are filled by the fill flag 1 (any other value: outline only) and the fill code as
// every closed figure of the library is (objectShape.h); rings need not be closed, and in a group
// a ring inside another comes out as a hole (alternate filling). Lines use the context's
// geometric pen with its caps and joins and never fill. A part of fewer than two points draws
// nothing of its object, as the platform refuses such a call.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/objectShape.h"

#include "platform/gdi/gdi.h"

namespace kv {

class OBJECTPOLYGONDEV : public OBJECTSHAPE {
 public:
  OBJECTPOLYGONDEV& INIT(GRAPHICS& context, const platform::gdi::Point* points, LONG count, WORD filled = 0);
  void DRAW() override;
  OBJECTPOLYGONDEV& DESTROY() override;

  const platform::gdi::Point* _PPOINTS = nullptr;
  LONG _NPOINTS = 0;
  WORD _WFILLED = 0;
};

class OBJECTPOLYGONGROUPDEV : public OBJECTSHAPE {
 public:
  // The rings lie one after another in the point buffer; partCounts holds each ring's points.
  OBJECTPOLYGONGROUPDEV& INIT(GRAPHICS& context, const platform::gdi::Point* points, const LONG* partCounts,
                              LONG parts, WORD filled = 0);
  void DRAW() override;
  OBJECTPOLYGONGROUPDEV& DESTROY() override;

  const platform::gdi::Point* _PPOINTS = nullptr;
  const LONG* _PPARTCOUNTS = nullptr;
  LONG _NPARTS = 0;
  WORD _WFILLED = 0;
};

class OBJECTLINEDEV : public OBJECTSHAPE {
 public:
  // The fill flag is kept and never used.
  OBJECTLINEDEV& INIT(GRAPHICS& context, const platform::gdi::Point* points, LONG count, WORD filled = 0);
  void DRAW() override;
  OBJECTLINEDEV& DESTROY() override;

  const platform::gdi::Point* _PPOINTS = nullptr;
  LONG _NPOINTS = 0;
  WORD _WFILLED = 0;
};

class OBJECTLINEGROUPDEV : public OBJECTSHAPE {
 public:
  OBJECTLINEGROUPDEV& INIT(GRAPHICS& context, const platform::gdi::Point* points, const DWORD* partCounts,
                           DWORD parts, WORD filled = 0);
  void DRAW() override;
  OBJECTLINEGROUPDEV& DESTROY() override;

  const platform::gdi::Point* _PPOINTS = nullptr;
  const DWORD* _PPARTCOUNTS = nullptr;
  DWORD _NPARTS = 0;
  WORD _WFILLED = 0;
};

}  // namespace kv
