/*
 * Answers terrain heights from 5-degree tile files, either for the nearest cell or interpolated
 * between four cells. A position is checked, turned into cell numbers x and y and passed to
 * readCell; findTile maps the cell to a tile and opens it when needed, and the base class reads
 * two bytes at the computed offset. Failures come back as false or 9999, with the reason in the
 * library's error state.
 */
#include "elevation/elev03_tiles.h"

#include "core/numeric.h"
#include "elevation/ascii_tile.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace lm {
namespace {

constexpr int kColumns = 72, kRows = 24, kCells = 6000;
constexpr int kWidth = 432000;        // cells around the earth
constexpr int kSouth = 36000, kNorth = 179999;

// The look-ups call this before their casts to int, because casting NaN or a huge value to int is
// undefined. Each test is a negated "inside" test, since comparisons with NaN are false.
bool positionValid(double lon, double lat)
{
    if (!(lon >= -180 && lon <= 180)) {   // NaN too
        setLibError(1);
        return false;
    }
    if (!(lat >= -60 && lat <= 60)) {
        setLibError(2);
        return false;
    }
    return true;
}

// 180 deg east is the same meridian as 180 deg west: floor gives 432000 there, one past the last
// column, and the result wraps to 0.
int column(double c)
{
    const int x = static_cast<int>(std::floor(c));
    return x == kWidth ? 0 : x;
}

bool answer(bool ok, int h, short& height)
{
    height = static_cast<short>(ok ? h : kNoHeight);
    return ok;
}

}  // namespace

Elev03Tiles::Elev03Tiles() : TileSet(kColumns * kRows)
{
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            tiles_[static_cast<std::size_t>((c - 1) * kRows + (r - 1))].name = srtmName(c, r);
}

std::string Elev03Tiles::srtmName(int column, int row)
{
    char name[16];
    std::snprintf(name, sizeof name, "SRTM_%02d_%02d", column, row);
    return name;
}

std::string Elev03Tiles::zName(int column, int row)
{
    char name[16];
    std::snprintf(name, sizeof name, "Z_%d_%d", column, row);
    return name;
}

// Both binary names are tried before any .ASC grid, SRTM before Z. The first file found decides:
// if it cannot be converted or opened, the remaining names are not tried.
bool Elev03Tiles::open(int index)
{
    const int c = index / kRows + 1, r = index % kRows + 1;
    const std::string srtm = srtmName(c, r), z = zName(c, r);
    for (const std::string& name : {srtm, z}) {
        const std::string path = findFile(name);
        if (!path.empty()) {
            if (openTile(index, path))
                return true;
            setLibError(19);
            return false;
        }
    }
    for (const std::string& name : {srtm, z}) {
        const std::string ascii = findFile(name + ".ASC");
        if (ascii.empty())
            continue;
        // The binary file takes the tile's own name, so it is found first next time.
        if (!convertAsciiGrid(ascii, directory() + name))
            return false;
        if (openTile(index, directory() + name))
            return true;
        setLibError(19);
        return false;
    }
    setLibError(19);
    return false;
}

int Elev03Tiles::findTile(int x, int y)
{
    if (x < 0 || x >= kWidth || y < kSouth || y > kNorth) {
        setLibError(19);
        return kNoHeight;
    }
    const int c = x / kCells + 1;
    // Tile rows count from the north, y from the south. y = 179999 gives 0 / 6000 + 1 = row 1 and
    // y = 36000 gives 143999 / 6000 + 1 = row 24, so index stays within 0 to 1727.
    const int r = (180000 - y - 1) / kCells + 1;
    const int index = (c - 1) * kRows + (r - 1);
    Tile& tile = tiles_[static_cast<std::size_t>(index)];
    if (tile.state == TileState::Open)
        return index;
    if (tile.state == TileState::NotOpened) {
        if (open(index))
            return index;
        setMissing(index);   // for good: not looked for again
        return kNoHeight;
    }
    setLibError(19);
    return kNoHeight;
}

