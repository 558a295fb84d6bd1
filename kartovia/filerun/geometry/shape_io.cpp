#include "kartovia/filerun/geometry/shape_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "kartovia/graphics/shapes/shapefileLayout.h"

namespace kv::filerun::geometry {

namespace {
constexpr std::size_t kBlock = 256 * 1024;
constexpr std::size_t kRidWidth = 12;
}  // namespace

bool BlockReader::fill(std::uint64_t at) {
  block_.resize(kBlock);
  std::size_t got = 0;
  while (got < kBlock) {
    const ssize_t n = ::pread(fd_, block_.data() + got, kBlock - got, static_cast<off_t>(at + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  block_.resize(got);
  blockStart_ = at;
  return error_ == 0;
}

std::size_t BlockReader::read(std::uint64_t at, void* out, std::size_t n) {
  auto* dest = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  while (done < n) {
    const std::uint64_t pos = at + done;
    if (pos < blockStart_ || pos >= blockStart_ + block_.size()) {
      if (!fill(pos) || block_.empty()) break;
    }
    const std::size_t offset = static_cast<std::size_t>(pos - blockStart_);
    const std::size_t take = std::min(n - done, block_.size() - offset);
    std::memcpy(dest + done, block_.data() + offset, take);
    done += take;
  }
  return done;
}

std::uint64_t fileSize(int fd) {
  struct stat st{};
  return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::uint64_t indexLength(BlockReader& index) {
  std::uint8_t header[shapefile::kHeaderSize];
  if (index.read(0, header, sizeof header) < sizeof header) return 0;
  return 2ull * static_cast<std::uint32_t>(shapefile::getBigEndian32(&header[shapefile::kHeaderFileLength]));
}

bool RidTable::start(StagedFile& file) {
  file_ = &file;
  records_ = 0;
  unsigned char header[65] = {};
  header[0] = 0x03;
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  ::localtime_r(&now, &date);
  header[1] = static_cast<unsigned char>(date.tm_year % 100);
  header[2] = static_cast<unsigned char>(date.tm_mon + 1);
  header[3] = static_cast<unsigned char>(date.tm_mday);
  header[8] = 65;                           // header length
  header[10] = 1 + kRidWidth;               // record length: deletion mark and the field
  std::memcpy(header + 32, "RID", 3);       // field name, zero-padded to 11 bytes
  header[32 + 11] = 'N';
  header[32 + 16] = kRidWidth;
  header[64] = 0x0D;
  return file.append(std::string_view(reinterpret_cast<const char*>(header), sizeof header));
}

bool RidTable::add(std::int32_t rid) {
  if (!file_) return false;
  char row[1 + kRidWidth + 1];
  std::snprintf(row, sizeof row, " %12d", rid);
  ++records_;
  return file_->append(std::string_view(row, 1 + kRidWidth));
}

bool RidTable::finish(int& error) {
  error = 0;
  if (!file_) return true;
  unsigned char count[4];
  for (int i = 0; i < 4; ++i) count[i] = static_cast<unsigned char>(records_ >> (8 * i));
  file_->append("\x1a");
  const bool ok = patchStart(*file_, nullptr, 0, error) && [&] {
    // The count stands at offset 4.
    while (true) {
      const ssize_t n = ::pwrite(file_->handle(), count, 4, 4);
      if (n == 4) return true;
      if (n < 0 && errno == EINTR) continue;
      error = n < 0 ? errno : EIO;
      return false;
    }
  }();
  file_ = nullptr;
  return ok;
}

bool patchStart(StagedFile& file, const void* bytes, std::size_t n, int& error) {
  error = 0;
  if (!file.flush()) {
    error = file.error();
    return false;
  }
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t k = ::pwrite(file.handle(), p + done, n - done, static_cast<off_t>(done));
    if (k < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (k == 0) {
      error = EIO;
      return false;
    }
    done += static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace kv::filerun::geometry
