// The 30-arc-second tile set: 16 tiles A to P covering the whole earth (four columns of
// 90 degrees from 180 deg west; rows 90-50 deg N, 50-0 deg N, 0-50 deg S, 50-90 deg S),
// each a file of rows of 10800 16-bit signed little-endian heights, north to south
// (4800 rows for A-D and M-P, 6000 for E-L). A tile's file is found by its letter
// followed by up to three characters; among several the highest version wins.
//
// Cells: x counted from 180 deg west (0 to 43199), y from the South Pole (0 to 21599).
// A stored -500 reads as 0; the polar rows answer 2777 (south) and 0 (north) without a
// tile.
#pragma once

#include "elevation/tile_set.h"

namespace lm {

class Elev30Tiles : public TileSet {
public:
    Elev30Tiles();

    // Tile index of a cell (0 = A ... 15 = P), opening the tile on first use; 9999
    // with error 19 when no tile holds the cell or the tile is missing.
    int findTile(int x, int y);

    // Height of a cell; 9999 with the error set (19 no tile, 20 failed read).
    int readCell(int x, int y);

    bool heightNearest(double lon, double lat, short& height);
    bool heightBilinear(double lon, double lat, short& height);

    // The version value of a tile file name: characters 2 and 3 as a number, plus 100
    // when character 4 is "B".
    static int versionValue(const std::string& name);

private:
    bool resolved_[16] = {};
    std::string resolveName(int index) const;
    bool readCell(int x, int y, int& height);
};

Elev30Tiles* elev30Tiles();

}  // namespace lm
