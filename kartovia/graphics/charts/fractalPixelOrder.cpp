#include "kartovia/graphics/charts/fractalPixelOrder.h"

#include "platform/runtime/random.h"

#include <algorithm>
#include <new>

namespace kv::fractal {

PixelOrder::PixelOrder(int order, int width, int height)
    : order_(order >= 0 && order <= 4 ? order : 0), w_(std::max(width, 0)), h_(std::max(height, 0)) {
  total_ = static_cast<long long>(w_) * h_;
  if (order_ == 4 && total_ > 0) {
    try {
      occupied_.assign(static_cast<std::size_t>(total_), 0);
    } catch (const std::bad_alloc&) {
      order_ = 0;
    }
  }
  if (order_ == 3) {
    r_ = h_ / 2;
    c_ = w_ / 2;
    // The square the walk has covered once it reaches every corner of the area, with room for the
    // off-centre start.
    const long long side = std::max(w_, h_) + 2LL;
    walkLimit_ = side * side;
  }
}

int PixelOrder::randomRow(int column) {
  std::uint8_t* cells = occupied_.data() + static_cast<std::size_t>(column) * h_;
  const double u = platform::randomSource().uniform();
  int j0 = static_cast<int>(u * h_);
  j0 = std::clamp(j0, 0, h_ - 1);
  int j = -1;
  for (int k = j0; k < h_ && j < 0; ++k)
    if (cells[k] == 0) j = k;
  for (int k = j0 - 1; k >= 0 && j < 0; --k)
    if (cells[k] == 0) j = k;
  if (j < 0) j = j0;  // cannot happen: every pass leaves a free cell per column
  cells[j] = 1;
  return (j + 1) % h_;
}

bool PixelOrder::next(PixelVisit& v) {
  if (done_ >= total_) return false;
  if (order_ == 3) {
    if (!nextSpiral(v)) return false;
    ++done_;
    return true;
  }
  const int o = o_, i = i_;
  if (++i_ == w_) {
    i_ = 0;
    ++o_;
  }
  ++done_;
  v.column = i;
  v.positive = true;
  switch (order_) {
    case 1: v.row = h_ - 1 - o; break;
    case 2: {
      const int half = (h_ - 1) / 2;
      const bool swap = (o <= half && o % 2 == 1) || (o > half && o % 2 == 0);
      v.row = swap ? h_ - 1 - o + h_ % 2 : o;
      break;
    }
    case 4: v.row = randomRow(i); break;
    default: v.row = o; break;
  }
  return true;
}

bool PixelOrder::nextSpiral(PixelVisit& v) {
  while (walked_ < walkLimit_) {
    if (started_) {
      // One cell along the current leg.
      if (vertical_)
        r_ += sign_;
      else
        c_ += sign_;
      if (++legStep_ == legLength_) {
        legStep_ = 0;
        if (vertical_) {
          vertical_ = false;
        } else {
          // The flag flips on the last cell of every horizontal leg.
          positive_ = !positive_;
          vertical_ = true;
          sign_ = -sign_;
          ++legLength_;
        }
      }
    }
    started_ = true;
    ++walked_;
    if (r_ >= 0 && r_ < h_ && c_ >= 0 && c_ < w_) {
      v.row = r_;
      v.column = c_;
      v.positive = positive_;
      return true;
    }
  }
  return false;
}

}  // namespace kv::fractal
