// The Qt-free part of the window layer, as models use it: no application object exists here.
#include "platform/ui/eventPump.h"
#include "platform/ui/layout.h"
#include "platform/ui/styles.h"
#include "platform/ui/userDialogs.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui = platform::ui;

namespace {

TEST(Model, PendingEventsWithoutQtCostNothingAndWaitsStillWait) {
  ui::processPendingEvents();
  const auto start = std::chrono::steady_clock::now();
  ui::eventPump().processEventsFor(std::chrono::milliseconds(20));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(Model, UnansweredDialogsGiveTheCancelReplies) {
  struct Row {
    unsigned type;
    int reply;
  };
  for (const Row r : {Row{ui::MB_OK, ui::IDOK}, Row{ui::MB_OKCANCEL, ui::IDCANCEL}, Row{ui::MB_YESNO, ui::IDNO},
                      Row{ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION, ui::IDCANCEL}, Row{ui::MB_RETRYCANCEL, ui::IDCANCEL}})
    EXPECT_EQ(ui::userDialogs().messageBox(ui::MessageBoxRequest(nullptr, "KARTOVIA", "?", r.type)), r.reply) << r.type;
  EXPECT_EQ(ui::userDialogs().fileDialog(ui::FileDialogRequest{}), std::nullopt);
}

TEST(Model, LayoutRowsNameOnlyTheFieldsTheyNeed) {
  const ui::ControlRow row{100, ui::ControlKind::Edit, "KOORDQX", "", {69, 17, 128, 17}, ui::WS_TABSTOP | ui::ES_UPPERCASE};
  EXPECT_EQ(row.exStyle, 0u);
  EXPECT_EQ(row.font, 0);
  EXPECT_TRUE(row.className.empty());
  EXPECT_EQ(ui::toPixels(row.rect, ui::DialogBaseUnits{6, 13}), (ui::PixelRect{104, 28, 192, 27}));
}

}  // namespace
