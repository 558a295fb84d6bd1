// A file run over a 1,000,000-line text source into a text target, side by side with PROJ's
// cs2cs converting the same file in the same run:
//   (a) geographic WGS 84 -> UTM zone 32 (system 6 / reference 10 -> system 3 / reference 10),
//   (b) 3° Gauss-Krüger zone 3 on DHDN -> UTM zone 32 on ETRS89 with the 7-parameter Helmert set
//       (system 2 / reference 17 -> system 3 / reference 4).
// The run is headless: the main window's model on the real library and catalogue, the engine
// with a host that does nothing on screen. BM_FileRunQtHost makes the same runs on the program's
// Qt host: the shell and the main window offscreen, the adapter with its display timer, the real
// event pump, started by the compute button. BM_PeakResident runs 1M and 10M lines of (b) in
// child processes and reports each child's peak resident set.
//
// BM_FileRunFloor is the floor of a text run: the same source read in large blocks, split into
// lines and fields, both numbers parsed with std::from_chars, the same library call, both results
// written with std::to_chars in the run's format and the target written in large blocks, a plain
// loop with nothing else; it checks that its target holds the bytes of the run's.
// BM_FileRunLibrary makes the run's library calls alone, over the points in memory, and
// BM_FileRunLength runs (b) over 1M and 10M lines in this process.
//
// The points of (a) also go through the other source and target kinds: CSV to CSV (the
// coordinates in fields 2 and 3 behind a name field, 2 decimals, the fields taken over), dBase to
// dBase (character fields, the name copied) and the text read as one stream (the separator
// reader); BM_PeakResidentKinds runs 1M and 10M records of each.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "kartovia/filerun/file_run.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/startup.h"
#include "landmath32.h"
#include "offscreen_program.h"
#include "platform/dbase/dbase.h"
#include "platform/runtime/vector_state.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

struct Case {
  const char* selection;
  double x0, x1, y0, y1;
  std::vector<std::string> proj;
};

const Case kCases[] = {
    {"00080001000600100000F00080001000300100032T", 6.0, 12.0, 47.0, 55.0,
     {"+proj=longlat", "+ellps=WGS84", "+towgs84=0,0,0", "+to", "+proj=utm", "+zone=32", "+ellps=WGS84",
      "+towgs84=0,0,0"}},
    {"00040004000200170003F00040004000300040032T", 3290000.0, 3710000.0, 5260000.0, 6090000.0,
     {"+proj=tmerc", "+lat_0=0", "+lon_0=9", "+k=1", "+x_0=3500000", "+y_0=0", "+ellps=bessel",
      "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7", "+to", "+proj=utm", "+zone=32", "+ellps=GRS80",
      "+towgs84=0,0,0"}},
};

const fs::path& workFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "filerun-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

// The source of a case with n lines, written once.
std::string sourceFile(int caseIndex, long lines) {
  const fs::path path = workFolder() / ("source-" + std::to_string(caseIndex) + "-" + std::to_string(lines) + ".txt");
  if (fs::exists(path)) return path.string();
  const Case& c = kCases[caseIndex];
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> xs(c.x0, c.x1), ys(c.y0, c.y1);
  FILE* out = std::fopen(path.c_str(), "wb");
  for (long i = 0; i < lines; ++i) std::fprintf(out, "%.9f %.9f\r\n", xs(random), ys(random));
  std::fclose(out);
  return path.string();
}

// The record kinds beyond the plain text lines.
enum Kind { kCsv = 0, kDbase = 1, kStream = 2 };
const char* const kKindNames[] = {"csv", "dbf", "stream"};

