#pragma once
// The numbers of the main window's texts that the geometry files show and write.

namespace kv::filerun::geometry {

inline constexpr int kTextLine = 5;               // the word for a line
inline constexpr int kTextAbort = 6;              // the run was aborted
inline constexpr int kTextTransformed = 9;        // points transformed
inline constexpr int kTextNoCoordinates = 23;     // no valid coordinates (an empty point file)
inline constexpr int kTextError = 41;             // error (in the summary)
inline constexpr int kTextPoint = 42;             // the word for a point or record
inline constexpr int kTextDamaged = 43;           // the shapefile is damaged
inline constexpr int kTextNoShapeFileCode = 44;   // the file code is not that of a shapefile
inline constexpr int kTextShapeType = 45;         // shape type not supported
inline constexpr int kTextAlphanumeric = 46;      // alphanumeric coordinates with shapefiles
inline constexpr int kTextCopyFailed = 51;        // a companion cannot be copied
inline constexpr int kTextReadingSource = 63;     // progress: source being converted
inline constexpr int kTextWritingTarget = 64;     // progress: target being written
inline constexpr int kTextIndexRead = 65;         // protocol: index file read
inline constexpr int kTextIndexWritten = 66;      // protocol: index file written
inline constexpr int kTextTableWritten = 67;      // protocol: table written
inline constexpr int kTextSourceWithoutZ = 77;    // 3-D mode, source without heights
inline constexpr int kTextTargetWithoutZ = 78;    // 3-D mode, target built with heights 0
inline constexpr int kTextGenerateMalformed = 79;  // the generate file is malformed
inline constexpr int kTextFeatureLeftOut = 80;    // a feature with an untransformed point left out
inline constexpr int kTextRingLeftOut = 81;       // a ring of fewer than three points left out
inline constexpr int kTextSystemFileLeftOut = 82;  // a companion naming the source's system
inline constexpr int kTextSpatialIndexLeftOut = 83;  // a spatial index of the source's boxes
inline constexpr int kTextIndexMissing = 84;      // the index file or table cannot be written
inline constexpr int kTextIndexUnfit = 95;        // the index does not fit the shapefile from entry # on
inline constexpr int kTextTargetKept = 96;        // the target is not written, its old files stay

}  // namespace kv::filerun::geometry
