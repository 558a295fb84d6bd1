// The library's own conversions with the real catalogue against PROJ: points over the whole
// area of every coordinate system with an EPSG (or ESRI) equivalent, converted by liblandmath32.so from
// geographic coordinates on the system's reference system (no datum change), agree with PROJ's
// definition of that CRS on that reference system's ellipsoid within 0.1 mm, PROJ's
// coordinates come back to the points within 0.1 mm and the library's forward followed by its
// inverse within 0.01 mm; and every reference system whose parameters come from an EPSG transformation shifts points inside its area as PROJ applies that transformation, within
// 1 cm; every grid-based reference system whose grid file proj-data installs shifts points
// of the grid to its partner and back as PROJ's +proj=hgridshift does, within 1 mm. Entries
// whose projection type has no routine in the library yet (error "Invalid Coordinate
// System") are reported as not yet verifiable. The worst case of every entry is printed.
// The library is loaded at run time so that this test builds before the transformation
// exports exist.
#include "content_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <unistd.h>

using content::Block;

namespace {

using CoordTransEx = int (*)(double, double, const char*, int, int, int, int, double*, double*, char**, int, int, int,
                             int);
using SetInt = int (*)(int);
using GetText = int (*)(char**);
using SetPath = int (*)(const char*);

struct Library {
    void* handle = nullptr;
    CoordTransEx coordtransex = nullptr;
    SetInt setlanguage = nullptr;
    GetText geterrorcode = nullptr;
    SetPath setntvbinaryfile = nullptr;

    Library()
    {
        handle = ::dlopen(LM_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        coordtransex = reinterpret_cast<CoordTransEx>(::dlsym(handle, "coordtransex"));
        setlanguage = reinterpret_cast<SetInt>(::dlsym(handle, "setlanguage"));
        geterrorcode = reinterpret_cast<GetText>(::dlsym(handle, "geterrorcode"));
        setntvbinaryfile = reinterpret_cast<SetPath>(::dlsym(handle, "setntvbinaryfile"));
    }
    ~Library()
    {
        if (handle)
            ::dlclose(handle);
    }
    std::string error() const
    {
        char* text = nullptr;
        return geterrorcode && geterrorcode(&text) && text ? std::string(text) : std::string();
    }
};

const char* kNoRoutine = "Invalid Coordinate System";

// The grid file a grid-based reference system names in its source ("... NTv2 BETA2007.gsb)"
// or "..., installed by PROJ as CHENYX06_etrs.gsb)"), or "".
std::string gridFileOf(const std::string& source)
{
    const std::string installed = "installed by PROJ as ";
    std::size_t end = source.rfind(".gsb");
    if (end == std::string::npos)
        return "";
    end += 4;
    std::size_t begin = source.find(installed);
    if (begin != std::string::npos) {
        begin += installed.size();
    } else {
        begin = source.rfind(' ', end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
    }
    return source.substr(begin, end - begin);
}

// The extent (west, east, south, north in degrees) of the first sub-grid of a binary NTv2
// file, read here from its header.
std::optional<std::array<double, 4>> gridExtent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[22 * 16];
    if (!in.read(header, sizeof header))
        return std::nullopt;
    auto real = [&](int record) {
        double v = 0;
        std::memcpy(&v, header + record * 16 + 8, 8);
        return v;
    };
    // Arc seconds, longitudes positive west.
    return std::array<double, 4>{-real(11 + 7) / 3600, -real(11 + 6) / 3600, real(11 + 4) / 3600, real(11 + 5) / 3600};
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!lib.handle)
            GTEST_SKIP() << "liblandmath32.so cannot be loaded: " << ::dlerror();
        if (!lib.coordtransex)
            GTEST_SKIP() << "the library has no coordtransex yet: the catalogue is not yet verifiable through it";
        if (!content::projAvailable())
            GTEST_SKIP() << "PROJ's library (libproj-dev) is not installed: no PROJ helper";
        lib.setlanguage(2);
        blocks = content::readTables(LM_REAL_TABLES);
        systems = content::byNumber(blocks, "system");
        references = content::byNumber(blocks, "reference");
    }
    static Library lib;
    std::vector<Block> blocks;
    std::map<int, Block> systems, references;
};

Library Driver::lib;

