#include "kartovia/graphics/windows/shapedPushButton.h"

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/windows/gCurHand.h"

#include "platform/ui/fonts.h"
#include "platform/ui/systemColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kv {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// (x - sqrt(x^2 / 2)) / 2: from the bounding box to the corner of the largest square inside a
// circle of diameter x.
double squareInset(double x) { return (x - std::sqrt(x * x / 2.0)) / 2.0; }

}  // namespace

// ---- ICON ----

ICON::ICON(QImage image) : image_(image.convertToFormat(QImage::Format_ARGB32)) {}

gdi::BitmapHandle ICON::maskBitmap() const {
  QImage mask(image_.size(), QImage::Format_RGB32);
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x)
      mask.setPixel(x, y, qAlpha(image_.pixel(x, y)) < 128 ? 0xFFFFFFFFu : 0xFF000000u);
  return gdi::bitmapFromImage(mask);
}

gdi::BitmapHandle ICON::colorBitmap() const {
  QImage colour(image_.size(), QImage::Format_RGB32);
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x) {
      const QRgb p = image_.pixel(x, y);
      colour.setPixel(x, y, qAlpha(p) < 128 ? 0xFF000000u : (p | 0xFF000000u));
    }
  return gdi::bitmapFromImage(colour);
}

// ---- ShapedPushButton ----

ShapedPushButton::ShapedPushButton(ui::Window& owner, int id, std::uint32_t style, std::uint32_t exStyle,
                                   std::optional<POINT> origin, std::optional<DIMENSION> size)
    : ui::PushButton(owner, id, style, exStyle) {
  if (size) setExtent(ui::Extent{size->WIDTH, size->HEIGHT});
  if (origin) setOrigin(ui::Point{origin->X, origin->Y});
  setStyleBits(ui::BS_NOTIFY | ui::BS_OWNERDRAW | ui::WS_TABSTOP | ui::WS_CHILD, true);
  setExStyleBits(ui::WS_EX_TRANSPARENT, true);
  // The face is drawn in full on every paint; nothing erases below it.
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  _PCURSOR = GCURHAND().HANDLE();
  setCursor(_PCURSOR);
  COLOR text = GRAPHICS::CHANGERGB2COLOR(ui::systemColor(ui::COLOR_BTNTEXT));
  text.RED = std::max<long>(text.RED, 1);
  textColour_ = text;
}

void ShapedPushButton::finishInit(std::optional<std::string> caption, std::optional<std::string> methodSymbol,
                                  std::optional<double> formCode) {
  const std::string text = caption.value_or(std::string());
  if (methodSymbol && owner().implementsCommand(*methodSymbol))
    setHyperLabel(ui::HyperLabel{*methodSymbol, text, {}, {}});
  if (!hasHyperLabel()) setText(text);
  SETFORM(formCode);
}

ShapedPushButton& ShapedPushButton::SETFORM(std::optional<double> formCode) {
  int code = 0;
  if (formCode) {
    const double c = *formCode;
    for (int allowed : {0, 1, 2, 5, 6})
      if (c == allowed) code = allowed;
  }
  _WFORM = static_cast<WORD>(code);
  const LONG w = width(), h = height();
  if (code == 0) _NCORNER = 10;
  if (code == 6) {
    _NCORNER = std::min(w, h);
    _WFORM = 0;
  }
  if (code == 2) {
    // A circle on the shorter side, centred on the old box (origin y upward).
    ui::Point o = origin();
    if (w > h) o.x += toPixel((w - h) / 2.0);
    if (w < h) o.y += toPixel((h - w) / 2.0);
    const LONG side = std::min(w, h);
    setExtent(ui::Extent{side, side});
    setOrigin(o);
    _WFORM = 1;
  }
  applyRegion();
  return *this;
}

gdi::Region ShapedPushButton::shapeRegion(Box curved, int corner, Box straight) const {
  switch (_WFORM) {
    case 0: return gdi::createRoundRectRegion(curved.left, curved.top, curved.right, curved.bottom, corner, corner);
    case 1: return gdi::createEllipticRegion(curved.left, curved.top, curved.right, curved.bottom);
    default: return gdi::createRectRegion(straight.left, straight.top, straight.right, straight.bottom);
  }
}

void ShapedPushButton::applyRegion() {
  const int w = width(), h = height();
  const gdi::Region region = shapeRegion(Box{0, 0, w + 1, h + 1}, _NCORNER, Box{0, 0, w, h});
  setMask(region.qregion());
}

ShapedPushButton::Insets ShapedPushButton::roundRectFit() const {
  const double w = width(), h = height(), c = _NCORNER;
  double f = 1.0;
  if (w > c) {
    f = (w - c) / w;
  } else if (h > c) {
    f = h / (h - c);
  }
  const double a = c / f, b = c * f;
  return Insets{squareInset(a), squareInset(b)};
}

void ShapedPushButton::IMAGE(BUTTONIMAGE image) {
  image_ = std::move(image);
  refresh();
}

