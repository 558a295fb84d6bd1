// Shapefiles for the shape tests: a temporary folder, files written through shapelib, raw files
// assembled byte by byte (for the cases shapelib would not write), and the fixture folder.
#pragma once

#include <shapefil.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace shapetest {

// A folder in memory where there is one (the damage tests write many small files), else the
// system's temporary folder.
inline std::filesystem::path memoryFolder() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

class TempDir {
 public:
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string tmpl = (base / "kvshape.XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The fixture folder of real shapefiles; empty when it is absent.
inline std::string fixtureFolder() {
  const std::string folder = std::string(KARTOVIA_SOURCE_DIR) + "/../shared/fixtures/shp";
  return std::filesystem::is_directory(folder) ? folder : std::string();
}
inline std::vector<std::string> fixtureFiles() {
  std::vector<std::string> files;
  const std::string folder = fixtureFolder();
  if (folder.empty()) return files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".shp") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// One shape for shapelib: its type, part starts (and multipatch part types) and points.
struct Shape {
  int type = SHPT_POLYGON;
  std::vector<int> partStarts;
  std::vector<int> partTypes;
  std::vector<double> x, y;
};

// Writes a shapefile (.shp and .shx) through shapelib.
inline void writeShapes(const std::string& path, int fileType, const std::vector<Shape>& shapes) {
  SHPHandle h = SHPCreate(path.c_str(), fileType);
  for (const Shape& s : shapes) {
    std::vector<int> types = s.partTypes;
    if (types.empty()) types.assign(s.partStarts.size(), SHPP_RING);
    SHPObject* o = SHPCreateObject(s.type, -1, static_cast<int>(s.partStarts.size()),
                                   s.partStarts.empty() ? nullptr : s.partStarts.data(), types.empty() ? nullptr : types.data(),
                                   static_cast<int>(s.x.size()), s.x.data(), s.y.data(), nullptr, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
  }
  SHPClose(h);
}

// Little- and big-endian pieces of raw files (the test's own encoding, independent of the code
// under test).
inline std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
inline std::string be32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[3 - i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
inline std::string le64(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return s;
}

// A main header of 100 bytes; a file length of -1 is filled in by rawShapefile.
inline std::string mainHeader(std::int32_t type, double xmin, double ymin, double xmax, double ymax,
                              std::int32_t lengthWords, std::int32_t code = 9994) {
  std::string h = be32(code) + std::string(20, '\0') + be32(lengthWords) + le32(1000) + le32(type) + le64(xmin) +
                  le64(ymin) + le64(xmax) + le64(ymax);
  h += std::string(100 - h.size(), '\0');
  return h;
}

// A record: its header (number, content length in words: the contents' own unless given) and
// contents.
struct RawRecord {
  std::int32_t number = 0;
  std::string contents;
  std::int32_t lengthWords = -1;
};

// Polygon (or polyline, multipatch) contents: type, box, P, N, the part starts, (part types),
// the points; counts may be given apart from what follows to make broken records.
inline std::string polyContents(std::int32_t type, std::int32_t parts, std::int32_t points,
                                const std::vector<std::int32_t>& starts, const std::vector<std::int32_t>& partTypes,
                                const std::vector<std::pair<double, double>>& xy) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (auto [x, y] : xy) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  if (xy.empty()) x0 = y0 = x1 = y1 = 0;
  std::string c = le32(type) + le64(x0) + le64(y0) + le64(x1) + le64(y1) + le32(parts) + le32(points);
  for (auto s : starts) c += le32(s);
  for (auto t : partTypes) c += le32(t);
  for (auto [x, y] : xy) c += le64(x) + le64(y);
  return c;
}
inline std::string pointContents(double x, double y, std::int32_t type = 1) { return le32(type) + le64(x) + le64(y); }

// A .shp file of the records behind the header (file length from the bytes unless the header's
// length is given), and optionally its .shx.
inline void rawShapefile(const std::string& path, std::int32_t type, double xmin, double ymin, double xmax,
                         double ymax, const std::vector<RawRecord>& records, bool withShx = true,
                         std::int32_t lengthWords = -1) {
  std::string body, index;
  std::size_t offset = 100;
  for (const RawRecord& r : records) {
    const std::int32_t words = r.lengthWords >= 0 || r.lengthWords < -1 ? r.lengthWords
                                                                       : static_cast<std::int32_t>(r.contents.size() / 2);
    body += be32(r.number) + be32(words) + r.contents;
    index += be32(static_cast<std::int32_t>(offset / 2)) + be32(words);
    offset += 8 + r.contents.size();
  }
  const std::int32_t words = lengthWords >= 0 ? lengthWords : static_cast<std::int32_t>((100 + body.size()) / 2);
  writeBytes(path, mainHeader(type, xmin, ymin, xmax, ymax, words) + body);
  if (withShx) {
    const std::string shx = path.substr(0, path.size() - 1) + "x";
    writeBytes(shx, mainHeader(type, xmin, ymin, xmax, ymax, static_cast<std::int32_t>((100 + index.size()) / 2)) + index);
  }
}

}  // namespace shapetest
