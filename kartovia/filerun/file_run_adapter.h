#pragma once
// The file runs of the main window on Qt: implements the main window model's file-run seam over
// the engine and is the engine's host on screen. During a run the mouse pointer over the window
// is the wait pointer and a timer of the window sets the model's display flag every 500 ms, so
// that the record loop shows its progress at that pace; the messages go to the shell's error and
// success windows, the directories to the shell's settings. The main window installs it with
// setFileRuns. Built on the program's geometry files, it runs the shape-to-shape run too.

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/mainwin/main_file_runs.h"
#include "kartovia/shell/config.h"
#include "kartovia/shell/message_windows.h"
#include "platform/ui/window.h"

namespace kv::filerun {

class FileRunAdapter final : public mainwin::MainWindowFileRuns, private FileRunHost {
 public:
  // The model, its window on screen, the geometry services, the shell's success window and its
  // settings must outlive the adapter.
  FileRunAdapter(mainwin::DTAKOORDTRANS& model, platform::ui::Window& window, GeometryServices& geometry,
                 shell::DLGERFOLG& success, shell::Config& config);
  // The program's file runs on geometry files of their own: the intermediate point file in
  // `userDirectory` (ending with "/"), `hint` showing a text in the hint window.
  FileRunAdapter(mainwin::DTAKOORDTRANS& model, platform::ui::Window& window, shell::DLGERFOLG& success,
                 shell::Config& config, std::string userDirectory, std::function<void(std::string_view)> hint);
  ~FileRunAdapter() override;

  void BERECHNENDATEI() override;
  // The shape-to-shape run of the adapter's own geometry files (nothing without them).
  void BERECHNENSHAPE() override;
  void SCHREIBEPROTOKOLL(double x, double y, std::string_view text, double height, double targetX, double targetY,
                         std::string_view targetText, double targetHeight) override;
  void ACTIVATEDATEIQ(std::string_view file) override;
  void ACTIVATEDATEIZ(std::string_view file) override;
  void DEACTIVATEDATEIEN() override;
  void writeProtocolNote(std::string_view note) override;

  FileRunEngine& engine() { return *engine_; }
  // The display timer (for tests: whether it runs, its interval).
  const QTimer& displayTimer() const { return timer_; }

 private:
  void connectDisplayTimer();
  void CONTROLZUGRIFF(bool enable) override;
  void setWaitCursor(bool wait) override;
  void startDisplayTimer(int milliseconds) override;
  void stopDisplayTimer() override;
  const platform::ui::Window* dialogOwner() const override { return &window_; }
  void FEHLERMELDUNG(std::string_view text, std::optional<int> sound) override;
  void ERFOLGSMELDUNG(std::string_view text, std::optional<int> sound) override;
  std::string protocolDirectory() const override;
  void setSourceDirectory(const std::string& folder) override;
  void setTargetDirectory(const std::string& folder) override;

  mainwin::DTAKOORDTRANS& model_;
  platform::ui::Window& window_;
  shell::DLGERFOLG& success_;
  shell::Config& config_;
  QTimer timer_;
  bool waiting_ = false;
  std::unique_ptr<geometry::GeometryFiles> geometry_;   // before the engine, which uses it
  std::unique_ptr<FileRunEngine> engine_;
};

}  // namespace kv::filerun
