// GSCROLLWINDOW offscreen: the canvas drawn once into the back buffer, scrolling as copies at the
// context's offsets, the bars following the visible size, the view kept inside the canvas, and
// PAINTNEW with and without a new canvas size.
#include "kartovia/graphics/windows/gScrollWindow.h"

#include "kartovia/graphics/core/colorTable.h"

#include "windowTesting.h"

#include <gtest/gtest.h>

using namespace kv;
namespace ui = platform::ui;
using kvtest::settle;

namespace {

constexpr QRgb kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kMagenta = 0xFF00FF, kGreen = 0x00FF00;

// A canvas with marks: a red column at x = 300, a blue bottom row, a magenta top row.
class Marked : public GSCROLLWINDOW {
 public:
  using GSCROLLWINDOW::GSCROLLWINDOW;
  using GSCROLLWINDOW::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS*) override {
    ++paints;
    GRAPHICS& g = *_OGRAPHICS;
    const LONG w = g.GETDEVICEWIDTH(), h = g.GETDEVICEHEIGHT();
    g.SETBACKGROUNDCOLOR(COLOR(255, 255, 255)).PAINTERASECANVAS();
    g.SETLINECOLOR(COLOR(255, 0, 0)).PAINTLINE(300, 0, 300, h);
    g.SETLINECOLOR(COLOR(0, 0, 255)).PAINTLINE(0, 0, w, 0);
    g.SETLINECOLOR(COLOR(255, 0, 255)).PAINTLINE(0, h - 1, w, h - 1);
    return *this;
  }
  int paints = 0;
};

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

class ScrollWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SETCOLORARRAY(); }
  // A shown window with the given canvas and window canvas sizes.
  std::unique_ptr<Marked> shown(int canvasWidth, int canvasHeight, ui::Extent window) {
    auto w = std::make_unique<Marked>(nullptr, canvasWidth, canvasHeight);
    w->setCanvasSize(window);
    EXPECT_TRUE(kvtest::showAndExpose(*w));
    settle(10);
    return w;
  }
  static int barThickness() {
    QWidget parent;
    return ui::ScrollBar(Qt::Horizontal, parent, {}).thickness();
  }
};

TEST_F(ScrollWindowTest, HorizontalScrollCopiesFromTheBackBufferAtTheNewOffsetWithoutPainting) {
  const int t = barThickness();
  auto w = shown(1000, 300, ui::Extent{400, 300 + t});
  EXPECT_TRUE(w->isShellOrScrollWindow());
  ASSERT_NE(w->_OHSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OVSCROLLBAR, nullptr) << "the canvas height fits";
  ASSERT_EQ(w->visibleSize(), (ui::Extent{400, 300}));
  EXPECT_EQ(w->paints, 1) << "the first expose paints the whole canvas";
  EXPECT_EQ(w->_OGRAPHICS->_ODIM, (DIMENSION{1000, 300}));
  EXPECT_EQ(w->_OGRAPHICS->refreshWidth(), 1000) << "the back buffer holds the whole canvas";
  EXPECT_EQ(at(w->surface(), 300, 150), kRed);

  w->_OHSCROLLBAR->setValue(50);  // as a drag of the thumb
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 300);
  EXPECT_EQ(w->_NLASTHPOS, 50);
  settle(10);
  EXPECT_EQ(w->paints, 1) << "scrolling does not paint";
  EXPECT_EQ(at(w->surface(), 0, 150), kRed) << "canvas column 300 at the left edge";
  EXPECT_EQ(at(w->surface(), 300, 150), kWhite);
  EXPECT_EQ(at(w->canvas().grab().toImage(), 0, 150), kRed);

  // The same position again and the end of the scroll copy nothing.
  w->_OGRAPHICS->_PREFRESHMEMDC->image()->fill(qRgb(0, 255, 0));
  w->HORIZONTALSCROLL(ui::ScrollEvent{true, ui::ScrollEvent::Moved, 50});
  w->HORIZONTALSCROLL(ui::ScrollEvent{true, ui::ScrollEvent::End, 70});
  w->HORIZONTALSCROLL(ui::ScrollEvent{false, ui::ScrollEvent::Moved, 70});
  EXPECT_EQ(at(w->surface(), 0, 150), kRed);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 300);
  w->HORIZONTALSCROLL(ui::ScrollEvent{true, ui::ScrollEvent::Moved, 100});
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 600);
  EXPECT_EQ(at(w->surface(), 0, 150), kGreen) << "a new position copies the view";
}

