// The catalogue content against PROJ, independent of the library's own projections: for every
// coordinate system whose source names its EPSG (or ESRI) CRS, a PROJ string built from the table's
// type and parameters gives the same coordinates as PROJ's definition of that CRS (within
// 0.1 mm at points spread over its area of use, the definition taken on the table's ellipsoid;
// within 1 mm with the definition's own ellipsoid); for every reference system whose source names
// an EPSG transformation, the table's seven parameters (coordinate-frame convention) move
// points inside its area as PROJ's definition of the transformation does (within 1 cm).
// The worst case of every entry is printed.
#include "content_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

using content::Block;

namespace {

const std::string kTables = LM_REAL_TABLES;

using content::Axes;
using content::axesOf;

// Reading stops at the first missing number, so a block with p1, p2 and p4 yields two values and
// p4 is dropped. Element i therefore holds p(i+1), and callers can index the result by position.
std::vector<double> parametersOf(const Block& s)
{
    std::vector<double> p;
    for (int i = 1; i <= 8 && s.has("p" + std::to_string(i)); ++i)
        p.push_back(s.value("p" + std::to_string(i)));
    return p;
}

// Each test gets a fresh fixture and so its own copy of the tables. When PROJ is missing, the skip
// leaves SetUp before anything is read, and GoogleTest then does not run the test body.
class ProjContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!content::projAvailable())
            GTEST_SKIP() << "PROJ's library (libproj-dev) is not installed: the catalogue content is not compared";
        blocks = content::readTables(kTables);
        systems = content::byNumber(blocks, "system");
        references = content::byNumber(blocks, "reference");
    }
    std::vector<Block> blocks;
    // The tests keep pointers to blocks inside these maps while worker threads run, so the maps
    // must not change after SetUp.
    std::map<int, Block> systems, references;
};

