#include "kartovia/util/filesys.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {
namespace {

std::string_view dropSlash(std::string_view p) {
    if (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return p;
}

constexpr int kMaxLine = 64 << 20;
// FREADLINELARGE's first read and its largest.
constexpr std::size_t kFirstRead = 512;
constexpr std::size_t kLargestRead = 1 << 20;

}  // namespace

int GETDRIVETYPDATEI(std::string_view path) { return platform::driveType(path); }

bool FFILE(std::string_view name) {
    if (name.find_first_of("*?") != std::string_view::npos) return platform::fileMatchExists(name);
    return platform::fileExists(name);
}

bool ISDIR(std::string_view path) { return platform::isDirectory(dropSlash(path)); }

bool DIRMAKEEX(std::string_view path) {
    path = dropSlash(path);
    if (ISDIR(path)) return true;
    if (platform::makeDirectory(path) != 0) return false;
    return ISDIR(path);
}

bool DIRMAKEPATH(std::string_view path) {
    path = dropSlash(path);
    if (ISDIR(path)) return true;
    if (path.find('/') == std::string_view::npos) return false;
    if (!DIRMAKEEX(path)) return false;
    return ISDIR(path);
}

std::optional<std::vector<DirEntry>> DIRECTORYA(const std::vector<std::string>& masks) {
    if (masks.empty()) return std::nullopt;
    std::vector<DirEntry> out;
    for (const auto& m : masks) {
        auto entries = platform::Directory(m, false);
        out.insert(out.end(), entries.begin(), entries.end());
    }
    return out;
}

double FSEEKLARGE(FileHandle handle, double offset, std::optional<int> method) {
    const int how = method.value_or(0);
    const bool negative = offset < 0;
    double a = std::trunc(std::fabs(offset));
    if (!(a < 18446744073709551616.0)) a = 18446744073709551615.0;  // also NaN
    std::uint32_t low, high;
    if (a > 4294967295.0) {
        double lowD = std::fmod(a, 4294967296.0);
        low = static_cast<std::uint32_t>(lowD);
        high = static_cast<std::uint32_t>((a - lowD) / 4294967296.0);
    } else {
        low = static_cast<std::uint32_t>(a);
        high = 0;
    }
    if (negative) {
        low = ~low + 1u;
        high = ~high;
        if (low == 0) high += 1u;
    }
    auto h = static_cast<std::int32_t>(high);
    std::uint32_t newLow = platform::setFilePointer(handle, static_cast<std::int32_t>(low), &h,
                                                    static_cast<unsigned>(how));
    auto newHigh = static_cast<std::uint32_t>(h);
    return newHigh != 0 ? newHigh * 4294967296.0 + newLow : static_cast<double>(newLow);
}

std::string FREADLINELARGE(FileHandle handle, std::optional<int> maxBytes) {
    int max = maxBytes.value_or(256);
    if (max < 1) max = 256;
    if (max > kMaxLine) max = kMaxLine;
    const auto limit = static_cast<std::size_t>(max);
    // Read in growing steps, so that a line costs what it holds whatever the maximum; the bytes
    // read past the line end are given back with one seek.
    std::string line;
    std::size_t step = std::min(limit, kFirstRead);
    std::size_t scanned = 0;
    bool more = true;  // the file may hold bytes beyond those read
    auto giveBack = [&](std::size_t bytes) {
        if (bytes == 0) return;
        std::int32_t high = -1;
        platform::setFilePointer(handle, -static_cast<std::int32_t>(bytes), &high, platform::FILE_CURRENT);
    };
    for (;;) {
        if (more && line.size() < limit) {
            const std::size_t at = line.size();
            const std::size_t want = std::min(step, limit - at);
            line.resize(at + want);
            std::uint32_t got = 0;
            if (!platform::readFile(handle, line.data() + at, static_cast<std::uint32_t>(want), &got)) {
                const int error = platform::lastError();
                giveBack(at);
                platform::setFError(error);
                return {};
            }
            line.resize(at + got);
            more = got == want;
            step = std::min(2 * step, kLargestRead);
        }
        if (line.empty()) {
            platform::setFError(platform::FERROR_EOF);
            return {};
        }
        const bool canReadOn = more && line.size() < limit;
        for (; scanned < line.size(); ++scanned) {
            const char c = line[scanned];
            if (c != '\r' && c != '\n') continue;
            if (c == '\r' && scanned + 1 == line.size()) {
                if (canReadOn) break;  // its LF may come with the next read
                // The CR was the last byte the maximum allows: its LF may follow in the file.
                // Consume it, so that a CR LF split by the maximum does not give an extra empty
                // line.
                char next = 0;
                std::uint32_t one = 0;
                if (more && platform::readFile(handle, &next, 1, &one) && one == 1 && next != '\n') giveBack(1);
                platform::setFError(0);
                line.resize(scanned);
                return line;
            }
            const std::size_t endLength = (c == '\r' && line[scanned + 1] == '\n') ? 2 : 1;
            giveBack(line.size() - (scanned + endLength));
            platform::setFError(0);
            line.resize(scanned);
            return line;
        }
        if (!canReadOn) {
            platform::setFError(0);
            return line;  // no line end within the maximum: a piece of the line
        }
    }
}

}  // namespace kv
