// Writes one PNG per chart kind (and one of the fractal renderer's default picture) into the
// folder given as the only argument, for looking at: chart-frame.png, chart-bars.png, ... .
#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/windows/gMemory.h"

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using platform::Value;

// Draws a set of sample charts, each on its own fresh canvas, and saves them as PNG files for a
// person to look at. The main function passes one lambda per picture to a helper that prepares the
// canvas, runs the lambda and writes the file; chart lambdas get their axes from a shared
// descriptor builder, and rows are nested arrays made by this small wrapper. Success flags are
// gathered into the exit code; no pixel is compared.
Value row(std::initializer_list<Value> v) { return Value(platform::makeArray(v)); }

// A white 480 x 360 canvas with a drawing on it, saved as a PNG.
bool picture(const std::string& folder, const std::string& name, const std::function<void(kv::GRAPHICS&)>& draw) {
  // The canvas is local to the call, so a drawing starts on a new one and nothing painted earlier
  // shows through.
  kv::GMEMORY m;
  m.INIT(2.0, 480, 360, false);
  // The fill has to come before draw, since filling afterwards would paint over the chart.
  m._PBITMAPDC->image()->fill(0xFFFFFFFFu);
  draw(*m._OGRAPHICS);
  const std::string path = folder + "/" + name + ".png";
  // QImage takes the format from the .png suffix. It does not create folders, so a missing one
  // makes save return false, which is printed and passed on to the exit code.
  const bool ok = m._PBITMAPDC->image()->save(QString::fromStdString(path));
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
  return ok;
}

