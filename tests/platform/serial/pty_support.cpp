#include "pty_support.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <unistd.h>

namespace kvtest {

Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slavePath_ = ::ptsname(master_);
  slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("pty slave cannot be opened");
  termios t{};
  ::tcgetattr(slave_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slave_, TCSANOW, &t);
}

Pty::~Pty() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

void Pty::send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 20);
    } else {
      return;
    }
  }
}

std::size_t Pty::trySend(std::string_view bytes) {
  if (master_ < 0 || bytes.empty()) return 0;
  ssize_t n = ::write(master_, bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string Pty::receive(std::chrono::milliseconds wait) {
  std::string out;
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

termios Pty::lineSettings() const {
  termios t{};
  ::tcgetattr(master_, &t);
  return t;
}

int Pty::queued() const {
  int n = 0;
  if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0) return 0;
  return n;
}

void Pty::hangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  if (slave_ >= 0) ::close(slave_);
  slave_ = -1;
}

long long baudOf(const termios& settings) {
  switch (::cfgetospeed(&settings)) {
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

bool twoStopBits(const termios& settings) { return (settings.c_cflag & CSTOPB) != 0; }

void QueueSink::postCommNotify(unsigned wParam) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(wParam);
    ++total_;
  }
  changed_.notify_all();
}

void QueueSink::postWatcherFailure(std::string text, std::string caption) {
  {
    std::lock_guard lock(mutex_);
    failures_.push_back(caption + ": " + text);
  }
  changed_.notify_all();
}

unsigned QueueSink::waitNotify(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, wait, [&] { return !queue_.empty(); })) return 0;
  unsigned w = queue_.front();
  queue_.pop_front();
  return w;
}

std::size_t QueueSink::notifications() const {
  std::lock_guard lock(mutex_);
  return total_;
}

std::deque<std::string> QueueSink::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

platform::SerialDevicePaths devicesWith(std::initializer_list<std::pair<int, const Pty*>> ports) {
  platform::SerialDevicePaths paths;
  for (std::size_t i = 0; i < paths.size(); ++i)
    paths[i] = "/nonexistent/kartovia-test-tty" + std::to_string(i + 1);
  for (const auto& [com, pty] : ports) paths[static_cast<std::size_t>(com - 1)] = pty->slavePath();
  return paths;
}

platform::SerialDeviceFolders standInDevices(const std::string& root, const std::vector<std::string>& entries) {
  namespace fs = std::filesystem;
  const fs::path base = fs::canonical(root);
  for (const std::string& entry : entries) {
    const auto arrow = entry.find(" -> ");
    const auto equals = entry.find('=');
    const fs::path path = base / entry.substr(0, std::min(arrow, equals));
    fs::create_directories(path.parent_path());
    if (arrow != std::string::npos) fs::create_symlink(entry.substr(arrow + 4), path);
    else std::ofstream(path) << (equals == std::string::npos ? std::string() : entry.substr(equals + 1));
  }
  return {(base / "dev").string(), (base / "dev/serial/by-id").string(), (base / "sys/class/tty").string()};
}

UnprivilegedFiles::UnprivilegedFiles() : wasRoot_(::geteuid() == 0) {
  if (!wasRoot_) return;
  constexpr uid_t kNobody = 65534;
  ::setfsgid(kNobody);
  ::setfsuid(kNobody);
  // setfsuid reports the id before the call: asking again tells whether it took.
  active_ = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
}

UnprivilegedFiles::~UnprivilegedFiles() {
  if (!wasRoot_) return;
  ::setfsuid(0);
  ::setfsgid(0);
}

}  // namespace kvtest
