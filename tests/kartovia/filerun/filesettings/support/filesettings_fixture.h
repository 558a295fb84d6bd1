/*
 * Builds a complete file-settings window for a test, with recorders in place of the screen, the
 * dialogs and the host. The fixture owns a temporary folder, the main window model, the host, the
 * run engine, the view and finally the window, and later ones hold references to earlier ones.
 * Calls from the window go to the host, which notes file activations and passes them to the
 * engine, or to the view, which stores them in plain fields for the test to read. Localisation and
 * dialogs are installed process-wide for the fixture's lifetime and put back by its destructor.
 */
#pragma once
// The file-settings window's model on the real main window model (MainWindowFixture: library,
// catalogue, language files of resources/), with a host and a view that record what the window
// asks of them, the file runs' naming of files by the real engine, scripted dialogs and a fresh
// folder. The localisation services serve the language lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/filesettings/dlgDatei.h"
#include "kartovia/shell/shell_dialogs.h"
#include "kartovia/util/localisation.h"
#include "main_window_fixture.h"
#include "run_fixture.h"
#include "platform/ui/userDialogs.h"

namespace kv::filesettings::testing {

namespace fs = std::filesystem;

// Binary mode keeps line ends such as "\r\n" as they are in the file. A file that cannot be opened
// gives an empty string, the same as an empty file.
inline std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content. A failed open or write is not reported, so it shows only in the
// checks that follow.
inline void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Owns a uniquely named folder from construction to destruction. Copying is ruled out because the
// first copy to be destroyed would delete the folder under the other.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kvfilesettings-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the buffer it is given. It therefore needs the writable
    // string, and path_ is taken from it only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may have taken away rights on the folder, and without them its entries could not be
    // removed. The error_code overloads report failures in ec instead of throwing, which a
    // destructor must not do.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // The closing slash lets callers append a file name directly. file() joins with the path
  // operator and needs none.
  std::string dir() const { return path_.string() + "/"; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The names in the folder, sorted.
inline std::vector<std::string> names(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder.path())) out.push_back(e.path().filename().string());
  // A directory iterator has no fixed order. Sorting makes the result comparable with a literal
  // list.
  std::sort(out.begin(), out.end());
  return out;
}

// A tool window that does nothing but count.
class StandInToolWindow : public shell::ToolWindow {
 public:
  int closes = 0;
  void BUTBEENDEN() override { ++closes; }
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int) override {}
  void TOTOP() override {}
  void placeTopLeft(int, int) override {}
};

// Stands for the visible window. A test sets visible, minimised, x and y to play the platform's
// part, and reads caption, focus, tooltips and ends to see what the model asked for.
class RecordingView : public FileSettingsView {
 public:
  StandInToolWindow window;
  std::vector<std::string> focus;
  std::string caption;
  int x = -1, y = -1;
  bool visible = true;
  bool minimised = false;
  bool tooltips = false;
  int ends = 0;
  // What the real window does when the focus moves: the focused edit reports its loss.
  std::function<void(mainwin::ControlModel&)> onFocus;

  shell::ToolWindow& toolWindow() override { return window; }
  const platform::ui::Window* dialogOwner() const override { return nullptr; }
  bool isVisibleWindow() const override { return visible; }
  bool isMinimisedWindow() const override { return minimised; }
  void setCaption(const std::string& text) override { caption = text; }
  // Returns the same x and y that placeAt stores, so a restored position can be read back and a
  // test can move the window by assigning them.
  shell::ToolWindowPlacement windowOrigin() const override { return {x, y, std::nullopt, std::nullopt}; }
  void placeAt(int px, int py) override {
    x = px;
    y = py;
  }
  void setTooltips(bool on) override { tooltips = on; }
  void repaintWindow() override {}
  void endWindow() override { ++ends; }
  void controlChanged(mainwin::ControlModel&, mainwin::ControlAspect) override {}
  // The name is noted before the callback runs, so the focus list keeps the order of the requests
  // even when the callback triggers another one.
  void focusRequested(mainwin::ControlModel& control) override {
    focus.push_back(control.name());
    if (onFocus) onFocus(control);
  }
};

