// The graphics-window protocol on GCHILDAPPWINDOW and GTOPAPPWINDOW, offscreen: PAINT only on
// the first expose, after a size change or on request; other exposes from the back buffer; no
// painting during a live resize and one repaint after it; timer 1; repaint requests to children.
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gTopAppWindow.h"

#include "kartovia/graphics/core/colorTable.h"

#include "platform/ui/controls.h"

#include "pixelArt.h"
#include "windowTesting.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace kv;
namespace ui = platform::ui;
using kvtest::settle;
using kvtest::settleUntil;

namespace {

// Counts its PAINT calls and paints a recognisable picture: red with a blue lower-left square.
template <class Base>
class Counting : public Base {
 public:
  using Base::Base;
  using Base::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS* context) override {
    ++paints;
    GRAPHICS& g = context != nullptr ? *context : *this->_OGRAPHICS;
    g.SETBACKGROUNDCOLOR(COLOR(255, 0, 0)).PAINTERASECANVAS();
    g.SETFILLCOLOR(COLOR(0, 0, 255)).PAINTRECTANGLE(0, 0, 9, 9, 1.0);
    return *this;
  }
  GraphicsWindowBase& TIMEREVENT(DWORD period) override {
    ticks.push_back(period);
    return *this;
  }
  void onTimer(int id) override {
    timerIds.push_back(id);
    Base::onTimer(id);
  }
  int paints = 0;
  std::vector<DWORD> ticks;
  std::vector<int> timerIds;
};

template <class W>
class GraphicsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SETCOLORARRAY(); }
  // A shown top-level window of the class with a canvas of 120 x 80.
  std::unique_ptr<Counting<W>> shownWindow() {
    auto w = std::make_unique<Counting<W>>(nullptr);
    w->setCanvasSize(ui::Extent{120, 80});
    EXPECT_TRUE(kvtest::showAndExpose(*w));
    return w;
  }
};

using WindowClasses = ::testing::Types<GCHILDAPPWINDOW, GTOPAPPWINDOW>;
TYPED_TEST_SUITE(GraphicsWindowTest, WindowClasses);

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

