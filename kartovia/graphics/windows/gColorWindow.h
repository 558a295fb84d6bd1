// GCOLORWINDOW: a graphics child window that shows the whole colour table as a grid of numbered
// swatches, row by row from the top left, with the current colour number's colour in a swatch
// labelled "Current Color" over the rest of the last row. A left click on a swatch makes its number
// the current colour number, which all colour-table windows share (16 when the program starts).
#pragma once

#include "kartovia/graphics/windows/gChildAppWindow.h"

#include <array>
#include <vector>

namespace kv {

// The current colour number shared by every colour-table window.
WORD currentColorNumber();
void setCurrentColorNumber(WORD number);

class GCOLORWINDOW : public GCHILDAPPWINDOW {
 public:
  explicit GCOLORWINDOW(platform::ui::Window* owner = nullptr);

  using GCHILDAPPWINDOW::PAINT;
  // On the context given, else on _OGRAPHICS; nothing while the window is minimised.
  GraphicsWindowBase& PAINT(GRAPHICS* context) override;
  GCOLORWINDOW& DESTROY() override;
  // A left-button release over a numbered swatch selects its colour number.
  virtual GCOLORWINDOW& MOUSEBUTTONUP(const platform::ui::MouseEvent& event);
  // Called after every selection with the new colour number; a hook for subclasses.
  virtual LONG COLORCHANGED(LONG colour);

  void onMouseButtonUp(const platform::ui::MouseEvent& event) override { MOUSEBUTTONUP(event); }

  bool _LCURRENTONLY = false;
  // Per colour number (from 1): {x, y, width, height} of its swatch as painted, y the upper edge.
  std::vector<std::array<LONG, 4>> _ASWATCHES;
  LONG _NCURWIDTH = 0;
  LONG _NCURHEIGHT = 0;
  LONG _NCURX = 0;
  LONG _NCURY = 0;

 private:
  void paintCurrentSwatch(GRAPHICS& g);
  void showCaption();
};

}  // namespace kv
