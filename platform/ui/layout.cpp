#include "platform/ui/layout.h"

#include <cstdint>
#include <cstdlib>

namespace platform::ui {

int mulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = std::llabs(c) / 2;
  const bool negative = (p < 0) != (c < 0);
  const std::int64_t q = (std::llabs(p) + half) / std::llabs(c);
  return static_cast<int>(negative ? -q : q);
}

PixelRect toPixels(const DialogUnitRect& rect, const DialogBaseUnits& units) {
  const int left = mulDiv(rect.x, units.averageCharWidth, 4);
  const int top = mulDiv(rect.y, units.height, 8);
  const int right = mulDiv(rect.x + rect.width, units.averageCharWidth, 4);
  const int bottom = mulDiv(rect.y + rect.height, units.height, 8);
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace platform::ui
