// Per-point cost of coordtransex against PROJ doing the same work with the equivalent
// explicit pipeline, on the same points in the same run:
//   (a) geographic WGS 84 -> UTM zone 32;
//   (b) 3-degree Gauss-Krueger zone 3 on DHDN (Bessel) -> UTM zone 32 on ETRS89 (GRS 80)
//       with the published 7-parameter set.
// landmath32 runs with parameter caching (setstaticuse(1), as the program uses it) and
// without (setstaticuse(0)); the cached run counts heap allocations per point.
#include "frame/attach.h"
#include "landmath32.h"

#include <benchmark/benchmark.h>

#ifdef LM_BENCH_WITH_PROJ
#include <proj.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

// ---- allocation counter: every operator new of the process ------------------------

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* countedAllocation(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t n) { return countedAllocation(n); }
void* operator new[](std::size_t n) { return countedAllocation(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

struct Point {
    double x, y;
};

constexpr std::size_t kPoints = 1000;

// Deterministic points spread over the area of each case.
std::vector<Point> spread(double x0, double x1, double y0, double y1)
{
    std::vector<Point> p;
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    auto next = [&s] {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    };
    for (std::size_t i = 0; i < kPoints; ++i)
        p.push_back({x0 + (x1 - x0) * next(), y0 + (y1 - y0) * next()});
    return p;
}

struct Case {
    const char* name;
    const char* title;
    std::vector<Point> points;
    int srcSys, srcRef, tgtSys, tgtRef, tgtZone, tgtNoZone;
    const char* pipeline;   // PROJ, geographic input in degrees
};

const Case& caseA()
{
    static const Case c{"a", "(a) geographic WGS 84 -> UTM zone 32", spread(6, 12, 47, 55), 6, 10, 3, 10, 32, 1,
                        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                        "+step +proj=utm +zone=32 +ellps=WGS84"};
    return c;
}

const Case& caseB()
{
    static const Case c{"b", "(b) Gauss-Krueger zone 3 / DHDN -> UTM zone 32 / ETRS89, 7-parameter Helmert",
                        spread(3290000, 3710000, 5260000, 6090000), 2, 1, 3, 4, 32, 1,
                        "+proj=pipeline +step +inv +proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel "
                        "+step +proj=cart +ellps=bessel "
                        "+step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 "
                        "+convention=position_vector "
                        "+step +inv +proj=cart +ellps=GRS80 +step +proj=utm +zone=32 +ellps=GRS80"};
    return c;
}

std::map<std::string, double> g_allocationsPerPoint;

void runLandmath(benchmark::State& state, const Case& c, bool caching)
{
    setstaticuse(caching ? 1 : 0);
    double x = 0, y = 0;
    if (!coordtransex(c.points[0].x, c.points[0].y, nullptr, c.srcSys, c.srcRef, 0, 0, &x, &y, nullptr, c.tgtSys,
                      c.tgtRef, c.tgtZone, c.tgtNoZone)) {
        state.SkipWithError("coordtransex failed");
        return;
    }
    std::uint64_t allocations = 0, points = 0;
    for (auto _ : state) {
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        for (const Point& p : c.points) {
            coordtransex(p.x, p.y, nullptr, c.srcSys, c.srcRef, 0, 0, &x, &y, nullptr, c.tgtSys, c.tgtRef,
                         c.tgtZone, c.tgtNoZone);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        points += c.points.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(points));
    state.counters["allocs/point"] = points ? static_cast<double>(allocations) / static_cast<double>(points) : 0;
    if (caching)
        g_allocationsPerPoint[c.name] = state.counters["allocs/point"];
    setstaticuse(1);
}

void BM_landmath32_cached(benchmark::State& state, const Case* c) { runLandmath(state, *c, true); }
void BM_landmath32_uncached(benchmark::State& state, const Case* c) { runLandmath(state, *c, false); }

#ifdef LM_BENCH_WITH_PROJ
struct Proj {
    PJ_CONTEXT* context = proj_context_create();
    PJ* pipeline = nullptr;
    explicit Proj(const char* definition) { pipeline = proj_create(context, definition); }
    ~Proj()
    {
        proj_destroy(pipeline);
        proj_context_destroy(context);
    }
};

void BM_proj_trans(benchmark::State& state, const Case* c)
{
    Proj proj(c->pipeline);
    if (!proj.pipeline) {
        state.SkipWithError("proj_create failed");
        return;
    }
    std::uint64_t points = 0;
    for (auto _ : state) {
        for (const Point& p : c->points) {
            PJ_COORD in = proj_coord(p.x, p.y, 0, 0);
            PJ_COORD out = proj_trans(proj.pipeline, PJ_FWD, in);
            benchmark::DoNotOptimize(out);
        }
        points += c->points.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(points));
}

void BM_proj_trans_generic(benchmark::State& state, const Case* c)
{
    Proj proj(c->pipeline);
    if (!proj.pipeline) {
        state.SkipWithError("proj_create failed");
        return;
    }
    std::vector<double> xs(c->points.size()), ys(c->points.size());
    std::uint64_t points = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < c->points.size(); ++i) {
            xs[i] = c->points[i].x;
            ys[i] = c->points[i].y;
        }
        proj_trans_generic(proj.pipeline, PJ_FWD, xs.data(), sizeof(double), xs.size(), ys.data(), sizeof(double),
                           ys.size(), nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(xs.data());
        points += c->points.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(points));
}

// Largest distance between the two libraries' results over a case's points [m].
double agreement(const Case& c)
{
    Proj proj(c.pipeline);
    if (!proj.pipeline)
        return -1;
    double worst = 0;
    for (const Point& p : c.points) {
        double x = 0, y = 0;
        coordtransex(p.x, p.y, nullptr, c.srcSys, c.srcRef, 0, 0, &x, &y, nullptr, c.tgtSys, c.tgtRef, c.tgtZone,
                     c.tgtNoZone);
        const PJ_COORD out = proj_trans(proj.pipeline, PJ_FWD, proj_coord(p.x, p.y, 0, 0));
        worst = std::max(worst, std::hypot(x - out.xy.x, y - out.xy.y));
    }
    return worst;
}
#endif

// Keeps the median real time per point of every benchmark for the summary (the
// fastest repetition when no median is reported).
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations <= 0)
                continue;
            const double ns = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9 /
                              static_cast<double>(kPoints);
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                median[name] = ns;
            } else if (r.run_type == Run::RT_Iteration) {
                const auto it = fastest.find(name);
                if (it == fastest.end() || ns < it->second)
                    fastest[name] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double nsPerPoint(const std::string& name) const
    {
        if (const auto it = median.find(name); it != median.end())
            return it->second;
        if (const auto it = fastest.find(name); it != fastest.end())
            return it->second;
        return -1;
    }

private:
    std::map<std::string, double> median, fastest;
};

