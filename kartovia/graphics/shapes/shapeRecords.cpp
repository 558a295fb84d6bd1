#include "kartovia/graphics/shapes/shapeRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>

#include "kartovia/graphics/shapes/shapefileLayout.h"

namespace kv::shapes {

namespace sf = kv::shapefile;

// ---- files -----------------------------------------------------------------------------------

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  struct stat st {};
  // A folder opens but is no file.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) close();
}

ReadOnlyFile ReadOnlyFile::borrow(int fd) {
  ReadOnlyFile file;
  file.fd_ = fd < 0 ? -1 : fd;
  file.owned_ = false;
  return file;
}

ReadOnlyFile::~ReadOnlyFile() { close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owned_(std::exchange(other.owned_, true)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    owned_ = std::exchange(other.owned_, true);
  }
  return *this;
}

void ReadOnlyFile::close() {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
  owned_ = true;
}

std::uint64_t ReadOnlyFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t n, int* error) const {
  if (fd_ < 0 || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  std::size_t done = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && error) *error = errno;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

ChunkReader::ChunkReader(const ReadOnlyFile& file, std::size_t window) : file_(file), capacity_(window) {}

std::span<const std::uint8_t> ChunkReader::view(std::uint64_t offset, std::size_t n) {
  if (offset >= windowStart_ && offset - windowStart_ <= windowLength_ &&
      n <= windowLength_ - (offset - windowStart_)) {
    return {window_.data() + (offset - windowStart_), n};
  }
  int failure = 0;
  if (n <= capacity_) {
    // The window grows up to its capacity, no larger than what the file holds from here.
    const std::uint64_t size = file_.size();
    const std::uint64_t rest = size > offset ? size - offset : 0;
    const auto want = static_cast<std::size_t>(std::max<std::uint64_t>(n, std::min<std::uint64_t>(capacity_, rest)));
    if (window_.size() < want) {
      try {
        window_.resize(want);
      } catch (const std::bad_alloc&) {
        windowLength_ = 0;
        return {};
      }
    }
    windowStart_ = offset;
    windowLength_ = file_.readAt(offset, window_.data(), want, &failure);
    if (error_ == 0) error_ = failure;
    return {window_.data(), std::min(n, windowLength_)};
  }
  // A run longer than the window: never more than the file holds.
  const std::uint64_t size = file_.size();
  const std::uint64_t available = size > offset ? size - offset : 0;
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(n, available));
  try {
    large_.resize(wanted);
  } catch (const std::bad_alloc&) {
    large_.clear();
    return {};
  }
  const std::size_t got = file_.readAt(offset, large_.data(), wanted, &failure);
  if (error_ == 0) error_ = failure;
  return {large_.data(), got};
}

// ---- the index -------------------------------------------------------------------------------

IndexVerdict checkIndex(const ReadOnlyFile& shx, std::uint64_t dataEnd) {
  IndexVerdict verdict;
  if (!shx.isOpen()) return verdict;
  const auto unfit = [&](std::uint64_t entry) {
    verdict.kind = IndexVerdict::Kind::Untrusted;
    verdict.firstUnfit = entry;
    return verdict;
  };
  ChunkReader reader(shx, 64 * 1024);
  const std::uint64_t size = shx.size();
  const auto head = reader.view(0, sf::kHeaderSize);
  if (head.size() < sf::kHeaderSize || sf::getBigEndian32(&head[sf::kHeaderFileCode]) != sf::kFileCode) return unfit(1);
  const std::uint64_t length =
      2 * std::uint64_t{static_cast<std::uint32_t>(sf::getBigEndian32(&head[sf::kHeaderFileLength]))};
  if (length < sf::kHeaderSize || (length - sf::kHeaderSize) % sf::kIndexEntrySize != 0) return unfit(1);
  const std::uint64_t entries = (length - sf::kHeaderSize) / sf::kIndexEntrySize;
  // Too few bytes for a record header hold no record that the index could leave out.
  const auto holdsNoRecord = [](std::uint64_t from, std::uint64_t to) { return to - from < sf::kRecordHeaderSize; };
  std::uint64_t expected = sf::kHeaderSize;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t at = sf::kHeaderSize + i * sf::kIndexEntrySize;
    if (at + sf::kIndexEntrySize > size) return unfit(i + 1);  // cut short
    const auto e = reader.view(at, sf::kIndexEntrySize);
    if (e.size() < sf::kIndexEntrySize) return unfit(i + 1);
    const sf::RecordHeader entry = sf::decodeRecordHeader(e.first<sf::kIndexEntrySize>());
    const std::uint64_t offset = 2 * std::uint64_t{static_cast<std::uint32_t>(entry.first)};
    if (entry.contentLengthWords < 0 || offset < expected || !holdsNoRecord(expected, offset)) return unfit(i + 1);
    const std::uint64_t end =
        offset + sf::kRecordHeaderSize + 2 * std::uint64_t{static_cast<std::uint32_t>(entry.contentLengthWords)};
    if (end > dataEnd) return unfit(i + 1);
    expected = end;
  }
  if (expected > dataEnd || !holdsNoRecord(expected, dataEnd)) return unfit(entries + 1);
  verdict.kind = IndexVerdict::Kind::Used;
  verdict.entries = entries;
  return verdict;
}

