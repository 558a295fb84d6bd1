// The pie chart: one filled sector per row, sized by the row's share of the total, optionally
// moved out by a fifth of the radius, with a label along the radius in which "%" stands for the
// row's percentage or "#" for its value (the first row with either decides which).
//
// Row j ends at round(360 x (v1 + ... + vj) / total) degrees (halves away from zero) and the last
// at 360, so rounding never lets the sectors pass 360 degrees or overdraw the first ones (the
// rounded shares of many small rows would add up to more). Percentages are the rows' own
// rounded shares with the last one making up 100, unless those before the last already pass 100:
// then every row takes its cumulative difference too, round(100 x Cj / total) - round(100 x
// Cj-1 / total), so none goes negative.
//
// Choices where the rules leave one open: no rows or a total of 0 draw nothing; on a canvas of
// zero width or height the label direction is the sector's middle itself; values in value mode
// are written in their shortest exact form ("12", "2.5"); a border argument between 0 and 1 is
// rounded (halves away from zero); rows that are no arrays are passed over and values that are
// no numbers count as 0.
#include "kartovia/graphics/charts/chartValues.h"

#include "kartovia/graphics/core/graphicsFunctions.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

using charts::elementOf;
using platform::Array;
using platform::ArrayRef;
using platform::Value;

constexpr double kDegree = std::numbers::pi / 180.0;

double roundHalfAway(double v) { return std::round(v); }

std::string replaced(const std::string& text, char placeholder, const std::string& by) {
  std::string out;
  for (const char c : text) {
    if (c == placeholder)
      out += by;
    else
      out += c;
  }
  return out;
}

std::string valueText(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

GRAPHICS& GRAPHICS::PAINTCHARTPIE(double nX, double nY, double radius, const Value& data, const Value& border,
                                  const Value& textColour) {
  const ArrayRef rowsArray = data.array();
  if (!rowsArray) return *this;
  const std::optional<double> b = border.number();
  const bool ownBorder = b && *b >= 0 && *b <= 1 && roundHalfAway(*b) == 1;
  const charts::SavedFields saved(*this, charts::SavedFields::kText | charts::SavedFields::kFill |
                                             charts::SavedFields::kLine | charts::SavedFields::kFont);
  std::vector<ArrayRef> rows;
  char placeholder = 0;
  for (const Value& rowValue : *rowsArray) {
    const ArrayRef r = rowValue.array();
    if (!r) continue;
    charts::lengthen(*r, 4);
    if (!(*r)[1].isText()) (*r)[1] = Value(std::string());
    if (!charts::isColour((*r)[2])) (*r)[2] = charts::colourObjectOf(_NFILLCOLOR);
    if (!(*r)[3].isLogical()) (*r)[3] = Value(false);
    const std::string& label = *(*r)[1].textPtr();
    if (placeholder == 0 && label.find_first_of("%#") != std::string::npos)
      placeholder = label.find('%') != std::string::npos ? '%' : '#';
    rows.push_back(r);
  }
  const auto valueOf = [](const ArrayRef& r) { return (*r)[0].number().value_or(0); };
  double total = 0;
  for (const ArrayRef& r : rows) total += valueOf(r);
  if (rows.empty() || total == 0 || !std::isfinite(total)) return *this;

  const std::size_t n = rows.size();
  std::vector<double> starts(n), ends(n), percents(n);
  double cumulative = 0, start = 0;
  for (std::size_t j = 0; j < n; ++j) {
    cumulative += valueOf(rows[j]);
    starts[j] = start;
    ends[j] = j + 1 == n ? 360.0 : roundHalfAway(cumulative / total * 360);
    start = ends[j];
  }
  if (placeholder == '%') {
    double others = 0;
    for (std::size_t j = 0; j + 1 < n; ++j) others += percents[j] = roundHalfAway(valueOf(rows[j]) / total * 100);
    percents[n - 1] = 100 - others;
    if (others > 100) {
      double c = 0, previous = 0;
      for (std::size_t j = 0; j < n; ++j) {
        c += valueOf(rows[j]);
        const double now = j + 1 == n ? 100.0 : roundHalfAway(c / total * 100);
        percents[j] = now - previous;
        previous = now;
      }
    }
  }

  const double W = _ODIM.WIDTH, H = _ODIM.HEIGHT;
  const double theta = GATAN2(W, H);
  for (std::size_t j = 0; j < n; ++j) {
    if (starts[j] >= ends[j]) continue;
    const Array& row = *rows[j];
    const ColorArg colour = charts::colourArg(row[2]);
    SETFILLCOLOR(colour);
    if (!ownBorder) SETLINECOLOR(colour);
    const std::string& label = *row[1].textPtr();
    const bool exploded = row[3].logical().value_or(false);
    const bool labelled = !charts::isBlankText(label);
    double q = 0;
    if (exploded || labelled) {
      const double m = (starts[j] + ends[j]) / 2 * kDegree;
      q = W > 0 && H > 0 ? GATAN2(std::sin(m) / std::sin(theta), std::cos(m) / std::cos(theta)) : m;
    }
    const double cx = exploded ? nX + radius / 5 * std::sin(q) : nX;
    const double cy = exploded ? nY + radius / 5 * std::cos(q) : nY;
    PAINTELLIPSESECTOR(cx, cy, radius, radius, starts[j], ends[j], 1, 10);
    if (!labelled) continue;

    const bool alone = placeholder != 0 && label == std::string(1, placeholder);
    const double d = alone ? radius / 1.25 : radius / 1.05;
    const double lx = cx + d * std::sin(q), ly = cy + d * std::cos(q);
    double t = (starts[j] + ends[j]) / 2 - 90;
    if (t < 0) t += 360;
    int code = 10;
    if (alone) {
      t = 0;
    } else if (t <= 90 || t >= 270) {
      code = 5;
    } else {
      t = std::fmod(t + 180, 360);
      code = 1;
    }
    std::string text = label;
    if (placeholder == '%')
      text = replaced(label, '%', std::to_string(static_cast<long long>(percents[j])) + "%");
    else if (placeholder == '#')
      text = replaced(label, '#', valueText(valueOf(rows[j])));
    const std::optional<COLORREF> fixed = charts::rgbOf(textColour);
    _NTEXTCOLOR = fixed ? *fixed : CHANGERGB2INVERT(_NFILLCOLOR);
    SETSTRINGFONT(32, radius / 20, 1.5 * radius / 20, 0, 1, -t);
    PAINTSTRING(lx, ly, text, code);
  }
  return *this;
}

}  // namespace kv
