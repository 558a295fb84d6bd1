#pragma once
// A file run with the real geometry files on the real main window model, library and catalogue:
// a fresh folder that is the user directory (kartovia.tmp) and the protocol directory, a host
// that records messages, and the hints shown. Helpers make shapefiles byte by byte, read them
// with shapelib, and run the outside tools by argument vector.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"
#include "shapefil.h"

namespace kv::filerun::geometry::testing {

using filerun::testing::crlfLines;
using filerun::testing::Folder;
using filerun::testing::readFile;
using filerun::testing::RecordingHost;
using filerun::testing::writeFile;
namespace fs = std::filesystem;
namespace sf = shapefile;

// The selections of the two sides (GRUNDEINSTELLUNG): geographic WGS 84 on both sides, and
// geographic WGS 84 into UTM zone 10.
inline constexpr const char* kWgs84Identity = "00080001000600100000F00080001000600100000F";
inline constexpr const char* kWgs84ToUtm10 = "00080001000600100000F00080001000300100010T";

inline std::string fixturesFolder() { return KARTOVIA_SOURCE_DIR "/../shared/fixtures/shp"; }

// Every .shp of the fixtures, sorted; empty when the folder is absent.
inline std::vector<std::string> fixtureShapefiles() {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(fixturesFolder(), ec)) return out;
  for (const auto& e : fs::directory_iterator(fixturesFolder()))
    if (e.path().extension() == ".shp") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Runs a program (argument vector, no shell) and gives its standard output; the exit status in
// `status`.
inline std::string runProgram(const std::vector<std::string>& args, int* status = nullptr) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    ::close(pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buffer[65536];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

inline bool haveProgram(const char* path) { return ::access(path, X_OK) == 0; }

// What the outside readers say of a shapefile set: shpdump's number of shapes, dbfdump's rows of
// its table, ogrinfo's date of the table (-1 or "" when the tool is missing or refuses the file).
inline long shpdumpShapes(const std::string& shp) {
  if (!haveProgram("/usr/bin/shpdump")) return -1;
  const std::string out = runProgram({"shpdump", shp});
  const auto at = out.find("# of Shapes: ");
  return at == std::string::npos ? -1 : std::atol(out.c_str() + at + 13);
}
inline long dbfdumpRows(const std::string& dbf) {
  if (!haveProgram("/usr/bin/dbfdump")) return -1;
  int status = -1;
  const std::string out = runProgram({"dbfdump", dbf}, &status);
  if (status != 0 || out.empty()) return -1;
  return static_cast<long>(std::count(out.begin(), out.end(), '\n')) - 1;  // the heading
}
inline std::string ogrTableDate(const std::string& shp) {
  if (!haveProgram("/usr/bin/ogrinfo")) return {};
  const std::string out = runProgram({"ogrinfo", "-ro", "-al", "-so", shp});
  const auto at = out.find("DBF_DATE_LAST_UPDATE=");
  return at == std::string::npos ? std::string() : out.substr(at + 21, 10);
}

inline std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

// shpdump, dbfdump and ogrinfo (those installed) see `shapes` shapes and as many rows in a table
// dated today beside the .shp.
inline void expectReadersAgree(const std::string& shp, long shapes) {
  const std::string stem = shp.substr(0, shp.size() - 4);
  if (haveProgram("/usr/bin/shpdump")) {
    EXPECT_EQ(shpdumpShapes(shp), shapes) << shp;
  }
  if (haveProgram("/usr/bin/dbfdump")) {
    EXPECT_EQ(dbfdumpRows(stem + ".dbf"), shapes) << shp;
  }
  if (haveProgram("/usr/bin/ogrinfo")) {
    EXPECT_EQ(ogrTableDate(shp), today()) << shp;
  }
}

// A record of the intermediate point file.
inline std::vector<PointRecord> pointRecords(const std::string& bytes) {
  std::vector<PointRecord> out;
  for (std::size_t at = 0; at + kPointRecordSize <= bytes.size(); at += kPointRecordSize) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    out.push_back({sf::getLittleEndian32(p), sf::getLittleEndian32(p + 4), sf::getLittleEndian32(p + 8),
                   sf::getLittleEndian32(p + 12), sf::getLittleEndianDouble(p + 16), sf::getLittleEndianDouble(p + 24),
                   sf::getLittleEndianDouble(p + 32)});
  }
  return out;
}

inline std::string encodeRecords(const std::vector<PointRecord>& records) {
  std::string out(records.size() * kPointRecordSize, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    auto* p = reinterpret_cast<std::uint8_t*>(out.data() + i * kPointRecordSize);
    const PointRecord& r = records[i];
    sf::putLittleEndian32(p, r.rid);
    sf::putLittleEndian32(p + 4, r.type);
    sf::putLittleEndian32(p + 8, r.part);
    sf::putLittleEndian32(p + 12, r.sequence);
    sf::putLittleEndianDouble(p + 16, r.x);
    sf::putLittleEndianDouble(p + 24, r.y);
    sf::putLittleEndianDouble(p + 32, r.z);
  }
  return out;
}

// One shape as shapelib reads it.
struct ShapelibShape {
  int type = 0;
  int id = 0;
  std::vector<int> partStarts;
  std::vector<std::array<double, 4>> points;  // x, y, z, m
};

// A copy of a shapefile without index, with an index of shapelib's own making beside it: the
// name of the copy.
inline std::string withShapelibIndex(const std::string& shp, const Folder& folder) {
  const std::string copy = folder.file("oracle.shp");
  fs::copy_file(shp, copy, fs::copy_options::overwrite_existing);
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  SHPRestoreSHX(copy.c_str(), "rb+", &hooks);
  return copy;
}

// Every shape of a shapefile through shapelib's SHPReadObject (nullopt when it cannot open it).
inline std::optional<std::vector<ShapelibShape>> readWithShapelib(const std::string& path) {
  SHPHandle handle = SHPOpen(path.c_str(), "rb");
  if (!handle) return std::nullopt;
  int count = 0, type = 0;
  SHPGetInfo(handle, &count, &type, nullptr, nullptr);
  std::vector<ShapelibShape> out;
  for (int i = 0; i < count; ++i) {
    SHPObject* o = SHPReadObject(handle, i);
    ShapelibShape s;
    if (o) {
      s.type = o->nSHPType;
      s.id = o->nShapeId;
      for (int k = 0; k < o->nParts; ++k) s.partStarts.push_back(o->panPartStart[k]);
      for (int k = 0; k < o->nVertices; ++k)
        s.points.push_back({o->padfX[k], o->padfY[k], o->padfZ ? o->padfZ[k] : 0.0, o->padfM ? o->padfM[k] : 0.0});
      SHPDestroyObject(o);
    }
    out.push_back(std::move(s));
  }
  SHPClose(handle);
  return out;
}

// Builds shapefile bytes: the header, then records added one by one (contents as given).
class ShapefileBuilder {
 public:
  explicit ShapefileBuilder(std::int32_t type) : type_(type) {}
  ShapefileBuilder& add(std::int32_t number, const std::string& content) {
    records_.push_back({number, content});
    return *this;
  }
  std::string shp() const {
    std::string out = header(100 + recordBytes());
    for (const auto& [n, c] : records_) out += recordHeader(n, static_cast<std::int32_t>(c.size() / 2)) + c;
    return out;
  }
  std::string shx() const {
    std::string out = header(100 + 8 * records_.size());
    std::uint64_t at = 100;
    for (const auto& [n, c] : records_) {
      out += recordHeader(static_cast<std::int32_t>(at / 2), static_cast<std::int32_t>(c.size() / 2));
      at += 8 + c.size();
    }
    return out;
  }
  void write(const std::string& shpPath, bool withIndex = true) const {
    writeFile(shpPath, shp());
    if (withIndex) writeFile(shpPath.substr(0, shpPath.size() - 4) + ".shx", shx());
  }

