#include "platform/ui/systemColors.h"

#include <QApplication>
#include <QPalette>

namespace platform::ui {

namespace {

std::uint32_t ref(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

std::uint32_t ref(const QColor& c) { return ref(c.red(), c.green(), c.blue()); }

std::uint32_t windowsDefault(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return ref(200, 200, 200);
    case COLOR_WINDOW: return ref(255, 255, 255);
    case COLOR_WINDOWTEXT: return ref(0, 0, 0);
    case COLOR_HIGHLIGHT: return ref(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return ref(255, 255, 255);
    case COLOR_BTNFACE: return ref(240, 240, 240);
    case COLOR_BTNSHADOW: return ref(160, 160, 160);
    case COLOR_GRAYTEXT: return ref(109, 109, 109);
    case COLOR_BTNTEXT: return ref(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return ref(255, 255, 255);
    case COLOR_3DDKSHADOW: return ref(105, 105, 105);
    case COLOR_3DLIGHT: return ref(227, 227, 227);
    default: return ref(0, 0, 0);
  }
}

}  // namespace

std::uint32_t systemColor(int index) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return windowsDefault(index);
  const QPalette p = QApplication::palette();
  switch (index) {
    case COLOR_SCROLLBAR: return ref(p.color(QPalette::Midlight));
    case COLOR_WINDOW: return ref(p.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return ref(p.color(QPalette::Text));
    case COLOR_HIGHLIGHT: return ref(p.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return ref(p.color(QPalette::HighlightedText));
    case COLOR_BTNFACE: return ref(p.color(QPalette::Button));
    case COLOR_BTNSHADOW: return ref(p.color(QPalette::Dark));
    case COLOR_GRAYTEXT: return ref(p.color(QPalette::Disabled, QPalette::WindowText));
    case COLOR_BTNTEXT: return ref(p.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return ref(p.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return ref(p.color(QPalette::Shadow));
    case COLOR_3DLIGHT: return ref(p.color(QPalette::Midlight));
    default: return windowsDefault(index);
  }
}

}  // namespace platform::ui
