// Replays inputs through a fuzz target without libFuzzer: every file named on the command line
// and every file in every folder named (in name order), once each. Arguments that begin with "-"
// (libFuzzer's options, such as -runs=0) are ignored, so a replay takes libFuzzer's command line.
// An input that crashes the target, trips a sanitizer, runs longer than a minute or (without
// AddressSanitizer) needs more than 4 GiB fails the replay, named on standard error.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

#if defined(__SANITIZE_ADDRESS__)
#define KVFUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVFUZZ_ASAN 1
#endif
#endif

#ifdef KVFUZZ_ASAN
// AddressSanitizer reserves more address space than any limit allows: it watches the memory in
// use instead.
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=4096"; }
#endif

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSecondsPerInput = 60;
const char* gCurrent = "";

void tooLong(int) {
    const char prefix[] = "replay: the input ran longer than the time limit: ";
    [[maybe_unused]] ssize_t w = ::write(2, prefix, sizeof prefix - 1);
    w = ::write(2, gCurrent, std::strlen(gCurrent));
    w = ::write(2, "\n", 1);
    ::_exit(70);
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
#ifndef KVFUZZ_ASAN
    const rlimit memory{rlim_t{4} << 30, rlim_t{4} << 30};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("-")) continue;
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(arg, ec))
                if (entry.is_regular_file()) found.push_back(entry.path().string());
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    std::signal(SIGALRM, tooLong);
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 2;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "Running: %s\n", path.c_str());
        gCurrent = path.c_str();
        ::alarm(kSecondsPerInput);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ::alarm(0);
    }
    std::fprintf(stderr, "Executed %zu inputs\n", inputs.size());
    return 0;
}
