/*
 * Converts text between numbered code pages and UTF-16 through iconv, and works out which code
 * page a locale implies. A number is first resolved (0 and 1 stand for the ANSI and OEM pages),
 * then turned into a name that iconv accepts, then into a conversion descriptor; names and
 * descriptors are cached in one shared object. Its mutex is held for the whole conversion, because
 * a descriptor carries state between calls. Converting between two code pages runs the two halves
 * one after the other, each with its own lock.
 */
#include "platform/codepage/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::codepage {
namespace {

// iconv names to try for a Windows code page, best first.
std::vector<std::string> candidateNames(unsigned cp) {
    // The order within a list counts: nameLocked keeps the first name that iconv can open.
    switch (cp) {
        case 65001: return {"UTF-8"};
        case 65000: return {"UTF-7"};
        case 20127: return {"ASCII"};
        case 20866: return {"KOI8-R"};
        case 21866: return {"KOI8-U"};
        case 10000: return {"MACINTOSH"};
        case 10007: return {"MAC-CYRILLIC", "MACCYRILLIC"};
        case 874: return {"CP874", "WINDOWS-874", "TIS-620"};
        case 932: return {"CP932", "SHIFT_JIS"};
        case 936: return {"CP936", "GBK"};
        case 949: return {"CP949", "UHC"};
        case 950: return {"CP950", "BIG5"};
        case 1361: return {"JOHAB"};
        case 54936: return {"GB18030"};
        default: break;
    }
    // 28592 gives ISO-8859-2. A number in this range that iconv does not know is turned down
    // later, when nameLocked tries to open it.
    if (cp >= 28591 && cp <= 28606) return {"ISO-8859-" + std::to_string(cp - 28590)};
    // The DOS and Windows families (437 ... 869, 1250 ... 1258).
    if ((cp >= 437 && cp <= 869) || (cp >= 1250 && cp <= 1258)) return {"CP" + std::to_string(cp)};
    // An empty list makes the code page invalid for every caller.
    return {};
}

std::string lowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Open conversion descriptors, shared by all threads; each use takes the lock.
struct Converters {
    std::mutex mutex;
    // The key is the pair (to, from). Descriptors stay open until the object is destroyed at
    // program end.
    std::map<std::pair<std::string, std::string>, iconv_t> open;
    // An empty value is an answer too: it marks a code page already found unusable, so iconv is
    // not asked again.
    std::map<unsigned, std::optional<std::string>> names;
    ~Converters() {
        for (auto& [key, cd] : open) iconv_close(cd);
    }
};

Converters& converters() {
    static Converters c;
    return c;
}

// The caller must hold c.mutex. A name counts as found when iconv can convert from it to UTF-16LE;
// the probe descriptor is closed at once.
std::optional<std::string> nameLocked(Converters& c, unsigned cp) {
    auto it = c.names.find(cp);
    if (it != c.names.end()) return it->second;
    std::optional<std::string> found;
    for (const auto& n : candidateNames(cp)) {
        iconv_t cd = iconv_open("UTF-16LE", n.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
            found = n;
            break;
        }
    }
    c.names[cp] = found;
    return found;
}

// The result is a real code page number, so the name cache never holds an entry for the two
// aliases. The locale is read on each call for CP_OEMCP.
unsigned resolve(unsigned cp) {
    if (cp == CP_ACP) return GetACP();
    if (cp == CP_OEMCP) return GetOEMCP();
    return cp;
}

// The caller must hold c.mutex and keep holding it while it uses the descriptor. The cache remains
// the owner, so the result must not be closed.
iconv_t descriptorLocked(Converters& c, const std::string& to, const std::string& from) {
    auto key = std::make_pair(to, from);
    auto it = c.open.find(key);
    if (it != c.open.end()) {
        iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return it->second;
    }
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // A failure is not cached, so the next call tries again.
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    c.open.emplace(key, cd);
    return cd;
}

// Runs iconv over the whole input; on an invalid or unmappable sequence appends `replacement`
// and skips `skip` input bytes.
std::string runIconv(iconv_t cd, std::string_view in, std::string_view replacement,
                     std::size_t skip) {
    std::string out;
    // The first size is a guess; E2BIG below doubles it until the output fits.
    out.resize(in.size() * 2 + 16);
    char* inp = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        // The output pointer is worked out anew in each round, because a resize may have moved the
        // buffer.
        char* outp = out.data() + used;
        std::size_t outLeft = out.size() - used;
        std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // This comes before the result is looked at: iconv may have written valid output even when
        // it reports an error, and that part must be kept.
        used = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL (truncated sequence at the end)
        out.resize(std::max(out.size(), used + replacement.size() + 16));
        std::memcpy(out.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        // A truncated tail can be shorter than the skip, so the step is limited to what is left.
        // Since at least one byte is consumed, the loop ends.
        std::size_t step = std::min(skip, inLeft);
        inp += step;
        inLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // flush any shift state
    for (;;) {
        // A call without input writes what a stateful encoding such as UTF-7 still needs to close
        // its text. It can run out of room like any other call, hence the loop.
        char* outp = out.data() + used;
        std::size_t outLeft = out.size() - used;
        std::size_t r = iconv(cd, nullptr, nullptr, &outp, &outLeft);
        used = out.size() - outLeft;
        if (r == static_cast<std::size_t>(-1) && errno == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        break;
    }
    out.resize(used);
    return out;
}

}  // namespace

unsigned GetACP() { return CP_UTF8; }

unsigned GetOEMCP() {
    // The first variable that is set and not empty wins, in the usual POSIX order.
    const char* vars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string loc;
    for (const char* v : vars) {
        const char* s = std::getenv(v);
        if (s && *s) {
            loc = s;
            break;
        }
    }
    loc = lowerAscii(loc);
    // No locale, "C", "POSIX" and forms such as "C.UTF-8" count as US English. The text is already
    // in lower case here.
    if (loc.empty() || loc == "c" || loc == "posix" || loc.rfind("c.", 0) == 0) return 437;
    // From "de_at.utf-8" this takes "de" as the language, and the lines below take "at" as the
    // region. Without an underscore the region stays empty.
    std::string lang = loc.substr(0, loc.find_first_of("_.@"));
    std::string region;
    if (auto u = loc.find('_'); u != std::string::npos)
        region = loc.substr(u + 1, loc.find_first_of(".@", u) - u - 1);
    struct Row {
        const char* lang;
        unsigned cp;
    };
    static const Row rows[] = {
        {"ru", 866}, {"uk", 866}, {"be", 866}, {"bg", 866}, {"mk", 866},
        {"pl", 852}, {"cs", 852}, {"sk", 852}, {"hu", 852}, {"hr", 852}, {"sl", 852},
        {"ro", 852}, {"sq", 852}, {"bs", 852}, {"sr", 852},
        {"el", 737}, {"tr", 857}, {"az", 857}, {"he", 862}, {"ar", 720},
        {"et", 775}, {"lv", 775}, {"lt", 775}, {"ja", 932}, {"ko", 949},
        {"th", 874}, {"vi", 1258},
    };
    // English and Chinese depend on the region, so they are settled before the table: "en" and
    // "en_us" give 437, "en_gb" gives 850.
    if (lang == "en") return region == "us" || region.empty() ? 437 : 850;
    if (lang == "zh") return (region == "tw" || region == "hk") ? 950 : 936;
    for (const auto& r : rows)
        if (lang == r.lang) return r.cp;
    return 850;
}

bool IsValidCodePage(unsigned codePage) {
    auto& c = converters();
    std::lock_guard lock(c.mutex);
    return nameLocked(c, resolve(codePage)).has_value();
}

std::optional<std::u16string> multiByteToWide(unsigned codePage, std::string_view text) {
    auto& c = converters();
    std::lock_guard lock(c.mutex);
    auto name = nameLocked(c, resolve(codePage));
    if (!name) return std::nullopt;
    iconv_t cd = descriptorLocked(c, "UTF-16LE", *name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // U+FFFD as UTF-16LE bytes, low byte first.
    static const char fffd[] = {'\xFD', '\xFF'};
    // After an invalid sequence one byte is skipped, so decoding can pick up again at the very
    // next byte.
    std::string bytes = runIconv(cd, text, std::string_view(fffd, 2), 1);
    // Each unit is assembled from its low and high byte, which makes the result independent of the
    // machine's byte order.
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::optional<std::string> wideToMultiByte(unsigned codePage, std::u16string_view text) {
    auto& c = converters();
    std::lock_guard lock(c.mutex);
    // The number is resolved before the replacement is chosen below, so that CP_ACP is recognised
    // as UTF-8.
    unsigned cp = resolve(codePage);
    auto name = nameLocked(c, cp);
    if (!name) return std::nullopt;
    iconv_t cd = descriptorLocked(c, *name, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((text[i] >> 8) & 0xFF);
    }
    std::string_view replacement = cp == CP_UTF8 ? std::string_view("\xEF\xBF\xBD") : "?";
    // Two bytes are skipped after an error, one UTF-16 code unit, which keeps the input aligned.
    return runIconv(cd, bytes, replacement, 2);
}

std::optional<std::string> convert(std::string_view text, unsigned fromCodePage,
                                   unsigned toCodePage) {
    // Each half takes the mutex itself and the mutex is not recursive, so a caller must not hold
    // it.
    auto wide = multiByteToWide(fromCodePage, text);
    if (!wide) return std::nullopt;
    return wideToMultiByte(toCodePage, *wide);
}

std::optional<unsigned> localeAnsiCodePage(std::uint32_t lcid) {
    // The low ten bits are the primary language: 0x0407 and 0x0C07 both give 0x07 and so 1252.
    unsigned primary = lcid & 0x3FFu;
    struct Row {
        unsigned primary;
        unsigned cp;
    };
    // Default ANSI code pages of the languages' default locales.
    static const Row rows[] = {
        {0x01, 1256}, {0x02, 1251}, {0x03, 1252}, {0x04, 950},  {0x05, 1250}, {0x06, 1252},
        {0x07, 1252}, {0x08, 1253}, {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252}, {0x0C, 1252},
        {0x0D, 1255}, {0x0E, 1250}, {0x0F, 1252}, {0x10, 1252}, {0x11, 932},  {0x12, 949},
        {0x13, 1252}, {0x14, 1252}, {0x15, 1250}, {0x16, 1252}, {0x18, 1250}, {0x19, 1251},
        {0x1A, 1250}, {0x1B, 1250}, {0x1C, 1250}, {0x1D, 1252}, {0x1E, 874},  {0x1F, 1254},
        {0x22, 1251}, {0x24, 1250}, {0x25, 1257}, {0x26, 1257}, {0x27, 1257}, {0x2A, 1258},
        {0x2B, 0},    {0x2C, 1254}, {0x2F, 1251}, {0x37, 0},    {0x3A, 0},    {0x3E, 1252},
        {0x50, 1251},
    };
    if (primary == 0) return GetACP();  // neutral: the user's default
    for (const auto& r : rows)
        if (r.primary == primary) return r.cp;
    return std::nullopt;
}

bool isValidUtf8(std::string_view text) {
    // The bytes are read as unsigned, otherwise values from 0x80 up could be negative and the
    // comparisons would fail.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = p[i];
        std::size_t length = 0;
        // Only the second byte ever has a narrower range than 80 to BF, depending on the first;
        // the later ones are checked against the full range.
        unsigned low = 0x80, high = 0xBF;  // the range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            // Reached by a continuation byte without a start, by C0 and C1, which could only begin
            // overlong forms, and by F5 and above.
            return false;
        }
        // This must come before the following bytes are read: a sequence cut off at the end of the
        // text would otherwise be read past its end.
        if (i + length > n) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

}  // namespace platform::codepage