// The host: the shell's models of the main window fixture, the engine's naming of files.
class RecordingHost : public FileSettingsHost, public filerun::FileRunHost {
 public:
  // Keeps a reference to the main window fixture, which must outlive the host. The folder serves
  // as the run's protocol directory.
  RecordingHost(mainwin::testing::MainWindowFixture& main, std::string folder)
      : main_(main), folder_(std::move(folder)) {}

  std::vector<std::string> calls;
  std::vector<std::string> help;
  std::vector<std::string> urls;
  std::vector<std::string> status;
  std::string ini;
  // Null until the fixture has built the engine. While it is null, the file calls are recorded but
  // nothing is activated.
  filerun::FileRunEngine* engine = nullptr;

  void REGISTERCHILD(shell::ToolWindow& window, std::string key, int kind) override {
    main_.registry().REGISTERCHILD(&window, std::move(key), kind);
  }
  void REMOVECHILD(shell::ToolWindow& window) override { main_.registry().REMOVECHILD(&window); }
  shell::MENUEXTRA* menu() override { return nullptr; }
  shell::DLGFEHLER& errorWindow() override { return main_.errorWindow(); }
  shell::Config& config() override { return main_.shellModels().config(); }
  const shell::Localisation& languages() const override { return main_.languages(); }
  std::string userIniFile() const override { return ini; }
  void showHelp(std::string_view keyword) override { help.emplace_back(keyword); }
  void OPENURL(std::string_view address) override { urls.emplace_back(address); }
  void statusText(const std::string& text) override { status.push_back(text); }
  void runSettingsDialog(shell::DLGKONFIG& dialog) override { shell::shellDialogs().runModal(dialog); }
  void ACTIVATEDATEIQ(const std::string& file) override {
    // Recorded before the engine acts, so the call is listed even if the engine turns the file
    // down.
    calls.push_back("ACTIVATEDATEIQ(" + file + ")");
    if (engine) engine->ACTIVATEDATEIQ(file);
  }
  void ACTIVATEDATEIZ(const std::string& file) override {
    calls.push_back("ACTIVATEDATEIZ(" + file + ")");
    if (engine) engine->ACTIVATEDATEIZ(file);
  }
  void DEACTIVATEDATEIEN() override {
    calls.push_back("DEACTIVATEDATEIEN");
    if (engine) engine->DEACTIVATEDATEIEN();
  }
  void PRODATEIBEARBQUELL() override { calls.push_back("PRODATEIBEARBQUELL"); }
  void PRODATEIBEARBZIEL() override { calls.push_back("PRODATEIBEARBZIEL"); }

  // FileRunHost (the engine's naming of files)
  void CONTROLZUGRIFF(bool) override {}
  void setWaitCursor(bool) override {}
  void startDisplayTimer(int) override {}
  void stopDisplayTimer() override {}
  const platform::ui::Window* dialogOwner() const override { return nullptr; }
  void FEHLERMELDUNG(std::string_view text, std::optional<int> sound) override {
    // Messages of the run land in the main window's error window, where a test reads them with
    // GETFEHLER.
    main_.errorWindow().FEHLERMELDUNG(text, sound);
  }
  void ERFOLGSMELDUNG(std::string_view, std::optional<int>) override {}
  std::string protocolDirectory() const override { return folder_; }
  void setSourceDirectory(const std::string& f) override { config().sourceDirectory = f; }
  void setTargetDirectory(const std::string& f) override { config().targetDirectory = f; }

 private:
  mainwin::testing::MainWindowFixture& main_;
  std::string folder_;
};

struct FileSettingsOptions {
  std::string language = "eng";
  // False leaves INIT to the test, which can then prepare an ini file or settings for INIT to
  // read.
  bool init = true;
};

