/*
 * Loads a binary NTv2 grid and shifts positions with it. openGridFile() puts one NtvGrid into the
 * library state, and open() and load() check the headers and fill the sub-grid table, with the
 * nodes in memory or left in the file. gridShift() then picks the direction from the two reference
 * systems, and shift() chooses a sub-grid and calls interpolate() once or, for the inverse,
 * repeatedly. A grid must be open before any shift, and the descriptor stays open with it because
 * file mode reads nodes on demand. Failures set the library error and return false.
 */
#include "datum/ntv2_grid.h"

#include "catalogue/fields.h"
#include "core/cloned.h"
#include "core/regular_file.h"
#include "datum/datum_shift.h"
#include "datum/ntv2_format.h"
#include "frame/kept.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <typeinfo>
#include <unistd.h>

namespace lm {
namespace {

bool fail(Code code)
{
    setLibError(code);
    return false;
}

// The nodes per row or column of a sub-grid's extent, or 0 when the extent and spacing
// describe no grid.
std::int64_t nodesAlong(double from, double to, double spacing, std::int64_t count)
{
    // Written as a negated conjunction so that a NaN spacing, for which each comparison is false,
    // is rejected too.
    if (!(std::isfinite(from) && std::isfinite(to) && spacing > 0 && to > from))
        return 0;
    // Adding 0.5 absorbs rounding in the quotient, and the final 1 counts the starting node: an
    // extent of 3600 with spacing 600 gives 7 nodes. The comparison with count is made in double,
    // before the cast, so a huge quotient cannot overflow the integer.
    const double n = std::floor((to - from) / spacing + 0.5) + 1;
    return n >= 2 && n <= static_cast<double>(count) ? static_cast<std::int64_t>(n) : 0;
}

bool sameAxes(double a, double b, double major, double minor)
{
    return std::fabs(a - major) < 1 && std::fabs(b - minor) < 1;
}

}  // namespace

NtvGrid::~NtvGrid() { release(); }

// Can be called repeatedly, since fd_ becomes -1 after closing; open() uses it before loading and
// after a failed load, and the destructor once more.
void NtvGrid::release()
{
    grids_.clear();
    grids_.shrink_to_fit();
    fileMode_ = false;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool NtvGrid::open(const char* path)
{
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, &size);
    if (fd < 0)
        return fail(19);
    release();
    fd_ = fd;
    std::uint8_t record[ntv2::kRecord];
    // The second record's keyword serves as the file's signature; its 8 bytes are read before any
    // count in the header is believed.
    bool ok = ntv2::readAt(fd_, 16, record, 8) && ntv2::keyword(record) == "NUM_SREC";
    if (!ok) {
        setLibError(20);
    } else {
        ok = load(size);
    }
    if (!ok)
        release();
    return ok;
}

bool NtvGrid::load(std::uint64_t fileSize)
{
    std::uint8_t overview[ntv2::kHeaderRecords * ntv2::kRecord];
    if (!ntv2::readAt(fd_, 0, overview, sizeof overview))
        return fail(20);
    // Records are 16 bytes, so the three counts lie in the first three records, at 0, 16 and 32.
    const std::int32_t overviewRecords = ntv2::intValue(overview);
    const std::int32_t headerRecords = ntv2::intValue(overview + 16);
    const std::int32_t count = ntv2::intValue(overview + 32);
    // The reader relies on the first eleven records of each header being there.
    if (overviewRecords < ntv2::kHeaderRecords || headerRecords < ntv2::kHeaderRecords || count < 0)
        return fail(20);
    // Shifts in other units than arc seconds would be taken for seconds.
    LibText unit = ntv2::textValue(overview + 48);
    if (!(unit.trim().toUpper() == "SECONDS"))
        return fail(19);
    axes_ = {ntv2::realValue(overview + 112), ntv2::realValue(overview + 128), ntv2::realValue(overview + 144),
             ntv2::realValue(overview + 160)};

    // The declared record counts set the step, not the eleven records read, so longer headers are
    // skipped in full. For example, 12 overview records put the first sub-grid header at byte 192.
    std::uint64_t offset = static_cast<std::uint64_t>(overviewRecords) * ntv2::kRecord;
    const std::uint64_t headerBytes = static_cast<std::uint64_t>(headerRecords) * ntv2::kRecord;
    std::int64_t total = 0;
    try {
        // The reservation is capped so that a damaged count cannot demand a huge allocation up
        // front; beyond 4096 sub-grids the vector grows as usual.
        grids_.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 4096)));
        for (std::int32_t i = 0; i < count; ++i) {
            std::uint8_t h[ntv2::kHeaderRecords * ntv2::kRecord];
            if (!ntv2::readAt(fd_, offset, h, sizeof h))
                return fail(20);
            SubGrid g;
            g.sLat = ntv2::realValue(h + 64);
            g.nLat = ntv2::realValue(h + 80);
            g.eLong = ntv2::realValue(h + 96);
            g.wLong = ntv2::realValue(h + 112);
            g.latInc = ntv2::realValue(h + 128);
            g.longInc = ntv2::realValue(h + 144);
            g.count = ntv2::intValue(h + 160);
            g.dataOffset = offset + headerBytes;
            // A zero or negative node count also yields 0 here, because at least 2 nodes are
            // required and no more than count are accepted. The check below therefore rejects it,
            // along with the end position computed from it.
            g.columns = nodesAlong(g.eLong, g.wLong, g.longInc, g.count);
            g.rows = nodesAlong(g.sLat, g.nLat, g.latInc, g.count);
            // Every node of the extent must be in the file.
            const std::uint64_t end = g.dataOffset + static_cast<std::uint64_t>(g.count) * ntv2::kRecord;
            if (g.columns == 0 || g.rows == 0 || g.columns * g.rows > g.count || end > fileSize)
                return fail(20);
            g.perLatInc = 1 / g.latInc;
            g.perLongInc = 1 / g.longInc;
            total += g.count;
            // The limit applies to the sum over the sub-grids. With 40000 and then 30000 nodes,
            // the second one passes 64000: the first one's arrays are dropped and no later nodes
            // are loaded, so one mode holds for the whole grid.
            if (!fileMode_ && total > kMemoryNodes) {
                fileMode_ = true;
                for (SubGrid& loaded : grids_) {
                    loaded.latShift = {};
                    loaded.lonShift = {};
                }
            }
            if (!fileMode_ && !loadNodes(g))
                return false;
            grids_.push_back(std::move(g));
            // The next sub-grid header follows directly after this one's last node record.
            offset = end;
        }
    } catch (const std::bad_alloc&) {
        return fail(18);
    }
    return true;
}

