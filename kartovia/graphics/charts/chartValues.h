// What the chart painters share: reading their dynamic arguments (colours, sizes, whole numbers),
// putting back the context fields a painter saved, and the chart mapping of values onto the axes.
//
// A colour value is a colour number or a COLOR object; other objects (a size, a code block) count
// as no colour and take the painter's default. A size is a number n (n by n) or a DIMENSION
// object. Whole-number arguments and entries are numbers rounded to the nearest whole number,
// halves away from zero, before any range test.
#pragma once

#include "kartovia/graphics/core/graphics.h"

#include "platform/runtime/value.h"

#include <optional>
#include <string>

namespace kv::charts {

using platform::Array;
using platform::ArrayRef;
using platform::Value;

bool isColour(const Value& v);
// The colour argument of a colour value; empty for anything else.
ColorArg colourArg(const Value& v);
// A value holding a new COLOR object.
Value colourObject(const COLOR& colour);
// The COLOR object of a context colour (CHANGERGB2COLOR).
Value colourObjectOf(COLORREF rgb);
// The Windows colour of a colour value; nothing for anything else.
std::optional<COLORREF> rgbOf(const Value& v);

std::optional<double> numberOf(const Value& v);
// A finite number rounded to the nearest whole number.
std::optional<double> wholeNumberOf(const Value& v);
// The size of a size value when width and height are whole numbers (rounded) within [lo, hi].
std::optional<DIMENSION> sizeOf(const Value& v, int lo, int hi);
// Texts count as empty when they hold blanks only.
bool isBlankText(const std::string& text);

// The element of a row or array, NIL beyond its end.
const Value& elementOf(const Array& a, std::size_t oneBased);
// Lengthens an array in place to at least n elements (new elements NIL).
void lengthen(Array& a, std::size_t n);

// The context fields a painter saves on entry and puts back, by assignment, when it ends.
class SavedFields {
 public:
  enum : unsigned { kText = 1, kFill = 2, kLine = 4, kWidth = 8, kPattern = 16, kFont = 32 };
  // Saving the font also empties _PFONT, so that the painter's fonts replace nothing of the caller's.
  SavedFields(GRAPHICS& g, unsigned fields);
  ~SavedFields();
  SavedFields(const SavedFields&) = delete;
  SavedFields& operator=(const SavedFields&) = delete;
  COLORREF line() const { return line_; }
  COLORREF fill() const { return fill_; }
  COLORREF text() const { return text_; }
  LONG width() const { return width_; }

 private:
  GRAPHICS& g_;
  unsigned fields_;
  COLORREF text_, fill_, line_;
  LONG width_, pattern_;
  platform::gdi::FontHandle font_;
};

// The chart mapping of one axis: a value v lies at origin + (lower + (v - first) * k), or at
// origin - (...) when the axis is mirrored (direction flag 1), with k = (upper - lower) /
// (last - first). An axis whose entries are missing or whose scale is not finite has no mapping.
struct AxisMapping {
  double origin = 0, lower = 0, upper = 0, first = 0, last = 0, k = 0;
  bool mirrored = false;
  // Offset of a value from the origin and its world coordinate.
  double offset(double v) const { return lower + (v - first) * k; }
  double at(double v) const { return mirrored ? origin - offset(v) : origin + offset(v); }
};
// From a descriptor that PAINTCHARTEMPTY completed: axis 0 reads entries 1-4 and 21, axis 1
// entries 25-28 and 45.
std::optional<AxisMapping> axisMapping(const Array& chart, int axis, double origin);

}  // namespace kv::charts