// ---- the walk --------------------------------------------------------------------------------

RecordWalk::RecordWalk(const ReadOnlyFile& shp, const ReadOnlyFile& shx, std::uint64_t fileLength)
    : shpReader_(shp), shxReader_(shx, 64 * 1024), offset_(sf::kHeaderSize) {
  const std::uint64_t size = shp.size();
  dataEnd_ = std::min(fileLength, size);
  endedShort_ = fileLength > size;
  index_ = checkIndex(shx, dataEnd_);
}

namespace {

// The walk stays where it is: the next call reports the same place again.
RecordWalk::Step damaged(RecordWalk::Record& record) {
  record.content = {};
  record.contentLength = 0;
  return RecordWalk::Step::Damaged;
}

}  // namespace

RecordWalk::Step RecordWalk::next(Record& record, bool withContent) {
  record = Record{};
  // At the end too: where the next record would stand.
  record.position = position_ + 1;
  std::uint64_t contentLength = 0;
  if (index_.kind == IndexVerdict::Kind::Used) {
    if (entry_ == index_.entries) return Step::End;
    const auto e = shxReader_.view(sf::kHeaderSize + entry_ * sf::kIndexEntrySize, sf::kIndexEntrySize);
    // The index was checked whole; a file that changed since then is damaged where it changed.
    if (e.size() < sf::kIndexEntrySize) return damaged(record);
    const sf::RecordHeader entry = sf::decodeRecordHeader(e.first<sf::kIndexEntrySize>());
    record.offset = 2 * std::uint64_t{static_cast<std::uint32_t>(entry.first)};
    contentLength = 2 * std::uint64_t{static_cast<std::uint32_t>(entry.contentLengthWords)};
    const auto head = shpReader_.view(record.offset, sf::kRecordHeaderSize);
    if (head.size() < sf::kRecordHeaderSize || record.offset + sf::kRecordHeaderSize + contentLength > dataEnd_)
      return damaged(record);
    record.number = sf::getBigEndian32(&head[0]);
  } else {
    if (offset_ >= dataEnd_) return Step::End;
    record.offset = offset_;
    const auto head = shpReader_.view(offset_, sf::kRecordHeaderSize);
    if (head.size() < sf::kRecordHeaderSize || offset_ + sf::kRecordHeaderSize > dataEnd_) return damaged(record);
    const sf::RecordHeader h = sf::decodeRecordHeader(head.first<sf::kRecordHeaderSize>());
    record.number = h.first;
    if (h.contentLengthWords < 0) return damaged(record);
    contentLength = 2 * std::uint64_t{static_cast<std::uint32_t>(h.contentLengthWords)};
    if (offset_ + sf::kRecordHeaderSize + contentLength > dataEnd_) return damaged(record);
  }
  record.contentLength = contentLength;
  if (withContent && contentLength > 0) {
    record.content = shpReader_.view(record.offset + sf::kRecordHeaderSize, static_cast<std::size_t>(contentLength));
    if (record.content.size() < contentLength) return damaged(record);
  }
  if (index_.kind == IndexVerdict::Kind::Used)
    ++entry_;
  else
    offset_ += sf::kRecordHeaderSize + contentLength;
  ++position_;
  return Step::Record;
}

}  // namespace kv::shapes
