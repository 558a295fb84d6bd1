#include "kartovia/util/tokens.h"

#include <algorithm>

#include "platform/runtime/numbers.h"

namespace kv {
namespace {

struct SepSet {
    bool is[256] = {};
    explicit SepSet(std::string_view seps) {
        for (char c : seps) is[static_cast<unsigned char>(c)] = true;
    }
    bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
};

platform::Value numberOf(std::string token) {
    if (auto c = token.find(','); c != std::string::npos) token[c] = '.';
    return platform::Value(platform::Val(token));
}

// The shared scanner of the array functions. `emit` receives each token; an empty token comes
// only from the separator family.
template <class Emit>
void split(std::string_view text, std::string_view separators, std::uint16_t maxCount,
           bool emptyTokens, Emit emit) {
    const SepSet sep(separators);
    const std::size_t t = text.size();
    std::size_t p = 0;  // 0-based scan position
    std::size_t c = 0;
    std::string token;
    token.reserve(64);
    for (;;) {
        if (p >= t || c == maxCount) return;
        token.clear();
        bool inside = false;
        bool restarted = false;
        for (std::size_t i = p; i < t; ++i) {
            if (token.size() == kTokenLimit) return;  // too long: dropped, split ends
            const bool isSep = sep(text[i]);
            if (inside && isSep) {
                ++c;
                emit(token, false);
                p = i + 1;
                restarted = true;
                break;
            }
            if (!isSep) {
                inside = true;
                token += text[i];
            } else if (emptyTokens) {
                ++c;
                emit(std::string(), true);
                p = i + 1;
                restarted = true;
                break;
            }
        }
        if (restarted) continue;
        if (inside) emit(token, false);
        return;
    }
}

Array arrayOf(std::string_view text, std::string_view separators, std::uint16_t maxCount,
              bool numeric, bool emptyTokens) {
    Array out;
    split(text, separators, maxCount, emptyTokens, [&](const std::string& tok, bool empty) {
        if (numeric && !empty && !tok.empty())
            out.push_back(numberOf(tok));
        else
            out.emplace_back(tok);
    });
    return out;
}

std::vector<std::string> stringsOf(std::string_view text, std::string_view separators,
                                   std::uint16_t maxCount, bool emptyTokens) {
    std::vector<std::string> out;
    split(text, separators, maxCount, emptyTokens,
          [&](const std::string& tok, bool) { out.push_back(tok); });
    return out;
}

}  // namespace

std::string FASTTOKENWHITECOUNT3(std::string_view text, std::string_view separators,
                                 std::uint16_t n) {
    if (n == 0) return {};
    const SepSet sep(separators);
    std::uint16_t count = 0;
    std::size_t i = 0;
    const std::size_t t = text.size();
    while (i < t) {
        while (i < t && sep(text[i])) ++i;
        if (i >= t) break;
        ++count;
        if (count == n) {
            std::size_t b = i;
            while (i < t) {
                if (i - b == kTokenLimit) return {};  // too long, even before a separator
                if (sep(text[i])) break;
                ++i;
            }
            return std::string(text.substr(b, i - b));
        }
        while (i < t && !sep(text[i])) ++i;
    }
    return {};
}

std::string FASTTOKENWHITEPOS(std::string_view text, std::string_view separators,
                              std::uint32_t start, std::uint32_t& first, std::uint32_t& last) {
    first = 0;
    last = 0;
    const std::size_t t = text.size();
    std::size_t i = start >= 1 ? start - 1 : 0;
    if (i >= t) return {};
    const SepSet sep(separators);
    while (i < t && sep(text[i])) ++i;
    if (i >= t) return {};
    std::size_t b = i;
    while (i < t) {
        if (i - b == kTokenLimit) return {};  // too long, even before a separator
        if (sep(text[i])) break;
        ++i;
    }
    first = static_cast<std::uint32_t>(b + 1);
    last = static_cast<std::uint32_t>(i);
    return std::string(text.substr(b, i - b));
}

Array FASTTOKENWHITEARRAY(std::string_view text, std::string_view separators,
                          std::uint16_t maxCount, bool numeric) {
    return arrayOf(text, separators, maxCount, numeric, false);
}

std::vector<std::string> FASTTOKENWHITEARRAY3(std::string_view text, std::string_view separators,
                                              std::uint16_t maxCount) {
    return stringsOf(text, separators, maxCount, false);
}

Array FASTTOKENSEPARRAY(std::string_view text, std::string_view separators,
                        std::uint16_t maxCount, bool numeric) {
    return arrayOf(text, separators, maxCount, numeric, true);
}

std::vector<std::string> FASTTOKENSEPARRAY3(std::string_view text, std::string_view separators,
                                            std::uint16_t maxCount) {
    return stringsOf(text, separators, maxCount, true);
}

}  // namespace kv
