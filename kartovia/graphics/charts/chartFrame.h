// The empty chart of PAINTCHARTEMPTY: plot area, grid lines, axis lines, arrow heads, tick marks,
// tick labels, axis titles and frame, from a descriptor completed by completeDescriptor.
//
// Choices where the rules leave one open:
//  - an axis whose scale (offsets or values equal) or tick step is zero or not finite has no
//    ticks, so no tick marks, labels or grid lines; its line, arrow and title are drawn;
//  - a formatter that returns a number has it written as the standard formatter writes it; any
//    other result that is no text gives the tick no label.
#pragma once

#include "kartovia/graphics/charts/chartDescriptor.h"

#include <vector>

namespace kv::charts {

// The ticks of one axis: world positions along the axis and their values, from the axis start.
struct TickList {
  std::vector<double> positions;
  std::vector<double> values;
};
TickList tickList(const AxisWork& axis, double origin);

}  // namespace kv::charts
