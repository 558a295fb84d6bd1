// What a GRAPHICS context needs of its output device and of the objects it draws.
//
// Screen windows (device type 0), GPRINTER (1), GMEMORY (2) and GENHMETAFILE (3) implement
// OUTPUTDEVICE. A device's DRAW hands the draw object the device context of pass 1 and calls the
// object's DRAW:
//   - a screen window: a DC on its client area with the y-up mapping Mapping::yAxisUp(client
//     height), set as the object's HANDLE() while the object draws; the context builds its back
//     buffer (pass 2) from that DC. Keep one DC per window so that a clip region set through the
//     context stays in force in the window as in the back buffer;
//   - a printer: its page DC (a vector DC), y-up over the printable area, as HANDLE();
//   - memory and metafile devices: nothing to hand over, the objects take bitmapDC() or
//     metafileDC(), which must carry the y-up mapping of the canvas.
// setBackground is how GRAPHICS::SETBACKGROUNDCOLOR reaches the device: a window erases with it,
// and devices drawing through their own DC also make it that DC's text background colour, so that
// opaque text looks the same in the window and in the back buffer.
// The device type must be set before the device creates its context: the context reads it while
// it sets itself up.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include "platform/gdi/gdi.h"

#include <span>

namespace kv {

// The windowing library's draw-object base: a device's DRAW gives it the device context to draw
// into.
class DRAWOBJECT {
 public:
  virtual ~DRAWOBJECT() = default;
  DRAWOBJECT& INIT(POINT origin) {
    origin_ = origin;
    return *this;
  }
  virtual DRAWOBJECT& DESTROY() {
    handle_ = nullptr;
    return *this;
  }
  virtual void DRAW() = 0;
  // The device context the device handed over for this draw call; null outside it.
  platform::gdi::DeviceContext* HANDLE() const { return handle_; }
  void SETHANDLE(platform::gdi::DeviceContext* dc) { handle_ = dc; }
  const POINT& ORIGIN() const { return origin_; }

 private:
  POINT origin_;
  platform::gdi::DeviceContext* handle_ = nullptr;
};

class OUTPUTDEVICE {
 public:
  virtual ~OUTPUTDEVICE() = default;

  // 0 screen window, 1 printer, 2 memory bitmap, 3 enhanced metafile.
  LONG _NDEVICETYP = 0;

  // The drawable area of the device in device pixels (origin and size). A window's area includes
  // a toolbar band at its top; the context takes the band off (ownToolbarHeight).
  virtual BOUNDINGBOX CANVASAREA() const = 0;
  // Prepares the device context, hands it to the object and calls its DRAW.
  virtual void DRAW(DRAWOBJECT& object) = 0;
  // Draws each object in order; null entries are skipped. (Overriders add
  // `using OUTPUTDEVICE::DRAW;`.)
  void DRAW(std::span<DRAWOBJECT* const> objects) {
    for (DRAWOBJECT* object : objects)
      if (object != nullptr) DRAW(*object);
  }

  // The memory device's _PBITMAPDC and the metafile device's _PMETAFILEDC.
  virtual platform::gdi::DeviceContext* bitmapDC() const { return nullptr; }
  virtual platform::gdi::DeviceContext* metafileDC() const { return nullptr; }

  // Height of a toolbar that the window owns itself (0 without one). The context subtracts it
  // from the canvas unless the window is a shell or scrolling window.
  virtual LONG ownToolbarHeight() const { return 0; }
  virtual bool isShellOrScrollWindow() const { return false; }

  // The window's background brush, a solid brush of this colour (erasing uses it).
  virtual void setBackground(const COLOR& colour) { background_ = colour; }
  const COLOR& background() const { return background_; }

  // What a screen window shows, top row first: its client area, or with `wholeWindow` the whole
  // window with its frame; null for devices that are no windows or cannot be read. The window
  // savers (SAVEWIN2GIF, SAVEWIN2BMP) take their pictures from here.
  virtual platform::gdi::BitmapHandle windowPicture(bool wholeWindow) const {
    (void)wholeWindow;
    return nullptr;
  }

  // The mouse pointer around a long drawing: showWaitPointer shows the wait pointer and remembers
  // the one shown before, restorePointer puts that one back. Only screen windows have a pointer;
  // the other devices ignore both.
  virtual void showWaitPointer() {}
  virtual void restorePointer() {}

  // A full repaint through the device's context, and the subclass's picture.
  virtual OUTPUTDEVICE& PAINTNEW() { return *this; }
  virtual OUTPUTDEVICE& PAINT() { return *this; }

 private:
  COLOR background_{255, 255, 255};
};

}  // namespace kv
