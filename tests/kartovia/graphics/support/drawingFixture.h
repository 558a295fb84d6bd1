// Canvases for drawing tests: a memory bitmap and a screen window with a back buffer, both read
// in world rows (y upward).
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/windows/gMemory.h"
#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include "pixelArt.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

namespace kvtest {

// Rows of an image from world row yTop down to world row yBottom (row y is image row h - 1 - y).
inline std::string worldArt(const QImage& image, int x, int yTop, int width, int yBottom) {
  std::string out;
  for (int y = yTop; y >= yBottom; --y) out += art(image, x, image.height() - 1 - y, width, 1);
  return out;
}

inline QRgb worldPixel(const QImage& image, int x, int y) { return image.pixel(x, image.height() - 1 - y) & 0xFFFFFFu; }

// A white memory bitmap with its context (not painted at INIT).
struct MemoryCanvas {
  MemoryCanvas(int width, int height) {
    device.INIT(2.0, width, height, false);
    image().fill(0xFFFFFFFFu);
  }
  kv::GRAPHICS& g() { return *device._OGRAPHICS; }
  QImage& image() { return *device._PBITMAPDC->image(); }
  platform::gdi::DeviceContext& dc() { return *device._PBITMAPDC; }
  std::string rows(int yTop, int yBottom) { return worldArt(image(), 0, yTop, image().width(), yBottom); }
  QRgb at(int x, int y) { return worldPixel(image(), x, y); }
  kv::GMEMORY device;
};

// A screen window of the given client size; its canvas is set up and clipped as a repaint does.
struct WindowCanvas {
  WindowCanvas(int width, int height, int toolbar = 0) : device(width, height, toolbar) { device.PAINTNEW(); }
  kv::GRAPHICS& g() { return *device._OGRAPHICS; }
  QImage& surface() { return device.surface(); }
  QImage& backBuffer() { return *device._OGRAPHICS->_PREFRESHMEMDC->image(); }
  kv::ScreenSurfaceDevice device;
};

// A printer page of the given size: a vector DC (y upward) over an image, as a printer hands its
// page to draw objects. Counts the draw objects it draws.
class PrinterPage : public kv::OUTPUTDEVICE {
 public:
  PrinterPage(int width, int height) : page_(width, height, QImage::Format_RGB32) {
    page_.fill(0xFFFFFFFFu);
    painter_ = std::make_unique<QPainter>(&page_);
    dc_ = std::make_unique<platform::gdi::DeviceContext>(*painter_, platform::gdi::Size{width, height}, 300, 300);
    dc_->setMapping(platform::gdi::Mapping::yAxisUp(height));
    _NDEVICETYP = 1;
    context.INIT(*this);
  }
  ~PrinterPage() override { context.DESTROY(); }
  using kv::OUTPUTDEVICE::DRAW;
  void DRAW(kv::DRAWOBJECT& object) override {
    ++draws;
    object.SETHANDLE(dc_.get());
    object.DRAW();
    object.SETHANDLE(nullptr);
  }
  kv::BOUNDINGBOX CANVASAREA() const override { return {0, 0, page_.width(), page_.height()}; }
  // The page as printed so far.
  QImage page() {
    painter_->end();
    QImage copy = page_.copy();
    painter_->begin(&page_);
    return copy;
  }

  kv::GRAPHICS context;
  int draws = 0;

 private:
  QImage page_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<platform::gdi::DeviceContext> dc_;
};

inline QRgb rgbOf(platform::gdi::COLORREF c) {
  return qRgb(platform::gdi::redOf(c), platform::gdi::greenOf(c), platform::gdi::blueOf(c)) & 0xFFFFFFu;
}

}  // namespace kvtest
