// GSPLITWINDOW and GTABWINDOW offscreen: pane counting, one layout and the repaints at the end of a
// live resize, the splitter bar's notification (and none from a plain split window), a graphics
// form page fitted into the tab control's display area, and tab selection by run-time version.
#include "kartovia/graphics/windows/gSplitWindow.h"
#include "kartovia/graphics/windows/gTabWindow.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphicsFunctions.h"
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gDataWindow.h"

#include "windowTesting.h"

#include <QSplitterHandle>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
namespace ui = platform::ui;
using kvtest::settle;

namespace {

// Counts repaint requests, PAINT calls and resizes of a graphics window class.
template <class Base>
class Counted : public Base {
 public:
  using Base::Base;
  using Base::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS* context) override {
    ++paints;
    return Base::PAINT(context);
  }
  void REPAINT() override {
    ++repaints;
    Base::REPAINT();
  }
  int paints = 0, repaints = 0, resizes = 0;

 protected:
  // A pane's canvas changes size when the split window lays it out, so this count stands for the
  // layouts that reach the pane.
  void canvasResized() override {
    ++resizes;
    Base::canvasResized();
  }
};
using Pane = Counted<GCHILDAPPWINDOW>;
using FormPane = Counted<GDATAWINDOW>;

// The split window as its bars report to it.
class PlainSplit : public ui::SplitWindow {
 public:
  using ui::SplitWindow::SplitWindow;
};

// Drags the first splitter handle by three pixels in both directions, so the move counts whether
// the bar stands upright or lies flat. A failed assertion in here ends only this helper, and the
// calling test goes on.
void releaseOnBar(ui::Window& split) {
  const QList<QSplitterHandle*> bars = split.findChildren<QSplitterHandle*>();
  ASSERT_FALSE(bars.isEmpty());
  QSplitterHandle* bar = bars.front();
  const QPoint middle = bar->rect().center();
  QTest::mousePress(bar, Qt::LeftButton, {}, middle);
  QTest::mouseMove(bar, middle + QPoint(3, 3));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, middle + QPoint(3, 3));
}

class SplitWindowTest : public ::testing::Test {
 protected:
  // Panes are numbered from 1, and pane 3 of the two-by-two layout stays empty on purpose. The
  // window is not shown here, so that a test can look at its state before SHOW.
  void SetUp() override {
    SETCOLORARRAY();
    split_ = std::make_unique<GSPLITWINDOW>(nullptr, std::nullopt, std::nullopt, std::nullopt);
    split_->setCanvasSize(ui::Extent{400, 300});
    split_->setPaneLayout(ui::Extent{2, 2});
    first_ = new Pane(split_.get());
    form_ = new FormPane(split_.get());
    last_ = new Pane(split_.get());
    split_->setPaneClient(first_, 1);
    split_->setPaneClient(form_, 2);
    split_->setPaneClient(last_, 4);
  }
  // Called after the window has been shown and has settled, so that paints and layouts from the
  // start-up are not counted.
  void resetCounts() {
    for (Pane* p : {first_, last_}) p->paints = p->repaints = p->resizes = 0;
    form_->paints = form_->repaints = form_->resizes = 0;
  }
  std::unique_ptr<GSPLITWINDOW> split_;
  Pane* first_ = nullptr;
  FormPane* form_ = nullptr;
  Pane* last_ = nullptr;
};

TEST_F(SplitWindowTest, CountsItsPanesAtShowAndSkipsEmptyOnes) {
  EXPECT_EQ(split_->_WPANECOUNT, 0) << "no panes before SHOW";
  // With a pane count of 0 the bar's notification finds no pane to repaint, although three clients
  // are already set.
  releaseOnBar(*split_);
  EXPECT_EQ(first_->repaints, 0);
  split_->SHOW();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(split_.get()));
  // The count covers the layout's panes, not its clients: the empty pane 3 is included.
  EXPECT_EQ(split_->_WPANECOUNT, 4);
  EXPECT_EQ(split_->LAYOUT(), (ui::Extent{2, 2}));
  EXPECT_EQ(split_->GETPANECLIENT(2), form_);
  // An empty pane and a number beyond the last pane give the same answer, a null pointer, so a
  // caller has to test for it.
  EXPECT_EQ(split_->GETPANECLIENT(3), nullptr);
  EXPECT_EQ(split_->GETPANECLIENT(5), nullptr);
  EXPECT_TRUE(form_->isVisible());
  settle(20);
  resetCounts();
  releaseOnBar(*split_);
  EXPECT_EQ(first_->repaints, 1) << "the bar's release repaints every graphics pane";
  EXPECT_EQ(form_->repaints, 1) << "form windows included";
  EXPECT_EQ(last_->repaints, 1);
}

