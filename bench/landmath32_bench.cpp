// Per-point cost of coordtransex against PROJ doing the same work with the equivalent
// explicit pipeline, on the same points in the same run:
//   (a) geographic WGS 84 -> UTM zone 32;
//   (b) 3-degree Gauss-Krueger zone 3 on DHDN (Bessel) -> UTM zone 32 on ETRS89 (GRS 80)
//       with the published 7-parameter set;
//   (d) the same through the NTv2 grid BETA2007 of proj-data (left out without it).
// landmath32 runs with parameter caching (setstaticuse(1), as the program uses it) and
// without (setstaticuse(0)); the cached run counts heap allocations per point.
// Then every projection type beyond the transverse Mercator, forward (geographic degrees
// to the system) and inverse, cached, beside PROJ's proj_trans on the equivalent pipeline.
// Built twice: on the static library, attached here to the bench catalogue, and
// (LM_BENCH_SHARED) through liblandmath32.so's exports as programs call it, the shared
// library's own load-time entry attaching the same catalogue beside it.
#ifndef LM_BENCH_SHARED
#include "frame/attach.h"
#endif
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
#include <time.h>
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
    double h = 0;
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
    std::string name;
    std::string title;
    std::vector<Point> points;
    int srcSys, srcRef, tgtSys, tgtRef, tgtZone, tgtNoZone;
    std::string pipeline;          // PROJ, geographic side in degrees
    bool inverse = false;          // PROJ runs the pipeline backwards
    bool threeD = false;           // coordtrans3dex; h carries the height or Z
    const char* note = nullptr;    // PROJ does other work than landmath32 (no agreement)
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

// The grid of case (d), as Debian's proj-data installs it.
constexpr const char* kBetaGrid = "/usr/share/proj/BETA2007.gsb";

const Case& caseNtv2()
{
    static const Case c{"ntv2", "(d) Gauss-Krueger zone 3 / DHDN -> UTM zone 32 / ETRS89, NTv2 BETA2007",
                        spread(3290000, 3710000, 5260000, 6090000), 2, 162, 3, 163, 32, 1,
                        "+proj=pipeline +step +inv +proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel "
                        "+step +proj=hgridshift +grids=" + std::string(kBetaGrid) +
                            " +step +proj=utm +zone=32 +ellps=GRS80"};
    return c;
}

std::map<std::string, double> g_allocationsPerPoint;

// One conversion of a case's point; x, y, h receive the result.
inline int convert(const Case& c, const Point& p, double& x, double& y, double& h)
{
    if (c.threeD)
        return coordtrans3dex(p.x, p.y, nullptr, p.h, c.srcSys, c.srcRef, 0, 0, &x, &y, nullptr, &h, c.tgtSys,
                              c.tgtRef, c.tgtZone, c.tgtNoZone);
    return coordtransex(p.x, p.y, nullptr, c.srcSys, c.srcRef, 0, 0, &x, &y, nullptr, c.tgtSys, c.tgtRef, c.tgtZone,
                        c.tgtNoZone);
}

