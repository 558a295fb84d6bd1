#pragma once
// The main window on the real library and catalogue, with the shell's own models: the language
// files of resources/, a locale of the test's choosing, the error window, the child-window
// registry with a current-parameters window that counts its refreshes, beeps and event-pump
// rounds recorded. Program-wide flags start at their program-load values.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/shell/program_flags.h"
#include "platform/sound/sound.h"
#include "platform/ui/eventPump.h"
#include "recording_library.h"

namespace kv::mainwin::testing {

// The current-parameters window: counts AKTUALISIEREN.
class CountingParametersWindow : public shell::ToolWindow, public AktualisierenReceiver {
 public:
  int refreshes = 0;
  void AKTUALISIEREN() override { ++refreshes; }
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int) override {}
  void TOTOP() override {}
  void placeTopLeft(int, int) override {}
};

// Counts the rounds of pending events; a test may run something in one of them.
class CountingPump : public platform::ui::EventPump {
 public:
  int rounds = 0;
  std::function<void()> duringRound;
  void processPendingEvents() override {
    ++rounds;
    if (duringRound) {
      auto once = std::move(duringRound);
      duringRound = nullptr;
      once();
    }
  }
};

// The file runs: each call kept as its name (the protocol with its values); a test may run
// something inside a run.
class RecordingFileRuns : public MainWindowFileRuns {
 public:
  std::vector<std::string> calls;
  std::function<void()> duringRun;
  void BERECHNENDATEI() override { run("BERECHNENDATEI"); }
  void BERECHNENSHAPE() override { run("BERECHNENSHAPE"); }
  void SCHREIBEPROTOKOLL(double x, double y, std::string_view text, double height, double tx, double ty,
                         std::string_view ttext, double th) override {
    char line[512];
    std::snprintf(line, sizeof line, "SCHREIBEPROTOKOLL(%.6f, %.6f, \"%s\", %.4f, %.6f, %.6f, \"%s\", %.4f)", x, y,
                  std::string(text).c_str(), height, tx, ty, std::string(ttext).c_str(), th);
    calls.push_back(line);
  }
  void ACTIVATEDATEIQ(std::string_view file) override { calls.push_back("ACTIVATEDATEIQ(" + std::string(file) + ")"); }
  void ACTIVATEDATEIZ(std::string_view file) override { calls.push_back("ACTIVATEDATEIZ(" + std::string(file) + ")"); }
  void DEACTIVATEDATEIEN() override { calls.push_back("DEACTIVATEDATEIEN"); }

 private:
  void run(const char* name) {
    calls.push_back(name);
    if (duringRun) duringRun();
  }
};

// The view: records focus requests.
class RecordingView : public MainWindowView {
 public:
  std::vector<std::string> focus;
  int changes = 0;
  void controlChanged(ControlModel&, ControlAspect) override { ++changes; }
  void focusRequested(ControlModel& control) override { focus.push_back(control.name()); }
};

struct MainWindowOptions {
  std::string language = "eng";     // interface language
  std::string locale = "de_DE.UTF-8";  // LANG of the environment; "" for unset
  std::vector<std::string> systemLocaleFiles;  // none by default
  bool registerParametersWindow = true;
  bool init = true;
};

class MainWindowFixture {
 public:
  explicit MainWindowFixture(MainWindowOptions options = {})
      : options_(std::move(options)),
        languages_(shell::LanguageTable::SPRACHENLADEN(KARTOVIA_SOURCE_DIR "/resources/"),
                   [this](const char* name) -> std::optional<std::string> {
                     if (std::string(name) == "LANG" && !options_.locale.empty()) return options_.locale;
                     return std::nullopt;
                   },
                   options_.systemLocaleFiles),
        messages_(languages_),
        services_(languages_, messages_, registry_) {
    shell::programFlags() = shell::ProgramFlags{};
    resetLibrary();
    languages_.setLanguage(options_.language);
    previousPump_ = platform::ui::setEventPump(&pump);
    previousBeep_ = platform::setBeepHandler([this](unsigned kind) {
      beeps.push_back(static_cast<int>(kind));
      return true;
    });
    registry_.WININIT();
    if (options_.registerParametersWindow) registry_.REGISTERCHILD(&parameters, "AKTPAR", shell::kKindDialog);
    window = std::make_unique<DTAKOORDTRANS>(library, services_);
    window->setView(&view);
    window->setFileRuns(&fileRuns);
    if (options_.init) {
      window->INIT();
      window->setVisible(true);
    }
    library.clear();
    parameters.refreshes = 0;
    pump.rounds = 0;
    view.focus.clear();
    beeps.clear();
  }

  ~MainWindowFixture() {
    window.reset();
    registry_.WINEXIT();
    platform::setBeepHandler(previousBeep_);
    platform::ui::setEventPump(previousPump_);
    shell::programFlags() = shell::ProgramFlags{};
  }

  // The library keeps its user-defined entries for the process: each window starts without.
  static void resetLibrary() {
    const UserCoordParameters none{};
    Landmath32Library real;
    real.setusercoordsys1(0, none);
    real.setusercoordsys2(0, none);
    real.setuserrefsys(0, 0, 0, 0, 0, 0, 0, 0);
    real.setuserellsource(0, 0, 0);
    real.setuserelltarget(0, 0, 0);
    real.geterrorcode();
  }

  DTAKOORDTRANS& w() { return *window; }
  shell::DLGFEHLER& errorWindow() { return messages_.error; }
  shell::DLGHINWEIS& hintWindow() { return messages_.hint; }
  shell::Localisation& languages() { return languages_; }

  // The list event of a user's choice: the first entry carrying the value.
  void choose(ListModel& list, int value) {
    const int item = list.positionOf(value);
    ASSERT_GT(item, 0) << list.name() << " offers no entry " << value;
    window->LISTBOXSELECT({list.name(), item});
  }

  shell::ChildWindowRegistry& registry() { return registry_; }
  ShellModels& shellModels() { return services_; }

  RecordingLibrary library;
  RecordingFileRuns fileRuns;
  CountingParametersWindow parameters;
  CountingPump pump;
  RecordingView view;
  std::vector<int> beeps;
  std::unique_ptr<DTAKOORDTRANS> window;

 private:
  MainWindowOptions options_;
  shell::Localisation languages_;
  shell::MessageWindows messages_;
  shell::ChildWindowRegistry registry_;
  ShellModels services_;
  platform::ui::EventPump* previousPump_ = nullptr;
  platform::BeepHandler previousBeep_;
};

// The ten list values, source first, in the order of a selection string.
inline std::vector<int> listValues(const DTAKOORDTRANS& w) {
  return {w.ODCCOMKONTQ.value(), w.ODCCOMLANDQ.value(), w.ODCCOMKOORDQ.value(), w.ODCCOMBEZQ.value(),
          w.ODCCOMSTRQ.value(),  w.ODCCOMKONTZ.value(), w.ODCCOMLANDZ.value(), w.ODCCOMKOORDZ.value(),
          w.ODCCOMBEZZ.value(),  w.ODCCOMSTRZ.value()};
}

}  // namespace kv::mainwin::testing
