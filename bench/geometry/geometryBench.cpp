// Geometry runs over a polygon shapefile of 1,000,000 vertices (1,000 polygons of 1,000), side by
// side with ogr2ogr doing the same work in the same run:
//   BM_ShapeToShape / BM_Ogr2ogrShape: geographic WGS 84 -> UTM zone 10, shapefile into shapefile
//     (BERECHNENSHAPE; ogr2ogr -ct with the explicit pipeline);
//   BM_KmlRun / BM_Ogr2ogrKml: the UTM file back to WGS 84 into a KML document (the file run
//     through the intermediate point file and TRANSTEMP2KML; ogr2ogr -f KML -ct with the inverse);
//   BM_PointRun: 1,000,000 single points (a point shapefile) into UTM zone 10 in a text file,
//     one feature per point.
// Headless: the main window's model on the real library and catalogue, a host that does nothing
// on screen. The ...QtHost cases make the same runs on the program's Qt host: the shell and the
// main window offscreen, the adapter with its display timer, the real event pump, started by the
// compute button. BM_PeakResident runs 1M and 10M vertices of the first two runs in fresh
// processes and reports each one's peak resident set.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"
#include "offscreen_program.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;
namespace sf = shapefile;

constexpr const char* kToUtm10 = "00080001000600100000F00080001000300100010T";
constexpr const char* kFromUtm10 = "00080001000300100010T00080001000600100000F";
const std::string kPipeline =
    "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone=10 +ellps=WGS84";
const std::string kInverse =
    "+proj=pipeline +step +inv +proj=utm +zone=10 +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg";
constexpr int kRingVertices = 1000;

const fs::path& workFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "geometry-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

void put32(std::string& out, std::int32_t v, bool big) {
  std::uint8_t b[4];
  big ? sf::putBigEndian32(b, v) : sf::putLittleEndian32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}
void putDouble(std::string& out, double v) {
  std::uint8_t b[8];
  sf::putLittleEndianDouble(b, v);
  out.append(reinterpret_cast<const char*>(b), 8);
}

// A shapefile with its index whose records all hold `content` bytes of one shape type, the box
// around San Francisco; the records are added one by one, numbered from 1.
class UniformShapefile {
 public:
  UniformShapefile(const fs::path& shp, std::int32_t type, long records, std::size_t content)
      : shp_(std::fopen(shp.c_str(), "wb")),
        shx_(std::fopen(fs::path(shp).replace_extension(".shx").c_str(), "wb")),
        content_(content) {
    if (shp_ == nullptr || shx_ == nullptr) std::abort();
    sf::MainHeader h;
    h.shapeType = type;
    h.box = {-122.6, 37.6, -122.3, 37.9};
    h.fileLengthWords = static_cast<std::int32_t>((100 + records * static_cast<long>(8 + content)) / 2);
    auto head = sf::encodeMainHeader(h);
    std::fwrite(head.data(), 1, head.size(), shp_);
    h.fileLengthWords = static_cast<std::int32_t>((100 + records * 8) / 2);
    head = sf::encodeMainHeader(h);
    std::fwrite(head.data(), 1, head.size(), shx_);
  }
  ~UniformShapefile() {
    std::fclose(shp_);
    std::fclose(shx_);
  }
  UniformShapefile(const UniformShapefile&) = delete;
  UniformShapefile& operator=(const UniformShapefile&) = delete;

  // The next record's contents (its shape type first).
  void add(const std::string& content) {
    const auto words = static_cast<std::int32_t>(content_ / 2);
    std::string head, entry;
    put32(head, static_cast<std::int32_t>(next_ + 1), true);
    put32(head, words, true);
    put32(entry, static_cast<std::int32_t>((100 + next_ * static_cast<long>(8 + content_)) / 2), true);
    put32(entry, words, true);
    std::fwrite(head.data(), 1, head.size(), shp_);
    std::fwrite(content.data(), 1, content.size(), shp_);
    std::fwrite(entry.data(), 1, entry.size(), shx_);
    ++next_;
  }

 private:
  FILE* shp_;
  FILE* shx_;
  std::size_t content_;
  long next_ = 0;
};

// A polygon shapefile (with its index) of `vertices` vertices in rings of 1,000 around San
// Francisco, written once.
std::string polygonFile(long vertices) {
  const fs::path path = workFolder() / ("polygons-" + std::to_string(vertices) + ".shp");
  if (fs::exists(path)) return path.string();
  const long polygons = vertices / kRingVertices;
  UniformShapefile file(path, sf::kPolygon, polygons, sf::contentLength(sf::kPolygon, 1, kRingVertices));
  std::string record;
  for (long p = 0; p < polygons; ++p) {
    const double cx = -122.55 + 0.25 * static_cast<double>(p % 100) / 100.0;
    const double cy = 37.65 + 0.2 * static_cast<double>(p / 100) / static_cast<double>(polygons / 100 + 1);
    record.clear();
    put32(record, sf::kPolygon, false);
    putDouble(record, cx - 0.001), putDouble(record, cy - 0.001), putDouble(record, cx + 0.001),
        putDouble(record, cy + 0.001);
    put32(record, 1, false);
    put32(record, kRingVertices, false);
    put32(record, 0, false);
    for (int k = 0; k < kRingVertices; ++k) {
      // Clockwise, closed.
      const double a = -2.0 * M_PI * (k % (kRingVertices - 1)) / (kRingVertices - 1);
      putDouble(record, cx + 0.001 * std::cos(a));
      putDouble(record, cy + 0.001 * std::sin(a));
    }
    file.add(record);
  }
  return path.string();
}

