/*
 * Completes a chart descriptor in place and turns it into the typed ChartWork that PAINTCHARTEMPTY
 * paints from. A constant table gives the kind, range, default and special rule of the entries;
 * Completion walks it once, writes defaults into the caller's array and keeps a separate working
 * value per entry. Later entries read the working values, ordered offsets and direction of earlier
 * ones, so the table order is part of the logic. completeDescriptor then copies the results into
 * the fields of both axes and of the whole chart.
 */
#include "kartovia/graphics/charts/chartDescriptor.h"

#include "platform/runtime/numbers.h"

#include <cmath>
#include <utility>

namespace kv::charts {

namespace {

// Selects the branch of Completion::check. For Result the caller's value is not looked at; the
// entry is overwritten on each run.
enum class Kind { Real, Integer, Colour, Size, Text, Formatter, Result };

// How a default or a range depends on what came before.
enum class Rule {
  None,
  SecondOffset,   // default: entry before + 200; then the offsets are ordered and the flag set
  FirstValue,     // default: the lower offset
  LastValue,      // default: the upper offset
  Interval,       // accepted in [span / 1000, span], default span / 10
  Absolute,       // the working value is the absolute value
  TitleSide,      // accepts 0, 1, 2, 4; default 4 with a title, else 0
  TitlePosition,  // default 4 with a title, else 0; then both title entries 0 when either is
  Direction,      // result: the axis's direction flag
  TickList,       // result: a new empty array
  SizeMode,       // accepts 4 and 5 only
};

enum class ColourDefault { Text, Line, Fill, Number2 };

// lo and hi are inclusive limits for Real, Integer and Size; sizeW and sizeH matter to Size only.
// Rules that compute their own default or limits, such as SecondOffset and Interval, leave zeros
// here that check() replaces.
struct Entry {
  int number;
  Kind kind;
  double lo = 0, hi = 0, fallback = 0;
  Rule rule = Rule::None;
  ColourDefault colour = ColourDefault::Text;
  int sizeW = 0, sizeH = 0;
};

constexpr double kFar = 1000000000.0;

// The 59 entries in the order they are checked.
const Entry kEntries[] = {
    // x axis
    {1, Kind::Real, -kFar, kFar, -100.0},
    {2, Kind::Real, -kFar, kFar, 0, Rule::SecondOffset},
    {3, Kind::Real, -kFar, kFar, 0, Rule::FirstValue},
    {4, Kind::Real, -kFar, kFar, 0, Rule::LastValue},
    {5, Kind::Real, 0, 0, 0, Rule::Interval},
    {6, Kind::Integer, 0, 3, 2},
    {7, Kind::Real, 0, 1000, 10.0},
    {8, Kind::Integer, 0, 2, 0},
    {9, Kind::Integer, 0, 3, 3},
    {10, Kind::Integer, 0, 1, 0},
    {11, Kind::Formatter},
    {12, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Text},
    {13, Kind::Size, 2, 50, 0, Rule::None, ColourDefault::Text, 6, 9},
    {14, Kind::Real, -kFar, kFar, 0.0, Rule::Absolute},
    {15, Kind::Text},
    {16, Kind::Integer, 0, 4, 0, Rule::TitleSide},
    {17, Kind::Integer, 0, 4, 0, Rule::TitlePosition},
    {18, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Text},
    {19, Kind::Size, 2, 50, 0, Rule::None, ColourDefault::Text, 8, 12},
    {20, Kind::Integer, 0, 1, 0},
    {21, Kind::Result, 0, 0, 0, Rule::Direction},
    {22, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Line},
    {23, Kind::Integer, 0, 3, 0},
    {24, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Number2},
    // y axis
    {25, Kind::Real, -kFar, kFar, -100.0},
    {26, Kind::Real, -kFar, kFar, 0, Rule::SecondOffset},
    {27, Kind::Real, -kFar, kFar, 0, Rule::FirstValue},
    {28, Kind::Real, -kFar, kFar, 0, Rule::LastValue},
    {29, Kind::Real, 0, 0, 0, Rule::Interval},
    {30, Kind::Integer, 0, 3, 1},
    {31, Kind::Real, 0, 1000, 10.0},
    {32, Kind::Integer, 0, 2, 0},
    {33, Kind::Integer, 0, 3, 3},
    {34, Kind::Integer, 0, 1, 0},
    {35, Kind::Formatter},
    {36, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Text},
    {37, Kind::Size, 2, 50, 0, Rule::None, ColourDefault::Text, 6, 9},
    {38, Kind::Real, -kFar, kFar, 0.0, Rule::Absolute},
    {39, Kind::Text},
    {40, Kind::Integer, 0, 4, 0, Rule::TitleSide},
    {41, Kind::Integer, 0, 4, 0, Rule::TitlePosition},
    {42, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Text},
    {43, Kind::Size, 2, 50, 0, Rule::None, ColourDefault::Text, 8, 12},
    {44, Kind::Integer, 0, 1, 0},
    {45, Kind::Result, 0, 0, 0, Rule::Direction},
    {46, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Line},
    {47, Kind::Integer, 0, 3, 0},
    {48, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Number2},
    // the whole chart
    {49, Kind::Integer, 0, 50, 1},
    {50, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Line},
    {51, Kind::Integer, 0, 1, 0},
    {52, Kind::Integer, 0, 3, 0},
    {53, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Fill},
    {54, Kind::Integer, 0, 1, 0},
    {55, Kind::Result, 0, 0, 0, Rule::TickList},
    {56, Kind::Integer, 0, 2, 0},
    {57, Kind::Colour, 0, 0, 0, Rule::None, ColourDefault::Line},
    {58, Kind::Integer, 4, 5, 4, Rule::SizeMode},
    {59, Kind::Integer, 4, 5, 4, Rule::SizeMode},
};
// Only the count is compared: a number used twice still compiles and leaves another entry's
// working value unset.
static_assert(std::size(kEntries) == kDescriptorEntries);

// The check of one descriptor: working values by entry number.
class Completion {
 public:
  Completion(const GRAPHICS& g, Array& chart) : g_(g), chart_(chart) {}

