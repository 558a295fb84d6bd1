// The spot-canvas background that every window paints, pixel for pixel against a reference
// written from its definition (colour strip of 2W steps, one shifted row of it per canvas row,
// quarter-ellipse lines of equal colour), on a memory bitmap and in a graphics window's surface
// and back buffer.
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gDialogWindow.h"
#include "kartovia/graphics/windows/gMemory.h"

#include "kartovia/graphics/core/colorTable.h"

#include "windowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kv;
namespace ui = platform::ui;

namespace {

// One picture to paint: the canvas size, the strength of the gradient, where it starts, and the
// two colours it runs between.
struct Case {
  int width, height;
  double factor;
  int direction;
  COLOR background, gradient;
};

// The reference picture, top row first.
QImage reference(const Case& c) {
  const int w = c.width, h = c.height;
  QImage out(w, h, QImage::Format_RGB32);
  const int start[3] = {int(c.background.RED), int(c.background.GREEN), int(c.background.BLUE)};
  const int end[3] = {int(c.gradient.RED), int(c.gradient.GREEN), int(c.gradient.BLUE)};
  // Factors outside 0 to 20 are pulled to the nearer end: 25 paints like 20, and -3 becomes 0 and
  // falls into the plain fill below.
  const double f = std::clamp(c.factor, 0.0, 20.0);
  if (f < 0.1) {
    out.fill(qRgb(start[0], start[1], start[2]));
    return out;
  }
  // Two straight lines that meet at 1.0 for a factor of 10. A factor of 0.5 gives 4.8, 15 gives
  // 0.55 and 20 gives 0.1, so k stays above zero and the division by s further down is valid.
  const double k = f <= 10.0 ? 5.0 - 0.4 * f : 1.0 - 0.09 * (f - 10.0);
  // s is the number of steps the colour needs to reach its end. With a width of 64 and a factor of
  // 15 it is 70.4 of 128 steps; with 0.5 it is 614.4, and the strip ends about a fifth of the way.
  const double s = k * 2 * w;
  std::vector<QRgb> strip(static_cast<std::size_t>(2 * w));
  int now[3] = {start[0], start[1], start[2]};
  for (int j = 1; j <= 2 * w; ++j) {
    for (int ch = 0; ch < 3; ++ch) {
      // A channel that has reached its end stays there. Without this, steps beyond s would carry
      // it past the gradient colour until the clamp stopped it.
      if (start[ch] == end[ch] || (start[ch] < end[ch] && now[ch] >= end[ch]) || (start[ch] > end[ch] && now[ch] <= end[ch]))
        continue;
      // t equals j / s. For red going from 220 to 20 with s = 70.4, step 35 gives t = 0.497 and a
      // value of 121.
      const double t = 1.0 - (s - j) / s;
      now[ch] = std::clamp(start[ch] + static_cast<int>(std::lround((end[ch] - start[ch]) * t)), 0, 255);
    }
    strip[static_cast<std::size_t>(j - 1)] = qRgb(now[0], now[1], now[2]);
  }
  // Directions 4 and 5 mirror left and right, 5 and 6 turn the row order round. Other values, such
  // as 7, 8 and 65535, do neither and give the same picture.
  const bool mirrored = c.direction == 4 || c.direction == 5;
  const bool fromBelow = c.direction == 5 || c.direction == 6;
  // The loop makes h + 1 rows, one more than the canvas has. The row numbered h is dropped below,
  // whichever way the rows run.
  for (int j = 0; j <= h; ++j) {
    const double v = static_cast<double>(h - j) / h;
    // v falls from 1 to 0, so the shift falls from w to 0 along a quarter ellipse.
    const int off = w - static_cast<int>(std::lround(std::cos(std::asin(v)) * w));
    const int row = fromBelow ? h - j : j;  // y upward; rows outside the canvas are clipped
    if (row < 0 || row >= h) continue;
    // With a shift between 0 and w, both index forms stay between 0 and 2w - 1, which is exactly
    // the strip's length.
    for (int x = 0; x < w; ++x)
      out.setPixel(x, h - 1 - row, strip[static_cast<std::size_t>(mirrored ? w + off - 1 - x : off + x)]);
  }
  return out;
}

// Four sizes, five factors and six directions give 120 cases, and four special ones follow. The
// sizes include narrow and flat canvases, where rounding the ellipse matters most.
std::vector<Case> cases() {
  std::vector<Case> out;
  const COLOR red(220, 40, 30), blue(20, 60, 240), same(220, 40, 90), black(0, 0, 0);
  for (const auto& [w, h] : {std::pair{37, 23}, std::pair{64, 64}, std::pair{15, 40}, std::pair{120, 11}})
    for (double factor : {0.5, 6.0, 10.0, 15.0, 25.0})
      for (int direction : {4, 5, 6, 7, 8, 65535}) out.push_back(Case{w, h, factor, direction, red, blue});
  // A channel equal in both colours stays; darker ends fall and stop there.
  out.push_back(Case{50, 30, 12.0, 7, red, same});
  // At factor 20 and width 50, s is 10, so white has fallen to black after 10 of the 100 steps and
  // must stay there.
  out.push_back(Case{50, 30, 20.0, 4, COLOR(255, 255, 255), black});
  out.push_back(Case{50, 30, 0.05, 6, red, blue});
  out.push_back(Case{50, 30, -3, 5, red, blue});
  return out;
}

std::string describe(const Case& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) + " factor " + std::to_string(c.factor) +
         " direction " + std::to_string(c.direction);
}

