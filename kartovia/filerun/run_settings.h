#pragma once
// A run's own copy of the file-run settings of the main window and of the flags SETLOGIC derives
// from them, taken when the run starts. A run lets events through between its records (and asks
// questions), and what runs then may hand new settings to the main window: the file-settings
// window on its deactivation, a settings file loaded, the GPS window's hand-over. Those settings
// are meant for the next run; the running one must go on with one kind, one separator and one
// set of decimals from its first record to its last.
//
// While the copy lives, the window's variables hold the run's settings whenever the run itself
// works, and the newest settings whenever events run or a dialog is shown (the copy installs
// itself as the event pump and the dialogs, wrapping the ones installed before, and swaps the
// two sets around each call); when it ends, the newest settings stand in the window again.
// The run's working state (_LGEOMETRIELAUF, the handles, _CTEXTVOR, ...), the file names and
// the description _CDKOM are not part of it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "platform/ui/eventPump.h"
#include "platform/ui/userDialogs.h"

namespace kv::filerun {

// The file-run settings and derived flags of a window, by value.
class FileRunSettings {
 public:
  static FileRunSettings of(const mainwin::DTAKOORDTRANS& window);
  void applyTo(mainwin::DTAKOORDTRANS& window) const;
  friend bool operator==(const FileRunSettings&, const FileRunSettings&) = default;

 private:
  std::vector<bool> flags_;
  std::vector<std::uint16_t> numbers_;
  std::vector<std::string> texts_;
};

class RunSettingsCopy final : private platform::ui::EventPump, private platform::ui::UserDialogs {
 public:
  explicit RunSettingsCopy(mainwin::DTAKOORDTRANS& window);
  ~RunSettingsCopy() override;
  RunSettingsCopy(const RunSettingsCopy&) = delete;
  RunSettingsCopy& operator=(const RunSettingsCopy&) = delete;

 private:
  // Runs `call` with the newest settings in the window (once, however deeply calls nest).
  template <class Call>
  auto withNewest(Call call);

  // EventPump
  void processPendingEvents() override;
  void processEventsFor(std::chrono::milliseconds duration) override;
  // UserDialogs
  int messageBox(const platform::ui::MessageBoxRequest& request) override;
  std::optional<platform::ui::FileChoice> fileDialog(const platform::ui::FileDialogRequest& request) override;
  std::optional<std::string> folderDialog(const platform::ui::FolderDialogRequest& request) override;
  std::optional<platform::ui::RgbColour> colourDialog(const platform::ui::ColourDialogRequest& request) override;
  std::optional<platform::ui::FontChoice> fontDialog(const platform::ui::FontDialogRequest& request) override;
  bool printerSetup(const platform::ui::Window* owner, platform::ui::PrintingDevice& device) override;

  mainwin::DTAKOORDTRANS& window_;
  FileRunSettings run_;
  FileRunSettings newest_;
  int depth_ = 0;
  // The pump and dialogs wrapped, and what was installed before (null: the defaults).
  platform::ui::EventPump& pump_;
  platform::ui::UserDialogs& dialogs_;
  platform::ui::EventPump* previousPump_;
  platform::ui::UserDialogs* previousDialogs_;
};

}  // namespace kv::filerun