// Five repetitions each; the summary compares medians.
void registerCase(const Case& c)
{
    const std::string n = c.name;
    auto add = [](const std::string& name, void (*fn)(benchmark::State&, const Case*), const Case* c) {
        benchmark::RegisterBenchmark(name.c_str(), fn, c)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    add("landmath32_coordtransex_cached/" + n, BM_landmath32_cached, &c);
    add("landmath32_coordtransex_setstaticuse0/" + n, BM_landmath32_uncached, &c);
#ifdef LM_BENCH_WITH_PROJ
    add("proj_trans/" + n, BM_proj_trans, &c);
    add("proj_trans_generic/" + n, BM_proj_trans_generic, &c);
#endif
}

void printSummary(const Summary& s, const Case& c)
{
    auto get = [&](const std::string& prefix) { return s.nsPerPoint(prefix + "/" + c.name); };
    const double cached = get("landmath32_coordtransex_cached");
    const double uncached = get("landmath32_coordtransex_setstaticuse0");
    const auto allocs = g_allocationsPerPoint.find(c.name);
    std::printf("\n%s\n", c.title);
    std::printf("  landmath32 coordtransex, cached          %8.1f ns/point  (%g heap allocations per point)\n",
                cached, allocs == g_allocationsPerPoint.end() ? -1.0 : allocs->second);
    std::printf("  landmath32 coordtransex, setstaticuse(0) %8.1f ns/point\n", uncached);
#ifdef LM_BENCH_WITH_PROJ
    const double trans = get("proj_trans"), generic = get("proj_trans_generic");
    std::printf("  PROJ %-6s proj_trans                  %8.1f ns/point\n", proj_info().version, trans);
    std::printf("  PROJ %-6s proj_trans_generic          %8.1f ns/point\n", proj_info().version, generic);
    if (cached > 0)
        std::printf("  throughput landmath32 / PROJ: %.2fx against proj_trans, %.2fx against proj_trans_generic\n",
                    trans / cached, generic / cached);
    std::printf("  largest difference between the two results: %.4f mm\n", agreement(c) * 1000);
#else
    std::printf("  PROJ comparison not built (PROJ not found)\n");
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    lm::attachLibrary(LM_BENCH_CATALOGUE);
    registerCase(caseA());
    registerCase(caseB());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    printSummary(summary, caseA());
    printSummary(summary, caseB());
    benchmark::Shutdown();
    lm::detachLibrary();
    return 0;
}
