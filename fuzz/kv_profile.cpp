// INI files ("profiles"): the sections and keys of the file read through every buffer limit,
// then one key written into the file, which must read back as written while every other key
// keeps its value.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/profile/profile.h"

namespace {

namespace profile = platform::profile;

// The "key=value" texts of a section's buffer.
std::vector<std::string> entries(const std::vector<char>& buffer, std::uint32_t length) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < length;) {
        const std::string e(buffer.data() + at);
        out.push_back(e);
        at += e.size() + 1;
    }
    return out;
}

// Without the blanks the module trims.
std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// How the module finds a section by a name: up to a zero byte, without regard to case (a name
// to write is trimmed first).
std::string lookupName(std::string_view name, bool trim) {
    name = name.substr(0, name.find('\0'));
    if (trim) name = trimmed(name);
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string value(std::string_view section, std::string_view key, const std::string& file) {
    char buf[4096];
    profile::readString(section, key, "", buf, sizeof buf, file);
    return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const std::uint32_t small = in.byte();
    const std::string file = kvfuzz::writeScratch("profile.ini", in.rest());
    profile::clearCache();

    // The names of the sections as the file spells them.
    std::vector<std::string> sections;
    for (kvfuzz::Input lines(in.rest()); !lines.empty();) {
        std::string_view line = lines.until('\n');
        if (line.size() > 2 && line.front() == '[' && line.find(']') != std::string_view::npos) {
            sections.emplace_back(trimmed(line.substr(1, line.find(']') - 1)));
        }
    }
    std::vector<char> buffer(65536);
    std::vector<std::pair<std::string, std::vector<std::string>>> before;
    for (const std::string& s : sections) {
        profile::readSection(s, buffer.data(), small, file);
        const std::uint32_t n = profile::readSection(s, buffer.data(), static_cast<std::uint32_t>(buffer.size()), file);
        before.emplace_back(s, entries(buffer, n));
        for (const std::string& e : before.back().second) {
            const std::string key = e.substr(0, e.find('='));
            char tiny[8];
            profile::readString(s, key, "default", tiny, std::min<std::uint32_t>(small, sizeof tiny), file);
            value(s, key, file);
        }
    }

    // A write keeps the file a profile: the key reads back, the other sections stay.
    const std::string section = sections.empty() ? std::string("Fuzz") : sections.front();
    if (section.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos ||
        !profile::writeString(section, "FuzzKey", "fuzz value", file))
        return 0;
    if (value(section, "FuzzKey", file) != "fuzz value") {
        std::fprintf(stderr, "the written key does not read back\n");
        std::abort();
    }
    for (const auto& [s, old] : before) {
        if (lookupName(s, false) == lookupName(section, true)) continue;
        const std::uint32_t n = profile::readSection(s, buffer.data(), static_cast<std::uint32_t>(buffer.size()), file);
        if (entries(buffer, n) != old) {
            std::fprintf(stderr, "section [%s] changed by a write to another section\n", s.c_str());
            std::abort();
        }
    }
    return 0;
}
