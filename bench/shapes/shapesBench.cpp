// The shapefile display on a polygon file of 1,000,000 vertices (10,000 rings of 100 points,
// written through shapelib) beside shapelib reading every record with SHPReadObject: the index
// pass, the first painting on an 800 x 600 memory canvas (open, index while drawing, close) and a
// redraw from the index. The heap is counted: the index's bytes per record, and what else the pass
// holds at its peak, on the whole file and on a tenth of it.
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/shapes/shapeHandle.h"
#include "kartovia/graphics/shapes/shapeReader.h"
#include "kartovia/graphics/windows/gMemory.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <shapefil.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

// ---- live heap bytes: every operator new of the process ----------------------------------------

namespace {
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void* counted(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  const std::int64_t now = g_live.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
                           static_cast<std::int64_t>(malloc_usable_size(p));
  std::int64_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void release(void* p) noexcept {
  if (p == nullptr) return;
  g_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

constexpr int kRings = 10000;
constexpr int kPoints = 100;  // per ring: 1,000,000 vertices in all

QTemporaryDir* gFolder = nullptr;
std::string gFile, gTenth, gAlone;

// Star-shaped rings on a 100 x 100 grid, each 100 points.
void writeFile(const std::string& path, int rings) {
  SHPHandle h = SHPCreate(path.c_str(), SHPT_POLYGON);
  std::vector<double> x(kPoints), y(kPoints);
  for (int r = 0; r < rings; ++r) {
    const double cx = (r % 100) * 10.0 + 5, cy = (r / 100) * 10.0 + 5;
    for (int i = 0; i < kPoints - 1; ++i) {
      const double a = 2 * M_PI * i / (kPoints - 1), radius = (i % 2 == 0) ? 4.5 : 2.5;
      x[static_cast<std::size_t>(i)] = cx + radius * std::cos(a);
      y[static_cast<std::size_t>(i)] = cy + radius * std::sin(a);
    }
    x[kPoints - 1] = x[0];
    y[kPoints - 1] = y[0];
    const int start = 0;
    SHPObject* o = SHPCreateObject(SHPT_POLYGON, -1, 1, &start, nullptr, kPoints, x.data(), y.data(), nullptr, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
  }
  SHPClose(h);
}

void BM_ShapelibReadObjectLoop(benchmark::State& state) {
  for (auto _ : state) {
    SHPHandle h = SHPOpen(gFile.c_str(), "rb");
    int n = 0;
    SHPGetInfo(h, &n, nullptr, nullptr, nullptr);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      SHPObject* o = SHPReadObject(h, i);
      sum += o->padfX[0];
      SHPDestroyObject(o);
    }
    SHPClose(h);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = kRings;
}
BENCHMARK(BM_ShapelibReadObjectLoop)->Unit(benchmark::kMillisecond);

void BM_IndexPass(benchmark::State& state) {
  for (auto _ : state) {
    kv::shapes::ShapeFileReader r(gFile);
    r.readHeader();
    benchmark::DoNotOptimize(r.buildIndex({}));
  }
  // The heap of one pass: the index itself, and the peak of everything else.
  for (const auto& [name, path, records] : {std::tuple{"", gFile, kRings}, std::tuple{" (tenth)", gTenth, kRings / 10},
                                            std::tuple{" (no .shx)", gAlone, kRings}}) {
    const std::int64_t before = g_live.load();
    g_peak.store(before);
    kv::shapes::ShapeFileReader r(path);
    r.readHeader();
    r.buildIndex({});
    const double index = static_cast<double>(r.indexBytes());
    state.counters[std::string("index B/record") + name] = index / records;
    state.counters[std::string("other peak KiB") + name] =
        static_cast<double>(g_peak.load() - before - static_cast<std::int64_t>(index)) / 1024.0;
  }
}
BENCHMARK(BM_IndexPass)->Unit(benchmark::kMillisecond);

void BM_FirstPaint(benchmark::State& state) {
  kv::GMEMORY m;
  m.INIT(2.0, 800, 600, false);
  kv::GRAPHICS& g = *m._OGRAPHICS;
  for (auto _ : state) {
    g.PAINTSHAPECANVAS(gFile, false);
    g.SETSHAPEFILECLOSE(gFile);
  }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

void BM_FirstPaintColours(benchmark::State& state) {
  kv::GMEMORY m;
  m.INIT(2.0, 800, 600, false);
  kv::GRAPHICS& g = *m._OGRAPHICS;
  for (auto _ : state) {
    g.PAINTSHAPECANVAS(gFile, true);
    g.SETSHAPEFILECLOSE(gFile);
  }
}
BENCHMARK(BM_FirstPaintColours)->Unit(benchmark::kMillisecond);

void BM_Redraw(benchmark::State& state) {
  kv::GMEMORY m;
  m.INIT(2.0, 800, 600, false);
  kv::GRAPHICS& g = *m._OGRAPHICS;
  g.PAINTSHAPECANVAS(gFile, false);
  for (auto _ : state) g.PAINTSHAPEFIGURES(gFile);
  g.SETSHAPEFILECLOSE(gFile);
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  kv::SETCOLORARRAY();
  kv::installShapeRegistry();
  QTemporaryDir folder;
  gFolder = &folder;
  gFile = folder.filePath("rings.shp").toStdString();
  gTenth = folder.filePath("tenth.shp").toStdString();
  writeFile(gFile, kRings);
  writeFile(gTenth, kRings / 10);
  // The whole file once more without its .shx: read record after record.
  gAlone = folder.filePath("alone.shp").toStdString();
  std::filesystem::copy_file(gFile, gAlone);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