// A point shapefile (with its index) of n points around San Francisco, written once.
std::string pointFile(long points) {
  const fs::path path = workFolder() / ("points-" + std::to_string(points) + ".shp");
  if (fs::exists(path)) return path.string();
  UniformShapefile file(path, sf::kPoint, points, sf::contentLength(sf::kPoint, 0, 1));
  std::string record;
  for (long p = 0; p < points; ++p) {
    record.clear();
    put32(record, sf::kPoint, false);
    putDouble(record, -122.6 + 0.3 * static_cast<double>(p % 1000) / 1000.0);
    putDouble(record, 37.6 + 0.3 * static_cast<double>(p / 1000) / static_cast<double>(points / 1000 + 1));
    file.add(record);
  }
  return path.string();
}

struct Shell {
  shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KARTOVIA_SOURCE_DIR "/resources/"),
                                [](const char*) -> std::optional<std::string> { return std::nullopt; }};
  shell::MessageWindows messages{languages};
  shell::ChildWindowRegistry registry;
  mainwin::ShellModels models{languages, messages, registry, [](int) {}};
  mainwin::Landmath32Library library;
  Shell() {
    languages.setLanguage("eng");
    registry.WININIT();
  }
};

// A host without a screen: the last error is kept, the rest does nothing.
class HeadlessHost : public filerun::FileRunHost {
 public:
  std::string lastError;
  void CONTROLZUGRIFF(bool) override {}
  void setWaitCursor(bool) override {}
  void startDisplayTimer(int) override {}
  void stopDisplayTimer() override {}
  const platform::ui::Window* dialogOwner() const override { return nullptr; }
  void FEHLERMELDUNG(std::string_view text, std::optional<int>) override { lastError = text; }
  void ERFOLGSMELDUNG(std::string_view, std::optional<int>) override {}
  std::string protocolDirectory() const override { return workFolder().string() + "/"; }
  void setSourceDirectory(const std::string&) override {}
  void setTargetDirectory(const std::string&) override {}
};

// The runs: shape to shape into UTM 10, the UTM file into KML, and single points into a text
// file (the file run through the intermediate point file, one feature per point).
enum class Run { ShapeToShape, Kml, Points };

// The settings of a run (on either host).
void geometryRunSettings(mainwin::DTAKOORDTRANS& w, Run run) {
  shell::programFlags().threeDMode = false;
  w.STANDARDDATEIPARA();
  w.GRUNDEINSTELLUNG(run == Run::Kml ? kFromUtm10 : kToUtm10, 0, true);
  w._LTEXTQUELL = false;
  w._LTEXTZIEL = run == Run::Points;
  w._LSHAPEQUELL = true;
  w._LSHAPEZIEL = run == Run::ShapeToShape;
  w._LKMLZIEL = run == Run::Kml;
  w.SETLOGIC();
}

// One headless run; false after an error.
bool runOnce(Run run, const std::string& source, const std::string& target, std::string* error = nullptr) {
  Shell s;
  HeadlessHost host;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  filerun::geometry::GeometryFiles geometry(w, host, workFolder().string() + "/", [](std::string_view) {});
  filerun::FileRunEngine engine(w, host, geometry);
  geometry.attach(engine);
  geometryRunSettings(w, run);
  engine.ACTIVATEDATEIQ(source);
  engine.ACTIVATEDATEIZ(target);
  w._NLAUFSTATUS = 1;
  if (run == Run::ShapeToShape)
    geometry.BERECHNENSHAPE();
  else
    engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;
  if (error) *error = host.lastError;
  return host.lastError.empty();
}

// The UTM file of the vertices, made once by a shape-to-shape run.
std::string utmFile(long vertices) {
  const std::string path = (workFolder() / ("utm-" + std::to_string(vertices) + ".shp")).string();
  if (!fs::exists(path)) runOnce(Run::ShapeToShape, polygonFile(vertices), path);
  return path;
}

// The source and the target of a run over 1M vertices (the target on the Qt host apart).
std::string sourceOf(Run run) {
  return run == Run::Kml ? utmFile(1000000) : run == Run::Points ? pointFile(1000000) : polygonFile(1000000);
}
std::string targetOf(Run run, bool qt) {
  const char* name = run == Run::Kml ? "target.kml" : run == Run::Points ? "target.txt" : "target.shp";
  return (workFolder() / ((qt ? "qt-" : "") + std::string(name))).string();
}