// The points of case (a) with n records in the kind's form, written once.
std::string kindFile(int kind, long records) {
  const fs::path path =
      workFolder() / ("points-" + std::to_string(records) + "." + (kind == kDbase ? "dbf" : kKindNames[kind]));
  if (fs::exists(path)) return path.string();
  const Case& c = kCases[0];
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> xs(c.x0, c.x1), ys(c.y0, c.y1);
  if (kind == kDbase) {
    namespace db = platform::dbase;
    if (!db::create(path.string(), {{"NAME", 'C', 12, 0}, {"X", 'C', 15, 0}, {"Y", 'C', 15, 0}})) std::abort();
    db::Appender table;
    int error = 0;
    if (!table.open(path.string(), error)) std::abort();
    char record[64];
    for (long i = 0; i < records; ++i) {
      const double x = xs(random), y = ys(random);
      std::snprintf(record, sizeof record, " P%-11ld%15.9f%15.9f", i, x, y);
      table.append(std::string_view(record, table.recordLength()));
    }
    if (!table.finish(error)) std::abort();
    return path.string();
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  for (long i = 0; i < records; ++i) {
    const double x = xs(random), y = ys(random);
    if (kind == kCsv)
      std::fprintf(out, "P%ld;%.9f;%.9f\r\n", i, x, y);
    else
      std::fprintf(out, "%.9f;%.9f\r\n", x, y);
  }
  std::fclose(out);
  return path.string();
}

// The library as the program sets it up: its start-up settings, and the area checks the shell
// window switches on (the program's default). The library's settings are the process's, so
// every benchmark sets them, whatever ran before it.
void programLibrarySettings() {
  shell::applyLibrarySettings();
  setcoordarea(1);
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
    programLibrarySettings();
  }
};

// A host without a screen: the messages are kept, the rest does nothing.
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

class NoGeometry : public filerun::GeometryServices {
 public:
  std::string temporaryFileName() const override { return (workFolder() / "kartovia.tmp").string(); }
  bool OEFFNENDATEIT() override { return false; }
  void SCHLIESSENDATEIT() override {}
  bool TRANSSHAPE2TEMP() override { return false; }
  bool TRANSGENER2TEMP() override { return false; }
  int LESEKOORDTEMP(double&, double&, double&) override { return filerun::kSourceEnd; }
  void SCHREIBEKOORDTEMP(double, double, double, int) override {}
  void SCHREIBEKOORDKML(filerun::TargetFile&, double, double, double, int) override {}
  bool TRANSTEMP2SHAPE(filerun::TargetFile&) override { return false; }
  bool TRANSTEMP2GENER(filerun::TargetFile&) override { return false; }
  bool TRANSTEMP2KML(filerun::TargetFile&) override { return false; }
};

// The settings of a text run of the case (on either host).
void textRunSettings(mainwin::DTAKOORDTRANS& w, int caseIndex) {
  shell::programFlags().threeDMode = false;
  w.STANDARDDATEIPARA();
  w.GRUNDEINSTELLUNG(kCases[caseIndex].selection, 0, true);
  w._LSEPARATORZIEL = true;
  w._LNACHKOMMAAUTO = false;
  w._NNACHKOMMAANZAHL = 4;
  w.SETLOGIC();
}

// One headless run of the case over the source; false when it reported an error.
bool runOnce(int caseIndex, const std::string& source, const std::string& target, std::string* error = nullptr) {
  Shell s;
  HeadlessHost host;
  NoGeometry geometry;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  filerun::FileRunEngine engine(w, host, geometry);
  textRunSettings(w, caseIndex);
  engine.ACTIVATEDATEIQ(source);
  engine.ACTIVATEDATEIZ(target);
  w._NLAUFSTATUS = 1;
  engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;
  if (error) *error = host.lastError;
  return host.lastError.empty();
}

