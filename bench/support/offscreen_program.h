#pragma once
// The program's windows offscreen, for the benchmarks of the file runs on their Qt host: the
// shell window and the main window made and shown on a fresh user directory (German texts, no
// greeting, no question before a file run, no sound), the file runs the program gives its main
// window, and the real Qt event pump, counting its rounds, installed while the object lives. A
// QApplication must exist.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kartovia/filerun/file_run_adapter.h"
#include "kartovia/filerun/program_file_runs.h"
#include "kartovia/mainwin/window/main_transformation_window.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/shell_window.h"
#include "platform/sound/sound.h"
#include "platform/ui/qtServices.h"

namespace bench {

// The program's Qt pump, counting the rounds it lets events through.
class CountingQtPump final : public platform::ui::EventPump {
 public:
  long rounds = 0;
  void processPendingEvents() override {
    ++rounds;
    pump_.processPendingEvents();
  }
  void processEventsFor(std::chrono::milliseconds duration) override { pump_.processEventsFor(duration); }

 private:
  platform::ui::QtEventPump pump_;
};

class OffscreenProgram {
 public:
  // `resources` is the program's data folder (language files), ending with "/".
  explicit OffscreenProgram(const std::string& resources) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "kvqthost.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    directories_.programDirectory = (root_ / "bin/").string();
    directories_.programDataDirectory = resources;
    directories_.userDirectory = (root_ / "user/").string();
    directories_.userDataDirectory = (root_ / "user/UserData/").string();
    directories_.iniDirectory = directories_.userDirectory;
    fs::create_directories(directories_.userDataDirectory);
    std::ofstream(directories_.userIniFile(), std::ios::binary)
        << "[Config]\r\nSprache=ger\r\nBegruessung=F\r\nDateiNachfrage=F\r\n";
    kv::shell::programFlags() = kv::shell::ProgramFlags{};
    previousPump_ = platform::ui::setEventPump(&pump_);
    previousBeep_ = platform::setBeepHandler([](unsigned) { return true; });
    kv::shell::ShellOptions options;
    options.quit = [] {};
    options.openUrl = [](const QUrl&) { return true; };
    shell_ = std::make_unique<kv::shell::WINSHELL>(directories_, options);
    shell_->config().fileQuestion = false;
    shell_->config().protocolDirectory = directories_.userDirectory;
    shell_->SHOW();
    window_ = kv::mainwin::openMainWindow(*shell_);
    runs_ = &kv::filerun::adoptProgramFileRuns(*window_, *shell_);
    QCoreApplication::processEvents();
  }

  ~OffscreenProgram() {
    shell_->config().closingQuestion = false;
    shell_->PROBEENDEN();
    shell_->setMainWindow(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell_.reset();
    platform::setBeepHandler(previousBeep_);
    platform::ui::setEventPump(previousPump_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  OffscreenProgram(const OffscreenProgram&) = delete;
  OffscreenProgram& operator=(const OffscreenProgram&) = delete;

  kv::mainwin::DTAKOORDTRANS& model() { return window_->model(); }
  kv::filerun::FileRunAdapter& fileRuns() { return *runs_; }
  kv::shell::WINSHELL& shell() { return *shell_; }
  const kv::shell::Directories& directories() const { return directories_; }
  // The rounds of the event pump since the program was made.
  long pumpRounds() const { return pump_.rounds; }

  // Names the files of a run through the main window.
  void files(const std::string& source, const std::string& target) {
    window_->ACTIVATEDATEIQ(source);
    window_->ACTIVATEDATEIZ(target);
  }

  // The run as the compute button starts it (a file run, or the shape-to-shape run when both
  // files are shapefiles); the error window's text when it showed one, else "".
  std::string run() {
    auto& errors = shell_->messages().error;
    errors.FEHLERKONTROLLE(false);
    model().BUTBERECHNEN();
    QCoreApplication::processEvents();
    return errors.FEHLERKONTROLLE() ? errors.text() : std::string();
  }

 private:
  std::filesystem::path root_;
  kv::shell::Directories directories_;
  CountingQtPump pump_;
  platform::ui::EventPump* previousPump_ = nullptr;
  platform::BeepHandler previousBeep_;
  std::unique_ptr<kv::shell::WINSHELL> shell_;
  kv::mainwin::MainTransformationWindow* window_ = nullptr;
  kv::filerun::FileRunAdapter* runs_ = nullptr;
};

// The benchmark's runs on the Qt host from `source` to `target`, each prepared by
// `settings(model)` and started by the compute button; the counter `pump_rounds` is the event
// pump's rounds per run, `items` the records or vertices of one run.
template <class Settings>
void runOnQtHost(benchmark::State& state, const std::string& resources, const std::string& source,
                 const std::string& target, long items, Settings settings) {
  OffscreenProgram program(resources);
  const long roundsBefore = program.pumpRounds();
  for (auto _ : state) {
    settings(program.model());
    program.files(source, target);
    const std::string error = program.run();
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["pump_rounds"] =
      static_cast<double>(program.pumpRounds() - roundsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace bench
