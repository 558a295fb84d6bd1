// NTv2 grid files (.gsb): opening as the library's grid (every count and offset of the headers
// checked against the file) and shifts forward and inverse at the corners, the middle and just
// outside of the first sub-grids the file describes, and at a few fixed places.

#include <cmath>
#include <cstring>
#include <vector>

#include "datum/ntv2_grid.h"
#include "frame/attach.h"
#include "fuzz_support.h"

namespace {

// The value of a header record (16 bytes: keyword, then 8 bytes) read as a double.
double recordValue(std::string_view file, std::size_t record) {
    double v = 0;
    const std::size_t at = record * 16 + 8;
    if (at + 8 <= file.size()) std::memcpy(&v, file.data() + at, 8);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file = kvfuzz::bytesOf(data, size);
    const std::string path = kvfuzz::writeScratch("grid.gsb", file);
    lm::NtvGrid grid;
    if (!grid.open(path.c_str())) return 0;
    grid.checkEllipsoids(6378137, 6356752.314, 6378137, 6356752.314, 1);

    // Places from the first two sub-grid headers (after the 11 overview records; S_LAT, N_LAT,
    // E_LONG and W_LONG are records 5 to 8 of a sub-grid header, in arc seconds, longitudes
    // positive west), as the file states them.
    std::vector<std::pair<double, double>> places = {{0, 0}, {10, 50}, {-75, 45}, {175, -40}, {180, 90}};
    for (std::size_t header = 11; header <= 11 + 11; header += 11) {
        const double south = recordValue(file, header + 4) / 3600, north = recordValue(file, header + 5) / 3600;
        const double east = -recordValue(file, header + 6) / 3600, west = -recordValue(file, header + 7) / 3600;
        for (double lat : {south, north, (south + north) / 2, south - 1e-9, north + 1e-9})
            for (double lon : {west, east, (west + east) / 2, west - 1e-9, east + 1e-9})
                if (std::isfinite(lat) && std::isfinite(lon)) places.emplace_back(lon, lat);
    }
    for (const auto& [lon, lat] : places) {
        double lonOut = 0, latOut = 0;
        grid.shift(lon, lat, lonOut, latOut, 1);
        grid.shift(lon, lat, lonOut, latOut, 0);
    }
    return 0;
}
