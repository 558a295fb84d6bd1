#include "kartovia/filerun/run_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv::filerun {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;
// The protocol on disk is at most this far behind the run: the display's interval.
constexpr auto kProtocolInterval = std::chrono::milliseconds(500);
// Written data is handed to the disk every so many bytes, so that the sync at the end has
// little left to wait for.
constexpr std::uint64_t kWritebackStep = 8 * 1024 * 1024;

// Writes all bytes, retrying short writes and interrupts; the system error or 0.
int writeAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t done = ::write(fd, data, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (done == 0) return EIO;
    data += done;
    n -= static_cast<std::size_t>(done);
  }
  return 0;
}

// The first CR or LF from p on, or limit.
const char* lineEnd(const char* p, const char* limit) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; limit - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (found != 0) return p + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (p < limit && *p != '\r' && *p != '\n') ++p;
  return p;
}

constexpr std::string_view kTemporaryEnd = ".kvtmp";
constexpr std::size_t kTagLength = 8;

// A name in the folder (ending with "/") for a file that stands for `path` and that nobody else
// uses: ".<name>.<8 hex digits>.kvtmp".
std::string temporaryName(const std::string& folder, const std::string& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  static std::mt19937 random(std::random_device{}());
  const unsigned tag = static_cast<unsigned>(random()) ^ (counter++ * 2654435761u) ^ attempt;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", tag);
  return folder + "." + fs::path(path).filename().string() + suffix + std::string(kTemporaryEnd);
}

// The folder of a path, ending with "/" ("./" for a bare name).
std::string folderWithSlash(const std::string& path) {
  const std::string folder = folderOf(path);
  return folder.empty() ? std::string("./") : folder;
}

// Whether a name is one of the engine's temporary names.
bool isTemporaryName(std::string_view name) {
  if (name.size() < 1 + 1 + 1 + kTagLength + kTemporaryEnd.size() || name.front() != '.' ||
      !name.ends_with(kTemporaryEnd))
    return false;
  const std::string_view head = name.substr(0, name.size() - kTemporaryEnd.size());
  const std::string_view tag = head.substr(head.size() - kTagLength);
  return head[head.size() - kTagLength - 1] == '.' &&
         std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Creates a new temporary file in the folder for `path`, locked for as long as it is open: the
// descriptor (-1 with the system error) and its name.
int createTemporary(const std::string& folder, const std::string& path, std::string& name, int& error) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(folder, path, attempt);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      return -1;
    }
    // Another run that cleared away stale files between the creation and the lock took this one.
    // (A file system without such locks keeps the file unlocked: nobody clears it away then.)
    struct stat own{}, named{};
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (taken || ::fstat(fd, &own) != 0 || ::stat(name.c_str(), &named) != 0 || own.st_ino != named.st_ino ||
        own.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    error = 0;
    return fd;
  }
  error = EEXIST;
  return -1;
}

// Copies the bytes of one open file over those of another (which ends where the copy ends) and
// syncs it; the system error or 0.
int copyBytes(int from, int to) {
  std::vector<char> block(kWriteBlock);
  std::uint64_t at = 0;
  while (true) {
    const ssize_t got = ::pread(from, block.data(), block.size(), static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    if (const int e = platform::writeAllAt(to, block.data(), static_cast<std::size_t>(got), at); e != 0) return e;
    at += static_cast<std::uint64_t>(got);
  }
  if (::ftruncate(to, static_cast<off_t>(at)) != 0) return errno;
  if (::fsync(to) != 0 && errno != EINVAL) return errno;
  return 0;
}

// Copies the file `from` over the existing file `to`, in place; the system error or 0.
int copyOverFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  int error = copyBytes(in, out);
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  return error;
}

// Opens the file with the flags and moves to its end: the descriptor (-1 with the system error)
// and the length.
int openAtEnd(const std::string& path, int flags, std::uint64_t& length, int& error) {
  const int fd = ::open(path.c_str(), flags, 0666);
  const off_t end = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_END);
  if (end < 0) {
    error = errno;
    if (fd >= 0) ::close(fd);
    return -1;
  }
  length = static_cast<std::uint64_t>(end);
  error = 0;
  return fd;
}

void syncFolder(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string finalName(const std::string& path) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path target = fs::canonical(path, ec);
    if (!ec) return target.string();
  }
  return path;
}

std::string fullPath(std::string_view name) {
  if (name.empty()) return {};
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  if (ec) p = fs::path(name);
  return p.lexically_normal().string();
}

