// The window layer's bars and containers: a progress bar kept inside its range, a window scroll
// bar's reports, mouse buttons on a canvas, split-window panes by number, the tab control's
// selection reports and display area, and the MDI client's children.
#include "platform/ui/bars.h"
#include "platform/ui/containers.h"

#include "windowTesting.h"

#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace ui = platform::ui;
using kvtest::settle;

namespace {

class Recorder : public ui::Window {
 public:
  explicit Recorder(ui::Window* owner = nullptr)
      : ui::Window(owner, owner != nullptr ? ui::WindowKind::Embedded : ui::WindowKind::TopLevel) {}
  void onMouseButtonDown(const ui::MouseEvent& e) override { downs.push_back(e); }
  void onMouseButtonUp(const ui::MouseEvent& e) override { ups.push_back(e); }
  void onControlSelection(ui::Control& control) override { selections.push_back(control.id()); }
  std::vector<ui::MouseEvent> downs, ups;
  std::vector<int> selections;
};

TEST(BarsTest, ProgressBarKeepsItsPositionInsideTheRange) {
  Recorder w;
  ui::ProgressBar bar(w, 1);
  EXPECT_EQ(bar.position(), 0);
  EXPECT_EQ(bar.bar().maximum(), 100);
  struct Row {
    int lowest, highest, position, shown;
  };
  for (const Row r : {Row{0, 100, 37, 37}, Row{0, 100, 250, 100}, Row{0, 100, -3, 0}, Row{50, 10, 5, 10},
                      Row{50, 10, 60, 50}}) {
    bar.setPositionRange(r.lowest, r.highest);
    bar.setPosition(r.position);
    EXPECT_EQ(bar.position(), r.shown) << r.lowest << ".." << r.highest << " " << r.position;
  }
}

TEST(BarsTest, ScrollBarReportsMovesByTheUserOnly) {
  QWidget parent;
  std::vector<ui::ScrollEvent> events;
  ui::ScrollBar bar(Qt::Horizontal, parent, [&](const ui::ScrollEvent& e) { events.push_back(e); });
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 100);
  EXPECT_GT(bar.thickness(), 0);
  bar.setThumbPosition(40);
  EXPECT_TRUE(events.empty()) << "moved from code: no report";
  EXPECT_EQ(bar.thumbPosition(), 40);
  bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].windowScroll);
  EXPECT_EQ(events[0].type, ui::ScrollEvent::Moved);
  EXPECT_EQ(events[0].position, 41);
  emit bar.sliderReleased();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].type, ui::ScrollEvent::End);
  EXPECT_EQ(events[1].position, 41);
}

