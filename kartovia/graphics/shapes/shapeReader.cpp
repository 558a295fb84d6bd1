#include "kartovia/graphics/shapes/shapeReader.h"

#include <cmath>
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
  // The index is built at its final size where the number of records is known beforehand, so
  // that the pass never holds a second, growing copy of it.
  std::vector<IndexEntry> work;
  try {
    work.reserve(countRecords(shx));
  } catch (const std::exception&) {
    // Grown as needed instead.
  }
  RecordWalk walk(file_, shx, fileLength_);
  indexVerdict_ = walk.index();
  RecordWalk::Record record;
  for (RecordWalk::Step step; (step = walk.next(record)) != RecordWalk::Step::End;) {
    if (step == RecordWalk::Step::Damaged) return false;
    const std::uint64_t contentBytes = record.contentLength;
    IndexEntry entry;
    if (contentBytes > 0) {
      entry.recordId = record.number;
      entry.colour = kNoColour;
    }
    if (contentBytes >= 4) {
      const auto content = record.content;
      const RecordKind kind = recordKind(sf::getLittleEndian32(content.data()));
      if (kind.indexType != 0 && contentBytes >= kind.skip) {
        const auto data = content.subspan(kind.skip);
        if (pointDataSound(kind.indexType, data)) {
          entry.type = kind.indexType;
          entry.dataOffset = record.offset + sf::kRecordHeaderSize + kind.skip;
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
          if (visitor) visitor(record.position, entry, data);
        }
      }
    }
    try {
      work.push_back(entry);
    } catch (const std::bad_alloc&) {
      return false;
    }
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

std::size_t ShapeFileReader::countRecords(const ReadOnlyFile& shx) {
  // The records as the pass meets them, their headers only.
  RecordWalk walk(file_, shx, fileLength_);
  if (walk.index().kind == IndexVerdict::Kind::Used) return static_cast<std::size_t>(walk.index().entries);
  std::size_t count = 0;
  RecordWalk::Record record;
  while (walk.next(record, false) == RecordWalk::Step::Record) ++count;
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
