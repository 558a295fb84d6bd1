// The desktop's colours by the Windows colour index the owner-drawn controls name them with.
#pragma once

#include <cstdint>

namespace platform::ui {

enum : int {
  COLOR_SCROLLBAR = 0,
  COLOR_WINDOW = 5,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
};

// The COLORREF (red in the low byte) of a colour index from the application's palette; without
// a QApplication, and for indexes without a palette role, the Windows default colours.
std::uint32_t systemColor(int index);

}  // namespace platform::ui
