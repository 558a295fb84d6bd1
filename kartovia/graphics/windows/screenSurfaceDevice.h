// A screen window's client area held in memory: an output device of type 0 whose context keeps a
// back buffer, so that both drawing passes run. Tests draw on it as on a window; a window class
// can show its surface in its paint event.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/outputDevice.h"

#include "platform/gdi/gdi.h"

#include <QImage>

#include <memory>

namespace kv {

// A DC standing in for the screen's: a memory DC with the screen's pixels per inch (96 without a
// GUI application).
std::unique_ptr<platform::gdi::DeviceContext> screenDeviceContext();

class ScreenSurfaceDevice : public OUTPUTDEVICE {
 public:
  // A client area of width x height pixels, of which the top `toolbarHeight` rows hold a toolbar
  // that the window owns. Creates the window's context.
  ScreenSurfaceDevice(int width, int height, int toolbarHeight = 0);
  ~ScreenSurfaceDevice() override;

  // A new client size; the surface is cleared to white. Call PAINTNEW afterwards.
  void resize(int width, int height);
  void setToolbarHeight(int height) { toolbarHeight_ = height; }
  // Shell and scrolling windows keep a toolbar in their canvas.
  void setShellOrScrollWindow(bool on) { shellOrScroll_ = on; }

  // The client area as drawn (pass 1).
  QImage& surface() { return surface_->image(); }
  const QImage& surface() const { return surface_->image(); }
  // The DC this window hands to draw objects.
  platform::gdi::DeviceContext& windowDC() { return *dc_; }

  // As a graphics window repaints: device set-up, a canvas above 10 pixels clipped to the whole
  // canvas, then PAINT.
  ScreenSurfaceDevice& PAINTNEW() override;
  ScreenSurfaceDevice& PAINT() override;

  using OUTPUTDEVICE::DRAW;
  void DRAW(DRAWOBJECT& object) override;
  BOUNDINGBOX CANVASAREA() const override;
  LONG ownToolbarHeight() const override { return toolbarHeight_; }
  // The background also becomes the window DC's text background colour, as in the back buffer.
  void setBackground(const COLOR& colour) override;
  bool isShellOrScrollWindow() const override { return shellOrScroll_; }
  // The client area as shown; the stand-in has no frame, so the whole window is the same.
  platform::gdi::BitmapHandle windowPicture(bool wholeWindow) const override;

  std::unique_ptr<GRAPHICS> _OGRAPHICS;

 private:
  platform::gdi::BitmapHandle surface_;
  std::unique_ptr<platform::gdi::DeviceContext> dc_;
  int toolbarHeight_ = 0;
  bool shellOrScroll_ = false;
};

}  // namespace kv