  // One pass is enough because the rules look only backwards: entry 5 needs 3 and 4, entry 17
  // needs 15 and 16, and entry 21 needs the direction found at entry 2.
  void run() {
    // entry() indexes directly with n - 1, so the array must hold 59 elements before the first
    // check.
    lengthen(chart_, kDescriptorEntries);
    for (const Entry& e : kEntries) check(e);
  }
  const Value& work(int n) const { return work_[n]; }
  bool mirrored(int axis) const { return mirrored_[axis]; }
  double lower(int axis) const { return lower_[axis]; }
  double upper(int axis) const { return upper_[axis]; }

 private:
  Value& entry(int n) { return chart_[static_cast<std::size_t>(n - 1)]; }
  double num(int n) const { return work_[n].number().value_or(0); }
  // Entries 49 to 59 also yield 0; none of their rules uses the axis.
  static int axisOf(int n) { return n >= 25 && n <= 48 ? 1 : 0; }

  // The entry itself when accepted, else its default written into the array.
  void accept(int n, std::optional<Value> accepted, Value fallback) {
    if (accepted) {
      work_[n] = std::move(*accepted);
    } else {
      // The copy into the array comes before the move below; the other order would store a
      // moved-from value.
      entry(n) = fallback;
      work_[n] = std::move(fallback);
    }
  }

  // The context colours are those current at the time of the call, so a painter must complete the
  // descriptor before it sets colours of its own.
  Value colourDefault(ColourDefault c) const {
    switch (c) {
      case ColourDefault::Line: return colourObjectOf(g_._NLINECOLOR);
      case ColourDefault::Fill: return colourObjectOf(g_._NFILLCOLOR);
      case ColourDefault::Number2: return Value(2);
      default: return colourObjectOf(g_._NTEXTCOLOR);
    }
  }

