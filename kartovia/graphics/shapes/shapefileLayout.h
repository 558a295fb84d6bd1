// The shapefile layout as the program reads and writes it: the 100-byte main header shared by the
// .shp and .shx files, the 8-byte record header, the record contents of every shape type, the
// 8-byte .shx entries, and the names of the companion files.
//
// Byte orders: the file code, the file length and the record-header fields are big-endian signed
// 32-bit integers; everything else is little-endian (32-bit integers, IEEE 754 doubles). Lengths
// and offsets "in words" count 16-bit words. This header holds no reading or drawing code; both
// the display reader and the file runs take the layout from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::shapefile {

inline constexpr std::int32_t kFileCode = 9994;
inline constexpr std::int32_t kVersion = 1000;
inline constexpr std::size_t kHeaderSize = 100;
inline constexpr std::size_t kRecordHeaderSize = 8;
inline constexpr std::size_t kIndexEntrySize = 8;

// Offsets in the main header.
inline constexpr std::size_t kHeaderFileCode = 0;    // BE
inline constexpr std::size_t kHeaderFileLength = 24;  // BE, words, header included
inline constexpr std::size_t kHeaderVersion = 28;
inline constexpr std::size_t kHeaderShapeType = 32;
inline constexpr std::size_t kHeaderXmin = 36;
inline constexpr std::size_t kHeaderYmin = 44;
inline constexpr std::size_t kHeaderXmax = 52;
inline constexpr std::size_t kHeaderYmax = 60;
inline constexpr std::size_t kHeaderZmin = 68;
inline constexpr std::size_t kHeaderZmax = 76;
inline constexpr std::size_t kHeaderMmin = 84;
inline constexpr std::size_t kHeaderMmax = 92;

// Shape types.
enum ShapeType : std::int32_t {
  kNullShape = 0,
  kPoint = 1,
  kPolyLine = 3,
  kPolygon = 5,
  kMultiPoint = 8,
  kPointZ = 11,
  kPolyLineZ = 13,
  kPolygonZ = 15,
  kMultiPointZ = 18,
  kPointM = 21,
  kPolyLineM = 23,
  kPolygonM = 25,
  kMultiPointM = 28,
  kMultiPatch = 31,
};

// The plain type of a shape type (1, 3, 5, 8, 31), or 0 for the null shape and every other value.
constexpr std::int32_t baseType(std::int32_t type) {
  switch (type) {
    case kPoint: case kPointZ: case kPointM: return kPoint;
    case kPolyLine: case kPolyLineZ: case kPolyLineM: return kPolyLine;
    case kPolygon: case kPolygonZ: case kPolygonM: return kPolygon;
    case kMultiPoint: case kMultiPointZ: case kMultiPointM: return kMultiPoint;
    case kMultiPatch: return kMultiPatch;
    default: return kNullShape;
  }
}
constexpr bool hasZ(std::int32_t type) {
  return type == kPointZ || type == kPolyLineZ || type == kPolygonZ || type == kMultiPointZ || type == kMultiPatch;
}
constexpr bool hasM(std::int32_t type) { return hasZ(type) || type == kPointM || type == kPolyLineM ||
                                                type == kPolygonM || type == kMultiPointM; }

// ---- byte order ------------------------------------------------------------------------------