std::string folderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (fullPath(a) == fullPath(b)) return true;
  const auto ia = identityOf(a);
  return ia && ia == identityOf(b);
}

std::string systemErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r returns the text (which may not be the buffer).
  const char* text = ::strerror_r(error, buffer, sizeof buffer);
  return text ? std::string(text) : std::to_string(error);
}

// ---- LineReader ------------------------------------------------------------------------------

LineReader::LineReader() : buffer_(kReadBlock + kLineLimit + 2 + kSlack) {}

void LineReader::attach(platform::FileHandle handle) {
  handle_ = handle;
  begin_ = end_ = 0;
  endOfFile_ = false;
  error_ = 0;
  pending_ = Pending::None;
}

void LineReader::detach() { attach(-1); }

bool LineReader::refill() {
  if (endOfFile_ || error_ != 0 || handle_ < 0) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  while (true) {
    const ssize_t got = ::read(handle_, buffer_.data() + end_, buffer_.size() - kSlack - end_);
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (got == 0) {
      endOfFile_ = true;
      return false;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
  }
}

bool LineReader::settlePending() {
  if (pending_ == Pending::SkipRestOfLine) {
    while (true) {
      const char* start = buffer_.data() + begin_;
      const char* stop = buffer_.data() + end_;
      const char* p = lineEnd(start, stop);
      begin_ += static_cast<std::size_t>(p - start);
      if (p < stop) {
        ++begin_;
        pending_ = *p == '\r' ? Pending::SkipLineFeed : Pending::None;
        break;
      }
      if (!refill()) {
        pending_ = Pending::None;
        return error_ == 0;
      }
    }
  }
  if (pending_ == Pending::SkipLineFeed) {
    if (begin_ == end_ && !refill()) {
      pending_ = Pending::None;
      return error_ == 0;
    }
    if (buffer_[begin_] == '\n') ++begin_;
    pending_ = Pending::None;
  }
  return true;
}

LineReader::Status LineReader::next(std::string_view& line) {
  line = {};
  if (handle_ < 0) return Status::End;
  if (pending_ != Pending::None && !settlePending()) return Status::Failed;
  std::size_t scanned = 0;
  while (true) {
    const char* start = buffer_.data() + begin_;
    const char* stop = buffer_.data() + end_;
    // Past the limit there is nothing more to find out about this line.
    const char* limit = start + std::min<std::size_t>(end_ - begin_, kLineLimit + 1);
    const char* p = lineEnd(start + scanned, limit);
    const std::size_t length = static_cast<std::size_t>(p - start);
    if (length > kLineLimit) {
      line = std::string_view(start, kLineLimit + 1);
      begin_ += kLineLimit + 1;
      pending_ = Pending::SkipRestOfLine;
      return Status::TooLong;
    }
    if (p < stop) {
      line = std::string_view(start, length);
      begin_ += length + 1;
      if (*p == '\r') {
        if (begin_ < end_) {
          if (buffer_[begin_] == '\n') ++begin_;
        } else {
          pending_ = Pending::SkipLineFeed;
        }
      }
      return Status::Line;
    }
    scanned = length;
    if (!refill()) {
      if (error_ != 0) return Status::Failed;
      if (begin_ == end_) return Status::End;
      // The last line has no line end.
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return Status::Line;
    }
  }
}

// ---- StreamWindow ----------------------------------------------------------------------------

StreamWindow::StreamWindow() : buffer_(kReadBlock) {}

void StreamWindow::attach(platform::FileHandle handle) {
  handle_ = handle;
  base_ = 0;
  filled_ = 0;
  reachesEnd_ = false;
  error_ = 0;
}

bool StreamWindow::read(std::int64_t offset, std::size_t count, std::string_view& bytes) {
  bytes = {};
  if (handle_ < 0 || offset < 0) return true;
  const auto inBuffer = [&] {
    if (offset < base_) return false;
    const auto start = static_cast<std::uint64_t>(offset - base_);
    return start + count <= filled_ || (reachesEnd_ && start <= filled_);
  };
  if (!inBuffer()) {
    if (buffer_.size() < count) buffer_.resize(count);
    base_ = offset;
    filled_ = 0;
    reachesEnd_ = false;
    while (filled_ < buffer_.size()) {
      const ssize_t got = ::pread(handle_, buffer_.data() + filled_, buffer_.size() - filled_,
                                  static_cast<off_t>(base_ + static_cast<std::int64_t>(filled_)));
      if (got < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        filled_ = 0;
        return false;
      }
      if (got == 0) {
        reachesEnd_ = true;
        break;
      }
      filled_ += static_cast<std::size_t>(got);
    }
  }
  const auto start = static_cast<std::size_t>(offset - base_);
  bytes = std::string_view(buffer_.data() + start, std::min(count, filled_ - start));
  return true;
}

bool StreamWindow::holds(std::int64_t offset) {
  std::string_view byte;
  return read(offset, 1, byte) && !byte.empty();
}

// ---- StagedFile ------------------------------------------------------------------------------

StagedFile::StagedFile(StagedFile&& other) noexcept { *this = std::move(other); }

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this == &other) return *this;
  discard();
  handle_ = other.handle_;
  path_ = std::move(other.path_);
  staging_ = std::move(other.staging_);
  backup_ = std::move(other.backup_);
  backupHandle_ = other.backupHandle_;
  extending_ = other.extending_;
  copyOver_ = other.copyOver_;
  oldLength_ = other.oldLength_;
  written_ = other.written_;
  handedToDisk_ = other.handedToDisk_;
  buffer_ = std::move(other.buffer_);
  error_ = other.error_;
  other.handle_ = -1;
  other.backupHandle_ = -1;
  other.reset();
  return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::reset() {
  handle_ = -1;
  path_.clear();
  staging_.clear();
  backup_.clear();
  backupHandle_ = -1;
  extending_ = false;
  copyOver_ = false;
  oldLength_ = 0;
  written_ = 0;
  handedToDisk_ = 0;
  buffer_.clear();
  error_ = 0;
}