TEST(BarsTest, MouseButtonsOnTheCanvasArriveWithTheYAxisUpward) {
  Recorder w;
  w.setCanvasSize(ui::Extent{100, 80});
  ASSERT_TRUE(kvtest::showAndExpose(w));
  QTest::mouseClick(&w.canvas(), Qt::LeftButton, {}, QPoint(10, 0));
  QTest::mouseClick(&w.canvas(), Qt::RightButton, {}, QPoint(99, 79));
  ASSERT_EQ(w.ups.size(), 2u);
  ASSERT_EQ(w.downs.size(), 2u);
  EXPECT_EQ(w.ups[0].position, (ui::Point{10, 79})) << "the top row is y = height - 1";
  EXPECT_TRUE(w.ups[0].isLeftButton());
  EXPECT_EQ(w.ups[1].position, (ui::Point{99, 0}));
  EXPECT_EQ(w.ups[1].button, ui::MouseEvent::Right);
  EXPECT_FALSE(w.ups[1].isLeftButton());

  // A click in an embedded window reaches that window only.
  auto* inner = new Recorder(&w);
  inner->setCanvasSize(ui::Extent{40, 30});
  inner->setOrigin(ui::Point{20, 20});
  inner->showWindow();
  settle(10);
  QTest::mouseClick(&inner->canvas(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(inner->ups.size(), 1u);
  EXPECT_EQ(inner->ups[0].position, (ui::Point{5, 24}));
  EXPECT_EQ(w.ups.size(), 2u);
}

TEST(ContainersTest, SplitWindowNumbersPanesRowByRowAndKeepsThemAcrossLayouts) {
  ui::SplitWindow split(nullptr);
  EXPECT_EQ(split.paneLayout(), (ui::Extent{1, 1}));
  split.setCanvasSize(ui::Extent{300, 200});
  split.setPaneLayout(ui::Extent{3, 2});
  std::vector<ui::Window*> panes;
  for (int n = 1; n <= 6; ++n) {
    panes.push_back(new ui::Window(&split, ui::WindowKind::Embedded));
    split.setPaneClient(panes.back(), n);
  }
  EXPECT_EQ(split.paneClient(0), nullptr);
  EXPECT_EQ(split.paneClient(7), nullptr);
  ASSERT_TRUE(kvtest::showAndExpose(split));
  settle(20);
  // Pane 2 is in the top row, second column; pane 4 starts the second row.
  EXPECT_LT(panes[0]->mapTo(&split, QPoint()).x(), panes[1]->mapTo(&split, QPoint()).x());
  EXPECT_EQ(panes[0]->mapTo(&split, QPoint()).y(), panes[2]->mapTo(&split, QPoint()).y());
  EXPECT_GT(panes[3]->mapTo(&split, QPoint()).y(), panes[0]->mapTo(&split, QPoint()).y());
  EXPECT_EQ(panes[3]->mapTo(&split, QPoint()).x(), panes[0]->mapTo(&split, QPoint()).x());
  split.setPaneClient(panes[0], 2);  // a window moves out of its old pane
  EXPECT_EQ(split.paneClient(1), nullptr);
  EXPECT_EQ(split.paneClient(2), panes[0]);
  EXPECT_FALSE(panes[1]->isVisible());
  split.setPaneLayout(ui::Extent{2, 1});
  settle(20);
  EXPECT_EQ(split.paneClient(2), panes[0]);
  EXPECT_TRUE(panes[0]->isVisible());
  EXPECT_EQ(split.paneClient(3), nullptr);
  EXPECT_FALSE(panes[5]->isVisible()) << "a window beyond the new layout is hidden";
}

TEST(ContainersTest, TabControlReportsSelectionsByTheUserAndFollowsItsOwner) {
  Recorder w;
  w.setCanvasSize(ui::Extent{300, 200});
  ui::TabControl tabs(w, 7, ui::Point{0, 0}, ui::Extent{1, 1});
  auto* first = new ui::Window(&w, ui::WindowKind::Embedded);
  auto* second = new ui::Window(&w, ui::WindowKind::Embedded);
  EXPECT_EQ(tabs.appendTab("One", *first), 0);
  EXPECT_EQ(tabs.appendTab("Two", *second), 1);
  tabs.setOwnerAlignment(ui::TabControl::kFillOwner);
  ASSERT_TRUE(kvtest::showAndExpose(w));
  EXPECT_EQ(tabs.geometry(), w.canvas().rect());
  w.setCanvasSize(ui::Extent{320, 220});
  settle(20);
  EXPECT_EQ(tabs.size(), QSize(320, 220)) << "the control follows its owner's canvas";
  EXPECT_EQ(tabs.selectedTabPage(), first);
  tabs.selectTab(1);
  EXPECT_EQ(tabs.selectedTabPage(), second);
  EXPECT_TRUE(w.selections.empty()) << "selected from code: no report";
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
  EXPECT_EQ(w.selections, std::vector<int>{7});
  EXPECT_EQ(tabs.selectedTab(), 0);
  const QRect window(tabs.mapToGlobal(QPoint()), tabs.size());
  const QRect display = tabs.displayAreaOf(window);
  EXPECT_EQ(display, QRect(tabs.formSurface().mapToGlobal(QPoint()), tabs.formSurface().size()));
  EXPECT_EQ(tabs.displayAreaOf(window.translated(5, 7)), display.translated(5, 7));
}

TEST(ContainersTest, MdiClientKnowsItsChildrenAndWhichIsMaximised) {
  ui::Window frame(nullptr, ui::WindowKind::TopLevel);
  auto* client = new ui::MdiClient(&frame.canvas());
  auto* a = new ui::Window(&frame, ui::WindowKind::Embedded);
  auto* b = new ui::Window(&frame, ui::WindowKind::Embedded);
  client->addChild(*a);
  client->addChild(*b);
  ASSERT_TRUE(kvtest::showAndExpose(frame));
  EXPECT_EQ(client->childWindows(), (std::vector<ui::Window*>{a, b}));
  client->frameOf(*b)->showMaximized();
  settle(10);
  EXPECT_TRUE(client->isZoomed(*b));
  EXPECT_FALSE(client->isZoomed(*a));
  EXPECT_EQ(client->frameOf(frame), nullptr);
}

}  // namespace
