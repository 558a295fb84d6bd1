// Chart data scaling: axis ranges and steps from data rows (SETAUTOSCALE), rows passed through
// functions (SETLOGARITHMIC) and functions sampled into rows (SETMATHGRAPHARRAY).
//
// Choices where the rules leave one open:
//  - a data form code outside 0 to 4 is taken as 0;
//  - interval counts are rounded to whole numbers (halves away from zero);
//  - rows whose x or y values are not numbers count as 0 (an element 2 that is no array as an
//    empty array), and so do function results that are no numbers;
//  - SETAUTOSCALE leaves an axis alone when it has nothing finite to scale, and lengthens a
//    descriptor shorter than 29 entries (new entries empty) before it writes;
//  - zero placement needs numbers in entries 1 and 2 (25 and 26): without them the axis keeps its
//    offsets and origin and only gets its range and step;
//  - SETMATHGRAPHARRAY with a count of 1 gives the one row {start, f(start)}, a count below 1 an
//    empty array; counts are rounded and limited to 65535.
#include "kartovia/graphics/charts/chartValues.h"

#include "kartovia/graphics/core/graphicsFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {

namespace {

using charts::elementOf;
using charts::numberOf;
using platform::Array;
using platform::ArrayRef;
using platform::Value;

int formOf(const Value& mode) {
  const std::optional<double> m = charts::wholeNumberOf(mode);
  return m && *m >= 0 && *m <= 4 ? static_cast<int>(*m) : 0;
}

double roundTo(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

double numberIn(const Value& v) { return v.number().value_or(0); }

double sumOf(const Value& values) {
  double s = 0;
  if (const ArrayRef a = values.array())
    for (const Value& v : *a) s += numberIn(v);
  return s;
}

// The raw values of one axis over the rows, in row order.
std::vector<double> axisValues(const Array& rows, int axis, int form) {
  std::vector<double> out;
  for (const Value& row : rows) {
    const ArrayRef r = row.array();
    if (!r) continue;
    if (axis == 0) {
      out.push_back(numberIn(elementOf(*r, 1)));
    } else if (form == 0 || form == 3) {
      out.push_back(numberIn(elementOf(*r, 2)));
    } else if (form == 2) {
      if (const ArrayRef ys = elementOf(*r, 2).array())
        for (const Value& v : *ys) out.push_back(numberIn(v));
    } else {
      out.push_back(sumOf(elementOf(*r, 2)));
    }
  }
  return out;
}

double exponentOf(double v) { return v != 0 ? GINTEG(std::log10(std::fabs(v))) : 0.0; }

}  // namespace

GRAPHICS& GRAPHICS::SETAUTOSCALE(const Value& chartArgument, const Value& data, const Value& intervalsX,
                                 const Value& intervalsY, const Value& mode, double* originX, double* originY) {
  const ArrayRef rows = data.array();
  const ArrayRef chart = chartArgument.array();
  if (!rows || rows->empty() || !chart) return *this;
  const int form = formOf(mode);
  for (int axis = 0; axis < 2; ++axis) {
    const double n = charts::wholeNumberOf(axis == 0 ? intervalsX : intervalsY).value_or(0);
    if (n <= 0) continue;
    const std::vector<double> values = axisValues(*rows, axis, form);
    if (values.empty()) continue;
    double lo = values.front(), hi = values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
      if (values[i] > hi)
        hi = values[i];
      else if (values[i] < lo)
        lo = values[i];
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
    if (axis == 1 && form >= 1) {
      if (lo > 0)
        lo = 0;
      else if (hi < 0)
        hi = 0;
    }
    if (lo == hi) {
      if (lo > 0) {
        lo /= 2;
        hi *= 2;
      } else {
        lo *= 2;
        hi /= 2;
      }
    }
    const double eMax = exponentOf(hi), eMin = exponentOf(lo);
    if (lo > 0 && hi > 0 && lo / hi < 1 / n) lo = 0;
    lo = lo >= 0 ? GINTEG(lo / std::pow(10.0, eMin)) * std::pow(10.0, eMin)
                 : roundTo(lo / std::pow(10.0, eMin) - 0.1, 1) * std::pow(10.0, eMin);
    hi = hi >= 0 ? roundTo(hi / std::pow(10.0, eMax) + 0.1, 1) * std::pow(10.0, eMax)
                 : GINTEG(hi / std::pow(10.0, eMax)) * std::pow(10.0, eMax);
    double step = (hi - lo) / n;
    const double eStep = step > 0 ? GINTEG(std::log10(step)) : 0.0;
    step = roundTo(step / std::pow(10.0, eStep) + 0.5, 0) * std::pow(10.0, eStep);

    const std::size_t base = axis == 0 ? 0 : 24;
    charts::lengthen(*chart, base + 5);
    if (lo < 0) {
      const std::optional<double> a = (*chart)[base].number(), b = (*chart)[base + 1].number();
      if (a && b) {
        const double length = *b - *a;
        const double offset = length * lo / (std::max(hi, 0.0) - lo);
        const double rest = length - std::fabs(offset);
        double* origin = axis == 0 ? originX : originY;
        if (origin != nullptr) *origin += *a - offset;
        (*chart)[base] = offset;
        (*chart)[base + 1] = rest;
      }
    }
    (*chart)[base + 2] = lo;
    (*chart)[base + 3] = hi;
    (*chart)[base + 4] = step;
  }
  return *this;
}

namespace {

// A deep copy: nested arrays copied too.
Value deepCopy(const Value& v) {
  const ArrayRef a = v.array();
  if (!a) return v;
  const ArrayRef copy = platform::makeArray(a->size());
  for (std::size_t i = 0; i < a->size(); ++i) (*copy)[i] = deepCopy((*a)[i]);
  return Value(copy);
}

Value applied(const Value& function, const Value& v) {
  const Value r = function.call(v);
  return Value(r.number().value_or(0.0));
}

}  // namespace

Value GRAPHICS::SETLOGARITHMIC(const Value& data, const Value& functionX, const Value& functionY, const Value& mode) {
  const ArrayRef rows = data.array();
  if (!rows || rows->empty()) return Value(platform::makeArray());
  const int form = formOf(mode);
  const Value copy = deepCopy(data);
  for (Value& row : *copy.array()) {
    const ArrayRef r = row.array();
    if (!r || r->empty()) continue;
    if (functionX.isBlock()) (*r)[0] = applied(functionX, (*r)[0]);
    if (!functionY.isBlock() || r->size() < 2) continue;
    if (form == 0 || form == 3) {
      (*r)[1] = applied(functionY, (*r)[1]);
    } else if (const ArrayRef ys = (*r)[1].array()) {
      for (Value& y : *ys) y = applied(functionY, y);
    }
  }
  return copy;
}

Value GRAPHICS::SETMATHGRAPHARRAY(const Value& function, double from, double to, double count) {
  const double n = std::isfinite(count) ? std::min(std::round(count), 65535.0) : 0.0;
  if (n < 1) return Value(platform::makeArray());
  const double start = std::min(from, to), end = std::max(from, to);
  const std::size_t rows = static_cast<std::size_t>(n);
  const ArrayRef out = platform::makeArray(rows);
  const double step = rows > 1 ? (end - start) / (n - 1) : 0.0;
  for (std::size_t w = 0; w < rows; ++w) {
    const double x = start + static_cast<double>(w) * step;
    (*out)[w] = Value(platform::makeArray({x, applied(function, x)}));
  }
  return Value(out);
}

}  // namespace kv
