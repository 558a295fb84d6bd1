#include "kartovia/graphics/shapes/shapeReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace kv::shapes {

namespace sf = kv::shapefile;

RecordKind recordKind(std::int32_t shapeType) {
  const std::int32_t type = sf::baseType(shapeType);
  switch (type) {
    case sf::kPoint: return {type, 4};
    case sf::kNullShape: return {0, 0};
    default: return {type, 36};
  }
}

// ---- point data ------------------------------------------------------------------------------

std::optional<PartLayout> PartLayout::of(std::int32_t indexType, std::span<const std::uint8_t> data) {
  if (indexType != sf::kPolyLine && indexType != sf::kPolygon && indexType != sf::kMultiPatch) return std::nullopt;
  if (data.size() < 8) return std::nullopt;
  const std::int32_t p = sf::getLittleEndian32(&data[0]);
  const std::int32_t n = sf::getLittleEndian32(&data[4]);
  if (p < 0 || n < 0) return std::nullopt;
  const std::uint64_t parts = static_cast<std::uint64_t>(p), points = static_cast<std::uint64_t>(n);
  const std::uint64_t perPart = indexType == sf::kMultiPatch ? 8 : 4;
  const std::uint64_t needed = 8 + perPart * parts + 16 * points;
  if (needed > data.size()) return std::nullopt;
  PartLayout layout;
  layout.data_ = data.data();
  layout.parts_ = static_cast<std::uint32_t>(p);
  layout.points_ = static_cast<std::uint32_t>(n);
  layout.typesAt_ = static_cast<std::size_t>(8 + 4 * parts);
  layout.pointsAt_ = static_cast<std::size_t>(8 + perPart * parts);
  std::int64_t previous = 0;
  for (std::uint32_t k = 0; k < layout.parts_; ++k) {
    const std::int64_t s = sf::getLittleEndian32(&data[8 + 4 * static_cast<std::size_t>(k)]);
    if (s < previous || s > n) return std::nullopt;
    previous = s;
  }
  return layout;
}

std::uint32_t PartLayout::start(std::uint32_t k) const {
  return static_cast<std::uint32_t>(sf::getLittleEndian32(data_ + 8 + 4 * static_cast<std::size_t>(k)));
}

std::uint32_t PartLayout::partPoints(std::uint32_t k) const {
  if (k >= parts_) return 0;
  if (parts_ == 1) return points_;
  const std::uint32_t end = k + 1 < parts_ ? start(k + 1) : points_;
  return end - start(k);
}

std::int32_t PartLayout::partType(std::uint32_t k) const {
  return k < parts_ ? sf::getLittleEndian32(data_ + typesAt_ + 4 * static_cast<std::size_t>(k)) : 0;
}

double PartLayout::x(std::uint32_t i) const { return sf::getLittleEndianDouble(data_ + pointsAt_ + 16 * std::size_t{i}); }
double PartLayout::y(std::uint32_t i) const {
  return sf::getLittleEndianDouble(data_ + pointsAt_ + 16 * std::size_t{i} + 8);
}

std::optional<std::uint32_t> multiPointCount(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return std::nullopt;
  const std::int32_t n = sf::getLittleEndian32(&data[0]);
  if (n < 0 || 4 + 16 * static_cast<std::uint64_t>(n) > data.size()) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

bool pointDataSound(std::int32_t indexType, std::span<const std::uint8_t> data) {
  switch (indexType) {
    case sf::kPoint: return data.size() >= 16;
    case sf::kMultiPoint: return multiPointCount(data).has_value();
    case sf::kPolyLine:
    case sf::kPolygon:
    case sf::kMultiPatch: return PartLayout::of(indexType, data).has_value();
    default: return false;
  }
}

bool decodePointData(std::int32_t indexType, std::span<const std::uint8_t> data,
                     std::vector<std::vector<Vertex>>& parts) {
  parts.clear();
  if (indexType == sf::kPoint) {
    if (data.size() < 16) return false;
    parts.push_back({{sf::getLittleEndianDouble(&data[0]), sf::getLittleEndianDouble(&data[8])}});
    return true;
  }
  if (indexType == sf::kMultiPoint) {
    const auto n = multiPointCount(data);
    if (!n) return false;
    std::vector<Vertex> points;
    points.reserve(*n);
    for (std::size_t i = 0; i < *n; ++i)
      points.push_back({sf::getLittleEndianDouble(&data[4 + 16 * i]), sf::getLittleEndianDouble(&data[12 + 16 * i])});
    parts.push_back(std::move(points));
    return true;
  }
  const auto layout = PartLayout::of(indexType, data);
  if (!layout) return false;
  std::uint32_t at = 0;
  for (std::uint32_t k = 0; k < layout->parts(); ++k) {
    std::vector<Vertex> part;
    const std::uint32_t count = layout->partPoints(k);
    part.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i, ++at) part.push_back({layout->x(at), layout->y(at)});
    parts.push_back(std::move(part));
  }
  return true;
}

