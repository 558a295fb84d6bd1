#include "kartovia/util/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/runtime/numbers.h"

namespace kv {
namespace {

using platform::Str;
using platform::Val;

double toNumber(const Value& v) {
    if (auto n = v.number()) return *n;
    if (const std::string* t = v.textPtr()) {
        std::string s = *t;
        std::replace(s.begin(), s.end(), ',', '.');
        return Val(s);
    }
    return 0.0;
}


std::string asterisks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), '*'); }

std::string padLeft(const std::string& s, int width, char fill) {
    if (static_cast<int>(s.size()) >= width) return s;
    return std::string(static_cast<std::size_t>(width) - s.size(), fill) + s;
}

void applyComma(std::string& t, bool comma) {
    if (!comma) return;
    if (auto p = t.find('.'); p != std::string::npos) t[p] = ',';
}

// StrTrimmed of a value, kept in a buffer: the texts are made without allocating, and each
// function builds its result once.
struct Fixed {
    Fixed(double v, int decimals) { render(v, decimals); }
    void render(double v, int decimals) { size = platform::StrTrimmedInto(v, decimals, text); }
    // The text fits into `width` characters (Str would give asterisks otherwise).
    bool fits(int width) const { return size > 0 && size <= static_cast<std::size_t>(std::max(width, 0)); }
    std::string_view view() const { return {text, size}; }
    char text[platform::kStrBufferSize];
    std::size_t size;
};

// Str(v, width, decimals) of the rendering: right-aligned in width characters, or width asterisks.
std::string padded(const Fixed& f, int width) {
    if (width < 1) return {};
    if (!f.fits(width)) return asterisks(width);
    std::string t(static_cast<std::size_t>(width) - f.size, ' ');
    t.append(f.view());
    return t;
}

// Str(v, width, decimals) without its leading blanks.
std::string unpadded(double v, int width, int decimals) {
    const Fixed f(v, decimals);
    return f.fits(width) ? std::string(f.view()) : asterisks(width);
}

// Steps 1 to 7 of normalising: the text before padding and the decimal comma.
std::string normalise(double v, int maxLength, bool trim) {
    if (maxLength < 1) return {};
    // Integer width n: the rounded integer part with its sign, at most 15.
    const Fixed whole(v, 0);
    const int n = whole.fits(15) ? static_cast<int>(whole.size) : 15;
    int d = std::max(0, std::min(8, 14 - n));
    std::string t = unpadded(v, 15, d);
    if (trim && t.find('.') != std::string::npos && !t.empty() && t.back() == '0') {
        t.erase(t.find_last_not_of('0') + 1);
    }
    if (!t.empty() && t.back() == '.') {
        t += "0";
    } else if (t.find('.') == std::string::npos) {
        t += ".0";
    }
    const int L = maxLength;
    if (static_cast<int>(t.size()) > L) {
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, ".0") == 0) {
            t.resize(t.size() - 2);
            if (static_cast<int>(t.size()) > L) t = asterisks(L);
        } else {
            int p = static_cast<int>(t.find('.')) + 1;  // 1-based position of the point
            if (L < p - 1) {
                t = asterisks(L);
            } else {
                // L = p - 1: the integer part exactly fills the length; write it rounded.
                t = Str(Val(t), L, std::max(0, L - p));
            }
        }
    }
    return t;
}

// Position of the point in the one-decimal rendering (0 when that is all asterisks).
int pointPosition(double v) {
    const Fixed f(v, 1);
    return f.fits(15) ? static_cast<int>(f.size) - 1 : 0;
}

// pointPosition(v) from a rendering of v with `decimals` (at least 1) decimals. The integer part
// of the one-decimal rendering is that of the longer rendering or one more, so its length and
// its sign agree unless that integer part is 0 or all nines; only then is v rendered again.
int pointPositionFrom(const Fixed& f, int decimals, double v) {
    if (decimals == 1 || f.size == 0) return f.fits(15) ? static_cast<int>(f.size) - 1 : 0;
    const std::size_t start = f.text[0] == '-' ? 1 : 0;
    // The point is found, not counted back: the rendering caps its decimals below the request.
    const char* dot = static_cast<const char*>(std::memchr(f.text, '.', f.size));
    if (dot == nullptr) return pointPosition(v);
    const std::size_t point = static_cast<std::size_t>(dot - f.text);
    bool allNines = true;
    for (std::size_t i = start; i < point && allNines; ++i) allNines = f.text[i] == '9';
    if (f.text[start] == '0' || allNines) return pointPosition(v);
    return point + 2 <= 15 ? static_cast<int>(point) + 1 : 0;
}

