#include "platform/serial/serial.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

std::optional<speed_t> speedFor(long long baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return std::nullopt;
  }
}

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

long long queueSize(long long n) { return n < 0 ? 1024 : std::max(n, 16LL); }

void wakeUp(int eventFd) {
  if (eventFd < 0) return;
  const std::uint64_t one = 1;
  // EAGAIN means the counter is saturated: the descriptor is readable already.
  [[maybe_unused]] ssize_t n = ::write(eventFd, &one, sizeof one);
}

void drain(int eventFd) {
  std::uint64_t value = 0;
  [[maybe_unused]] ssize_t n = ::read(eventFd, &value, sizeof value);
}

// Waits up to `ms` milliseconds (negative: no limit) for the descriptor; the poll revents.
short pollFor(int fd, short events, long long ms) {
  pollfd p{fd, events, 0};
  const int timeout = ms < 0 ? -1 : static_cast<int>(std::min<long long>(ms, 1 << 30));
  for (;;) {
    int n = ::poll(&p, 1, timeout);
    if (n >= 0) return n == 0 ? 0 : p.revents;
    if (errno != EINTR) return POLLERR;
  }
}

long long millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return std::max<long long>(left, 0);
}

bool hungUp(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

}  // namespace

SerialDevicePaths defaultSerialDevicePaths() {
  SerialDevicePaths paths;
  for (std::size_t i = 0; i < paths.size(); ++i) paths[i] = "/dev/ttyS" + std::to_string(i);
  return paths;
}

namespace {

namespace fs = std::filesystem;

// The number after the prefix of a name such as "ttyUSB12"; none when the rest is not digits.
std::optional<unsigned> numberAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  unsigned n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// The folder's entries "<prefix><number>" in the order of their numbers.
std::vector<fs::path> numbered(const std::string& folder, std::string_view prefix) {
  std::vector<std::pair<unsigned, fs::path>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (auto n = numberAfter(e.path().filename().string(), prefix)) found.emplace_back(*n, e.path());
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (auto& [n, path] : found) out.push_back(std::move(path));
  return out;
}

bool hasUart(const std::string& ttyClass, const std::string& name) {
  std::ifstream in(fs::path(ttyClass) / name / "type");
  long type = 0;
  return static_cast<bool>(in >> type) && type != 0;
}

}  // namespace

std::vector<SerialDevice> existingSerialDevices(const SerialDeviceFolders& folders) {
  std::vector<SerialDevice> out;
  const auto listed = [&](const std::string& path) {
    return std::any_of(out.begin(), out.end(), [&](const SerialDevice& d) { return d.path == path; });
  };
  std::error_code ec;
  std::vector<fs::path> ids;
  for (const auto& e : fs::directory_iterator(folders.byId, ec)) ids.push_back(e.path());
  std::sort(ids.begin(), ids.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  for (const fs::path& id : ids) {
    const fs::path node = fs::canonical(id, ec);
    if (!ec && !listed(node.string())) out.push_back({node.string(), id.filename().string()});
  }
  for (std::string_view prefix : {"ttyACM", "ttyUSB"})
    for (const fs::path& node : numbered(folders.devices, prefix)) {
      const fs::path path = fs::canonical(node, ec);
      if (!ec && !listed(path.string())) out.push_back({path.string(), {}});
    }
  for (const fs::path& node : numbered(folders.devices, "ttyS"))
    if (hasUart(folders.ttyClass, node.filename().string())) out.push_back({node.string(), {}});
  return out;
}

std::string deviceGroup(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || st.st_gid == 0) return {};
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->gr_name;
}

// ---- Watcher thread ------------------------------------------------------------------------

