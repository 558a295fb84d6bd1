// GSHELLWINDOW offscreen: the MDI client's viewport painted from the back buffer, PAINT only on the
// first paint and after a size change, nothing painted during a live resize, the resize passed on
// to maximised graphics children, every graphics child repainting after a restore or maximise,
// and a minimised shell that paints, asks and repaints nothing.
#include "kartovia/graphics/windows/gShellWindow.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/windows/gChildAppWindow.h"

#include "platform/ui/controls.h"

#include "windowTesting.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kv;
namespace ui = platform::ui;
using kvtest::settle;
using kvtest::settleUntil;

namespace {

// Its painting leaves both a mark and a count, so a test can tell a full repaint from a copy of
// the back buffer: a copy still shows the blue square but leaves paints as it was.
class Shell : public GSHELLWINDOW {
 public:
  using GSHELLWINDOW::GSHELLWINDOW;
  using GSHELLWINDOW::PAINT;
  // The context passed in is ignored and the drawing goes through _OGRAPHICS. The square starts at
  // the picture's origin, which the viewport test finds in the lower-left corner.
  GraphicsWindowBase& PAINT(GRAPHICS*) override {
    ++paints;
    _OGRAPHICS->SETFILLCOLOR(COLOR(0, 0, 255)).PAINTRECTANGLE(0, 0, 19, 19, 1.0);
    return *this;
  }
  int paints = 0;
};

// A graphics child that counts what the shell passes on.
class Child : public GCHILDAPPWINDOW {
 public:
  using GCHILDAPPWINDOW::GCHILDAPPWINDOW;
  // The three overrides count first and then call the base, so the child still behaves as a real
  // one. The live-resize test needs that, because it also looks at the child's own _LRESIZEAKTIV.
  void onSizing() override {
    ++sizings;
    GCHILDAPPWINDOW::onSizing();
  }
  void onExitSizeMove() override {
    ++exits;
    GCHILDAPPWINDOW::onExitSizeMove();
  }
  void REPAINT() override {
    ++repaints;
    GCHILDAPPWINDOW::REPAINT();
  }
  int sizings = 0, exits = 0, repaints = 0;
};

// A child window that is no graphics window.
class PlainChild : public ui::Window {
 public:
  explicit PlainChild(ui::Window* owner) : ui::Window(owner, ui::WindowKind::Embedded) {}
  // Both messages share one counter, since the tests only ask that neither of them arrives.
  void onSizing() override { ++calls; }
  void onExitSizeMove() override { ++calls; }
  int calls = 0;
};

class CountingToolBar : public ui::ToolBar {
 public:
  void REPAINT() override {
    ++repaints;
    ui::ToolBar::REPAINT();
  }
  int repaints = 0;
};

// It is a button, a control of the window and a SelfRepaintingChild at once, and it records a
// repaint request without acting on it.
class RequestCounter : public QPushButton, public ui::Control, public SelfRepaintingChild {
 public:
  explicit RequestCounter(ui::Window& owner)
      : QPushButton(&owner.canvas()), ui::Control(this, owner, 1, ui::ControlKind::PushButton) {}
  std::string text() const override { return {}; }
  void setText(std::string_view) override {}
  void repaintRequest() override { ++requests; }
  int requests = 0;
};

// The mask drops the alpha byte, so an opaque grey pixel 0xFFC0C0C0 compares equal to the literal
// 0xC0C0C0.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

class ShellWindowTest : public ::testing::Test {
 protected:
  // The children are added before the shell is shown, and one is maximised only afterwards. The
  // counters are not reset here, because the first test checks the paint count that this start-up
  // leaves behind.
  void SetUp() override {
    SETCOLORARRAY();
    shell_ = std::make_unique<Shell>();
    // Without this option Qt would maximise another child when it is activated while the current
    // one is maximised, and restored_ could lose its role.
    shell_->mdiClient().setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    shell_->setCanvasSize(ui::Extent{420, 320});
    maximised_ = new Child(shell_.get());
    restored_ = new Child(shell_.get());
    plain_ = new PlainChild(shell_.get());
    shell_->addChild(*maximised_);
    shell_->addChild(*restored_)->resize(150, 100);
    shell_->addChild(*plain_)->resize(120, 90);
    ASSERT_TRUE(kvtest::showAndExpose(*shell_));
    shell_->mdiClient().frameOf(*maximised_)->showMaximized();
    settle(30);
  }
  // Showing and maximising in SetUp already move the counters, so a test that counts from zero
  // calls this first.
  void resetCounts() {
    shell_->paints = 0;
    for (Child* c : {maximised_, restored_}) c->sizings = c->exits = c->repaints = 0;
    plain_->calls = 0;
  }
  std::unique_ptr<Shell> shell_;
  Child* maximised_ = nullptr;
  Child* restored_ = nullptr;
  PlainChild* plain_ = nullptr;
};

TEST_F(ShellWindowTest, FirstViewportPaintRepaintsInFullLaterOnesCopyTheBackBuffer) {
  QWidget& viewport = *shell_->mdiClient().viewport();
  EXPECT_EQ(shell_->paints, 1);
  EXPECT_EQ(shell_->_NLASTWIDTH, viewport.width());
  EXPECT_EQ(shell_->_NLASTHEIGHT, viewport.height());
  EXPECT_EQ(shell_->_OGRAPHICS->_ODIM, (DIMENSION{viewport.width(), viewport.height()}));
  EXPECT_EQ(shell_->_OGRAPHICS->_NBACKGRCOLOR, GRAPHICS::CHANGENUM2RGB(7)) << "light grey background";
  EXPECT_EQ(shell_->GETALLCHILDREN().size(), 3u);
  EXPECT_TRUE(shell_->ISZOOMED(*maximised_));
  EXPECT_FALSE(shell_->ISZOOMED(*restored_));

  // repaint() paints at once instead of queuing an update, so these are three separate paints at
  // an unchanged size.
  for (int i = 0; i < 3; ++i) {
    viewport.repaint();
    settle(5);
  }
  EXPECT_EQ(shell_->paints, 1) << "later paints copy from the back buffer";
  // The viewport shows the back buffer: the picture's lower-left square, grey elsewhere.
  shell_->mdiClient().frameOf(*maximised_)->hide();
  shell_->mdiClient().frameOf(*restored_)->hide();
  shell_->mdiClient().frameOf(*plain_)->hide();
  settle(20);
  // The grab renders the viewport once more, which is why the paint count is checked again after
  // the two pixels.
  const QImage shown = viewport.grab().toImage();
  // Image rows count from the top, so height - 5 lies near the lower edge, inside the square of
  // about 20 pixels.
  EXPECT_EQ(at(shown, 5, shown.height() - 5), 0x0000FFu);
  EXPECT_EQ(at(shown, shown.width() - 5, 5), 0xC0C0C0u);
  EXPECT_EQ(shell_->paints, 1);

  // A size different from the remembered one is what forces the second full paint.
  shell_->setCanvasSize(ui::Extent{460, 330});
  ASSERT_TRUE(settleUntil([&] { return shell_->paints == 2; }));
  EXPECT_EQ(shell_->_NLASTWIDTH, viewport.width()) << "the new size is remembered";
  settle(30);
  EXPECT_EQ(shell_->paints, 2);
}

TEST_F(ShellWindowTest, LiveResizePaintsNothingAndEndsInOneRepaintPassedToMaximisedChildren) {
  // The live resize ends only when the test ends it, however slowly the machine runs.
  const kvtest::LongQuietPeriod quiet;
  resetCounts();
  shell_->noteLiveResize();
  EXPECT_TRUE(shell_->_LRESIZEAKTIV);
  EXPECT_EQ(maximised_->sizings, 1);
  EXPECT_TRUE(maximised_->_LRESIZEAKTIV) << "a maximised child holds its repaints back";
  EXPECT_EQ(restored_->sizings, 0);
  for (int i = 1; i <= 4; ++i) {
    // The steps run from 430 by 325 to 460 by 340. Each differs from the size last painted, so
    // each would bring a full paint if the live resize did not hold it back.
    shell_->setCanvasSize(ui::Extent{420 + 10 * i, 320 + 5 * i});
    shell_->mdiClient().viewport()->repaint();
    settle(5);
  }
  EXPECT_EQ(shell_->paints, 0) << "nothing is painted while the frame is dragged";
  shell_->finishSizeMoveLoop();
  EXPECT_FALSE(shell_->_LRESIZEAKTIV);
  // Waiting for the first paint and then a little longer separates one repaint from two: a second,
  // late one would show in the next check.
  ASSERT_TRUE(settleUntil([&] { return shell_->paints == 1; }));
  settle(30);
  EXPECT_EQ(shell_->paints, 1) << "one repaint at the end";
  EXPECT_EQ(shell_->_NLASTWIDTH, shell_->mdiClient().viewport()->width());
  EXPECT_EQ(maximised_->exits, 1);
  EXPECT_FALSE(maximised_->_LRESIZEAKTIV);
  EXPECT_EQ(restored_->sizings + restored_->exits, 0) << "restored children receive nothing";
  EXPECT_EQ(plain_->calls, 0);
}

TEST_F(ShellWindowTest, RestoreOrMaximiseRepaintsEveryGraphicsChildOnce) {
  resetCounts();
  shell_->onRestoreOrMaximize();
  // Here the restored child is served like the maximised one, unlike at a live resize, where only
  // the maximised child hears of it.
  for (Child* c : {maximised_, restored_}) {
    EXPECT_EQ(c->sizings, 1);
    EXPECT_EQ(c->exits, 1);
    EXPECT_EQ(c->repaints, 1) << "each graphics child repaints once";
  }
  EXPECT_EQ(plain_->calls, 0) << "a child that does not implement PAINTNEW receives nothing";
  settle(30);
  EXPECT_EQ(shell_->paints, 0) << "the shell's own repaint copies its back buffer";
}

TEST_F(ShellWindowTest, MinimisedShellPaintsAsksAndRepaintsNothing) {
  auto* bar = new CountingToolBar;
  bar->addAction("Tool");
  shell_->setToolBar(bar);
  auto* button = new RequestCounter(*shell_);
  settle(30);
  resetCounts();
  // Adding the bar and the button can itself cause repaints, so their counters start again once
  // things have settled.
  bar->repaints = 0;
  button->requests = 0;
  shell_->PAINTNEW();
  EXPECT_EQ(shell_->paints, 1);
  EXPECT_EQ(button->requests, 1) << "the walk passes over the client and the tool bar";
  EXPECT_EQ(bar->repaints, 1);
  bar->setFlat(false);
  shell_->PAINTNEW();
  EXPECT_EQ(bar->repaints, 1) << "a bar that is not flat is not repainted";
  // The bar is made flat again so that its zero count further down comes from the minimised shell
  // and not from the bar's style.
  bar->setFlat(true);

  shell_->minimizeWindow();
  settle(30);
  resetCounts();
  bar->repaints = 0;
  button->requests = 0;
  shell_->PAINTNEW();
  EXPECT_EQ(shell_->paints, 0);
  EXPECT_EQ(button->requests, 0);
  EXPECT_EQ(bar->repaints, 0);
  // PAINTNEW paints nothing here but still leaves a clip width equal to the device width.
  EXPECT_EQ(shell_->_OGRAPHICS->_NCLIPWIDTH, shell_->_OGRAPHICS->GETDEVICEWIDTH()) << "the clip region is set";
}

}  // namespace
