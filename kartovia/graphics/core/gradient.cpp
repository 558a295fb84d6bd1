// The colour steps shared by the canvas gradient, the gradient area and the spot canvas.
#include "kartovia/graphics/core/canvasObjects.h"

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;

// The two lines meet at 1.0 for factor 10; the spread is 5.0 at factor 0 and 0.1 at 20.
double gradientSpread(double factor) { return factor <= 10.0 ? 5.0 - 0.4 * factor : 1.0 - 0.09 * (factor - 10.0); }

GradientColour::GradientColour(COLORREF from, COLORREF to)
    : start{gdi::redOf(from), gdi::greenOf(from), gdi::blueOf(from)},
      end{gdi::redOf(to), gdi::greenOf(to), gdi::blueOf(to)},
      now{start[0], start[1], start[2]} {}

// Each channel is worked out from its start value, not from the last step, so rounding does not
// add up: from 200 to 100, t = 0.25 gives 175.
COLORREF GradientColour::step(double t) {
  for (int c = 0; c < 3; ++c) {
    if (start[c] == end[c]) continue;
    // A channel that has reached its end value stays there on later calls.
    if (start[c] < end[c] && now[c] >= end[c]) continue;
    if (start[c] > end[c] && now[c] <= end[c]) continue;
    now[c] = std::clamp<LONG>(start[c] + toPixel((end[c] - start[c]) * t), 0, 255);
  }
  return current();
}

COLORREF GradientColour::current() const { return gdi::rgb(now[0], now[1], now[2]); }

}  // namespace kv
