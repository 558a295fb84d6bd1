// The spot canvas that every window paints first, and a 1920 x 1080 canvas written as GIF and as
// BMP file.
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/pictureFiles.h"
#include "kartovia/graphics/windows/gMemory.h"
#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures painting the spot canvas into memory and onto a window, and writing a finished canvas
// to disk. The two file benchmarks paint their canvas once before the loop, so only the writing is
// timed. They share the temporary folder through gFolder, which main sets before it runs any
// benchmark.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Points at a local of main, so it is valid only while main runs.
QTemporaryDir* gFolder = nullptr;

// A full-HD memory canvas with the program's background on it.
std::unique_ptr<kv::GMEMORY> paintedCanvas() {
  // The caller owns the canvas and must keep it alive while using its _OGRAPHICS.
  auto m = std::make_unique<kv::GMEMORY>();
  m->INIT(2.0, kWidth, kHeight, false);
  m->_OGRAPHICS->SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(9).PAINTSPOTCANVAS(15, 7);
  return m;
}

void BM_SpotCanvasMemory(benchmark::State& state) {
  kv::GMEMORY m;
  m.INIT(2.0, kWidth, kHeight, false);
  kv::GRAPHICS& g = *m._OGRAPHICS;
  g.SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(9);
  for (auto _ : state) g.PAINTSPOTCANVAS(15, 7);
  // Each pass covers 1920 x 1080 pixels, which is 2.0736 Mpixel.
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpotCanvasMemory)->Unit(benchmark::kMillisecond);

// A screen window paints it twice: into the window and into the back buffer.
void BM_SpotCanvasWindow(benchmark::State& state) {
  kv::ScreenSurfaceDevice window(kWidth, kHeight);
  window.PAINTNEW();
  kv::GRAPHICS& g = *window._OGRAPHICS;
  g.SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(9);
  for (auto _ : state) g.PAINTSPOTCANVAS(15, 7);
}
BENCHMARK(BM_SpotCanvasWindow)->Unit(benchmark::kMillisecond);

void BM_GifCanvas(benchmark::State& state) {
  const std::unique_ptr<kv::GMEMORY> m = paintedCanvas();
  const std::string file = gFolder->filePath("canvas.gif").toStdString();
  for (auto _ : state) {
    // Every iteration writes to the same path, so one file remains however long the run lasts.
    m->_OGRAPHICS->SETGIFCANVASTOFILE(file);
    if (!kv::lastPictureWrite().written) state.SkipWithError("GIF not written");
  }
  // Read after the loop, outside the timing: the size of the file left on disk.
  state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(file)).size());
}
BENCHMARK(BM_GifCanvas)->Unit(benchmark::kMillisecond);

void BM_BmpCanvas(benchmark::State& state) {
  const std::unique_ptr<kv::GMEMORY> m = paintedCanvas();
  const std::string file = gFolder->filePath("canvas.bmp").toStdString();
  for (auto _ : state) {
    m->_OGRAPHICS->SETBMPCANVASTOFILE(file);
    if (!kv::lastPictureWrite().written) state.SkipWithError("BMP not written");
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(file)).size());
}
BENCHMARK(BM_BmpCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QGuiApplication, which picks its platform plugin on construction. Offscreen lets
  // the run work without a display, and a value already in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Declared after app and therefore destroyed before it, removing the written pictures when main
  // returns.
  QTemporaryDir folder;
  gFolder = &folder;
  kv::SETCOLORARRAY();
  // Takes the benchmark library's own flags out of argv; it must come before the run for filters
  // and repetitions to apply.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