TEST_F(ProjContent, SystemsReproduceTheirEpsgDefinition)
{
    // The workers below ask projDefinition for these same pairs of code and kind, so the full list
    // goes to prefetch before they start. A code cited by several systems appears several times.
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& [n, s] : systems)
        for (const std::string& code : content::definingIds(s))
            wanted.emplace_back(code, "crs");
    content::prefetch(wanted);

    // Each system is compared on its own thread; the results are reported in table order.
    struct Result {
        int n = 0;
        // A non-empty failure means the comparison broke off. An empty failure with zero points
        // means that nothing could be compared, which is not an error in itself.
        std::string code, failure, where;
        std::vector<std::string> notComparable;
        double worst = 0;        // the table's projection against the definition's, on one ellipsoid
        double withEllipsoid = 0;   // the table's system against the definition as it stands
        int points = 0;
    };
    // Only systems with at least one defining code are entered, which is what makes codes.front()
    // valid in the worker.
    std::vector<const Block*> entries;
    for (const auto& [n, s] : systems)
        if (!content::definingIds(s).empty())
            entries.push_back(&s);
    // The vector has its full size before the threads start and is not resized afterwards. Each
    // worker writes only to its own element, so no lock is needed, and the test assertions wait
    // until all workers are done.
    std::vector<Result> results(entries.size());
    content::parallelFor(entries.size(), [&](std::size_t k) {
        const Block& s = *entries[k];
        const int n = s.number;
        Result& r = results[k];
        r.n = n;
        r.where = s.where;
        const auto codes = content::definingIds(s);
        r.code = codes.front();
        const int type = static_cast<int>(s.value("type"));
        const int refNo = static_cast<int>(s.value("reference"));
        // The lookup is checked first because at() would throw inside a worker. As a recorded
        // failure, the missing reference is reported with the system's number and place in the
        // table.
        if (!references.count(refNo)) {
            r.failure = "default reference " + std::to_string(refNo) + " missing";
            return;
        }
        const Axes ell = axesOf(references.at(refNo));
        const auto p = parametersOf(s);
        for (const std::string& code : codes) {
            const auto def = content::projDefinition(code, "crs");
            if (!def || !def->hasBox) {
                r.notComparable.push_back("system " + std::to_string(n) + " (" + code +
                                          "): PROJ cannot export the definition");
                continue;
            }
            std::string axis;
            const std::string epsg = content::forCct(def->proj, &axis);
            int zone = 0;
            bool prefix = false;
            // One table entry of these types covers a family of zones, so the zone that this CRS
            // stands for must be found before a PROJ string can be built. The entry needs p1 to p3
            // without a gap, as they are indexed directly. A CRS that matches no zone fails the
            // whole system, and its remaining codes are not tried.
            if (type == 2 || type == 118) {
                const auto z = content::zoneOfCrs(epsg, p[0], p[1], p[2]);
                if (!z) {
                    r.failure = code + " is not one of its zones: " + epsg;
                    return;
                }
                zone = z->zone;
                prefix = z->prefix;
            }
            const auto ours = content::projOfSystem(type, p, ell.a, ell.b, zone, prefix);
            // A type that cannot be expressed in PROJ is listed, not failed. Points already
            // gathered from the system's other codes still count.
            if (!ours) {
                r.notComparable.push_back("system " + std::to_string(n) + ": projection type " +
                                          std::to_string(type) + " has no PROJ equivalent");
                continue;
            }
            const auto& box = def->bbox;
            // The box is stored as west, south, east, north while grid takes west, east, south,
            // north, hence the index order 0, 2, 1, 3.
            const auto pts = content::grid(box[0], box[2], box[1], box[3], 5);
            const auto a = content::cct(*ours, pts);
            const auto b = content::cct(epsg, pts);
            // The three runs separate two causes of difference. The table's result against this
            // one shows errors in projection type or parameters alone, since both use the table's
            // ellipsoid; against the unchanged definition it also shows the effect of a different
            // ellipsoid.
            const auto c = content::cct(content::onEllipsoid(epsg, ell.a, ell.b), pts);
            if (!a || !b || !c) {
                r.failure = code + ": PROJ failed\n ours: " + *ours + "\n EPSG: " + epsg;
                return;
            }
            for (std::size_t i = 0; i < pts.size(); ++i) {
                // The maximum runs over all points of all the system's codes, so a single bad zone
                // decides the result of the entry.
                r.worst = std::max(r.worst, std::hypot((*a)[i].first - (*c)[i].first, (*a)[i].second - (*c)[i].second));
                r.withEllipsoid =
                    std::max(r.withEllipsoid, std::hypot((*a)[i].first - (*b)[i].first, (*a)[i].second - (*b)[i].second));
                ++r.points;
            }
        }
    });

    int compared = 0;
    std::vector<std::string> notComparable;
    for (const Result& r : results) {
        // These notes are collected before the failure check, so they are printed even for a
        // system that failed on a later code.
        notComparable.insert(notComparable.end(), r.notComparable.begin(), r.notComparable.end());
        if (!r.failure.empty()) {
            ADD_FAILURE() << "system " << r.n << " (" << r.where << "): " << r.failure;
            continue;
        }
        if (r.points == 0)
            continue;
        ++compared;
        std::printf("system %3d %-11s worst %.4f mm over %d points (%.4f mm with the definition's ellipsoid)\n", r.n,
                    r.code.c_str(), r.worst * 1000, r.points, r.withEllipsoid * 1000);
        // Distances are in metres: a worst case of 0.00008 prints as 0.0800 mm and passes, while
        // 0.00012 fails.
        EXPECT_LE(r.worst, 1e-4) << "system " << r.n << " (" << r.where << ") differs from its definition by "
                                 << r.worst << " m";
        // A zone cited from a CRS on a near-identical ellipsoid (UTM on WGS 84 citing an
        // ETRS89 zone on GRS 80, 0.1 mm apart in the semi-minor axis) moves by about 0.1 mm.
        EXPECT_LE(r.withEllipsoid, 0.001) << "system " << r.n << " (" << r.where << ") differs from its definition's "
                                          << "ellipsoid: " << r.withEllipsoid << " m";
    }
    for (const auto& line : notComparable)
        std::printf("not comparable with PROJ: %s\n", line.c_str());
    // Systems that cannot be compared are only listed, so without this floor a run in which PROJ
    // exported hardly any definitions would still pass.
    EXPECT_GT(compared, 580) << "too few systems compared";
}