int COMMWATCHPROC(COMMWATCHBLOCK* block) {
  const int fd = block->port.load();
  const unsigned mask = block->eventMask.load();
  // Arming the wait: the port must be an open descriptor the thread can poll.
  if (fd < 0 || block->wake < 0 || ::fcntl(fd, F_GETFL) == -1) {
    // Ended before the failure is posted, so whoever reacts to it finds no watcher running.
    block->stopped.store(1);
    if (block->window) block->window->postWatcherFailure("SetCommMask failed!", "CommWatchProc Error");
    return 0;
  }
  block->stopped.store(0);
  bool lineGone = false;
  bool waitingForReader = false;
  while (block->stop.load() == 0) {
    short events = 0;
    if (!waitingForReader && (mask & EV_RXCHAR)) events |= POLLIN;
    if ((mask & EV_TXEMPTY) && block->written.load()) events |= POLLOUT;
    pollfd fds[2] = {{fd, events, 0}, {block->wake, POLLIN, 0}};
    // The time-out is a safety net only: the stop request also writes the eventfd.
    int n = ::poll(fds, 2, 250);
    if (n < 0) {
      if (errno == EINTR) continue;
      lineGone = true;
      break;
    }
    if (fds[1].revents & POLLIN) drain(block->wake);
    if (block->stop.load() != 0) break;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      lineGone = true;
      break;
    }
    if (waitingForReader && block->readEmpty.exchange(0) != 0) waitingForReader = false;
    if (fds[0].revents & POLLIN) {
      block->readEmpty.store(0);
      if (block->window) block->window->postCommNotify(EV_RXCHAR);
      waitingForReader = true;
    } else if (fds[0].revents & POLLOUT) {
      int queued = 0;
      if (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued == 0) {
        block->written.store(0);
        if (block->window) block->window->postCommNotify(EV_TXEMPTY);
      }
    }
  }
  // Ended before the hang-up is posted: whoever reacts to it finds no watcher running, and a
  // notification that arrives after a new watcher was started is known to be an old one.
  block->stopped.store(1);
  if (lineGone && block->window) block->window->postCommNotify(EV_ERR);
  return lineGone ? 0 : 1;
}

// ---- SERIALMT --------------------------------------------------------------------------------

