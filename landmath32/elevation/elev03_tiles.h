// The 3-arc-second tile set: 1728 tiles of 5 x 5 degrees between 60 deg south and
// 60 deg north (72 columns from 180 deg west, 24 rows from 60 deg north), each a binary
// file of 6000 x 6000 heights named "SRTM_cc_rr" or "Z_c_r", or an ESRI ASCII grid of
// that name with ".ASC" converted into the binary file on first use.
//
// Cells: x counted from 180 deg west (0 to 431999), y from the South Pole (36000 to
// 179999). A stored -9999 reads as 0.
#pragma once

#include "elevation/tile_set.h"

namespace lm {

class Elev03Tiles : public TileSet {
public:
    Elev03Tiles();

    // Tile index of a cell, opening the tile on first use; 9999 with error 19 when no
    // tile holds the cell or the tile is missing.
    int findTile(int x, int y);

    // Height of a cell; 9999 with the error set (19 no tile, 20 failed read). A stored
    // 9999 is answered as it is.
    int readCell(int x, int y);

    // Look-ups at a position [deg]: errors 1 and 2 outside the set, then those of
    // readCell; a stored 9999 fails with error 20. *height is 9999 after a failure.
    bool heightNearest(double lon, double lat, short& height);
    bool heightBilinear(double lon, double lat, short& height);

    // Converts the ASCII tile at path into the binary file beside it (the path
    // without its extension).
    bool convertAsciiTile(const LibText& path);

    static std::string srtmName(int column, int row);
    static std::string zName(int column, int row);

private:
    bool open(int index);
    bool readCell(int x, int y, int& height);
};

// The manager of the library state, created on first use; nullptr with error 18 when
// it cannot be created.
Elev03Tiles* elev03Tiles();

}  // namespace lm
