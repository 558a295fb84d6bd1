// NTv2 grid files in their ASCII form (.gsa): the conversion into the binary form, and the
// binary file it writes opened as a grid again.

#include "datum/ntv2_grid.h"
#include "frame/attach.h"
#include "fuzz_support.h"
#include "landmath32.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ascii = kvfuzz::writeScratch("grid.gsa", kvfuzz::bytesOf(data, size));
    const std::string binary = kvfuzz::scratch() + "grid.gsb";
    if (convntvascii2bin(ascii.c_str(), binary.c_str()) != 1) return 0;
    lm::NtvGrid grid;
    if (grid.open(binary.c_str())) {
        double lon = 0, lat = 0;
        grid.shift(0, 0, lon, lat, 1);
    }
    return 0;
}
