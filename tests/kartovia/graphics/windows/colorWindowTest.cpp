// GCOLORWINDOW offscreen: the grid of swatches for 411 and 400 colours, the current-colour swatch,
// and a click that selects a colour number, repainting only that swatch.
#include "kartovia/graphics/windows/gColorWindow.h"

#include "kartovia/graphics/core/colorTable.h"

#include "windowTesting.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
namespace ui = platform::ui;
using kvtest::settle;

namespace {

class Chooser : public GCOLORWINDOW {
 public:
  using GCOLORWINDOW::GCOLORWINDOW;
  using GCOLORWINDOW::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS* context) override {
    ++paints;
    return GCOLORWINDOW::PAINT(context);
  }
  LONG COLORCHANGED(LONG colour) override {
    changes.push_back(colour);
    return GCOLORWINDOW::COLORCHANGED(colour);
  }
  int paints = 0;
  std::vector<LONG> changes;
};

class ColorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SETCOLORARRAY();
    setCurrentColorNumber(16);
  }
  void TearDown() override {
    SETCOLORARRAY();
    setCurrentColorNumber(16);
  }
  std::unique_ptr<Chooser> shown() {
    auto w = std::make_unique<Chooser>();
    EXPECT_TRUE(kvtest::showAndExpose(*w));
    settle(10);
    return w;
  }
  // A click on the canvas at a point given y upward.
  static void click(Chooser& w, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&w.canvas(), button, {}, QPoint(x, w.canvas().height() - 1 - y));
    settle(10);
  }
  static void clickSwatch(Chooser& w, int number, Qt::MouseButton button = Qt::LeftButton) {
    const auto& [x, y, width, height] = w._ASWATCHES.at(static_cast<std::size_t>(number - 1));
    click(w, x + width / 2, y - height / 2, button);
  }
};

TEST_F(ColorWindowTest, FourHundredElevenColoursMakeTwentyColumnsOfTwentyOneRows) {
  auto w = shown();
  EXPECT_EQ(w->canvasSize(), (ui::Extent{512, 383}));
  EXPECT_EQ(w->caption(), "Color Window - Current color number is 16");
  ASSERT_EQ(w->_ASWATCHES.size(), 411u);
  const LONG W = 512, H = 383;
  // Column widths 26 (the first 11), 25, and the last reaching the right edge; rows from the top.
  EXPECT_EQ(w->_ASWATCHES[0], (std::array<LONG, 4>{0, H - 1, 27, 20}));
  EXPECT_EQ(w->_ASWATCHES[11][0], 11 * 26);
  EXPECT_EQ(w->_ASWATCHES[19][0] + w->_ASWATCHES[19][2], W) << "the last column reaches the right edge";
  EXPECT_EQ(w->_ASWATCHES[20][1], H - 1 - 19) << "number 21 starts the second row";
  // The last row: numbers 401 to 411 in its first eleven cells, down to the bottom edge.
  for (int n = 401; n <= 411; ++n) {
    const auto& s = w->_ASWATCHES[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(s[1], w->_ASWATCHES[400][1]) << n;
    EXPECT_EQ(s[1] - s[3], -1) << "down to row 0";
  }
  EXPECT_EQ(w->_ASWATCHES[400][0], 0);
  const auto& last = w->_ASWATCHES[410];
  EXPECT_EQ(w->_NCURX, last[0] + last[2] - 1) << "the current swatch follows number 411";
  EXPECT_EQ(w->_NCURY, last[1]);
  EXPECT_EQ(w->_NCURX + w->_NCURWIDTH, W - 1);
  EXPECT_EQ(w->_NCURHEIGHT, last[3] - 1);
  // Its colour is the current colour's; the swatches show theirs.
  const QImage shown = w->surface();
  const auto pixel = [&](LONG x, LONG y) { return shown.pixel(x, H - 1 - y) & 0xFFFFFFu; };
  const auto rgbOf = [](double n) {
    const COLORREF c = GRAPHICS::CHANGENUM2RGB(n);
    return static_cast<QRgb>(qRgb(platform::gdi::redOf(c), platform::gdi::greenOf(c), platform::gdi::blueOf(c)) & 0xFFFFFF);
  };
  EXPECT_EQ(pixel(w->_NCURX + 2, 1), rgbOf(16));
  EXPECT_EQ(pixel(w->_ASWATCHES[404][0] + 2, 1), rgbOf(405));
  EXPECT_EQ(pixel(2, H - 3), rgbOf(1));
}

TEST_F(ColorWindowTest, FourHundredColoursLeaveAOnePixelCurrentSwatchWithoutLabel) {
  colorTable().resize(400);
  auto w = shown();
  ASSERT_EQ(w->_ASWATCHES.size(), 400u);
  EXPECT_EQ(w->_ASWATCHES[399][0] + w->_ASWATCHES[399][2], 512);
  EXPECT_EQ(w->_NCURWIDTH, 0);
  EXPECT_EQ(w->_NCURX, 511);
  EXPECT_EQ(w->_NCURY, 0) << "below the last row";
}

TEST_F(ColorWindowTest, ClickOnASwatchSelectsItsNumberAndRepaintsOnlyTheCurrentSwatch) {
  auto w = shown();
  const int paints = w->paints;
  const QImage before = w->surface();
  clickSwatch(*w, 5);
  EXPECT_EQ(currentColorNumber(), 5);
  EXPECT_EQ(w->caption(), "Color Window - Current color number is 5");
  EXPECT_EQ(w->changes, std::vector<LONG>{5});
  EXPECT_EQ(w->paints, paints + 1);
  EXPECT_FALSE(w->_LCURRENTONLY);
  const QImage after = w->surface();
  // Every changed pixel lies in the current-colour swatch (its rectangle, y downward).
  const LONG H = 383;
  const QRect swatch(w->_NCURX, H - 1 - w->_NCURY, w->_NCURWIDTH + 1, w->_NCURHEIGHT + 1);
  QRect changed;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_TRUE(swatch.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                        << changed.width() << "x" << changed.height();
  const COLORREF five = GRAPHICS::CHANGENUM2RGB(5);
  EXPECT_EQ(after.pixel(w->_NCURX + 2, H - 2) & 0xFFFFFFu,
            static_cast<QRgb>(qRgb(platform::gdi::redOf(five), platform::gdi::greenOf(five), platform::gdi::blueOf(five)) & 0xFFFFFF));

  // The same swatch again, a right click, and the current-colour swatch select nothing.
  clickSwatch(*w, 5);
  clickSwatch(*w, 7, Qt::RightButton);
  click(*w, w->_NCURX + 20, 5);
  EXPECT_EQ(currentColorNumber(), 5);
  EXPECT_EQ(w->changes.size(), 1u);
  EXPECT_EQ(w->paints, paints + 1);

  // Colour-table windows share the current number.
  Chooser other;
  EXPECT_EQ(other.caption(), "Color Window - Current color number is 5");
  other.onMouseButtonUp(ui::MouseEvent{ui::Point{5, 5}, ui::MouseEvent::Left});
  EXPECT_TRUE(other.changes.empty()) << "before its first paint a click selects nothing";
}

}  // namespace
