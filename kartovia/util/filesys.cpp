#include "kartovia/util/filesys.h"

#include <cmath>
#include <vector>

namespace kv {
namespace {

std::string_view dropSlash(std::string_view p) {
    if (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return p;
}

constexpr int kMaxLine = 64 << 20;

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
    std::vector<char> buf(static_cast<std::size_t>(max));
    std::uint32_t got = 0;
    if (!platform::readFile(handle, buf.data(), static_cast<std::uint32_t>(max), &got)) {
        platform::setFError(platform::lastError());
        return {};
    }
    if (got == 0) {
        platform::setFError(platform::FERROR_EOF);
        return {};
    }
    platform::setFError(0);
    for (std::uint32_t i = 0; i < got; ++i) {
        const char c = buf[i];
        if (c != '\r' && c != '\n') continue;
        std::uint32_t endLength = (c == '\r' && i + 1 < got && buf[i + 1] == '\n') ? 2 : 1;
        std::uint32_t back = got - (i + endLength);
        if (back > 0) {
            std::int32_t high = -1;
            platform::setFilePointer(handle, -static_cast<std::int32_t>(back), &high,
                                     platform::FILE_CURRENT);
        } else if (c == '\r' && i + 1 == got) {
            // The CR was the last byte read: its LF may follow in the file. Consume it, so that a
            // CR LF split by the read does not give an extra empty line.
            char next = 0;
            std::uint32_t one = 0;
            if (platform::readFile(handle, &next, 1, &one) && one == 1 && next != '\n') {
                std::int32_t high = -1;
                platform::setFilePointer(handle, -1, &high, platform::FILE_CURRENT);
            }
        }
        return std::string(buf.data(), i);
    }
    return std::string(buf.data(), got);
}

}  // namespace kv
