#pragma once
// Starting other programs and opening documents, always with argument vectors and never
// through a shell: a file name or URL is one argument however it is spelled.
//
// Models call launcher(), which is Qt-free. The program installs the Qt implementation
// (installQtLauncher(), qtLauncher.h) once its QApplication exists; until then nothing is
// started. Tests install a RecordingLauncher and read back what was asked.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program (a name looked up on PATH, or a path) with the arguments, detached from
  // this process. True when it was started.
  virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
  // Opens a file (a path) or a URL (with its scheme) with the desktop's handler for its type.
  virtual bool openWithDesktop(const std::string& fileOrUrl) = 0;
  // The desktop entry of the MIME type's default application ("org.example.Viewer.desktop"),
  // "" when there is none.
  virtual std::string defaultApplication(const std::string& mimeType) = 0;
};

// The process-wide launcher: the one installed last, or one that starts nothing.
Launcher& launcher();
// Installs a launcher (not owned); null goes back to the one that starts nothing. Returns the
// launcher installed before.
Launcher* setLauncher(Launcher* launcher);

// A launcher for tests: every request is recorded; results come from the queue of the request's
// kind in order, and without a queued result a request succeeds (an empty default application).
class RecordingLauncher : public Launcher {
 public:
  enum class Kind { Program, Desktop, MimeDefault };
  struct Request {
    Kind kind;
    std::string target;  // program, file or URL, MIME type
    std::vector<std::string> arguments;
    friend bool operator==(const Request&, const Request&) = default;
  };

  void answerProgram(bool started) { programResults_.push_back(started); }
  void answerDesktop(bool opened) { desktopResults_.push_back(opened); }
  void answerMimeDefault(std::string application) { mimeResults_.push_back(std::move(application)); }

  bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override;
  bool openWithDesktop(const std::string& fileOrUrl) override;
  std::string defaultApplication(const std::string& mimeType) override;

  const std::vector<Request>& requests() const { return requests_; }

 private:
  std::deque<bool> programResults_;
  std::deque<bool> desktopResults_;
  std::deque<std::string> mimeResults_;
  std::vector<Request> requests_;
};

// Installs a launcher for the lifetime of the object and puts the previous one back.
class ScopedLauncher {
 public:
  explicit ScopedLauncher(Launcher& l) : previous_(setLauncher(&l)) {}
  ~ScopedLauncher() { setLauncher(previous_); }
  ScopedLauncher(const ScopedLauncher&) = delete;
  ScopedLauncher& operator=(const ScopedLauncher&) = delete;

 private:
  Launcher* previous_;
};

// The full path of the first executable file of that name in the folders of the search path (a
// PATH value, ":"-separated); "" when there is none. A name holding "/" is checked as it is.
std::string findExecutable(std::string_view name, std::string_view searchPath);
// The process's PATH.
std::string processSearchPath();

// The Linux stand-in of a Windows program that the program names ("notepad.exe", compared
// without regard to case): the first program of its kind found on the search path, as a full
// path; "" when none is installed or the name has no stand-in.
std::string standInProgram(std::string_view windowsProgram,
                           std::string_view searchPath = processSearchPath());

}  // namespace platform
