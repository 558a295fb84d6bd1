#include "kartovia/util/codepages.h"

#include <mutex>
#include <optional>

#include "platform/codepage/codepage.h"

namespace kv {
namespace cp = platform::codepage;
namespace {

struct LangRow {
    const char* code;
    std::uint16_t langId;
};

constexpr LangRow kLanguages[] = {
    {"ar", 0x0401}, {"az", 0x042C}, {"bs", 0x041A}, {"bg", 0x0402}, {"ca", 0x0403},
    {"cs", 0x0405}, {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409},
    {"es", 0x040A}, {"et", 0x0425}, {"fr", 0x040C}, {"fi", 0x040B}, {"he", 0x040D},
    {"hr", 0x041A}, {"hu", 0x040E}, {"hy", 0x042B}, {"is", 0x040F}, {"it", 0x0410},
    {"ja", 0x0411}, {"ka", 0x0437}, {"ko", 0x0412}, {"lv", 0x0426}, {"lt", 0x0427},
    {"mk", 0x042F}, {"mn", 0x0450}, {"ms", 0x043E}, {"mt", 0x043A}, {"nl", 0x0413},
    {"no", 0x0414}, {"pl", 0x0415}, {"pt", 0x0416}, {"ro", 0x0418}, {"ru", 0x0419},
    {"sk", 0x041B}, {"sl", 0x0424}, {"sq", 0x041C}, {"sr", 0x041A}, {"sv", 0x041D},
    {"th", 0x041E}, {"tr", 0x041F}, {"uk", 0x0422}, {"vi", 0x042A}, {"zh", 0x0404},
};

// One-entry caches of the last code asked (as the caller spelled it) and its answer.
struct Caches {
    std::mutex mutex;
    std::optional<std::pair<std::string, std::uint16_t>> langId;
    std::optional<std::pair<std::string, unsigned>> codePage;
};

Caches& caches() {
    static Caches c;
    return c;
}

std::optional<unsigned> resolve(const Value& v) {
    if (auto n = v.number()) {
        if (*n < 0 || *n > 4294967295.0) return std::nullopt;
        return static_cast<unsigned>(*n);
    }
    if (const std::string* t = v.textPtr()) {
        unsigned c = LANG2CODEPAGE(*t);
        if (c == 0) return std::nullopt;
        return c;
    }
    return std::nullopt;
}

unsigned mapForPlatform(unsigned n) {
    if (n == 0 || n == 1) return n;
    if (n == 2) return cp::CP_UTF8;
    return cp::IsValidCodePage(n) ? n : 0;
}

std::string bytesOf(const std::u16string& w) {
    std::string out(w.size() * 2, '\0');
    for (std::size_t i = 0; i < w.size(); ++i) {
        out[2 * i] = static_cast<char>(w[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(w[i] >> 8);
    }
    return out;
}

}  // namespace

bool CONVMULTIBYTE2UNICODE(std::string_view text, const Value& codePage, std::string& outWide,
                           std::size_t& outLength) {
    auto n = resolve(codePage);
    if (!n) return false;
    unsigned c = mapForPlatform(*n);
    outWide.clear();
    outLength = 0;
    if (auto z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
    if (text.empty()) return true;
    auto wide = cp::multiByteToWide(c, text);
    if (!wide || wide->empty()) return false;
    outWide = bytesOf(*wide);
    outLength = outWide.size();
    return true;
}

bool CONVUNICODE2MULTIBYTE(std::string_view wide, std::size_t byteLength, const Value& codePage,
                           std::string& out, std::size_t& outLength) {
    auto n = resolve(codePage);
    if (!n) return false;
    unsigned c = mapForPlatform(*n);
    out.clear();
    outLength = 0;
    std::u16string units;
    const bool zeroEnded = byteLength == 0;
    std::size_t count = zeroEnded ? wide.size() / 2 : std::min(byteLength, wide.size()) / 2;
    units.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        auto u = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                       (static_cast<unsigned char>(wide[2 * i + 1]) << 8));
        if (zeroEnded && u == 0) break;
        units.push_back(u);
    }
    if (zeroEnded) units.push_back(u'\0');
    if (units.empty()) return true;  // nothing to convert
    auto mb = cp::wideToMultiByte(c, units);
    if (!mb || mb->empty()) return false;
    out = *mb;
    outLength = out.size();
    return true;
}

bool CONVMULTIBYTE2MULTIBYTE(std::string_view text, const Value& sourceCodePage,
                             std::string& out, std::size_t& outLength,
                             const Value& targetCodePage) {
    auto from = resolve(sourceCodePage);
    if (!from) return false;
    auto to = resolve(targetCodePage);
    if (!to) return false;
    if (*from == *to) {
        out = std::string(text);
        outLength = out.size();
        return true;
    }
    std::string wide;
    std::size_t wideLength = 0;
    if (CONVMULTIBYTE2UNICODE(text, Value(static_cast<double>(*from)), wide, wideLength)) {
        if (wideLength == 0) {  // an empty text stays empty
            out.clear();
            outLength = 0;
            return true;
        }
        std::string result;
        std::size_t resultLength = 0;
        if (CONVUNICODE2MULTIBYTE(wide, wideLength, Value(static_cast<double>(*to)), result,
                                  resultLength)) {
            out = std::move(result);
            outLength = resultLength;
            return true;
        }
    }
    out = std::string(text);
    outLength = out.size();
    return false;
}

std::uint16_t LANG2LANGID(std::string_view code) {
    auto& c = caches();
    std::lock_guard lock(c.mutex);
    if (c.langId && c.langId->first == code) return c.langId->second;
    std::string lower(code);
    for (auto& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    std::uint16_t id = MAKELANGID(0, 1);
    for (const auto& row : kLanguages)
        if (lower == row.code) {
            id = MAKELANGID(PRIMARYLANGID(row.langId), 1);
            break;
        }
    c.langId = std::make_pair(std::string(code), id);
    return id;
}

unsigned LANG2CODEPAGE(std::string_view code) {
    {
        auto& c = caches();
        std::lock_guard lock(c.mutex);
        if (c.codePage && c.codePage->first == code) return c.codePage->second;
    }
    auto answer = cp::localeAnsiCodePage(MAKELCID(LANG2LANGID(code), 0));
    unsigned page = answer && *answer != 0 ? *answer : cp::GetACP();
    auto& c = caches();
    std::lock_guard lock(c.mutex);
    c.codePage = std::make_pair(std::string(code), page);
    return page;
}

std::uint16_t MAKELANGID(std::uint16_t primary, std::uint16_t sublanguage) {
    return static_cast<std::uint16_t>((sublanguage << 10) | primary);
}

std::uint32_t MAKELCID(std::uint16_t langId, std::uint16_t sortOrder) {
    return (static_cast<std::uint32_t>(sortOrder) << 16) | langId;
}

std::uint16_t PRIMARYLANGID(std::uint16_t langId) {
    return static_cast<std::uint16_t>(langId & 0x3FF);
}

}  // namespace kv
