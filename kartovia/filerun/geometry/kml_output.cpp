// The KML document of a geometry run, built from the intermediate point file: a placemark per
// point, per member of a multipoint, per part of a polyline and per outer ring of a polygon
// with the holes that follow it.

#include <optional>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kBreak = "&lt;br&gt;";

// The kind of a point-file shape type: 1, 3, 5 or 8, or 0 for one that KML does not take.
std::int32_t kmlKind(std::int32_t type) {
  switch (type) {
    case 1: case 11: case 21: return sf::kPoint;
    case 3: case 13: case 23: return sf::kPolyLine;
    case 5: case 15: case 25: return sf::kPolygon;
    case 8: case 18: case 28: return sf::kMultiPoint;
    default: return 0;
  }
}

struct Ring {
  std::int32_t part = 0;
  std::size_t begin = 0;  // into the group's vertices
  std::size_t end = 0;
  bool close = false;     // the first vertex is repeated at its end
  bool hole = false;
  bool dropped = false;
};

// A ring holds at least three distinct points.
bool hasArea(const std::vector<PointGroup::Vertex>& v, const Ring& r) {
  std::optional<std::size_t> b;
  for (std::size_t i = r.begin + 1; i < r.end; ++i) {
    const bool likeA = v[i].x == v[r.begin].x && v[i].y == v[r.begin].y;
    if (likeA) continue;
    if (!b) {
      b = i;
      continue;
    }
    if (v[i].x != v[*b].x || v[i].y != v[*b].y) return true;
  }
  return false;
}

}  // namespace

