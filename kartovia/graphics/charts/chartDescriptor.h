// The chart descriptor: the 59-entry array (1-based entry numbers) that describes an axis-based
// chart. Entries 1-24 the x axis, 25-48 the y axis in the same order, 49-59 the whole chart; the
// table in chartDescriptor.cpp gives every entry's kind, accepted values and default.
//
// completeDescriptor runs the check of every PAINTCHARTEMPTY: entries 1 to 59 in order, each
// refused or missing one replaced in the array by its default (later defaults and ranges use the
// working values of earlier entries), the direction flags (21, 45) and a new empty tick list (55)
// written, entries beyond 59 left alone. Accepted entries keep the caller's form.
//
// Choices where the rules leave one open:
//  - whole-number entries are rounded (halves away from zero) before the range test;
//  - a colour entry takes a colour number or a COLOR object, a size entry a number or a
//    DIMENSION; other objects and code blocks are refused and replaced by the default;
//  - a title of blanks only counts as empty for the defaults of entries 16, 17, 40 and 41;
//  - a descriptor argument that is no array is treated as an empty one (a new descriptor).
#pragma once

#include "kartovia/graphics/charts/chartValues.h"

#include <string>

namespace kv::charts {

inline constexpr std::size_t kDescriptorEntries = 59;

// The working values of one axis (x: entries 1-24, y: 25-48).
struct AxisWork {
  double lower = 0, upper = 0;  // the offsets ordered
  bool mirrored = false;        // the direction flag
  double first = 0, last = 0, interval = 0;
  int tickStyle = 0;
  double tickLength = 0;
  int placement = 0;
  int labelSide = 0, orientation = 0;
  Value formatter;
  Value labelColour;
  DIMENSION labelSize;
  double labelFree = 0;  // absolute value
  std::string title;
  int titleSide = 0, titlePosition = 0;
  Value titleColour;
  DIMENSION titleSize;
  bool hidden = false;
  Value lineColour;
  int arrow = 0;
  Value arrowColour;
};

struct ChartWork {
  AxisWork axis[2];
  int frameWidth = 1;
  Value frameColour;
  bool frame = false;
  int grid = 0;
  Value plotColour;
  bool fillPlot = false;
  int tickListContents = 0;
  Value gridColour;
  int labelSizeMode = 4, titleSizeMode = 4;
  ArrayRef tickList;  // entry 55
};

// The standard label formatter: the value rounded to a whole number (halves away from zero),
// without leading blanks; all digits even where they need more than ten characters.
Value standardFormatter();
std::string standardLabel(double value);

// Checks and completes the descriptor in place; the context gives the default colours (its text,
// line and fill colour as COLOR objects).
ChartWork completeDescriptor(const GRAPHICS& g, Array& chart);

}  // namespace kv::charts
