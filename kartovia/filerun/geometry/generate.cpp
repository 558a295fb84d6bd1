// ARC/INFO generate files: a source converted into the intermediate point file, and a target
// written from it.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_io.h"
#include "kartovia/filerun/geometry/generate_numbers.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/numtext.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

// ---- Numbers of a line -----------------------------------------------------------------------

namespace {

bool numberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

}  // namespace

double generateValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);
  // Digits first (or a point and a digit): "inf", "nan" and hexadecimal forms are no numbers.
  const bool starts = !rest.empty() && ((rest[0] >= '0' && rest[0] <= '9') ||
                                         (rest[0] == '.' && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9'));
  if (!starts) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (result.ec != std::errc()) value = 0.0;  // out of range
  return negative ? -value : value;
}

GenerateNumbers scanGenerateLine(std::string_view line) {
  GenerateNumbers out;
  if (line.empty()) return out;
  out.text[0] = line;
  out.value[0] = generateValue(line);
  out.count = 1;
  // Whether the character before is part of a number (an exponent letter only inside one).
  bool inNumber = true;
  for (std::size_t i = 1; i < line.size() && out.count < 4; ++i) {
    const char c = line[i];
    const bool exponent = (c == 'E' || c == 'e') && inNumber;
    if (numberChar(c) || exponent) {
      if (!inNumber) {
        out.text[out.count] = line.substr(i);
        out.value[out.count] = generateValue(line.substr(i));
        ++out.count;
      }
      inNumber = true;
    } else {
      inNumber = false;
    }
  }
  return out;
}

std::optional<std::int32_t> generateId(std::string_view text) {
  const double v = generateValue(text);
  if (!std::isfinite(v) || v != std::floor(v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// ---- Lines of a source -----------------------------------------------------------------------

GenerateLines::Status GenerateLines::next(std::string_view& line) {
  line = {};
  std::size_t end = begin_;
  while (true) {
    while (end < buffer_.size() && buffer_[end] != '\r' && buffer_[end] != '\n') ++end;
    if (end - begin_ > kGenerateLineLimit) return Status::TooLong;
    if (end < buffer_.size()) break;
    // More bytes behind the buffer's end.
    buffer_.erase(0, begin_);
    end -= begin_;
    begin_ = 0;
    char block[64 * 1024];
    const std::size_t got = reader_.read(position_, block, sizeof block);
    position_ += got;
    if (got == 0) {
      if (reader_.error() != 0) return Status::Failed;
      if (buffer_.empty()) return Status::End;
      line = std::string_view(buffer_).substr(0, end);
      begin_ = buffer_.size();
      return Status::Line;
    }
    buffer_.append(block, got);
  }
  line = std::string_view(buffer_).substr(begin_, end - begin_);
  begin_ = end + 1;
  if (buffer_[end] == '\r') {
    // A CR LF pair is one line end (the LF may still be unread).
    if (begin_ == buffer_.size()) {
      char next = 0;
      if (reader_.read(position_, &next, 1) == 1 && next == '\n') ++position_;
    } else if (buffer_[begin_] == '\n') {
      ++begin_;
    }
  }
  return Status::Line;
}

// ---- TRANSGENER2TEMP -------------------------------------------------------------------------

namespace {

bool containsEnd(std::string_view line) {
  for (std::size_t i = 0; i + 3 <= line.size(); ++i)
    if ((line[i] | 0x20) == 'e' && (line[i + 1] | 0x20) == 'n' && (line[i + 2] | 0x20) == 'd') return true;
  return false;
}

}  // namespace

bool GeometryFiles::TRANSGENER2TEMP() {
  const bool threeD = shell::programFlags().threeDMode;
  BlockReader source(w_._PDATEIQ);
  // A line and polygon file ends with "END" twice within its last 20 bytes.
  bool lineFile = false;
  {
    const off_t size = ::lseek(w_._PDATEIQ, 0, SEEK_END);
    char tail[20];
    const std::uint64_t from = size > 20 ? static_cast<std::uint64_t>(size - 20) : 0;
    const std::size_t got = source.read(from, tail, sizeof tail);
    std::string upper(tail, got);
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto firstEnd = upper.find("END");
    lineFile = firstEnd != std::string::npos && upper.find("END", firstEnd + 1) != std::string::npos;
  }
  GenerateLines lines(source);
  std::optional<std::string> failure;
  std::int64_t lineNumber = 0;
  const auto malformed = [&] {
    return text(kTextLine) + " " + std::to_string(lineNumber) + ": " + text(kTextGenerateMalformed);
  };
  bool expectingId = true;
  std::int32_t previousId = -1;
  std::int32_t part = 1;
  std::int32_t id = 0;
  std::int32_t type = 0;
  bool label = false;
  std::int32_t features = 0;
  std::vector<std::array<double, 3>> collected;
  bool ended = false;
  while (!failure && !ended) {
    // Not more often than about once a millisecond: a file of single points would otherwise
    // spend most of its time in the event pump.
    pumpFeature();
    if (w_._NLAUFSTATUS == 2) {
      failure = text(kTextAbort);
      break;
    }
    collected.clear();
    label = false;
    if (!lineFile) type = 0;
    bool complete = false;
    while (!complete && !failure) {
      std::string_view line;
      const GenerateLines::Status status = lines.next(line);
      if (status == GenerateLines::Status::End) {
        ended = true;
        break;
      }
      ++lineNumber;
      if (status == GenerateLines::Status::Failed) {
        failure = writeFailure(w_._CDATEINAMEQ, source.error());
        break;
      }
      if (status == GenerateLines::Status::TooLong) {
        failure = malformed();
        break;
      }
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      if (line.empty()) continue;
      const char c0 = line.front();
      const bool numeric = (c0 >= '0' && c0 <= '9') || c0 == '.' || c0 == '-' || c0 == '+';
      if (!lineFile) {
        if (!numeric) continue;
        const GenerateNumbers n = scanGenerateLine(line);
        if (n.count < 3) continue;
        const auto value = generateId(n.text[0]);
        if (!value) {
          failure = malformed();
          break;
        }
        id = *value;
        part = 1;
        type = n.count == 4 ? sf::kPointZ : sf::kPoint;
        collected.push_back({n.value[1], n.value[2], n.count == 4 ? n.value[3] : 0.0});
        complete = true;
        break;
      }
      if (!numeric) {
        if (containsEnd(line) && !expectingId) {
          complete = true;
          expectingId = true;
        }
        continue;
      }
      const GenerateNumbers n = scanGenerateLine(line);
      if (expectingId) {
        const auto value = generateId(n.text[0]);
        if (!value || n.count == 2) {
          failure = malformed();
          break;
        }
        id = *value;
        if (id == previousId) {
          ++part;
        } else {
          previousId = id;
          part = 1;
        }
        if (n.count == 1) {
          type = sf::kPolyLine;
        } else {
          type = n.count == 3 ? sf::kPolygon : sf::kPolygonZ;
          collected.push_back({n.value[1], n.value[2], n.count == 4 ? n.value[3] : 0.0});
          label = true;
        }
        expectingId = false;
      } else if (n.count == 2) {
        if (type > 10) {
          failure = malformed();
          break;
        }
        collected.push_back({n.value[0], n.value[1], 0.0});
      } else if (n.count == 3) {
        collected.push_back({n.value[0], n.value[1], n.value[2]});
        if (type < 10) type += 10;
      }
    }
    if (failure) break;
    if (collected.empty()) {
      if (ended) break;
      failure = malformed();
      break;
    }
    if (features == 0 && threeD && type < 10) hint_(text(kTextSourceWithoutZ));
    ++features;
    progress(kTextReadingSource, features);
    const std::int32_t base = sf::baseType(type);
    if (base == sf::kPolygon) {
      if (collected.size() < 3) {
        failure = malformed();
        break;
      }
      const std::size_t first = label ? 1 : 0;
      if (collected.back()[0] != collected[first][0] || collected.back()[1] != collected[first][1])
        collected.push_back(collected[first]);
    } else if (base == sf::kPolyLine) {
      if (collected.size() < 2) {
        failure = malformed();
        break;
      }
      if (collected.back()[0] == collected.front()[0] && collected.back()[1] == collected.front()[1]) type += 2;
    }
    PointRecord r;
    r.rid = id;
    r.type = type;
    r.sequence = features;
    for (std::size_t i = 0; i < collected.size(); ++i) {
      r.part = (label && i == 0) ? kLabelPart : part;
      r.x = collected[i][0];
      r.y = collected[i][1];
      r.z = collected[i][2];
      points_.append(r);
    }
    if (points_.failed()) failure = writeFailure(temporaryFileName(), points_.error());
  }
  if (!points_.rewind() && !failure) failure = writeFailure(temporaryFileName(), points_.error());
  if (failure) return fail(*failure);
  return true;
}

// ---- TRANSTEMP2GENER -------------------------------------------------------------------------

bool GeometryFiles::TRANSTEMP2GENER(TargetFile& target) {
  const bool threeD = shell::programFlags().threeDMode;
  if (!rewindForBuilder()) return false;
  std::optional<std::string> failure;
  GroupReader groups(points_, untransformed_);
  PointGroup g;
  bool first = true;
  std::string out;
  bool heights = false;
  const auto coordinates = [&](const PointGroup::Vertex& v) {
    out += NORMNUM(Value(v.x), 15, true);
    out += ',';
    out += NORMNUM(Value(v.y), 15, true);
    if (heights) {
      out += ',';
      out += NORMNUM(Value(v.z), 15, true);
    }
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
    const bool label = g.firstPart == kLabelPart;
    if (label) g.vertices.front().part = 1;
    const std::size_t start = label ? 1 : 0;
    const std::int32_t kind = sf::baseType(g.type);
    if (kind == sf::kNullShape || kind == sf::kMultiPatch) {
      failure = "ID " + std::to_string(g.rid) + ": " + text(kTextShapeType);
      break;
    }
    const bool ownHeights = g.type >= 11 && g.type <= 18;
    heights = ownHeights || threeD;
    if (first && threeD && !ownHeights) hint_(text(kTextTargetWithoutZ));
    first = false;
    progress(kTextWritingTarget, g.sequence);
    if (g.untransformed) {
      protocolLine("ID " + std::to_string(g.rid) + ": " + text(kTextFeatureLeftOut));
      continue;
    }
    auto& v = g.vertices;
    const std::string id = std::to_string(g.rid);
    if (kind == sf::kPolygon && start < v.size()) {
      // Every ring closed: a copy of its first vertex where its last differs.
      std::size_t ringStart = start;
      std::int32_t current = v[start].part;
      for (std::size_t i = start + 1; i < v.size(); ++i) {
        if (v[i].part == current) continue;
        if (v[i - 1].x != v[ringStart].x || v[i - 1].y != v[ringStart].y) {
          PointGroup::Vertex copy = v[ringStart];
          copy.part = current;
          v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), copy);
          ++i;
        }
        ringStart = i;
        current = v[i].part;
      }
      if (v.back().x != v[ringStart].x || v.back().y != v[ringStart].y) {
        PointGroup::Vertex copy = v[ringStart];
        copy.part = current;
        v.push_back(copy);
      }
    }
    if (kind == sf::kPoint) {
      out += id + ",";
      coordinates(v.front());
      out += "\r\n";
    } else if (kind == sf::kPolyLine || kind == sf::kMultiPoint) {
      out += id + "\r\n";
      for (std::size_t i = start; i < v.size(); ++i) {
        if (kind == sf::kPolyLine && i > start && v[i].part != v[i - 1].part) out += "END\r\n" + id + "\r\n";
        coordinates(v[i]);
        out += "\r\n";
        if (out.size() > 64 * 1024) {
          target.append(out);
          out.clear();
        }
      }
      out += "END\r\n";
    } else {
      out += id + ",";
      coordinates(v.front());
      out += "\r\n";
      std::int32_t current = start < v.size() ? v[start].part : 1;
      for (std::size_t i = start; i < v.size(); ++i) {
        if (v[i].part != current) {
          current = v[i].part;
          out += "END\r\n" + id + ",";
          coordinates(v[i]);
          out += "\r\n";
        }
        coordinates(v[i]);
        out += "\r\n";
        if (out.size() > 64 * 1024) {
          target.append(out);
          out.clear();
        }
      }
      out += "END\r\n";
    }
    target.append(out);
    out.clear();
    if (target.failed()) break;
  }
  target.append("END\r\n");
  if (target.failed() && !failure) failure = writeFailure(w_._CDATEINAMEZ, target.error());
  if (failure) return fail(*failure);
  return true;
}

}  // namespace kv::filerun::geometry