bool Elev03Tiles::readCell(int x, int y, int& height)
{
    const int index = findTile(x, y);
    if (index == kNoHeight)
        return false;
    const int c = index / kRows + 1, r = index % kRows + 1;
    const long long xTile = (c - 1) * kCells, yTile = 180000 - kCells * r;
    // The file starts with the tile's northernmost row. For x = 216001, y = 179998 the tile begins
    // at x 216000, y 174000, and the offset is ((174000 + 5999 - 179998) * 6000 + 1) * 2 = 12002.
    const std::uint64_t offset = static_cast<std::uint64_t>(((yTile + kCells - 1 - y) * kCells + (x - xTile)) * 2);
    if (!readHeight(index, offset, height))
        return false;
    if (height == -9999)
        height = 0;
    return true;
}

int Elev03Tiles::readCell(int x, int y)
{
    int height = 0;
    return readCell(x, y, height) ? height : kNoHeight;
}

bool Elev03Tiles::heightNearest(double lon, double lat, short& height)
{
    if (!positionValid(lon, lat))
        return answer(false, 0, height);
    // Seconds from 180 deg west less half a cell; the 0.5 added after the division makes floor
    // pick the cell containing the position. lon = 0 gives 647998.5, then 215999.5 + 0.5 = 216000.
    double c = lon * 3600 + 648000 - 1.5;
    if (c < 0)
        c += 1296000;
    const int x = column(c / 3 + 0.5);
    const double d = mathMax(lat * 3600 + 324000 - 1.5, 108000);
    int y = static_cast<int>(std::floor(d / 3 + 0.5));
    // At 60 deg north the floor gives 180000, one row above the set, so the top row answers.
    if (y > kNorth)
        y = kNorth;
    int h = 0;
    if (!readCell(x, y, h))
        return answer(false, 0, height);
    if (h == kNoHeight) {
        setLibError(20);
        return answer(false, 0, height);
    }
    return answer(true, h, height);
}

bool Elev03Tiles::heightBilinear(double lon, double lat, short& height)
{
    if (!positionValid(lon, lat))
        return answer(false, 0, height);
    double c = lon * 3600 + 648000;
    if (c < 0)
        c += 1296000;
    const int x0 = column(c / 3);
    const double fx = std::fmod(c, 3) / 3;
    const double d = mathMax(lat * 3600 + 324000, 108000);
    // At 60 deg north the base row lies above the set: findTile fails with error 19.
    const int y0 = static_cast<int>(std::floor(d / 3));
    const double fy = std::fmod(d, 3) / 3;
    const int x1 = x0 + 1 == kWidth ? 0 : x0 + 1;
    // South-west, north-west, north-east, south-east: the formulas below depend on this order.
    const int cells[4][2] = {{x0, y0}, {x0, y0 + 1}, {x1, y0 + 1}, {x1, y0}};
    int h[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (!readCell(cells[i][0], cells[i][1], h[i]))
            return answer(false, 0, height);
        // One corner without a height fails the whole look-up, as 9999 would otherwise be averaged
        // in as metres of terrain.
        if (h[i] == kNoHeight) {
            setLibError(20);
            return answer(false, 0, height);
        }
    }
    // Interpolates northward on both sides, then eastward between them. Heights 100, 120, 140, 110
    // with fy = 0.5 and fx = 0.4 give west 110, east 125 and 110 + 15 * 0.4 = 116.
    const double west = h[0] + (h[1] - h[0]) * fy;
    const double east = h[3] + (h[2] - h[3]) * fy;
    return answer(true, static_cast<int>(mathRound(west + (east - west) * fx, 0)), height);
}

bool Elev03Tiles::convertAsciiTile(const LibText& path)
{
    const std::string output = binaryTilePath(path.str());
    if (output.empty()) {
        setLibError(19);
        return false;
    }
    return convertAsciiGrid(path.str(), output);
}

Elev03Tiles* elev03Tiles()
{
    LibraryState& s = state();
    if (!s.elevation3) {
        try {
            s.elevation3 = std::make_unique<Elev03Tiles>();
        } catch (const std::bad_alloc&) {
            setLibError(18);
            return nullptr;
        }
    }
    return static_cast<Elev03Tiles*>(s.elevation3.get());
}

}  // namespace lm
