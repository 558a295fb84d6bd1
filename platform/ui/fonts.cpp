/*
 * Turns a face and points into Qt and GDI fonts of equal pixel height, and measures the Qt font
 * for dialog base units.
 */
#include "platform/ui/fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::ui {

int screenDpi() {
  if (QGuiApplication::instance() != nullptr)
    if (const QScreen* s = QGuiApplication::primaryScreen()) return static_cast<int>(std::lround(s->logicalDotsPerInchY()));
  return 96;
}

QFont qfontFor(const FontDef& font) {
  QFont f(QString::fromStdString(gdi::fontFamilyFor(font.face, gdi::DEFAULT_PITCH)));
  // 9 points at 96 dpi give 9 * 96 / 72 = 12 pixels; the minimum is 1 because Qt rejects a size of
  // zero.
  f.setPixelSize(std::max(1, mulDiv(font.points, screenDpi(), 72)));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setKerning(false);
  return f;
}

gdi::LogFont logFontFor(const FontDef& font, int quality) {
  gdi::LogFont lf;
  lf.height = -std::max(1, mulDiv(font.points, screenDpi(), 72));
  lf.weight = font.bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
  lf.italic = font.italic;
  lf.underline = font.underline;
  lf.quality = quality;
  lf.faceName = font.face;
  return lf;
}

DialogBaseUnits baseUnitsOf(const FontDef& font) {
  if (QGuiApplication::instance() == nullptr) return {};
  const QFontMetrics m(qfontFor(font));
  const int letters = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The 52 letters divided by 26 give twice the average width, and adding 1 before halving rounds
  // it: 340 / 26 = 13, (13 + 1) / 2 = 7.
  return DialogBaseUnits{(letters / 26 + 1) / 2, m.height()};
}

}  // namespace platform::ui
