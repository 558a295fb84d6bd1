// The fractal renderer pixel for pixel against the independent numpy reference
// (fractal_reference.py): escape counts, colours and the zoom rectangle of parameter arrays that
// cover the 13 metrics, Mandelbrot and Julia sets, f = 0, B = 0, the seven colour modes, every
// gradient flag and curve, the five pixel orders and the zoom modes, on odd and even areas.
// Skips without python3 and numpy.

#include "kartovia/graphics/charts/objectFractal.h"
#include "kartovia/graphics/core/colorTable.h"

#include "drawingFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. run() passes it to posix_spawnp, so the child
// process gets the test's own environment.
extern char** environ;

namespace {

using platform::Value;
namespace gdi = platform::gdi;
using kv::COLORREF;

// Runs a program with arguments (no shell); its exit status, or -1 when it cannot start.
int run(const std::vector<std::string>& args) {
  // The pointers borrow the strings of args, which live until run() returns. The const_cast only
  // satisfies the char* const[] parameter of posix_spawnp, and the closing nullptr is how the
  // callee finds the end of the list.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is the child's standard output, which is thrown away; standard error stays
  // connected, so a Python traceback still reaches the test log.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // The "p" variant searches PATH for a name without a slash, such as "python3". It returns the
  // error number directly instead of setting errno.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  // Blocks until the child has ended, which also removes its process entry. Callers rely on this:
  // the output file is read right after run() returns.
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit status and gives -1 as well, so callers need only
  // compare with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first Python 3 with numpy: Debian's own, else the one on the path.
std::optional<std::string> pythonWithNumpy() {
  // An interpreter without numpy exits non-zero on the ImportError, and one that cannot be started
  // does not give 0 either, so both cases move on to the next candidate.
  for (const char* candidate : {"/usr/bin/python3", "python3"})
    if (run({candidate, "-c", "import numpy"}) == 0) return candidate;
  return std::nullopt;
}

// One drawing: the pixel size of the area, the parameter array as a caller would pass it, and the
// state of the context before the call. The same values feed both the renderer and the reference.
struct Case {
  const char* name;
  int w, h;
  // Entries 1 to 22; NIL stands for an empty entry (only 9 and 10 here).
  std::vector<Value> entries;
  COLORREF line, background;
  std::optional<std::array<float, 4>> zoom;  // the context's rectangle before the drawing
};

// An empty entry is not the same as 0.0: entries 9 and 10 select a Julia set as soon as one of
// them is a number.
Value nil() { return Value(); }

// Entries: top bottom right left n d B f c1 c2 | escaped mode flags curve | stays mode flags curve
// | order zoom detail blocks marker metric.
const std::vector<Case>& cases() {
  const COLORREF orange = gdi::rgb(200, 90, 40), sky = gdi::rgb(30, 160, 220);
  // Built on the first call and kept, so references into the list stay valid. To read a row, take
  // the first: window 1.1, -1.1, 0.5, -1.5; n 64, d 64, B 4, f 2; no c1 or c2; escaped 3, 0, 1;
  // stays 5, 0, 1; then order 0, zoom 1, detail 0, blocks 5, marker 0, metric 0.
  static const std::vector<Case> c = {
      {"defaults, metric 0, search by changes", 161, 121,
       {1.1, -1.1, 0.5, -1.5, 64, 64, 4.0, 2.0, nil(), nil(), 3, 0, 1, 5, 0, 1, 0, 1, 0, 5, 0, 0}, orange, sky, {}},
      {"Julia, metric 1, darken, table colours, top-down", 160, 120,
       {1.2, -1.2, 1.6, -1.6, 80, 80, 4.0, 2.0, -0.8, 0.156, 4, 1, 0, 6, 0, 1, 1, 1, 1, 5, 0, 1}, orange, sky, {}},
      {"f = 0, metric 2, reverse, black inside, interleaved rows", 161, 121,
       {1.5, -1.5, 1.0, -2.0, 50, 50, 4.0, 0.0, nil(), nil(), 5, 2, 2, 1, 0, 1, 2, 3, 2, 7, 0, 2}, orange, sky, {}},
      {"metric 3, Julia, spiral", 160, 120,
       {1.0, -1.0, 1.0, -1.0, 40, 40, 4.0, 2.0, 0.3, -0.2, 6, 0, 1, 3, 3, 3, 3, 1, 0, 4, 0, 3}, orange, sky, {}},
      {"metric 4, background colour, unreduced gradient, random rows", 161, 121,
       {1.1, -1.1, 0.5, -1.5, 64, 64, 4.0, 2.0, nil(), nil(), 2, 0, 1, 4, 4, 4, 4, 1, 0, 5, 0, 4}, orange, sky, {}},
      {"metric 5, escaped unpainted, threshold d = 4", 160, 120,
       {1.1, -1.1, 0.5, -1.5, 60, 4, 4.0, 2.0, nil(), nil(), 0, 0, 1, 5, 5, 0, 0, 0, 0, 5, 0, 5}, orange, sky, {}},
      {"metric 6, inside unpainted, threshold d = 2", 161, 121,
       {1.1, -1.1, 0.5, -1.5, 48, 2, 5.0, 2.0, nil(), nil(), 3, 6, 1, 0, 0, 1, 3, 1, 2, 6, 0, 6}, orange, sky, {}},
      {"metric 7, top below bottom, flags 7", 160, 120,
       {-1.1, 1.1, -1.5, 0.5, 64, 64, 4.0, 2.0, nil(), nil(), 4, 7, 2, 6, 0, 1, 0, 1, 0, 5, 0, 7}, orange, sky, {}},
      {"metric 8, Julia, negative factor", 161, 121,
       {1.4, -1.4, 1.4, -1.4, 70, 70, 4.0, -1.5, -0.1, 0.65, 5, 0, 3, 2, 0, 1, 2, 1, 1, 5, 0, 8}, orange, sky, {}},
      {"metric 9, zoom mode 2 on the context's rectangle", 160, 120,
       {1.1, -1.1, 0.5, -1.5, 64, 64, 4.0, 2.0, nil(), nil(), 6, 0, 1, 3, 1, 4, 0, 2, 0, 5, 0, 9}, orange, sky,
       std::array<float, 4>{0.3f, -0.1f, -0.6f, -1.0f}},
      {"metric 10, zoom mode 3 on the context's rectangle", 161, 121,
       {1.1, -1.1, 0.5, -1.5, 64, 64, 4.0, 2.0, nil(), nil(), 3, 2, 0, 4, 3, 1, 1, 3, 1, 5, 0, 10}, orange, sky,
       std::array<float, 4>{0.9f, 0.1f, -0.2f, -0.9f}},
      {"metric 11, B = 6", 160, 120,
       {1.3, -1.3, 1.3, -1.3, 56, 56, 6.0, 1.9, -0.75, 0.1, 4, 5, 2, 5, 6, 2, 2, 1, 1, 9, 0, 11}, orange, sky, {}},
      {"metric 12, f = 0 Julia", 161, 121,
       {1.5, -1.5, 1.5, -1.5, 64, 64, 4.0, 0.0, 0.25, nil(), 5, 4, 3, 6, 0, 1, 3, 1, 2, 5, 0, 12}, orange, sky, {}},
      {"B = 0: points stay only at the origin", 161, 121,
       {1.0, -1.0, 1.0, -1.0, 30, 30, 0.0, 2.0, 0.0, 0.0, 4, 0, 2, 3, 1, 3, 0, 1, 0, 5, 0, 6}, orange, sky, {}},
      {"zoom limit clears the rectangle", 160, 120,
       {0.000004, -0.000004, -0.74, -0.74001, 64, 64, 4.0, 2.0, nil(), nil(), 3, 0, 1, 5, 0, 1, 0, 1, 0, 5, 0, 0},
       orange, sky, {}},
      {"zoom mode 2 without a rectangle draws the entries", 161, 121,
       {0.6, -0.6, 0.2, -1.0, 64, 64, 4.0, 2.0, nil(), nil(), 3, 1, 4, 5, 2, 0, 0, 2, 0, 5, 0, 0}, orange, sky,
       std::array<float, 4>{0.0f, 1.0f, 1.0f, 1.0f}},
  };
  return c;
}

// Seventeen significant digits are enough to restore any double exactly, so the reference computes
// with the same inputs and not with rounded ones.
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The reference's input: the colour table and each case's checked values.
std::string referenceInput() {
  std::ostringstream o;
  o << "{\"table\": [";
  const std::vector<kv::ColorEntry>& table = kv::colorTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    o << (i ? "," : "") << "[" << table[i].red << "," << table[i].green << "," << table[i].blue << "]";
  o << "], \"cases\": [";
  bool first = true;
  for (const Case& c : cases()) {
    // Counts entries from 1 like the table above, so e(5) reads entries[4]. An empty entry becomes
    // 0: the Julia case with c1 = 0.25 and an empty c2 is sent with cy = 0.
    auto e = [&](int n) { return c.entries[n - 1].number().value_or(0.0); };
    const int n = static_cast<int>(e(5));
    // Has to look at the entries themselves, because e() turns an empty entry into 0. The B = 0
    // case gives 0.0 for both and is a Julia set with c = 0, not a Mandelbrot set.
    const bool julia = c.entries[8].isNumber() || c.entries[9].isNumber();
    auto group = [&](int base) {
      return "{\"mode\": " + number(e(base)) + ", \"flags\": " + number(e(base + 1)) + ", \"curve\": " +
             number(e(base + 2)) + "}";
    };
    // Entry 6 goes out with one added, so d = 64 is written as 65. The marker, entry 21, is not
    // sent; it has to stay 0 in the cases, as its dots would count as colour mismatches.
    o << (first ? "" : ",") << "{\"w\": " << c.w << ", \"h\": " << c.h << ", \"parameters\": {"
      << "\"top\": " << number(e(1)) << ", \"bottom\": " << number(e(2)) << ", \"right\": " << number(e(3))
      << ", \"left\": " << number(e(4)) << ", \"n\": " << n << ", \"divisorPlusOne\": " << number(e(6) + 1)
      << ", \"B\": " << number(e(7)) << ", \"f\": " << number(e(8)) << ", \"julia\": " << (julia ? "true" : "false")
      << ", \"cx\": " << number(e(9)) << ", \"cy\": " << number(e(10)) << ", \"escaped\": " << group(11)
      << ", \"stays\": " << group(14) << ", \"order\": " << number(e(17)) << ", \"zoom\": " << number(e(18))
      << ", \"detail\": " << number(e(19)) << ", \"blocks\": " << number(e(20)) << ", \"metric\": " << number(e(22))
      << "}, \"context\": {\"line\": " << c.line << ", \"background\": " << c.background << ", \"zoom\": ";
    // The floats widen to double without loss. A null tells the reference that the case sets no
    // rectangle.
    if (c.zoom)
      o << "[" << number((*c.zoom)[0]) << "," << number((*c.zoom)[1]) << "," << number((*c.zoom)[2]) << ","
        << number((*c.zoom)[3]) << "]";
    else
      o << "null";
    o << "}}";
    first = false;
  }
  o << "]}";
  return o.str();
}

// Fills the canvas before a drawing. A pixel that still holds it afterwards counts as left
// unpainted.
constexpr QRgb kSentinel = 0x010203u;

// Without a rectangle in the case the four zoom fields keep the values of a fresh context. The
// test calls this for the drawing context and again for a second one that preserves the state
// before the drawing.
void setUpContext(kv::GRAPHICS& g, const Case& c) {
  g._NLINECOLOR = c.line;
  g._NBACKGRCOLOR = c.background;
  if (c.zoom) {
    g._R4TOP = (*c.zoom)[0];
    g._R4BOTTOM = (*c.zoom)[1];
    g._R4RIGHT = (*c.zoom)[2];
    g._R4LEFT = (*c.zoom)[3];
  }
}

// Narrows an array entry to float and takes its bit pattern, so that the comparison with the
// reference is exact and has no tolerance.
std::uint32_t bitsOf(double entry) { return std::bit_cast<std::uint32_t>(static_cast<float>(entry)); }

// The reference runs once for all cases. Each case is then drawn, its escape counts are computed
// again pixel by pixel, and counts, colours and the resulting zoom rectangle are compared
// separately, which tells an iteration error from a colouring error.
TEST(FractalReference, EscapeCountsColoursAndZoomAgreeWithTheNumpyReference) {
  const std::optional<std::string> python = pythonWithNumpy();
  if (!python) GTEST_SKIP() << "python3 with numpy is not installed";
  // Has to come before referenceInput(), which reads the table.
  kvtest::MemoryCanvas warmUp(8, 8);  // fills the colour table
  QTemporaryDir folder;
  const std::string in = folder.filePath("in.json").toStdString(), out = folder.filePath("out.json").toStdString();
  {
    // f closes at the end of this block and so writes out its buffer; the script started below
    // then finds the complete input.
    QFile f(QString::fromStdString(in));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(referenceInput()));
  }
  const std::string script = std::string(KARTOVIA_SOURCE_DIR) + "/tests/kartovia/graphics/charts/fractal_reference.py";
  ASSERT_EQ(run({*python, script, in, out}), 0) << "the reference failed";
  QFile f(QString::fromStdString(out));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Text that is not valid JSON parses to an empty array, which the size check below reports.
  const QJsonArray results = QJsonDocument::fromJson(f.readAll()).array();
  ASSERT_EQ(results.size(), static_cast<qsizetype>(cases().size()));

  for (std::size_t i = 0; i < cases().size(); ++i) {
    const Case& c = cases()[i];
    SCOPED_TRACE(c.name);
    const QJsonObject ref = results[static_cast<qsizetype>(i)].toObject();
    // Both arrays are flat and run row by row from the bottom of the picture: with a width of 161,
    // row 2, column 3 is element 2 * 161 + 3 = 325.
    const QJsonArray refK = ref["k"].toArray(), refColour = ref["colour"].toArray();
    ASSERT_EQ(refK.size(), c.w * c.h);

    kvtest::MemoryCanvas canvas(c.w, c.h);
    canvas.image().fill(kSentinel);
    setUpContext(canvas.g(), c);
    // The drawing completes this array in place, and its first four entries are checked below. It
    // therefore gets a copy, and c.entries keeps the original values for comparison.
    const platform::ArrayRef entries = platform::makeArray({});
    *entries = c.entries;
    canvas.g().PAINTFRACTAL(0, 0, c.w, c.h, std::nullopt, Value(entries));

    // Escape counts through the renderer's own mapping and iteration, with the array as checked.
    platform::Array checked = c.entries;
    // Validation also changes the array it is given, hence another copy, separate from the one
    // that was drawn.
    const kv::fractal::FractalParameters p = kv::fractal::validateFractalParameters(checked);
    kv::GRAPHICS& g = canvas.g();
    kv::GRAPHICS before;  // the context's zoom rectangle as it was before the drawing
    setUpContext(before, c);
    // The drawing may already have replaced the rectangle in g. Zoom modes 2 and 3 draw the old
    // one, so the plane window has to be settled from the preserved context.
    const kv::fractal::PlaneWindow pw = kv::fractal::settlePlaneWindow(p, before);
    int countMismatches = 0, colourMismatches = 0;
    std::string firstMismatch;
    for (int r = 0; r < c.h; ++r) {
      for (int col = 0; col < c.w; ++col) {
        const int idx = r * c.w + col;
        const float px = kv::fractal::planeCoordinate(pw.left, pw.right, col, c.w);
        // Row 0 belongs to the bottom edge of the plane window and rows run upwards, which matches
        // canvas.at(col, r).
        const float py = kv::fractal::planeCoordinate(pw.bottom, pw.top, r, c.h);
        const int k = kv::fractal::iterate(p.iteration, px, py).k;
        if (k != refK[idx].toInt()) {
          // Every mismatch is counted but only the first is described, so one wrong formula gives
          // a single readable failure instead of one for each pixel.
          if (countMismatches++ == 0)
            firstMismatch = "count at row " + std::to_string(r) + " column " + std::to_string(col) + ": " +
                            std::to_string(k) + " vs " + std::to_string(refK[idx].toInt());
        }
        // A negative colour means the reference leaves the pixel unpainted, so the sentinel must
        // have survived there.
        const qint64 expected = refColour[idx].toInteger();
        const QRgb want = expected < 0 ? kSentinel : kvtest::rgbOf(static_cast<COLORREF>(expected));
        const QRgb got = canvas.at(col, r);
        // The increment comes after the comparison, so only real differences count. A message
        // already recorded for a count mismatch is kept.
        if (got != want && colourMismatches++ == 0 && firstMismatch.empty())
          firstMismatch = "colour at row " + std::to_string(r) + " column " + std::to_string(col) + ": " +
                          std::to_string(got) + " vs " + std::to_string(want);
      }
    }
    EXPECT_EQ(countMismatches, 0) << firstMismatch;
    EXPECT_EQ(colourMismatches, 0) << firstMismatch;

    const QJsonObject zoom = ref["zoom"].toObject();
    const QString state = zoom["state"].toString();
    if (state == "set") {
      // The coordinates arrive as the bit patterns of floats and need toInteger(): -1.0f is
      // 3212836864, more than an int can hold.
      const std::uint32_t top = static_cast<std::uint32_t>(zoom["top"].toInteger());
      const std::uint32_t bottom = static_cast<std::uint32_t>(zoom["bottom"].toInteger());
      const std::uint32_t right = static_cast<std::uint32_t>(zoom["right"].toInteger());
      const std::uint32_t left = static_cast<std::uint32_t>(zoom["left"].toInteger());
      EXPECT_EQ(std::bit_cast<std::uint32_t>(g._R4TOP), top);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(g._R4BOTTOM), bottom);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(g._R4RIGHT), right);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(g._R4LEFT), left);
      // A new rectangle also goes back to the caller through entries 1 to 4, and it must be the
      // same one that the context holds.
      EXPECT_EQ(bitsOf((*entries)[0].number().value()), top);
      EXPECT_EQ(bitsOf((*entries)[1].number().value()), bottom);
      EXPECT_EQ(bitsOf((*entries)[2].number().value()), right);
      EXPECT_EQ(bitsOf((*entries)[3].number().value()), left);
    } else if (state == "cleared") {
      // A top of 0 stands for no rectangle. Clearing concerns the context only; the caller's
      // window entries are left alone.
      EXPECT_EQ(g._R4TOP, 0.0f);
      for (int e = 0; e < 4; ++e) EXPECT_EQ((*entries)[e], c.entries[e]) << "entry " << e + 1 << " stays";
    } else {
      for (int e = 0; e < 4; ++e) EXPECT_EQ((*entries)[e], c.entries[e]) << "entry " << e + 1 << " stays";
      // In the remaining state the context must be as it was: the case's own top, or the 0 of a
      // fresh context.
      EXPECT_EQ(g._R4TOP, c.zoom ? (*c.zoom)[0] : 0.0f);
    }
  }
}

