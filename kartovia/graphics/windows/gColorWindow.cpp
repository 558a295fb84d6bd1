#include "kartovia/graphics/windows/gColorWindow.h"

#include "kartovia/graphics/core/colorTable.h"

#include <cmath>
#include <string>

namespace kv {

namespace ui = platform::ui;

namespace {
WORD gCurrentColor = 16;
}  // namespace

WORD currentColorNumber() { return gCurrentColor; }

void setCurrentColorNumber(WORD number) { gCurrentColor = number; }

GCOLORWINDOW::GCOLORWINDOW(ui::Window* owner) : GCHILDAPPWINDOW(owner) {
  setWindowSize(ui::Extent{512, 383});
  _LCURRENTONLY = false;
  showCaption();
}

void GCOLORWINDOW::showCaption() {
  setCaption("Color Window - Current color number is " + std::to_string(gCurrentColor));
}

GraphicsWindowBase& GCOLORWINDOW::PAINT(GRAPHICS* context) {
  if (ISICONIC()) return *this;
  GRAPHICS* target = context != nullptr ? context : _OGRAPHICS.get();
  if (target == nullptr) return *this;
  GRAPHICS& g = *target;
  const LONG W = g.GETDEVICEWIDTH(), H = g.GETDEVICEHEIGHT();
  g.SETSTRINGFONT(32, 6.0, 12.0, 2.0, 0.0, 0.0);
  g.SETSTRINGSHADOW(2, 7, 7);
  g.SETLINECOLOR(16);
  if (_LCURRENTONLY) {
    paintCurrentSwatch(g);
    _LCURRENTONLY = false;
    return *this;
  }

  const LONG N = static_cast<LONG>(colorTable().size());
  LONG C = static_cast<LONG>(std::sqrt(static_cast<double>(N)));
  LONG R = C;
  if (R * C < N) {
    ++R;
    if (R * C < N) ++C;
  }
  if (C < 1 || R < 1) return *this;
  const LONG w0 = W / C, h0 = H / R;
  const LONG xRest = W - w0 * C, yRest = H - h0 * R;

  LONG n = 0, x = 0, y = H - 1, rowH = 0;
  _ASWATCHES.clear();
  bool done = false;
  for (LONG r = 1; r <= R && !done; ++r) {
    rowH = r == R ? y : r < yRest ? h0 + 1 : h0;
    x = 0;
    for (LONG c = 1; c <= C; ++c) {
      if (++n > N) {
        done = true;
        break;
      }
      g.SETFILLCOLOR(n);
      const LONG colW = c == C ? W - x - 1 : c < xRest ? w0 + 1 : w0;
      // Upper-left corner given; neighbouring swatches share their frame lines.
      g.PAINTRECTANGLE(x, y, colW + 1, rowH + 1, 1, 2);
      g.PAINTSTRING(x + colW / 2, y - rowH / 2, std::to_string(n), 10);
      _ASWATCHES.push_back({x, y, colW + 1, rowH + 1});
      x += colW;
    }
    if (!done) y -= rowH;
  }
  _NCURWIDTH = W - x - 1;
  _NCURHEIGHT = rowH;
  _NCURX = x;
  _NCURY = y;
  paintCurrentSwatch(g);
  return *this;
}

void GCOLORWINDOW::paintCurrentSwatch(GRAPHICS& g) {
  g.SETFILLCOLOR(gCurrentColor);
  g.PAINTRECTANGLE(_NCURX, _NCURY, _NCURWIDTH + 1, _NCURHEIGHT + 1, 1, 2);
  if (_NCURWIDTH > g.GETSTRINGWIDTH("Current Color"))
    g.PAINTSTRINGSHADOW(_NCURX + _NCURWIDTH / 2, _NCURY - _NCURHEIGHT / 2, "Current Color", 10);
}

GCOLORWINDOW& GCOLORWINDOW::MOUSEBUTTONUP(const ui::MouseEvent& event) {
  GCHILDAPPWINDOW::onMouseButtonUp(event);
  if (!event.isLeftButton()) return *this;
  const LONG X = event.position.x, Y = event.position.y;
  for (std::size_t i = 0; i < _ASWATCHES.size(); ++i) {
    const auto& [x, y, w, h] = _ASWATCHES[i];
    if (x <= X && X < x + w && y - h < Y && Y <= y) {
      const WORD number = static_cast<WORD>(i + 1);
      if (number == gCurrentColor) return *this;
      gCurrentColor = number;
      showCaption();
      _LCURRENTONLY = true;
      PAINTNEW();
      COLORCHANGED(number);
      return *this;
    }
  }
  return *this;
}

LONG GCOLORWINDOW::COLORCHANGED(LONG colour) { return colour; }

GCOLORWINDOW& GCOLORWINDOW::DESTROY() {
  _ASWATCHES.clear();
  GCHILDAPPWINDOW::DESTROY();
  return *this;
}

}  // namespace kv
