/*
 * Translates text between UTF-8 and Windows-1252 through one table for the 32 bytes where that
 * code page departs from Latin-1. The way in decodes and checks a whole UTF-8 sequence before
 * looking its character up, and gives up at the first failure without partial output. The way back
 * has a character for every byte, so it has no failure result.
 */
#include "core/cp1252.h"

#include <array>
#include <cstdint>

namespace lm {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<unsigned char> encode(char32_t c)
{
    // Here byte and code point are equal. U+0080 to U+009F go on to the search and are refused, as
    // no table entry lies in that range.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Three bytes are the longest form written, so c must stay below U+10000, as the table's entries
// and U+FFFD do.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<std::string> utf8To1252(std::string_view in, std::size_t* failurePosition)
{
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    auto fail = [&](std::size_t at) -> std::optional<std::string> {
        if (failurePosition)
            *failurePosition = at;
        return std::nullopt;
    };
    while (i < in.size()) {
        const std::size_t start = i;
        const auto b0 = static_cast<unsigned char>(in[i++]);
        char32_t c = 0;
        int more = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1F;
            more = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F;
            more = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07;
            more = 3;
        } else {
            return fail(start);
        }
        for (int k = 0; k < more; ++k) {
            // A sequence cut short or broken is reported at its lead byte, not at the byte that
            // breaks it.
            if (i >= in.size() || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80)
                return fail(start);
            c = (c << 6) | (static_cast<unsigned char>(in[i++]) & 0x3F);
        }
        // Overlong forms and surrogates are not valid UTF-8.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMinimum[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return fail(start);
        const auto byte = encode(c);
        if (!byte)
            return fail(start);
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        // Where char is signed, a byte from 0x80 up would otherwise widen to a huge code point.
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

std::string cp1252(std::string_view utf8)
{
    // Text that cannot be converted comes back as the UTF-8 it was, with no sign of the failure.
    auto converted = utf8To1252(utf8);
    return converted ? *converted : std::string(utf8);
}

}  // namespace lm