  static std::string int32(std::int32_t v) {
    std::string s(4, '\0');
    sf::putLittleEndian32(reinterpret_cast<std::uint8_t*>(s.data()), v);
    return s;
  }
  static std::string real(double v) {
    std::string s(8, '\0');
    sf::putLittleEndianDouble(reinterpret_cast<std::uint8_t*>(s.data()), v);
    return s;
  }
  // A polyline-like record (3, 5, 13, 15, 23, 25, 31) of the parts (each a list of x, y, z).
  static std::string poly(std::int32_t type, const std::vector<std::vector<std::array<double, 3>>>& parts,
                          bool withM = true) {
    std::vector<std::array<double, 3>> all;
    std::string starts, partTypes;
    for (const auto& p : parts) {
      starts += int32(static_cast<std::int32_t>(all.size()));
      partTypes += int32(5);
      all.insert(all.end(), p.begin(), p.end());
    }
    std::string c = int32(type) + box(all) + int32(static_cast<std::int32_t>(parts.size())) +
                    int32(static_cast<std::int32_t>(all.size())) + starts;
    if (type == sf::kMultiPatch) c += partTypes;
    for (const auto& v : all) c += real(v[0]) + real(v[1]);
    const bool z = type == 13 || type == 15 || type == 31;
    const bool m = z || type == 23 || type == 25;
    if (z) c += zPart(all);
    if (m && withM) c += mPart(all.size());
    return c;
  }
  static std::string multipoint(std::int32_t type, const std::vector<std::array<double, 3>>& all) {
    std::string c = int32(type) + box(all) + int32(static_cast<std::int32_t>(all.size()));
    for (const auto& v : all) c += real(v[0]) + real(v[1]);
    if (type == 18) c += zPart(all);
    if (type == 18 || type == 28) c += mPart(all.size());
    return c;
  }
  static std::string point(std::int32_t type, double x, double y, double z = 0.0) {
    std::string c = int32(type) + real(x) + real(y);
    if (type == 11) c += real(z) + real(0.0);
    if (type == 21) c += real(0.0);
    return c;
  }

