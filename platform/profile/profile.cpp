#include "platform/profile/profile.h"

#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::profile {
namespace {

constexpr std::size_t kMaxFileSize = 64u << 20;  // larger files are not profiles
constexpr std::size_t kCacheEntries = 16;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string lowerAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string_view upToZero(std::string_view s) {
    auto z = s.find('\0');
    return z == std::string_view::npos ? s : s.substr(0, z);
}

struct Entry {
    std::string key;
    std::optional<std::string> value;  // nothing for a line without "="
    std::size_t line = 0;
};

struct Section {
    std::string name;
    std::size_t headerLine = 0;
    std::size_t endLine = 0;  // one past the last line that belongs to the section
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;  // lower-case key -> first entry
};

struct Parsed {
    bool bom = false;
    std::vector<std::string> lines;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> index;  // lower-case name -> first section

    const Section* find(std::string_view name) const {
        auto it = index.find(lowerAscii(name));
        return it == index.end() ? nullptr : &sections[it->second];
    }
};

std::atomic<std::size_t> gParses{0};

Parsed parse(std::string_view text) {
    ++gParses;
    Parsed p;
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        p.bom = true;
        text.remove_prefix(3);
    }
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find_first_of("\r\n", i);
        if (e == std::string_view::npos) {
            p.lines.emplace_back(text.substr(i));
            break;
        }
        p.lines.emplace_back(text.substr(i, e - i));
        i = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
    }
    for (std::size_t n = 0; n < p.lines.size(); ++n) {
        std::string_view line = trim(p.lines[n]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            if (!p.sections.empty()) p.sections.back().endLine = n;
            Section s;
            auto close = line.find(']');
            s.name = std::string(trim(line.substr(1, close == std::string_view::npos ? line.npos
                                                                                   : close - 1)));
            s.headerLine = n;
            p.index.emplace(lowerAscii(s.name), p.sections.size());
            p.sections.push_back(std::move(s));
            continue;
        }
        if (p.sections.empty()) continue;  // lines before the first section belong to none
        Entry e;
        e.line = n;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            e.key = std::string(line);
        } else {
            e.key = std::string(trim(line.substr(0, eq)));
            e.value = std::string(trim(line.substr(eq + 1)));
        }
        Section& s = p.sections.back();
        s.index.emplace(lowerAscii(e.key), s.entries.size());
        s.entries.push_back(std::move(e));
    }
    if (!p.sections.empty()) p.sections.back().endLine = p.lines.size();
    return p;
}

enum class ReadResult { ok, missing, failed };

ReadResult readWhole(const std::string& path, std::string& out, struct stat* stOut) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing
                                                           : ReadResult::failed;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kMaxFileSize) {
        ::close(fd);
        return ReadResult::failed;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::failed;
        }
        if (r == 0) break;
        out.append(buf, static_cast<std::size_t>(r));
        if (out.size() > kMaxFileSize) {
            ::close(fd);
            return ReadResult::failed;
        }
    }
    ::close(fd);
    if (stOut) *stOut = st;
    return ReadResult::ok;
}

struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    std::int64_t mtimeNs = 0;
    off_t size = 0;
    std::shared_ptr<const Parsed> parsed;
};

struct Cache {
    std::mutex mutex;
    std::list<std::pair<std::string, CacheEntry>> entries;  // most recently used first
};

Cache& cache() {
    static Cache c;
    return c;
}

std::int64_t mtimeNs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool sameFile(const CacheEntry& e, const struct stat& st) {
    return e.dev == st.st_dev && e.ino == st.st_ino && e.mtimeNs == mtimeNs(st) &&
           e.size == st.st_size;
}