bool StagedFile::create(const std::string& path, int& error, const std::string& fallback) {
  discard();
  const std::string destination = finalName(path);
  struct stat old{};
  const bool exists = ::stat(destination.c_str(), &old) == 0;
  std::string name;
  int fd = createTemporary(folderWithSlash(destination), destination, name, error);
  // A folder that cannot be written, holding a file that can: the new file is made elsewhere and
  // copied over the old one in the end.
  const bool copyOver = fd < 0 && (error == EACCES || error == EPERM) && !fallback.empty() && exists &&
                        S_ISREG(old.st_mode) && ::access(destination.c_str(), W_OK) == 0;
  if (copyOver) fd = createTemporary(fallback, destination, name, error);
  if (fd < 0) return false;
  // The replacement keeps the permissions of the file it replaces.
  if (exists && S_ISREG(old.st_mode) && !copyOver) ::fchmod(fd, old.st_mode & 07777);
  handle_ = fd;
  path_ = destination;
  staging_ = name;
  copyOver_ = copyOver;
  buffer_.reserve(kWriteBlock + 4096);
  error = 0;
  return true;
}

bool StagedFile::extend(const std::string& path, int& error) {
  discard();
  std::uint64_t end = 0;
  const int fd = openAtEnd(path, O_WRONLY | O_CLOEXEC, end, error);
  if (fd < 0) return false;
  handle_ = fd;
  path_ = path;
  staging_ = path;
  extending_ = true;
  oldLength_ = end;
  buffer_.reserve(kWriteBlock + 4096);
  return true;
}

bool StagedFile::append(std::string_view bytes) {
  if (error_ != 0 || handle_ < 0) return false;
  if (buffer_.size() + bytes.size() > kWriteBlock && !flush()) return false;
  buffer_.append(bytes);
  return true;
}

bool StagedFile::flush() {
  if (error_ != 0 || handle_ < 0) return false;
  if (buffer_.empty()) return true;
  error_ = writeAll(handle_, buffer_.data(), buffer_.size());
  if (error_ != 0) return false;
  written_ += buffer_.size();
  buffer_.clear();
  if (written_ - handedToDisk_ >= kWritebackStep) {
    ::sync_file_range(handle_, static_cast<off64_t>(oldLength_ + handedToDisk_),
                      static_cast<off64_t>(written_ - handedToDisk_), SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = written_;
  }
  return true;
}

bool StagedFile::ready(int& error) {
  error = 0;
  if (handle_ < 0) return true;
  if (flush() && ::fsync(handle_) != 0 && errno != EINVAL) error_ = errno;
  if (error_ == 0 && copyOver_ && backup_.empty()) {
    // The old bytes, until the new ones stand.
    std::string name;
    const int fd = createTemporary(folderOf(staging_), path_, name, error_);
    const int old = fd < 0 ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0 && old < 0) error_ = errno;
    if (fd >= 0 && old >= 0) error_ = copyBytes(old, fd);
    if (old >= 0) ::close(old);
    if (fd >= 0 && error_ == 0) {
      // Held, and so locked, until it is removed: another run clearing away stale files leaves it.
      backup_ = name;
      backupHandle_ = fd;
    } else if (fd >= 0) {
      ::unlink(name.c_str());
      ::close(fd);
    }
  }
  error = error_;
  return error_ == 0;
}

