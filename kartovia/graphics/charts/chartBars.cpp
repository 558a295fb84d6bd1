// Bar, pillar and multibar charts: upright rectangles from the origin line y = nY (pillars piled
// from it), placed with the chart mapping of the completed descriptor and outlined in the x
// labels' colour (entry 12).
//
// A pillar's segment j ends at the chart-mapped y of the running sum y1 + ... + yj, so each
// segment is as high as its own value on the axis also when the first axis value (entry 27) or
// the lower offset are not 0; with the default descriptor and after SETAUTOSCALE's zero placement
// this is the pile of the values' own offsets.
//
// Choices where the rules leave one open: no rows draw nothing; an axis without a finite scale
// (entries 3 and 4, or 27 and 28, equal) draws nothing; the bar painter takes at most 65535 rows;
// rows that are no arrays, or whose values are no numbers, are passed over.
#include "kartovia/graphics/charts/chartValues.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

using charts::AxisMapping;
using charts::elementOf;
using platform::Array;
using platform::ArrayRef;
using platform::Value;

// The row's own width (element 3, a number not below 0), else the default.
double widthOf(const Array& row, double fallback) {
  const std::optional<double> w = elementOf(row, 3).number();
  return w && *w >= 0 ? *w : fallback;
}

// The largest number of values over the rows.
std::size_t levelsOf(const Array& rows) {
  std::size_t k = 0;
  for (const Value& row : rows)
    if (const ArrayRef r = row.array())
      if (const ArrayRef ys = elementOf(*r, 2).array()) k = std::max(k, ys->size());
  return k;
}

// The colour array completed in place: lengthened to k, missing colours the current fill colour.
ArrayRef completedColours(const Value& colours, std::size_t k, COLORREF fill) {
  ArrayRef a = colours.array();
  if (!a) a = platform::makeArray(k);
  charts::lengthen(*a, k);
  for (std::size_t j = 0; j < k; ++j)
    if (!charts::isColour((*a)[j])) (*a)[j] = charts::colourObjectOf(fill);
  return a;
}

struct Mappings {
  AxisMapping x, y;
};
std::optional<Mappings> mappingsOf(const Value& chart, double nX, double nY) {
  const ArrayRef c = chart.array();
  if (!c) return std::nullopt;
  const std::optional<AxisMapping> x = charts::axisMapping(*c, 0, nX), y = charts::axisMapping(*c, 1, nY);
  if (!x || !y) return std::nullopt;
  return Mappings{*x, *y};
}

}  // namespace

GRAPHICS& GRAPHICS::PAINTCHARTBAR(double nX, double nY, const Value& chart, const Value& data, const Value& colour) {
  const ArrayRef rows = data.array();
  const std::optional<Mappings> m = mappingsOf(chart, nX, nY);
  if (!rows || rows->empty() || !m) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kFill | charts::SavedFields::kLine);
  SETFILLCOLOR(charts::isColour(colour) ? charts::colourArg(colour) : ColorArg(CHANGERGB2COLOR(_NFILLCOLOR)));
  SETLINECOLOR(charts::colourArg(elementOf(*chart.array(), 12)));
  const std::size_t count = std::min<std::size_t>(rows->size(), 65535);
  const double fallback = (m->x.upper - m->x.lower) / static_cast<double>(rows->size()) * 0.6;
  for (std::size_t i = 0; i < count; ++i) {
    const ArrayRef row = (*rows)[i].array();
    if (!row) continue;
    const std::optional<double> xv = elementOf(*row, 1).number(), yv = elementOf(*row, 2).number();
    if (!xv || !yv) continue;
    const double x = m->x.at(*xv), y = m->y.at(*yv), w = widthOf(*row, fallback);
    PAINTRECTANGLEALIGNED(x - w / 2, nY, x + w / 2, y, 1);
  }
  return *this;
}

GRAPHICS& GRAPHICS::PAINTCHARTPILLAR(double nX, double nY, const Value& chart, const Value& data,
                                     const Value& colours) {
  const ArrayRef rows = data.array();
  const std::optional<Mappings> m = mappingsOf(chart, nX, nY);
  if (!rows || rows->empty() || !m) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kFill | charts::SavedFields::kLine);
  const ArrayRef palette = completedColours(colours, levelsOf(*rows), _NFILLCOLOR);
  SETLINECOLOR(charts::colourArg(elementOf(*chart.array(), 12)));
  const double fallback = (m->x.upper - m->x.lower) / static_cast<double>(rows->size()) * 0.6;
  for (const Value& rowValue : *rows) {
    const ArrayRef row = rowValue.array();
    if (!row) continue;
    const std::optional<double> xv = elementOf(*row, 1).number();
    const ArrayRef ys = elementOf(*row, 2).array();
    if (!xv || !ys) continue;
    const double x = m->x.at(*xv), w = widthOf(*row, fallback);
    double base = nY, sum = 0;
    for (std::size_t j = 0; j < ys->size(); ++j) {
      sum += (*ys)[j].number().value_or(0);
      SETFILLCOLOR(charts::colourArg((*palette)[j]));
      const double top = m->y.at(sum);
      PAINTRECTANGLEALIGNED(x - w / 2, base, x + w / 2, top, 1);
      base = top;
    }
  }
  return *this;
}

GRAPHICS& GRAPHICS::PAINTCHARTMULTIBAR(double nX, double nY, const Value& chart, const Value& data,
                                       const Value& colours, const Value& overlap) {
  const ArrayRef rows = data.array();
  const std::optional<Mappings> m = mappingsOf(chart, nX, nY);
  if (!rows || rows->empty() || !m) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kFill | charts::SavedFields::kLine);
  const std::optional<double> o = overlap.number();
  const double s = o && *o >= -1 && *o <= 1 ? 1 - *o : 0.0;
  const std::size_t k = levelsOf(*rows);
  const ArrayRef palette = completedColours(colours, k, _NFILLCOLOR);
  SETLINECOLOR(charts::colourArg(elementOf(*chart.array(), 12)));
  const double slot = (m->x.upper - m->x.lower) / static_cast<double>(rows->size());
  const double fallback = slot / ((static_cast<double>(k) - 1) * s + 1.0 + 1.33333333);
  for (const Value& rowValue : *rows) {
    const ArrayRef row = rowValue.array();
    if (!row) continue;
    const std::optional<double> xv = elementOf(*row, 1).number();
    const ArrayRef ys = elementOf(*row, 2).array();
    if (!xv || !ys) continue;
    const double w = widthOf(*row, fallback);
    double x = m->x.at(*xv) - (static_cast<double>(ys->size()) - 1) * w * s / 2;
    for (std::size_t j = 0; j < ys->size(); ++j) {
      SETFILLCOLOR(charts::colourArg((*palette)[j]));
      const double y = m->y.at((*ys)[j].number().value_or(0));
      PAINTRECTANGLEALIGNED(x - w / 2, nY, x + w / 2, y, 1);
      x += w * s;
    }
  }
  return *this;
}

}  // namespace kv