TEST_F(Driver, SystemsAgreeWithPROJ)
{
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& [n, s] : systems)
        for (const std::string& code : content::definingIds(s))
            wanted.emplace_back(code, "crs");
    content::prefetch(wanted);
    // PROJ's coordinates for every defining CRS, computed in parallel before the library runs,
    // at points over the whole bounding box of its area of use, borders included.
    struct Expected {
        std::vector<std::pair<double, double>> pts;
        std::optional<std::vector<std::pair<double, double>>> xy;
    };
    // Keyed by CRS and reference system: PROJ's definition on the ellipsoid of the system's
    // reference system, the one the library projects on (a zone cited from a CRS on a
    // near-identical ellipsoid differs by about 0.1 mm; the content tests check the ellipsoids).
    std::map<std::pair<std::string, int>, Expected> expectedOf;
    std::vector<std::pair<std::string, int>> keys;
    for (const auto& [n, s] : systems)
        for (const std::string& code : content::definingIds(s))
            if (const auto key = std::make_pair(code, static_cast<int>(s.value("reference")));
                expectedOf.emplace(key, Expected{}).second)
                keys.push_back(key);
    content::parallelFor(keys.size(), [&](std::size_t k) {
        const auto def = content::projDefinition(keys[k].first, "crs");
        const auto ref = references.find(keys[k].second);
        if (!def || !def->hasBox || ref == references.end())
            return;
        Expected& e = expectedOf.at(keys[k]);
        const auto& box = def->bbox;
        const content::Axes ell = content::axesOf(ref->second);
        e.pts = content::gridToBorders(box[0], box[2], box[1], box[3], 7);
        e.xy = content::cct(content::onEllipsoid(content::forCct(def->proj), ell.a, ell.b), e.pts);
    });
    std::vector<int> notYet;
    int verified = 0;
    // Forward (geographic on the system's reference system to the system) against PROJ, the
    // inverse of PROJ's coordinates against the points, and forward followed by inverse.
    struct Worst {
        double forward = 0, inverse = 0, roundTrip = 0;
    };
    Worst overall;
    for (const auto& [n, s] : systems) {
        const auto codes = content::definingIds(s);
        if (codes.empty())
            continue;
        const int type = static_cast<int>(s.value("type"));
        const int ref = static_cast<int>(s.value("reference"));
        Worst worst;
        int points = 0;
        bool noRoutine = false;
        for (const std::string& code : codes) {
            const auto def = content::projDefinition(code, "crs");
            if (!def || !def->hasBox)
                continue;
            std::string axis;
            const std::string epsg = content::forCct(def->proj, &axis);
            int zone = 1000, nozone = 0, sourceZone = 0;
            if (type == 2 || type == 118) {
                const auto z = content::zoneOfCrs(epsg, s.value("p1"), s.value("p2"), s.value("p3"));
                ASSERT_TRUE(z) << "system " << n << ": " << code << " is not one of its zones";
                zone = sourceZone = z->zone;
                nozone = z->prefix ? 0 : 1;
            }
            const Expected& e = expectedOf.at({code, ref});
            const auto& pts = e.pts;
            const auto& expected = e.xy;
            ASSERT_TRUE(expected) << "system " << n << ": PROJ failed for " << code;
            const auto ground = [](double lon1, double lat1, double lon2, double lat2) {
                return std::hypot(std::remainder(lon1 - lon2, 360.0) * 111320.0 * std::cos(lat2 * M_PI / 180),
                                  (lat1 - lat2) * 111320.0);
            };
            for (std::size_t i = 0; i < pts.size() && !noRoutine; ++i) {
                const auto [lon, lat] = pts[i];
                const std::string where = "system " + std::to_string(n) + " (" + code + ") at " + std::to_string(lon) +
                                          " " + std::to_string(lat);
                double x = 0, y = 0;
                char* alnum = nullptr;
                if (!lib.coordtransex(lon, lat, nullptr, 6, ref, 0, 0, &x, &y, &alnum, n, ref, zone, nozone)) {
                    const std::string why = lib.error();
                    if (why.find(kNoRoutine) != std::string::npos) {
                        noRoutine = true;
                        break;
                    }
                    ADD_FAILURE() << where << ": " << why;
                    continue;
                }
                auto q = (*expected)[i];   // PROJ's east/north, the +axis taken out
                if (type == 5 || type == 119)
                    q = {-q.first, -q.second};   // Krovak, south-orientated TM: westing and southing
                const double forward = std::hypot(x - q.first, y - q.second);
                double lonBack = 0, latBack = 0, lonTrip = 0, latTrip = 0;
                if (!lib.coordtransex(q.first, q.second, nullptr, n, ref, sourceZone, nozone, &lonBack, &latBack,
                                      &alnum, 6, ref, 0, 0) ||
                    !lib.coordtransex(x, y, nullptr, n, ref, sourceZone, nozone, &lonTrip, &latTrip, &alnum, 6, ref, 0,
                                      0)) {
                    ADD_FAILURE() << where << " inverse: " << lib.error();
                    continue;
                }
                const double inverse = ground(lonBack, latBack, lon, lat), roundTrip = ground(lonTrip, latTrip, lon, lat);
                EXPECT_LE(forward, 1e-4) << where << " forward: " << x << " " << y << ", PROJ " << q.first << " "
                                         << q.second;
                EXPECT_LE(inverse, 1e-4) << where << " inverse: " << lonBack << " " << latBack;
                EXPECT_LE(roundTrip, 1e-5) << where << " forward and inverse: " << lonTrip << " " << latTrip;
                worst = {std::max(worst.forward, forward), std::max(worst.inverse, inverse),
                         std::max(worst.roundTrip, roundTrip)};
                ++points;
            }
        }
        if (noRoutine) {
            notYet.push_back(n);
            continue;
        }
        if (points == 0)
            continue;
        ++verified;
        overall = {std::max(overall.forward, worst.forward), std::max(overall.inverse, worst.inverse),
                   std::max(overall.roundTrip, worst.roundTrip)};
        std::printf("system %3d %-11s worst forward %.4f mm, inverse %.4f mm, round trip %.5f mm over %d points\n", n,
                    codes.front().c_str(), worst.forward * 1000, worst.inverse * 1000, worst.roundTrip * 1000, points);
    }
    std::printf("verified %d systems: worst forward %.4f mm, inverse %.4f mm, round trip %.5f mm; not yet verifiable "
                "(no routine for their projection type):",
                verified, overall.forward * 1000, overall.inverse * 1000, overall.roundTrip * 1000);
    for (int n : notYet)
        std::printf(" %d", n);
    std::printf("\n");
}

