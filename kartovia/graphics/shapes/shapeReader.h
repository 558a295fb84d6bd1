// The reading half of the shapefile display: one .shp file (with its .shx beside it when there is
// one), its main header, the record index that one pass over the file builds, and the queries
// that the index answers. Plain C++ (library kv_shape_reader); SHAPEFILE (shapeFile.h) draws on
// it.
//
// The index holds one 56-byte entry per record in file order: record ID, index type (0 null, 1
// point, 3 polyline, 5 polygon, 8 multipoint, 31 multipatch; Z and M variants map to their plain
// type), the offset and length of the record's point data (the contents after the shape type,
// and after the box for all but points), the record box and a colour slot for the drawing. The
// pass reads each record once; later drawings and queries seek straight to the point data.
//
// The pass takes the records through the program's one record walk (shapeRecords.h): from the
// .shx where it fits the .shp, else one after another up to the file length of the header.
//
// Nothing read from the file is trusted: a record whose counts, part starts or part types need
// more bytes than it holds, or whose part starts decrease or pass its point count, is indexed as
// a null record; the decoders check again. A record that runs past the file length of the header,
// a short record header or a short content read fails the whole pass, which then builds no index
// (the next use runs it again). The index grows as needed; only a failed allocation fails it.
#pragma once

#include "kartovia/graphics/shapes/shapeRecords.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::shapes {

inline constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;

struct IndexEntry {
  std::int32_t recordId = 0;
  std::int32_t type = 0;
  std::uint64_t dataOffset = 0;
  std::uint32_t dataLength = 0;
  std::uint32_t colour = 0;  // RGB when record colours are on; kNoColour when unset
  double xmin = 0.0;
  double ymin = 0.0;
  double xmax = 0.0;
  double ymax = 0.0;
};
static_assert(sizeof(IndexEntry) == 56, "an index entry is 56 bytes");

// The index type of a record's shape type and the bytes before its point data.
struct RecordKind {
  std::int32_t indexType = 0;
  std::uint32_t skip = 0;
};
RecordKind recordKind(std::int32_t shapeType);

// The part structure of the point data of a polyline, polygon or multipatch record: P parts, N
// points, the part starts and (multipatch) the part types, checked against the data. Nothing
// when the data cannot hold what its counts promise, a count is negative, or the part starts
// decrease, begin below 0 or pass N.
class PartLayout {
 public:
  static std::optional<PartLayout> of(std::int32_t indexType, std::span<const std::uint8_t> data);
  std::uint32_t parts() const { return parts_; }
  std::uint32_t points() const { return points_; }
  // Points of part k: the next start minus its own, the last part N minus its start; a single
  // part has all N points. The parts take the points one after another from the first.
  std::uint32_t partPoints(std::uint32_t k) const;
  // The part type of part k (multipatches only).
  std::int32_t partType(std::uint32_t k) const;
  // Point i (0-based) of the record.
  double x(std::uint32_t i) const;
  double y(std::uint32_t i) const;

 private:
  std::uint32_t start(std::uint32_t k) const;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t parts_ = 0;
  std::uint32_t points_ = 0;
  std::size_t pointsAt_ = 0;
  std::size_t typesAt_ = 0;
};

// The point count of a multipoint record's point data, checked: nothing when the data does not
// hold that many points.
std::optional<std::uint32_t> multiPointCount(std::span<const std::uint8_t> data);

// Whether the point data of a record of this index type is complete (null records never are).
bool pointDataSound(std::int32_t indexType, std::span<const std::uint8_t> data);