// Returns true with the nodes loaded, or with fileMode_ set when memory ran out, so load() carries
// on in either case. False means that the nodes could not be read.
bool NtvGrid::loadNodes(SubGrid& g)
{
    const auto n = static_cast<std::size_t>(g.count);
    std::vector<std::uint8_t> nodes;
    try {
        nodes.resize(n * ntv2::kRecord);
        g.latShift.resize(n);
        g.lonShift.resize(n);
    } catch (const std::bad_alloc&) {
        // Without the memory the grid is read from the file.
        fileMode_ = true;
        g.latShift = {};
        g.lonShift = {};
        for (SubGrid& loaded : grids_) {
            loaded.latShift = {};
            loaded.lonShift = {};
        }
        return true;
    }
    if (!ntv2::readAt(fd_, g.dataOffset, nodes.data(), nodes.size()))
        return fail(20);
    for (std::size_t k = 0; k < n; ++k) {
        // The two shifts are the first two floats of a 16-byte node record, at byte positions 1
        // and 5 counted from 1. The int cast holds because memory mode stops at 64000 nodes, about
        // a million bytes.
        g.latShift[k] = readFloatAt(nodes.data(), static_cast<int>(k * ntv2::kRecord + 1));
        g.lonShift[k] = readFloatAt(nodes.data(), static_cast<int>(k * ntv2::kRecord + 5));
    }
    return true;
}

bool NtvGrid::checkEllipsoids(double a1, double b1, double a2, double b2, Code side) const
{
    const bool forward = side != 0;
    // With side nonzero the source ellipsoid is compared with the file's F axes and the target
    // with its T axes; with side 0 the pairs are crossed.
    const bool ok = forward ? sameAxes(a1, b1, axes_.majorF, axes_.minorF) && sameAxes(a2, b2, axes_.majorT, axes_.minorT)
                            : sameAxes(a2, b2, axes_.majorF, axes_.minorF) && sameAxes(a1, b1, axes_.majorT, axes_.minorT);
    return ok || fail(25);
}

