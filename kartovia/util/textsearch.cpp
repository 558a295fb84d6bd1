#include "kartovia/util/textsearch.h"

#include <algorithm>
#include <cstring>

namespace kv {

std::uint32_t FASTAT(std::string_view search, std::string_view text, std::uint16_t occurrence) {
    const std::size_t s = search.size(), t = text.size();
    if (s == 0 || t < s || occurrence == 0) return 0;
    std::uint16_t count = 0;
    for (std::size_t p = 0; p + s <= t; ++p) {
        if (text[p] == search[0] && std::memcmp(text.data() + p + 1, search.data() + 1, s - 1) == 0) {
            if (++count == occurrence) return static_cast<std::uint32_t>(p + 1);
        }
    }
    return 0;
}

std::string FASTCHARREPLACE(std::string_view text, std::string_view from, std::string_view to) {
    const std::size_t m = std::min(from.size(), to.size());
    if (text.empty()) return {};
    std::string out(text);
    if (m == 0) return out;
    // First matching pair wins: fill the map from the last pair backwards.
    unsigned char map[256];
    bool mapped[256] = {};
    for (std::size_t j = m; j-- > 0;) {
        auto c = static_cast<unsigned char>(from[j]);
        map[c] = static_cast<unsigned char>(to[j]);
        mapped[c] = true;
    }
    for (auto& ch : out) {
        auto c = static_cast<unsigned char>(ch);
        if (mapped[c]) ch = static_cast<char>(map[c]);
    }
    return out;
}

std::string& FASTREPLACE(std::string& text, std::uint32_t position, std::string_view insert) {
    std::size_t offset = position >= 1 ? position - 1 : 0;
    if (offset + insert.size() <= text.size())
        std::memcpy(text.data() + offset, insert.data(), insert.size());
    return text;
}

std::string FASTALLTRIMCHAR(std::string_view text, std::string_view trimChars) {
    if (text.empty()) return {};
    bool inSet[256] = {};
    inSet[static_cast<unsigned char>(' ')] = true;
    for (char c : trimChars) inSet[static_cast<unsigned char>(c)] = true;
    std::size_t e = text.size();
    while (e > 0 && inSet[static_cast<unsigned char>(text[e - 1])]) --e;
    if (e == 0) return {};
    std::size_t b = 0;
    while (b < e && inSet[static_cast<unsigned char>(text[b])]) ++b;
    return std::string(text.substr(b, e - b));
}

void FASTRING(std::string& buffer, std::uint32_t length, std::string_view newBytes,
              std::uint32_t count) {
    std::size_t L = std::min<std::size_t>(length, buffer.size());
    std::size_t n = std::min<std::size_t>(count, newBytes.size());
    if (L == 0 || n == 0) return;
    if (n >= L) {
        std::memcpy(buffer.data(), newBytes.data() + (n - L), L);
        return;
    }
    std::memmove(buffer.data(), buffer.data() + n, L - n);
    std::memcpy(buffer.data() + (L - n), newBytes.data(), n);
}

bool FASTISVAL(std::string_view text) {
    bool sign = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') return true;
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c == '-' || c == '+') {
            if (sign || point) return false;
            sign = true;
        } else if (c == ' ') {
            if (sign || point) return false;
        } else {
            return false;
        }
    }
    return false;
}

std::int32_t CHBIGENDTOL(std::string_view bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v <<= 8;
        if (i < bytes.size()) v |= static_cast<unsigned char>(bytes[i]);
    }
    return static_cast<std::int32_t>(v);
}

std::string CHLTOBIGEND(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    std::string out(4, '\0');
    for (int i = 3; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFFu);
        v >>= 8;
    }
    return out;
}

}  // namespace kv
