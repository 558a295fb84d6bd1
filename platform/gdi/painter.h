// Private to platform/gdi: one QPainter session per drawing call.
#pragma once

#include "platform/gdi/gdi.h"

#include <QBrush>
#include <QFont>
#include <QPainter>

#include <optional>

namespace platform::gdi {

// A painter on the DC's surface in device coordinates, clipped to the DC's clip region, without
// antialiasing. On a vector DC it is the DC's own painter, saved on entry and restored on exit.
class DeviceContext::Painter {
 public:
  explicit Painter(DeviceContext& dc);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  explicit operator bool() const { return p_ != nullptr; }
  QPainter* operator->() { return p_; }

 private:
  DeviceContext& dc_;
  std::optional<QPainter> own_;
  QPainter* p_ = nullptr;
};

// The Qt brush for a GDI brush: hatch gaps in the background colour when the background mode
// is OPAQUE, transparent otherwise.
QBrush qbrushFor(const Brush& brush, int bkMode, COLORREF bkColor);

// The average character width GDI reports for a font, in pixels (see objects.cpp).
double gdiAverageCharWidth(const QFont& font);

}  // namespace platform::gdi