  bool titleGiven(int n) const {
    const std::string* t = work_[n].textPtr();
    return t != nullptr && !isBlankText(*t);
  }

  void check(const Entry& e) {
    const int n = e.number;
    const int axis = axisOf(n);
    const Value& given = entry(n);
    switch (e.kind) {
      case Kind::Real: {
        double lo = e.lo, hi = e.hi, fallback = e.fallback;
        switch (e.rule) {
          case Rule::SecondOffset: fallback = num(n - 1) + 200.0; break;
          case Rule::FirstValue: fallback = lower_[axis]; break;
          case Rule::LastValue: fallback = upper_[axis]; break;
          // With first value -100 and last value 100 the span is 200, so 0.2 to 200 is accepted
          // and 20 is the default. The lower limit keeps an axis to about 1000 tick steps. Equal
          // values give a span of 0, which leaves 0 as the interval.
          case Rule::Interval: {
            const double span = std::fabs(num(n - 1) - num(n - 2));
            lo = span / 1000;
            hi = span;
            fallback = span / 10;
            break;
          }
          default: break;
        }
        const std::optional<double> v = given.number();
        // A NaN fails both comparisons and is replaced like a missing entry.
        accept(n, v && *v >= lo && *v <= hi ? std::optional<Value>(given) : std::nullopt, Value(fallback));
        // Only the working value loses its sign; an accepted negative number stays as given in the
        // array.
        if (e.rule == Rule::Absolute) work_[n] = Value(std::fabs(num(n)));
        // Offsets 100 and -100 give lower -100, upper 100 and a set mirrored flag. The array keeps
        // the order given, but later code sees sorted offsets and must take the direction from the
        // flag. Equal offsets count as not mirrored.
        if (e.rule == Rule::SecondOffset) {
          double a = num(n - 1), b = num(n);
          mirrored_[axis] = a > b;
          if (a > b) std::swap(a, b);
          lower_[axis] = a;
          upper_[axis] = b;
        }
        break;
      }
      case Kind::Integer: {
        double fallback = e.fallback;
        // The title text is entry n - 1 for the side and n - 2 for the position, so 16 and 17 both
        // look at 15.
        if (e.rule == Rule::TitleSide || e.rule == Rule::TitlePosition) fallback = titleGiven(n - (e.rule == Rule::TitleSide ? 1 : 2)) ? 4 : 0;
        const std::optional<double> v = wholeNumberOf(given);
        bool ok = v && *v >= e.lo && *v <= e.hi;
        if (ok && e.rule == Rule::TitleSide && *v == 3) ok = false;
        accept(n, ok ? std::optional<Value>(Value(*v)) : std::nullopt, Value(fallback));
        if (ok) work_[n] = Value(*v);
        // Side and position switch the title off together: side 1 with position 0 becomes 0 and 0,
        // in the array too, so the painter only has to test the side.
        if (e.rule == Rule::TitlePosition && (num(n - 1) == 0 || num(n) == 0)) {
          entry(n - 1) = Value(0);
          entry(n) = Value(0);
          work_[n - 1] = Value(0);
          work_[n] = Value(0);
        }
        break;
      }
      case Kind::Colour:
        accept(n, isColour(given) ? std::optional<Value>(given) : std::nullopt, colourDefault(e.colour));
        break;
      case Kind::Size: {
        const std::optional<DIMENSION> size = sizeOf(given, static_cast<int>(e.lo), static_cast<int>(e.hi));
        if (size) {
          // A size given as a number stays a number in the array, while the working value is a
          // DIMENSION, the type dimensionOf looks for.
          work_[n] = Value::object(*size);
        } else {
          const Value fallback = Value::object(DIMENSION{e.sizeW, e.sizeH});
          entry(n) = fallback;
          work_[n] = fallback;
        }
        break;
      }
      case Kind::Text:
        accept(n, given.isText() ? std::optional<Value>(given) : std::nullopt, Value(std::string()));
        break;
      case Kind::Formatter:
        accept(n, given.isBlock() ? std::optional<Value>(given) : std::nullopt, standardFormatter());
        break;
      case Kind::Result:
        if (e.rule == Rule::Direction) {
          entry(n) = Value(mirrored_[axis] ? 1 : 0);
        } else {
          // A fresh array per run keeps the tick lists of an earlier paint from piling up.
          entry(n) = Value(platform::makeArray());
        }
        work_[n] = entry(n);
        break;
    }
  }

