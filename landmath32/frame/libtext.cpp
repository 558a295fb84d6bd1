/*
 * Wraps a std::string so that it can be handed out as a C string at any time: text enters through
 * a null check, a cut at the first zero byte or a test for the zero character, which keeps zero
 * bytes out of s_. Searches report 1-based positions with 0 for absent, and the extracting methods
 * turn positions and counts outside the text into empty or clipped results instead of exceptions.
 * Numbers are formatted by two local helpers and parsed under a C locale of their own.
 */
#include "frame/libtext.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace lm {
namespace {

std::string_view untilZero(std::string_view s)
{
    const auto z = s.find('\0');
    return z == std::string_view::npos ? s : s.substr(0, z);
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

LibText fixedPoint(double x, int w, int d, bool zeroPad)
{
    LibText out;
    // A format with decimals needs w of at least d + 3: w = 8, d = 6 gives eight asterisks, w = 9
    // is formatted. With w <= 0 the fill leaves the text empty.
    if (d > 0 && d >= w - 2) {
        out.fill(w, '*');
        return out;
    }
    // A negative d means 6 decimals. The cap of 400 also bounds the buffer below.
    const int precision = d < 0 ? 6 : std::min(d, 400);
    // The largest double has 309 digits before the point, so 400 extra bytes also hold the sign
    // and the point, and to_chars cannot run out of room.
    std::vector<char> buf(static_cast<std::size_t>(precision) + 400);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, precision);
    std::string digits(buf.data(), res.ptr);
    const auto width = static_cast<std::size_t>(std::max(w, 0));
    if (digits.size() < width) {
        const std::size_t pad = width - digits.size();
        // Infinity and NaN contain no digit and are padded with blanks even when zeros are asked
        // for.
        const bool finite = digits.find_first_of("0123456789") != std::string::npos;
        if (zeroPad && finite) {
            // Zeros go behind the sign: -1.5 with w = 8, d = 2 becomes -0001.50.
            const std::size_t at = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
            digits.insert(at, pad, '0');
        } else {
            digits.insert(0, pad, ' ');
        }
    }
    return LibText(std::string_view(digits));
}

// The format must take an int width and a long long. Clamping the width to 40 either way keeps the
// result within buf; a negative width aligns left.
LibText printfInteger(const char* format, int w, long long v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, std::clamp(w, -40, 40), v);
    return LibText(buf);
}

}  // namespace

LibText::LibText(const char* s) : s_(s ? s : "") {}
LibText::LibText(char c) { *this = c; }
LibText::LibText(std::string_view s) : s_(untilZero(s)) {}

LibText& LibText::operator=(const char* s)
{
    s_ = s ? s : "";
    return *this;
}

LibText& LibText::operator=(char c)
{
    s_.clear();
    if (c != '\0')
        s_ = c;
    return *this;
}

void LibText::fill(int n, char c)
{
    s_.clear();
    if (n > 0 && c != '\0')
        s_.assign(static_cast<std::size_t>(n), c);
}

int LibText::find(std::string_view pattern) const
{
    pattern = untilZero(pattern);
    const auto at = s_.find(pattern);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int LibText::findLast(std::string_view pattern) const
{
    pattern = untilZero(pattern);
    // Without this test rfind would report the end of the text, position 4 for "abc".
    if (pattern.empty())
        return 0;
    const auto at = s_.rfind(pattern);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

LibText LibText::charAt(int p) const
{
    if (p < 1 || p > length())
        return {};
    return LibText(s_[static_cast<std::size_t>(p - 1)]);
}

LibText LibText::from(int p) const
{
    // A start below 1 means the whole text here, whereas substring returns the empty text for it.
    if (p < 1)
        p = 1;
    if (p - 1 >= length())
        return {};
    return LibText(std::string_view(s_).substr(static_cast<std::size_t>(p - 1)));
}

LibText LibText::substring(int p, int n) const
{
    if (p < 1 || n < 1 || p - 1 >= length())
        return {};
    return LibText(std::string_view(s_).substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n)));
}

LibText LibText::left(int n) const
{
    if (n <= 0)
        return {};
    return LibText(std::string_view(s_).substr(0, static_cast<std::size_t>(n)));
}

LibText LibText::right(int n) const
{
    if (n <= 0)
        return {};
    if (n >= length())
        return *this;
    return LibText(std::string_view(s_).substr(s_.size() - static_cast<std::size_t>(n)));
}

LibText LibText::repeat(int n) const
{
    LibText out;
    for (int i = 0; i < n; ++i)
        out.s_ += s_;
    return out;
}

LibText& LibText::append(std::string_view s)
{
    s_ += untilZero(s);
    return *this;
}

LibText& LibText::reverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

LibText& LibText::trimLeft()
{
    std::size_t i = 0;
    while (i < s_.size() && isBlank(s_[i]))
        ++i;
    s_.erase(0, i);
    return *this;
}

LibText& LibText::trimRight()
{
    std::size_t n = s_.size();
    while (n > 0 && isBlank(s_[n - 1]))
        --n;
    s_.resize(n);
    return *this;
}

// Trimming the right end first leaves fewer characters for the erase at the front to move.
LibText& LibText::trim() { return trimRight().trimLeft(); }

LibText& LibText::toUpper()
{
    // Only the letters a to z change; umlauts and other bytes above 127 stay as they are.
    for (char& c : s_)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

double LibText::toDouble() const
{
    char* end = nullptr;
    const double v = strtod_l(s_.c_str(), &end, cLocale());
    // An end pointer still at the start means that no number was found.
    return end == s_.c_str() ? 0.0 : v;
}

std::uint32_t LibText::toUInt32() const
{
    char* end = nullptr;
    const unsigned long long v = strtoull_l(s_.c_str(), &end, 10, cLocale());
    // Parsed in 64 bits, then cut to the low 32: "4294967297" gives 1 and "-1" gives 4294967295.
    return end == s_.c_str() ? 0u : static_cast<std::uint32_t>(v);
}

std::uint16_t LibText::toUInt16() const { return static_cast<std::uint16_t>(toUInt32()); }

LibText LibText::formatDouble(double x, int w, int d) { return fixedPoint(x, w, d, false); }
LibText LibText::formatDoubleZero(double x, int w, int d) { return fixedPoint(x, w, d, true); }
LibText LibText::formatInt(std::int32_t i, int w) { return printfInteger("%*lld", w, i); }
LibText LibText::formatIntZero(std::int32_t i, int w) { return printfInteger("%0*lld", w, i); }
LibText LibText::formatUInt16(std::uint32_t u, int w) { return printfInteger("%*lld", w, u & 0xFFFFu); }
LibText LibText::formatUInt16Zero(std::uint32_t u, int w) { return printfInteger("%0*lld", w, u & 0xFFFFu); }

LibText operator+(const LibText& a, const LibText& b)
{
    LibText out = a;
    out += b;
    return out;
}

LibText operator+(const LibText& a, const char* b)
{
    LibText out = a;
    out += b;
    return out;
}

LibText operator+(const char* a, const LibText& b)
{
    LibText out(a);
    out += b;
    return out;
}

}  // namespace lm
