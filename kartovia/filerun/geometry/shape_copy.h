#pragma once
// The shape-to-shape copy without the window: a source shapefile copied record by record into a
// target set, every byte kept except the points (transformed), the record boxes and Z ranges and
// the file's header; a new index, a RID table where the source has none, and the source's own
// companions of the kinds that still describe the target (shape_io.h). The copy writes into the
// run's TargetFile and returns what it did; committing, the protocol and the messages are its
// caller's (BERECHNENSHAPE).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/filerun/run_files.h"

namespace kv::filerun::geometry {

struct ShapePoint {
  double x = 0.0, y = 0.0, z = 0.0;
};

// What the copy asks of the run around it.
class ShapeCopyHost {
 public:
  virtual ~ShapeCopyHost() = default;
  // Text n of the main window's text table.
  virtual std::string text(int number) const = 0;
  // Lets pending events through now and then; true once the run is to stop (abort requested).
  virtual bool stopRequested() = 0;
  // One point from the source into the target system, the factors and constants of both sides
  // applied: `source` comes as read and leaves as shown (after the source's factors). False with
  // the library's error text.
  virtual bool transform(bool withZ, ShapePoint& source, ShapePoint& target, std::string& error) = 0;
  // After each transformed point, with the count so far.
  virtual void transformed(std::int64_t points, const ShapePoint& source, const ShapePoint& target) = 0;
  virtual void hint(std::string_view text) = 0;
};

struct ShapeCopy {
  platform::FileHandle source = -1;  // the .shp, open for reading
  std::string sourceName;
  std::string targetName;            // the target's .shp, the main file of the TargetFile
  bool threeD = false;
  bool sameSystem = false;           // the source's system files still describe the target
};

struct ShapeCopyResult {
  std::int64_t points = 0;   // transformed
  std::int64_t records = 0;  // written into the target
  // Why the copy stopped short (text 6 after an abort); nothing when the target set is whole and
  // may be committed.
  std::optional<std::string> failure;
  // Protocol lines on the source: how its index was taken, the companions left out.
  std::vector<std::string> notes;
  // Protocol lines that name the target's files, true once the target is committed.
  std::vector<std::string> written;
  // The files the target stands without (they could not be made).
  std::vector<std::string> missing;
  ShapePoint lastSource, lastTarget;
};

ShapeCopyResult copyShapefile(const ShapeCopy& copy, TargetFile& target, ShapeCopyHost& host);

}  // namespace kv::filerun::geometry