// Reads the axes of an NTv2 file's overview header (MAJOR_F, MINOR_F, MAJOR_T, MINOR_T).
bool gridAxes(const std::string& path, double out[4])
{
    std::ifstream in(path, std::ios::binary);
    // The overview header is 11 records of 16 bytes, each an 8-byte name followed by an 8-byte
    // value.
    char head[176];
    // A missing or short file fails the read. The name of the second record, at byte 16, then
    // confirms the expected record layout before any value is taken from a fixed offset.
    if (!in.read(head, sizeof head) || std::string(head + 16, 8) != "NUM_SREC")
        return false;
    // The values sit in records 7 to 10, counted from 0: 7 * 16 + 8 = 120 is the first offset, and
    // the last value starts at 168 and ends exactly at byte 176. The bytes are copied unconverted,
    // so the file must have the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        std::memcpy(&out[i], head + 120 + 16 * i, 8);
    return true;
}

TEST_F(ProjContent, ReferencesReproduceTheirEpsgTransformation)
{
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& [n, r] : references)
        for (const std::string& code : content::definingIds(r))
            wanted.emplace_back(code, "operation");
    content::prefetch(wanted);

    // Each reference is compared on its own thread; the results are reported in table order.
    struct Result {
        int n = 0;
        std::string code, failure, where;
        // If compared stays false and failure is empty, the entry had nothing to compare and is
        // passed over silently in the report.
        bool compared = false, null = false;
        std::vector<std::string> shiftedFields;
        double worst = 0;
        std::size_t points = 0;
    };
    std::vector<const Block*> entries;
    for (const auto& [n, r] : references)
        if (!content::definingIds(r).empty() && !r.has("grid.partner"))
            entries.push_back(&r);
    std::vector<Result> results(entries.size());
    content::parallelFor(entries.size(), [&](std::size_t k) {
        const Block& r = *entries[k];
        Result& res = results[k];
        res.n = r.number;
        res.where = r.where;
        // Only the first code is compared, unlike the systems test, which goes through all of
        // them.
        res.code = content::definingIds(r).front();
        const auto op = content::projDefinition(res.code, "operation");
        if (!op || (op->proj.find("+proj=pipeline") == std::string::npos && op->proj != "+proj=noop"))
            return;   // the source names a CRS: a zero shift, nothing to compare
        if (!op->hasBox) {
            res.failure = "no area for " + res.code;
            return;
        }
        const std::string& pipe = op->proj;
        if (pipe == "+proj=noop") {
            // A null transformation: the table must carry no shift either.
            for (const char* f : {"dx", "dy", "dz", "rx", "ry", "rz", "ppm"})
                if (r.value(f) != 0.0)
                    res.shiftedFields.push_back(f);
            res.compared = res.null = true;
            return;
        }
        // The target ellipsoid of the EPSG operation decides our target reference: WGS 84 or ETRS89.
        const auto last = pipe.rfind("+inv +proj=cart");
        if (last == std::string::npos) {
            res.failure = "unexpected pipeline " + pipe;
            return;
        }
        // The search starts at the last inverse cart step, so a GRS80 ellipsoid on the source side
        // does not count. A pipeline from GRS80 to WGS 84 thus gives false and selects reference
        // 10, not 4.
        const bool toGrs80 = pipe.find("+ellps=GRS80", last) != std::string::npos;
        const Axes src = axesOf(r), tgt = axesOf(references.at(toGrs80 ? 4 : 10));
        // Each %.10g takes at most 17 characters, so seven numbers and the fixed text stay well
        // below 512.
        char helmert[512];
        std::snprintf(helmert, sizeof helmert,
                      "+proj=helmert +x=%.10g +y=%.10g +z=%.10g +rx=%.10g +ry=%.10g +rz=%.10g +s=%.10g "
                      "+convention=coordinate_frame",
                      r.value("dx"), r.value("dy"), r.value("dz"), r.value("rx"), r.value("ry"), r.value("rz"),
                      r.value("ppm"));
        // Degrees become radians, then geocentric coordinates on the source ellipsoid; the shift
        // is applied there, and the way back uses the target ellipsoid. This pipeline takes and
        // returns longitude first, whatever the order of PROJ's own.
        const std::string ours = "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart " +
                                 content::ellipsoidArgs(src.a, src.b) + " +step " + helmert +
                                 " +step +inv +proj=cart " + content::ellipsoidArgs(tgt.a, tgt.b) +
                                 " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
        const auto& box = op->bbox;
        const auto pts = content::grid(box[0], box[2], box[1], box[3], 4);
        // A swap ahead of the first cart step means that the pipeline expects latitude first, so
        // the point (10, 50) is passed as (50, 10). Its output is read back in the same order
        // below.
        const bool latFirst = pipe.find("+proj=axisswap +order=2,1") != std::string::npos &&
                              pipe.find("+proj=axisswap +order=2,1") < pipe.find("+proj=cart");
        std::vector<std::pair<double, double>> swapped;
        for (const auto& [x, y] : pts)
            swapped.emplace_back(latFirst ? y : x, latFirst ? x : y);
        const auto a = content::cct(ours, pts);
        const auto b = content::cct(pipe, swapped);
        if (!a || !b) {
            res.failure = "cct failed\n ours: " + ours + "\n EPSG: " + pipe;
            return;
        }
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const double lon = latFirst ? (*b)[i].second : (*b)[i].first;
            const double lat = latFirst ? (*b)[i].first : (*b)[i].second;
            // One degree of latitude is taken as 111320 m, and a degree of longitude shrinks with
            // the cosine of the latitude, to half at 60 degrees. A difference of 1e-7 degrees in
            // latitude is about 0.011 m, just over the limit.
            const double dn = ((*a)[i].second - lat) * 111320.0;
            const double de = ((*a)[i].first - lon) * 111320.0 * std::cos(lat * M_PI / 180);
            res.worst = std::max(res.worst, std::hypot(de, dn));
        }
        res.points = pts.size();
        res.compared = true;
    });

    int compared = 0;
    for (const Result& res : results) {
        if (!res.failure.empty()) {
            ADD_FAILURE() << "reference " << res.n << " (" << res.where << "): " << res.failure;
            continue;
        }
        if (!res.compared)
            continue;
        ++compared;
        if (res.null) {
            for (const auto& f : res.shiftedFields)
                ADD_FAILURE() << "reference " << res.n << " field " << f << ": a null transformation carries no shift";
            std::printf("reference %3d %-11s null transformation, table without shift\n", res.n, res.code.c_str());
            continue;
        }
        std::printf("reference %3d %-11s worst %.4f mm over %zu points\n", res.n, res.code.c_str(), res.worst * 1000,
                    res.points);
        EXPECT_LE(res.worst, 0.01) << "reference " << res.n << " (" << res.where << ") differs from " << res.code
                                   << " by " << res.worst << " m";
    }
    EXPECT_GT(compared, 200) << "too few reference systems compared";
}