void ShapedPushButton::TEXTCOLOR(std::optional<COLOR> colour) {
  textColour_ = colour;
  refresh();
}

void ShapedPushButton::setText(std::string_view text) {
  ui::PushButton::setText(text);
  refresh();
}

bool ShapedPushButton::ownerIsGraphicsWindow() const {
  const auto* device = dynamic_cast<const OUTPUTDEVICE*>(&owner());
  return device != nullptr && device->_NDEVICETYP == 0;
}

void ShapedPushButton::copyOwnerPicture(gdi::DeviceContext& dc) {
  const int w = width(), h = height();
  const auto* window = dynamic_cast<const GraphicsWindowBase*>(&owner());
  if (!ownerIsGraphicsWindow() || window == nullptr || !window->_OGRAPHICS) {
    const QColor c = owner().canvas().palette().color(QPalette::Window);
    dc.fillRect(gdi::Rect{0, 0, w, h}, gdi::createSolidBrush(gdi::rgb(c.red(), c.green(), c.blue())));
    return;
  }
  const gdi::DeviceContext* buffer = window->_OGRAPHICS->_PREFRESHMEMDC.get();
  if (buffer == nullptr) return;  // no back buffer: the rows stay as they are
  const gdi::Region clip = shapeRegion(Box{-1, -1, w + 2, h + 2}, _NCORNER + 1, Box{0, 0, w, h});
  dc.selectClipRegion(&clip);
  // Button row i (from the top) shows back-buffer row ORIGIN:Y + H - 1 - i (y upward); a one-row
  // blit at y takes row y + 1 of an upward DC.
  const ui::Point o = origin();
  for (int i = 0; i < h; ++i) dc.bitBlt(0, i, w, 1, buffer, o.x, o.y + h - 2 - i, gdi::SRCCOPY);
  dc.selectClipRegion(nullptr);
}

void ShapedPushButton::paintPicture(gdi::DeviceContext& dc, LONG m, const gdi::BitmapHandle& picture,
                                    const gdi::BitmapHandle& mask, int bw, int bh) {
  const double w = width(), h = height();
  gdi::DeviceContext maskDc, pictureDc;
  maskDc.select(mask);
  pictureDc.select(picture);
  if (_LSTRETCH) {
    double x = m, y = m;
    if (_LFITFORM && _WFORM == 1) {
      x = x - 2 + squareInset(w);
      y = y - 2 + squareInset(h);
    } else if (_LFITFORM && _WFORM == 0) {
      const Insets fit = roundRectFit();
      x = x - 2 + fit.x;
      y = y - 2 + fit.y;
    }
    const LONG tx = toPixel(x), ty = toPixel(y), tw = toPixel(w - 2 * x), th = toPixel(h - 2 * y);
    dc.stretchBlt(tx, ty, tw, th, &maskDc, 0, 0, bw, bh, gdi::SRCAND);
    dc.stretchBlt(tx, ty, tw, th, &pictureDc, 0, 0, bw, bh, gdi::SRCINVERT);
  } else {
    // Centred in the area inside the margin and cut at its edges when larger.
    const LONG dx = toPixel(((w - 2 * m) - bw) / 2.0), dy = toPixel(((h - 2 * m) - bh) / 2.0);
    const LONG cw = std::min<LONG>(toPixel(w - 2 * m), bw), ch = std::min<LONG>(toPixel(h - 2 * m), bh);
    const LONG sx = std::max<LONG>(-dx, 0), sy = std::max<LONG>(-dy, 0);
    const LONG tx = m + std::max<LONG>(dx, 0), ty = m + std::max<LONG>(dy, 0);
    dc.bitBlt(tx, ty, cw, ch, &maskDc, sx, sy, gdi::SRCAND);
    dc.bitBlt(tx, ty, cw, ch, &pictureDc, sx, sy, gdi::SRCINVERT);
  }
}

ShapedPushButton& ShapedPushButton::PAINTBMP(gdi::DeviceContext& dc, LONG margin) {
  const auto* bitmap = std::get_if<std::shared_ptr<BITMAP>>(&image_);
  if (bitmap == nullptr || !*bitmap || !(*bitmap)->HANDLE()) return *this;
  const QImage& picture = (*bitmap)->HANDLE()->image();
  const int bw = picture.width(), bh = picture.height();
  if (bw < 1 || bh < 1) return *this;
  // The colour of the top-left pixel is transparent: a mask (white there) and the picture with
  // those pixels black.
  const QRgb key = picture.pixel(0, 0) & 0xFFFFFFu;
  QImage mask(bw, bh, QImage::Format_RGB32), keyed(bw, bh, QImage::Format_RGB32);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      const QRgb p = picture.pixel(x, y) & 0xFFFFFFu;
      mask.setPixel(x, y, p == key ? 0xFFFFFFFFu : 0xFF000000u);
      keyed.setPixel(x, y, p == key ? 0xFF000000u : (p | 0xFF000000u));
    }
  paintPicture(dc, margin, gdi::bitmapFromImage(keyed), gdi::bitmapFromImage(mask), bw, bh);
  return *this;
}

