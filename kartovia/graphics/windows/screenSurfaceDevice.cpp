#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kv {

namespace gdi = platform::gdi;

std::unique_ptr<gdi::DeviceContext> screenDeviceContext() {
  int dpiX = 96, dpiY = 96;
  if (QGuiApplication::instance() != nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      dpiX = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
      dpiY = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    }
  }
  return std::make_unique<gdi::DeviceContext>(dpiX, dpiY);
}

ScreenSurfaceDevice::ScreenSurfaceDevice(int width, int height, int toolbarHeight) : toolbarHeight_(toolbarHeight) {
  resize(width, height);
  _NDEVICETYP = 0;
  _OGRAPHICS = std::make_unique<GRAPHICS>();
  _OGRAPHICS->INIT(*this);
}

ScreenSurfaceDevice::~ScreenSurfaceDevice() {
  if (_OGRAPHICS) _OGRAPHICS->DESTROY();
}

void ScreenSurfaceDevice::resize(int width, int height) {
  surface_ = gdi::createBitmap(std::max(width, 1), std::max(height, 1));
  surface_->image().fill(0xFFFFFFFFu);
  const std::unique_ptr<gdi::DeviceContext> screen = screenDeviceContext();
  dc_ = std::make_unique<gdi::DeviceContext>(surface_, screen->deviceCaps(gdi::LOGPIXELSX),
                                             screen->deviceCaps(gdi::LOGPIXELSY));
  // The window's own coordinates: y upward from the bottom of the client area.
  dc_->setMapping(gdi::Mapping::yAxisUp(surface_->height()));
  dc_->setBkColor(GRAPHICS::CHANGECOLOR2RGB(background()));
}

void ScreenSurfaceDevice::setBackground(const COLOR& colour) {
  OUTPUTDEVICE::setBackground(colour);
  dc_->setBkColor(GRAPHICS::CHANGECOLOR2RGB(colour));
}

BOUNDINGBOX ScreenSurfaceDevice::CANVASAREA() const {
  return BOUNDINGBOX{0, 0, surface_->width(), surface_->height()};
}

void ScreenSurfaceDevice::DRAW(DRAWOBJECT& object) {
  object.SETHANDLE(dc_.get());
  object.DRAW();
  object.SETHANDLE(nullptr);
}

ScreenSurfaceDevice& ScreenSurfaceDevice::PAINTNEW() {
  if (!_OGRAPHICS) return *this;
  _OGRAPHICS->INTERNSETDEVPAR();
  if (_OGRAPHICS->GETDEVICEWIDTH() <= 10 || _OGRAPHICS->GETDEVICEHEIGHT() <= 10) return *this;
  _OGRAPHICS->SETCLIPREGION(0, 0, _OGRAPHICS->GETDEVICEWIDTH(), _OGRAPHICS->GETDEVICEHEIGHT(), 0);
  PAINT();
  return *this;
}

ScreenSurfaceDevice& ScreenSurfaceDevice::PAINT() { return *this; }

gdi::BitmapHandle ScreenSurfaceDevice::windowPicture(bool) const { return gdi::bitmapFromImage(surface_->image()); }

}  // namespace kv
