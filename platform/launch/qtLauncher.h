#pragma once
// The launcher on Qt: QProcess::startDetached for programs, QDesktopServices::openUrl for files
// and URLs, xdg-mime for a type's default application, QProcess::splitCommand for a configured
// command.

#include "platform/launch/launch.h"

namespace platform {

class QtLauncher final : public Launcher {
 public:
  bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override;
  bool openWithDesktop(const std::string& fileOrUrl) override;
  std::string defaultApplication(const std::string& mimeType) override;
  std::vector<std::string> splitCommand(const std::string& command) override;
};

// Installs the Qt launcher as the process-wide one (once the QApplication exists).
void installQtLauncher();

}  // namespace platform
