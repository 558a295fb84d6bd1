#include "kartovia/graphics/windows/gFormPushButton.h"

#include "platform/ui/fonts.h"
#include "platform/ui/systemColors.h"

namespace kv {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

GFORMPUSHBUTTON::GFORMPUSHBUTTON(ui::Window& owner, int id, std::optional<POINT> origin, std::optional<DIMENSION> size,
                                 std::optional<std::string> caption, std::optional<std::string> methodSymbol,
                                 std::optional<double> formCode)
    : ShapedPushButton(owner, id, ui::WS_VISIBLE | ui::WS_CHILD, 0, origin, size) {
  init();
  finishInit(std::move(caption), std::move(methodSymbol), formCode);
}

GFORMPUSHBUTTON::GFORMPUSHBUTTON(ui::Window& owner, const ui::ControlRow& row)
    : ShapedPushButton(owner, row.id, row.style | ui::WS_CHILD, row.exStyle, std::nullopt, std::nullopt) {
  init();
  finishInit(std::nullopt, std::nullopt, std::nullopt);
}

void GFORMPUSHBUTTON::init() {
  COLOR face = GRAPHICS::CHANGERGB2COLOR(ui::systemColor(ui::COLOR_BTNFACE));
  face.RED = std::max<long>(face.RED, 1);
  _OBACKBRUSH = std::make_shared<BRUSH>(face);
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::SETSTRETCH(std::optional<bool> stretch, std::optional<bool> fit,
                                             std::optional<bool> inside) {
  _LSTRETCH = stretch.value_or(false);
  _LFITFORM = fit.value_or(false);
  _LPICTINSIDE = inside.value_or(false);
  return *this;
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::SETBACKCOLOR(std::optional<COLOR> colour) {
  if (!colour) return *this;
  if (_OBACKBRUSH) _OBACKBRUSH->DESTROY();
  _OBACKBRUSH = std::make_shared<BRUSH>(*colour);
  update();
  return *this;
}

std::shared_ptr<BRUSH> GFORMPUSHBUTTON::BACKGROUND(const std::shared_ptr<BRUSH>& brush) {
  if (!brush) return _OBACKBRUSH;
  if (_OBACKBRUSH && _OBACKBRUSH != brush) _OBACKBRUSH->DESTROY();
  _OBACKBRUSH = brush;
  update();
  // The brush in use: the previous one is destroyed already and must not be handed out.
  return _OBACKBRUSH;
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::PAINTPART(gdi::DeviceContext& dc, int colourIndex, bool fill, bool dotted, LONG n,
                                            LONG s, LONG penWidth) {
  const COLORREF colour = ui::systemColor(colourIndex);
  const gdi::PenHandle pen = dotted ? gdi::extCreatePen(gdi::PS_COSMETIC | gdi::PS_ALTERNATE, 1, colour)
                                    : gdi::createPen(gdi::PS_SOLID, penWidth, colour);
  const gdi::BrushHandle brush =
      fill && _OBACKBRUSH && _OBACKBRUSH->HANDLE() ? _OBACKBRUSH->HANDLE() : gdi::stockNullBrush();
  const gdi::PenHandle oldPen = dc.select(pen);
  const gdi::BrushHandle oldBrush = dc.select(brush);
  const LONG w = width(), h = height(), c = _NCORNER;
  const LONG p = n - s, q = -n - s;
  switch (_WFORM) {
    case 0: dc.roundRect(p, p, w + q, h + q, c - 2 * p, c - 2 * p); break;
    case 1: dc.ellipse(p, p, w + q, h + q); break;
    default: dc.rectangle(p, p, w + q, h + q); break;
  }
  dc.select(oldBrush);
  dc.select(oldPen);
  return *this;
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::PAINTNEW() {
  gdi::DeviceContext* dc = paintDC();
  if (dc == nullptr) {
    update();
    return *this;
  }
  const int w = width(), h = height(), c = _NCORNER;
  const int oldMode = dc->setBkMode(gdi::TRANSPARENT);
  const int oldRop = dc->setRop2(gdi::R2_COPYPEN);
  const bool flat = hasStyle(ui::BS_FLAT), bitmapStyle = hasStyle(ui::BS_BITMAP), iconStyle = hasStyle(ui::BS_ICON);
  const bool hasBitmap = std::holds_alternative<std::shared_ptr<BITMAP>>(IMAGE());
  const bool hasIcon = std::holds_alternative<std::shared_ptr<ICON>>(IMAGE());

  const gdi::Region outer = shapeRegion(Box{0, 0, w + 1, h + 1}, c, Box{0, 0, w, h});
  dc->selectClipRegion(&outer);
  PAINTPART(*dc, ui::COLOR_SCROLLBAR, true, false, 0, 1, 1);
  if (bitmapStyle && !_LPICTINSIDE && hasBitmap) PAINTBMP(*dc, 2);
  if (flat) {
    PAINTPART(*dc, ui::COLOR_3DDKSHADOW, false, false, 0, 0, 3);
    if (!_LPRESSED && !_LFOCUS) PAINTPART(*dc, ui::COLOR_BTNHIGHLIGHT, false, false, 2, 0, 1);
  } else if (_LPRESSED) {
    PAINTPART(*dc, ui::COLOR_3DDKSHADOW, false, false, 0, 0, 2);
  } else if (_LFOCUS) {
    PAINTPART(*dc, ui::COLOR_BTNHIGHLIGHT, false, false, 0, 0, 5);
    PAINTPART(*dc, ui::COLOR_BTNSHADOW, false, false, -1, 1, 5);
    PAINTPART(*dc, ui::COLOR_3DDKSHADOW, false, false, 0, 0, 2);
  } else {
    PAINTPART(*dc, ui::COLOR_BTNHIGHLIGHT, false, false, -2, 0, 6);
    PAINTPART(*dc, ui::COLOR_BTNSHADOW, false, false, -4, 2, 6);
  }
  if (_LFOCUS) PAINTPART(*dc, ui::COLOR_3DDKSHADOW, false, true, flat ? 3 : 4, 0, 1);
  dc->selectClipRegion(nullptr);

  if ((bitmapStyle && _LPICTINSIDE && hasBitmap) || (!(bitmapStyle && _LPICTINSIDE) && iconStyle && hasIcon)) {
    const gdi::Region inner = shapeRegion(Box{4, 4, w - 3, h - 3}, c - 8, Box{4, 4, w - 4, h - 4});
    dc->selectClipRegion(&inner);
    if (bitmapStyle && _LPICTINSIDE) {
      PAINTBMP(*dc, 6);
    } else {
      PAINTICON(*dc, 6);
    }
    dc->selectClipRegion(nullptr);
  }

  // The button's own font; without one the DC's.
  const gdi::FontHandle font = fontDef() ? gdi::createFont(ui::logFontFor(*fontDef())) : nullptr;
  const bool enabled = isEnabled();
  const COLORREF colour = enabled && TEXTCOLOR() ? GRAPHICS::CHANGECOLOR2RGB(*TEXTCOLOR())
                                                 : ui::systemColor(ui::COLOR_GRAYTEXT);
  drawCaption(*dc, font, colour, std::nullopt);
  dc->setRop2(oldRop);
  dc->setBkMode(oldMode);
  return *this;
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::DESTROY() {
  if (_OBACKBRUSH) {
    _OBACKBRUSH->DESTROY();
    _OBACKBRUSH.reset();
  }
  hideControl();
  return *this;
}

}  // namespace kv
