// The hand-over to the main window: the call sequence of both buttons on a recording main
// window, the question, the file-settings window, and the target names.

#include <gtest/gtest.h>

#include "gps_harness.h"

using kvtest::GpsHarness;
namespace ui = platform::ui;

namespace {

// The file-settings window under "DATEIKONF".
struct FileSettings : kv::shell::ToolWindow, kv::shell::UebernehmenReceiver {
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int) override {}
  void TOTOP() override {}
  void placeTopLeft(int, int) override {}
  void UEBERNEHMEN() override { ++calls; }
  int calls = 0;
};

}  // namespace

TEST(GpsHandOver, TargetNamesCountOnlyTheFileNamesDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/d/track.gps", "/d/track.out"},
      {"/d/track.out", "/d/track.out"},
      {"/d/my.data/track", "/d/my.data/track.out"},
      {"/d/a.b.c", "/d/a.b.out"},
      {"track", "track.out"},
      {"/d/.hidden", "/d/.out"},
  };
  for (const auto& [record, target] : cases) EXPECT_EQ(kv::gps::handOverTargetName(record), target) << record;
}

TEST(GpsHandOver, TheFileButtonPreparesAFileRun) {
  GpsHarness h;
  const std::string record = h.dir / "track.gps";
  writeFile(record, "");
  h.gps->_CDATEINAMEG = record;

  // No: nothing changes.
  h.dialogs.answerMessageBox(ui::IDNO);
  h.gps->BUTDATEITRANSF();
  EXPECT_EQ(h.dialogs.messageBoxes().at(0).text, "T22");
  EXPECT_EQ(h.dialogs.messageBoxes().at(0).type, ui::MB_YESNO | ui::MB_ICONQUESTION);
  EXPECT_TRUE(h.mainWindow.handOver.empty());
  EXPECT_TRUE(h.mainWindow.transferLog.empty());

  // Yes, the source elsewhere and no file-settings window.
  h.dialogs.answerMessageBox(ui::IDYES);
  h.gps->BUTDATEITRANSF();
  EXPECT_EQ(h.mainWindow.handOver,
            (std::vector<std::string>{"BUTSTANDARD T", "DEACTIVATEDATEIEN T",
                                      "GRUNDEINSTELLUNG 00080001003200100000F00000000000000000000X 1 clear T",
                                      "ACTIVATEDATEIQ " + record + " T", "ACTIVATEDATEIZ " + h.dir / "track.out" + " T",
                                      "STANDARDDATEIPARA T", "_LTEXTUEBERNAHME on T", "SETLOGIC T"}));
  EXPECT_EQ(h.mainWindow.transferLog, (std::vector<bool>{true, false}));

  // Already on system 32 / reference 10: the selection stays; the open settings window follows.
  FileSettings settings;
  h.shell.registered["DATEIKONF"] = &settings;
  h.mainWindow.system = 32;
  h.mainWindow.handOver.clear();
  h.dialogs.answerMessageBox(ui::IDYES);
  h.gps->BUTDATEITRANSF();
  EXPECT_EQ(h.mainWindow.handOver.size(), 7u);
  EXPECT_EQ(h.mainWindow.handOver.at(2), "ACTIVATEDATEIQ " + record + " T");
  EXPECT_EQ(settings.calls, 1);
  EXPECT_FALSE(h.mainWindow.transfer);
  EXPECT_FALSE(h.gps->_LWERTTRANSF);  // the file button converts no measurements
}

TEST(GpsHandOver, TheFileButtonNeedsAnExistingRecordFile) {
  GpsHarness h;
  for (const std::string& name : {std::string(), h.dir / "missing.gps"}) {
    h.gps->_CDATEINAMEG = name;
    h.gps->BUTDATEITRANSF();
  }
  EXPECT_EQ(h.shell.errorTexts(), (std::vector<std::string>{"T32", "T32"}));
  EXPECT_TRUE(h.dialogs.messageBoxes().empty());
  EXPECT_TRUE(h.mainWindow.handOver.empty());
}

TEST(GpsHandOver, TheValueButtonConvertsEveryLaterMeasurement) {
  GpsHarness h;
  h.mainWindow.reference = 3;
  h.dialogs.answerMessageBox(ui::IDNO);
  h.gps->BUTWERTTRANSF();
  EXPECT_FALSE(h.gps->_LWERTTRANSF);
  EXPECT_FALSE(h.gps->form.enabled("CHECKOSTZ"));

  for (int press = 0; press < 2; ++press) {
    h.mainWindow.handOver.clear();
    h.dialogs.answerMessageBox(ui::IDYES);
    h.gps->BUTWERTTRANSF();
    EXPECT_EQ(h.mainWindow.handOver,
              (std::vector<std::string>{"BUTSTANDARD T", "DEACTIVATEDATEIEN T",
                                        "GRUNDEINSTELLUNG 00080001003200100000F00000000000000000000X 1 clear T"}));
    EXPECT_FALSE(h.mainWindow.transfer);
    EXPECT_TRUE(h.gps->_LWERTTRANSF);
    for (const char* box : {"CHECKOSTZ", "CHECKNORDZ", "CHECKHOEHEZ"}) {
      EXPECT_TRUE(h.gps->form.enabled(box));
      EXPECT_TRUE(h.gps->form.checked(box));
    }
  }
  EXPECT_EQ(h.dialogs.messageBoxes().size(), 3u);

  // The next measurement goes through the main window.
  h.gps->_LPORTOFFEN = true;
  h.gps->_LMESSEN = true;
  h.measure({"$GPRMC,123519.50,A,4807.0381,N,01131.0002,E,022.4,084.4,230394,003.1,W*6A"});
  ASSERT_EQ(h.mainWindow.calls.size(), 1u);
  EXPECT_TRUE(h.mainWindow.calls[0].transferDuringCall);
  EXPECT_EQ(h.gps->form.text("SLEOSTZ"), h.mainWindow.eastResult);
  h.gps->_LPORTOFFEN = false;
}