void runLandmath(benchmark::State& state, const Case& c, bool caching)
{
    setstaticuse(caching ? 1 : 0);
    double x = 0, y = 0, h = 0;
    if (!convert(c, c.points[0], x, y, h)) {
        state.SkipWithError("coordtransex failed");
        return;
    }
    std::uint64_t allocations = 0, points = 0;
    for (auto _ : state) {
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        for (const Point& p : c.points) {
            convert(c, p, x, y, h);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            benchmark::DoNotOptimize(h);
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
    Proj proj(c->pipeline.c_str());
    if (!proj.pipeline) {
        state.SkipWithError("proj_create failed");
        return;
    }
    const PJ_DIRECTION direction = c->inverse ? PJ_INV : PJ_FWD;
    std::uint64_t points = 0;
    for (auto _ : state) {
        for (const Point& p : c->points) {
            PJ_COORD in = proj_coord(p.x, p.y, p.h, 0);
            PJ_COORD out = proj_trans(proj.pipeline, direction, in);
            benchmark::DoNotOptimize(out);
        }
        points += c->points.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(points));
}

void BM_proj_trans_generic(benchmark::State& state, const Case* c)
{
    Proj proj(c->pipeline.c_str());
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

// The thread's CPU time [ns].
double threadNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Cached landmath32 and proj_trans over the same points in turns, which of the two goes
// first alternating, each pass timed on the thread's CPU clock: a slow phase of the
// machine falls on both alike instead of on whichever was measured at that moment. The
// counters are the medians of the passes per point and the median of the rounds' ratios.
void BM_paired(benchmark::State& state, const Case* c)
{
    setstaticuse(1);
    Proj proj(c->pipeline.c_str());
    double x = 0, y = 0, h = 0;
    if (!proj.pipeline || !convert(*c, c->points[0], x, y, h)) {
        state.SkipWithError(proj.pipeline ? "coordtransex failed" : "proj_create failed");
        return;
    }
    const PJ_DIRECTION direction = c->inverse ? PJ_INV : PJ_FWD;
    std::uint64_t allocations = 0, points = 0;
    auto ours = [&] {
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        const double t0 = threadNs();
        for (const Point& p : c->points) {
            convert(*c, p, x, y, h);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            benchmark::DoNotOptimize(h);
        }
        const double t = threadNs() - t0;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        return t;
    };
    auto theirs = [&] {
        const double t0 = threadNs();
        for (const Point& p : c->points) {
            PJ_COORD out = proj_trans(proj.pipeline, direction, proj_coord(p.x, p.y, p.h, 0));
            benchmark::DoNotOptimize(out);
        }
        return threadNs() - t0;
    };
    std::vector<double> oursNs, theirsNs, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (oursFirst) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        oursFirst = !oursFirst;
        oursNs.push_back(a);
        theirsNs.push_back(b);
        ratios.push_back(a > 0 ? b / a : 0);
        points += c->points.size();
    }
    const double n = static_cast<double>(c->points.size());
    state.counters["ours_ns"] = median(oursNs) / n;
    state.counters["proj_ns"] = median(theirsNs) / n;
    state.counters["ratio"] = median(ratios);
    // The fastest rounds: the cost without the machine's slow phases.
    state.counters["ours_min_ns"] = *std::min_element(oursNs.begin(), oursNs.end()) / n;
    state.counters["proj_min_ns"] = *std::min_element(theirsNs.begin(), theirsNs.end()) / n;
    state.counters["allocs/point"] = points ? static_cast<double>(allocations) / static_cast<double>(points) : 0;
    g_allocationsPerPoint[c->name] = state.counters["allocs/point"];
}

// Largest distance between the two libraries' results over a case's points [m]. A forward
// compares the projected coordinates. An inverse is measured where it is defined: PROJ's
// forward of landmath32's geographic result against the projected point it came from (PROJ's
// own inverses truncate series that its forwards do not, its LAEA inverse by 1 mm); with
// `againstInverse` it compares the two inverses' geographic results instead, the degrees
// turned into metres on a sphere of 6371 km.
double agreement(const Case& c, bool againstInverse = false)
{
    Proj proj(c.pipeline.c_str());
    if (!proj.pipeline)
        return -1;
    double worst = 0;
    for (const Point& p : c.points) {
        double x = 0, y = 0, h = 0;
        convert(c, p, x, y, h);
        double dx = 0, dy = 0, dz = 0;
        if (c.inverse && !againstInverse) {
            const PJ_COORD back = proj_trans(proj.pipeline, PJ_FWD, proj_coord(x, y, h, 0));
            dx = back.xyz.x - p.x;
            dy = back.xyz.y - p.y;
            dz = c.threeD ? back.xyz.z - p.h : 0;
        } else {
            const PJ_COORD out = proj_trans(proj.pipeline, c.inverse ? PJ_INV : PJ_FWD, proj_coord(p.x, p.y, p.h, 0));
            dx = x - out.xyz.x;
            dy = y - out.xyz.y;
            dz = c.threeD ? h - out.xyz.z : 0;
            if (c.inverse) {
                dx = std::remainder(dx, 360.0) * 111194.9 * std::cos(out.xyz.y * M_PI / 180);
                dy *= 111194.9;
            }
        }
        worst = std::max(worst, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return worst;
}
#endif

// Keeps the median CPU time per point of every benchmark for the summary (the fastest
// repetition when no median is reported): on a shared machine the wall time also counts
// the time other processes hold the core.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations <= 0)
                continue;
            const double ns = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9 /
                              static_cast<double>(kPoints);
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                median[name] = ns;
                for (const auto& [key, counter] : r.counters)
                    counters[name + "@" + key] = counter.value;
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

    // A counter's median over the repetitions, -1 where none was reported.
    double counter(const std::string& name, const std::string& key) const
    {
        const auto it = counters.find(name + "@" + key);
        return it == counters.end() ? -1 : it->second;
    }

private:
    std::map<std::string, double> median, fastest, counters;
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
    benchmark::RegisterBenchmark(("in_turns/" + n).c_str(), BM_paired, &c)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.3);
#endif
}

void printSummary(const Summary& s, const Case& c)
{
    auto get = [&](const std::string& prefix) { return s.nsPerPoint(prefix + "/" + c.name); };
    const double cached = get("landmath32_coordtransex_cached");
    const double uncached = get("landmath32_coordtransex_setstaticuse0");
    const auto allocs = g_allocationsPerPoint.find(c.name);
    std::printf("\n%s\n", c.title.c_str());
    std::printf("  landmath32 coordtransex, cached          %8.1f ns/point  (%g heap allocations per point)\n",
                cached, allocs == g_allocationsPerPoint.end() ? -1.0 : allocs->second);
    std::printf("  landmath32 coordtransex, setstaticuse(0) %8.1f ns/point\n", uncached);
#ifdef LM_BENCH_WITH_PROJ
    const double trans = get("proj_trans"), generic = get("proj_trans_generic");
    std::printf("  PROJ %-6s proj_trans                  %8.1f ns/point\n", proj_info().version, trans);
    std::printf("  PROJ %-6s proj_trans_generic          %8.1f ns/point\n", proj_info().version, generic);
    const std::string turns = "in_turns/" + c.name;
    std::printf("  in turns, cached coordtransex / proj_trans %6.1f / %6.1f ns/point (fastest rounds %.1f / %.1f)\n",
                s.counter(turns, "ours_ns"), s.counter(turns, "proj_ns"), s.counter(turns, "ours_min_ns"),
                s.counter(turns, "proj_min_ns"));
    if (cached > 0)
        std::printf("  throughput landmath32 / PROJ: %.2fx against proj_trans in turns, %.2fx against proj_trans_generic\n",
                    s.counter(turns, "ratio"), generic / cached);
    std::printf("  largest difference between the two results: %.4f mm\n", agreement(c) * 1000);
#else
    std::printf("  PROJ comparison not built (PROJ not found)\n");
#endif
}

// ---- the projection types, forward and inverse ----------------------------------------

// The framed transverse Mercator of user system 1: 1 W to 1 E, 50 N to 51 N onto
// 0..100000 x 0..80000, on WGS 84.
constexpr double kFrame[8] = {-1, 50, 1, 51, 0, 0, 100000, 80000};

// PROJ's equivalent of the frame: the transverse Mercator about its middle followed by
// the linear map of the projected corners (PROJ computes the corners itself).
std::string framePipeline()
{
    const std::string tmerc = "+proj=tmerc +lat_0=50.5 +lon_0=0 +k=1 +ellps=WGS84";
#ifdef LM_BENCH_WITH_PROJ
    Proj proj(("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " + tmerc).c_str());
    if (!proj.pipeline)
        return "";
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const auto& [lon, lat] : {std::pair{kFrame[0], kFrame[1]}, std::pair{kFrame[2], kFrame[1]},
                                   std::pair{kFrame[2], kFrame[3]}, std::pair{kFrame[0], kFrame[3]}}) {
        const PJ_COORD c = proj_trans(proj.pipeline, PJ_FWD, proj_coord(lon, lat, 0, 0));
        xmin = std::min(xmin, c.xy.x);
        xmax = std::max(xmax, c.xy.x);
        ymin = std::min(ymin, c.xy.y);
        ymax = std::max(ymax, c.xy.y);
    }
    const double sx = (kFrame[6] - kFrame[4]) / (xmax - xmin), sy = (kFrame[7] - kFrame[5]) / (ymax - ymin);
    char affine[256];
    std::snprintf(affine, sizeof affine, " +step +proj=affine +xoff=%.17g +yoff=%.17g +s11=%.17g +s22=%.17g",
                  kFrame[4] - sx * xmin, kFrame[5] - sy * ymin, sx, sy);
    return tmerc + affine;
#else
    return tmerc;
#endif
}

struct ProjectionSpec {
    const char* name;
    const char* title;
    int system, reference;
    std::string proj;                    // PROJ step(s) from radians to the system's coordinates
    double west, east, south, north;     // where the points lie
    bool threeD = false;
    const char* note = nullptr;
};

std::vector<ProjectionSpec> projectionSpecs()
{
    // PROJ's Krovak gives the negative westing and southing, its axis steps turn the sign
    // of south-orientated and westward systems.
    const std::string flipBoth = " +step +proj=axisswap +order=-1,-2";
    // The Gaussian radius of WGS 84 at 30 degrees, the sphere of the equidistant cylindrical.
    const double e2 = (2 - 1 / 298.257223563) / 298.257223563;
    char eqcRadius[40];
    std::snprintf(eqcRadius, sizeof eqcRadius, "%.17g", 6378137 * std::sqrt(1 - e2) / (1 - e2 * 0.25));
    return {
        {"lcc1", "Lambert conformal conic, one parallel (NTF Lambert zone II)", 300, 30,
         "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229166667 +k_0=0.99987742 +x_0=600000 +y_0=2200000 "
         "+a=6378249.2 +b=6356515",
         -5, 9.5, 41, 51.5},
        {"lcc2", "Lambert conformal conic, two parallels (Lambert-93)", 302, 4,
         "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80", -5, 9.5, 41, 51.5},
        {"krovak", "Krovak (S-JTSK)", 308, 1,
         "+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 +x_0=0 +y_0=0 "
         "+ellps=bessel" + flipBoth,
         12, 22.6, 47.7, 51.1},
        {"laea", "Lambert azimuthal equal-area (LAEA Europe)", 310, 4,
         "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", -25, 40, 35, 70},
        {"aea", "Albers equal-area conic (Conus, Clarke 1866)", 314, 34,
         "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=0 +y_0=0 +ellps=clrk66", -125, -66, 24, 50},
        {"eqc", "equidistant cylindrical (Gaussian sphere of 30 degrees)", 318, 10,
         "+proj=eqc +lat_ts=30 +lon_0=0 +R=" + std::string(eqcRadius), -180, 180, -85, 85},
        {"bonne", "Bonne (Portugal)", 320, 7, "+proj=bonne +lon_0=-8.131906111111 +lat_1=39.666666666667 +ellps=intl",
         -10, -6, 36.9, 42.2},
        {"bonne_south", "Bonne, south-orientated (Portugal)", 321, 7,
         "+proj=bonne +lon_0=-8.131906111111 +lat_1=39.666666666667 +ellps=intl" + flipBoth, -10, -6, 36.9, 42.2},
        {"poly", "American polyconic (Brazil)", 325, 4,
         "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80", -74, -34, -34, 5},
        {"cart", "geocentric cartesian coordinates (3D, WGS 84)", 500, 10, "+proj=cart +ellps=WGS84", -180, 180, -88, 88,
         true},
        {"cass", "Cassini-Soldner (Soldner Berlin)", 40, 1,
         "+proj=cass +lat_0=52.418648277778 +lon_0=13.627203666667 +x_0=40000 +y_0=10000 +ellps=bessel", 12.8, 14.4, 52,
         52.9},
        {"cass_west", "Cassini-Soldner, westward easting (Soldner Berlin)", 618, 1,
         "+proj=cass +lat_0=52.418648277778 +lon_0=13.627203666667 +x_0=40000 +y_0=10000 +ellps=bessel "
         "+step +proj=axisswap +order=-1,2",
         12.8, 14.4, 52, 52.9},
        {"frame", "framed transverse Mercator (user system, 2 x 1 degrees)", 1000, 10, framePipeline(), -1, 1, 50, 51},
        {"sterea", "oblique stereographic (RD New)", 329, 1,
         "+proj=sterea +lat_0=52.156160555556 +lon_0=5.387638888889 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=bessel",
         3.2, 7.3, 50.7, 53.6},
        {"tm_stereo", "stereographic on the transverse Mercator (origin of RD New)", 333, 1,
         "+proj=sterea +lat_0=52.156160555556 +lon_0=5.387638888889 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=bessel",
         3.2, 7.3, 50.7, 53.6, false, "PROJ runs its oblique stereographic: it has no stereographic on the transverse Mercator"},
        {"merc", "Mercator (World Mercator)", 335, 10, "+proj=merc +lon_0=0 +k=1 +ellps=WGS84", -180, 180, -85, 85},
        {"omerc", "Hotine oblique Mercator, centre origin (Alaska zone 1)", 340, 4,
         "+proj=omerc +lat_0=57 +lonc=-133.666666666667 +alpha=323.130102361111 +gamma=323.130102361111 +k=0.9999 "
         "+x_0=5000000 +y_0=-5000000 +ellps=GRS80",
         -141, -129.9, 54.6, 60.4},
        {"omerc_natural", "Hotine oblique Mercator, natural origin (Peninsula RSO)", 341, 4,
         "+proj=omerc +no_uoff +lat_0=4 +lonc=102.25 +alpha=323.025796466667 +gamma=323.130102361111 +k=0.99984 "
         "+x_0=804671 +y_0=0 +ellps=GRS80",
         99.6, 104.6, 1.2, 6.8},
        {"somerc", "oblique Mercator of the conformal sphere (LV03)", 345, 1,
         "+proj=somerc +lat_0=46.952405555556 +lon_0=7.439583333333 +k_0=1 +x_0=600000 +y_0=200000 +ellps=bessel", 5.9,
         10.5, 45.8, 47.8},
    };
}

// A forward and an inverse case per projection type; the inverse converts the forward's
// results back. Built after the library is attached.
const std::vector<Case>& projectionCases()
{
    static const std::vector<Case> cases = [] {
        setusercoordsys1(11, kFrame[0], kFrame[1], kFrame[2], kFrame[3], kFrame[4], kFrame[5], kFrame[6], kFrame[7]);
        std::vector<Case> out;
        for (const ProjectionSpec& s : projectionSpecs()) {
            const std::string pipeline = "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " + s.proj;
            Case forward{std::string(s.name) + "_fwd", std::string(s.title) + ", forward", spread(s.west, s.east, s.south, s.north),
                         6, s.reference, s.system, s.reference, 0, 0, pipeline, false, s.threeD, s.note};
            if (s.threeD)
                for (std::size_t i = 0; i < forward.points.size(); ++i)
                    forward.points[i].h = -400.0 + static_cast<double>(i % 50) * 200;
            Case inverse{std::string(s.name) + "_inv", std::string(s.title) + ", inverse", {}, s.system, s.reference, 6,
                         s.reference, 0, 0, pipeline, true, s.threeD, s.note};
            for (const Point& p : forward.points) {
                Point q;
                if (!convert(forward, p, q.x, q.y, q.h)) {
                    std::fprintf(stderr, "%s: coordtransex failed at %g %g\n", s.name, p.x, p.y);
                    std::exit(1);
                }
                inverse.points.push_back(q);
            }
            out.push_back(std::move(forward));
            out.push_back(std::move(inverse));
        }
        return out;
    }();
    return cases;
}

// Cached landmath32 and proj_trans in turns, five repetitions (cached landmath32 alone
// without PROJ).
void registerProjectionCase(const Case& c)
{
#ifdef LM_BENCH_WITH_PROJ
    benchmark::RegisterBenchmark(("in_turns/" + c.name).c_str(), BM_paired, &c)
#else
    benchmark::RegisterBenchmark(("landmath32_coordtransex_cached/" + c.name).c_str(), BM_landmath32_cached, &c)
#endif
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.2);
}

