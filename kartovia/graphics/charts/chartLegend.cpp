// The chart legend: a box of rows, each a line sample in the series colour and pattern followed by
// the series text, all measures from u, half of three quarters of the text height.
//
// Choices where the rules leave one open: whole-number entries are rounded (halves away from
// zero) before the range test; an empty entry list draws nothing at all (no box); entries that are
// no arrays are passed over, a text that is no text is drawn empty.
#include "kartovia/graphics/charts/chartValues.h"

#include <algorithm>

namespace kv {

namespace {

using charts::elementOf;
using platform::ArrayRef;
using platform::Value;

// A whole-number entry in [lo, hi], else its default written back.
double checkedWhole(Value& entry, double lo, double hi, double fallback) {
  const std::optional<double> v = charts::wholeNumberOf(entry);
  if (v && *v >= lo && *v <= hi) return *v;
  entry = Value(fallback);
  return fallback;
}

std::string textOf(const Value& v) { return v.text().value_or(""); }

}  // namespace

GRAPHICS& GRAPHICS::PAINTCHARTLEGEND(double nX, double nY, const Value& legend, const Value& entries,
                                     const Value& align) {
  const ArrayRef p = legend.array() ? legend.array() : platform::makeArray(7);
  charts::lengthen(*p, 7);
  Value* e = p->data();
  const double thickness = checkedWhole(e[0], 1, 10, 5);
  std::optional<DIMENSION> size = charts::sizeOf(e[1], 2, 50);
  if (!size) {
    size = DIMENSION{6, 9};
    e[1] = Value::object(*size);
  }
  const double frameWidth = checkedWhole(e[2], 0, 50, 1);
  if (!charts::isColour(e[3])) e[3] = charts::colourObjectOf(_NLINECOLOR);
  const bool framed = checkedWhole(e[4], 0, 1, 0) == 1;
  if (!charts::isColour(e[5])) e[5] = charts::colourObjectOf(_NFILLCOLOR);
  const bool background = checkedWhole(e[6], 0, 1, 0) == 1;

  const ArrayRef rows = entries.array();
  if (!rows || rows->empty()) return *this;
  const charts::SavedFields saved(*this, charts::SavedFields::kText | charts::SavedFields::kLine |
                                             charts::SavedFields::kWidth | charts::SavedFields::kPattern |
                                             charts::SavedFields::kFont);
  SETSTRINGFONT(32, size->WIDTH, size->HEIGHT, 0, 4, 0.0);
  double textWidth = 0;
  for (const Value& row : *rows)
    if (const ArrayRef r = row.array()) textWidth = std::max(textWidth, GETSTRINGWIDTH(textOf(elementOf(*r, 1))));
  const double h = GETSTRINGHEIGHT("A") * 0.75, u = h / 2;
  const double n = static_cast<double>(rows->size());
  const double boxWidth = (framed ? 11 * u : 9 * u) + textWidth;
  const double boxHeight = framed ? 2 * u + (n - 1) * u + n * h : (n - 1) * u + n * h;

  double x0 = nX, y0 = nY;
  if (const std::optional<double> a = align.number(); a && *a > 0) GETORIGINPOINT(x0, y0, boxWidth, boxHeight, *a);
  const double xi = framed ? x0 + u : x0, yi = framed ? y0 + u : y0;

  if (framed || background) {
    double mode = 0;
    if (framed) {
      SETLINEWIDTH(frameWidth);
      SETLINECOLOR(charts::colourArg(e[3]));
    }
    if (background) {
      if (!framed) SETLINECOLOR(charts::colourArg(e[5]));
      SETFILLCOLOR(charts::colourArg(e[5]));
      mode = 1;
    }
    PAINTRECTANGLE(x0, y0, boxWidth, boxHeight, mode);
    _NLINEWIDTH = saved.width();
    _NLINECOLOR = saved.line();
  }

  SETLINEWIDTH(std::max(thickness / 10 * h * _FFACTORY, 1.0));
  SETSTRINGCOLOR(ColorArg(CHANGERGB2COLOR(0)));
  for (std::size_t i = rows->size(); i-- > 0;) {
    const ArrayRef r = (*rows)[i].array();
    if (!r) continue;
    const double y = yi + u + (n - 1 - static_cast<double>(i)) * 3 * u;
    SETLINECOLOR(charts::colourArg(elementOf(*r, 2)));
    if (r->size() > 2) _NLINEPATTERN = toPixel(elementOf(*r, 3).number().value_or(0));
    PAINTLINE(xi, y, xi + 8 * u, y);
    PAINTSTRING(xi + 9 * u, y, textOf(elementOf(*r, 1)), 1);
  }
  return *this;
}

}  // namespace kv
