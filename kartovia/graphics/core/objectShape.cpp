/*
 * Supplies what the figures share: the DC of each pass, the choice of fill, and guards that set up
 * a DC and restore it. A closed figure calls chooseFill once, then per pass takes a DC from
 * SELECTDRAWDC and builds a FigurePass on it; LinePass plays that part for lines.
 */
#include "kartovia/graphics/core/objectShape.h"

namespace kv {

namespace gdi = platform::gdi;

OBJECTSHAPE& OBJECTSHAPE::INIT() {
  DRAWOBJECT::INIT(POINT{0, 0});
  return *this;
}

OBJECTSHAPE& OBJECTSHAPE::DESTROY() {
  DRAWOBJECT::DESTROY();
  // With the context gone, SELECTDRAWDC gives null until INIT of a subclass stores a new one.
  _OCONTEXT = nullptr;
  return *this;
}

gdi::DeviceContext* OBJECTSHAPE::SELECTDRAWDC(int pass) const {
  if (_OCONTEXT == nullptr || _OCONTEXT->_ODEVICE == nullptr) return nullptr;
  const OUTPUTDEVICE& device = *_OCONTEXT->_ODEVICE;
  if (pass == 1) {
    switch (device._NDEVICETYP) {
      case 0:
      case 1: return HANDLE();
      case 2: return device.bitmapDC();
      case 3: return device.metafileDC();
      default: return nullptr;
    }
  }
  if (pass == 2 && device._NDEVICETYP == 0) return _OCONTEXT->_PREFRESHMEMDC.get();
  return nullptr;
}

gdi::BrushHandle OBJECTSHAPE::CREATEBMPBRUSH(std::span<const DWORD> pattern) {
  if (pattern.size() != 64) return nullptr;
  return gdi::createDibPatternBrush(8, 8, pattern);
}

OBJECTSHAPE::Fill OBJECTSHAPE::chooseFill(bool fillFlag, bool noFillFor160) const {
  Fill f;
  // Needs a set _OCONTEXT, so a DRAW has to test it before calling.
  const LONG code = _OCONTEXT->_NFILLPATTERN;
  f.filled = fillFlag;
  if (!fillFlag) return f;
  if (noFillFor160 && code == 160) {
    f.filled = false;
    return f;
  }
  // Code 130 gives hatch 2 on a transparent background; code 160, where it is not singled out,
  // gives 160 - 128 = 32, solid.
  f.transparent = code >= 128;
  f.style = f.transparent ? code - 128 : code;
  return f;
}

gdi::BrushHandle OBJECTSHAPE::fillBrush(const GRAPHICS& context, const Fill& fill) {
  if (!fill.filled) return gdi::stockNullBrush();
  if (fill.style == 64) {
    if (auto b = OBJECTSHAPE::CREATEBMPBRUSH(context._AFILLPATTERN)) return b;
  }
  // Style 64 gets here only when its pattern brush failed; it skips the hatch call and ends solid.
  if (fill.style != 32 && fill.style != 64) {
    if (auto b = gdi::createHatchBrush(fill.style, context._NFILLHATCHCOL)) return b;
  }
  return gdi::createSolidBrush(context._NFILLCOLOR);
}

OBJECTSHAPE::FigurePass::FigurePass(gdi::DeviceContext& dc, const GRAPHICS& context, const Fill& fill) : dc_(dc) {
  oldBrush_ = dc_.select(fillBrush(context, fill));
  oldPen_ = dc_.select(gdi::createPen(context._NLINEPATTERN, context._NLINEWIDTH, context._NLINECOLOR));
  if (!fill.filled || fill.transparent) {
    oldBkMode_ = dc_.setBkMode(gdi::TRANSPARENT);
  } else {
    // An opaque background fills the gaps of a hatch with this colour. The other branch leaves
    // oldBkColor_ empty, so the destructor does not touch the colour.
    oldBkColor_ = dc_.setBkColor(context._NFILLCOLOR);
    oldBkMode_ = dc_.setBkMode(gdi::OPAQUE);
  }
  oldRop_ = dc_.setRop2(context._NRASTERMODE);
}

OBJECTSHAPE::FigurePass::~FigurePass() {
  if (oldRop_ != 0) dc_.setRop2(oldRop_);
  if (oldBkMode_ != 0) dc_.setBkMode(oldBkMode_);
  if (oldBkColor_) dc_.setBkColor(*oldBkColor_);
  dc_.select(oldPen_);
  dc_.select(oldBrush_);
}

OBJECTSHAPE::LinePass::LinePass(gdi::DeviceContext& dc, const GRAPHICS& context) : dc_(dc) {
  oldPen_ = dc_.select(gdi::extCreatePen(context._NLINECAP | context._NLINEPATTERN, context._NLINEWIDTH,
                                         context._NLINECOLOR));
  oldBkMode_ = dc_.setBkMode(gdi::TRANSPARENT);
  oldRop_ = dc_.setRop2(context._NRASTERMODE);
}

OBJECTSHAPE::LinePass::~LinePass() {
  // Undone in the reverse order of the constructor; an old mode of 0 counts as nothing to put
  // back.
  if (oldRop_ != 0) dc_.setRop2(oldRop_);
  if (oldBkMode_ != 0) dc_.setBkMode(oldBkMode_);
  dc_.select(oldPen_);
}

}  // namespace kv
