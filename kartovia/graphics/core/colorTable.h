// The process-wide colour table of the graphics library. A colour number is a 1-based index into
// it. It starts empty, the first GRAPHICS::INIT fills it with the 411 built-in colours, and
// GRAPHICS::SETCOLORCODE appends to it. Window thread only.
#pragma once

#include <array>
#include <vector>

namespace kv {

struct ColorEntry {
  long red = 0;
  long green = 0;
  long blue = 0;
  friend bool operator==(const ColorEntry&, const ColorEntry&) = default;
};

inline constexpr int kBuiltInColors = 411;

const std::array<ColorEntry, kBuiltInColors>& builtInColors();

std::vector<ColorEntry>& colorTable();

// Sets the table to the built-in colours.
void SETCOLORARRAY();

}  // namespace kv
