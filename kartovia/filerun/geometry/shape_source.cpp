// A shapefile source into the intermediate point file: one record per point, with the record
// number, shape type, part and sequence of its shapefile record.

#include <optional>
#include <span>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_io.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

bool GeometryFiles::TRANSSHAPE2TEMP() {
  const bool threeD = shell::programFlags().threeDMode;
  const auto texts = [this](int n) { return text(n); };
  ShapeSource source(w_._PDATEIQ, w_._CDATEINAMEQ);
  std::optional<std::string> failure;
  shapes::RecordWalk walk(source.shp, source.shx, source.fileLength);
  if (source.headerFault != 0)
    failure = text(source.headerFault);
  else if (const std::string line = indexLine(walk.index(), source.shxName, texts); !line.empty())
    protocolLine(line);

  std::int32_t recordCount = 0;
  std::int64_t pointsWritten = 0;
  shapes::RecordWalk::Record record;
  while (!failure) {
    // Not more often than about once a millisecond: a file of single points would otherwise
    // spend most of its time in the event pump.
    pumpFeature();
    if (w_._NLAUFSTATUS == 2) {
      failure = text(kTextAbort);
      break;
    }
    if (!nextSourceRecord(walk, record, w_._CDATEINAMEQ, texts, failure)) break;
    if (record.contentLength == 0) continue;
    ++recordCount;
    progress(kTextReadingSource, recordCount);
    const std::span<const std::uint8_t> content = record.content;
    const std::int32_t number = record.number;
    sf::RecordLayout layout;
    const sf::LayoutCheck check = sf::describeRecord(content, layout);
    if (check != sf::LayoutCheck::Ok) {
      failure = recordFailure(number, check == sf::LayoutCheck::UnknownType ? kTextShapeType : kTextDamaged, texts);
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
      // A record of many points lets the abort through too.
      pump();
      if (w_._NLAUFSTATUS == 2) {
        failure = text(kTextAbort);
        break;
      }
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
    if (!failure && points_.failed()) {
      failure = writeFailure(temporaryFileName(), points_.error());
      break;
    }
  }
  if (!points_.rewind() && !failure) failure = writeFailure(temporaryFileName(), points_.error());
  if (failure) return fail(*failure);
  return true;
}

}  // namespace kv::filerun::geometry
