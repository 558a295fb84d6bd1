// Window placement and control enabling on the window layer, with the screens fixed.
#include "kartovia/util/windowplace.h"

#include "kartovia/graphics/core/graphicsFunctions.h"
#include "platform/ui/controls.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

class WindowPlacement : public ::testing::Test {
 protected:
  void SetUp() override { ui::setScreenMetricsOverride(ui::ScreenMetrics{0, 0, 1920, 1080, 3200, 1200, 1, 23}); }
  void TearDown() override { ui::setScreenMetricsOverride(std::nullopt); }
};

TEST_F(WindowPlacement, ScreenSizes) {
  EXPECT_EQ(kv::GETFIRSTMONITORWIDTH(), 1920);
  EXPECT_EQ(kv::GETFIRSTMONITORHEIGHT(), 1080);
  EXPECT_EQ(kv::GETMONITORWIDTH(), 1920) << "one monitor: the screen";
  ui::setScreenMetricsOverride(ui::ScreenMetrics{0, 0, 1920, 1080, 3200, 1200, 2, 23});
  EXPECT_EQ(kv::GETMONITORWIDTH(), 3200);
  EXPECT_EQ(kv::GETMONITORHEIGHT(), 1200);
  EXPECT_EQ(kv::graphics::GETMONITORWIDTH(), 3200) << "the graphics library's function is the same";
}

TEST_F(WindowPlacement, CentringOverTheScreenOrTheOwner) {
  ui::Window dialog(nullptr, ui::WindowKind::Dialog);
  dialog.setWindowSize(ui::Extent{400, 300});
  kv::FENAUFFENZENTRIEREN(dialog);
  EXPECT_EQ(dialog.origin(), (ui::Point{760, 378})) << "(1080 - 23) / 2 - 150, halves rounded down";

  ui::Window odd(nullptr, ui::WindowKind::Dialog);
  odd.setWindowSize(ui::Extent{401, 301});
  kv::FENAUFFENZENTRIEREN(odd);
  EXPECT_EQ(odd.origin(), (ui::Point{760, 378}));

  ui::Window owner(nullptr, ui::WindowKind::TopLevel);
  owner.setWindowSize(ui::Extent{800, 600});
  ui::Window child(&owner, ui::WindowKind::Embedded);
  child.setWindowSize(ui::Extent{200, 100});
  kv::FENAUFFENZENTRIEREN(child);
  EXPECT_EQ(child.origin(), (ui::Point{300, (600 - 23) / 2 - 50})) << "over the owner's whole size";

  kv::FENZENTRIEREN(dialog);
  EXPECT_EQ(dialog.geometry(), QRect(960 - 200, 540 - 150, 400, 300)) << "screen pixels from the top left";
}

TEST_F(WindowPlacement, StoredPositionIsKeptInsideTheArea) {
  ui::Window owner(nullptr, ui::WindowKind::TopLevel);
  owner.setCanvasSize(ui::Extent{1000, 700});
  ui::Window w(&owner, ui::WindowKind::Embedded);
  w.setWindowSize(ui::Extent{300, 200});
  struct Row {
    int x, y;
    std::optional<int> width, height;
    std::optional<bool> fromTop;
    ui::Point origin;
    ui::Extent size;
  };
  const Row rows[] = {
      {50, 60, std::nullopt, std::nullopt, std::nullopt, {50, 60}, {300, 200}},
      {-40, -10, 300, 200, false, {0, 0}, {300, 200}},             // pulled back from below and left
      {2500, 1900, 300, 200, false, {700, 500}, {300, 200}},       // far edges inside the area
      {10, 10, 50, 50, false, {10, 10}, {100, 100}},               // at least 100 x 100
      {0, 0, 5000, 5000, false, {0, 0}, {1000, 700}},              // at most the area
      {20, 0, 300, 200, true, {20, 500}, {300, 200}},              // y = 0 from the top: top edge at the top
      {20, 100, 300, 200, true, {20, 400}, {300, 200}},
  };
  for (const Row& r : rows) {
    kv::FENAUFFENPOSITIONIEREN(w, r.x, r.y, r.width, r.height, r.fromTop);
    EXPECT_EQ(w.origin(), r.origin) << r.x << "," << r.y;
    EXPECT_EQ(w.windowSize(), r.size) << r.x << "," << r.y;
  }
  // Without owner the monitors are the area.
  ui::Window top(nullptr, ui::WindowKind::TopLevel);
  kv::FENAUFFENPOSITIONIEREN(top, 5000, 5000, 640, 480);
  EXPECT_EQ(top.origin(), (ui::Point{1920 - 640, 1080 - 480}));
}

TEST_F(WindowPlacement, CloseBoxAndBulkEnabling) {
  ui::Window w(nullptr, ui::WindowKind::Dialog);
  kv::DISABLECAPTIONEXIT(&w);
  EXPECT_FALSE(w.closeBoxEnabled());
  kv::ENABLECAPTIONEXIT(&w);
  EXPECT_TRUE(w.closeBoxEnabled());
  kv::DISABLECAPTIONEXIT(nullptr);

  auto* label = new ui::Label(w, 1);
  auto* group = new ui::GroupBox(w, 2);
  auto* edit = new ui::Edit(w, 3);
  auto* button = new ui::PushButton(w, 4);
  auto* kept = new ui::CheckBox(w, 5);
  label->disable();
  group->disable();
  const ui::Control* except[] = {kept};
  kv::DISABLEALLACTIVCONTROLS(w, except);
  EXPECT_FALSE(edit->enabled());
  EXPECT_FALSE(button->enabled());
  EXPECT_TRUE(kept->enabled()) << "a control given as exception keeps its state";
  kv::ENABLEALLACTIVCONTROLS(w);
  EXPECT_TRUE(edit->enabled());
  EXPECT_TRUE(button->enabled());
  EXPECT_FALSE(label->enabled()) << "static texts keep their state";
  EXPECT_FALSE(group->enabled()) << "group boxes keep their state";
}

}  // namespace