  const GRAPHICS& g_;
  Array& chart_;
  // Slot 0 stays unused so that entry numbers index directly.
  Value work_[kDescriptorEntries + 1];
  bool mirrored_[2] = {false, false};
  double lower_[2] = {0, 0}, upper_[2] = {0, 0};
};

int intOf(const Value& v) { return static_cast<int>(v.number().value_or(0)); }

DIMENSION dimensionOf(const Value& v) {
  const DIMENSION* d = v.objectAs<DIMENSION>();
  return d != nullptr ? *d : DIMENSION{};
}

}  // namespace

std::string standardLabel(double value) { return platform::StrTrimmed(value, 0); }

Value standardFormatter() {
  return Value::block([](const Value& v) { return Value(standardLabel(v.number().value_or(0))); });
}

ChartWork completeDescriptor(const GRAPHICS& g, Array& chart) {
  Completion c(g, chart);
  c.run();
  ChartWork w;
  for (int axis = 0; axis < 2; ++axis) {
    // The y entries repeat the x entries 24 further on, so b + 3 means entry 3 or 27. Entries 1, 2
    // and 21 are not read here, since the ordered offsets and the flag come from Completion
    // itself.
    const int b = axis * 24;
    AxisWork& a = w.axis[axis];
    a.lower = c.lower(axis);
    a.upper = c.upper(axis);
    a.mirrored = c.mirrored(axis);
    a.first = c.work(b + 3).number().value_or(0);
    a.last = c.work(b + 4).number().value_or(0);
    a.interval = c.work(b + 5).number().value_or(0);
    a.tickStyle = intOf(c.work(b + 6));
    a.tickLength = c.work(b + 7).number().value_or(0);
    a.placement = intOf(c.work(b + 8));
    a.labelSide = intOf(c.work(b + 9));
    a.orientation = intOf(c.work(b + 10));
    a.formatter = c.work(b + 11);
    a.labelColour = c.work(b + 12);
    a.labelSize = dimensionOf(c.work(b + 13));
    a.labelFree = c.work(b + 14).number().value_or(0);
    a.title = c.work(b + 15).text().value_or("");
    a.titleSide = intOf(c.work(b + 16));
    a.titlePosition = intOf(c.work(b + 17));
    a.titleColour = c.work(b + 18);
    a.titleSize = dimensionOf(c.work(b + 19));
    a.hidden = intOf(c.work(b + 20)) == 1;
    a.lineColour = c.work(b + 22);
    a.arrow = intOf(c.work(b + 23));
    a.arrowColour = c.work(b + 24);
  }
  w.frameWidth = intOf(c.work(49));
  w.frameColour = c.work(50);
  w.frame = intOf(c.work(51)) == 1;
  w.grid = intOf(c.work(52));
  w.plotColour = c.work(53);
  w.fillPlot = intOf(c.work(54)) == 1;
  // PAINTCHARTEMPTY appends the tick arrays of the visible axes through this reference.
  w.tickList = c.work(55).array();
  w.tickListContents = intOf(c.work(56));
  w.gridColour = c.work(57);
  w.labelSizeMode = intOf(c.work(58));
  w.titleSizeMode = intOf(c.work(59));
  return w;
}

}  // namespace kv::charts
