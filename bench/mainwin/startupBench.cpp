// The program's start as far as the windows go: the shell window made and shown, the main
// window made (its form, its model's INIT on the default profile) and shown in it, offscreen,
// until both have painted. The greeting wait is left out: it is a fixed pause, not work.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kartovia/mainwin/window/main_transformation_window.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/shell/program_flags.h"

namespace {

namespace fs = std::filesystem;

// A fresh user directory with the program's language files and no stored profile.
struct UserDirectory {
  fs::path root;
  kv::shell::Directories d;
  UserDirectory() {
    std::string tmpl = (fs::temp_directory_path() / "kvstart.XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    d.programDirectory = (root / "bin/").string();
    d.programDataDirectory = KARTOVIA_SOURCE_DIR "/resources/";
    d.userDirectory = (root / "user/").string();
    d.userDataDirectory = (root / "user/UserData/").string();
    d.iniDirectory = d.userDirectory;
    fs::create_directories(d.userDataDirectory);
  }
  ~UserDirectory() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // No profile: each start begins as the first one did.
  void reset() const {
    std::ofstream(d.userIniFile(), std::ios::binary) << "[Config]\r\nSprache=ger\r\nBegruessung=F\r\n";
  }
};

void BM_ShellAndMainWindowShown(benchmark::State& state) {
  UserDirectory user;
  kv::shell::ShellOptions options;
  options.wait = [](std::chrono::milliseconds) {};
  options.quit = [] {};
  options.openUrl = [](const QUrl&) { return true; };
  for (auto _ : state) {
    state.PauseTiming();
    user.reset();
    kv::shell::programFlags() = kv::shell::ProgramFlags{};
    state.ResumeTiming();
    auto shell = std::make_unique<kv::shell::WINSHELL>(user.d, options);
    shell->SHOW();
    kv::mainwin::MainTransformationWindow* window = kv::mainwin::openMainWindow(*shell);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window);
    state.PauseTiming();
    shell->config().closingQuestion = false;
    shell->PROBEENDEN();
    shell->setMainWindow(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShellAndMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