inline std::int32_t getBigEndian32(const std::uint8_t* p) {
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}
inline std::int32_t getLittleEndian32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24));
}
inline double getLittleEndianDouble(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline void putBigEndian32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
inline void putLittleEndian32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void putLittleEndianDouble(std::uint8_t* p, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// ---- headers ---------------------------------------------------------------------------------

struct Box {
  double xmin = 0.0;
  double ymin = 0.0;
  double xmax = 0.0;
  double ymax = 0.0;
  friend bool operator==(const Box&, const Box&) = default;
};

struct MainHeader {
  std::int32_t fileCode = kFileCode;
  std::int32_t fileLengthWords = 0;  // as stored (signed); the file's bytes are twice its unsigned value
  std::int32_t version = kVersion;
  std::int32_t shapeType = kNullShape;
  Box box;
  double zmin = 0.0, zmax = 0.0, mmin = 0.0, mmax = 0.0;
  friend bool operator==(const MainHeader&, const MainHeader&) = default;
};

inline MainHeader decodeMainHeader(std::span<const std::uint8_t, kHeaderSize> b) {
  MainHeader h;
  h.fileCode = getBigEndian32(&b[kHeaderFileCode]);
  h.fileLengthWords = getBigEndian32(&b[kHeaderFileLength]);
  h.version = getLittleEndian32(&b[kHeaderVersion]);
  h.shapeType = getLittleEndian32(&b[kHeaderShapeType]);
  h.box = {getLittleEndianDouble(&b[kHeaderXmin]), getLittleEndianDouble(&b[kHeaderYmin]),
           getLittleEndianDouble(&b[kHeaderXmax]), getLittleEndianDouble(&b[kHeaderYmax])};
  h.zmin = getLittleEndianDouble(&b[kHeaderZmin]);
  h.zmax = getLittleEndianDouble(&b[kHeaderZmax]);
  h.mmin = getLittleEndianDouble(&b[kHeaderMmin]);
  h.mmax = getLittleEndianDouble(&b[kHeaderMmax]);
  return h;
}

// The 100 bytes of a header; the five unused integers are 0.
inline std::array<std::uint8_t, kHeaderSize> encodeMainHeader(const MainHeader& h) {
  std::array<std::uint8_t, kHeaderSize> b{};
  putBigEndian32(&b[kHeaderFileCode], h.fileCode);
  putBigEndian32(&b[kHeaderFileLength], h.fileLengthWords);
  putLittleEndian32(&b[kHeaderVersion], h.version);
  putLittleEndian32(&b[kHeaderShapeType], h.shapeType);
  putLittleEndianDouble(&b[kHeaderXmin], h.box.xmin);
  putLittleEndianDouble(&b[kHeaderYmin], h.box.ymin);
  putLittleEndianDouble(&b[kHeaderXmax], h.box.xmax);
  putLittleEndianDouble(&b[kHeaderYmax], h.box.ymax);
  putLittleEndianDouble(&b[kHeaderZmin], h.zmin);
  putLittleEndianDouble(&b[kHeaderZmax], h.zmax);
  putLittleEndianDouble(&b[kHeaderMmin], h.mmin);
  putLittleEndianDouble(&b[kHeaderMmax], h.mmax);
  return b;
}

// A record header of the .shp file, and an entry of the .shx file (record offset in words, then
// the content length in words): both are two big-endian integers.
struct RecordHeader {
  std::int32_t first = 0;               // record number, or the record's offset in words (.shx)
  std::int32_t contentLengthWords = 0;  // the contents only, without the 8 header bytes
  friend bool operator==(const RecordHeader&, const RecordHeader&) = default;
};
inline RecordHeader decodeRecordHeader(std::span<const std::uint8_t, kRecordHeaderSize> b) {
  return {getBigEndian32(&b[0]), getBigEndian32(&b[4])};
}
inline std::array<std::uint8_t, kRecordHeaderSize> encodeRecordHeader(const RecordHeader& h) {
  std::array<std::uint8_t, kRecordHeaderSize> b{};
  putBigEndian32(&b[0], h.first);
  putBigEndian32(&b[4], h.contentLengthWords);
  return b;
}

// ---- record contents -------------------------------------------------------------------------
// Offsets from the start of a record's contents; N points, P parts.

inline constexpr std::size_t kContentShapeType = 0;
// Points: X, Y (then Z and M, or M).
inline constexpr std::size_t kPointX = 4;
inline constexpr std::size_t kPointY = 12;
// Every other type starts with its box.
inline constexpr std::size_t kContentBox = 4;  // Xmin, Ymin, Xmax, Ymax
inline constexpr std::size_t kContentBoxEnd = 36;
// Multipoints: N, then the points.
inline constexpr std::size_t kMultiPointCount = 36;
inline constexpr std::size_t kMultiPointPoints = 40;
// Polylines, polygons and multipatches: P, N, the P part starts (0-based point indexes), for
// multipatches the P part types, then the points.
inline constexpr std::size_t kPartCount = 36;
inline constexpr std::size_t kPolyPointCount = 40;
inline constexpr std::size_t kPartStarts = 44;
constexpr std::size_t polyPointsOffset(std::size_t parts) { return kPartStarts + 4 * parts; }
constexpr std::size_t multiPatchPartTypesOffset(std::size_t parts) { return kPartStarts + 4 * parts; }
constexpr std::size_t multiPatchPointsOffset(std::size_t parts) { return kPartStarts + 8 * parts; }

// Part types of multipatches.
inline constexpr std::int32_t kTriangleStrip = 0;
inline constexpr std::int32_t kTriangleFan = 1;
inline constexpr std::int32_t kOuterRing = 2;
inline constexpr std::int32_t kInnerRing = 3;
inline constexpr std::int32_t kFirstRing = 4;
inline constexpr std::int32_t kRing = 5;

// The content length in bytes of a record as the program writes it: every Z type with its M part.
// 0 for a type that has no layout.
constexpr std::size_t contentLength(std::int32_t type, std::size_t parts, std::size_t points) {
  switch (type) {
    case kNullShape: return 4;
    case kPoint: return 20;
    case kPointM: return 28;
    case kPointZ: return 36;
    case kMultiPoint: return 40 + 16 * points;
    case kMultiPointM: return 56 + 24 * points;
    case kMultiPointZ: return 72 + 32 * points;
    case kPolyLine: case kPolygon: return 44 + 4 * parts + 16 * points;
    case kPolyLineM: case kPolygonM: return 60 + 4 * parts + 24 * points;
    case kPolyLineZ: case kPolygonZ: return 76 + 4 * parts + 32 * points;
    case kMultiPatch: return 76 + 8 * parts + 32 * points;
    default: return 0;
  }
}

// ---- checked record layouts ------------------------------------------------------------------

// Where the coordinates of one record's contents stand, taken from its counts and checked
// against its length, so that nothing outside the contents is ever read or written.
struct RecordLayout {
  std::int32_t type = kNullShape;
  std::uint32_t parts = 0;
  std::uint32_t points = 0;
  bool box = false;             // Xmin, Ymin, Xmax, Ymax at kContentBox
  std::size_t partStarts = 0;   // polylines, polygons, multipatches: the part starts
  std::size_t pointsAt = 0;     // the first X
  bool z = false;               // a Z range and Z values follow (Z types, multipatches)
  std::size_t zRangeAt = 0;     // Zmin, Zmax
  std::size_t zValuesAt = 0;    // the first Z
  // The 0-based index of part k's first point (k < parts).
  std::uint32_t partStart(std::span<const std::uint8_t> content, std::uint32_t k) const {
    return static_cast<std::uint32_t>(getLittleEndian32(&content[partStarts + 4 * std::size_t{k}]));
  }
};

enum class LayoutCheck {
  Ok,
  Damaged,      // too short for its counts, a negative count, part starts falling or past N
  UnknownType,  // a shape type the format does not have
};

// The layout of a record's contents. The contents must hold at least what their counts need up
// to the Z values (the M part is optional everywhere); the part starts must begin within 0..N
// and never fall.
inline LayoutCheck describeRecord(std::span<const std::uint8_t> content, RecordLayout& layout) {
  layout = RecordLayout{};
  const std::size_t length = content.size();
  if (length < 4) return LayoutCheck::Damaged;
  const std::int32_t type = getLittleEndian32(&content[kContentShapeType]);
  layout.type = type;
  const auto need = [length](std::uint64_t bytes) { return bytes <= length; };
  switch (type) {
    case kNullShape:
      return LayoutCheck::Ok;
    case kPoint: case kPointM: case kPointZ:
      layout.points = 1;
      layout.pointsAt = kPointX;
      if (type == kPointZ) {
        layout.z = true;
        layout.zValuesAt = 20;
        return need(28) ? LayoutCheck::Ok : LayoutCheck::Damaged;
      }
      return need(20) ? LayoutCheck::Ok : LayoutCheck::Damaged;
    case kMultiPoint: case kMultiPointM: case kMultiPointZ: {
      if (!need(kMultiPointPoints)) return LayoutCheck::Damaged;
      const std::int32_t n = getLittleEndian32(&content[kMultiPointCount]);
      if (n < 0) return LayoutCheck::Damaged;
      layout.box = true;
      layout.points = static_cast<std::uint32_t>(n);
      layout.pointsAt = kMultiPointPoints;
      std::uint64_t end = kMultiPointPoints + 16ull * layout.points;
      if (type == kMultiPointZ) {
        layout.z = true;
        layout.zRangeAt = static_cast<std::size_t>(end);
        layout.zValuesAt = static_cast<std::size_t>(end + 16);
        end += 16 + 8ull * layout.points;
      }
      return need(end) ? LayoutCheck::Ok : LayoutCheck::Damaged;
    }
    case kPolyLine: case kPolygon: case kPolyLineM: case kPolygonM: case kPolyLineZ: case kPolygonZ:
    case kMultiPatch: {
      if (!need(kPartStarts)) return LayoutCheck::Damaged;
      const std::int32_t p = getLittleEndian32(&content[kPartCount]);
      const std::int32_t n = getLittleEndian32(&content[kPolyPointCount]);
      if (p < 0 || n < 0) return LayoutCheck::Damaged;
      layout.box = true;
      layout.parts = static_cast<std::uint32_t>(p);
      layout.points = static_cast<std::uint32_t>(n);
      layout.partStarts = kPartStarts;
      const std::uint64_t perPart = type == kMultiPatch ? 8 : 4;
      const std::uint64_t pointsAt = kPartStarts + perPart * layout.parts;
      std::uint64_t end = pointsAt + 16ull * layout.points;
      if (type == kPolyLineZ || type == kPolygonZ || type == kMultiPatch) {
        layout.z = true;
        layout.zRangeAt = static_cast<std::size_t>(end);
        layout.zValuesAt = static_cast<std::size_t>(end + 16);
        end += 16 + 8ull * layout.points;
      }
      if (!need(end)) return LayoutCheck::Damaged;
      layout.pointsAt = static_cast<std::size_t>(pointsAt);
      std::uint32_t previous = 0;
      for (std::uint32_t k = 0; k < layout.parts; ++k) {
        const std::int32_t start = getLittleEndian32(&content[kPartStarts + 4 * std::size_t{k}]);
        if (start < 0 || static_cast<std::uint32_t>(start) > layout.points ||
            static_cast<std::uint32_t>(start) < previous)
          return LayoutCheck::Damaged;
        previous = static_cast<std::uint32_t>(start);
      }
      return LayoutCheck::Ok;
    }
    default:
      return LayoutCheck::UnknownType;
  }
}

// ---- companion files -------------------------------------------------------------------------

// The names under which a companion of `shpPath` ("shx", "dbf" in lower case) is looked for: the
// final ".shp" (any letter case) replaced by the extension in the case of that ".shp"'s letters,
// then in the other case (lower or upper, whichever differs). Nothing when the path does not end
// in ".shp". File names are case-sensitive, so the rest of the path is never changed.
inline std::vector<std::string> companionNames(std::string_view shpPath, std::string_view extension) {
  std::vector<std::string> names;
  if (shpPath.size() < 4 || extension.size() != 3) return names;
  const std::string_view tail = shpPath.substr(shpPath.size() - 4);
  auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto lower = [&](char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; };
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  if (tail[0] != '.' || lower(tail[1]) != 's' || lower(tail[2]) != 'h' || lower(tail[3]) != 'p') return names;
  const std::string stem(shpPath.substr(0, shpPath.size() - 3));
  std::string same = stem, allLower = stem, allUpper = stem;
  for (std::size_t i = 0; i < 3; ++i) {
    same += isUpper(tail[1 + i]) ? upper(extension[i]) : lower(extension[i]);
    allLower += lower(extension[i]);
    allUpper += upper(extension[i]);
  }
  names.push_back(same);
  for (const std::string& n : {allLower, allUpper})
    if (n != same) names.push_back(n);
  return names;
}

}  // namespace kv::shapefile