// ---- files -----------------------------------------------------------------------------------

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  struct stat st {};
  // A folder opens but is no file.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) close();
}

ReadOnlyFile::~ReadOnlyFile() { close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void ReadOnlyFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::uint64_t ReadOnlyFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t n) const {
  if (fd_ < 0 || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  std::size_t done = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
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
    windowLength_ = file_.readAt(offset, window_.data(), want);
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
  const std::size_t got = file_.readAt(offset, large_.data(), wanted);
  return {large_.data(), got};
}

// ---- the reader ------------------------------------------------------------------------------

ShapeFileReader::ShapeFileReader(std::string path) : path_(std::move(path)), file_(path_), reader_(file_) {}

bool ShapeFileReader::readHeader() {
  if (!file_.isOpen()) return false;
  std::array<std::uint8_t, sf::kHeaderSize> bytes{};
  if (file_.readAt(0, bytes.data(), bytes.size()) < bytes.size()) return false;
  const sf::MainHeader h = sf::decodeMainHeader(bytes);
  if (h.fileCode != sf::kFileCode) return false;
  headerRead_ = true;
  fileLength_ = 2 * std::uint64_t{static_cast<std::uint32_t>(h.fileLengthWords)};
  shapeType_ = h.shapeType;
  fileBox_ = h.box;
  return fileBox_.xmin < fileBox_.xmax && fileBox_.ymin < fileBox_.ymax;
}

bool ShapeFileReader::buildIndex(const RecordVisitor& visitor) {
  entries_.clear();
  indexed_ = false;
  if (!file_.isOpen()) return false;
  reader_.reset();
  // The pass runs up to the header's file length.
  if (!headerRead_) readHeader();

  ReadOnlyFile shx;
  for (const std::string& name : sf::companionNames(path_, "shx")) {
    shx = ReadOnlyFile(name);
    if (shx.isOpen()) break;
  }
  ChunkReader shxReader(shx, 64 * 1024);
  std::uint64_t shxOffset = sf::kHeaderSize;
  // The .shx's own file length bounds its entries where it names one (as the other readers of the
  // format take it); beyond that its physical end does.
  std::uint64_t shxEnd = std::numeric_limits<std::uint64_t>::max();
  if (shx.isOpen()) {
    const auto head = shxReader.view(0, sf::kHeaderSize);
    if (head.size() == sf::kHeaderSize) {
      const std::uint64_t declared =
          2 * std::uint64_t{static_cast<std::uint32_t>(sf::getBigEndian32(&head[sf::kHeaderFileLength]))};
      if (declared >= sf::kHeaderSize) shxEnd = declared;
    }
  }

  // The index is built at its final size where the number of records is known beforehand, so
  // that the pass never holds a second, growing copy of it.
  std::vector<IndexEntry> work;
  std::size_t expected = 0;
  if (shx.isOpen()) {
    const std::uint64_t end = std::min(shxEnd, shx.size());
    expected = end > sf::kHeaderSize ? static_cast<std::size_t>((end - sf::kHeaderSize) / sf::kIndexEntrySize) : 0;
  } else {
    expected = countRecords();
  }
  try {
    work.reserve(expected);
  } catch (const std::exception&) {
    // Grown as needed instead.
  }
  const std::uint64_t lengthWords = fileLength_ / 2;
  std::uint64_t offset = sf::kHeaderSize;
  for (;;) {
    std::int32_t shxWords = 0;
    if (shx.isOpen()) {
      if (shxOffset + sf::kIndexEntrySize > shxEnd) break;
      const auto e = shxReader.view(shxOffset, sf::kIndexEntrySize);
      if (e.size() < sf::kIndexEntrySize) break;
      shxOffset += sf::kIndexEntrySize;
      const sf::RecordHeader entry = sf::decodeRecordHeader(e.first<sf::kIndexEntrySize>());
      offset = 2 * std::uint64_t{static_cast<std::uint32_t>(entry.first)};
      shxWords = entry.contentLengthWords;
    }
    if (offset >= fileLength_) break;
    const auto head = reader_.view(offset, sf::kRecordHeaderSize);
    if (head.empty()) break;
    if (head.size() < sf::kRecordHeaderSize) return false;
    const sf::RecordHeader record = sf::decodeRecordHeader(head.first<sf::kRecordHeaderSize>());
    offset += sf::kRecordHeaderSize;

    // The content length: the .shx's when it differs and fits, else the record header's when it
    // fits; a record that runs past the file length fails the pass.
    auto fits = [&](std::int32_t words) { return words >= 0 && offset / 2 + std::uint64_t(words) <= lengthWords; };
    std::int32_t words;
    if (shx.isOpen() && shxWords != record.contentLengthWords && fits(shxWords)) {
      words = shxWords;
    } else if (fits(record.contentLengthWords)) {
      words = record.contentLengthWords;
    } else {
      return false;
    }
    const std::uint64_t contentBytes = 2 * std::uint64_t{static_cast<std::uint32_t>(words)};

    IndexEntry entry;
    if (contentBytes > 0) {
      entry.recordId = record.first;
      entry.colour = kNoColour;
    }
    if (contentBytes >= 4) {
      const auto content = reader_.view(offset, static_cast<std::size_t>(contentBytes));
      if (content.size() < contentBytes) return false;
      const RecordKind kind = recordKind(sf::getLittleEndian32(content.data()));
      if (kind.indexType != 0 && contentBytes >= kind.skip) {
        const auto data = content.subspan(kind.skip);
        if (pointDataSound(kind.indexType, data)) {
          entry.type = kind.indexType;
          entry.dataOffset = offset + kind.skip;
          entry.dataLength = static_cast<std::uint32_t>(data.size());
          if (kind.indexType == sf::kPoint) {
            entry.xmin = entry.xmax = sf::getLittleEndianDouble(&data[0]);
            entry.ymin = entry.ymax = sf::getLittleEndianDouble(&data[8]);
          } else {
            entry.xmin = sf::getLittleEndianDouble(&content[sf::kContentBox]);
            entry.ymin = sf::getLittleEndianDouble(&content[sf::kContentBox + 8]);
            entry.xmax = sf::getLittleEndianDouble(&content[sf::kContentBox + 16]);
            entry.ymax = sf::getLittleEndianDouble(&content[sf::kContentBox + 24]);
          }
          if (visitor) visitor(static_cast<std::uint32_t>(work.size() + 1), entry, data);
        }
      }
    }
    try {
      work.push_back(entry);
    } catch (const std::bad_alloc&) {
      return false;
    }
    offset += contentBytes;
  }

  // The index keeps exactly the entries of the file.
  if (work.capacity() == work.size()) {
    entries_ = std::move(work);
  } else {
    try {
      entries_ = std::vector<IndexEntry>(work.begin(), work.end());
    } catch (const std::bad_alloc&) {
      entries_ = std::move(work);
    }
  }
  indexed_ = true;
  return true;
}

std::size_t ShapeFileReader::countRecords() {
  // The record headers one after another, as the pass without a .shx follows them.
  std::size_t count = 0;
  std::uint64_t offset = sf::kHeaderSize;
  while (offset < fileLength_) {
    const auto head = reader_.view(offset, sf::kRecordHeaderSize);
    if (head.size() < sf::kRecordHeaderSize) break;
    const std::int32_t words = sf::getBigEndian32(&head[4]);
    if (words < 0) break;
    ++count;
    offset += sf::kRecordHeaderSize + 2 * std::uint64_t{static_cast<std::uint32_t>(words)};
  }
  return count;
}

bool ShapeFileReader::ensureIndex() {
  if (!file_.isOpen()) return false;
  return indexed_ || buildIndex(queryVisitor_);
}

std::optional<std::span<const std::uint8_t>> ShapeFileReader::pointData(const IndexEntry& entry) {
  const auto data = reader_.view(entry.dataOffset, entry.dataLength);
  if (data.size() < entry.dataLength) return std::nullopt;
  return data;
}

RecordAnswer ShapeFileReader::answer(std::uint32_t position, bool coordinates) {
  const IndexEntry& e = entries_[position - 1];
  RecordAnswer a;
  a.recordId = e.recordId;
  a.position = position;
  a.type = e.type;
  if (e.type == 0) return a;
  if (!coordinates) {
    a.box = sf::Box{e.xmin, e.ymin, e.xmax, e.ymax};
    return a;
  }
  std::vector<std::vector<Vertex>> parts;
  const auto data = pointData(e);
  if (!data || !decodePointData(e.type, *data, parts)) return RecordAnswer{};
  a.parts = std::move(parts);
  return a;
}

RecordAnswer ShapeFileReader::boxAt(std::int64_t position) {
  if (!ensureIndex() || position < 1 || position > static_cast<std::int64_t>(entries_.size())) return {};
  return answer(static_cast<std::uint32_t>(position), false);
}

RecordAnswer ShapeFileReader::coordinatesAt(std::int64_t position) {
  if (!ensureIndex() || position < 1 || position > static_cast<std::int64_t>(entries_.size())) return {};
  return answer(static_cast<std::uint32_t>(position), true);
}

RecordAnswer ShapeFileReader::boxOf(std::int32_t recordId) {
  if (!ensureIndex()) return {};
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].recordId == recordId) return answer(static_cast<std::uint32_t>(i + 1), false);
  return {};
}