bool StagedFile::place(int& error) {
  error = 0;
  if (handle_ < 0) return true;
  if (extending_) {
    if (::close(handle_) != 0) error = errno;
    handle_ = -1;
    return error == 0;
  }
  if (copyOver_) {
    const int out = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    error = out < 0 ? errno : copyBytes(handle_, out);
    if (out >= 0 && ::close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
      if (out >= 0) putBack();
      return false;
    }
    ::close(handle_);
    handle_ = -1;
    return true;
  }
  if (::close(handle_) != 0) {
    error = errno;
    handle_ = -1;
    return false;
  }
  handle_ = -1;
  if (::rename(staging_.c_str(), path_.c_str()) != 0) {
    error = errno;
    return false;
  }
  staging_.clear();
  syncFolder(path_);
  return true;
}

void StagedFile::putBack() {
  if (copyOver_ && !backup_.empty()) copyOverFile(backup_, path_);
}

void StagedFile::settle() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  discard();
}

bool StagedFile::commit(int& error) {
  if (handle_ < 0) {
    error = 0;
    return true;
  }
  if (!ready(error) || !place(error)) {
    discard();
    return false;
  }
  settle();
  return true;
}

void StagedFile::discard() {
  if (handle_ >= 0) {
    if (extending_ && ::ftruncate(handle_, static_cast<off_t>(oldLength_)) == 0) ::fsync(handle_);
    ::close(handle_);
  }
  if (!extending_ && !staging_.empty()) ::unlink(staging_.c_str());
  if (!backup_.empty()) ::unlink(backup_.c_str());
  if (backupHandle_ >= 0) ::close(backupHandle_);
  reset();
}

void removeStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    const std::string name = folder + entry->d_name;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st{};
    // A run that is still going holds its file locked.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(name.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

bool patchAt(StagedFile& file, std::uint64_t offset, const void* bytes, std::size_t n, int& error) {
  error = 0;
  if (!file.flush()) {
    error = file.error();
    return false;
  }
  error = platform::writeAllAt(file.handle(), static_cast<const char*>(bytes), n, offset);
  return error == 0;
}

// ---- TargetFile ------------------------------------------------------------------------------

bool TargetFile::create(const std::string& path, int& error) {
  removeStaleTemporaries(folderWithSlash(finalName(path)));
  if (!fallback_.empty()) removeStaleTemporaries(fallback_);
  return main_.create(path, error, fallback_);
}

bool TargetFile::extend(const std::string& path, int& error) {
  removeStaleTemporaries(folderWithSlash(finalName(path)));
  return main_.extend(path, error);
}

StagedFile* TargetFile::companion(const std::string& path, int& error) {
  for (StagedFile& file : companions_)
    if (file.path() == path || file.path() == finalName(path)) return &file;
  StagedFile file;
  if (!file.create(path, error, fallback_)) return nullptr;
  companions_.push_back(std::move(file));
  return &companions_.back();
}

bool TargetFile::copiesOver() const {
  return main_.copiedOver() ||
         std::any_of(companions_.begin(), companions_.end(), [](const StagedFile& file) { return file.copiedOver(); });
}

bool TargetFile::failed() const {
  if (main_.failed()) return true;
  for (const StagedFile& file : companions_)
    if (file.failed()) return true;
  return false;
}

int TargetFile::error() const {
  if (main_.failed()) return main_.error();
  for (const StagedFile& file : companions_)
    if (file.failed()) return file.error();
  return 0;
}

void TargetFile::retire(const std::string& path) { retired_.push_back(path); }

void TargetFile::whenCommitted(std::function<void()> call) { whenCommitted_.push_back(std::move(call)); }

