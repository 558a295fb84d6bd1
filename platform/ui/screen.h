// Sizes of the screens the windows are placed on.
//
// Read from Qt's screens (needs a QGuiApplication; all zero without one). Tests fix the figures
// with setScreenMetricsOverride(), which every placement function and every window origin
// conversion then uses.
#pragma once

#include <optional>

namespace platform::ui {

struct ScreenMetrics {
  // The primary screen, in global pixels (y downward).
  int primaryX = 0;
  int primaryY = 0;
  int primaryWidth = 0;
  int primaryHeight = 0;
  // The box round all screens.
  int virtualWidth = 0;
  int virtualHeight = 0;
  int monitorCount = 0;
  // Height of a window caption: what the window manager puts above a shown top-level window
  // (0 while none is shown or on a platform without decorations).
  int captionHeight = 0;
  friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

ScreenMetrics screenMetrics();
void setScreenMetricsOverride(std::optional<ScreenMetrics> metrics);

// The primary screen's size in pixels and in millimetres (a device context's HORZRES, VERTRES,
// HORZSIZE and VERTSIZE): 96 pixels per inch when the screen reports no physical size, all zero
// without a QGuiApplication. Tests fix the figures with setScreenResolutionOverride().
struct ScreenResolution {
  int widthPixels = 0;
  int heightPixels = 0;
  int widthMillimetres = 0;
  int heightMillimetres = 0;
  friend bool operator==(const ScreenResolution&, const ScreenResolution&) = default;
};

ScreenResolution screenResolution();
void setScreenResolutionOverride(std::optional<ScreenResolution> resolution);

// The width and height the windows may use: the box round all screens when more than one
// monitor is attached, else the primary screen.
int monitorWidth();
int monitorHeight();

}  // namespace platform::ui
