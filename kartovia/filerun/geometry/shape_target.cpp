// The shapefile target built from the intermediate point file: the .shp (the run's target), its
// .shx and the RID table .dbf as the target's companions.

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_io.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"
#include "platform/ui/eventPump.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

namespace {

// The largest file the 32-bit word lengths of the format can describe, in bytes.
constexpr std::uint64_t kLargestFile = 2ull * std::numeric_limits<std::int32_t>::max();

// The plain shape type the point file's type is written as, or 0 for one that is not written.
std::int32_t writtenType(std::int32_t type) {
  switch (type) {
    case 1: case 3: case 5: case 8: case 11: case 13: case 15: case 18: return type;
    case 21: case 23: case 25: case 28: return type - 20;
    default: return 0;
  }
}

void put(std::vector<std::uint8_t>& out, std::size_t at, double v) { sf::putLittleEndianDouble(&out[at], v); }

}  // namespace

bool GeometryFiles::TRANSTEMP2SHAPE(TargetFile& target) {
  const bool threeD = shell::programFlags().threeDMode;
  const std::string& shpName = w_._CDATEINAMEZ;
  const std::vector<std::string> shxNames = sf::companionNames(shpName, "shx");
  const std::vector<std::string> dbfNames = sf::companionNames(shpName, "dbf");
  StagedFile& shp = target.main();
  std::optional<std::string> failure;
  std::vector<std::string> missing;

  // The protocol names the files once they stand, when the run has committed the target.
  std::vector<std::string> written;
  int error = 0;
  StagedFile* shx = shxNames.empty() ? nullptr : target.companion(shxNames.front(), error);
  if (shx)
    written.push_back(text(kTextIndexWritten) + ": " + shxNames.front());
  else if (!shxNames.empty())
    missing.push_back(writeFailure(shxNames.front(), error) + " (" + text(kTextIndexMissing) + ")");
  RidTable table;
  if (StagedFile* dbf = dbfNames.empty() ? nullptr : target.companion(dbfNames.front(), error)) {
    // A table begun in the target and not made whole would go with it: the run fails instead.
    if (!table.start(*dbf, error)) return fail(writeFailure(dbfNames.front(), error));
    written.push_back(text(kTextTableWritten) + ": " + dbfNames.front());
  } else if (!dbfNames.empty()) {
    missing.push_back(writeFailure(dbfNames.front(), error) + " (" + text(kTextIndexMissing) + ")");
  }

  sf::MainHeader header;
  const auto placeholder = sf::encodeMainHeader(header);
  const std::string_view headerBytes(reinterpret_cast<const char*>(placeholder.data()), placeholder.size());
  shp.append(headerBytes);
  if (shx) shx->append(headerBytes);
  std::uint64_t mainPos = sf::kHeaderSize;
  std::uint64_t indexPos = sf::kHeaderSize;

  if (!rewindForBuilder()) return false;
  GroupReader groups(points_, untransformed_);
  PointGroup g;
  bool first = true;
  bool firstWritten = true;
  bool lastHadZ = false;
  std::optional<std::int32_t> fileType;
  Range fx, fy, fz;
  std::vector<std::uint8_t> record;
  while (true) {
    pump();
    if (w_._NLAUFSTATUS == 2) {
      failure = text(kTextAbort);
      break;
    }
    if (!groups.next(g)) {
      if (points_.failed())
        failure = writeFailure(temporaryFileName(), points_.error());
      else if (first)
        failure = text(kTextNoCoordinates);
      break;
    }
    const std::size_t begin = g.firstPart == kLabelPart ? 1 : 0;
    std::int32_t type = writtenType(g.type);
    if (type == 0) {
      failure = "ID " + std::to_string(g.rid) + ": " + text(kTextShapeType);
      break;
    }
    bool z = type > 10;
    if (threeD && !z) {
      z = true;
      type += 10;
      if (first) hint_(text(kTextTargetWithoutZ));
    }
    first = false;
    progress(kTextWritingTarget, g.sequence);
    if (g.untransformed) {
      protocolLine("ID " + std::to_string(g.rid) + ": " + text(kTextFeatureLeftOut));
      continue;
    }
    const std::size_t n = g.vertices.size() > begin ? g.vertices.size() - begin : 0;
    const auto v = [&](std::size_t i) -> const PointGroup::Vertex& { return g.vertices[begin + i]; };
    const std::int32_t base = sf::baseType(type);
    if (base == sf::kPoint && n == 0) continue;  // a point group always holds its point
    std::size_t parts = 0;
    if (base == sf::kPolyLine || base == sf::kPolygon) {
      for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || v(i).part != v(i - 1).part) ++parts;
      parts = std::max<std::size_t>(parts, 1);
    }
    const std::size_t points = base == sf::kPoint ? 1 : n;
    const std::size_t length = sf::contentLength(type, parts, points);
    if (mainPos + sf::kRecordHeaderSize + length > kLargestFile ||
        indexPos + sf::kIndexEntrySize > kLargestFile || points > std::numeric_limits<std::int32_t>::max()) {
      failure = writeFailure(shpName, EFBIG);
      break;
    }
    record.assign(sf::kRecordHeaderSize + length, 0);
    std::uint8_t* c = record.data() + sf::kRecordHeaderSize;
    sf::putBigEndian32(record.data(), g.rid);
    sf::putBigEndian32(record.data() + 4, static_cast<std::int32_t>(length / 2));
    sf::putLittleEndian32(c, type);
    Range rx, ry, rz;
    for (std::size_t i = 0; i < points; ++i) {
      rx.add(v(i).x);
      ry.add(v(i).y);
      if (z) rz.add(v(i).z);
      fx.add(v(i).x);
      fy.add(v(i).y);
    }
    if (z) {
      if (!fz.set) fz.add(firstWritten ? rz.min : 0.0);
      fz.add(rz.min);
      fz.add(rz.max);
    }
    firstWritten = false;
    const std::size_t offset = sf::kRecordHeaderSize;
    std::size_t pointsAt = 0;
    if (base == sf::kPoint) {
      put(record, offset + sf::kPointX, v(0).x);
      put(record, offset + sf::kPointY, v(0).y);
      if (z) put(record, offset + 20, v(0).z);  // M stays 0.0
    } else {
      put(record, offset + sf::kContentBox, rx.min);
      put(record, offset + sf::kContentBox + 8, ry.min);
      put(record, offset + sf::kContentBox + 16, rx.max);
      put(record, offset + sf::kContentBox + 24, ry.max);
      if (base == sf::kMultiPoint) {
        sf::putLittleEndian32(c + sf::kMultiPointCount, static_cast<std::int32_t>(n));
        pointsAt = sf::kMultiPointPoints;
      } else {
        sf::putLittleEndian32(c + sf::kPartCount, static_cast<std::int32_t>(parts));
        sf::putLittleEndian32(c + sf::kPolyPointCount, static_cast<std::int32_t>(n));
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i)
          if (i == 0 || v(i).part != v(i - 1).part)
            sf::putLittleEndian32(c + sf::kPartStarts + 4 * k++, static_cast<std::int32_t>(i));
        pointsAt = sf::polyPointsOffset(parts);
      }
      for (std::size_t i = 0; i < n; ++i) {
        put(record, offset + pointsAt + 16 * i, v(i).x);
        put(record, offset + pointsAt + 16 * i + 8, v(i).y);
      }
      if (z) {
        const std::size_t e = pointsAt + 16 * n;
        put(record, offset + e, rz.set ? rz.min : 0.0);
        put(record, offset + e + 8, rz.set ? rz.max : 0.0);
        for (std::size_t i = 0; i < n; ++i) put(record, offset + e + 16 + 8 * i, v(i).z);
        // The M range and the M values stay 0.
      }
    }
    if (!fileType)
      fileType = type;
    else if (*fileType != type)
      fileType = 0;  // for good: no record is of type 0
    lastHadZ = z;
    shp.append(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    if (shx) {
      std::uint8_t entry[sf::kIndexEntrySize];
      sf::putBigEndian32(entry, static_cast<std::int32_t>(mainPos / 2));
      sf::putBigEndian32(entry + 4, static_cast<std::int32_t>(length / 2));
      shx->append(std::string_view(reinterpret_cast<const char*>(entry), sizeof entry));
    }
    mainPos += record.size();
    indexPos += sf::kIndexEntrySize;
    if (table.open()) table.add(g.rid);
    if (target.failed()) break;
  }

  // The headers, after an error or an abort too.
  header.fileLengthWords = static_cast<std::int32_t>(mainPos / 2);
  header.shapeType = fileType.value_or(0);
  header.box = {fx.min, fy.min, fx.max, fy.max};
  if (lastHadZ) {
    header.zmin = fz.min;
    header.zmax = fz.max;
  }
  auto bytes = sf::encodeMainHeader(header);
  int patchError = 0;
  if (!patchAt(shp, 0, bytes.data(), bytes.size(), patchError) && !failure)
    failure = writeFailure(shpName, patchError);
  if (shx) {
    sf::putBigEndian32(&bytes[sf::kHeaderFileLength], static_cast<std::int32_t>(indexPos / 2));
    if (!patchAt(*shx, 0, bytes.data(), bytes.size(), patchError) && !failure)
      failure = writeFailure(shxNames.front(), patchError);
  }
  if (table.open()) {
    const std::string tableName = table.path();
    if (!table.finish(patchError) && !failure) failure = writeFailure(tableName, patchError);
  }
  if (target.failed() && !failure) failure = writeFailure(shpName, target.error());
  if (failure) return fail(*failure);
  // The .shp stands without the files that could not be made; the run says so.
  for (const std::string& m : missing) {
    host_.FEHLERMELDUNG(m, 16);
    protocolLine(m);
  }
  retireOldCompanions(target, shpName);
  announceWhenCommitted(target, std::move(written));
  return true;
}

}  // namespace kv::filerun::geometry