SERIALMT::SERIALMT(CommEventSink* window, SerialDevicePaths devices)
    : _PWINDOW(window),
      _AVALIDPORTS{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10"},
      _AVALIDBAUD{115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200, 600, 300},
      _AVALIDBITS{8, 7},
      _AVALIDPARITY{0, 1, 2, 3, 4},
      _AVALIDSTOP{0, 2},
      devices_(std::move(devices)) {
  block_.wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SERIALMT::~SERIALMT() { DESTROY(); }

void SERIALMT::setError(std::uint16_t code, std::string_view text) {
  _WERRORCODE = code;
  _CERRORDESC = text;
}

void SERIALMT::resetError() {
  _WERRORCODE = 0;
  _CERRORDESC.clear();
}

void SERIALMT::signalReadEmpty() {
  if (!_LEVENTS) return;
  block_.readEmpty.store(1);
  wakeUp(block_.wake);
}

void SERIALMT::closeDescriptor() {
  if (fd_ < 0) return;
  if (::isatty(fd_)) ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

bool SERIALMT::DISABLEEVENTS() {
  if (!_LEVENTS) return true;
  block_.stop.store(1);
  if (block_.wake < 0) {
    setError(kSerialErrorEvents, "SetCommMask");
    return false;
  }
  wakeUp(block_.wake);
  if (watcher_.joinable()) watcher_.join();
  _LEVENTS = false;
  return true;
}

bool SERIALMT::ENABLEEVENTS(unsigned nMask) {
  if (_LEVENTS) return false;
  if (watcher_.joinable()) watcher_.join();
  block_.port.store(fd_);
  block_.window = _PWINDOW;
  block_.eventMask.store(nMask);
  block_.stop.store(0);
  block_.readEmpty.store(0);
  block_.written.store(0);
  block_.stopped.store(0);
  if (block_.wake >= 0) drain(block_.wake);
  try {
    if (block_.wake < 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    watcher_ = std::thread(COMMWATCHPROC, &block_);
    _LEVENTS = true;
  } catch (const std::system_error&) {
    block_.stopped.store(1);
    setError(kSerialErrorEvents, "CreateThread");
  }
  return _LEVENTS;
}

bool SERIALMT::FLUSH() {
  if (!_LOPEN) {
    setError(kSerialErrorFlush, "PurgeComm");
    return false;
  }
  if (::tcflush(fd_, TCIOFLUSH) != 0) {
    setError(kSerialErrorFlush, "PurgeComm");
    return false;
  }
  signalReadEmpty();
  return true;
}

std::uint16_t SERIALMT::GETERROR(std::string& cDesc) {
  cDesc = _CERRORDESC;
  _CERRORDESC.clear();
  const std::uint16_t code = _WERRORCODE;
  _WERRORCODE = 0;
  return code;
}

bool SERIALMT::configureLine(long long baud, long long bits, long long parity, long long stop,
                             bool raw) {
  const char* prefix = raw ? "Open " : "SetProtokol ";
  const std::uint16_t code = raw ? kSerialErrorOpen : kSerialErrorProtocol;
  termios t{};
  if (!_LOPEN || ::tcgetattr(fd_, &t) != 0) {
    setError(code, std::string(prefix) + "GetCommState");
    return false;
  }
  if (raw) {
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // With O_NONBLOCK an empty queue then reads as EAGAIN, not as an end of file.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
  }
  const speed_t speed = *speedFor(baud);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  t.c_cflag = (t.c_cflag & ~CSIZE) | (bits == 7 ? CS7 : CS8);
  t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
  switch (parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (stop == 2) t.c_cflag |= CSTOPB; else t.c_cflag &= ~CSTOPB;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
    setError(code, std::string(prefix) + "SetCommState");
    return false;
  }
  return true;
}

bool SERIALMT::OPEN(std::string_view cPort, long long nBaud, long long nBits, long long nParity,
                    long long nStop, std::uint32_t nReadInterval, std::uint32_t nReadMultiplier,
                    std::uint32_t nReadConstant, std::uint32_t nWriteMultiplier,
                    std::uint32_t nWriteConstant, long long nInQueue, long long nOutQueue) {
  resetError();
  openError_ = 0;
  std::string port(cPort);
  port.erase(0, port.find_first_not_of(' '));
  port.erase(port.find_last_not_of(' ') + 1);
  for (char& c : port) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto portAt = std::find(_AVALIDPORTS.begin(), _AVALIDPORTS.end(), port);
  if (portAt == _AVALIDPORTS.end()) {
    setError(kSerialErrorOpen, "Open Port");
    return false;
  }
  if (!contains(_AVALIDBAUD, nBaud)) {
    setError(kSerialErrorOpen, "Open Baudrate");
    return false;
  }
  if (!contains(_AVALIDBITS, nBits)) {
    setError(kSerialErrorOpen, "Open ByteSize");
    return false;
  }
  if (!contains(_AVALIDPARITY, nParity)) {
    setError(kSerialErrorOpen, "Open Parity");
    return false;
  }
  if (!contains(_AVALIDSTOP, nStop)) {
    setError(kSerialErrorOpen, "Open StopBits");
    return false;
  }
  const long long inQueue = queueSize(nInQueue);
  const long long outQueue = queueSize(nOutQueue);

  // A port opened again without CLOSE: the previous descriptor is not kept.
  if (_LOPEN) {
    DISABLEEVENTS();
    closeDescriptor();
  }
  _LOPEN = true;
  const std::string& path = devices_[static_cast<std::size_t>(portAt - _AVALIDPORTS.begin())];
  int fd = -1;
  if (path.empty()) {
    openError_ = ENOENT;
  } else if ((fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    openError_ = errno;
  } else {
    if (::isatty(fd)) ::ioctl(fd, TIOCEXCL);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      openError_ = errno == EWOULDBLOCK ? EBUSY : errno;
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    setError(kSerialErrorOpen, "Open CreateFile");
    _LOPEN = false;
    _PPORT = Handle::Invalid;
    return false;
  }
  fd_ = fd;
  _PPORT = Handle::Open;
  if (!configureLine(nBaud, nBits, nParity, nStop, true)) return false;
  inQueue_ = inQueue;
  outQueue_ = outQueue;
  if (::tcflush(fd_, TCIOFLUSH) != 0) {
    setError(kSerialErrorOpen, "Open PurgeComm");
    return false;
  }
  timeouts_ = {nReadInterval, nReadMultiplier, nReadConstant, nWriteMultiplier, nWriteConstant};
  return true;
}

// Reads what is waiting, at most `count` bytes, without waiting. False with `failed` on an error
// or a hung-up line.
bool SERIALMT::readBytes(std::string& chunk, std::size_t count, bool& failed) {
  char buffer[4096];
  while (chunk.size() < count) {
    const std::size_t want = std::min(sizeof buffer, count - chunk.size());
    ssize_t n = ::read(fd_, buffer, want);
    if (n > 0) {
      chunk.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    // 0 is an empty queue on some line settings, an end of file once the line has hung up.
    if (n == 0 && !(pollFor(fd_, POLLIN, 0) & (POLLHUP | POLLERR | POLLNVAL))) return true;
    failed = true;
    return false;
  }
  return true;
}

bool SERIALMT::READ(std::string& cTarget, long long nCount) {
  resetError();
  if (nCount <= 0) return true;
  if (!_LOPEN) {
    setError(kSerialErrorRead, "Read ReadFile");
    return false;
  }
  const auto count = static_cast<std::size_t>(nCount);
  const auto [interval, multiplier, constant, wm, wc] = timeouts_;
  (void)wm;
  (void)wc;
  std::string got;
  bool failed = false;
  if (interval == kTimeoutMax && multiplier == 0 && constant == 0) {
    readBytes(got, count, failed);  // return at once with what is there
  } else if (interval == kTimeoutMax && multiplier == kTimeoutMax && constant > 0 &&
             constant < kTimeoutMax) {
    // Return at once with what is there, or wait for the first byte up to the constant.
    readBytes(got, count, failed);
    if (!failed && got.empty()) {
      short r = pollFor(fd_, POLLIN, constant);
      if (r & POLLIN) readBytes(got, count, failed);
      else if (r & (POLLHUP | POLLERR | POLLNVAL)) failed = true;
    }
  } else {
    std::optional<Clock::time_point> deadline;
    if (multiplier != 0 || constant != 0) {
      const unsigned long long total =
          static_cast<unsigned long long>(multiplier) * count + constant;
      deadline = Clock::now() + std::chrono::milliseconds(
                                    std::min<unsigned long long>(total, 1ULL << 40));
    }
    const bool useInterval = interval != 0 && interval != kTimeoutMax;
    while (!failed && got.size() < count) {
      if (!readBytes(got, count, failed) || got.size() >= count) break;
      long long wait = -1;
      if (deadline) {
        wait = millisecondsUntil(*deadline);
        if (wait == 0) break;
      }
      if (useInterval && !got.empty()) wait = wait < 0 ? interval : std::min<long long>(wait, interval);
      short r = pollFor(fd_, POLLIN, wait);
      if (r == 0) break;  // a time-out ends the read
      if (!(r & POLLIN) && (r & (POLLHUP | POLLERR | POLLNVAL))) failed = true;
    }
  }
  if (failed) {
    setError(kSerialErrorRead, "Read ReadFile");
    return false;
  }
  if (got.empty()) {
    signalReadEmpty();
    return true;
  }
  cTarget = std::move(got);
  if (cTarget.size() < count) {
    setError(kSerialErrorRead, "Read Mem2String");
    return false;
  }
  return true;
}

bool SERIALMT::WRITE(std::string_view cText) {
  _LWRITING = true;
  resetError();
  bool result = true;
  if (!_LOPEN) {
    setError(kSerialErrorWrite, "Write WriteFile");
    _LWRITING = false;
    return false;
  }
  const unsigned long long total =
      static_cast<unsigned long long>(timeouts_[3]) * cText.size() + timeouts_[4];
  // A write still pending after 1000 ms is given up, as are the port's own write time-outs.
  const auto limit = std::min<unsigned long long>(total == 0 ? 1000 : total, 1000);
  const auto deadline = Clock::now() + std::chrono::milliseconds(limit);
  std::size_t written = 0;
  while (written < cText.size()) {
    ssize_t n = ::write(fd_, cText.data() + written, cText.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      block_.written.store(1);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const long long wait = millisecondsUntil(deadline);
      if (wait == 0) break;
      short r = pollFor(fd_, POLLOUT, wait);
      if (r == 0) break;
      if (r & (POLLHUP | POLLERR | POLLNVAL)) break;
      continue;
    }
    setError(kSerialErrorWrite, "Write WriteFile");
    result = false;
    break;
  }
  if (result && written != cText.size()) {
    setError(kSerialErrorWrite, "Write incomplete");
    result = false;
  }
  if (written > 0) wakeUp(block_.wake);
  _LWRITING = false;
  return result;
}

bool SERIALMT::SETTIMEOUT(std::uint32_t nReadInterval, std::uint32_t nReadMultiplier,
                          std::uint32_t nReadConstant, std::uint32_t nWriteMultiplier,
                          std::uint32_t nWriteConstant) {
  resetError();
  if (_PPORT == Handle::Invalid) {
    setError(kSerialErrorTimeout, "SetTimeOut Port not open");
    return false;
  }
  if (!_LOPEN) {
    setError(kSerialErrorTimeout, "SetTimeOut SetCommTimeouts");
    return false;
  }
  timeouts_ = {nReadInterval, nReadMultiplier, nReadConstant, nWriteMultiplier, nWriteConstant};
  return true;
}

void SERIALMT::DESTROY() {
  if (destroyed_) return;
  destroyed_ = true;
  if (_LEVENTS || watcher_.joinable()) {
    block_.stop.store(1);
    wakeUp(block_.wake);
    if (watcher_.joinable()) watcher_.join();
    _LEVENTS = false;
  }
  if (_LOPEN) {
    CLOSE();
    closeDescriptor();  // a failed close still gives the descriptor back
    _LOPEN = false;
  }
  if (block_.wake >= 0) ::close(block_.wake);
  block_.wake = -1;
  _AVALIDPORTS.clear();
  _AVALIDBAUD.clear();
  _AVALIDBITS.clear();
  _AVALIDPARITY.clear();
  _AVALIDSTOP.clear();
}

bool SERIALMT::SETPROTOKOL(long long nBaud, long long nBits, long long nParity, long long nStop) {
  resetError();
  if (!contains(_AVALIDBAUD, nBaud)) {
    setError(kSerialErrorProtocol, "SetProtokol Baudrate");
    return false;
  }
  if (!contains(_AVALIDBITS, nBits)) {
    setError(kSerialErrorProtocol, "SetProtokol ByteSize");
    return false;
  }
  if (!contains(_AVALIDPARITY, nParity)) {
    setError(kSerialErrorProtocol, "SetProtokol Parity");
    return false;
  }
  if (!contains(_AVALIDSTOP, nStop)) {
    setError(kSerialErrorProtocol, "SetProtokol StopBits");
    return false;
  }
  if (_PPORT == Handle::Invalid) {
    setError(kSerialErrorProtocol, "SetProtokol Port not open");
    return false;
  }
  return configureLine(nBaud, nBits, nParity, nStop, false);
}

bool SERIALMT::SETBUFFERSIZE(long long nIn, long long nOut) {
  resetError();
  const long long in = queueSize(nIn);
  const long long out = queueSize(nOut);
  if (_PPORT == Handle::Invalid) {
    setError(kSerialErrorBuffer, "setBufferSize Port not open");
    return false;
  }
  if (!_LOPEN) {
    setError(kSerialErrorBuffer, "setBufferSize SetupComm");
    return false;
  }
  inQueue_ = in;
  outQueue_ = out;
  return true;
}

std::uint32_t SERIALMT::PENDING() {
  if (!_LOPEN) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) n = 0;
  if (n == 0) signalReadEmpty();
  return static_cast<std::uint32_t>(n);
}

bool SERIALMT::CLOSE() {
  if (!_LOPEN) return true;
  if (_LEVENTS) DISABLEEVENTS();
  // Only a terminal has queues to discard.
  if (::isatty(fd_) && ::tcflush(fd_, TCIOFLUSH) != 0) {
    const int error = errno;
    setError(kSerialErrorClose, "PurgeComm");
    // A line that has hung up (the device is gone) cannot be kept open usefully.
    if (hungUp(error)) {
      closeDescriptor();
      _LOPEN = false;
      _PPORT = Handle::Closed;
    }
    return false;
  }
  if (::isatty(fd_)) ::ioctl(fd_, TIOCNXCL);
  const int rc = ::close(fd_);
  fd_ = -1;
  _LOPEN = false;
  _PPORT = Handle::Closed;
  if (rc != 0) {
    setError(kSerialErrorClose, "CloseHandle");
    return false;
  }
  return true;
}

}  // namespace platform
