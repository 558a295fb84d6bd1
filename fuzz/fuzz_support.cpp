#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace kvfuzz {
namespace {

struct Scratch {
    std::string path;
    Scratch() {
        // In memory where the system offers it: the parsers' writes sync their files.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kvfuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("kvfuzz: mkdtemp");
            std::abort();
        }
        path = pattern + "/";
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string& scratch() {
    static const Scratch s;
    return s.path;
}

std::string writeScratch(const std::string& name, std::string_view bytes) {
    const std::string path = scratch() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "kvfuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

}  // namespace kvfuzz
