// Text output of the device context.
#include "platform/gdi/gdi.h"

#include "platform/gdi/painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace platform::gdi {

namespace {

bool haveFonts() { return QGuiApplication::instance() != nullptr; }

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The escapement turns the baseline from logical +x toward logical -y; the result is the
// rotation on the surface in Qt's sense (degrees, clockwise as seen, because device y points
// down).
double baselineRotation(const Mapping& mapping, int escapement) {
  const double e = escapement / 10.0 * std::numbers::pi / 180.0;
  const double dx = std::cos(e);
  const double dy = -std::sin(e);
  return std::atan2(mapping.yUp ? -dy : dy, dx) * 180.0 / std::numbers::pi;
}

int qtFlags(unsigned format) {
  int flags = 0;
  if ((format & DT_CENTER) != 0) {
    flags |= Qt::AlignHCenter;
  } else if ((format & DT_RIGHT) != 0) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  if ((format & DT_VCENTER) != 0) {
    flags |= Qt::AlignVCenter;
  } else if ((format & DT_BOTTOM) != 0) {
    flags |= Qt::AlignBottom;
  } else {
    flags |= Qt::AlignTop;
  }
  if ((format & DT_SINGLELINE) != 0) flags |= Qt::TextSingleLine;
  if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) flags |= Qt::TextWordWrap;
  if ((format & DT_NOPREFIX) == 0) flags |= Qt::TextShowMnemonic;
  return flags;
}

// The text as shown when '&' marks the next character as a mnemonic ("&&" is one '&').
QString withoutPrefixes(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace

void DeviceContext::textOut(int x, int y, std::string_view text) {
  if (!haveFonts() || text.empty()) return;
  const QString s = toQString(text);
  const QFont& font = state_.font->qfont();
  const QFontMetrics fm(font);
  const int cx = fm.horizontalAdvance(s);
  const int ascent = fm.ascent();
  const int descent = fm.descent();

  int left = 0;
  if ((state_.textAlign & TA_CENTER) == TA_CENTER) {
    left = -cx / 2;
  } else if ((state_.textAlign & TA_RIGHT) != 0) {
    left = -cx;
  }
  int baseline = ascent;  // TA_TOP: the reference point is the top of the cell
  if ((state_.textAlign & TA_BASELINE) == TA_BASELINE) {
    baseline = 0;
  } else if ((state_.textAlign & TA_BOTTOM) != 0) {
    baseline = -descent;
  }

  const Point d = toDevice({x, y});
  Painter p(*this);
  if (!p) return;
  p->translate(d.x, d.y);
  p->rotate(baselineRotation(state_.mapping, state_.font->logFont().escapement));
  if (state_.bkMode == OPAQUE) p->fillRect(QRect(left, baseline - ascent, cx, ascent + descent), QColor(redOf(state_.bkColor), greenOf(state_.bkColor), blueOf(state_.bkColor)));
  p->setPen(QColor(redOf(state_.textColor), greenOf(state_.textColor), blueOf(state_.textColor)));
  const int stretch = font.stretch();
  if (p->paintEngine() != nullptr && p->paintEngine()->type() == QPaintEngine::SVG && stretch > 0 && stretch != 100) {
    // SVG keeps no font stretch: the text is drawn in the font's own width and scaled instead.
    QFont natural(font);
    natural.setStretch(QFont::AnyStretch);
    const double scale = stretch / 100.0;
    p->scale(scale, 1.0);
    p->setFont(natural);
    p->drawText(QPointF(left / scale, baseline), s);
    return;
  }
  p->setFont(font);
  p->drawText(QPoint(left, baseline), s);
}

Size DeviceContext::textExtent(std::string_view text) const {
  if (!haveFonts()) return {};
  const QFontMetrics fm(state_.font->qfont());
  return Size{text.empty() ? 0 : fm.horizontalAdvance(toQString(text)), fm.height()};
}

TextMetrics DeviceContext::textMetrics() const {
  if (!haveFonts()) return {};
  const QFont& font = state_.font->qfont();
  const QFontMetrics fm(font);
  TextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - font.pixelSize());
  m.averageCharWidth = static_cast<int>(std::lround(gdiAverageCharWidth(font)));
  m.maxCharWidth = fm.maxWidth();
  return m;
}

int DeviceContext::drawText(std::string_view text, Rect& rect, unsigned format) {
  if (!haveFonts()) return 0;
  const DeviceBox b = deviceBox(rect.left, rect.top, rect.right, rect.bottom);
  const QRect box(b.x0, b.y0, std::max(b.width(), 0), std::max(b.height(), 0));
  const QString s = toQString(text);
  const QFont& font = state_.font->qfont();
  const int flags = qtFlags(format);
  const QFontMetrics fm(font);
  QRect bound;
  if ((format & DT_SINGLELINE) != 0) {
    // One line: the advance by the cell height, as textExtent measures it.
    const int w = fm.horizontalAdvance((format & DT_NOPREFIX) != 0 ? s : withoutPrefixes(s));
    const int h = fm.height();
    int x = box.x(), y = box.y();
    if ((flags & Qt::AlignHCenter) != 0) x += (box.width() - w) / 2;
    if ((flags & Qt::AlignRight) != 0) x += box.width() - w;
    if ((flags & Qt::AlignVCenter) != 0) y += (box.height() - h) / 2;
    if ((flags & Qt::AlignBottom) != 0) y += box.height() - h;
    bound = QRect(x, y, w, h);
  } else {
    bound = fm.boundingRect(box, flags, s);
  }
  if ((format & DT_CALCRECT) != 0) {
    const Point a = toLogical({b.x0, b.y0});
    const Point z = toLogical({b.x0 + bound.width(), b.y0 + bound.height()});
    rect = Rect{a.x, a.y, z.x, z.y};
    return bound.height();
  }
  Painter p(*this);
  if (!p) return 0;
  if (state_.bkMode == OPAQUE)
    p->fillRect(bound, QColor(redOf(state_.bkColor), greenOf(state_.bkColor), blueOf(state_.bkColor)));
  p->setFont(font);
  p->setPen(QColor(redOf(state_.textColor), greenOf(state_.textColor), blueOf(state_.textColor)));
  p->drawText(box, flags, s);
  if ((format & (DT_VCENTER | DT_BOTTOM)) != 0) return bound.y() + bound.height() - box.y();
  return bound.height();
}

}  // namespace platform::gdi