TEST_F(SplitWindowTest, BorderResizeLaysOutOnceAtItsEndAndRepaintsGraphicsPanesButForms) {
  split_->SHOW();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(split_.get()));
  settle(30);
  resetCounts();
  // The live resize ends only when the test ends it, however slowly the machine runs.
  const kvtest::LongQuietPeriod quiet;
  // The size before the drag is kept, since the test proves the missing layout by an unchanged
  // size and the final one by a changed size.
  const QSize before = first_->size();
  split_->noteLiveResize();
  EXPECT_TRUE(split_->_LRESIZEAKTIV);
  for (int i = 1; i <= 5; ++i) {
    // The window grows from 420 by 310 to 500 by 350 in five steps. Laying out at each step would
    // give five resizes per pane instead of the single one expected at the end.
    split_->setCanvasSize(ui::Extent{400 + 20 * i, 300 + 10 * i});
    settle(5);
  }
  EXPECT_EQ(first_->size(), before) << "no layout during the live resize";
  EXPECT_EQ(first_->resizes, 0);
  split_->finishSizeMoveLoop();
  EXPECT_FALSE(split_->_LRESIZEAKTIV);
  // Any layout or repaint still queued gets its turn before the counts are read, so a surplus one
  // would be noticed.
  settle(30);
  EXPECT_NE(first_->size(), before);
  EXPECT_EQ(first_->resizes, 1) << "one layout at the end";
  EXPECT_EQ(last_->resizes, 1);
  EXPECT_EQ(first_->repaints, 1);
  EXPECT_EQ(last_->repaints, 1);
  // This is the difference from a release of the splitter bar, after which the form pane is
  // repainted by the split window too.
  EXPECT_EQ(form_->repaints, 0) << "form windows repaint themselves";
}

// The counterpart to the bar test above: the same kind of pane and the same drag, but in a window
// that is not a GSPLITWINDOW. The missing repaint shows that the notification belongs to that
// class and not to the bar.
TEST(PlainSplitWindowTest, BarReleaseSendsNothing) {
  SETCOLORARRAY();
  PlainSplit split(nullptr);
  split.setCanvasSize(ui::Extent{300, 200});
  split.setPaneLayout(ui::Extent{2, 1});
  auto* pane = new Pane(&split);
  split.setPaneClient(pane, 2);
  split.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));
  settle(20);
  pane->repaints = 0;
  releaseOnBar(split);
  settle(10);
  EXPECT_EQ(pane->repaints, 0);
}

class TabWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SETCOLORARRAY();
    // The run-time version is shared by the whole program and one test changes it, so the word is
    // kept here and put back in TearDown.
    saved_ = runtimeVersionWord();
    tabs_ = std::make_unique<GTABWINDOW>();
    tabs_->setCanvasSize(ui::Extent{400, 300});
    form_ = new FormPane(tabs_.get());
    graphics_ = new Pane(tabs_.get());
    tabs_->tabControl()->appendTab("Form", *form_);
    tabs_->tabControl()->appendTab("Picture", *graphics_);
    tabs_->SHOW();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs_.get()));
    settle(20);
  }
  void TearDown() override {
    // The window goes first, so the version changes back when no tab window of this test is left.
    tabs_.reset();
    // A saved word of 0 is put back by initialising again. Otherwise only its last decimal digit
    // is used, so a word ending in 6 becomes "2.6".
    if (saved_ == 0) {
      INITRUNTIMEVERSION();
    } else {
      GETRUNTIMEVERSION("2." + std::to_string(saved_ % 10));
    }
  }
  // A click on the tab, as the user selects it.
  void click(int index) {
    // A real mouse click is needed, because a selection made from code is not reported to the
    // window.
    QTabBar* bar = tabs_->tabControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    settle(20);
  }
  WORD saved_ = 0;
  std::unique_ptr<GTABWINDOW> tabs_;
  FormPane* form_ = nullptr;
  Pane* graphics_ = nullptr;
};

