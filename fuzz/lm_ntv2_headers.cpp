// The header texts of NTv2 files in either form, as the library's exports give them: the count
// of sub-grids, the overview header and the sub-grid headers (all of them, the first two and a
// number far beyond NUM_FILE).

#include <climits>

#include "frame/attach.h"
#include "fuzz_support.h"
#include "landmath32.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::writeScratch("grid.gsb", kvfuzz::bytesOf(data, size));
    for (int ascii : {0, 1}) {
        short count = 0;
        char* text = nullptr;
        getntvgridcount(path.c_str(), ascii, &count);
        getntvheader(path.c_str(), ascii, &text);
        for (int grid : {0, 1, 2, INT_MAX}) getntvgridheader(path.c_str(), ascii, grid, &text);
    }
    return 0;
}