// The parsed file, or nullptr when it is missing or cannot be read.
std::shared_ptr<const Parsed> load(std::string_view file) {
    std::string path(upToZero(file));
    if (path.empty()) return nullptr;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    auto& c = cache();
    {
        std::lock_guard lock(c.mutex);
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
            if (it->first != path) continue;
            if (sameFile(it->second, st)) {
                c.entries.splice(c.entries.begin(), c.entries, it);
                return c.entries.front().second.parsed;
            }
            c.entries.erase(it);
            break;
        }
    }
    std::string text;
    struct stat readSt{};
    if (readWhole(path, text, &readSt) != ReadResult::ok) return nullptr;
    auto parsed = std::make_shared<const Parsed>(parse(text));
    CacheEntry e{readSt.st_dev, readSt.st_ino, mtimeNs(readSt), readSt.st_size, parsed};
    std::lock_guard lock(c.mutex);
    c.entries.remove_if([&](const auto& p) { return p.first == path; });
    c.entries.emplace_front(path, e);
    while (c.entries.size() > kCacheEntries) c.entries.pop_back();
    return parsed;
}

void drop(const std::string& path) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.remove_if([&](const auto& p) { return p.first == path; });
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::uint32_t readString(std::string_view section, std::string_view key,
                         std::string_view defaultValue, char* buffer, std::uint32_t size,
                         std::string_view file) {
    if (!buffer || size == 0) return 0;
    std::string_view result = trim(upToZero(defaultValue));
    std::string value;
    auto parsed = load(file);
    if (parsed) {
        if (const Section* s = parsed->find(upToZero(section))) {
            auto it = s->index.find(lowerAscii(upToZero(key)));
            if (it != s->index.end()) {
                value = s->entries[it->second].value.value_or(std::string());
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                    value.back() == value.front())
                    value = value.substr(1, value.size() - 2);
                result = value;
            }
        }
    }
    std::size_t n = std::min<std::size_t>(result.size(), size - 1);
    std::memcpy(buffer, result.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

std::uint32_t readSection(std::string_view section, char* buffer, std::uint32_t size,
                          std::string_view file) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string blob;
    auto parsed = load(file);
    if (parsed) {
        if (const Section* s = parsed->find(upToZero(section))) {
            for (const auto& e : s->entries) {
                blob += e.key;
                if (e.value) {
                    blob += '=';
                    blob += *e.value;
                }
                blob += '\0';
            }
        }
    }
    if (blob.size() + 1 <= size) {
        std::memcpy(buffer, blob.data(), blob.size());
        buffer[blob.size()] = '\0';
        if (blob.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<std::uint32_t>(blob.size());
    }
    std::memcpy(buffer, blob.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

bool writeString(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file) {
    section = upToZero(section);
    key = upToZero(key);
    value = upToZero(value);
    std::string path(upToZero(file));
    if (path.empty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;

    // Write through a symbolic link to the file it names, so the link stays.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    std::string text;
    struct stat st{};
    std::optional<mode_t> keepMode;
    switch (readWhole(target, text, &st)) {
        case ReadResult::failed: return false;
        case ReadResult::missing: text.clear(); break;
        case ReadResult::ok:
            // A file without write permission is read-only, also for a user who could
            // override that.
            if (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) return false;
            keepMode = st.st_mode;
            break;
    }

    Parsed p = parse(text);
    std::string keyName(trim(key));
    std::string newLine;
    const Section* s = p.find(trim(section));
    std::vector<std::string>& lines = p.lines;
    if (s) {
        auto it = s->index.find(lowerAscii(keyName));
        if (it != s->index.end()) {
            const Entry& e = s->entries[it->second];
            newLine = e.key + "=" + std::string(value);
            if (lines[e.line] == newLine && keepMode) {
                drop(path);
                return true;  // unchanged: nothing to write
            }
            lines[e.line] = newLine;
        } else {
            std::size_t at = s->endLine;
            while (at > s->headerLine + 1 && trim(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         keyName + "=" + std::string(value));
        }
    } else {
        if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(trim(section)) + "]");
        lines.push_back(keyName + "=" + std::string(value));
    }
    std::string out = p.bom ? "\xEF\xBB\xBF" : "";
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    std::optional<unsigned> mode;
    if (keepMode) mode = static_cast<unsigned>(*keepMode);
    bool ok = platform::replaceFile(target, out, mode);
    drop(path);
    if (target != path) drop(target);
    return ok;
}

void clearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.clear();
}

std::size_t parseCount() { return gParses.load(); }

}  // namespace platform::profile