void headlessRun(benchmark::State& state, Run run) {
  const std::string source = sourceOf(run);
  const std::string target = targetOf(run, false);
  for (auto _ : state) {
    std::string error;
    if (!runOnce(run, source, target, &error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}

// A run on the program's Qt host, started by the compute button of the offscreen main window.
void qtHostRun(benchmark::State& state, Run run) {
  bench::runOnQtHost(state, KARTOVIA_SOURCE_DIR "/resources/", sourceOf(run), targetOf(run, true), 1000000,
                     [run](mainwin::DTAKOORDTRANS& w) { geometryRunSettings(w, run); });
}

void BM_ShapeToShape(benchmark::State& state) { headlessRun(state, Run::ShapeToShape); }
BENCHMARK(BM_ShapeToShape)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ShapeToShapeQtHost(benchmark::State& state) { qtHostRun(state, Run::ShapeToShape); }
BENCHMARK(BM_ShapeToShapeQtHost)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KmlRun(benchmark::State& state) { headlessRun(state, Run::Kml); }
BENCHMARK(BM_KmlRun)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_KmlRunQtHost(benchmark::State& state) { qtHostRun(state, Run::Kml); }
BENCHMARK(BM_KmlRunQtHost)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PointRun(benchmark::State& state) { headlessRun(state, Run::Points); }
BENCHMARK(BM_PointRun)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PointRunQtHost(benchmark::State& state) { qtHostRun(state, Run::Points); }
BENCHMARK(BM_PointRunQtHost)->Unit(benchmark::kMillisecond)->UseRealTime();

// ogr2ogr over the same file into `output` (with its companions `also`), which each run makes
// anew (ogr2ogr would otherwise read the KML it wrote before); its CPU time as a counter.
void ogr2ogr(benchmark::State& state, const fs::path& output, const std::vector<std::string>& also,
             std::vector<std::string> args) {
  if (::access("/usr/bin/ogr2ogr", X_OK) != 0) {
    state.SkipWithError("ogr2ogr (gdal-bin) is not installed");
    return;
  }
  double childSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(output);
    for (const std::string& extension : also) fs::remove(fs::path(output).replace_extension(extension));
    state.ResumeTiming();
    const bench::ChildResult child = bench::runChild(args[0], args);
    if (!child.ok) {
      state.SkipWithError("ogr2ogr failed");
      break;
    }
    childSeconds += child.cpuSeconds;
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(childSeconds * 1e3 / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_Ogr2ogrShape(benchmark::State& state) {
  const fs::path output = workFolder() / "ogr.shp";
  ogr2ogr(state, output, {".shx", ".dbf", ".prj"},
          {"/usr/bin/ogr2ogr", "-f", "ESRI Shapefile", output.string(), polygonFile(1000000), "-ct", kPipeline});
}
BENCHMARK(BM_Ogr2ogrShape)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ogr2ogrKml(benchmark::State& state) {
  const fs::path output = workFolder() / "ogr.kml";
  ogr2ogr(state, output, {}, {"/usr/bin/ogr2ogr", "-f", "KML", output.string(), utmFile(1000000), "-ct", kInverse});
}
BENCHMARK(BM_Ogr2ogrKml)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident set (kB) of a fresh process of this program making one headless run over
// n vertices (childRun in main); -1 when it failed.
long peakResidentOfRun(bool kml, long vertices) {
  const std::string source = kml ? utmFile(vertices) : polygonFile(vertices);
  const std::string target = (workFolder() / (kml ? "rss.kml" : "rss.shp")).string();
  return bench::peakResidentOfSelf({"--child-run", kml ? "kml" : "shape", source, target});
}

void BM_PeakResident(benchmark::State& state) {
  const bool kml = state.range(0) != 0;
  long small = 0, large = 0;
  for (auto _ : state) {
    small = peakResidentOfRun(kml, 1000000);
    large = peakResidentOfRun(kml, 10000000);
  }
  if (small < 0 || large < 0) state.SkipWithError("a run failed");
  state.counters["rss_1M_kB"] = static_cast<double>(small);
  state.counters["rss_10M_kB"] = static_cast<double>(large);
  state.counters["growth_kB"] = static_cast<double>(large - small);
}
BENCHMARK(BM_PeakResident)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A run of peakResidentOfRun: --child-run <"shape" or "kml"> <source> <target>.
int childRun(const std::string& what, const std::string& source, const std::string& target) {
  const bool ok = runOnce(what == "kml" ? Run::Kml : Run::ShapeToShape, source, target);
  std::error_code ec;
  fs::remove_all(workFolder(), ec);
  return bench::reportPeakResident(ok);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--child-run") return childRun(argv[2], argv[3], argv[4]);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(workFolder(), ec);
  return 0;
}
