// Elevation tiles: the conversion of an ESRI ASCII 3-second tile into the binary form (through
// the library's export), and the input read as a binary tile of either set by look-ups, nearest
// and interpolated, at the corners, the middle and places the input chooses.

#include <utility>
#include <vector>

#include "elevation/elev03_tiles.h"
#include "elevation/elev30_tiles.h"
#include "frame/attach.h"
#include "fuzz_support.h"
#include "landmath32.h"

namespace {

// Places in tile SRTM_37_03 of the 3-second set (0 to 5 deg east, 45 to 50 deg north) and in
// tile G of the 30-second set (0 to 90 deg east, 0 to 50 deg north).
std::vector<std::pair<double, double>> places(kvfuzz::Input& in, double west, double south, double width,
                                              double height) {
    std::vector<std::pair<double, double>> p = {
        {west, south}, {west + width, south + height}, {west + width / 2, south + height / 2},
        {west + width - 1e-9, south + 1e-9}, {west, south + height}};
    for (int i = 0; i < 4; ++i) p.emplace_back(west + width * in.byte() / 255.0, south + height * in.byte() / 255.0);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = kvfuzz::bytesOf(data, size);
    const std::string ascii = kvfuzz::writeScratch("tile.asc", bytes);
    convelev03ascii2bin(ascii.c_str());

    kvfuzz::Input in(bytes);
    kvfuzz::writeScratch("SRTM_37_03", bytes);
    kvfuzz::writeScratch("G10", bytes);
    lm::Elev03Tiles three;
    three.setDataPath(kvfuzz::scratch().c_str());
    lm::Elev30Tiles thirty;
    thirty.setDataPath(kvfuzz::scratch().c_str());
    short height = 0;
    for (const auto& [lon, lat] : places(in, 0, 45, 5, 5)) {
        three.heightNearest(lon, lat, height);
        three.heightBilinear(lon, lat, height);
    }
    for (const auto& [lon, lat] : places(in, 0, 0, 90, 50)) {
        thirty.heightNearest(lon, lat, height);
        thirty.heightBilinear(lon, lat, height);
    }
    return 0;
}