class FileSettingsFixture {
  static mainwin::testing::MainWindowOptions mainOptions(const FileSettingsOptions& options) {
    mainwin::testing::MainWindowOptions m;
    m.language = options.language;
    return m;
  }

 public:
  // Members are built in the order of their declaration, not of this list: the folder and the main
  // window come before the host, geometry and engine that use them. Each set function returns the
  // previous service while installing the new one, and that pointer is kept for the destructor.
  explicit FileSettingsFixture(FileSettingsOptions options = {})
      : main(mainOptions(options)),
        host(main, folder.dir()),
        geometry(main.w(), folder.file("kartovia.tmp")),
        engine(main.w(), host, geometry),
        previousServices_(setLocalisationServices(&main.languages())),
        previousDialogs_(platform::ui::setUserDialogs(&dialogs)),
        shellDialogs_(scriptedShell) {
    // The engine takes the host in its constructor, so the host can learn of the engine only now.
    host.engine = &engine;
    main.shellModels().config().settingsDirectory = folder.dir();
    // Defaults first, then the flags derived from them. Both precede the window, because its INIT
    // fills the controls from these settings.
    w().STANDARDDATEIPARA();
    w().SETLOGIC();
    window = std::make_unique<DLGDATEI>(w(), host, view);
    if (options.init) window->INIT();
  }
  ~FileSettingsFixture() {
    // The window goes first, while the localisation, the dialogs, the host and the view it refers
    // to are still there. Only then are the previous services put back.
    window.reset();
    platform::ui::setUserDialogs(previousDialogs_);
    setLocalisationServices(previousServices_);
  }

  mainwin::DTAKOORDTRANS& w() { return main.w(); }
  DLGDATEI& d() { return *window; }

  // The user's typing: the edit gains the focus, gets the text and loses the focus.
  void type(EditModel& edit, const std::string& text) {
    // The order matters: the text must change between gaining and losing the focus, because the
    // loss is what makes the window check the field and notice a change.
    d().EDITFOCUSCHANGE(edit, true);
    edit.setText(text);
    d().EDITFOCUSCHANGE(edit, false);
  }
  // A click on a check box or radio button (the mark toggles as the platform's does).
  void click(mainwin::ControlModel& control) {
    // The mark changes before BUTTONCLICK, so the handler sees the new state. A radio button is
    // only ever switched on here, and the others of its group are not cleared by this helper.
    if (auto* box = dynamic_cast<CheckBoxModel*>(&control)) box->setChecked(!box->checked());
    if (auto* radio = dynamic_cast<RadioButtonModel*>(&control)) radio->setChecked(true);
    d().BUTTONCLICK(control.name());
  }
  void choose(KindListModel& list, const std::string& key) {
    int item = 0;
    // List items count from 1, so the key of entries()[0] selects item 1 and 0 means not found.
    // ASSERT_GT then leaves the function before a selection is made.
    for (std::size_t i = 0; i < list.entries().size(); ++i)
      if (list.entries()[i].key == key) item = static_cast<int>(i) + 1;
    ASSERT_GT(item, 0) << list.name() << " offers no " << key;
    d().LISTBOXSELECT(list.name(), item);
  }

  // The declaration order is part of the design: each member may refer only to those above it, and
  // destruction runs the other way round.
  TempFolder folder;
  mainwin::testing::MainWindowFixture main;
  RecordingHost host;
  filerun::testing::RecordingGeometry geometry;
  filerun::FileRunEngine engine;
  RecordingView view;
  platform::ui::ScriptedUserDialogs dialogs;
  shell::ScriptedShellDialogs scriptedShell;
  std::unique_ptr<DLGDATEI> window;

 private:
  LocalisationServices* previousServices_;
  platform::ui::UserDialogs* previousDialogs_;
  shell::ScopedShellDialogs shellDialogs_;
};

}  // namespace kv::filesettings::testing