// One headless run of case (a) over the kind's source into a target of the same kind (a text
// target for the stream).
bool runKind(int kind, const std::string& source, const std::string& target, std::string* error = nullptr) {
  Shell s;
  HeadlessHost host;
  NoGeometry geometry;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  shell::programFlags().threeDMode = false;
  filerun::FileRunEngine engine(w, host, geometry);
  w.STANDARDDATEIPARA();
  w.GRUNDEINSTELLUNG(kCases[0].selection, 0, true);
  w._LTEXTQUELL = w._LTEXTZIEL = kind == kStream;
  w._LCSVQUELL = w._LCSVZIEL = kind == kCsv;
  w._LDBASEQUELL = w._LDBASEZIEL = kind == kDbase;
  w._LZEILENUNAB = kind == kStream;
  w._CSEPARATORQUELL = w._CSEPARATORZIEL = ";";
  w._LSEPARATORQUELL = w._LSEPARATORZIEL = true;
  w._NLESEPOSITION = kind == kStream ? 1 : 2;
  w._LFELDUEBERNAHME = true;
  w._LFELDUEBERNAHMEAKTIV = kind != kStream;
  w._LNACHKOMMAAUTO = false;
  w._NNACHKOMMAANZAHL = 2;
  engine.ACTIVATEDATEIQ(source);
  engine.ACTIVATEDATEIZ(target);
  w._NLAUFSTATUS = 1;
  engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;
  if (error) *error = host.lastError;
  return host.lastError.empty();
}

std::string kindTarget(int kind, const std::string& tag) {
  return (workFolder() / ("target-" + tag + "." + (kind == kDbase ? "dbf" : kind == kCsv ? "csv" : "txt"))).string();
}