// A descriptor for a chart at (60, 50): x from 0 to 380, y from 0 to 260.
platform::ArrayRef frame(double xFirst, double xLast, double yFirst, double yLast) {
  // Indices run from 0 to 58. Callers may overwrite entries of the returned array, as long as they
  // do so before handing it to a painting call.
  const platform::ArrayRef d = platform::makeArray(59);
  (*d)[0] = 0.0;
  (*d)[1] = 380.0;
  (*d)[2] = xFirst;
  (*d)[3] = xLast;
  (*d)[24] = 0.0;
  (*d)[25] = 260.0;
  (*d)[26] = yFirst;
  (*d)[27] = yLast;
  (*d)[14] = "month";
  (*d)[38] = "value";
  (*d)[51] = 2;     // horizontal grid lines
  (*d)[56] = 321;   // grid in red
  (*d)[50] = 1;     // frame
  (*d)[22] = 1;     // arrow heads
  (*d)[46] = 1;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // Qt reads this variable when the application object is constructed, so it must be set before
  // that. The offscreen plugin needs no display; a value the user has already set is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::string folder = argv[1];
  bool ok = true;
  const Value bars = Value(platform::makeArray({row({1, 30}), row({2, 55}), row({3, 80}), row({4, 45}), row({5, 65})}));
  // The &= does not short-circuit, so a failed picture does not stop the later ones from being
  // written.
  ok &= picture(folder, "chart-frame", [](kv::GRAPHICS& g) {
    const platform::ArrayRef d = frame(0, 12, 0, 100);
    (*d)[51] = 3;
    (*d)[53] = 1;
    (*d)[52] = 84;  // a light plot area
    g.PAINTCHARTEMPTY(60, 50, Value(d));
  });
  ok &= picture(folder, "chart-bars", [&](kv::GRAPHICS& g) {
    const Value d(frame(0, 6, 0, 100));
    g.PAINTCHARTEMPTY(60, 50, d);
    g.PAINTCHARTBAR(60, 50, d, bars, 37);
  });
  ok &= picture(folder, "chart-pillars", [](kv::GRAPHICS& g) {
    // The largest sum of a row is 105 (35 + 35 + 35), so a y range up to 150 has room for the
    // parts on top of each other. Row 2 has two numbers against three colours.
    const Value d(frame(0, 5, 0, 150));
    g.PAINTCHARTEMPTY(60, 50, d);
    const Value rows(platform::makeArray({row({1, row({20, 30, 40})}), row({2, row({50, 10})}),
                                          row({3, row({35, 35, 35})}), row({4, row({60, 20, 10})})}));
    g.PAINTCHARTPILLAR(60, 50, d, rows, row({37, 2, 321}));
  });
  ok &= picture(folder, "chart-multibars", [](kv::GRAPHICS& g) {
    // No single number exceeds 90, but sums reach 170 (80 + 35 + 55), so this range suits bars
    // that each start at zero.
    const Value d(frame(0, 5, 0, 100));
    g.PAINTCHARTEMPTY(60, 50, d);
    const Value rows(platform::makeArray({row({1, row({20, 60, 40})}), row({2, row({50, 70, 30})}),
                                          row({3, row({80, 35, 55})}), row({4, row({60, 20, 90})})}));
    g.PAINTCHARTMULTIBAR(60, 50, d, rows, row({37, 2, 321}), 0.3);
  });
  ok &= picture(folder, "chart-lines", [](kv::GRAPHICS& g) {
    // The y offsets become -130 to 130, still 260 long, and the origin moves from 50 to 180. The
    // chart therefore covers the same span, 50 to 310, with value 0 at the origin.
    const platform::ArrayRef d = frame(0, 6.3, -1.2, 1.2);
    (*d)[24] = -130.0;
    (*d)[25] = 130.0;
    g.PAINTCHARTEMPTY(60, 180, Value(d));
    const Value sine = Value::block([](const Value& x) { return Value(std::sin(*x.number())); });
    const Value cosine = Value::block([](const Value& x) { return Value(std::cos(*x.number())); });
    g.SETMARKERSURFACE(6);
    // Fifteen samples with both ends included lie 6.3 / 14 = 0.45 apart.
    g.PAINTCHARTLINE(60, 180, Value(d), g.SETMATHGRAPHARRAY(sine, 0, 6.3, 15), 1, 37);
    g.PAINTCHARTSPLINE(60, 180, Value(d), g.SETMATHGRAPHARRAY(cosine, 0, 6.3, 15), Value(), 1, 321);
    g.PAINTCHARTLEGEND(430, 300, row({3, 8, 1, 16, 1, 15, 1}), row({row({"sine (line)", 37}), row({"cosine (spline)", 321})}), 4);
  });
  ok &= picture(folder, "chart-scatter", [](kv::GRAPHICS& g) {
    const Value d(frame(0, 10, 0, 10));
    g.PAINTCHARTEMPTY(60, 50, d);
    const platform::ArrayRef rows = platform::makeArray();
    // x runs from 0 to 9.75 and y stays within 1 to 9, inside both axes. Points 0 and 20 alone
    // carry a number as third element; the others have nil there.
    for (int i = 0; i < 40; ++i)
      rows->push_back(row({0.25 * i, 5 + 4 * std::sin(i * 0.7), i == 0 ? Value(37) : (i == 20 ? Value(321) : Value())}));
    g.SETMARKERSURFACE(8);
    g.SETMARKERSIZE(8);
    g.PAINTCHARTSCATTER(60, 50, d, Value(rows));
  });
  ok &= picture(folder, "chart-integral", [](kv::GRAPHICS& g) {
    const Value d(frame(0, 10, 0, 100));
    g.PAINTCHARTEMPTY(60, 50, d);
    const platform::ArrayRef rows = platform::makeArray();
    // The three numbers add up to at most about 72, at x = 10 (30 + 17.2 + 25), so even their sum
    // fits the range up to 100.
    for (int x = 0; x <= 10; ++x)
      rows->push_back(row({x, row({10 + 2 * x, 20 + 10 * std::sin(x * 0.6), 15 + x})}));
    g.PAINTCHARTINTEGRAL(60, 50, d, Value(rows), row({321, 2, 37}), 1, 1);
  });
  ok &= picture(folder, "chart-pie", [](kv::GRAPHICS& g) {
    const Value rows(platform::makeArray({row({35, "%", 321}), row({25, "%", 2}), row({20, "%", 37, true}),
                                          row({12, "% other", 84}), row({8, "%", 16})}));
    g.PAINTCHARTPIE(240, 180, 150, rows, 1);
  });
  ok &= picture(folder, "chart-legend", [](kv::GRAPHICS& g) {
    g.PAINTCHARTLEGEND(240, 180, row({5, 12, 2, 37, 1, 15, 1}),
                       row({row({"first series", 37}), row({"second series", 321, 2}), row({"third", 2, 1})}), 10);
  });
  ok &= picture(folder, "fractal-default", [](kv::GRAPHICS& g) {
    g.PAINTFRACTAL(0, 0, 480, 360, std::nullopt, Value());
  });
  return ok ? 0 : 1;
}