void printProjectionSummary(const Summary& s)
{
    std::printf("\nProjection types, cached coordtransex against proj_trans in turns (ns/point, medians; the\n"
                "ratio the median of the rounds' ratios):\n");
    std::printf("  %-74s %9s %9s %7s %15s %11s %13s\n", "case", "landmath", "PROJ", "ratio", "fastest rounds",
                "difference", "PROJ inverse");
    for (const Case& c : projectionCases()) {
#ifdef LM_BENCH_WITH_PROJ
        const std::string turns = "in_turns/" + c.name;
        const double cached = s.counter(turns, "ours_ns"), trans = s.counter(turns, "proj_ns");
        const double ratio = s.counter(turns, "ratio");
        const double oursMin = s.counter(turns, "ours_min_ns"), projMin = s.counter(turns, "proj_min_ns");
        char fastest[32];
        std::snprintf(fastest, sizeof fastest, "%.1f/%.1f", oursMin, projMin);
        char difference[32] = "(other work)", inverse[32] = "";
        if (!c.note) {
            std::snprintf(difference, sizeof difference, "%.4f mm", agreement(c) * 1000);
            if (c.inverse)
                std::snprintf(inverse, sizeof inverse, "%.4f mm", agreement(c, true) * 1000);
        }
        std::printf("  %-74s %9.1f %9.1f %6.2fx %15s %11s %13s\n", c.title.c_str(), cached, trans, ratio, fastest,
                    difference, inverse);
#else
        std::printf("  %-74s %9.1f\n", c.title.c_str(), s.nsPerPoint("landmath32_coordtransex_cached/" + c.name));
#endif
    }
    for (const ProjectionSpec& p : projectionSpecs())
        if (p.note)
            std::printf("  %s: %s\n", p.name, p.note);
#ifdef LM_BENCH_WITH_PROJ
    std::printf("  difference: of a forward, the projected coordinates; of an inverse, PROJ's forward of the\n"
                "  result against the projected point. PROJ inverse: the two inverses' geographic results.\n");
#endif
    const auto allocs = g_allocationsPerPoint;
    double most = 0;
    for (const Case& c : projectionCases())
        if (const auto it = allocs.find(c.name); it != allocs.end())
            most = std::max(most, it->second);
    std::printf("  heap allocations per point on the cached path: at most %g\n", most);
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef LM_BENCH_SHARED
    std::printf("landmath32 through the shared library liblandmath32.so\n");
#else
    lm::attachLibrary(LM_BENCH_CATALOGUE);
    std::printf("landmath32 through the static library\n");
#endif
    registerCase(caseA());
    registerCase(caseB());
    const bool grid = setntvbinaryfile(kBetaGrid) == 1;
    if (grid)
        registerCase(caseNtv2());
    else
        std::fprintf(stderr, "%s cannot be opened: case (d) is left out\n", kBetaGrid);
    for (const Case& c : projectionCases())
        registerProjectionCase(c);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    printSummary(summary, caseA());
    printSummary(summary, caseB());
    if (grid)
        printSummary(summary, caseNtv2());
    printProjectionSummary(summary);
    benchmark::Shutdown();
#ifndef LM_BENCH_SHARED
    lm::detachLibrary();
#endif
    return 0;
}
