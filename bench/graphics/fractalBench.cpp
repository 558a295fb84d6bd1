// The fractal renderer: the default parameter array on a screen window (window and back buffer)
// of 350 x 350 and 1920 x 1080 pixels, and the iteration alone over the same plane points. The
// binary's operator new counts heap allocations, reported per drawing.
#include "kartovia/graphics/charts/objectFractal.h"
#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Times whole fractal drawings and, separately, the bare per-point iteration, so the gap between
// the two shows what painting costs. The replaced global operators feed one counter, and the
// drawing benchmark reads it before and after each PAINTFRACTAL call and averages the differences
// over the iterations. Both benchmarks take width and height as their two arguments.
std::atomic<std::uint64_t> gAllocations{0};

// Relaxed order is enough because only the total matters. A zero size becomes 1, since malloc(0)
// may return null and would then be thrown as bad_alloc.
void* countedAllocation(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return countedAllocation(n); }
void* operator new[](std::size_t n) { return countedAllocation(n); }
// The blocks come from malloc, so each delete form, sized ones included, has to end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_FractalWindow(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  kv::ScreenSurfaceDevice window(w, h);
  window.PAINTNEW();
  kv::GRAPHICS& g = *window._OGRAPHICS;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    // Built before the counter is read, so its allocations stay out of the count, though its time
    // is still measured.
    const platform::Value parameters(platform::makeArray(22));
    const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
    g.PAINTFRACTAL(0, 0, w, h, std::nullopt, parameters);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs/drawing"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  // One 350 x 350 drawing adds 0.1225 Mpixel; kIsRate divides the total by the elapsed time.
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(w) * h * state.iterations() / 1e6,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FractalWindow)->Args({350, 350})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same plane points and iterations without painting.
void BM_FractalIteration(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  platform::Array entries(22);
  const kv::fractal::FractalParameters p = kv::fractal::validateFractalParameters(entries);
  for (auto _ : state) {
    long long sum = 0;
    for (int r = 0; r < h; ++r) {
      // The vertical coordinate depends on the row alone, so it is computed once per row.
      const float py = kv::fractal::planeCoordinate(p.bottom, p.top, r, h);
      for (int c = 0; c < w; ++c)
        sum += kv::fractal::iterate(p.iteration, kv::fractal::planeCoordinate(p.left, p.right, c, w), py).k;
    }
    // Keeps the sum observable; otherwise the compiler could drop both loops.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FractalIteration)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
