// Line, spline and scatter series: the rows' points through the chart mapping of the completed
// descriptor, handed to the drawing core as one group per series (a line group, a spline, a
// marker or point group).
//
// Choices where the rules leave one open: no rows draw nothing; an axis without a finite scale
// (entries 3 and 4, or 27 and 28, equal) draws nothing; rows that are no arrays or whose x or y
// is no number are passed over.
#include "kartovia/graphics/charts/chartValues.h"

#include <algorithm>

namespace kv {

namespace {

using charts::AxisMapping;
using charts::elementOf;
using platform::Array;
using platform::ArrayRef;
using platform::Value;

struct Series {
  PointArray points;                  // world points in row order
  std::vector<ColorArg> colours;      // element 3 of each row (scatter)
};

std::optional<Series> seriesOf(const Value& chart, const Value& data, double nX, double nY) {
  const ArrayRef c = chart.array(), rows = data.array();
  if (!c || !rows || rows->empty()) return std::nullopt;
  const std::optional<AxisMapping> x = charts::axisMapping(*c, 0, nX), y = charts::axisMapping(*c, 1, nY);
  if (!x || !y) return std::nullopt;
  Series s;
  for (const Value& rowValue : *rows) {
    const ArrayRef row = rowValue.array();
    if (!row) continue;
    const std::optional<double> xv = elementOf(*row, 1).number(), yv = elementOf(*row, 2).number();
    if (!xv || !yv) continue;
    s.points.push_back({x->at(*xv), y->at(*yv)});
    s.colours.push_back(charts::colourArg(elementOf(*row, 3)));
  }
  if (s.points.empty()) return std::nullopt;
  return s;
}

bool markersWanted(const Value& marker) { return marker.number() == 1.0; }

std::vector<GroupPoint> groupOf(const PointArray& points, const std::vector<ColorArg>* colours = nullptr) {
  std::vector<GroupPoint> group;
  for (std::size_t i = 0; i < points.size(); ++i)
    group.push_back(GroupPoint{points[i][0], points[i][1], colours != nullptr ? (*colours)[i] : ColorArg()});
  return group;
}

// Markers on a series: filled with the plot-area colour on a filled plot area, else white.
void paintMarkers(GRAPHICS& g, const Array& chart, const PointArray& points) {
  g.SETFILLCOLOR(elementOf(chart, 54).number() == 1.0 ? charts::colourArg(elementOf(chart, 53)) : ColorArg(15));
  g.PAINTMARKERGROUP(groupOf(points));
}

ColorArg seriesColour(const Value& colour, COLORREF line) {
  return charts::isColour(colour) ? charts::colourArg(colour) : ColorArg(GRAPHICS::CHANGERGB2COLOR(line));
}

}  // namespace

GRAPHICS& GRAPHICS::PAINTCHARTLINE(double nX, double nY, const Value& chart, const Value& data, const Value& marker,
                                   const Value& colour) {
  const std::optional<Series> s = seriesOf(chart, data, nX, nY);
  if (!s) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kFill | charts::SavedFields::kLine);
  SETLINECOLOR(seriesColour(colour, _NLINECOLOR));
  PointArray points = s->points;
  points.front() = {points.front()[0], points.front()[1], points.front()[0], points.front()[1]};
  PAINTLINEGROUP(points);
  if (markersWanted(marker)) paintMarkers(*this, *chart.array(), s->points);
  return *this;
}

GRAPHICS& GRAPHICS::PAINTCHARTSPLINE(double nX, double nY, const Value& chart, const Value& data, const Value& weight,
                                     const Value& marker, const Value& colour) {
  const std::optional<Series> s = seriesOf(chart, data, nX, nY);
  if (!s) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kFill | charts::SavedFields::kLine);
  SETLINECOLOR(seriesColour(colour, _NLINECOLOR));
  PointArray points = s->points;
  // The spline needs rising x: a series that runs the other way is handed over reversed.
  if (points.front()[0] > points.back()[0]) std::reverse(points.begin(), points.end());
  PAINTSPLINE(points, weight.number());
  if (markersWanted(marker)) paintMarkers(*this, *chart.array(), points);
  return *this;
}

GRAPHICS& GRAPHICS::PAINTCHARTSCATTER(double nX, double nY, const Value& chart, const Value& data) {
  const std::optional<Series> s = seriesOf(chart, data, nX, nY);
  if (!s) return *this;
  // A row's colour holds for it and the rows after it until the next row with a colour.
  std::vector<GroupPoint> group = groupOf(s->points, &s->colours);
  if (_NMARKERSURF == 1)
    PAINTPOINTGROUP(std::move(group));
  else
    PAINTMARKERGROUP(std::move(group));
  return *this;
}

}  // namespace kv
