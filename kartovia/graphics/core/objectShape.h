// OBJECTSHAPE: the base of every draw object of the graphics library.
//
// A draw object draws one figure for one GRAPHICS context and lives for one painting call. Its
// DRAW runs pass 1 (the device's DC) and pass 2 (the back buffer of a screen window); a null DC
// ends the loop, so other devices are drawn once. Every pen, brush and mode a pass sets is put
// back before the pass ends.
//
// Fill codes (_NFILLPATTERN): 32 solid in the fill colour, 64 the 8x8 pattern, other values below
// 128 a hatch style (0 to 5) on the fill colour, 128 added the same on a transparent background,
// 160 no fill for the figures that single it out. Hatch codes that name no hatch style fill
// solid in the fill colour.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/outputDevice.h"

#include "platform/gdi/gdi.h"

#include <span>

namespace kv {

class OBJECTSHAPE : public DRAWOBJECT {
 public:
  GRAPHICS* _OCONTEXT = nullptr;

  // Called by the subclass's INIT after it stored _OCONTEXT.
  OBJECTSHAPE& INIT();
  virtual OBJECTSHAPE& DESTROY();
  // The DC of drawing pass 1 or 2, or null; the caller does not delete it.
  platform::gdi::DeviceContext* SELECTDRAWDC(int pass) const;
  // A pattern brush from 64 pixels in the BGR form, bottom row first.
  static platform::gdi::BrushHandle CREATEBMPBRUSH(std::span<const DWORD> pattern);

  // How a closed figure is filled, decided once before the passes.
  struct Fill {
    bool filled = false;
    LONG style = 32;  // 32 solid, 64 pattern, else a hatch style
    bool transparent = false;
  };

 protected:
  // The fill of a figure whose fill flag is `fillFlag`; figures that single out fill code 160
  // draw their outline only for it.
  Fill chooseFill(bool fillFlag, bool noFillFor160) const;
  // The brush of a fill: the null brush unfilled, solid, the pattern or a hatch; hatch codes that
  // name no hatch style fill solid.
  static platform::gdi::BrushHandle fillBrush(const GRAPHICS& context, const Fill& fill);

  // One pass of the closed-figure recipe: brush, pen, background and mix mode selected on
  // construction and put back on destruction.
  class FigurePass {
   public:
    FigurePass(platform::gdi::DeviceContext& dc, const GRAPHICS& context, const Fill& fill);
    ~FigurePass();
    FigurePass(const FigurePass&) = delete;
    FigurePass& operator=(const FigurePass&) = delete;

   private:
    platform::gdi::DeviceContext& dc_;
    platform::gdi::BrushHandle oldBrush_;
    platform::gdi::PenHandle oldPen_;
    int oldBkMode_ = 0;
    std::optional<COLORREF> oldBkColor_;
    int oldRop_ = 0;
  };

  // The pen of lines (geometric, with the context's caps and joins) and the modes of line
  // drawing, for one pass.
  class LinePass {
   public:
    LinePass(platform::gdi::DeviceContext& dc, const GRAPHICS& context);
    ~LinePass();
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;

   private:
    platform::gdi::DeviceContext& dc_;
    platform::gdi::PenHandle oldPen_;
    int oldBkMode_ = 0;
    int oldRop_ = 0;
  };
};

}  // namespace kv