bool GeometryFiles::TRANSTEMP2KML(TargetFile& target) {
  const bool threeD = shell::programFlags().threeDMode;
  if (!rewindForBuilder()) {
    kml_.foot(target);
    return false;
  }
  // Which styles the document needs: they stand after the folder's name, before any placemark.
  bool lineStyle = false, polygonStyle = false;
  for (PointRecord r; points_.read(r);) {
    const std::int32_t kind = kmlKind(r.type);
    lineStyle = lineStyle || kind == sf::kPolyLine;
    polygonStyle = polygonStyle || kind == sf::kPolygon;
  }
  if (!rewindForBuilder()) {
    kml_.foot(target);
    return false;
  }
  kml_.head(target);
  if (lineStyle) kml_.append(target, kmlLineStyle());
  if (polygonStyle) kml_.append(target, kmlPolygonStyle());

  std::optional<std::string> failure;
  GroupReader groups(points_, untransformed_);
  PointGroup g;
  bool first = true;
  std::string out;
  std::vector<Ring> rings;
  std::vector<std::array<double, 3>> ringPoints;
  const auto tuple = [&](const PointGroup::Vertex& v) {
    out += kmlNumber(v.x);
    out += ',';
    out += kmlNumber(v.y);
    if (threeD) {
      out += ',';
      out += kmlNumber(v.z);
    }
  };
  const auto flushIfLarge = [&] {
    if (out.size() < kChunk) return;
    kml_.append(target, out);
    out.clear();
  };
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
    const std::int32_t kind = kmlKind(g.type);
    const bool label = g.firstPart == kLabelPart;
    if (label) g.vertices.front().part = 1;
    if (first && threeD && (g.type < 10 || g.type > 20)) hint_(text(kTextTargetWithoutZ));
    first = false;
    if (kind == 0) {
      failure = "ID " + std::to_string(g.rid) + ": " + text(kTextShapeType);
      break;
    }
    progress(kTextWritingTarget, g.sequence);
    if (g.untransformed) {
      protocolLine("ID " + std::to_string(g.rid) + ": " + text(kTextFeatureLeftOut));
      continue;
    }
    const std::string name = std::to_string(g.rid);
    const std::string idAndRecord =
        std::string(kBreak) + "ID " + name + std::string(kBreak) + "Record " + std::to_string(g.sequence);
    const auto open = [&](std::string_view description) {
      out += "  <Placemark>\r\n   <name>";
      out += name;
      out += "</name>\r\n   <description>";
      out += description;
      out += "</description>\r\n";
    };
    const std::size_t start = (label && (kind == sf::kPolyLine || kind == sf::kPolygon)) ? 1 : 0;
    const auto& v = g.vertices;
    if (kind == sf::kPoint || kind == sf::kMultiPoint) {
      const std::size_t count = kind == sf::kPoint ? 1 : v.size();
      for (std::size_t i = 0; i < count && i < v.size(); ++i) {
        if (kind == sf::kPoint)
          open("Point Shape" + idAndRecord);
        else
          open("MultiPoint Shape" + idAndRecord + std::string(kBreak) + "Point No. " + std::to_string(i + 1));
        out += "   <Point>\r\n    <coordinates>";
        tuple(v[i]);
        out += "</coordinates>\r\n   </Point>\r\n  </Placemark>\r\n";
        flushIfLarge();
      }
    } else if (kind == sf::kPolyLine) {
      for (std::size_t i = start; i < v.size();) {
        open("PolyLine Shape" + idAndRecord + std::string(kBreak) + "Part " + std::to_string(v[i].part));
        out += "   <styleUrl>#VS_PlineStyle</styleUrl>\r\n   <LineString>\r\n    <coordinates>\r\n";
        const std::int32_t part = v[i].part;
        for (; i < v.size() && v[i].part == part; ++i) {
          out += "     ";
          tuple(v[i]);
          out += "\r\n";
          flushIfLarge();
        }
        out += "    </coordinates>\r\n   </LineString>\r\n  </Placemark>\r\n";
      }
    } else {
      // The rings: runs of one part number, closed where their last vertex is not their first.
      rings.clear();
      for (std::size_t i = start; i < v.size();) {
        Ring r;
        r.part = v[i].part;
        r.begin = i;
        while (i < v.size() && v[i].part == r.part) ++i;
        r.end = i;
        r.close = v[r.end - 1].x != v[r.begin].x || v[r.end - 1].y != v[r.begin].y;
        rings.push_back(r);
      }
      for (std::size_t k = 0; k < rings.size(); ++k) {
        Ring& r = rings[k];
        r.dropped = !hasArea(v, r);
        if (k == 0) continue;
        ringPoints.clear();
        for (std::size_t i = r.begin; i < r.end; ++i) ringPoints.push_back({v[i].x, v[i].y, v[i].z});
        if (r.close) ringPoints.push_back({v[r.begin].x, v[r.begin].y, v[r.begin].z});
        r.hole = ISPOLYGONHOLE(ringPoints);
      }
      bool open_ = false;
      bool outerDropped = false;
      for (const Ring& r : rings) {
        if (!r.hole) outerDropped = r.dropped;
        if (r.dropped || (r.hole && outerDropped)) {
          protocolLine("ID " + name + ", Part " + std::to_string(r.part) + ": " + text(kTextRingLeftOut));
          continue;
        }
        if (!r.hole || !open_) {
          if (open_) out += "   </Polygon>\r\n  </Placemark>\r\n";
          open("Polygon Shape" + idAndRecord + std::string(kBreak) + "Part " + std::to_string(r.part));
          out += "   <styleUrl>#VS_PolyStyle</styleUrl>\r\n   <Polygon>\r\n";
          open_ = true;
        }
        const std::string_view word = r.hole ? "innerBoundaryIs" : "outerBoundaryIs";
        out += "    <";
        out += word;
        out += ">\r\n     <LinearRing>\r\n      <coordinates>\r\n";
        for (std::size_t i = r.begin; i < r.end; ++i) {
          out += "       ";
          tuple(v[i]);
          out += "\r\n";
          flushIfLarge();
        }
        if (r.close) {
          out += "       ";
          tuple(v[r.begin]);
          out += "\r\n";
        }
        out += "      </coordinates>\r\n     </LinearRing>\r\n    </";
        out += word;
        out += ">\r\n";
      }
      if (open_) out += "   </Polygon>\r\n  </Placemark>\r\n";
    }
    kml_.append(target, out);
    out.clear();
    if (target.failed()) break;
  }
  kml_.append(target, out);
  kml_.foot(target);
  if (target.failed() && !failure) failure = writeFailure(w_._CDATEINAMEZ, target.error());
  if (failure) return fail(*failure);
  return true;
}

}  // namespace kv::filerun::geometry
