// GRAPHICS: colour numbers, COLOR objects and the RGB and BGR colour forms.
#include "kartovia/graphics/core/graphics.h"

#include "kartovia/graphics/core/colorTable.h"

#include <cstdlib>

namespace kv {

namespace {
// Converts colours between table numbers, COLOR objects and packed COLORREF values. A colour
// number is rounded and counts from 1, so number n is found at index n - 1; numbers outside the
// table, NaN included, take entry 16, or a built-in black while the table is shorter than that.
// Packing ends in colourValue, whose first argument lands in the lowest byte, so the BGR forms
// need only swap red and blue. resolveColor picks the route for an argument that may hold either
// kind.
const ColorEntry& entryFor(double number) {
  const auto& table = colorTable();
  const LONG n = toPixel(number);
  if (n < 1 || static_cast<std::size_t>(n) > table.size()) {
    // Out-of-range numbers stand for black, also before the table is filled.
    static const ColorEntry kBlack{0, 0, 0};
    return table.size() >= 16 ? table[15] : kBlack;
  }
  return table[static_cast<std::size_t>(n) - 1];
}

COLORREF colourValue(double a, double b, double c) { return static_cast<COLORREF>(GRGB(a, b, c)); }
}  // namespace

COLORREF GRAPHICS::CHANGENUM2RGB(double number) {
  const ColorEntry& e = entryFor(number);
  return colourValue(e.red, e.green, e.blue);
}

COLORREF GRAPHICS::CHANGENUM2BGR(double number) {
  const ColorEntry& e = entryFor(number);
  return colourValue(e.blue, e.green, e.red);
}

COLORREF GRAPHICS::CHANGECOLOR2RGB(const COLOR& colour) { return colourValue(colour.RED, colour.GREEN, colour.BLUE); }

COLORREF GRAPHICS::CHANGECOLOR2BGR(const COLOR& colour) { return colourValue(colour.BLUE, colour.GREEN, colour.RED); }

COLOR GRAPHICS::CHANGERGB2COLOR(COLORREF rgb) {
  return COLOR(platform::gdi::redOf(rgb), platform::gdi::greenOf(rgb), platform::gdi::blueOf(rgb));
}

COLORREF GRAPHICS::CHANGERGB2INVERT(COLORREF rgb) {
  return colourValue(255 - platform::gdi::redOf(rgb), 255 - platform::gdi::greenOf(rgb), 255 - platform::gdi::blueOf(rgb));
}

COLORREF GRAPHICS::CHANGERGB2GRAY(COLORREF rgb) {
  const int r = platform::gdi::redOf(rgb), g = platform::gdi::greenOf(rgb), b = platform::gdi::blueOf(rgb);
  int grey;
  if (r == g && g == b) {
    grey = (r + g + b) / 3;
  } else {
    // Coloured values always become light greys.
    const int g1 = (r / 3 + g + b / 2) / 3;
    // Moves g1 halfway to white: pure red (255, 0, 0) gives g1 = 85 / 3 = 28, then 28 + 227 / 2 =
    // 141. Even g1 = 0 gives 127.
    grey = g1 + (255 - g1) / 2;
  }
  return colourValue(grey, grey, grey);
}

LONG GRAPHICS::CHANGERGB2NUM(COLORREF rgb) {
  const long r = platform::gdi::redOf(rgb), g = platform::gdi::greenOf(rgb), b = platform::gdi::blueOf(rgb);
  // 765 is 3 * 255, the distance from black to white. The test below is strict, so an entry that
  // far away is not taken, and an empty table gives 0.
  long best = 765;
  LONG result = 0;
  const auto& table = colorTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const long d = std::labs(r - table[i].red) + std::labs(g - table[i].green) + std::labs(b - table[i].blue);
    if (d == 0) return static_cast<LONG>(i + 1);
    // On equal distances the lower colour number wins.
    if (d < best) {
      best = d;
      result = static_cast<LONG>(i + 1);
    }
  }
  return result;
}

std::optional<COLORREF> GRAPHICS::resolveColor(const ColorArg& colour) {
  if (colour.isNumber()) return CHANGENUM2RGB(colour.number());
  if (colour.isColor()) return CHANGECOLOR2RGB(colour.color());
  // The argument holds neither form, so the caller gets no colour instead of black.
  return std::nullopt;
}

}  // namespace kv
