// PROGRESSBAR: the percentage of the shared maximum, the shared timer and its flag, with the ticks
// fired by the test (TIMERPROGRESS) and one real tick awaited.
#include "kartovia/graphics/windows/progressBar.h"

#include "platform/ui/window.h"

#include "windowTesting.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace kv;
namespace ui = platform::ui;

namespace {

class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<ui::Window>(nullptr, ui::WindowKind::TopLevel);
    bar_ = new PROGRESSBAR(*window_, 1);
    second_ = new PROGRESSBAR(*window_, 2);
  }
  void TearDown() override {
    bar_->FINISH();  // no timer survives a test
    window_.reset();
  }
  std::unique_ptr<ui::Window> window_;
  PROGRESSBAR* bar_ = nullptr;
  PROGRESSBAR* second_ = nullptr;
};

TEST_F(ProgressBarTest, ShowsTheValueAsAWholePercentageOfTheMaximum) {
  struct Row {
    std::optional<double> maximum;
    double value;
    int shown;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {std::nullopt, 37, 37},
      {400, 100, 25},
      {400, 400, 100},
      {3, 1, 33},
      {3, 2, 67},
      {400, 900, 100},  // beyond the maximum: the bar is full
      {400, -50, 0},
      {0, 5, 5},  // a maximum of 0 counts as 100
      {nan, 5, 5},
      {inf, 42, 42},
      {100, nan, 0},
      {100, inf, 100},
  };
  for (const Row& row : rows) {
    bar_->SETMAX(row.maximum);
    bar_->START();
    EXPECT_EQ(bar_->position(), 0);
    bar_->UPDATE(row.value);
    EXPECT_EQ(bar_->position(), row.shown) << "maximum " << row.maximum.value_or(-1) << ", value " << row.value;
  }
  // The maximum is shared by every bar.
  bar_->SETMAX(400);
  second_->START();
  second_->UPDATE(200);
  EXPECT_EQ(second_->position(), 50);
  // The platform bar keeps a position inside its range.
  bar_->POSITION(250);
  EXPECT_EQ(bar_->OLDPOSITION(), 100);
  bar_->POSITION(-3);
  EXPECT_EQ(bar_->OLDPOSITION(), 0);
}

TEST_F(ProgressBarTest, SharedTimerRunsFromTheFirstSetMaxUntilFinishOrDestroy) {
  const PROGRESSSTATE& state = progressState();
  EXPECT_EQ(state.PROGRESSTIMERID, 0);
  bar_->SETMAX();
  EXPECT_EQ(state.PROGRESSMAXIMUM, 100.0);
  EXPECT_EQ(state.PROGRESSINTERVAL, 25u);
  const WORD first = state.PROGRESSTIMERID;
  ASSERT_NE(first, 0);
  ASSERT_NE(progressTimer(), nullptr);
  EXPECT_EQ(progressTimer()->interval(), 25);

  // A second SETMAX takes the new maximum; the running timer keeps its period.
  second_->SETMAX(400, 500);
  EXPECT_EQ(state.PROGRESSMAXIMUM, 400.0);
  EXPECT_EQ(state.PROGRESSINTERVAL, 500u);
  EXPECT_EQ(state.PROGRESSTIMERID, first);
  EXPECT_EQ(progressTimer()->interval(), 25);

  // FINISH stops it; the next SETMAX starts a new one, with its own period (at least 10 ms).
  bar_->FINISH();
  EXPECT_EQ(state.PROGRESSTIMERID, 0);
  EXPECT_EQ(progressTimer(), nullptr);
  EXPECT_EQ(bar_->position(), 100);
  bar_->SETMAX(100, 3);
  EXPECT_NE(state.PROGRESSTIMERID, 0);
  EXPECT_NE(state.PROGRESSTIMERID, first);
  EXPECT_EQ(progressTimer()->interval(), 10) << "a period below 10 ms is 10 ms";

  // DESTROY of a bar without FINISH kills the timer too.
  second_->DESTROY();
  EXPECT_FALSE(second_->isVisible());
  EXPECT_EQ(state.PROGRESSTIMERID, 0);
  EXPECT_EQ(progressTimer(), nullptr);
  bar_->SETMAX();
  EXPECT_NE(state.PROGRESSTIMERID, 0);
}

TEST_F(ProgressBarTest, TimeOkReportsEachTickOnce) {
  bar_->SETMAX(100, 60000);
  TIMERPROGRESS();  // whatever the earlier tests left: one tick pending
  EXPECT_TRUE(bar_->TIMEOK());
  EXPECT_FALSE(bar_->TIMEOK());
  EXPECT_FALSE(second_->TIMEOK()) << "one flag for all bars";
  TIMERPROGRESS();
  TIMERPROGRESS();
  EXPECT_TRUE(second_->TIMEOK()) << "ticks do not pile up";
  EXPECT_FALSE(bar_->TIMEOK());

  bar_->FINISH();
  EXPECT_FALSE(bar_->TIMEOK()) << "FINISH clears the flag";
  // A real tick of a new timer sets it again.
  bar_->SETMAX(100, 10);
  ASSERT_TRUE(kvtest::settleUntil([&] { return progressState().PROGRESSTIMEOK; }));
  EXPECT_TRUE(bar_->TIMEOK());
}

}  // namespace