// CSV to CSV, dBase to dBase and the stream, each over the 1M points of case (a).
void BM_FileRunKinds(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const long records = 1000000;
  const std::string source = kindFile(kind, records);
  const std::string target = kindTarget(kind, "kinds");
  for (auto _ : state) {
    std::string error;
    if (!runKind(kind, source, target, &error)) state.SkipWithError(error.c_str());
  }
  state.SetLabel(kKindNames[kind]);
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_FileRunKinds)->Arg(kCsv)->Arg(kDbase)->Arg(kStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileRun(benchmark::State& state) {
  const int c = static_cast<int>(state.range(0));
  const long lines = 1000000;
  const std::string source = sourceFile(c, lines);
  const std::string target = (workFolder() / "target.txt").string();
  for (auto _ : state) {
    std::string error;
    if (!runOnce(c, source, target, &error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FileRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the text run of the case: the source's lines "x y" (CR LF) converted into lines
// "x;y" with 4 decimals (CR LF), by the library call the run makes. False when a line is not two
// numbers or a point cannot be transformed.
struct FloorSystems {
  int sysQ, refQ, zoneQ, noZoneQ, sysZ, refZ, zoneZ, noZoneZ;
};
bool floorRun(const FloorSystems& s, const std::string& source, const std::string& target) {
  constexpr std::size_t kBlock = 1 << 20;
  static std::vector<char> in(kBlock + 1024), out(kBlock + 1024);
  const int fdIn = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  const int fdOut = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fdIn >= 0 && fdOut >= 0;
  std::size_t kept = 0;  // the start of a line that the last block cut
  std::size_t written = 0;
  while (ok) {
    const ssize_t got = ::read(fdIn, in.data() + kept, kBlock);
    if (got < 0) ok = false;
    if (got <= 0) break;
    const char* p = in.data();
    const char* end = in.data() + kept + got;
    while (true) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!eol) break;
      const char* stop = eol > p && eol[-1] == '\r' ? eol - 1 : eol;
      const char* blank = static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(stop - p)));
      double x = 0, y = 0;
      if (!blank || std::from_chars(p, blank, x).ec != std::errc() ||
          std::from_chars(blank + 1, stop, y).ec != std::errc())
        return false;
      double xZ = 0, yZ = 0;
      char* text = nullptr;
      if (!::coordtransex(x, y, nullptr, s.sysQ, s.refQ, s.zoneQ, s.noZoneQ, &xZ, &yZ, &text, s.sysZ, s.refZ, s.zoneZ,
                          s.noZoneZ))
        return false;
      char* o = out.data() + written;
      o = std::to_chars(o, o + 64, xZ, std::chars_format::fixed, 4).ptr;
      *o++ = ';';
      o = std::to_chars(o, o + 64, yZ, std::chars_format::fixed, 4).ptr;
      *o++ = '\r';
      *o++ = '\n';
      written = static_cast<std::size_t>(o - out.data());
      if (written >= kBlock) {
        ok = ::write(fdOut, out.data(), written) == static_cast<ssize_t>(written);
        written = 0;
      }
      p = eol + 1;
    }
    kept = static_cast<std::size_t>(end - p);
    std::memmove(in.data(), p, kept);
  }
  if (ok && written > 0) ok = ::write(fdOut, out.data(), written) == static_cast<ssize_t>(written);
  if (fdIn >= 0) ::close(fdIn);
  if (fdOut >= 0 && ::close(fdOut) != 0) ok = false;
  return ok && kept == 0;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The systems the run's lists give for the case, on the library and catalogue as the run has
// them (the shell and window must live while the library is used).
struct CaseLibrary {
  Shell s;
  mainwin::DTAKOORDTRANS w{s.library, s.models};
  FloorSystems systems{};
  explicit CaseLibrary(int c) {
    w.INIT();
    textRunSettings(w, c);
    systems = {w.ODCCOMKOORDQ.value(), w.ODCCOMBEZQ.value(), w.ODCCOMSTRQ.value(), w.ODCOHNESTRQ.checked() ? 1 : 0,
               w.ODCCOMKOORDZ.value(), w.ODCCOMBEZZ.value(), w.ODCCOMSTRZ.value(), w.ODCOHNESTRZ.checked() ? 1 : 0};
  }
};

void BM_FileRunFloor(benchmark::State& state) {
  const int c = static_cast<int>(state.range(0));
  const long lines = 1000000;
  const std::string source = sourceFile(c, lines);
  const std::string target = (workFolder() / "target-floor.txt").string();
  const CaseLibrary library(c);
  const FloorSystems& systems = library.systems;
  for (auto _ : state) {
    // As the run does: whatever ran before may have left the vector registers' upper halves in use.
    platform::clearUpperVectorHalves();
    if (!floorRun(systems, source, target)) state.SkipWithError("the floor failed");
  }
  const std::string runTarget = (workFolder() / "target-floor-check.txt").string();
  std::string error;
  if (!runOnce(c, source, runTarget, &error))
    state.SkipWithError(error.c_str());
  else if (fileBytes(runTarget) != fileBytes(target))
    state.SkipWithError("the floor's target differs from the run's");
  fs::remove(runTarget);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FileRunFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library calls of a run alone, over the same points held in memory: what the
// transformation itself takes of a run.
void BM_FileRunLibrary(benchmark::State& state) {
  const int c = static_cast<int>(state.range(0));
  const long lines = 1000000;
  const CaseLibrary library(c);
  const FloorSystems& s = library.systems;
  const Case& k = kCases[c];
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> xs(k.x0, k.x1), ys(k.y0, k.y1);
  std::vector<double> points;
  for (long i = 0; i < lines; ++i) {
    points.push_back(xs(random));
    points.push_back(ys(random));
  }
  for (auto _ : state) {
    platform::clearUpperVectorHalves();
    for (std::size_t i = 0; i < points.size(); i += 2) {
      double xZ = 0, yZ = 0;
      char* text = nullptr;
      if (!::coordtransex(points[i], points[i + 1], nullptr, s.sysQ, s.refQ, s.zoneQ, s.noZoneQ, &xZ, &yZ, &text,
                          s.sysZ, s.refZ, s.zoneZ, s.noZoneZ))
        state.SkipWithError("a point was not transformed");
      benchmark::DoNotOptimize(xZ);
      benchmark::DoNotOptimize(yZ);
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FileRunLibrary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs of case (b) over 1M and 10M lines (the argument in millions): the time per line of both.
void BM_FileRunLength(benchmark::State& state) {
  const long lines = 1000000 * state.range(0);
  const std::string source = sourceFile(1, lines);
  const std::string target = (workFolder() / "target-length.txt").string();
  for (auto _ : state) {
    std::string error;
    if (!runOnce(1, source, target, &error)) state.SkipWithError(error.c_str());
  }
  fs::remove(target);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FileRunLength)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same runs on the program's Qt host, started by the compute button of the offscreen main
// window.
void BM_FileRunQtHost(benchmark::State& state) {
  const int c = static_cast<int>(state.range(0));
  bench::runOnQtHost(state, KARTOVIA_SOURCE_DIR "/resources/", sourceFile(c, 1000000),
                     (workFolder() / "target-qt.txt").string(), 1000000,
                     [c](mainwin::DTAKOORDTRANS& w) {
                       programLibrarySettings();
                       textRunSettings(w, c);
                     });
}
BENCHMARK(BM_FileRunQtHost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// cs2cs over the same file, its output into a file.
void BM_Cs2cs(benchmark::State& state) {
  const int c = static_cast<int>(state.range(0));
  const long lines = 1000000;
  const std::string source = sourceFile(c, lines);
  const std::string output = (workFolder() / "cs2cs.txt").string();
  if (::access("/usr/bin/cs2cs", X_OK) != 0) {
    state.SkipWithError("cs2cs (proj-bin) is not installed");
    return;
  }
  std::vector<std::string> args{"/usr/bin/cs2cs", "-f", "%.4f"};
  args.insert(args.end(), kCases[c].proj.begin(), kCases[c].proj.end());
  args.push_back(source);
  double childSeconds = 0;
  for (auto _ : state) {
    const bench::ChildResult child = bench::runChild(args[0], args, output);
    if (!child.ok) {
      state.SkipWithError("cs2cs failed");
      break;
    }
    childSeconds += child.cpuSeconds;
  }
  // The CPU time of cs2cs itself, per run (the benchmark's CPU column is this process's).
  state.counters["child_cpu_ms"] =
      benchmark::Counter(childSeconds * 1e3 / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_Cs2cs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident set (kB) of a fresh process of this program making one headless run
// (childRun in main): "text" with case (b), or a record kind; -1 when the run failed.
long peakResidentOfChild(const std::string& what, const std::string& source, const std::string& target) {
  const long peak = bench::peakResidentOfSelf({"--child-run", what, source, target});
  fs::remove(target);
  return peak;
}

// The peak resident set (kB) of a run over n lines of case (b).
long peakResidentOfRun(long lines) {
  const std::string target = (workFolder() / ("rss-target-" + std::to_string(lines) + ".txt")).string();
  return peakResidentOfChild("text", sourceFile(1, lines), target);
}

void BM_PeakResident(benchmark::State& state) {
  long small = 0, large = 0;
  for (auto _ : state) {
    small = peakResidentOfRun(1000000);
    large = peakResidentOfRun(10000000);
  }
  if (small < 0 || large < 0) state.SkipWithError("a run failed");
  state.counters["rss_1M_kB"] = static_cast<double>(small);
  state.counters["rss_10M_kB"] = static_cast<double>(large);
  state.counters["growth_kB"] = static_cast<double>(large - small);
}
BENCHMARK(BM_PeakResident)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The peak resident set (kB) of a run of the kind over n records.
long peakResidentOfKind(int kind, long records) {
  const std::string source = kindFile(kind, records);
  const long peak = peakResidentOfChild(std::to_string(kind), source, kindTarget(kind, "rss-" + std::to_string(records)));
  fs::remove(source);
  return peak;
}

void BM_PeakResidentKinds(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  long small = 0, large = 0;
  for (auto _ : state) {
    small = peakResidentOfKind(kind, 1000000);
    large = peakResidentOfKind(kind, 10000000);
  }
  if (small < 0 || large < 0) state.SkipWithError("a run failed");
  state.SetLabel(kKindNames[kind]);
  state.counters["rss_1M_kB"] = static_cast<double>(small);
  state.counters["rss_10M_kB"] = static_cast<double>(large);
  state.counters["growth_kB"] = static_cast<double>(large - small);
}
BENCHMARK(BM_PeakResidentKinds)->Arg(kCsv)->Arg(kDbase)->Arg(kStream)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A run of peakResidentOfChild: --child-run <"text" or kind> <source> <target>.
int childRun(const std::string& what, const std::string& source, const std::string& target) {
  const bool ok = what == "text" ? runOnce(1, source, target) : runKind(std::stoi(what), source, target);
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
