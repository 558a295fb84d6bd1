/*
 * Builds the run adapter from the window's model and the shell's messages, configuration and user
 * directory, then moves it into the window.
 */
#include "kartovia/filerun/program_file_runs.h"

#include <memory>
#include <string_view>

#include "kartovia/filerun/file_run_adapter.h"
#include "kartovia/mainwin/window/main_transformation_window.h"
#include "kartovia/shell/shell_window.h"

namespace kv::filerun {

FileRunAdapter& adoptProgramFileRuns(mainwin::MainTransformationWindow& window, shell::WINSHELL& shell) {
  // The hint callback holds the shell by reference, so the shell must outlive its last call.
  auto adapter = std::make_unique<FileRunAdapter>(
      window.model(), window, shell.messages().success, shell.config(), shell.directories().userDirectory,
      [&shell](std::string_view text) { shell.messages().hint.HINWEISMELDUNG(text); });
  // Taken before the move, which leaves the pointer null.
  FileRunAdapter& runs = *adapter;
  window.adoptFileRuns(std::move(adapter));
  return runs;
}

}  // namespace kv::filerun