// The rendering a fixed-decimals function writes: first with the requested decimals (at least
// one, for the point position), then again when the decimals had to be reduced.
struct Decimals {
    Decimals(double v, int requested) : value(v), first(std::max(requested, 1)), text(v, first) {
        point = pointPositionFrom(text, first, v);
    }
    // The text with `decimals` (negative counts as 0).
    const Fixed& with(int decimals) {
        if (std::max(decimals, 0) != first) {
            first = std::max(decimals, 0);
            text.render(value, first);
        }
        return text;
    }
    double value;
    int first;
    Fixed text;
    int point = 0;
};

// The decimals reduced so that integer part, point and decimals fit into L.
int fittingDecimals(int p, int L, int D) { return D > 0 && p + D > L ? L - p : D; }

}  // namespace

std::string NORMNUM(const Value& value, std::optional<int> maxLength, std::optional<bool> trim,
                    std::optional<bool> comma) {
    std::string t = normalise(toNumber(value), maxLength.value_or(15), trim.value_or(false));
    applyComma(t, comma.value_or(false));
    return t;
}

std::string NORMNUMZERO(const Value& value, std::optional<int> maxLength,
                        std::optional<bool> trim, std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    std::string t = normalise(toNumber(value), L, trim.value_or(false));
    if (!t.empty() && t.front() == '-')
        t = "-" + padLeft(t.substr(1), L - 1, '0');
    else
        t = padLeft(t, L, '0');
    applyComma(t, comma.value_or(false));
    return t;
}

std::string NORMNUMBLANK(const Value& value, std::optional<int> maxLength,
                         std::optional<bool> trim, std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    std::string t = padLeft(normalise(toNumber(value), L, trim.value_or(false)), L, ' ');
    applyComma(t, comma.value_or(false));
    return t;
}

std::string FORMNUM(const Value& value, std::optional<int> width, std::optional<int> decimals,
                    std::optional<bool> comma) {
    const double v = toNumber(value);
    const int width0 = width.value_or(15);
    int L = width0;
    int D = decimals.value_or(2);
    Decimals rendering(v, D);
    const int p = rendering.point;
    if (D > 0) {
        if (p + D > L) D = L - p;
        L = p + D;
    } else {
        L = p - 1 + D;
    }
    std::string t;
    if (L >= 1) {
        const Fixed& f = rendering.with(D);
        if (f.fits(L)) {
            t.assign(static_cast<std::size_t>(L) - f.size, ' ');
            t.append(f.view());
        } else if (D >= 0 && f.size > 0 && static_cast<int>(f.size) <= width0) {
            // The point position comes from a one-decimal rendering; rounding to fewer decimals
            // can carry into a new integer digit (9.5 with 0 decimals is "10"). Such a number
            // still fits the requested width and must not turn into asterisks.
            t.assign(f.view());
        } else {
            t = asterisks(L);
        }
    }
    if (comma.value_or(false) && D >= 1) applyComma(t, true);
    return t;
}

std::string FORMNUMZERO(const Value& value, std::optional<int> width,
                        std::optional<int> decimals, std::optional<bool> comma) {
    const int L = width.value_or(15);
    const int D0 = decimals.value_or(2);
    Decimals rendering(toNumber(value), D0);
    const int D = fittingDecimals(rendering.point, L, D0);
    std::string t = padded(rendering.with(D), L);
    if (auto m = t.find('-'); m != std::string::npos) {
        t[m] = ' ';
        t.erase(0, 1);
        std::replace(t.begin(), t.end(), ' ', '0');
        t.insert(t.begin(), '-');
    } else {
        std::replace(t.begin(), t.end(), ' ', '0');
    }
    if (comma.value_or(false) && D >= 1) applyComma(t, true);
    return t;
}

std::string FORMNUMBLANK(const Value& value, std::optional<int> width,
                         std::optional<int> decimals, std::optional<bool> comma) {
    const int L = width.value_or(15);
    const int D0 = decimals.value_or(2);
    Decimals rendering(toNumber(value), D0);
    const int D = fittingDecimals(rendering.point, L, D0);
    std::string t = padded(rendering.with(D), L);
    if (comma.value_or(false) && D >= 1) applyComma(t, true);
    return t;
}

double INTEG(double value) { return std::trunc(value); }

}  // namespace kv
