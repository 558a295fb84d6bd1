#include "kartovia/graphics/windows/gSplitWindow.h"

#include "kartovia/graphics/core/graphicsFunctions.h"
#include "kartovia/graphics/windows/gDataWindow.h"

namespace kv {

namespace ui = platform::ui;

GSPLITWINDOW::GSPLITWINDOW(ui::Window* owner, std::optional<bool> firstOption, std::optional<bool> secondOption,
                           std::optional<double> alignment)
    : ui::SplitWindow(owner, firstOption.value_or(true), secondOption.value_or(true),
                      alignment ? toPixel(*alignment) : 2) {
  _LRESIZEAKTIV = false;
}

GSPLITWINDOW& GSPLITWINDOW::SHOW() {
  showWindow();
  const ui::Extent layout = LAYOUT();
  _WPANECOUNT = toWord(static_cast<double>(layout.width) * layout.height);
  for (int n = 1; n <= _WPANECOUNT; ++n)
    if (auto* form = dynamic_cast<GDATAWINDOW*>(GETPANECLIENT(n))) form->showWindow();
  return *this;
}

GSPLITWINDOW& GSPLITWINDOW::RESIZE() {
  if (!_LRESIZEAKTIV) layoutPanes();
  return *this;
}

GSPLITWINDOW& GSPLITWINDOW::DESTROY() {
  hideWindow();
  return *this;
}

void GSPLITWINDOW::onSizing() { _LRESIZEAKTIV = true; }

void GSPLITWINDOW::onExitSizeMove() {
  if (!_LRESIZEAKTIV) return;
  _LRESIZEAKTIV = false;
  // The size message the window sends itself: the panes are laid out once.
  RESIZE();
  repaintPanes(false);
}

void GSPLITWINDOW::onSplitBarReleased() { repaintPanes(true); }

void GSPLITWINDOW::repaintPanes(bool forms) {
  for (int n = 1; n <= _WPANECOUNT; ++n) {
    GraphicsWindowBase* pane = asGraphicsWindow(GETPANECLIENT(n));
    if (pane == nullptr) continue;
    if (!forms && dynamic_cast<GDATAWINDOW*>(pane) != nullptr) continue;
    pane->REPAINT();
  }
}

}  // namespace kv
