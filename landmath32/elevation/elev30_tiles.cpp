/*
 * Answers terrain heights from 16 large tile files covering the globe, for the nearest cell or
 * interpolated between four. Positions become whole seconds of arc and then cell numbers; rows at
 * the poles get fixed values at once, while other cells go through findTile and readCell to the
 * base class, which opens and reads the files. A tile's file name is worked out from the directory
 * when the tile is first needed and then kept in the object.
 */
#include "elevation/elev30_tiles.h"

#include "core/numeric.h"

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace lm {
namespace {

constexpr int kTileWidth = 10800;
constexpr int kWidth = 43200;   // cells around the earth
constexpr int kRowsAll = 21600;

// Bottom row and first row above, per band of four tiles from the north.
constexpr int kBottom[4] = {16800, 10800, 4800, 0};
constexpr int kTop[4] = {21600, 16800, 10800, 4800};

bool positionValid(double lon, double lat)
{
    if (!(lon >= -180 && lon <= 180)) {   // NaN too
        setLibError(1);
        return false;
    }
    if (!(lat >= -90 && lat <= 90)) {
        setLibError(2);
        return false;
    }
    return true;
}

// Whole seconds less 15, counted from 180 deg west / the South Pole.
double eastSeconds(double lon)
{
    // Taking off 15 seconds, half a cell, puts cell centres on multiples of 30. trunc cuts toward
    // zero, so -0.5 seconds counts as 0. At 180 deg west the sum is -15 and wraps to 1295985.
    double e = 647985 + std::trunc(lon * 3600);
    if (e < 0)
        e += 1296000;
    return e;
}

double northSeconds(double lat)
{
    // Latitude cannot wrap: the last 15 seconds before the South Pole would be negative and are
    // held at 0, which leads to row 0.
    const double g = 323985 + std::trunc(lat * 3600);
    return g < 0 ? 0 : g;
}

// To a multiple of 30: a remainder above 14 rounds up.
double roundTo30(double s)
{
    // s holds whole seconds, so "above 14" means at least half a cell. 648014 leaves 14 and goes
    // down to 648000; 648015 leaves 15 and goes up to 648030.
    const double r = std::fmod(s, 30);
    return r > 14 ? s - r + 30 : s - r;
}

bool answer(bool ok, int h, short& height)
{
    height = static_cast<short>(ok ? h : kNoHeight);
    return ok;
}

// The polar rows: the southernmost answers 2777, the two northernmost 0.
bool polarRow(int y, short& height)
{
    if (y == 0)
        return answer(true, 2777, height);
    // Also catches y = 21600, which the nearest look-up reaches at 90 deg north and which is one
    // past the last row of the tiles.
    if (y > kRowsAll - 2)
        return answer(true, 0, height);
    // No fixed answer: height is untouched and the caller has to read a tile.
    return false;
}

}  // namespace

Elev30Tiles::Elev30Tiles() : TileSet(16)
{
    for (int i = 0; i < 16; ++i)
        tiles_[static_cast<std::size_t>(i)].name = std::string(1, static_cast<char>('A' + i)) + "???";
}

// Reading stops at the first character that is no digit. "A02B" gives 2 + 100 = 102, "A20" gives
// 20 and "A" gives 0.
int Elev30Tiles::versionValue(const std::string& name)
{
    int value = 0;
    for (std::size_t i = 1; i < 3 && i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        value = value * 10 + (name[i] - '0');
    if (name.size() > 3 && name[3] == 'B')
        value += 100;
    return value;
}

std::string Elev30Tiles::resolveName(int index) const
{
    // The letter followed by up to three characters, the letter matched without regard
    // to case; directory order is made stable by sorting.
    const char letter = static_cast<char>('A' + index);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(directory().c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name.size() > 4 || (name[0] != letter && name[0] != letter + ('a' - 'A')))
                continue;
            struct stat st{};
            if (::stat((directory() + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    // Only the first seven names in byte order compete for the highest version.
    if (names.size() > 7)
        names.resize(7);
    std::string best;
    int bestValue = -1;
    for (const std::string& name : names)
        if (versionValue(name) > bestValue) {
            best = name;
            bestValue = versionValue(name);
        }
    return best;
}

int Elev30Tiles::findTile(int x, int y)
{
    if (x < 0 || x >= kWidth || y < 0 || y >= kRowsAll) {
        setLibError(19);
        return kNoHeight;
    }
    int band = 0;
    // Ends in band 3 at the latest, whose bottom is 0, because negative y was refused above. y =
    // 10800 stops in band 1, y = 10799 goes on to band 2.
    while (y < kBottom[band])
        ++band;
    const int index = band * 4 + x / kTileWidth;
    Tile& tile = tiles_[static_cast<std::size_t>(index)];
    if (tile.state == TileState::Open)
        return index;
    if (tile.state == TileState::NotOpened) {
        // The directory is scanned once per tile; a tile pushed out of the open list later reopens
        // under the name kept here.
        if (!resolved_[index]) {
            tile.name = resolveName(index);   // empty when nothing was found
            resolved_[index] = true;
        }
        if (!tile.name.empty() && openTile(index, findFile(tile.name)))
            return index;
        setMissing(index);
    }
    setLibError(19);
    return kNoHeight;
}

bool Elev30Tiles::readCell(int x, int y, int& height)
{
    const int index = findTile(x, y);
    if (index == kNoHeight)
        return false;
    const long long xTile = static_cast<long long>(index % 4) * kTileWidth;
    const long long yTop = kTop[index / 4];
    // Row 0 of the file lies just below yTop. For x = 21600, y = 10800 the index is 6 and yTop
    // 16800, so the offset is (5999 * 10800 + 0) * 2 = 129578400.
    const std::uint64_t offset = static_cast<std::uint64_t>(((yTop - y - 1) * kTileWidth + (x - xTile)) * 2);
    if (!readHeight(index, offset, height))
        return false;
    // Replaced here, before the bilinear look-up mixes the corners, so that -500 does not pull the
    // result down.
    if (height == -500)
        height = 0;
    return true;
}

int Elev30Tiles::readCell(int x, int y)
{
    int height = 0;
    return readCell(x, y, height) ? height : kNoHeight;
}

bool Elev30Tiles::heightNearest(double lon, double lat, short& height)
{
    if (!positionValid(lon, lat))
        return answer(false, 0, height);
    int x = static_cast<int>(roundTo30(eastSeconds(lon)) / 30);
    if (x == kWidth)
        x = 0;
    const int y = static_cast<int>(roundTo30(northSeconds(lat)) / 30);
    if (polarRow(y, height))
        return true;
    int h = 0;
    if (!readCell(x, y, h))
        return answer(false, 0, height);
    if (h == kNoHeight) {
        setLibError(20);
        return answer(false, 0, height);
    }
    return answer(true, h, height);
}

bool Elev30Tiles::heightBilinear(double lon, double lat, short& height)
{
    if (!positionValid(lon, lat))
        return answer(false, 0, height);
    const double e = eastSeconds(lon), g = northSeconds(lat);
    int x0 = static_cast<int>(std::floor(e / 30));
    if (x0 == kWidth)
        x0 = 0;
    const double fx = std::fmod(e, 30) / 30;
    const int y0 = static_cast<int>(std::floor(g / 30));
    const double fy = std::fmod(g, 30) / 30;
    // Has to come before the reads: afterwards y0 lies in 1 to 21598, so y0 + 1 is still a row of
    // the tiles.
    if (polarRow(y0, height))
        return true;
    const int x1 = x0 + 1 == kWidth ? 0 : x0 + 1;
    const int cells[4][2] = {{x0, y0}, {x0, y0 + 1}, {x1, y0 + 1}, {x1, y0}};
    int h[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (!readCell(cells[i][0], cells[i][1], h[i]))
            return answer(false, 0, height);
        if (h[i] == kNoHeight) {
            setLibError(20);
            return answer(false, 0, height);
        }
    }
    // The corners run clockwise from the south-west: h[0] and h[1] form the west side, h[3] and
    // h[2] the east side.
    const double west = h[0] + (h[1] - h[0]) * fy;
    const double east = h[3] + (h[2] - h[3]) * fy;
    return answer(true, static_cast<int>(mathRound(west + (east - west) * fx, 0)), height);
}

Elev30Tiles* elev30Tiles()
{
    LibraryState& s = state();
    if (!s.elevation30) {
        // When the allocation throws, the slot stays empty and the next call tries again.
        try {
            s.elevation30 = std::make_unique<Elev30Tiles>();
        } catch (const std::bad_alloc&) {
            setLibError(18);
            return nullptr;
        }
    }
    return static_cast<Elev30Tiles*>(s.elevation30.get());
}

}  // namespace lm
