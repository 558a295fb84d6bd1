#pragma once
// The KML 2.2 documents of file runs: the frame (head and foot, each written once per target),
// the style blocks, the text of coordinates, names and descriptions, and the ring test of
// polygons. Lines end with CR LF.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kv::filerun {
class TargetFile;
}

namespace kv::filerun::geometry {

// A coordinate as KML text: at most 8 decimals, trailing zeros dropped, at least one decimal.
std::string kmlNumber(double value);
// A name or description as element text that an XML reader gives back character for character:
// UTF-8 (a text that is not UTF-8 is read as Windows-1252), "&", "<", ">", quotes and CR escaped;
// the characters XML 1.0 cannot hold at all (control characters other than tab, CR and LF, and
// U+FFFE, U+FFFF) as blanks.
std::string kmlText(std::string_view text);

// The line style of polylines and the style of polygons, written after the folder's name.
std::string_view kmlLineStyle();
std::string_view kmlPolygonStyle();

// Whether a further ring of a polygon is a hole: by the turn at its vertex of greatest x
// (clockwise rings are outer rings, as in shapefiles).
bool ISPOLYGONHOLE(const std::vector<std::array<double, 3>>& ring);

// The frame of the one document of a target: head and foot each written once, whoever asks.
class KmlDocument {
 public:
  // The head (declaration, kml, Folder, name) unless the target has it. False when the target
  // has failed.
  bool head(TargetFile& target);
  // The foot unless the target has it (a head first when it has none).
  bool foot(TargetFile& target);
  // Text between head and foot.
  bool append(TargetFile& target, std::string_view text);

 private:
  // Starts afresh when the target is another file than the last one.
  void follow(TargetFile& target);
  std::string document_;
  bool headWritten_ = false;
  bool footWritten_ = false;
};

}  // namespace kv::filerun::geometry