 private:
  static std::string box(const std::vector<std::array<double, 3>>& all) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i == 0 || all[i][0] < x0) x0 = all[i][0];
      if (i == 0 || all[i][1] < y0) y0 = all[i][1];
      if (i == 0 || all[i][0] > x1) x1 = all[i][0];
      if (i == 0 || all[i][1] > y1) y1 = all[i][1];
    }
    return real(x0) + real(y0) + real(x1) + real(y1);
  }
  static std::string zPart(const std::vector<std::array<double, 3>>& all) {
    double z0 = 0, z1 = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i == 0 || all[i][2] < z0) z0 = all[i][2];
      if (i == 0 || all[i][2] > z1) z1 = all[i][2];
    }
    std::string c = real(z0) + real(z1);
    for (const auto& v : all) c += real(v[2]);
    return c;
  }
  static std::string mPart(std::size_t n) {
    std::string c = real(0) + real(0);
    for (std::size_t i = 0; i < n; ++i) c += real(0.0);
    return c;
  }
  std::string header(std::uint64_t bytes) const {
    sf::MainHeader h;
    h.fileLengthWords = static_cast<std::int32_t>(bytes / 2);
    h.shapeType = type_;
    const auto b = sf::encodeMainHeader(h);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
  static std::string recordHeader(std::int32_t a, std::int32_t b) {
    std::string s(8, '\0');
    sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(s.data()), a);
    sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(s.data()) + 4, b);
    return s;
  }
  std::uint64_t recordBytes() const {
    std::uint64_t n = 0;
    for (const auto& r : records_) n += 8 + r.second.size();
    return n;
  }
  std::int32_t type_;
  std::vector<std::pair<std::int32_t, std::string>> records_;
};

class GeometryFixture {
 public:
  GeometryFixture()
      : host(folder.dir()),
        geometry(main.w(), host, folder.dir(), [this](std::string_view t) { hints.emplace_back(t); }),
        engine(main.w(), host, geometry),
        previousDialogs_(platform::ui::setUserDialogs(&dialogs)) {
    geometry.attach(engine);
    w().STANDARDDATEIPARA();
    filerun::testing::setLogic(w());
  }
  ~GeometryFixture() { platform::ui::setUserDialogs(previousDialogs_); }

  mainwin::DTAKOORDTRANS& w() { return main.w(); }
  std::string text(int n) { return w()._ASPRACHTEXTE.text(n); }

  // The kinds of the two sides.
  void kinds(const std::string& source, const std::string& target) {
    auto& m = w();
    m._LTEXTQUELL = source == "TXT";
    m._LSHAPEQUELL = source == "SHP";
    m._LGENERQUELL = source == "GEN";
    m._LTEXTZIEL = target == "TXT";
    m._LSHAPEZIEL = target == "SHP";
    m._LGENERZIEL = target == "GEN";
    m._LKMLZIEL = target == "KML";
    filerun::testing::setLogic(m);
  }
  void names(const std::string& source, const std::string& target) {
    engine.ACTIVATEDATEIQ(source);
    engine.ACTIVATEDATEIZ(target);
  }
  // The whole file run as the compute button starts it.
  void run() {
    filerun::testing::setLogic(w());
    w()._NLAUFSTATUS = 1;
    engine.BERECHNENDATEI();
    w()._NLAUFSTATUS = 0;
  }
  void runShapes() {
    w()._NLAUFSTATUS = 1;
    geometry.BERECHNENSHAPE();
    w()._NLAUFSTATUS = 0;
  }
  // The source opened and the point file made, as a run does before its conversion.
  bool openSourceAndPoints() {
    std::string message;
    w()._LPROTOKOLLOFFEN = engine.OEFFNENDATEIP();
    if (!engine.OEFFNENDATEIQ(message)) return false;
    return geometry.OEFFNENDATEIT();
  }
  bool openTarget() {
    std::string message;
    return engine.OEFFNENDATEIZ(message);
  }
  void closeAll() {
    engine.SCHLIESSENDATEIQ();
    engine.SCHLIESSENDATEIZ();
    geometry.SCHLIESSENDATEIT();
    engine.SCHLIESSENDATEIP();
  }
  std::string pointFile() const { return readFile(folder.path() / "kartovia.tmp"); }
  std::string protocol() const { return readFile(folder.path() / "protokol.dat"); }

  Folder folder;
  mainwin::testing::MainWindowFixture main;
  RecordingHost host;
  std::vector<std::string> hints;
  GeometryFiles geometry;
  FileRunEngine engine;
  platform::ui::ScriptedUserDialogs dialogs;

 private:
  platform::ui::UserDialogs* previousDialogs_;
};

// The file to compare with through shapelib after a run read the shapefile `shp`: the file
// itself, or, where it has no index or the run's protocol says that its index did not fit, a
// copy with an index of shapelib's making from the records in order.
inline std::string shapelibOracle(const std::string& shp, GeometryFixture& f) {
  const std::string stem = shp.substr(0, shp.size() - 4);
  const std::string unfit = f.text(95).substr(0, f.text(95).find('#'));
  if (!fs::exists(stem + ".shx") || f.protocol().find(stem + ".shx: " + unfit) != std::string::npos)
    return withShapelibIndex(shp, f.folder);
  return shp;
}

}  // namespace kv::filerun::geometry::testing