bool TargetFile::commit(int& error) {
  error = 0;
  // Every new file whole on disk before the first one replaces an old one: a full disk leaves the
  // old set as it was.
  bool readied = main_.ready(error);
  for (StagedFile& file : companions_) readied = readied && file.ready(error);
  if (!readied) {
    discard();
    return false;
  }
  // The files of the set in the order they are put in place; the main file last, so that a
  // reader never finds the new main file beside old companions.
  struct Step {
    StagedFile* file;  // null: a retired file
    std::string path;
    std::string aside;  // the old file's second name, empty when there was none to keep
  };
  std::vector<Step> steps;
  for (StagedFile& file : companions_) steps.push_back({&file, file.path(), {}});
  for (const std::string& path : retired_) {
    const bool written = std::any_of(companions_.begin(), companions_.end(),
                                     [&](const StagedFile& file) { return file.path() == finalName(path); });
    if (!written && path != main_.path()) steps.push_back({nullptr, path, {}});
  }
  if (main_.isOpen()) steps.push_back({&main_, main_.path(), {}});
  const auto dropAsides = [&] {
    for (const Step& step : steps)
      if (!step.aside.empty()) ::unlink(step.aside.c_str());
  };
  // The last step needs no way back: when it fails, nothing of its own has been replaced. A file
  // copied over keeps its own copy of the old bytes.
  std::vector<int> asideLocks;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    Step& step = steps[i];
    struct stat st{};
    if ((step.file && step.file->copiedOver()) || ::lstat(step.path.c_str(), &st) != 0) continue;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::string aside = temporaryName(folderWithSlash(step.path), step.path, attempt);
      if (::link(step.path.c_str(), aside.c_str()) == 0) {
        step.aside = aside;
        // Held while the commit goes on, so that nobody clears it away as left behind.
        if (const int fd = ::open(aside.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK); fd >= 0) {
          ::flock(fd, LOCK_SH | LOCK_NB);
          asideLocks.push_back(fd);
        }
        break;
      }
      // Without a second link (a file system that has none) the old file cannot come back.
      if (errno != EEXIST) break;
    }
  }
  const auto releaseAsides = [&] {
    dropAsides();
    for (const int fd : asideLocks) ::close(fd);
  };
  std::size_t done = 0;
  for (; done < steps.size(); ++done) {
    Step& step = steps[done];
    const bool ok = step.file ? step.file->place(error)
                              : (::unlink(step.path.c_str()) == 0 || errno == ENOENT || (error = errno, false));
    if (!ok) break;
  }
  if (done < steps.size()) {
    for (std::size_t i = 0; i < done; ++i) {
      const Step& step = steps[i];
      if (step.file && step.file->copiedOver())
        step.file->putBack();
      else if (!step.aside.empty())
        ::rename(step.aside.c_str(), step.path.c_str());
      else if (step.file)
        ::unlink(step.path.c_str());
    }
    releaseAsides();
    discard();
    return false;
  }
  releaseAsides();
  if (!steps.empty()) syncFolder(steps.back().path);
  for (StagedFile& file : companions_) file.settle();
  main_.settle();
  companions_.clear();
  retired_.clear();
  const auto calls = std::move(whenCommitted_);
  whenCommitted_.clear();
  for (const auto& call : calls) call();
  return true;
}

void TargetFile::discard() {
  for (StagedFile& file : companions_) file.discard();
  companions_.clear();
  main_.discard();
  retired_.clear();
  whenCommitted_.clear();
}

// ---- LogFile ---------------------------------------------------------------------------------

LogFile::~LogFile() { close(); }

bool LogFile::open(const std::string& path, bool append, int& error) {
  close();
  const int fd = openAtEnd(path, O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC), length_, error);
  if (fd < 0) return false;
  handle_ = fd;
  failed_ = false;
  buffer_.clear();
  lastFlush_ = std::chrono::steady_clock::now();
  return true;
}

void LogFile::write(std::string_view text) {
  if (handle_ < 0 || failed_) return;
  if (buffer_.size() + text.size() > kWriteBlock) flush();
  if (failed_) return;
  buffer_.append(text);
}

void LogFile::flush() {
  lastFlush_ = std::chrono::steady_clock::now();
  if (handle_ < 0 || failed_ || buffer_.empty()) return;
  if (writeAll(handle_, buffer_.data(), buffer_.size()) != 0) {
    // Whole lines only: what reached the file of this block goes again.
    if (::ftruncate(handle_, static_cast<off_t>(length_)) == 0) ::lseek(handle_, 0, SEEK_END);
    failed_ = true;
    buffer_.clear();
    return;
  }
  length_ += buffer_.size();
  buffer_.clear();
}

void LogFile::flushIfDue() {
  if (buffer_.empty()) return;
  if (std::chrono::steady_clock::now() - lastFlush_ >= kProtocolInterval) flush();
}

void LogFile::close() {
  if (handle_ < 0) return;
  flush();
  ::close(handle_);
  handle_ = -1;
  buffer_.clear();
}

}  // namespace kv::filerun
