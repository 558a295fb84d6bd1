#include "kartovia/filerun/geometry/shape_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <span>

#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_io.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "platform/files/files.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

namespace {

// The largest file the 32-bit word lengths of the format can describe, in bytes.
constexpr std::uint64_t kLargestFile = 2ull * std::numeric_limits<std::int32_t>::max();

// The first existing file among the names of a shapefile's companion ("" when there is none).
std::string existingCompanion(const std::string& shp, std::string_view extension) {
  for (const std::string& name : sf::companionNames(shp, extension))
    if (platform::fileExists(name)) return name;
  return {};
}

// The bytes of `from` into the staged file; false when a read or a write fails.
bool copyInto(const std::string& from, StagedFile& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  bool ok = true;
  char block[64 * 1024];
  while (ok) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = to.append(std::string_view(block, static_cast<std::size_t>(n)));
  }
  ::close(in);
  return ok;
}

std::string_view bytesOf(const std::vector<std::uint8_t>& v) {
  return {reinterpret_cast<const char*>(v.data()), v.size()};
}

}  // namespace

ShapeCopyResult copyShapefile(const ShapeCopy& copy, TargetFile& target, ShapeCopyHost& host) {
  ShapeCopyResult result;
  std::optional<std::string>& failure = result.failure;
  const auto text = [&host](int n) { return host.text(n); };
  StagedFile& shp = target.main();
  int error = 0;
  const auto fileError = [&error](const std::string& name) { return name + ": " + systemErrorText(error); };

  // The table: the source's is copied with the companions; without one a RID table is made.
  const std::string sourceTable = existingCompanion(copy.sourceName, "dbf");
  RidTable table;
  if (sourceTable.empty()) {
    const std::string name = sf::companionNames(copy.targetName, "dbf").front();
    if (StagedFile* dbf = target.companion(name, error)) {
      if (!table.start(*dbf, error)) {
        failure = fileError(name);
        return result;
      }
      result.written.push_back(text(kTextTableWritten) + ": " + name);
    } else {
      result.missing.push_back(fileError(name) + " (" + text(kTextIndexMissing) + ")");
    }
  }
  ShapeSource source(copy.source, copy.sourceName);
  shapes::RecordWalk walk(source.shp, source.shx, source.fileLength);
  const std::string shxName = sf::companionNames(copy.targetName, "shx").front();
  StagedFile* shx = target.companion(shxName, error);
  if (shx)
    result.written.push_back(text(kTextIndexWritten) + ": " + shxName);
  else
    result.missing.push_back(fileError(shxName) + " (" + text(kTextIndexMissing) + ")");

  std::array<std::uint8_t, sf::kHeaderSize> header = source.header;
  if (source.headerFault != 0) {
    failure = text(source.headerFault);
    return result;
  }
  if (const std::string line = indexLine(walk.index(), source.shxName, text); !line.empty())
    result.notes.push_back(line);
  const std::string_view headerBytes(reinterpret_cast<const char*>(header.data()), header.size());
  shp.append(headerBytes);
  if (shx) shx->append(headerBytes);

  std::uint64_t targetPos = sf::kHeaderSize, indexPos = sf::kHeaderSize;
  Range fileX, fileY, fileZ;
  bool fileBoxSet = false;
  bool lastHadZ = false;
  std::vector<std::uint8_t> record;
  shapes::RecordWalk::Record read;
  while (!failure) {
    if (host.stopRequested()) {
      failure = text(kTextAbort);
      break;
    }
    if (!nextSourceRecord(walk, read, copy.sourceName, text, failure)) break;
    const std::int32_t number = read.number;
    // A record without contents is written as a null record.
    record.assign(sf::kRecordHeaderSize + std::max<std::size_t>(read.content.size(), 4), 0);
    std::copy(read.content.begin(), read.content.end(), record.begin() + sf::kRecordHeaderSize);
    std::span<std::uint8_t> content(record.data() + sf::kRecordHeaderSize, record.size() - sf::kRecordHeaderSize);
    sf::RecordLayout layout;
    const sf::LayoutCheck check = sf::describeRecord(content, layout);
    if (check != sf::LayoutCheck::Ok) {
      failure = recordFailure(number, check == sf::LayoutCheck::UnknownType ? kTextShapeType : kTextDamaged, text);
      break;
    }
    const std::int32_t type = layout.type;
    const bool z = type >= 11 && type <= 18;
    lastHadZ = z;
    if (result.points == 0 && copy.threeD && !z && type != 0) host.hint(text(kTextSourceWithoutZ));
    Range rx, ry, rz;
    for (std::uint32_t i = 0; i < layout.points; ++i) {
      if (host.stopRequested()) {
        failure = text(kTextAbort);
        break;
      }
      const std::size_t at = layout.pointsAt + 16 * std::size_t{i};
      const std::size_t zAt = layout.zValuesAt + 8 * std::size_t{i};
      ShapePoint from{sf::getLittleEndianDouble(&content[at]), sf::getLittleEndianDouble(&content[at + 8]),
                      z ? sf::getLittleEndianDouble(&content[zAt]) : 0.0};
      ShapePoint to;
      std::string refused;
      if (!host.transform(z, from, to, refused)) {
        failure = refused;
        break;
      }
      ++result.points;
      rx.add(to.x);
      ry.add(to.y);
      if (z) rz.add(to.z);
      sf::putLittleEndianDouble(&content[at], to.x);
      sf::putLittleEndianDouble(&content[at + 8], to.y);
      if (z) sf::putLittleEndianDouble(&content[zAt], to.z);
      result.lastSource = from;
      result.lastTarget = to;
      host.transformed(result.points, from, to);
    }
    if (failure) break;  // the record with the refused point is not written
    if (rx.set) {
      if (layout.box) {
        sf::putLittleEndianDouble(&content[sf::kContentBox], rx.min);
        sf::putLittleEndianDouble(&content[sf::kContentBox + 8], ry.min);
        sf::putLittleEndianDouble(&content[sf::kContentBox + 16], rx.max);
        sf::putLittleEndianDouble(&content[sf::kContentBox + 24], ry.max);
      }
      if (z && layout.zRangeAt > 0) {
        sf::putLittleEndianDouble(&content[layout.zRangeAt], rz.min);
        sf::putLittleEndianDouble(&content[layout.zRangeAt + 8], rz.max);
      }
      if (!fileBoxSet && z) fileZ.add(rz.min);
      if (!fileBoxSet && !z) fileZ.add(0.0);
      fileBoxSet = true;
      fileX.add(rx.min), fileX.add(rx.max), fileY.add(ry.min), fileY.add(ry.max);
      if (z) fileZ.add(rz.min), fileZ.add(rz.max);
    }
    if (targetPos + record.size() > kLargestFile) {
      failure = copy.targetName + ": " + systemErrorText(EFBIG);
      break;
    }
    sf::putBigEndian32(record.data(), number);
    sf::putBigEndian32(record.data() + 4, static_cast<std::int32_t>(content.size() / 2));
    shp.append(bytesOf(record));
    if (shx) {
      std::uint8_t entry[sf::kIndexEntrySize];
      sf::putBigEndian32(entry, static_cast<std::int32_t>(targetPos / 2));
      sf::putBigEndian32(entry + 4, static_cast<std::int32_t>(content.size() / 2));
      shx->append(std::string_view(reinterpret_cast<const char*>(entry), sizeof entry));
      indexPos += sizeof entry;
    }
    targetPos += record.size();
    ++result.records;
    // A row that cannot be written fails the table's finish, with the system's error.
    if (table.open()) table.add(number);
    if (target.failed()) failure = copy.targetName + ": " + systemErrorText(target.error());
  }
  if (failure) return result;

  // The headers: the file box, the Z range of a Z file, the lengths.
  if (fileBoxSet) {
    sf::putLittleEndianDouble(&header[sf::kHeaderXmin], fileX.min);
    sf::putLittleEndianDouble(&header[sf::kHeaderYmin], fileY.min);
    sf::putLittleEndianDouble(&header[sf::kHeaderXmax], fileX.max);
    sf::putLittleEndianDouble(&header[sf::kHeaderYmax], fileY.max);
    if (lastHadZ) {
      sf::putLittleEndianDouble(&header[sf::kHeaderZmin], fileZ.min);
      sf::putLittleEndianDouble(&header[sf::kHeaderZmax], fileZ.max);
    }
  }
  sf::putBigEndian32(&header[sf::kHeaderFileLength], static_cast<std::int32_t>(targetPos / 2));
  if (!patchAt(shp, 0, header.data(), header.size(), error)) {
    failure = fileError(copy.targetName);
    return result;
  }
  if (shx) {
    sf::putBigEndian32(&header[sf::kHeaderFileLength], static_cast<std::int32_t>(indexPos / 2));
    if (!patchAt(*shx, 0, header.data(), header.size(), error)) {
      failure = fileError(shxName);
      return result;
    }
  }
  if (table.open()) {
    const std::string name = table.path();
    if (!table.finish(error)) {
      failure = fileError(name);
      return result;
    }
  }

  // The source's own companions that still describe the target; a code-page file goes with the
  // table it describes.
  for (const CompanionKind& kind : kCompanionKinds) {
    const std::string from = existingCompanion(copy.sourceName, kind.extension);
    if (from.empty() || kind.use == CompanionUse::Index) continue;
    if (kind.use == CompanionUse::CodePage && sourceTable.empty()) continue;
    if (kind.use == CompanionUse::SpatialIndex) {
      result.notes.push_back(from + ": " + text(kTextSpatialIndexLeftOut));
      continue;
    }
    if (kind.use == CompanionUse::System && !copy.sameSystem) {
      result.notes.push_back(from + ": " + text(kTextSystemFileLeftOut));
      continue;
    }
    const std::string to = sf::companionNames(copy.targetName, kind.extension).front();
    StagedFile* file = target.companion(to, error);
    if (!file || !copyInto(from, *file)) {
      failure = from + ": " + text(kTextCopyFailed);
      return result;
    }
    result.written.push_back(from + " --> " + to);
  }
  retireOldCompanions(target, copy.targetName);
  return result;
}

}  // namespace kv::filerun::geometry