LM_CLONED bool NtvGrid::interpolate(const SubGrid& g, double lambda, double phi, double& dLat, double& dLon) const
{
    // The cell must lie inside the sub-grid: beyond its last column an estimate of the
    // inverse would take nodes of the neighbouring row.
    const auto lastColumn = static_cast<double>(g.columns - 1), lastRow = static_cast<double>(g.rows - 1);
    const auto inside = [&](double u, double v) { return u >= 0 && v >= 0 && u <= lastColumn && v <= lastRow; };
    // By the reciprocals, as a division would lie on every point's chain. A position the
    // products put outside is measured again by the quotients, which place the last row
    // and column exactly.
    double u = (lambda - g.eLong) * g.perLongInc;
    double v = (phi - g.sLat) * g.perLatInc;
    if (!inside(u, v)) [[unlikely]] {
        u = (lambda - g.eLong) / g.longInc;
        v = (phi - g.sLat) / g.latInc;
        if (!inside(u, v))
            return fail(24);
    }
    // A position on the last column or row lies in the cell before it.
    // u, v >= 0 here: the conversion truncates like floor, without the call.
    const auto c = static_cast<std::int64_t>(std::min(static_cast<double>(static_cast<std::int64_t>(u)), lastColumn - 1));
    const auto r = static_cast<std::int64_t>(std::min(static_cast<double>(static_cast<std::int64_t>(v)), lastRow - 1));
    const double fx = u - static_cast<double>(c), fy = v - static_cast<double>(r);
    // Nodes are stored row by row from the south, and within a row from east to west, as u grows
    // with the west-positive longitude.
    const std::int64_t k = r * g.columns + c;
    // The highest node used is k + columns + 1, the far corner in the next row.
    if (k < 0 || k + g.columns + 1 >= g.count)
        return fail(24);
    float lat[4], lon[4];
    if (!fileMode_) {
        const auto i = static_cast<std::size_t>(k), j = static_cast<std::size_t>(k + g.columns);
        lat[0] = g.latShift[i];
        lat[1] = g.latShift[i + 1];
        lat[2] = g.latShift[j];
        lat[3] = g.latShift[j + 1];
        lon[0] = g.lonShift[i];
        lon[1] = g.lonShift[i + 1];
        lon[2] = g.lonShift[j];
        lon[3] = g.lonShift[j + 1];
    } else {
        // Two neighbouring records of this row and two of the next.
        std::uint8_t low[2 * ntv2::kRecord], high[2 * ntv2::kRecord];
        const std::uint64_t at = g.dataOffset + static_cast<std::uint64_t>(k) * ntv2::kRecord;
        const std::uint64_t above = at + static_cast<std::uint64_t>(g.columns) * ntv2::kRecord;
        if (!ntv2::readAt(fd_, at, low, sizeof low) || !ntv2::readAt(fd_, above, high, sizeof high))
            return fail(20);
        lat[0] = readFloatAt(low, 1);
        lon[0] = readFloatAt(low, 5);
        lat[1] = readFloatAt(low, 17);
        lon[1] = readFloatAt(low, 21);
        lat[2] = readFloatAt(high, 1);
        lon[2] = readFloatAt(high, 5);
        lat[3] = readFloatAt(high, 17);
        lon[3] = readFloatAt(high, 21);
    }
    // The weights add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375 and 0.125. Index 1
    // is the neighbour along the row, 2 and 3 are the same pair one row north.
    const double w0 = (1 - fx) * (1 - fy), w1 = fx * (1 - fy), w2 = (1 - fx) * fy, w3 = fx * fy;
    dLat = w0 * lat[0] + w1 * lat[1] + w2 * lat[2] + w3 * lat[3];
    dLon = w0 * lon[0] + w1 * lon[1] + w2 * lon[2] + w3 * lon[3];
    return true;
}

