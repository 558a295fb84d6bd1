// GSCROLLWINDOW: a graphics child window whose canvas has a fixed size of its own, usually larger
// than the window. The whole canvas is drawn once into the context's back buffer; the window shows
// a part of it and its own scroll bars, laid along the right and bottom edges of its canvas, move
// that part. Scrolling never draws: it copies the visible part from the back buffer at the
// context's offsets (_NSCROLLOFFSX, the canvas column at the left edge; _NSCROLLOFFSY, how far the
// view is raised above the canvas's bottom edge).
//
// Scroll positions run from 0 to 100, percentages of the scrollable distance: horizontally 0 is the
// left edge; the vertical thumb at 0 (top) shows the top edge, at 100 (bottom) the bottom edge.
//
// The graphics-window protocol (graphicsWindow.h) with these changes: the first expose repaints in
// full, every later one copies from the back buffer (a repaint after a resize included); only an
// explicit PAINTNEW draws the canvas again, and it sends no repaint requests to children.
#pragma once

#include "kartovia/graphics/windows/graphicsWindow.h"

#include "platform/ui/bars.h"

#include <optional>

namespace kv {

class GSCROLLWINDOW : public GraphicsWindowBase {
 public:
  // A canvas of width x height pixels; a size left out is the visible size at creation.
  explicit GSCROLLWINDOW(platform::ui::Window* owner = nullptr, std::optional<double> width = std::nullopt,
                         std::optional<double> height = std::nullopt);
  ~GSCROLLWINDOW() override;

  GSCROLLWINDOW& PAINTNEW() override { return PAINTNEW(std::nullopt, std::nullopt); }
  // A full repaint; a positive width or height gives the canvas a new size (and resets the view to
  // its lower-left corner). Nothing at all while the visible area is 10 pixels or less.
  GSCROLLWINDOW& PAINTNEW(std::optional<double> width, std::optional<double> height);
  GSCROLLWINDOW& EXPOSE(const EXPOSEEVENT* event) override;
  GSCROLLWINDOW& DESTROY() override;
  // The resize handling: the bars follow the visible size.
  GSCROLLWINDOW& RESIZE();
  GSCROLLWINDOW& HORIZONTALSCROLL(const platform::ui::ScrollEvent& event);
  GSCROLLWINDOW& VERTICALSCROLL(const platform::ui::ScrollEvent& event);
  // Shows each bar while the visible size is smaller than the canvas in its direction, removes it
  // (and resets its offset) otherwise.
  GSCROLLWINDOW& TOGGLESCROLLBARS();

  // The window's own scroll bars: true makes the bar available and returns it, false removes it.
  platform::ui::ScrollBar* ENABLEHORIZONTALSCROLL(bool on);
  platform::ui::ScrollBar* ENABLEVERTICALSCROLL(bool on);
  // Erases what the window shows; the next expose restores the canvas from the back buffer.
  void CANVASERASE();
  // The part of the canvas area that the bars leave free.
  platform::ui::Extent visibleSize() const { return clientExtent(); }

  bool isShellOrScrollWindow() const override { return true; }

  LONG _NCANVASWIDTH = 0;
  LONG _NCANVASHEIGHT = 0;
  LONG _NLASTHPOS = 0;
  LONG _NLASTVPOS = 0;
  bool _LPAINTED = false;
  platform::ui::ScrollBar* _OHSCROLLBAR = nullptr;
  platform::ui::ScrollBar* _OVSCROLLBAR = nullptr;

 protected:
  platform::ui::Extent clientExtent() const override;
  void canvasResized() override { RESIZE(); }

 private:
  // TOGGLESCROLLBARS until the bars agree with the visible size they leave (a bar that comes or goes
  // changes it, as a resize would).
  void settleScrollBars();
  void placeScrollBars();
  // Opens the clip region over the whole view and the whole back buffer.
  void openClip();
  // The visible area copied from the back buffer at the current offsets.
  void refreshView(const BOUNDINGBOX& area);
};

}  // namespace kv
