// Canvases for drawing tests: a memory bitmap and a screen window with a back buffer, both read
// in world rows (y upward).
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/windows/gMemory.h"
#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include "pixelArt.h"

#include <QImage>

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

}  // namespace kvtest