TYPED_TEST(GraphicsWindowTest, PaintsOnTheFirstExposeOnlyAndServesLaterExposesFromTheBackBuffer) {
  auto w = this->shownWindow();
  EXPECT_EQ(w->paints, 1) << "the first expose paints in full";
  EXPECT_EQ(w->_NLASTWIDTH, 120);
  EXPECT_EQ(w->_NLASTHEIGHT, 80);

  w->canvas().update();
  w->canvas().repaint();
  settle(20);
  EXPECT_EQ(w->paints, 0 + 1) << "an expose of the same size does not paint";
  const QImage backBuffer = rgb(*w->_OGRAPHICS->_PREFRESHMEMDC->image());
  const QImage shown = rgb(w->canvas().grab().toImage());
  ASSERT_EQ(shown.size(), QSize(120, 80));
  EXPECT_EQ(shown, backBuffer) << "the window shows its back buffer";
  EXPECT_EQ(shown.pixel(2, 77) & 0xFFFFFF, 0x0000FFu) << "world (0, 0) is the lower-left corner";
  EXPECT_EQ(shown.pixel(60, 10) & 0xFFFFFF, 0xFF0000u);

  // An expose copies exactly its area from the back buffer: mark the back buffer, expose a part.
  QImage& buffer = *w->_OGRAPHICS->_PREFRESHMEMDC->image();
  buffer.fill(qRgb(0, 255, 0));
  w->canvas().repaint(QRect(30, 10, 20, 15));
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(kvtest::inkBox(w->surface(), qRgb(255, 0, 0)).united(QRect(0, 70, 10, 10)), QRect(0, 10, 50, 70))
      << "the surface took the exposed rectangle (y downward) from the back buffer";
  EXPECT_EQ(w->surface().pixel(30, 10) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(w->surface().pixel(49, 24) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(w->surface().pixel(50, 24) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(w->surface().pixel(30, 25) & 0xFFFFFF, 0xFF0000u);

  w->PAINTNEW();
  settle();
  EXPECT_EQ(w->paints, 2) << "a repaint on request";
}

TYPED_TEST(GraphicsWindowTest, ResizeStormEndsInExactlyOneRepaint) {
  auto w = this->shownWindow();
  // A quiet period that a loaded machine does not reach between two steps of the storm.
  const auto quiet = ui::Window::sizeMoveQuietPeriod();
  ui::Window::setSizeMoveQuietPeriod(std::chrono::milliseconds(300));
  w->paints = 0;
  for (int i = 1; i <= 12; ++i) {
    w->noteLiveResize();
    w->setCanvasSize(ui::Extent{120 + 7 * i, 80 + 3 * i});
    settle();
    EXPECT_TRUE(w->_LRESIZEAKTIV);
  }
  EXPECT_EQ(w->paints, 0) << "nothing is painted while the frame is dragged";
  ASSERT_TRUE(settleUntil([&] { return !w->inSizeMoveLoop(); })) << "the loop ends after the quiet period";
  settle(20);
  EXPECT_EQ(w->paints, 1) << "one repaint after the storm";
  EXPECT_FALSE(w->_LRESIZEAKTIV);
  EXPECT_EQ(w->_NLASTWIDTH, 120 + 84);
  EXPECT_EQ(w->_NLASTHEIGHT, 80 + 36);
  EXPECT_EQ(rgb(w->canvas().grab().toImage()), rgb(*w->_OGRAPHICS->_PREFRESHMEMDC->image()));
  ui::Window::setSizeMoveQuietPeriod(quiet);
}

TYPED_TEST(GraphicsWindowTest, ResizeFromCodeRepaintsOnce) {
  auto w = this->shownWindow();
  w->paints = 0;
  w->setCanvasSize(ui::Extent{150, 90});
  ASSERT_TRUE(settleUntil([&] { return w->paints == 1 && !w->inSizeMoveLoop(); }));
  settle(60);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(w->_OGRAPHICS->_ODIM, (DIMENSION{150, 90}));
}

TYPED_TEST(GraphicsWindowTest, MoveLoopWithoutResizingDoesNotRepaint) {
  auto w = this->shownWindow();
  w->paints = 0;
  w->noteLiveMove();
  w->finishSizeMoveLoop();
  settle(20);
  EXPECT_EQ(w->paints, 0);
  w->onRestoreOrMaximize();
  settle(20);
  EXPECT_EQ(w->paints, 0) << "a restore repaints from the back buffer at the same size";
}

TYPED_TEST(GraphicsWindowTest, CanvasOfTenPixelsOrLessIsNotPainted) {
  struct Row {
    int width, height, paints;
  };
  for (const Row row : {Row{10, 60, 0}, Row{60, 10, 0}, Row{11, 11, 1}, Row{4, 4, 0}}) {
    Counting<TypeParam> w(nullptr);
    w.setCanvasSize(ui::Extent{row.width, row.height});
    ASSERT_TRUE(kvtest::showAndExpose(w));
    settle(10);
    EXPECT_EQ(w.paints, row.paints) << row.width << " x " << row.height;
  }
}

// A self-repainting child that counts the requests.
class RequestCounter : public QPushButton, public ui::Control, public SelfRepaintingChild {
 public:
  RequestCounter(ui::Window& owner, int id) : QPushButton(&owner.canvas()), ui::Control(this, owner, id, ui::ControlKind::PushButton) {}
  std::string text() const override { return {}; }
  void setText(std::string_view) override {}
  void repaintRequest() override { ++requests; }
  int requests = 0;
};

TYPED_TEST(GraphicsWindowTest, RepaintRequestsReachVisibleChildrenUpToTheFirstForeignWindow) {
  auto w = this->shownWindow();
  auto* first = new RequestCounter(*w, 1);
  auto* hidden = new RequestCounter(*w, 2);
  hidden->hideControl();
  auto* second = new RequestCounter(*w, 3);
  new QWidget(&w->canvas());  // a child window the window layer does not know
  auto* behind = new RequestCounter(*w, 4);
  settle();
  w->PAINTNEW();
  EXPECT_EQ(first->requests, 1);
  EXPECT_EQ(hidden->requests, 0);
  EXPECT_EQ(second->requests, 1);
  EXPECT_EQ(behind->requests, 0) << "the walk ends at the first child without a window object";

  // Minimised: no PAINT, but the children are still asked.
  w->paints = 0;
  w->minimizeWindow();
  settle();
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 0);
  EXPECT_EQ(first->requests, 2);
}

TYPED_TEST(GraphicsWindowTest, TimerOneReachesTimerEventOnlyWhenStartedThroughSetTimer) {
  auto w = this->shownWindow();
  w->setTimer(1, 5);  // started by other code, as the main window starts the shell's timer 1
  ASSERT_TRUE(settleUntil([&] { return w->timerIds.size() >= 2; }));
  EXPECT_TRUE(w->ticks.empty()) << "_NTIMERPERIOD is 0: the subclass handles the tick itself";
  w->SETTIMER(7);
  EXPECT_EQ(w->_NTIMERPERIOD, 7u);
  EXPECT_EQ(w->timerPeriod(1), 7u);
  ASSERT_TRUE(settleUntil([&] { return w->ticks.size() >= 2; }));
  EXPECT_EQ(w->ticks.front(), 7u);
  w->setTimer(2, 5);
  ASSERT_TRUE(settleUntil([&] { return std::count(w->timerIds.begin(), w->timerIds.end(), 2) >= 1; }));
  w->SETTIMER(0);
  EXPECT_EQ(w->timerPeriod(1), 0u);
  const std::size_t ticks = w->ticks.size();
  settle(30);
  EXPECT_EQ(w->ticks.size(), ticks) << "SETTIMER(0) stops timer 1";
  w->DESTROY();
  EXPECT_EQ(w->_OGRAPHICS, nullptr);
  EXPECT_EQ(w->timerPeriod(1), 0u);
  w->DESTROY();  // a second time finds nothing
}

}  // namespace
