// The file runs on Qt offscreen: the adapter behind the main window model's seam, on a stand-in
// window with the real event pump. While a run goes on the pointer over the window is the wait
// pointer and the window's 500 ms timer drives the progress display; afterwards both are gone, the
// summary is in the success window, and the target is the one a headless run makes and agrees
// with cs2cs.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <set>

#include "cs2cs_oracle.h"
#include "kartovia/filerun/file_run_adapter.h"
#include "platform/ui/qtServices.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

constexpr const char* kGeographic = "00080001000600100000F00080001000600100000F";

std::string points(int n) {
  std::string source;
  source.reserve(static_cast<std::size_t>(n) * 16);
  for (int i = 0; i < n; ++i) source += "9." + std::to_string(i % 1000) + " 50." + std::to_string(i % 997) + "\r\n";
  return source;
}

// The adapter on a top-level window with the real event pump, the shell's success window and
// settings, and the model's file runs going to it.
struct OnScreen {
  OnScreen() : previousPump(platform::ui::setEventPump(&pump)), previousDialogs(platform::ui::setUserDialogs(&dialogs)) {
    config.protocolDirectory = folder.dir();
    main.w().setFileRuns(&adapter);
    main.w().STANDARDDATEIPARA();
  }
  ~OnScreen() {
    main.w().setFileRuns(&main.fileRuns);
    platform::ui::setUserDialogs(previousDialogs);
    platform::ui::setEventPump(previousPump);
  }
  // Names the files of the run (in the folder) and writes the source.
  void files(const std::string& sourceName, const std::string& bytes, const std::string& targetName) {
    testing::writeFile(folder.path() / sourceName, bytes);
    adapter.ACTIVATEDATEIQ(folder.file(sourceName));
    adapter.ACTIVATEDATEIZ(folder.file(targetName));
  }
  // The run as the compute button starts it.
  void run() {
    testing::setLogic(main.w());
    main.w()._NLAUFSTATUS = 1;
    adapter.BERECHNENDATEI();
    main.w()._NLAUFSTATUS = 0;
  }

  testing::Folder folder;
  mainwin::testing::MainWindowFixture main;
  platform::ui::QtEventPump pump;
  platform::ui::EventPump* previousPump;
  platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::UserDialogs* previousDialogs;
  platform::ui::Window window{nullptr, platform::ui::WindowKind::TopLevel};
  shell::MessageWindows messages{main.languages()};
  shell::Config config;
  testing::RecordingGeometry geometry{main.w(), folder.file("kartovia.tmp")};
  FileRunAdapter adapter{main.w(), window, geometry, messages.success, config};
};

TEST(FileRunAdapter, ARunOnScreen) {
  OnScreen s;
  auto& w = s.main.w();
  auto& adapter = s.adapter;
  auto& window = s.window;
  w.GRUNDEINSTELLUNG(kGeographic, 0, true);
  constexpr int kLines = 300000;
  const std::string source = points(kLines);
  s.files("in.txt", source, "out.txt");
  EXPECT_EQ(s.config.sourceDirectory, s.folder.dir());
  EXPECT_TRUE(w._LDATEIMODUS);

  // What the window shows while the run goes on, sampled by a timer of the test.
  int samples = 0, waiting = 0, timing = 0;
  std::set<std::string> progress;
  const std::string status = w.ODCTEXT6.text();
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (!shell::programFlags().fileRunBusy) return;
    ++samples;
    if (window.cursor().shape() == Qt::WaitCursor) ++waiting;
    if (adapter.displayTimer().isActive() && adapter.displayTimer().interval() == 500) ++timing;
    if (w.ODCTEXT6.text() != status) progress.insert(w.ODCTEXT6.text());
  });
  sampler.start(20);
  QElapsedTimer clock;
  clock.start();
  s.run();
  const qint64 elapsed = clock.elapsed();
  sampler.stop();

  EXPECT_EQ(waiting, samples);
  EXPECT_EQ(timing, samples);
  if (elapsed > 1200) {
    // The first record shows at once, and each tick of the window's timer shows the next.
    EXPECT_GE(progress.size(), 2u) << elapsed << " ms, " << samples << " samples";
  }
  EXPECT_GT(samples, 0) << elapsed << " ms";
  EXPECT_NE(window.cursor().shape(), Qt::WaitCursor) << "the pointer is the window's own again";
  EXPECT_FALSE(adapter.displayTimer().isActive());
  EXPECT_EQ(w.ODCTEXT6.text(), status);
  EXPECT_EQ(s.messages.success.text(), std::to_string(kLines) + " " + w._ASPRACHTEXTE.text(9));

  // The same run headless gives the same target.
  testing::RunFixture headless;
  headless.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
  headless.files("in.txt", source, "out.txt");
  headless.run();
  EXPECT_TRUE(testing::readFile(s.folder.path() / "out.txt") == headless.file("out.txt"));
}

// The oracle's runs on screen: within 1 mm of cs2cs, and byte for byte the headless run's targets.
TEST(FileRunAdapter, RunsAgreeWithCs2cs) {
  if (!testing::cs2csAvailable()) GTEST_SKIP() << "PROJ's cs2cs is not installed (proj-bin)";
  for (const testing::OracleCase& c : testing::oracleCases()) {
    OnScreen s;
    ASSERT_TRUE(testing::prepareOracleRun(s.main.w(), c));
    s.files("points.txt", testing::oracleSource(c), "out.txt");
    s.run();
    EXPECT_EQ(s.messages.success.text(),
              std::to_string(testing::kOraclePoints) + " " + s.main.w()._ASPRACHTEXTE.text(9))
        << c.name;
    EXPECT_FALSE(s.main.errorWindow().FEHLERKONTROLLE()) << c.name << ": " << s.main.errorWindow().text();
    const std::string target = testing::readFile(s.folder.path() / "out.txt");
    EXPECT_TRUE(testing::agreesWithCs2cs(c, s.folder.file("points.txt"), target));

    testing::RunFixture headless;
    ASSERT_TRUE(testing::prepareOracleRun(headless.w(), c));
    headless.files("points.txt", testing::oracleSource(c), "out.txt");
    headless.run();
    EXPECT_TRUE(target == headless.file("out.txt")) << c.name << ": the headless run's target differs";
  }
}

}  // namespace
}  // namespace kv::filerun
