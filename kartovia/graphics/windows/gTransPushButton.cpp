#include "kartovia/graphics/windows/gTransPushButton.h"

#include "platform/ui/fonts.h"
#include "platform/ui/systemColors.h"

namespace kv {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

// The dialog font that stands for DEFAULT_GUI_FONT.
const gdi::FontHandle& defaultGuiFont() {
  static const gdi::FontHandle font = gdi::createFont(ui::logFontFor(ui::FontDef{}));
  return font;
}

// At most `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t i = 0, n = 0;
  while (i < text.size() && n < count) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++n;
  }
  return text.substr(0, std::min(i, text.size()));
}

}  // namespace

gdi::LogFont GETLOGFONTSTRUCT(const ui::FontDef& font) {
  gdi::LogFont lf = ui::logFontFor(font);
  lf.faceName = firstCharacters(font.face, 31);
  return lf;
}

GTRANSPUSHBUTTON::GTRANSPUSHBUTTON(ui::Window& owner, int id, std::optional<POINT> origin, std::optional<DIMENSION> size,
                                   std::optional<std::string> caption, std::optional<std::string> methodSymbol,
                                   std::optional<double> formCode)
    : ShapedPushButton(owner, id, ui::WS_VISIBLE | ui::WS_CHILD, 0, origin, size) {
  init();
  finishInit(std::move(caption), std::move(methodSymbol), formCode);
}

GTRANSPUSHBUTTON::GTRANSPUSHBUTTON(ui::Window& owner, const ui::ControlRow& row)
    : ShapedPushButton(owner, row.id, row.style | ui::WS_CHILD, row.exStyle, std::nullopt, std::nullopt) {
  init();
  finishInit(std::nullopt, std::nullopt, std::nullopt);
}

void GTRANSPUSHBUTTON::init() {
  _LSHADOW = false;
  _LGRAPHOWNER = ownerIsGraphicsWindow();
  _PFONT = defaultGuiFont();
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::SETSTRETCH(std::optional<bool> stretch, std::optional<bool> fit,
                                               std::optional<bool> inside) {
  _LSTRETCH = stretch.value_or(true);
  _LFITFORM = fit.value_or(true);
  _LPICTINSIDE = inside.value_or(false);
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::SETSHADOW(std::optional<bool> shadow) {
  _LSHADOW = shadow.value_or(false);
  return *this;
}

void GTRANSPUSHBUTTON::fontChanged() {
  if (!fontDef()) return;
  gdi::LogFont lf = GETLOGFONTSTRUCT(*fontDef());
  lf.quality = gdi::NONANTIALIASED_QUALITY;
  // The new font first: the one in use stays until its successor exists.
  gdi::FontHandle made = gdi::createFont(lf);
  if (!made) return;
  _PFONT = std::move(made);
  refresh();
}

void GTRANSPUSHBUTTON::refresh() {
  if (_LGRAPHOWNER) {
    update();
  } else {
    PAINTCLEAR();
  }
}

void GTRANSPUSHBUTTON::paintBackground(gdi::DeviceContext& dc) {
  if (_LGRAPHOWNER) {
    PAINTREFRESH();
  } else {
    copyOwnerPicture(dc);
  }
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTREFRESH() {
  if (gdi::DeviceContext* dc = paintDC()) {
    copyOwnerPicture(*dc);
  } else {
    update();
  }
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTCLEAR() {
  const QRect r = geometry();
  const gdi::Region region = shapeRegion(Box{r.left() - 2, r.top() - 2, r.right() + 2, r.bottom() + 2}, _NCORNER + 1,
                                         Box{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  owner().canvas().update(region.qregion());
  update();
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTPART(gdi::DeviceContext& dc, int colourIndex, bool dotted, LONG n) {
  const COLORREF colour = ui::systemColor(colourIndex);
  const gdi::PenHandle pen = dotted ? gdi::extCreatePen(gdi::PS_COSMETIC | gdi::PS_ALTERNATE, 1, colour)
                                    : gdi::createPen(gdi::PS_SOLID, 1, colour);
  const gdi::PenHandle oldPen = dc.select(pen);
  const gdi::BrushHandle oldBrush = dc.select(gdi::stockNullBrush());
  const LONG w = width(), h = height(), c = _NCORNER;
  switch (_WFORM) {
    case 0: dc.roundRect(n, n, w - n, h - n, c - 2 * n, c - 2 * n); break;
    case 1: dc.ellipse(n, n, w - n, h - n); break;
    default: dc.rectangle(n, n, w - n, h - n); break;
  }
  dc.select(oldBrush);
  dc.select(oldPen);
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTNEW() {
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

  const gdi::Region outer = shapeRegion(Box{-1, -1, w + 2, h + 2}, c + 1, Box{0, 0, w, h});
  dc->selectClipRegion(&outer);
  if (bitmapStyle && !_LPICTINSIDE && hasBitmap) PAINTBMP(*dc, 2);
  const bool strong = _LPRESSED || _LFOCUS;
  if (flat) {
    PAINTPART(*dc, strong ? ui::COLOR_3DDKSHADOW : ui::COLOR_BTNHIGHLIGHT, false, 0);
  } else if (strong) {
    PAINTPART(*dc, ui::COLOR_3DDKSHADOW, false, 0);
    PAINTPART(*dc, ui::COLOR_BTNHIGHLIGHT, false, 1);
  } else {
    PAINTPART(*dc, ui::COLOR_BTNHIGHLIGHT, false, 0);
    PAINTPART(*dc, ui::COLOR_3DDKSHADOW, false, 1);
  }
  if (_LFOCUS) PAINTPART(*dc, ui::COLOR_3DDKSHADOW, true, flat ? 3 : 4);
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

  const bool enabled = isEnabled();
  if (enabled && TEXTCOLOR()) {
    const COLORREF colour = GRAPHICS::CHANGECOLOR2RGB(*TEXTCOLOR());
    drawCaption(*dc, _PFONT, _LSHADOW ? colour ^ 0xFFFFFFu : colour,
                _LSHADOW ? std::optional<COLORREF>(colour) : std::nullopt);
  } else {
    drawCaption(*dc, _PFONT, ui::systemColor(ui::COLOR_GRAYTEXT), std::nullopt);
  }
  dc->setRop2(oldRop);
  dc->setBkMode(oldMode);
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::DESTROY() {
  _PFONT.reset();
  hideControl();
  return *this;
}

}  // namespace kv