ShapedPushButton& ShapedPushButton::PAINTICON(gdi::DeviceContext& dc, LONG margin) {
  const auto* icon = std::get_if<std::shared_ptr<ICON>>(&image_);
  if (icon == nullptr || !*icon || (*icon)->image().isNull()) return *this;
  const gdi::BitmapHandle mask = (*icon)->maskBitmap();
  paintPicture(dc, margin, (*icon)->colorBitmap(), mask, mask->width(), mask->height());
  return *this;
}

void ShapedPushButton::drawCaption(gdi::DeviceContext& dc, const gdi::FontHandle& font, COLORREF colour,
                                   std::optional<COLORREF> shadow) {
  const std::string caption = text();
  if (caption.empty()) return;
  const int w = width(), h = height(), c = _NCORNER;
  const gdi::Region clip = shapeRegion(Box{3, 3, w - 2, h - 2}, c - 6, Box{3, 3, w - 3, h - 3});
  dc.selectClipRegion(&clip);
  const gdi::FontHandle oldFont = dc.select(font);
  const COLORREF oldColour = dc.setTextColor(colour);
  const bool multiline = hasStyle(ui::BS_MULTILINE);
  double l = 2, t = 2;
  if (multiline && _WFORM == 1) {
    l = 1 + squareInset(w);
    t = 1 + squareInset(h);
  } else if (multiline && _WFORM == 0) {
    const Insets fit = roundRectFit();
    l = 1 + fit.x;
    t = 1 + fit.y;
  }
  const LONG left = toPixel(l), top = toPixel(t);
  unsigned format = gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX;
  if (!multiline) format |= gdi::DT_SINGLELINE;
  gdi::Rect measure{left, top, w - left, h - top};
  const int th = dc.drawText(caption, measure, format | gdi::DT_CALCRECT);
  const LONG textTop = toPixel(h / 2.0 - (th >> 1));
  gdi::Rect box{left, textTop, w - left, textTop + th};
  if (_LPRESSED) box = gdi::Rect{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
  dc.drawText(caption, box, format);
  if (shadow) {
    box = gdi::Rect{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
    dc.setTextColor(*shadow);
    dc.drawText(caption, box, format);
  }
  dc.setTextColor(oldColour);
  dc.select(oldFont);
  dc.selectClipRegion(nullptr);
}

void ShapedPushButton::applyStyles() {
  ui::PushButton::applyStyles();
  // Enter is the button's own business (on its release, while focused), never a click of Qt's.
  setAutoDefault(false);
  setDefault(false);
}

void ShapedPushButton::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  if (w < 1 || h < 1) return;
  const gdi::BitmapHandle face = gdi::createBitmap(w, h);
  if (!face) return;
  const int dpi = ui::screenDpi();
  gdi::DeviceContext dc(face, dpi, dpi);
  paintDc_ = &dc;
  paintBackground(dc);
  PAINTNEW();
  paintDc_ = nullptr;
  QPainter painter(this);
  painter.drawImage(0, 0, face->image());
}

void ShapedPushButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    _LPRESSED = true;
    if (focusBeforeRefreshOnPress()) {
      setFocus(Qt::MouseFocusReason);
      refresh();
    } else {
      refresh();
      setFocus(Qt::MouseFocusReason);
    }
  }
  ui::PushButton::mousePressEvent(event);
}

void ShapedPushButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    _LPRESSED = false;
    refresh();
  }
  ui::PushButton::mouseReleaseEvent(event);
}

void ShapedPushButton::keyPressEvent(QKeyEvent* event) {
  if (_LFOCUS && isEnter(event)) {
    _LPRESSED = true;
    refresh();
    event->accept();  // the button turns Enter into its command on the release, not the platform
    return;
  }
  ui::PushButton::keyPressEvent(event);
}

void ShapedPushButton::keyReleaseEvent(QKeyEvent* event) {
  if (_LFOCUS && isEnter(event) && !event->isAutoRepeat()) {
    if (owner().implementsCommand(name())) owner().invokeCommand(name());
    _LPRESSED = false;
    refresh();
    event->accept();
    return;
  }
  ui::PushButton::keyReleaseEvent(event);
}

void ShapedPushButton::focusInEvent(QFocusEvent* event) {
  _LFOCUS = true;
  refresh();
  ui::PushButton::focusInEvent(event);
}

void ShapedPushButton::focusOutEvent(QFocusEvent* event) {
  _LFOCUS = false;
  refresh();
  ui::PushButton::focusOutEvent(event);
}

void ShapedPushButton::resizeEvent(QResizeEvent* event) {
  ui::PushButton::resizeEvent(event);
  applyRegion();
  refresh();
}

void ShapedPushButton::moveEvent(QMoveEvent* event) {
  ui::PushButton::moveEvent(event);
  refresh();
}

void ShapedPushButton::changeEvent(QEvent* event) {
  ui::PushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) refresh();
}

}  // namespace kv