struct Vertex {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

// Decoded coordinates: a point is one part of one vertex, a multipoint one part of its points,
// the others one list per part in part order. False for data that is not sound.
bool decodePointData(std::int32_t indexType, std::span<const std::uint8_t> data,
                     std::vector<std::vector<Vertex>>& parts);

// One record as a query gives it. On failure the ID or position is 0, the type -1 and nothing
// else is set; a null record has its ID, position and type 0 and no box or coordinates.
struct RecordAnswer {
  std::int32_t recordId = 0;
  std::uint32_t position = 0;
  std::int32_t type = -1;
  std::optional<shapefile::Box> box;
  std::optional<std::vector<std::vector<Vertex>>> parts;
};

class ShapeFileReader {
 public:
  // What the pass does with each record that is not null, before its entry is stored: it may set
  // the entry's colour and draw the record from its point data (valid during the call only).
  using RecordVisitor =
      std::function<void(std::uint32_t position, IndexEntry& entry, std::span<const std::uint8_t> data)>;

  // Opens the path (the file stays open until the reader goes).
  explicit ShapeFileReader(std::string path);
  ShapeFileReader(const ShapeFileReader&) = delete;
  ShapeFileReader& operator=(const ShapeFileReader&) = delete;

  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return path_; }

  // Reads the main header: true when it is 100 bytes long, carries the file code and a box with
  // width and height (Xmin < Xmax, Ymin < Ymax). Sets file length, shape type and box either way
  // as far as read.
  bool readHeader();
  std::uint64_t fileLength() const { return fileLength_; }
  std::int32_t shapeType() const { return shapeType_; }
  const shapefile::Box& fileBox() const { return fileBox_; }

  // The index pass up to the header's file length (the header is read first when it was not);
  // `visitor` (may be empty) sees every record that is not null. Replaces an earlier index. False
  // on a failure: no index then.
  bool buildIndex(const RecordVisitor& visitor);
  // Runs the pass (with the visitor set by setQueryVisitor) unless the index exists; false when
  // the file is not open or the pass fails.
  bool ensureIndex();
  void setQueryVisitor(RecordVisitor visitor) { queryVisitor_ = std::move(visitor); }
  bool indexed() const { return indexed_; }
  // What the last pass made of the .shx.
  const IndexVerdict& indexVerdict() const { return indexVerdict_; }
  std::uint32_t recordCount() const { return static_cast<std::uint32_t>(entries_.size()); }
  std::span<IndexEntry> entries() { return entries_; }
  std::span<const IndexEntry> entries() const { return entries_; }
  // Bytes the index occupies.
  std::size_t indexBytes() const { return entries_.capacity() * sizeof(IndexEntry); }

  // The point data of an entry, read with one seek; nothing on a short read. Valid until the next
  // read through the reader.
  std::optional<std::span<const std::uint8_t>> pointData(const IndexEntry& entry);

  // The queries (each makes sure that the index exists first).
  RecordAnswer boxAt(std::int64_t position);
  RecordAnswer coordinatesAt(std::int64_t position);
  RecordAnswer boxOf(std::int32_t recordId);
  RecordAnswer coordinatesOf(std::int32_t recordId);
  // The record count and the header's box; false (count 0) when there is no index.
  bool fileBoxQuery(std::uint32_t& count, shapefile::Box& box);

 private:
  RecordAnswer answer(std::uint32_t position, bool coordinates);
  // The number of records a pass meets (to size the index beforehand).
  std::size_t countRecords(const ReadOnlyFile& shx);

  std::string path_;
  ReadOnlyFile file_;
  ChunkReader reader_;
  std::uint64_t fileLength_ = 0;
  std::int32_t shapeType_ = 0;
  shapefile::Box fileBox_;
  std::vector<IndexEntry> entries_;
  bool headerRead_ = false;
  bool indexed_ = false;
  IndexVerdict indexVerdict_;
  RecordVisitor queryVisitor_;
};

}  // namespace kv::shapes

namespace kv {

// The width (Xmax - Xmin) and height (Ymax - Ymin) of the box in a shapefile's header, without
// opening it as a shapefile: 0 and 0 when the file cannot be read, is shorter than 100 bytes or
// does not start with the file code, or when either is not a finite number. True only when both
// are non-zero.
bool GETSHAPESIZE(const std::string& path, double& width, double& height);

// Four bytes read as a big-endian signed 32-bit integer (missing bytes count as 0).
std::int32_t GCHBIGENDTOL(std::string_view bytes);

}  // namespace kv
