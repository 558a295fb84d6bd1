// The file runs on Qt offscreen: the adapter behind the main window model's seam, on a stand-in
// window with the real event pump. While a run goes on the pointer over the window is the wait
// pointer and the window's 500 ms timer drives the progress display; afterwards both are gone, the
// summary is in the success window, and the target is the one a headless run makes.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <set>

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

TEST(FileRunAdapter, ARunOnScreen) {
  testing::Folder folder;
  mainwin::testing::MainWindowFixture main;
  platform::ui::QtEventPump pump;
  platform::ui::EventPump* previous = platform::ui::setEventPump(&pump);
  platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::UserDialogs* previousDialogs = platform::ui::setUserDialogs(&dialogs);
  platform::ui::Window window(nullptr, platform::ui::WindowKind::TopLevel);
  shell::MessageWindows messages(main.languages());
  shell::Config config;
  config.protocolDirectory = folder.dir();
  testing::RecordingGeometry geometry(main.w(), folder.file("kartovia.tmp"));
  {
    FileRunAdapter adapter(main.w(), window, geometry, messages.success, config);
    main.w().setFileRuns(&adapter);
    auto& w = main.w();
    w.STANDARDDATEIPARA();
    w.GRUNDEINSTELLUNG(kGeographic, 0, true);
    testing::setLogic(w);
    constexpr int kLines = 300000;
    const std::string source = points(kLines);
    testing::writeFile(folder.path() / "in.txt", source);
    adapter.ACTIVATEDATEIQ(folder.file("in.txt"));
    adapter.ACTIVATEDATEIZ(folder.file("out.txt"));
    EXPECT_EQ(config.sourceDirectory, folder.dir());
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
    w._NLAUFSTATUS = 1;
    adapter.BERECHNENDATEI();
    w._NLAUFSTATUS = 0;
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
    EXPECT_EQ(messages.success.text(), std::to_string(kLines) + " " + w._ASPRACHTEXTE.text(9));

    // The same run headless gives the same target.
    testing::RunFixture headless;
    headless.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
    headless.files("in.txt", source, "out.txt");
    headless.run();
    EXPECT_TRUE(testing::readFile(folder.path() / "out.txt") == headless.file("out.txt"));
    main.w().setFileRuns(&main.fileRuns);
  }
  platform::ui::setUserDialogs(previousDialogs);
  platform::ui::setEventPump(previous);
}

}  // namespace
}  // namespace kv::filerun