RecordAnswer ShapeFileReader::coordinatesOf(std::int32_t recordId) {
  if (!ensureIndex()) return {};
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].recordId == recordId) return answer(static_cast<std::uint32_t>(i + 1), true);
  return {};
}

bool ShapeFileReader::fileBoxQuery(std::uint32_t& count, sf::Box& box) {
  count = 0;
  if (!ensureIndex()) return false;
  count = recordCount();
  box = fileBox_;
  return true;
}

}  // namespace kv::shapes

namespace kv {

bool GETSHAPESIZE(const std::string& path, double& width, double& height) {
  width = 0.0;
  height = 0.0;
  const shapes::ReadOnlyFile file(path);
  std::array<std::uint8_t, shapefile::kHeaderSize> bytes{};
  if (!file.isOpen() || file.readAt(0, bytes.data(), bytes.size()) < bytes.size()) return false;
  if (GCHBIGENDTOL(std::string_view(reinterpret_cast<const char*>(bytes.data()), 4)) != shapefile::kFileCode)
    return false;
  const shapefile::MainHeader h = shapefile::decodeMainHeader(bytes);
  width = h.box.xmax - h.box.xmin;
  height = h.box.ymax - h.box.ymin;
  // A box that is not a number has no size.
  if (!std::isfinite(width) || !std::isfinite(height)) {
    width = 0.0;
    height = 0.0;
  }
  return width != 0.0 && height != 0.0;
}

std::int32_t GCHBIGENDTOL(std::string_view bytes) {
  std::uint8_t b[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) b[i] = static_cast<std::uint8_t>(bytes[i]);
  return shapefile::getBigEndian32(b);
}

}  // namespace kv
