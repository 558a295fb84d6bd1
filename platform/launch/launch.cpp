#include "platform/launch/launch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class NoLauncher final : public Launcher {
 public:
  bool startProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  bool openWithDesktop(const std::string&) override { return false; }
  std::string defaultApplication(const std::string&) override { return {}; }
};

NoLauncher noLauncher;
Launcher* current = &noLauncher;

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct StandIn {
  std::string_view windowsProgram;
  std::vector<std::string_view> candidates;  // in order of preference
};

// Graphical programs only: they are started detached, without a terminal.
const std::vector<StandIn>& standIns() {
  static const std::vector<StandIn> table = {
      {"notepad.exe",
       {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad",
        "leafpad"}},
  };
  return table;
}

}  // namespace

Launcher& launcher() { return *current; }

Launcher* setLauncher(Launcher* l) {
  Launcher* previous = current == &noLauncher ? nullptr : current;
  current = l != nullptr ? l : &noLauncher;
  return previous;
}

bool RecordingLauncher::startProgram(const std::string& program,
                                     const std::vector<std::string>& arguments) {
  requests_.push_back({Kind::Program, program, arguments});
  if (programResults_.empty()) return true;
  bool r = programResults_.front();
  programResults_.pop_front();
  return r;
}

bool RecordingLauncher::openWithDesktop(const std::string& fileOrUrl) {
  requests_.push_back({Kind::Desktop, fileOrUrl, {}});
  if (desktopResults_.empty()) return true;
  bool r = desktopResults_.front();
  desktopResults_.pop_front();
  return r;
}

std::string RecordingLauncher::defaultApplication(const std::string& mimeType) {
  requests_.push_back({Kind::MimeDefault, mimeType, {}});
  if (mimeResults_.empty()) return {};
  std::string r = std::move(mimeResults_.front());
  mimeResults_.pop_front();
  return r;
}

std::string findExecutable(std::string_view name, std::string_view searchPath) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return isExecutableFile(path) ? path : std::string();
  }
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string folder(searchPath.substr(start, end - start));
    if (folder.empty()) folder = ".";
    std::string candidate = folder + (folder.back() == '/' ? "" : "/") + std::string(name);
    if (isExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

std::string processSearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::string standInProgram(std::string_view windowsProgram, std::string_view searchPath) {
  const std::string wanted = lower(windowsProgram);
  for (const StandIn& s : standIns()) {
    if (s.windowsProgram != wanted) continue;
    for (std::string_view candidate : s.candidates) {
      std::string found = findExecutable(candidate, searchPath);
      if (!found.empty()) return found;
    }
  }
  return {};
}

}  // namespace platform
