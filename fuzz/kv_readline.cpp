// Line reading (FREADLINELARGE): a file read line by line to its end with one of the maxima
// the readers pass (up to 64 MiB). Every call takes at least one byte or ends the file, and the
// lines never hold more bytes than the file.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "kartovia/util/filesys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::array<int, 7> kMaxima = {1, 2, 4, 100, 256, 1001, 64 << 20};
    kvfuzz::Input in(data, size);
    const int max = kMaxima[in.choice(kMaxima.size())];
    const std::string path = kvfuzz::writeScratch("lines.txt", in.rest());
    const platform::FileHandle fd = platform::FOpen(path);
    if (fd == platform::F_ERROR) std::abort();
    std::size_t bytes = 0, calls = 0;
    for (;;) {
        const std::string line = kv::FREADLINELARGE(fd, max);
        bytes += line.size();
        if (line.size() > static_cast<std::size_t>(max) || bytes > in.rest().size() || ++calls > in.rest().size() + 1) {
            std::fprintf(stderr, "the lines do not add up to the file\n");
            std::abort();
        }
        if (platform::FError() != 0) break;
    }
    if (platform::FError() != platform::FERROR_EOF) std::abort();
    platform::FClose(fd);
    return 0;
}
