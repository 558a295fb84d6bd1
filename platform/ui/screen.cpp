#include "platform/ui/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace platform::ui {

namespace {
std::optional<ScreenMetrics> gOverride;
std::optional<ScreenResolution> gResolutionOverride;
}

ScreenMetrics screenMetrics() {
  if (gOverride) return *gOverride;
  ScreenMetrics m;
  if (QGuiApplication::instance() == nullptr) return m;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return m;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) primary = screens.front();
  const QRect g = primary->geometry();
  m.primaryX = g.x();
  m.primaryY = g.y();
  m.primaryWidth = g.width();
  m.primaryHeight = g.height();
  const QRect v = primary->virtualGeometry();
  m.virtualWidth = v.width();
  m.virtualHeight = v.height();
  m.monitorCount = static_cast<int>(screens.size());
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (w->isVisible() && w->frameMargins().top() > 0) {
      m.captionHeight = w->frameMargins().top();
      break;
    }
  }
  return m;
}

void setScreenMetricsOverride(std::optional<ScreenMetrics> metrics) { gOverride = metrics; }

ScreenResolution screenResolution() {
  if (gResolutionOverride) return *gResolutionOverride;
  ScreenResolution r;
  if (QGuiApplication::instance() == nullptr) return r;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return r;
  r.widthPixels = primary->geometry().width();
  r.heightPixels = primary->geometry().height();
  const QSizeF mm = primary->physicalSize();
  r.widthMillimetres = mm.width() >= 1 ? qRound(mm.width()) : qRound(r.widthPixels * 25.4 / 96.0);
  r.heightMillimetres = mm.height() >= 1 ? qRound(mm.height()) : qRound(r.heightPixels * 25.4 / 96.0);
  return r;
}

void setScreenResolutionOverride(std::optional<ScreenResolution> resolution) { gResolutionOverride = resolution; }

int monitorWidth() {
  const ScreenMetrics m = screenMetrics();
  return m.monitorCount > 1 ? m.virtualWidth : m.primaryWidth;
}

int monitorHeight() {
  const ScreenMetrics m = screenMetrics();
  return m.monitorCount > 1 ? m.virtualHeight : m.primaryHeight;
}

}  // namespace platform::ui