LM_CLONED bool NtvGrid::shift(double lon, double lat, double& lonOut, double& latOut, Code side) const
{
    if (grids_.empty())
        return fail(23);
    const double phi = lat * 3600, lambda = -lon * 3600;   // arc seconds, longitude positive west
    const SubGrid* g = nullptr;
    // Searching backwards lets a later sub-grid win where several overlap. The bounds are
    // half-open, so a point on an edge shared by two neighbours belongs to one of them, and the
    // northern and western limits themselves are outside.
    for (auto it = grids_.rbegin(); it != grids_.rend(); ++it) {
        if (it->sLat <= phi && phi < it->nLat && it->eLong <= lambda && lambda < it->wLong) {
            g = &*it;
            break;
        }
    }
    if (!g)
        return fail(24);
    double lambdaC = lambda, phiC = phi;
    // The forward shift is explicit and needs one pass. The inverse seeks the position whose
    // shifted value is the input, starting from the input itself.
    const int passes = side != 0 ? 1 : 4;
    for (int pass = 0; pass < passes; ++pass) {
        double dLat = 0, dLon = 0;
        if (!interpolate(*g, lambdaC, phiC, dLat, dLon))
            return false;
        if (side != 0) {
            lambdaC += dLon;
            phiC += dLat;
        } else {
            // Each estimate is subtracted from the original input, not from the previous estimate;
            // otherwise the shift would be applied once per pass. The sub-grid stays the one
            // chosen for the input.
            lambdaC = lambda - dLon;
            phiC = phi - dLat;
        }
    }
    lonOut = -lambdaC / 3600;
    latOut = phiC / 3600;
    return true;
}

NtvGrid* currentGrid()
{
    // The grid is asked for on every grid-shifted point: the type test of a final class
    // instead of the run time's dynamic_cast walk.
    LibraryObject* const o = state().ntvGrid.get();
    // The null test must come first, as typeid on a dereferenced null pointer throws.
    return o && typeid(*o) == typeid(NtvGrid) ? static_cast<NtvGrid*>(o) : nullptr;
}

bool openGridFile(const char* path)
{
    LibraryState& s = state();
    NtvGrid* grid = currentGrid();
    if (!grid) {
        auto created = std::unique_ptr<NtvGrid>(new (std::nothrow) NtvGrid);
        if (!created) {
            s.ntvGrid.reset();
            catalogue().setOpenGridAxes(std::nullopt);
            return fail(18);
        }
        grid = created.get();
        // The raw pointer stays valid after the move, since only the ownership passes to the
        // library state.
        s.ntvGrid = std::move(created);
    }
    const bool opened = grid->open(path);
    // Ellipsoid axes taken from an earlier grid file no longer hold, whatever the outcome.
    if (!opened) {
        // This destroys the object that grid points to, so grid must not be used afterwards.
        s.ntvGrid.reset();
        catalogue().setOpenGridAxes(std::nullopt);
        bumpGeneration();
        return false;
    }
    catalogue().setOpenGridAxes(grid->gridAxes());
    bumpGeneration();
    if (!s.cachingOff) {
        s.cacheKey.sourceSystem = 0;
        s.cacheKey.targetSystem = 0;
    }
    return true;
}

bool openAutoGrid(const LibText& path) { return openGridFile(path.c_str()); }

LM_CLONED bool gridShift(const Point& geo, Point& out, Code from, Code to, bool threeD)
{
    const NtvGrid* grid = currentGrid();
    if (!grid)
        return fail(23);
    // The grid side of the source reference, known to fit the grid file's ellipsoids.
    static Kept<CodePair, Code> keptSide;
    const Code* side = keptSide.get({from, to}, [&](Code& d) {
        Catalogue& cat = catalogue();
        double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
        // The order matters: gridSide() must have filled d before checkEllipsoids() reads it to
        // decide which axes belong together.
        return cat.ellipsoidAxes(from, a1, b1) && cat.ellipsoidAxes(to, a2, b2) && cat.gridSide(from, d) &&
               grid->checkEllipsoids(a1, b1, a2, b2, d);
    });
    if (!side)
        return false;
    double lon = 0, lat = 0;
    if (!grid->shift(geo.x, geo.y, lon, lat, *side))
        return false;
    double h = geo.h;
    if (threeD) {
        static Kept<CodePair, CodePair> keptEquivalents;
        const CodePair* equivalents = keptEquivalents.get({from, to}, [&](CodePair& e) {
            e.first = catalogue().gridEquivalent(from);
            // The target's equivalent is looked up only if the source has one; 0 stands for none
            // and makes the pair unusable.
            e.second = e.first != 0 ? catalogue().gridEquivalent(to) : 0;
            return e.first != 0 && e.second != 0;
        });
        if (!equivalents)
            return false;
        Point carried;
        // The parameter-based shift starts from the original position, and only its height is
        // taken over; longitude and latitude remain those of the grid. In 2D the input height
        // passes through unchanged.
        if (!datumShift(geo, carried, equivalents->first, equivalents->second, true))
            return false;
        h = carried.h;
    }
    // The result is written last, so out keeps its old content on failure and may be the same
    // object as geo.
    out = {lon, lat, h};
    return true;
}

}  // namespace lm
