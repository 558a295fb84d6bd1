// The elevation exports: each creates the tile manager it needs on first use.
#include "landmath32.h"

#include "elevation/elev03_tiles.h"
#include "elevation/elev30_tiles.h"
#include "frame/lock.h"
#include "frame/state.h"

#include <cstdint>

namespace {

// Refuses a null result pointer before anything writes through it. The detail holds the size of a
// short, which the text of error 103 reports as the minimum number of bytes.
bool missing(const short* height)
{
    if (height != nullptr)
        return false;
    lm::setErrorDetail(static_cast<std::int32_t>(sizeof(short)));
    lm::setLibError(103);
    return true;
}

int elevation03(double lon, double lat, int interpolate, short* height)
{
    lm::Elev03Tiles* tiles = lm::elev03Tiles();
    // elev03Tiles has already set error 18; only the failure height remains to be written.
    if (!tiles) {
        *height = static_cast<short>(lm::kNoHeight);
        return 0;
    }
    return (interpolate ? tiles->heightBilinear(lon, lat, *height) : tiles->heightNearest(lon, lat, *height)) ? 1 : 0;
}

int elevation30(double lon, double lat, int interpolate, short* height)
{
    lm::Elev30Tiles* tiles = lm::elev30Tiles();
    if (!tiles) {
        *height = static_cast<short>(lm::kNoHeight);
        return 0;
    }
    return (interpolate ? tiles->heightBilinear(lon, lat, *height) : tiles->heightNearest(lon, lat, *height)) ? 1 : 0;
}

}  // namespace

extern "C" {

int getelevation03(double lon, double lat, int interpolate, short* height)
{
    lm::ExportGuard guard;
    if (missing(height))
        return 0;
    return elevation03(lon, lat, interpolate, height);
}

int getelevation30(double lon, double lat, int interpolate, short* height)
{
    lm::ExportGuard guard;
    if (missing(height))
        return 0;
    return elevation30(lon, lat, interpolate, height);
}

int getelevation33(double lon, double lat, int interpolate, short* height)
{
    lm::ExportGuard guard;
    if (missing(height))
        return 0;
    // Any failure of the finer set leads to the second look-up, a position outside its range
    // included: latitude 75 fails here with error 2 and is then answered by the 30-second set.
    if (elevation03(lon, lat, interpolate, height))
        return 1;
    // Without this, a successful second look-up would leave the first one's error code behind.
    lm::state().error.code = 0;   // the 30-second set decides
    return elevation30(lon, lat, interpolate, height);
}

int setelev03datapath(const char* path)
{
    lm::ExportGuard guard;
    // The manager is created even when path is null. The result is 1 in every case, so a failed
    // creation shows only as error 18.
    if (lm::Elev03Tiles* tiles = lm::elev03Tiles(); tiles && path)
        tiles->setDataPath(path);
    return 1;
}

int setelev30datapath(const char* path)
{
    lm::ExportGuard guard;
    if (lm::Elev30Tiles* tiles = lm::elev30Tiles(); tiles && path)
        tiles->setDataPath(path);
    return 1;
}

int convelev03ascii2bin(const char* path)
{
    lm::ExportGuard guard;
    lm::Elev03Tiles* tiles = lm::elev03Tiles();
    if (!tiles)
        return 0;
    // Conversion does not touch the tile states: a tile already marked missing stays missing.
    return tiles->convertAsciiTile(path) ? 1 : 0;
}

}  // extern "C"
