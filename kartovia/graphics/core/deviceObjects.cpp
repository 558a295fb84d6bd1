/*
 * Each draw object here takes its context in INIT and works in DRAW through the DC that
 * SELECTDRAWDC gives; without a context or a DC, DRAW changes nothing. OBJECTREFRESHBMPGEN leaves
 * the back buffer in the context and OBJECTREFRESHBMP copies from it to the window, so the buffer
 * must be built first. The other two read from the device, into the context or into the object
 * itself.
 */
#include "kartovia/graphics/core/deviceObjects.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTREFRESHBMPGEN& OBJECTREFRESHBMPGEN::INIT(GRAPHICS& context) {
  _OCONTEXT = &context;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTREFRESHBMPGEN::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  gdi::DeviceContext* dc = SELECTDRAWDC(1);
  if (dc == nullptr) return;
  const LONG w = g._ODIM.WIDTH, h = g._ODIM.HEIGHT;
  const LONG ox = g._OORIGIN.X, oy = g._OORIGIN.Y, t = g._NTOPSPACE;
  g._PREFRESHMEMDC = gdi::DeviceContext::createCompatible(dc);
  // y upward; logical y = t is bitmap row h - 1, as in the window's own DC.
  g._PREFRESHMEMDC->setMapping(gdi::Mapping::yAxisUp(h, t));
  g._PREFRESHBMP = gdi::createBitmap(ox + w, oy + h + t);
  // The call returns the bitmap it replaces, which the context keeps beside the new one.
  g._PREFRESHBMPOLD = g._PREFRESHMEMDC->select(g._PREFRESHBMP);
  g._PREFRESHMEMDC->fillRect(gdi::Rect{ox, oy - 1, w, h}, gdi::createSolidBrush(g._NBACKGRCOLOR));
}

OBJECTDEVICEVALUES& OBJECTDEVICEVALUES::INIT(GRAPHICS& context) {
  _OCONTEXT = &context;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTDEVICEVALUES::DRAW() {
  if (_OCONTEXT == nullptr) return;
  gdi::DeviceContext* dc = SELECTDRAWDC(1);
  if (dc == nullptr) return;
  _OCONTEXT->_NPIXPROINCHX = static_cast<DWORD>(dc->deviceCaps(gdi::LOGPIXELSX));
  _OCONTEXT->_NPIXPROINCHY = static_cast<DWORD>(dc->deviceCaps(gdi::LOGPIXELSY));
}

OBJECTREFRESHBMP& OBJECTREFRESHBMP::INIT(GRAPHICS& context, const BOUNDINGBOX& area) {
  _OCONTEXT = &context;
  _OAREA = area;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTREFRESHBMP::DRAW() {
  if (_OCONTEXT == nullptr || !_OAREA) return;
  GRAPHICS& g = *_OCONTEXT;
  gdi::DeviceContext* dc = SELECTDRAWDC(1);
  if (dc == nullptr || !g._PREFRESHMEMDC) return;
  const LONG x = _OAREA->Left, y = _OAREA->Bottom - 1, w = _OAREA->Width, h = _OAREA->Height;
  // An empty box copies nothing. The scroll offsets move only the source: with _NSCROLLOFFSX 40,
  // window x 10 is taken from buffer x 50.
  if (w > 0 && h > 0)
    dc->bitBlt(x, y, w, h, g._PREFRESHMEMDC.get(), x + g._NSCROLLOFFSX, y + g._NSCROLLOFFSY, gdi::SRCCOPY);
}

OBJECTREFRESHBMP& OBJECTREFRESHBMP::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _OAREA.reset();
  return *this;
}

OBJECTPOINTCOLOR& OBJECTPOINTCOLOR::INIT(GRAPHICS& context, double x, double y) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  // Drops the colour of an earlier read; the value stays if DRAW gets no DC.
  _NCOLOR = 0xFFFFFFFFu;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTPOINTCOLOR::DRAW() {
  if (_OCONTEXT == nullptr || _OCONTEXT->_ODEVICE == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  // Device type 0 is the screen window, read through DC 2, its back buffer.
  gdi::DeviceContext* dc = SELECTDRAWDC(g._ODEVICE->_NDEVICETYP == 0 ? 2 : 1);
  if (dc != nullptr) _NCOLOR = dc->getPixel(x, y);
}

OBJECTPOINTCOLOR& OBJECTPOINTCOLOR::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

}  // namespace kv
