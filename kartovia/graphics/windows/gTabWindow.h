// GTABWINDOW: a child window holding a tab control whose pages are windows, and which times the
// layout and repaint of its graphics pages: nothing while the user drags its frame, one layout and
// repaint when the drag ends; a graphics form page (GDATAWINDOW) is fitted into the control's
// display area whenever it has to be placed anew.
#pragma once

#include "platform/ui/containers.h"
#include "platform/ui/window.h"

namespace kv {

class GTABWINDOW : public platform::ui::Window {
 public:
  explicit GTABWINDOW(platform::ui::Window* owner = nullptr);

  // The tab control (from construction to DESTROY). Pages are added through its operations.
  platform::ui::TabControl* tabControl() const { return _OTABCONTROL; }
  // Fits the selected page into the control's display area: one pixel further left, as wide, one
  // pixel less high; then tells the page that sizing has ended.
  GTABWINDOW& GDATAWINTAB();
  GTABWINDOW& TABSELECT();
  GTABWINDOW& RESIZE();
  GTABWINDOW& EXPOSE();
  GTABWINDOW& SHOW();
  GTABWINDOW& DESTROY();
  // Paints the window's pending areas now.
  void UPDATE();

  void onSizing() override;
  void onExitSizeMove() override;
  void onActivate() override;
  void onRestoreOrMaximize() override;
  void onControlSelection(platform::ui::Control& control) override;

  bool _LRESIZEAKTIV = false;
  platform::ui::TabControl* _OTABCONTROL = nullptr;

 protected:
  void canvasResized() override { RESIZE(); }
  void paintCanvas(QPaintEvent& event) override;

 private:
  QWidget* page() const;
  // Whether the page is a graphics window (implements PAINTNEW) and a graphics form window.
  bool pageIsGraphics() const;
  bool pageIsForm() const;
};

}  // namespace kv
