#include "platform/system/system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

std::optional<std::string> userName() {
    long bufSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(bufSize > 0 ? static_cast<std::size_t>(bufSize) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_name && *result->pw_name)
        return std::string(result->pw_name);
    if (const char* u = std::getenv("USER"); u && *u) return std::string(u);
    return std::nullopt;
}

std::optional<MemoryStatus> memoryStatus() {
    MemoryStatus m;
    bool haveTotal = false, haveAvail = false;
    if (std::FILE* f = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long long kib = 0;
            if (std::sscanf(line, "MemTotal: %llu kB", &kib) == 1) {
                m.totalPhys = kib * 1024ULL;
                haveTotal = true;
            } else if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                m.availPhys = kib * 1024ULL;
                haveAvail = true;
            }
        }
        std::fclose(f);
    }
    if (!haveTotal || !haveAvail) {
        struct sysinfo si{};
        if (::sysinfo(&si) != 0) return std::nullopt;
        m.totalPhys = static_cast<std::uint64_t>(si.totalram) * si.mem_unit;
        m.availPhys = static_cast<std::uint64_t>(si.freeram + si.bufferram) * si.mem_unit;
    }
    if (m.totalPhys == 0) return std::nullopt;
    if (m.availPhys > m.totalPhys) m.availPhys = m.totalPhys;
    m.load = static_cast<std::uint32_t>((m.totalPhys - m.availPhys) * 100 / m.totalPhys);
    return m;
}

double Memory(int /*kind*/) {
    auto m = memoryStatus();
    return m ? static_cast<double>(m->availPhys / 1024) : 0.0;
}

std::vector<std::string> programFolders() {
    std::vector<std::string> candidates = {"/usr/bin/", "/usr/local/bin/", "/opt/"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string h = home;
        if (h.back() != '/') h += '/';
        candidates.push_back(h + ".local/bin/");
    }
    std::vector<std::string> out;
    for (auto& c : candidates) {
        struct stat st{};
        if (::stat(c.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) out.push_back(c);
    }
    return out;
}

}  // namespace platform
