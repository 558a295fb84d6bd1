#include "kartovia/util/windowplace.h"

#include "platform/ui/controls.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace kv {

namespace ui = platform::ui;

int GETFIRSTMONITORWIDTH() { return ui::screenMetrics().primaryWidth; }
int GETFIRSTMONITORHEIGHT() { return ui::screenMetrics().primaryHeight; }
int GETMONITORWIDTH() { return ui::monitorWidth(); }
int GETMONITORHEIGHT() { return ui::monitorHeight(); }

void FENAUFFENZENTRIEREN(ui::Window& window) {
  const ui::Extent size = window.windowSize();
  const int halfWidth = size.width / 2, halfHeight = size.height / 2;
  int width = GETFIRSTMONITORWIDTH(), height = GETFIRSTMONITORHEIGHT();
  if (const ui::Window* owner = window.owner()) {
    const ui::Extent o = owner->windowSize();
    width = o.width;
    height = o.height;
  }
  const int centreX = width / 2;
  const int centreY = (height - ui::screenMetrics().captionHeight) / 2;
  window.setOrigin(ui::Point{centreX - halfWidth, centreY - halfHeight});
}

void FENZENTRIEREN(ui::Window& window) {
  const ui::Extent size = window.windowSize();
  const ui::ScreenMetrics m = ui::screenMetrics();
  const int x = m.primaryWidth / 2 - size.width / 2;
  const int y = m.primaryHeight / 2 - size.height / 2;
  window.moveOnScreen(m.primaryX + x, m.primaryY + y, size.width, size.height);
}

void FENAUFFENPOSITIONIEREN(ui::Window& window, int x, int y, std::optional<int> width, std::optional<int> height,
                            std::optional<bool> fromTop) {
  const ui::Extent current = window.windowSize();
  int w = width.value_or(current.width), h = height.value_or(current.height);
  int areaWidth = GETMONITORWIDTH(), areaHeight = GETMONITORHEIGHT();
  if (const ui::Window* owner = window.owner()) {
    const ui::Extent c = owner->canvasSize();
    areaWidth = c.width;
    areaHeight = c.height;
  }
  if (fromTop.value_or(false)) y = areaHeight - h - y;
  w = std::min(std::max(w, 100), areaWidth);
  h = std::min(std::max(h, 100), areaHeight);
  x = std::min(std::max(x, 0), areaWidth - w);
  y = std::min(std::max(y, 0), areaHeight - h);
  window.setWindowSize(ui::Extent{w, h});
  window.setOrigin(ui::Point{x, y});
}

void ENABLECAPTIONEXIT(ui::Window* window) {
  if (window != nullptr) window->setCloseBoxEnabled(true);
}

void DISABLECAPTIONEXIT(ui::Window* window) {
  if (window != nullptr) window->setCloseBoxEnabled(false);
}

namespace {

void switchControls(ui::Window& window, std::span<const ui::Control* const> except, bool on) {
  // A copy: enabling may make the window change its controls.
  const std::vector<ui::Control*> controls = window.controls();
  for (ui::Control* c : controls) {
    if (c->kind() == ui::ControlKind::Label || c->kind() == ui::ControlKind::GroupBox) continue;
    if (std::find(except.begin(), except.end(), c) != except.end()) continue;
    if (on) {
      c->enable();
    } else {
      c->disable();
    }
  }
}

}  // namespace

void ENABLEALLACTIVCONTROLS(ui::Window& window, std::span<const ui::Control* const> except) {
  switchControls(window, except, true);
}

void DISABLEALLACTIVCONTROLS(ui::Window& window, std::span<const ui::Control* const> except) {
  switchControls(window, except, false);
}

}  // namespace kv