// A screen window paints the same pixels into the window and into its back buffer, and the same
// as a memory bitmap.
TEST(FractalReference, WindowAndBackBufferShowTheSamePicture) {
  // The three cases are the default Mandelbrot set, a Julia set in spiral order and a window with
  // top below bottom.
  for (const Case& c : {cases()[0], cases()[3], cases()[7]}) {
    SCOPED_TRACE(c.name);
    kvtest::WindowCanvas window(c.w, c.h);
    kvtest::MemoryCanvas memory(c.w, c.h);
    window.surface().fill(kSentinel);
    window.backBuffer().fill(kSentinel);
    memory.image().fill(kSentinel);
    for (kv::GRAPHICS* g : {&window.g(), &memory.g()}) {
      setUpContext(*g, c);
      // Each drawing needs a fresh copy. All three cases use zoom mode 1, which writes the new
      // rectangle into entries 1 to 4, so a shared array would make the second canvas draw a
      // smaller window.
      const platform::ArrayRef entries = platform::makeArray({});
      *entries = c.entries;
      g->PAINTFRACTAL(0, 0, c.w, c.h, std::nullopt, Value(entries));
    }
    // QImage compares formats as well as pixels, so all images are brought to one format without
    // alpha first.
    const QImage surface = window.surface().convertToFormat(QImage::Format_RGB32);
    const QImage back = window.backBuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(surface, back);
    EXPECT_EQ(surface, memory.image().convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace
