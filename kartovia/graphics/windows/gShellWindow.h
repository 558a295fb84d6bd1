// GSHELLWINDOW: the graphics library's MDI frame. A top-level graphics window whose canvas holds
// the MDI client (and a tool bar above it, when one is set); the context's device is the shell,
// and its canvas is the client area behind the MDI children. The client's viewport is painted from
// the context's back buffer by SHELLWINPROC, an event filter installed on it: a paint copies the
// back buffer (or repaints in full after a size change) unless a live resize runs, and the client
// never erases or paints its own background.
//
// The graphics-window protocol (graphicsWindow.h) with these changes: PAINTNEW paints nothing,
// asks no child and repaints no tool bar while the shell is minimised or hidden; a live resize is
// passed on to the maximised graphics children (their onSizing and onExitSizeMove), and a restore
// or maximise makes every graphics child repaint once. The context's background is colour 7.
#pragma once

#include "kartovia/graphics/windows/graphicsWindow.h"

#include "platform/ui/bars.h"
#include "platform/ui/containers.h"

#include <vector>

class QMdiSubWindow;

namespace kv {

class GSHELLWINDOW : public GraphicsWindowBase {
 public:
  explicit GSHELLWINDOW(platform::ui::Window* owner = nullptr);
  ~GSHELLWINDOW() override;

  // The MDI client and its children.
  platform::ui::MdiClient& mdiClient() { return *client_; }
  // Takes a window in as an MDI child (its owner should be the shell).
  QMdiSubWindow* addChild(platform::ui::Window& child) { return client_->addChild(child); }
  std::vector<platform::ui::Window*> GETALLCHILDREN() const { return client_->childWindows(); }
  bool ISZOOMED(const platform::ui::Window& child) const { return client_->isZoomed(child); }

  // The tool bar above the client (null without one). The shell takes the bar over.
  platform::ui::ToolBar* TOOLBAR() const { return toolBar_; }
  void setToolBar(platform::ui::ToolBar* toolBar);

  GSHELLWINDOW& PAINTNEW() override;
  // Restores the whole client area from the back buffer, or repaints in full after a size change.
  GSHELLWINDOW& INTERNREFRESH();

  void onSizing() override;
  void onExitSizeMove() override;
  void onRestoreOrMaximize() override;

 protected:
  platform::ui::Extent clientExtent() const override;
  QWidget& screenWidget() override;
  // SHELLWINPROC: the paints and erases of the client's viewport.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The graphics windows among the MDI children, maximised ones only when asked.
  std::vector<GraphicsWindowBase*> graphicsChildren(bool maximisedOnly) const;

  platform::ui::MdiClient* client_ = nullptr;
  platform::ui::ToolBar* toolBar_ = nullptr;
};

}  // namespace kv