TEST_F(ProjContent, GridReferencesMatchTheirGridFiles)
{
    int checked = 0;
    for (const auto& [n, r] : references) {
        if (!r.has("grid.partner"))
            continue;
        // The grid file is named in the source; look for it among PROJ's data files.
        std::string file;
        std::istringstream words(r.text("source"));
        for (std::string w; words >> w;) {
            // Punctuation is stripped from the end of each word, so "BETA2007.gsb)" becomes
            // "BETA2007.gsb". If several words end in .gsb, the last one wins.
            while (!w.empty() && (w.back() == ')' || w.back() == ','))
                w.pop_back();
            if (w.size() > 4 && w.substr(w.size() - 4) == ".gsb")
                file = w;
        }
        if (file.empty())
            continue;
        const std::string path = "/usr/share/proj/" + file;
        double h[4] = {0, 0, 0, 0};
        // A grid that is not installed, or whose header has another layout, is passed over and not
        // counted as checked.
        if (!gridAxes(path, h))
            continue;
        const Axes ax = axesOf(r);
        // A nonzero side compares with the file's "from" axes, h[0] and h[1], and zero with its
        // "to" axes, h[2] and h[3].
        const bool source = r.value("grid.side") != 0;
        // One metre tells clearly different ellipsoids apart, such as Bessel and GRS 80 with some
        // 740 m between their semi-major axes, but not GRS 80 from WGS 84.
        EXPECT_LT(std::fabs(ax.a - (source ? h[0] : h[2])), 1.0) << "reference " << n << " semi-major axis vs " << file;
        EXPECT_LT(std::fabs(ax.b - (source ? h[1] : h[3])), 1.0) << "reference " << n << " semi-minor axis vs " << file;
        std::printf("reference %3d grid %s: axes within %.4f m of the file header\n", n, file.c_str(),
                    std::max(std::fabs(ax.a - (source ? h[0] : h[2])), std::fabs(ax.b - (source ? h[1] : h[3]))));
        ++checked;
    }
    // With no grid file read, no expectation has run, so the test reports a skip instead of an
    // empty pass.
    if (checked == 0)
        GTEST_SKIP() << "no NTv2 grid file of the catalogue is installed";
}

}  // namespace
