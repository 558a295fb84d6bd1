// The orders in which the fractal renderer visits the pixels of a w x h area (row 0 at the
// bottom, column 0 at the left):
//  0 rows from the bottom up, each from left to right;
//  1 rows from the top down;
//  2 rows interleaved from both ends (h = 6: 0, 4, 2, 3, 1, 5);
//  3 a square spiral from the centre (h / 2, w / 2): legs of 1, 1, 2, 2, 3, 3, ... cells, first up
//    then right, the sign changing after every horizontal leg; cells outside the area are passed
//    over, so every pixel comes once;
//  4 random rows within each column: each pass over the columns takes one free row per column,
//    found from a uniform random number (platform random source) upward and then downward
//    through an occupancy map of w x h bytes.
// The direction flag is what the zoom search reads: negative from the last cell of a horizontal
// spiral leg moving right until the last cell of the next one, positive in the other orders.
#pragma once

#include <cstdint>
#include <vector>

namespace kv::fractal {

struct PixelVisit {
  int row = 0;
  int column = 0;
  bool positive = true;  // the direction flag
};

class PixelOrder {
 public:
  // An unknown order counts as 0. The occupancy map of order 4 is allocated here; when it cannot
  // be, the order falls back to 0.
  PixelOrder(int order, int width, int height);
  // The next pixel; false after the last one.
  bool next(PixelVisit& visit);
  int order() const { return order_; }

 private:
  bool nextSpiral(PixelVisit& visit);
  int randomRow(int column);

  int order_ = 0;
  int w_ = 0, h_ = 0;
  long long total_ = 0, done_ = 0;
  int o_ = 0, i_ = 0;  // the outer and inner counters
  std::vector<std::uint8_t> occupied_;
  // The spiral's walk: current cell, leg length and position in it, vertical or horizontal, sign.
  int r_ = 0, c_ = 0, legLength_ = 1, legStep_ = 0, sign_ = 1;
  bool vertical_ = true, started_ = false, positive_ = true;
  long long walked_ = 0, walkLimit_ = 0;
};

}  // namespace kv::fractal
