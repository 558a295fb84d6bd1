// GSPLITWINDOW: a split window whose panes hold graphics windows, and which times their layout and
// repaint: no layout while the user drags its frame, one layout and a repaint of its graphics panes
// (form windows excepted, which repaint themselves) when the drag ends, and a repaint of every
// graphics pane after the user let go of a bar between panes.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include "platform/ui/containers.h"

#include <optional>

namespace kv {

class GSPLITWINDOW : public platform::ui::SplitWindow {
 public:
  // The two options and the alignment of the platform's split window; a missing option is true,
  // a missing alignment 2.
  explicit GSPLITWINDOW(platform::ui::Window* owner = nullptr, std::optional<bool> firstOption = std::nullopt,
                        std::optional<bool> secondOption = std::nullopt,
                        std::optional<double> alignment = std::nullopt);

  // Shows the window and its form panes and counts the panes.
  GSPLITWINDOW& SHOW();
  // The resize handling: the panes are laid out, except during a live resize.
  GSPLITWINDOW& RESIZE();
  GSPLITWINDOW& DESTROY();
  platform::ui::Extent LAYOUT() const { return paneLayout(); }
  platform::ui::Window* GETPANECLIENT(int pane) const { return paneClient(pane); }

  void onSizing() override;
  void onExitSizeMove() override;

  bool _LRESIZEAKTIV = false;
  WORD _WPANECOUNT = 0;

 protected:
  void canvasResized() override { RESIZE(); }
  // The bar's notification: every graphics pane repaints, form windows included.
  void onSplitBarReleased() override;

 private:
  // Every graphics pane gets REPAINT; form windows only when `forms`.
  void repaintPanes(bool forms);
};

}  // namespace kv
