/*
 * Paints an empty axis chart from a completed descriptor and records tick positions or values when
 * asked. The plot area goes down first; then, for each visible axis, the ticks are computed once
 * and shared by the tick list, grid lines, tick marks and labels; the frame comes last. Colours
 * are changed on the graphics context along the way, and several are set back from SavedFields
 * between steps. Axis offsets count from the origin (nX, nY).
 */
#include "kartovia/graphics/charts/chartFrame.h"

#include "kartovia/graphics/core/graphicsFunctions.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace charts {

TickList tickList(const AxisWork& a, double origin) {
  TickList t;
  const double length = std::fabs(a.upper - a.lower);
  // k is world units per axis value and is negative when the values fall along the axis; s is the
  // tick step in world units. Equal first and last values make k infinite or NaN, which the test
  // below turns into an empty list.
  const double k = length / (a.last - a.first);
  const double s = std::fabs(a.interval * k);
  if (!std::isfinite(k) || !std::isfinite(s) || s <= 0) return t;
  const double start = a.mirrored ? origin - a.lower : origin + a.lower;
  double phase = 0;
  // Placement 2 starts the ticks at the axis start; otherwise they are shifted so that one can
  // fall on the origin. With origin 0, lower -90 and s 20, q is 4.5 and the phase 10, so the ticks
  // lie at -80, -60 and so on through 0.
  if (a.placement != 2) {
    const double q = -a.lower / s;
    phase = (q - GINTEG(q)) * s;
  }
  const double n = GINTEG(length / s);
  // One extra step covers a phase below 0 or a quotient rounded just under a whole number; the
  // tolerance keeps an end tick that rounding pushes slightly past the axis.
  for (double j = 0; j <= n + 1; ++j) {
    const double d = j * s + phase;
    if (d > length + 0.000001 || d < -0.000001) continue;
    t.positions.push_back(a.mirrored ? start - d : start + d);
    t.values.push_back(a.first + d / k);
  }
  return t;
}

namespace {

struct AxisEnds {
  double start, end;
};

// A mirrored axis starts at its high end: lower -50 and upper 150 at origin 0 run from 50 down to
// -150.
AxisEnds endsOf(const AxisWork& a, double origin) {
  return a.mirrored ? AxisEnds{origin - a.lower, origin - a.upper} : AxisEnds{origin + a.lower, origin + a.upper};
}

std::string labelText(const Value& formatter, double value) {
  const Value result = formatter.call(Value(value));
  if (const std::string* text = result.textPtr()) return *text;
  if (const std::optional<double> n = result.number()) return standardLabel(*n);
  return {};
}

// Labels and title of one axis (the text steps of the axis loop), after its tick marks.
class AxisTexts {
 public:
  AxisTexts(GRAPHICS& g, const ChartWork& w, int axis, double nX, double nY, const SavedFields& saved)
      : g_(g), w_(w), a_(w.axis[axis]), x_(axis == 0), nX_(nX), nY_(nY), saved_(saved) {
    // Step 1: labels follow one-sided tick marks; the automatic side is below / left.
    side_ = a_.labelSide;
    // One-sided marks override any label side but 0, which stands for no labels. Otherwise only
    // the automatic side 3 is resolved, to below or left.
    if (a_.tickStyle == 1 || a_.tickStyle == 2) {
      if (side_ != 0) side_ = a_.tickStyle;
    } else if (side_ == 3) {
      side_ = x_ ? 2 : 1;
    }
  }

