#pragma once
// The parameter models on the main window's model, the real library and catalogue and the
// shipped language files; the settings-file dialogs and question boxes answered by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "kartovia/params/param_dialog.h"
#include "main_window_fixture.h"
#include "platform/ui/userDialogs.h"

namespace kv::params::testing {

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() /
           ("kv-params-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

class ParamsFixture {
 public:
  explicit ParamsFixture(mainwin::testing::MainWindowOptions options = {}) : fx(std::move(options)) {
    previousDialogs_ = platform::ui::setUserDialogs(&dialogs);
    fx.shellModels().config().settingsDirectory = folder.path.string() + "/";
  }
  ~ParamsFixture() { platform::ui::setUserDialogs(previousDialogs_); }

  // The model made and opened as its window's INIT does (without a window), then shown.
  template <class Dialog>
  std::unique_ptr<Dialog> open() {
    auto d = std::make_unique<Dialog>(ParamsContext{fx.w(), library});
    d->initPreparation();
    d->SPRACHE();
    d->initLastStep();
    d->setVisible(true);
    return d;
  }

  // Typing into an edit: focus in, the new text, focus out.
  static void type(ParamDialog& d, const std::string& name, const std::string& text) {
    EditModel& e = d.edit(name);
    d.EDITFOCUSCHANGE(e, true);
    e.setText(text);
    d.EDITFOCUSCHANGE(e, false);
  }
  // A user's click on a radio button of a group: it is pressed, the others of its group released.
  static void click(ParamDialog& d, const std::string& name, const std::vector<std::string>& group) {
    for (const auto& other : group) d.radio(other).setChecked(other == name);
    d.BUTTONCLICK(name);
  }

  const std::string& errorText() { return fx.errorWindow().text(); }
  bool errorShown() { return fx.errorWindow().visible(); }

  mainwin::testing::MainWindowFixture fx;
  Landmath32ParamsLibrary library;
  platform::ui::ScriptedUserDialogs dialogs;
  TempFolder folder;

 private:
  platform::ui::UserDialogs* previousDialogs_ = nullptr;
};

}  // namespace kv::params::testing