TEST_F(TabWindowTest, FormPageIsFittedOnePixelLeftOfTheDisplayAreaAndOnePixelLessHigh) {
  ui::TabControl& control = *tabs_->tabControl();
  EXPECT_EQ(control.id(), 100);
  EXPECT_EQ(control.hyperLabel().name, "TABCONTROL");
  EXPECT_EQ(control.size(), tabs_->canvas().size()) << "the control fills the window";
  // Going to the other tab first makes the next click a true change of selection, so the form page
  // is fitted by that click.
  click(1);
  ASSERT_EQ(control.selectedTabPage(), graphics_);
  click(0);
  ASSERT_EQ(control.selectedTabPage(), form_);
  const QWidget& holder = control.formSurface();
  // The display area is worked out in screen coordinates and then mapped back into the page
  // holder, so that both can be compared in one coordinate system.
  const QRect display = control.displayAreaOf(QRect(control.mapToGlobal(QPoint(0, 0)), control.size()));
  const QRect inHolder(holder.mapFromGlobal(display.topLeft()), display.size());
  EXPECT_EQ(inHolder, holder.rect()) << "the display area is the page area";
  // For a page area of 390 by 260 at the origin, the form sits at x = -1 and y = 0 and measures
  // 390 by 259.
  EXPECT_EQ(form_->geometry(), QRect(inHolder.left() - 1, inHolder.top(), inHolder.width(), inHolder.height() - 1));
  form_->repaints = 0;
  tabs_->GDATAWINTAB();
  EXPECT_EQ(form_->repaints, 1) << "the page repaints at the end of its sizing";
  // Fitting a second time gives the same height. The pixel is taken off the holder's height, not
  // off the page's current one, so repeated calls do not shrink the page.
  EXPECT_EQ(form_->geometry().height(), holder.height() - 1);
}

TEST_F(TabWindowTest, GraphicsPageRepaintsOnSelectionOnlyUpToVersion26) {
  // Both pages are shown once beforehand, so that the paint of a first showing does not enter the
  // counts below.
  click(1);
  click(0);
  struct Row {
    const char* version;
    int paints;
  };
  // The versions go up and then back down to 2.5, which shows that the version is looked at on
  // each selection and not remembered from the first.
  for (const Row row : {Row{"2.6", 1}, Row{"2.7", 0}, Row{"2.8", 0}, Row{"2.5", 1}}) {
    GETRUNTIMEVERSION(row.version);
    click(0);
    // Reset only after the form page is in front, so that just the selection of the graphics page
    // is counted.
    graphics_->paints = 0;
    click(1);
    EXPECT_EQ(graphics_->paints, row.paints) << row.version;
  }
  // Selecting from code reports nothing.
  GETRUNTIMEVERSION("2.6");
  tabs_->tabControl()->selectTab(0);
  graphics_->paints = 0;
  // The same change of page by a click would paint once under version 2.6, as the first row above
  // shows.
  tabs_->tabControl()->selectTab(1);
  settle(20);
  EXPECT_EQ(graphics_->paints, 0);
}

TEST_F(TabWindowTest, RestoreFitsAFormPageRepaintsAGraphicsPageAndActivationUpdates) {
  click(1);
  graphics_->repaints = 0;
  tabs_->onRestoreOrMaximize();
  EXPECT_EQ(graphics_->repaints, 1);
  click(0);
  // The page is squeezed to 10 by 10 first; otherwise it would already have the right height and
  // the fitting could not be seen.
  form_->setGeometry(0, 0, 10, 10);
  tabs_->onRestoreOrMaximize();
  EXPECT_EQ(form_->geometry().height(), tabs_->tabControl()->formSurface().height() - 1);
  tabs_->onActivate();  // paints what is pending; must not fail
  // From here on the page pointers are left alone, and only the window itself is used.
  tabs_->DESTROY();
  EXPECT_EQ(tabs_->tabControl(), nullptr);
  tabs_->GDATAWINTAB();  // without a page: nothing
}

}  // namespace