// The first pixel that differs, for the message.
std::string firstDifference(const QImage& a, const QImage& b) {
  // The bounds come from the first image, so the second must be at least as large. Equal images
  // give an empty text.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
        return "first difference at " + std::to_string(x) + "," + std::to_string(y);
  return {};
}

// QImage compares the format along with the pixels, so both sides of a comparison have to be in
// the same one.
QImage rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

class SpotCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { SETCOLORARRAY(); }
};

TEST_F(SpotCanvasTest, MemoryBitmapMatchesTheReference) {
  for (const Case& c : cases()) {
    GMEMORY m;
    m.INIT(2.0, c.width, c.height, false);
    // Both colours are set before the call, because PAINTSPOTCANVAS itself takes only the factor
    // and the direction.
    m._OGRAPHICS->SETBACKGROUNDCOLOR(c.background).SETGRADIENTCOLOR(c.gradient).PAINTSPOTCANVAS(c.factor, c.direction);
    const QImage drawn = rgb(*m._PBITMAPDC->image());
    const QImage expected = reference(c);
    EXPECT_EQ(drawn, expected) << describe(c) << ": " << firstDifference(drawn, expected);
  }
}

// A window that paints the spot canvas of the case as its background.
template <class Base>
class SpotWindow : public Base {
 public:
  // The constructor passes its arguments on, so the same template serves for window classes with
  // different constructors.
  template <class... A>
  explicit SpotWindow(A&&... a) : Base(std::forward<A>(a)...) {}
  using Base::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS*) override {
    this->_OGRAPHICS->SETBACKGROUNDCOLOR(now.background).SETGRADIENTCOLOR(now.gradient).PAINTSPOTCANVAS(now.factor, now.direction);
    return *this;
  }
  // Read at each paint. Until a test sets it, the factor is 0.
  Case now{};
};

template <class W>
void checkWindow(W& w, const std::vector<Case>& which) {
  ASSERT_TRUE(kvtest::showAndExpose(w));
  for (const Case& c : which) {
    // The case is set before the size changes, so a paint caused by the resize already uses the
    // new colours.
    w.now = c;
    w.setCanvasSize(ui::Extent{c.width, c.height});
    w.PAINTNEW();
    const QImage expected = reference(c);
    const QImage surface = rgb(w.surface());
    const QImage buffer = rgb(*w._OGRAPHICS->_PREFRESHMEMDC->image());
    EXPECT_EQ(surface, expected) << describe(c) << " (screen): " << firstDifference(surface, expected);
    EXPECT_EQ(buffer, expected) << describe(c) << " (back buffer): " << firstDifference(buffer, expected);
  }
  kvtest::settle(20);
  // By now the window holds the last case; this checks that the visible canvas and the surface
  // agree after pending events have run.
  EXPECT_EQ(rgb(w.canvas().grab().toImage()), rgb(w.surface())) << "the window shows what it painted";
}

TEST_F(SpotCanvasTest, GraphicsWindowPaintsItOnTheScreenAndInTheBackBuffer) {
  SpotWindow<GCHILDAPPWINDOW> w(nullptr);
  // The factor 0.5 and the 120 by 11 canvas are left out, which keeps 76 of the 124 cases for the
  // slower test with a real window.
  std::vector<Case> some;
  for (const Case& c : cases())
    if (c.factor != 0.5 && c.width > 11 && c.height > 11) some.push_back(c);
  checkWindow(w, some);
}

TEST_F(SpotCanvasTest, DialogWindowPaintsItBehindItsControls) {
  SpotWindow<GDIALOGWINDOW> w(nullptr);
  // At factor 15 the 90-pixel canvas reaches its end colour after 99 of 180 steps. At factor 10 s
  // is 180, so the gradient fills the strip exactly.
  checkWindow(w, {Case{90, 70, 15, 7, COLOR(255, 255, 255), COLOR(0, 0, 128)}, Case{90, 70, 10, 5, COLOR(0, 0, 0), COLOR(255, 200, 0)}});
}

}  // namespace