  void draw(const TickList& ticks, const AxisEnds& ends) {
    const double t = a_.tickLength;
    // Step 2: the title's side.
    int titleSide = a_.titleSide;
    if (titleSide == 4) titleSide = side_ != 0 ? side_ : (x_ ? 2 : 1);
    const bool opposite = (titleSide == 2 && side_ == 1) || (titleSide == 1 && side_ == 2);
    // Step 3: the title's distance so far.
    double distance = 0;
    if (titleSide != 0 && a_.tickStyle != 0) distance = t;
    // Opposite the labels, only two-sided marks (style 3) are in the title's way.
    if (opposite) distance = a_.tickStyle == 3 ? t : 0;

    if (side_ != 0) {
      const bool across = a_.orientation == 1;
      double offset = 0, angle = 0;
      int code = 0;
      if (x_) {
        offset = side_ == 1 ? t : -t;
        code = side_ == 1 ? (across ? 1 : 7) : (across ? 5 : 3);
        angle = across ? 270.0 : 0.0;
      } else {
        offset = side_ == 1 ? -t : t;
        code = side_ == 1 ? (across ? 5 : 7) : (across ? 1 : 3);
        angle = across ? 0.0 : 270.0;
      }
      g_.SETSTRINGFONT(32, a_.labelSize.WIDTH, a_.labelSize.HEIGHT, 0, w_.labelSizeMode, angle);
      g_.SETSTRINGCOLOR(colourArg(a_.labelColour));
      const double origin = x_ ? nX_ : nY_;
      double extent = 0;
      for (std::size_t i = 0; i < ticks.positions.size(); ++i) {
        const double p = ticks.positions[i];
        // With a free distance of 10, a label 5 from the origin is left out and one exactly 10
        // away is painted.
        if (a_.labelFree > 0 && std::fabs(origin - p) < a_.labelFree) continue;
        const std::string text = labelText(a_.formatter, ticks.values[i]);
        if (x_)
          g_.PAINTSTRING(p, nY_ + offset, text, code);
        else
          g_.PAINTSTRING(nX_ + offset, p, text, code);
        // Labels across the axis reach out by their width, so the widest one decides the title's
        // distance; labels along it need one letter height.
        if (titleSide != 0 && !opposite && across) extent = std::max(extent, g_.GETSTRINGWIDTH(text));
      }
      g_._NTEXTCOLOR = saved_.text();
      if (titleSide != 0 && !opposite) {
        if (!across) extent = g_.GETSTRINGHEIGHT("A");
        distance = t + extent;
      }
    }

    if (titleSide == 0) return;
    g_.SETSTRINGFONT(32, a_.titleSize.WIDTH, a_.titleSize.HEIGHT, 0, w_.titleSizeMode, x_ ? 0.0 : 270.0);
    distance += g_.GETSTRINGHEIGHT("A") / 4;
    int position = a_.titlePosition;
    // The automatic position is the end the axis runs towards. Position 1 is the low end for x but
    // the high end for y, hence the swapped numbers.
    if (position == 4) position = a_.mirrored ? (x_ ? 1 : 2) : (x_ ? 2 : 1);
    const double low = std::min(ends.start, ends.end), high = std::max(ends.start, ends.end);
    double along = 0;
    int code = 0;
    const bool one = titleSide == 1;
    if (x_) {
      switch (position) {
        case 1: along = low; code = one ? 0 : 2; break;
        case 3: along = (low + high) / 2; code = one ? 7 : 3; break;
        default: along = high; code = one ? 6 : 4; break;
      }
    } else {
      switch (position) {
        case 1: along = high; code = one ? 6 : 4; break;
        case 3: along = (low + high) / 2; code = one ? 7 : 3; break;
        default: along = low; code = one ? 0 : 2; break;
      }
    }
    g_.SETSTRINGCOLOR(colourArg(a_.titleColour));
    if (x_)
      g_.PAINTSTRING(along, one ? nY_ + distance : nY_ - distance, a_.title, code);
    else
      g_.PAINTSTRING(one ? nX_ - distance : nX_ + distance, along, a_.title, code);
    g_._NTEXTCOLOR = saved_.text();
  }

 private:
  GRAPHICS& g_;
  const ChartWork& w_;
  const AxisWork& a_;
  bool x_;
  double nX_, nY_;
  const SavedFields& saved_;
  int side_ = 0;
};

}  // namespace

}  // namespace charts

GRAPHICS& GRAPHICS::PAINTCHARTEMPTY(double nX, double nY, const platform::Value& chartArgument) {
  using namespace charts;
  const SavedFields saved(*this, SavedFields::kText | SavedFields::kFill | SavedFields::kLine | SavedFields::kWidth |
                                     SavedFields::kFont);
  const ArrayRef chart = chartArgument.isArray() && chartArgument.array() ? chartArgument.array()
                                                                        : platform::makeArray(kDescriptorEntries);
  const ChartWork w = completeDescriptor(*this, *chart);
  const AxisEnds xs = endsOf(w.axis[0], nX), ys = endsOf(w.axis[1], nY);

  if (w.fillPlot) {
    // Line and fill share the colour so that no outline stands out around the area.
    SETLINECOLOR(colourArg(w.plotColour));
    SETFILLCOLOR(colourArg(w.plotColour));
    PAINTRECTANGLEALIGNED(xs.start, ys.start, xs.end, ys.end, 1);
    _NFILLCOLOR = saved.fill();
    _NLINECOLOR = saved.line();
  }

  for (int axis = 0; axis < 2; ++axis) {
    const AxisWork& a = w.axis[axis];
    // A hidden axis also loses its grid lines and its tick array, so with x hidden the y ticks
    // come first in entry 55.
    if (a.hidden) continue;
    const bool isX = axis == 0;
    const double origin = isX ? nX : nY;
    const AxisEnds ends = isX ? xs : ys;
    const TickList ticks = tickList(a, origin);

    // Contents 1 stores offsets from the origin (a tick at 70 with nX 50 gives 20), contents 2
    // stores axis values.
    if (w.tickListContents == 1 || w.tickListContents == 2) {
      const ArrayRef list = platform::makeArray(ticks.positions.size());
      for (std::size_t i = 0; i < ticks.positions.size(); ++i)
        (*list)[i] = w.tickListContents == 1 ? Value(ticks.positions[i] - origin) : Value(ticks.values[i]);
      if (w.tickList) w.tickList->push_back(Value(list));
    }

    if (w.grid != 0) {
      SETLINECOLOR(colourArg(w.gridColour));
      const bool mine = isX ? (w.grid == 1 || w.grid == 3) : (w.grid == 2 || w.grid == 3);
      if (mine)
        for (const double p : ticks.positions) {
          // The other axis's line belongs here, and in the y pass a grid line would cover the x
          // axis line already painted.
          if (p == origin) continue;
          if (isX)
            PAINTLINE(p, ys.start, p, ys.end);
          else
            PAINTLINE(xs.start, p, xs.end, p);
        }
    }

    SETLINECOLOR(colourArg(a.lineColour));
    if (isX)
      PAINTLINE(ends.start, nY, ends.end, nY);
    else
      PAINTLINE(nX, ends.start, nX, ends.end);

    if (a.arrow > 0) {
      const double t = a.tickLength;
      int kind = a.arrow;
      // Arrow 1 follows the axis direction, 2 and 3 fix the high and the low end. With tick length
      // 10 and a high end at 100, the head is 15 wide at its base and its tip lies at 115.
      if (kind == 1) kind = a.mirrored ? 3 : 2;
      const double base = kind == 2 ? std::max(ends.start, ends.end) : std::min(ends.start, ends.end);
      const double s = kind == 2 ? t : -t;
      const PointArray head = isX ? PointArray{{base, nY - 0.75 * t}, {base, nY + 0.75 * t}, {base + 1.5 * s, nY}}
                                  : PointArray{{nX - 0.75 * t, base}, {nX + 0.75 * t, base}, {nX, base + 1.5 * s}};
      SETFILLCOLOR(colourArg(a.arrowColour));
      PAINTPOLYGON(head, 1);
      _NFILLCOLOR = saved.fill();
    }

    AxisTexts texts(*this, w, axis, nX, nY, saved);
    if (a.tickStyle != 0) {
      const double t = a.tickLength;
      const double up = a.tickStyle == 2 ? 0 : t, down = a.tickStyle == 1 ? 0 : t;
      for (const double p : ticks.positions) {
        // Placement 1 leaves out the mark within one unit of the origin; whether its label appears
        // depends on entry 14 or 38 instead.
        if (a.placement == 1 && std::fabs(p - origin) < 1.0) continue;
        if (isX)
          PAINTLINE(p, nY + up, p, nY - down);
        else
          PAINTLINE(nX - up, p, nX + down, p);
      }
    }
    texts.draw(ticks, ends);
  }

  if (w.frame) {
    SETLINEWIDTH(w.frameWidth);
    SETLINECOLOR(colourArg(w.frameColour));
    PAINTRECTANGLEALIGNED(xs.start, ys.start, xs.end, ys.end, 0);
  }
  return *this;
}

}  // namespace kv