TEST_F(Driver, ReferencesAgreeWithPROJ)
{
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& [n, r] : references)
        for (const std::string& code : content::definingIds(r))
            wanted.emplace_back(code, "operation");
    content::prefetch(wanted);
    // PROJ applying every transformation, computed in parallel before the library runs.
    std::map<std::string, std::optional<std::vector<std::pair<double, double>>>> expectedOf;
    std::vector<std::string> ids;
    for (const auto& [code, kind] : wanted)
        if (expectedOf.emplace(code, std::nullopt).second)
            ids.push_back(code);
    const auto latLonOf = [](const content::ProjDefinition& op, bool& latFirst) {
        const auto& box = op.bbox;
        const auto swap = op.proj.find("+proj=axisswap +order=2,1");
        latFirst = swap != std::string::npos && swap < op.proj.find("+proj=cart");
        std::vector<std::pair<double, double>> latLon;
        for (const auto& [x, y] : content::grid(box[0], box[2], box[1], box[3], 4))
            latLon.emplace_back(latFirst ? y : x, latFirst ? x : y);
        return latLon;
    };
    content::parallelFor(ids.size(), [&](std::size_t k) {
        const auto op = content::projDefinition(ids[k], "operation");
        if (!op || !op->hasBox || op->proj.find("+proj=pipeline") == std::string::npos)
            return;
        bool latFirst = false;
        expectedOf.at(ids[k]) = content::cct(op->proj, latLonOf(*op, latFirst));
    });
    int verified = 0;
    for (const auto& [n, r] : references) {
        const auto codes = content::definingIds(r);
        if (codes.empty() || r.has("grid.partner"))
            continue;
        const auto op = content::projDefinition(codes.front(), "operation");
        if (!op || !op->hasBox || op->proj.find("+proj=pipeline") == std::string::npos)
            continue;   // a CRS (zero shift) or a null transformation
        const std::string& pipe = op->proj;
        const auto last = pipe.rfind("+inv +proj=cart");
        if (last == std::string::npos)
            continue;
        const int target = pipe.find("+ellps=GRS80", last) != std::string::npos ? 4 : 10;
        const auto& box = op->bbox;
        const auto pts = content::grid(box[0], box[2], box[1], box[3], 4);
        bool latFirst = false;
        latLonOf(*op, latFirst);
        const auto& expected = expectedOf.at(codes.front());
        ASSERT_TRUE(expected) << "reference " << n << ": cct failed";
        double worst = 0;
        bool failed = false;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            double lon = 0, lat = 0;
            char* alnum = nullptr;
            if (!lib.coordtransex(pts[i].first, pts[i].second, nullptr, 6, n, 0, 0, &lon, &lat, &alnum, 6, target, 1000,
                                  0)) {
                ADD_FAILURE() << "reference " << n << ": " << lib.error();
                failed = true;
                break;
            }
            const double eLat = latFirst ? (*expected)[i].first : (*expected)[i].second;
            const double eLon = latFirst ? (*expected)[i].second : (*expected)[i].first;
            worst = std::max(worst, std::hypot((lon - eLon) * 111320.0 * std::cos(eLat * M_PI / 180),
                                               (lat - eLat) * 111320.0));
        }
        if (failed)
            continue;
        ++verified;
        std::printf("reference %3d %-11s worst %.4f mm over %zu points\n", n, codes.front().c_str(), worst * 1000,
                    pts.size());
        EXPECT_LE(worst, 0.01) << "reference " << n << " differs from " << codes.front() << " by " << worst << " m";
    }
    std::printf("verified %d reference systems\n", verified);

    // Grid-based pairs, from the source side of the grid to its partner and back.
    ASSERT_NE(lib.setntvbinaryfile, nullptr) << "the library has no setntvbinaryfile";
    int gridsVerified = 0;
    std::vector<int> notInstalled;
    for (const auto& [n, r] : references) {
        if (!r.has("grid.partner") || r.value("grid.side") == 0)
            continue;
        const int partner = static_cast<int>(r.value("grid.partner"));
        const std::string file = gridFileOf(r.text("source"));
        const std::string path = "/usr/share/proj/" + file;
        if (file.empty() || ::access(path.c_str(), R_OK) != 0) {
            notInstalled.push_back(n);
            continue;
        }
        ASSERT_EQ(lib.setntvbinaryfile(path.c_str()), 1) << "reference " << n << ": " << file << ": " << lib.error();
        const auto extent = gridExtent(path);
        ASSERT_TRUE(extent) << file;
        const auto& e = *extent;
        const auto pts = content::grid(e[0], e[1], e[2], e[3], 6);
        const auto forward = content::cct("+proj=hgridshift +grids=" + path, pts);
        const auto inverse = content::cct("+proj=pipeline +step +inv +proj=hgridshift +grids=" + path, pts);
        ASSERT_TRUE(forward && inverse) << "reference " << n << ": cct failed for " << file;
        double worst = 0;
        bool failed = false;
        for (std::size_t i = 0; i < pts.size() && !failed; ++i) {
            for (int direction = 0; direction < 2; ++direction) {
                double lon = 0, lat = 0;
                char* alnum = nullptr;
                const int from = direction == 0 ? n : partner, to = direction == 0 ? partner : n;
                if (!lib.coordtransex(pts[i].first, pts[i].second, nullptr, 6, from, 0, 0, &lon, &lat, &alnum, 6, to, 0,
                                      0)) {
                    ADD_FAILURE() << "reference " << n << " to " << partner << ": " << lib.error();
                    failed = true;
                    break;
                }
                const auto& q = (direction == 0 ? *forward : *inverse)[i];
                worst = std::max(worst, std::hypot((lon - q.first) * 111320.0 * std::cos(q.second * M_PI / 180),
                                                   (lat - q.second) * 111320.0));
            }
        }
        if (failed)
            continue;
        ++gridsVerified;
        std::printf("reference %3d and %3d (%s) worst %.4f mm over %zu points both ways\n", n, partner, file.c_str(),
                    worst * 1000, pts.size());
        EXPECT_LE(worst, 0.001) << "references " << n << " and " << partner << " differ from " << file;
    }
    std::printf("verified %d grid-based pairs; grid file not installed:", gridsVerified);
    for (int n : notInstalled)
        std::printf(" %d", n);
    std::printf("\n");
}

}  // namespace
