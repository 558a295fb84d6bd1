// The integral chart: stacked areas. For every row the values of the k series are summed; pass i
// fills the area between the x axis line and the running total of series 1 to k - i + 1, so later
// passes (lower series) paint over earlier ones. Missing series colours become random colour
// numbers of the colour table (platform random source, seeded once with 0 before the first).
//
// The points of a pass are put in ascending order along the x axis with a stable sort on x
// (ascending, or descending on a mirrored axis): rows with equal x keep their order. (A sort with
// "less or equal" as its order is no strict weak order and may read past the array.)
//
// Choices where the rules leave one open: an axis without a finite scale (entries 3 and 4, or 27
// and 28, equal) draws nothing; rows that are no arrays, or whose x is no number, are passed over;
// values that are no numbers count as 0.
#include "kartovia/graphics/charts/chartValues.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphicsFunctions.h"

#include "platform/runtime/random.h"

#include <algorithm>

namespace kv {

namespace {

using charts::AxisMapping;
using charts::elementOf;
using platform::Array;
using platform::ArrayRef;
using platform::Value;

struct Row {
  double x;
  ArrayRef values;
};

}  // namespace

GRAPHICS& GRAPHICS::PAINTCHARTINTEGRAL(double nX, double nY, const Value& chart, const Value& data,
                                       const Value& colours, const Value& outline, const Value& marker) {
  const ArrayRef c = chart.array(), rowsArray = data.array();
  if (!c || !rowsArray) return *this;
  const std::optional<AxisMapping> mx = charts::axisMapping(*c, 0, nX), my = charts::axisMapping(*c, 1, nY);
  if (!mx || !my) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kFill | charts::SavedFields::kLine |
                                             charts::SavedFields::kPattern | charts::SavedFields::kWidth);
  std::vector<Row> rows;
  std::size_t k = 0;
  for (const Value& rowValue : *rowsArray) {
    const ArrayRef r = rowValue.array();
    if (!r) continue;
    const std::optional<double> x = elementOf(*r, 1).number();
    const ArrayRef values = elementOf(*r, 2).array();
    if (!x || !values) continue;
    rows.push_back(Row{*x, values});
    k = std::max(k, values->size());
  }
  if (k == 0) return *this;
  for (Row& r : rows)
    if (r.values->size() < k) r.values->resize(k, Value(0.0));

  const ArrayRef palette = colours.array() ? colours.array() : platform::makeArray(k);
  charts::lengthen(*palette, k);
  bool seeded = false;
  for (std::size_t i = 0; i < k; ++i) {
    if (charts::isColour((*palette)[i])) continue;
    if (!seeded) {
      platform::randomSource().seed(0);
      seeded = true;
    }
    const double r = platform::randomSource().uniform();
    (*palette)[i] = Value(std::max(1.0, GINTEG(r * static_cast<double>(colorTable().size()))));
  }

  std::vector<double> totals;
  for (const Row& r : rows) {
    double t = 0;
    for (const Value& v : *r.values) t += v.number().value_or(0);
    totals.push_back(t);
  }
  const bool mirrored = mx->mirrored;
  const bool wantOutline = outline.number() == 1.0, wantMarkers = marker.number() == 1.0;
  for (std::size_t pass = 1; pass <= k; ++pass) {
    PointArray points;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      points.push_back({mx->at(rows[j].x), my->at(totals[j])});
      totals[j] -= (*rows[j].values)[k - pass].number().value_or(0);
    }
    const auto before = [mirrored](const std::vector<double>& a, const std::vector<double>& b) {
      return mirrored ? a[0] > b[0] : a[0] < b[0];
    };
    if (!std::is_sorted(points.begin(), points.end(), before)) std::stable_sort(points.begin(), points.end(), before);
    if (points.empty()) continue;
    const std::vector<double> first = points.front(), last = points.back();
    points.push_back({last[0], nY});
    points.push_back({first[0], nY});
    points.push_back(first);
    const ColorArg colour = charts::colourArg((*palette)[pass - 1]);
    SETLINECOLOR(colour);
    SETFILLCOLOR(colour);
    PAINTPOLYGON(points, 1);
    points.resize(points.size() - 3);
    if (wantOutline) {
      _NLINECOLOR = saved.line();
      SETLINEWIDTH(1);
      SETLINEPATTERN(0);
      PAINTLINEGROUP(points);
    }
    if (wantMarkers) {
      SETFILLCOLOR(elementOf(*c, 54).number() == 1.0 ? charts::colourArg(elementOf(*c, 53)) : ColorArg(15));
      std::vector<GroupPoint> group;
      for (const std::vector<double>& p : points) group.push_back(GroupPoint{p[0], p[1], ColorArg()});
      PAINTMARKERGROUP(std::move(group));
    }
  }
  return *this;
}

}  // namespace kv