TEST_F(ScrollWindowTest, BarsFollowTheVisibleSizeAndTheViewStaysInsideTheCanvas) {
  auto w = shown(600, 500, ui::Extent{700, 600});
  EXPECT_EQ(w->_OHSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OVSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 0);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 0);
  EXPECT_EQ(w->paints, 1);

  // Shrinking: both bars, the horizontal thumb at the left, the vertical one at the bottom.
  w->setCanvasSize(ui::Extent{300, 200});
  settle(60);
  ASSERT_NE(w->_OHSCROLLBAR, nullptr);
  ASSERT_NE(w->_OVSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OHSCROLLBAR->thumbPosition(), 0);
  EXPECT_EQ(w->_OVSCROLLBAR->thumbPosition(), 100);
  const ui::Extent v = w->visibleSize();
  EXPECT_LT(v.width, 300);
  EXPECT_LT(v.height, 200);
  EXPECT_EQ(w->paints, 1) << "a resize copies from the back buffer";
  EXPECT_EQ(at(w->surface(), 10, v.height - 1), kBlue) << "the canvas's bottom rows in view";

  // The vertical thumb at the top shows the top edge.
  w->_OVSCROLLBAR->setValue(0);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 500 - v.height);
  EXPECT_EQ(at(w->surface(), 10, 0), kMagenta);
  w->_OHSCROLLBAR->setValue(100);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 600 - v.width);

  // Growing: the offsets no longer fit and are pulled back at the next expose, thumbs following.
  w->setCanvasSize(ui::Extent{450, 400});
  settle(60);
  const ui::Extent grown = w->visibleSize();
  ASSERT_NE(w->_OHSCROLLBAR, nullptr);
  ASSERT_NE(w->_OVSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 600 - grown.width);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 500 - grown.height);
  EXPECT_EQ(w->_OHSCROLLBAR->thumbPosition(), 100);
  EXPECT_EQ(w->_OVSCROLLBAR->thumbPosition(), 0);
  EXPECT_EQ(at(w->surface(), 10, 0), kMagenta);
  EXPECT_EQ(w->_NLASTVPOS, 100) << "the positions handled last are kept";

  // Growing until the canvas fits: the bars go and their offsets return to 0.
  w->setCanvasSize(ui::Extent{650, 560});
  settle(60);
  EXPECT_EQ(w->_OHSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OVSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 0);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 0);
  EXPECT_EQ(w->visibleSize(), (ui::Extent{650, 560}));
  EXPECT_EQ(at(w->surface(), 10, 559), kBlue) << "the canvas's bottom row at the window's bottom";
  EXPECT_EQ(at(w->surface(), 10, 560 - 500), kMagenta);
  EXPECT_EQ(at(w->surface(), 620, 10), kWhite) << "beyond the canvas: the background";
  EXPECT_EQ(w->paints, 1);
}

TEST_F(ScrollWindowTest, PaintNewDrawsOnceAndKeepsOrResetsTheView) {
  auto w = shown(800, 600, ui::Extent{400, 300});
  ASSERT_NE(w->_OHSCROLLBAR, nullptr);
  w->_OHSCROLLBAR->setValue(25);
  const ui::Extent v = w->visibleSize();
  const LONG offset = 25 * (800 - v.width) / 100;
  ASSERT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, offset);

  // Without a new size: PAINT, then the scrolled view restored from the back buffer.
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 2);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, offset);
  EXPECT_EQ(at(w->surface(), 300 - offset, 100), kRed);
  EXPECT_NE(at(w->surface(), 300, 100), kRed) << "not the unshifted picture";

  // A non-positive size keeps the canvas.
  w->PAINTNEW(-5, 0);
  EXPECT_EQ(w->_NCANVASWIDTH, 800);
  EXPECT_EQ(w->_NCANVASHEIGHT, 600);
  EXPECT_EQ(w->paints, 3);

  // A new size: a back buffer of that size, the bars as it needs, the view at the lower left.
  w->PAINTNEW(350, 1200);
  EXPECT_EQ(w->paints, 4);
  EXPECT_EQ(w->_NCANVASWIDTH, 350);
  EXPECT_EQ(w->_NCANVASHEIGHT, 1200);
  EXPECT_EQ(w->_OGRAPHICS->_ODIM, (DIMENSION{350, 1200}));
  EXPECT_EQ(w->_OGRAPHICS->_PREFRESHMEMDC->image()->size(), QSize(350, 1200));
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 0);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 0);
  EXPECT_EQ(w->_NLASTHPOS, 0);
  ASSERT_NE(w->_OVSCROLLBAR, nullptr);
  EXPECT_EQ(w->_OVSCROLLBAR->thumbPosition(), 100);
  EXPECT_EQ(w->_OHSCROLLBAR == nullptr, w->visibleSize().width >= 350);
}

TEST_F(ScrollWindowTest, FirstExposeOfATenPixelViewLeavesTheFullRepaintForLater) {
  // Shown too small to paint: the canvas is painted at the first expose that can, not left blank.
  auto w = shown(500, 400, ui::Extent{200, 8});
  EXPECT_EQ(w->paints, 0);
  EXPECT_FALSE(w->_LPAINTED);
  w->setCanvasSize(ui::Extent{300, 250});
  ASSERT_TRUE(kvtest::settleUntil([&] { return w->paints == 1; }));
  EXPECT_TRUE(w->_LPAINTED);
  EXPECT_EQ(at(w->surface(), 10, w->visibleSize().height - 1), kBlue);
}

TEST_F(ScrollWindowTest, TenPixelViewAndLiveResizeDoNothing) {
  auto w = shown(500, 400, ui::Extent{200, 200});
  w->setCanvasSize(ui::Extent{200, 10 + barThickness()});
  settle(60);
  ASSERT_LE(w->visibleSize().height, 10);
  w->PAINTNEW(900, 900);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(w->_NCANVASWIDTH, 500) << "a new size given now is not taken";

  w->setCanvasSize(ui::Extent{300, 250});
  settle(60);
  const kvtest::LongQuietPeriod quiet;  // the live resize ends when the test ends it
  w->noteLiveResize();
  w->setCanvasSize(ui::Extent{320, 260});
  w->_OGRAPHICS->_PREFRESHMEMDC->image()->fill(qRgb(0, 255, 0));
  w->canvas().repaint();
  EXPECT_NE(at(w->surface(), 5, 5), kGreen) << "an expose during a live resize copies nothing";
  w->finishSizeMoveLoop();
  ASSERT_TRUE(kvtest::settleUntil([&] { return at(w->surface(), 5, 5) == kGreen; }));
  EXPECT_EQ(w->paints, 1) << "the repaint at the end of the resize copies the view";
}

}  // namespace
