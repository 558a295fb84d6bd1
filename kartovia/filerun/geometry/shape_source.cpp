// A shapefile source into the intermediate point file: one record per point, with the record
// number, shape type, part and sequence of its shapefile record.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_io.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

namespace {

// Opens the first existing companion of a shapefile: its descriptor and name, or -1.
int openCompanion(const std::string& shp, std::string_view extension, std::string& name) {
  for (const std::string& candidate : sf::companionNames(shp, extension)) {
    const int fd = ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      name = candidate;
      return fd;
    }
  }
  return -1;
}

}  // namespace

bool GeometryFiles::TRANSSHAPE2TEMP() {
  const bool threeD = shell::programFlags().threeDMode;
  std::string indexName;
  const int indexFd = openCompanion(w_._CDATEINAMEQ, "shx", indexName);
  if (indexFd >= 0) protocolLine(text(kTextIndexRead) + ": " + indexName);
  BlockReader shp(w_._PDATEIQ);
  BlockReader shx(indexFd);
  std::uint64_t indexPos = sf::kHeaderSize;
  const std::uint64_t indexEnd = indexLength(shx);

  std::optional<std::string> failure;
  const auto damaged = [&](std::int64_t record) {
    return text(kTextPoint) + " " + std::to_string(record) + ": " + text(kTextDamaged);
  };
  std::uint8_t header[sf::kHeaderSize];
  std::uint64_t dataEnd = 0;
  if (shp.read(0, header, sf::kHeaderSize) < sf::kHeaderSize) {
    failure = text(kTextDamaged);
  } else if (sf::getBigEndian32(&header[sf::kHeaderFileCode]) != sf::kFileCode) {
    failure = text(kTextNoShapeFileCode);
  } else {
    dataEnd = 2ull * static_cast<std::uint32_t>(sf::getBigEndian32(&header[sf::kHeaderFileLength]));
    // A length beyond the file's end cannot be read either: nothing larger is ever allocated.
    dataEnd = std::min(dataEnd, fileSize(w_._PDATEIQ));
  }

  std::uint64_t position = sf::kHeaderSize;
  std::int32_t recordCount = 0;
  std::int64_t pointsWritten = 0;
  std::vector<std::uint8_t> content;
  while (!failure) {
    // Not more often than about once a millisecond: a file of single points would otherwise
    // spend most of its time in the event pump.
    pumpFeature();
    if (w_._NLAUFSTATUS == 2) {
      failure = text(kTextAbort);
      break;
    }
    std::int32_t indexLength = -1;
    bool useIndexLength = false;
    if (indexFd >= 0) {
      std::uint8_t entry[sf::kIndexEntrySize];
      // The entries the index's header names; an index cut inside an entry ends there.
      if (indexPos + sizeof entry > indexEnd || shx.read(indexPos, entry, sizeof entry) < sizeof entry) break;
      indexPos += sizeof entry;
      position = 2ull * static_cast<std::uint32_t>(sf::getBigEndian32(&entry[0]));
      indexLength = sf::getBigEndian32(&entry[4]);
      useIndexLength = true;
    }
    if (position >= dataEnd) break;
    std::uint8_t recordHeader[sf::kRecordHeaderSize];
    const std::size_t got = shp.read(position, recordHeader, sizeof recordHeader);
    if (got == 0) break;
    if (got < sizeof recordHeader) {
      failure = damaged(recordCount + 1);
      break;
    }
    position += sizeof recordHeader;
    const std::int32_t number = sf::getBigEndian32(&recordHeader[0]);
    const std::int32_t headerLength = sf::getBigEndian32(&recordHeader[4]);
    const auto fits = [&](std::int32_t words) {
      return words >= 0 && position / 2 + static_cast<std::uint64_t>(words) <= dataEnd / 2;
    };
    std::int32_t length = -1;
    if (useIndexLength && indexLength != headerLength && fits(indexLength))
      length = indexLength;
    else if (fits(headerLength))
      length = headerLength;
    if (length < 0) {
      failure = damaged(number);
      break;
    }
    if (length == 0) continue;
    ++recordCount;
    progress(kTextReadingSource, recordCount);
    const std::size_t bytes = 2 * static_cast<std::size_t>(length);
    content.resize(bytes);
    if (shp.read(position, content.data(), bytes) < bytes) {
      failure = damaged(number);
      break;
    }
    position += bytes;
    sf::RecordLayout layout;
    const sf::LayoutCheck check = sf::describeRecord(content, layout);
    if (check == sf::LayoutCheck::UnknownType) {
      failure = text(kTextPoint) + " " + std::to_string(number) + ": " + text(kTextShapeType);
      break;
    }
    if (check != sf::LayoutCheck::Ok) {
      failure = damaged(number);
      break;
    }
    const std::int32_t type = layout.type;
    if (pointsWritten == 0 && threeD && type != 0 && !(type >= 11 && type <= 18)) hint_(text(kTextSourceWithoutZ));
    if (type == sf::kNullShape) continue;
    // Heights for the Z types from 11 to 18; M types and multipatches give 0.
    const bool heights = type >= 11 && type <= 18;
    PointRecord r;
    r.rid = number;
    r.type = type;
    r.sequence = recordCount;
    r.part = 1;
    const std::size_t partsToCount = (type == sf::kPoint || type == sf::kPointZ || type == sf::kPointM ||
                                      sf::baseType(type) == sf::kMultiPoint)
                                         ? 0
                                         : layout.parts;
    std::uint32_t nextPart = 1;
    // The 0-based index of the first point of the next part (N when no part follows).
    const auto nextPartStart = [&]() -> std::uint32_t {
      return nextPart < partsToCount ? layout.partStart(content, nextPart) : layout.points;
    };
    std::uint32_t boundary = nextPartStart();
    for (std::uint32_t i = 0; i < layout.points; ++i) {
      // One step per point at most, as parts without points give no records.
      if (partsToCount > 0 && i == boundary) {
        ++r.part;
        ++nextPart;
        boundary = nextPartStart();
      }
      const std::uint8_t* p = &content[layout.pointsAt + 16 * std::size_t{i}];
      r.x = sf::getLittleEndianDouble(p);
      r.y = sf::getLittleEndianDouble(p + 8);
      r.z = heights ? sf::getLittleEndianDouble(&content[layout.zValuesAt + 8 * std::size_t{i}]) : 0.0;
      points_.append(r);
      ++pointsWritten;
    }
    if (points_.failed()) {
      failure = writeFailure(temporaryFileName(), points_.error());
      break;
    }
  }
  if (indexFd >= 0) ::close(indexFd);
  if (!failure && shp.error() != 0) failure = writeFailure(w_._CDATEINAMEQ, shp.error());
  if (!points_.rewind() && !failure) failure = writeFailure(temporaryFileName(), points_.error());
  if (failure) return fail(*failure);
  return true;
}

}  // namespace kv::filerun::geometry
