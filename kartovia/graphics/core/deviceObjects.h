// Draw objects that do the device-dependent steps of the context: building the back buffer,
// reading the device resolution, copying from the back buffer to the window, reading a pixel.
// A screen window's device context exists only while the window draws a draw object.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

namespace kv {

// Builds the back buffer of a screen window from the window's device context.
class OBJECTREFRESHBMPGEN : public OBJECTSHAPE {
 public:
  OBJECTREFRESHBMPGEN& INIT(GRAPHICS& context);
  void DRAW() override;
};

// Reads the device's pixels per inch into the context.
class OBJECTDEVICEVALUES : public OBJECTSHAPE {
 public:
  OBJECTDEVICEVALUES& INIT(GRAPHICS& context);
  void DRAW() override;
};

// Copies a box of the back buffer (shifted by the scroll offsets) onto the window.
class OBJECTREFRESHBMP : public OBJECTSHAPE {
 public:
  OBJECTREFRESHBMP& INIT(GRAPHICS& context, const BOUNDINGBOX& area);
  void DRAW() override;
  OBJECTREFRESHBMP& DESTROY() override;

  std::optional<BOUNDINGBOX> _OAREA;
};

// Reads the colour of the pixel at a world point: from the back buffer of a screen window, from
// the device's DC otherwise.
class OBJECTPOINTCOLOR : public OBJECTSHAPE {
 public:
  OBJECTPOINTCOLOR& INIT(GRAPHICS& context, double x, double y);
  void DRAW() override;
  OBJECTPOINTCOLOR& DESTROY() override;
  DWORD GETCOLOR() const { return _NCOLOR; }

  double _FPOSX = 0.0, _FPOSY = 0.0;
  DWORD _NCOLOR = 0xFFFFFFFFu;
};

}  // namespace kv
