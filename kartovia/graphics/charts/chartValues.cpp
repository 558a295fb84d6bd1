/*
 * Turns loosely typed chart arguments into checked values and reports bad input as an empty
 * result, leaving the choice of default to the caller. Colours pass through one conversion, and
 * sizes build on the whole-number reading. The axis mapping reads descriptor entries by one-based
 * position, so a short descriptor yields no mapping instead of an access past its end.
 */
#include "kartovia/graphics/charts/chartValues.h"

#include <algorithm>
#include <cmath>

namespace kv::charts {

bool isColour(const Value& v) { return v.isNumber() || v.objectAs<COLOR>() != nullptr; }

ColorArg colourArg(const Value& v) {
  if (v.isNumber()) return ColorArg(*v.number());
  if (const COLOR* c = v.objectAs<COLOR>()) return ColorArg(*c);
  return ColorArg();
}

Value colourObject(const COLOR& colour) { return Value::object(colour); }

Value colourObjectOf(COLORREF rgb) { return colourObject(GRAPHICS::CHANGERGB2COLOR(rgb)); }

std::optional<COLORREF> rgbOf(const Value& v) { return GRAPHICS::resolveColor(colourArg(v)); }

std::optional<double> numberOf(const Value& v) { return v.number(); }

std::optional<double> wholeNumberOf(const Value& v) {
  const std::optional<double> d = v.number();
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return std::round(*d);
}

// Rounding comes before the range test: with limits 2 and 50, 50.4 passes as 50 while 50.5 becomes
// 51 and is refused.
std::optional<DIMENSION> sizeOf(const Value& v, int lo, int hi) {
  double w = 0, h = 0;
  if (const std::optional<double> n = wholeNumberOf(v)) {
    w = h = *n;
  } else if (const DIMENSION* d = v.objectAs<DIMENSION>()) {
    w = d->WIDTH;
    h = d->HEIGHT;
  } else {
    return std::nullopt;
  }
  if (w < lo || w > hi || h < lo || h > hi) return std::nullopt;
  return DIMENSION{static_cast<LONG>(w), static_cast<LONG>(h)};
}

bool isBlankText(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The result refers into the array or to one shared NIL, so don't hold it across a resize such as
// lengthen.
const Value& elementOf(const Array& a, std::size_t oneBased) {
  static const Value nil;
  return oneBased >= 1 && oneBased <= a.size() ? a[oneBased - 1] : nil;
}

void lengthen(Array& a, std::size_t n) {
  if (a.size() < n) a.resize(n);
}

// All five plain fields are copied whatever the mask, so line() or width() is valid even when that
// field won't be restored; only the font depends on its flag.
SavedFields::SavedFields(GRAPHICS& g, unsigned fields)
    : g_(g),
      fields_(fields),
      text_(g._NTEXTCOLOR),
      fill_(g._NFILLCOLOR),
      line_(g._NLINECOLOR),
      width_(g._NLINEWIDTH),
      pattern_(g._NLINEPATTERN) {
  if (fields_ & kFont) font_ = std::exchange(g._PFONT, nullptr);
}

SavedFields::~SavedFields() {
  if (fields_ & kWidth) g_._NLINEWIDTH = width_;
  if (fields_ & kPattern) g_._NLINEPATTERN = pattern_;
  if (fields_ & kText) g_._NTEXTCOLOR = text_;
  if (fields_ & kFill) g_._NFILLCOLOR = fill_;
  if (fields_ & kLine) g_._NLINECOLOR = line_;
  // The font a painter made is dropped (deleted) and the caller's put back.
  if (fields_ & kFont) g_._PFONT = font_;
}

std::optional<AxisMapping> axisMapping(const Array& chart, int axis, double origin) {
  const std::size_t base = axis == 0 ? 0 : 24;
  const std::optional<double> e1 = elementOf(chart, base + 1).number(), e2 = elementOf(chart, base + 2).number();
  const std::optional<double> first = elementOf(chart, base + 3).number(), last = elementOf(chart, base + 4).number();
  if (!e1 || !e2 || !first || !last) return std::nullopt;
  AxisMapping m;
  m.origin = origin;
  m.lower = std::min(*e1, *e2);
  m.upper = std::max(*e1, *e2);
  m.first = *first;
  m.last = *last;
  // Entries 10, 110, 0, 50 give k = 100 / 50 = 2, putting value 20 at offset 50. Equal first and
  // last divide by zero, which the finite test below catches.
  m.k = (m.upper - m.lower) / (m.last - m.first);
  m.mirrored = elementOf(chart, base + 21).number().value_or(0) == 1;
  if (!std::isfinite(m.k) || !std::isfinite(m.origin)) return std::nullopt;
  return m;
}

}  // namespace kv::charts
