#pragma once
// Pseudo-terminals for serial-port tests: the test holds the master side and plays the device;
// the code under test opens the slave by its path, as it would open a serial device.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "platform/serial/serial.h"

namespace kvtest {

class Pty {
 public:
  // A new pty in raw mode. The slave stays open in the test too, so that the line keeps its
  // settings and the master stays usable between opens of the code under test.
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& slavePath() const { return slavePath_; }
  int master() const { return master_; }
  // Writes all bytes to the master (waits while the line's queue is full).
  void send(std::string_view bytes);
  // Writes what the line's queue takes now; the count written.
  std::size_t trySend(std::string_view bytes);
  // Reads what the code under test wrote, waiting up to `wait` for the first byte.
  std::string receive(std::chrono::milliseconds wait = std::chrono::milliseconds(500));
  // The slave's line settings as the master sees them (a Linux pty keeps the speed and the
  // stop bits, not the data bits and the parity).
  termios lineSettings() const;
  // Bytes in the line's input queue that the code under test has not read yet.
  int queued() const;
  // Closes the master: the line hangs up.
  void hangUp();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

// The rate of the line, 0 when it is not one of the usual ones.
long long baudOf(const termios& settings);
bool twoStopBits(const termios& settings);

// Collects the watcher's notifications for the test thread.
class QueueSink : public platform::CommEventSink {
 public:
  void postCommNotify(unsigned wParam) override;
  void postWatcherFailure(std::string text, std::string caption) override;
  // The next notification (its wParam), or 0 after `wait` without one.
  unsigned waitNotify(std::chrono::milliseconds wait);
  std::size_t notifications() const;
  std::deque<std::string> failures() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<unsigned> queue_;
  std::size_t total_ = 0;
  std::deque<std::string> failures_;
};

// Device paths whose COMn (1-based) are the given ptys' slaves and the rest names that do not
// exist.
platform::SerialDevicePaths devicesWith(std::initializer_list<std::pair<int, const Pty*>> ports);

// Folders of stand-in device names below `root` (an existing folder), laid out as the system's:
// each entry is a file ("dev/ttyUSB0"), a file with its contents ("sys/class/tty/ttyS0/type=4")
// or a symbolic link ("dev/serial/by-id/usb-X -> ../../ttyUSB0"). The folders hold absolute
// paths without links, as the devices found are named.
platform::SerialDeviceFolders standInDevices(const std::string& root, const std::vector<std::string>& entries);

// While it exists, files are opened on this thread with the permissions of an unprivileged user
// (nobody): the file-system user of a test run as root, whose permission overrides go with it.
// Nothing changes for a test not run as root.
class UnprivilegedFiles {
 public:
  UnprivilegedFiles();
  ~UnprivilegedFiles();
  UnprivilegedFiles(const UnprivilegedFiles&) = delete;
  UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
  // False when a root run could not drop its file-system user.
  bool active() const { return active_; }

 private:
  bool wasRoot_ = false;
  bool active_ = true;
};

}  // namespace kvtest
