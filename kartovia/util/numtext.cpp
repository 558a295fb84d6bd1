#include "kartovia/util/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/runtime/numbers.h"

namespace kv {
namespace {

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


// StrTrimmed of a value, kept in a buffer: the texts are made without allocating.
struct Fixed {
    Fixed(double v, int decimals) { render(v, decimals); }
    void render(double v, int decimals) { size = platform::StrTrimmedInto(v, decimals, text); }
    // The text fits into `width` characters (Str would give asterisks otherwise).
    bool fits(int width) const { return size > 0 && size <= static_cast<std::size_t>(std::max(width, 0)); }
    char text[platform::kStrBufferSize];
    std::size_t size;
};

std::size_t asterisksInto(int n, char* out) {
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    std::memset(out, '*', count);
    return count;
}

void applyComma(char* t, std::size_t n, bool comma) {
    if (!comma) return;
    if (char* p = static_cast<char*>(std::memchr(t, '.', n))) *p = ',';
}

// Str(v, width, decimals) of the rendering into `out`: right-aligned in width characters, or
// width asterisks.
std::size_t paddedInto(const Fixed& f, int width, char* out) {
    if (width < 1) return 0;
    if (!f.fits(width)) return asterisksInto(width, out);
    const std::size_t blanks = static_cast<std::size_t>(width) - f.size;
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, f.text, f.size);
    return static_cast<std::size_t>(width);
}

// Steps 1 to 7 of normalising into `t` (kStrBufferSize bytes): the text before padding and the
// decimal comma, at most maxLength characters.
std::size_t normalise(double v, int maxLength, bool trim, char* t) {
    if (maxLength < 1) return 0;
    // Integer width n: the rounded integer part with its sign, at most 15.
    const Fixed whole(v, 0);
    const int n = whole.fits(15) ? static_cast<int>(whole.size) : 15;
    const int d = std::max(0, std::min(8, 14 - n));
    std::size_t size = 0;
    {
        const Fixed f(v, d);
        if (f.fits(15)) {
            std::memcpy(t, f.text, f.size);
            size = f.size;
        } else {
            size = asterisksInto(15, t);
        }
    }
    const auto hasPoint = [&] { return std::memchr(t, '.', size) != nullptr; };
    if (trim && size > 0 && t[size - 1] == '0' && hasPoint()) {
        while (t[size - 1] == '0') --size;
    }
    if (size > 0 && t[size - 1] == '.') {
        t[size++] = '0';
    } else if (!hasPoint()) {
        t[size++] = '.';
        t[size++] = '0';
    }
    const int L = maxLength;
    if (static_cast<int>(size) > L) {
        if (size >= 2 && t[size - 2] == '.' && t[size - 1] == '0') {
            size -= 2;
            if (static_cast<int>(size) > L) size = asterisksInto(L, t);
        } else {
            // 1-based position of the point
            const int p = static_cast<int>(static_cast<const char*>(std::memchr(t, '.', size)) - t) + 1;
            if (L < p - 1) {
                size = asterisksInto(L, t);
            } else {
                // L = p - 1: the integer part exactly fills the length; write it rounded.
                const Fixed back(Val(std::string_view(t, size)), std::max(0, L - p));
                size = paddedInto(back, L, t);
            }
        }
    }
    return size;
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

// The common case of the fixed-decimals functions, decided from one rendering: at least one
// decimal asked for, the rendering's digits decided in double arithmetic, an integer part that
// is neither 0 nor all nines (so the one-decimal rendering has the point at the same place, p),
// and the whole text within `width`. Then the text is the rendering, which is p + D long.
[[gnu::always_inline]] inline bool commonFixed(double value, int width, int decimals, platform::FixedParts& f) {
    if (decimals < 1 || !platform::FastFixed(value, decimals, f) || f.wholeZeroOrNines) return false;
    const int size = static_cast<int>(f.size());
    return size - decimals <= 14 && size <= width;
}

// The text of the common case padded on the left to `width` with `fill` (zeros after the minus
// sign), with the decimal comma where asked.
[[gnu::always_inline]] inline std::size_t commonInto(platform::FixedParts f, int width, char fill, bool comma, char* out) {
    const std::size_t pad = static_cast<std::size_t>(width) - f.size();
    const std::size_t point = (f.negative ? 1 : 0) + static_cast<std::size_t>(f.wholeDigits);
    char* o = out;
    if (fill == '0' && f.negative) {
        *o++ = '-';
        f.negative = false;
    }
    for (std::size_t i = 0; i < pad; ++i) o[i] = fill;
    platform::PutFixed(f, o + pad);
    if (comma) out[pad + point] = ',';
    return static_cast<std::size_t>(width);
}

}  // namespace

std::size_t NORMNUMInto(double value, int maxLength, bool trim, bool comma, char* out) {
    char t[platform::kStrBufferSize];
    const std::size_t n = normalise(value, maxLength, trim, t);
    std::memcpy(out, t, n);
    applyComma(out, n, comma);
    return n;
}

std::size_t NORMNUMZEROInto(double value, int maxLength, bool trim, bool comma, char* out) {
    char t[platform::kStrBufferSize];
    const std::size_t n = normalise(value, maxLength, trim, t);
    // After a leading minus, zeros up to the length.
    const std::size_t sign = n > 0 && t[0] == '-' ? 1 : 0;
    const std::size_t length = std::max<std::size_t>(n, static_cast<std::size_t>(std::max(maxLength, 0)));
    const std::size_t zeros = length - n;
    if (sign) out[0] = '-';
    std::memset(out + sign, '0', zeros);
    std::memcpy(out + sign + zeros, t + sign, n - sign);
    applyComma(out, length, comma);
    return length;
}

std::size_t NORMNUMBLANKInto(double value, int maxLength, bool trim, bool comma, char* out) {
    char t[platform::kStrBufferSize];
    const std::size_t n = normalise(value, maxLength, trim, t);
    const std::size_t length = std::max<std::size_t>(n, static_cast<std::size_t>(std::max(maxLength, 0)));
    std::memset(out, ' ', length - n);
    std::memcpy(out + length - n, t, n);
    applyComma(out, length, comma);
    return length;
}

namespace {

// The fixed-decimals functions beyond the common case, from the renderings of the run time.
[[gnu::noinline]] std::size_t formNum(double value, int width, int decimals, bool comma, char* out) {
    int L = width;
    int D = decimals;
    Decimals rendering(value, D);
    const int p = rendering.point;
    if (D > 0) {
        if (p + D > L) D = L - p;
        L = p + D;
    } else {
        L = p - 1 + D;
    }
    std::size_t n = 0;
    if (L >= 1) {
        const Fixed& f = rendering.with(D);
        if (f.fits(L)) {
            n = paddedInto(f, L, out);
        } else if (D >= 0 && f.size > 0 && static_cast<int>(f.size) <= width) {
            // The point position comes from a one-decimal rendering; rounding to fewer decimals
            // can carry into a new integer digit (9.5 with 0 decimals is "10"). Such a number
            // still fits the requested width and must not turn into asterisks.
            std::memcpy(out, f.text, f.size);
            n = f.size;
        } else {
            n = asterisksInto(L, out);
        }
    }
    applyComma(out, n, comma && D >= 1);
    return n;
}

[[gnu::noinline]] std::size_t formNumPadded(double value, int width, int decimals, bool comma, bool zeros,
                                            char* out) {
    Decimals rendering(value, decimals);
    const int D = fittingDecimals(rendering.point, width, decimals);
    const std::size_t n = paddedInto(rendering.with(D), width, out);
    if (zeros) {
        // The minus sign goes in front of the zeros that replace the blanks.
        if (char* minus = static_cast<char*>(std::memchr(out, '-', n))) {
            std::memmove(out + 1, out, static_cast<std::size_t>(minus - out));
            out[0] = '-';
            std::replace(out + 1, out + n, ' ', '0');
        } else {
            std::replace(out, out + n, ' ', '0');
        }
    }
    applyComma(out, n, comma && D >= 1);
    return n;
}

}  // namespace

std::size_t FORMNUMInto(double value, int width, int decimals, bool comma, char* out) {
    platform::FixedParts common;
    if (!commonFixed(value, width, decimals, common)) return formNum(value, width, decimals, comma, out);
    const std::size_t n = platform::PutFixed(common, out);
    if (comma) out[(common.negative ? 1 : 0) + static_cast<std::size_t>(common.wholeDigits)] = ',';
    return n;
}

std::size_t FORMNUMBLANKInto(double value, int width, int decimals, bool comma, char* out) {
    platform::FixedParts common;
    if (!commonFixed(value, width, decimals, common))
        return formNumPadded(value, width, decimals, comma, false, out);
    return commonInto(common, width, ' ', comma, out);
}

std::size_t FORMNUMZEROInto(double value, int width, int decimals, bool comma, char* out) {
    platform::FixedParts common;
    if (!commonFixed(value, width, decimals, common)) return formNumPadded(value, width, decimals, comma, true, out);
    return commonInto(common, width, '0', comma, out);
}

namespace {

// The text of an Into function as a string.
template <class Into, class... Args>
std::string textOf(int length, Into into, Args... args) {
    const std::size_t capacity = numTextCapacity(length);
    if (capacity <= 128) {
        char t[128];
        return std::string(t, into(args..., t));
    }
    std::string t(capacity, '\0');
    t.resize(into(args..., t.data()));
    return t;
}

}  // namespace

std::string NORMNUM(const Value& value, std::optional<int> maxLength, std::optional<bool> trim,
                    std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    return textOf(L, NORMNUMInto, toNumber(value), L, trim.value_or(false), comma.value_or(false));
}

std::string NORMNUMZERO(const Value& value, std::optional<int> maxLength, std::optional<bool> trim,
                        std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    return textOf(L, NORMNUMZEROInto, toNumber(value), L, trim.value_or(false), comma.value_or(false));
}

std::string NORMNUMBLANK(const Value& value, std::optional<int> maxLength, std::optional<bool> trim,
                         std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    return textOf(L, NORMNUMBLANKInto, toNumber(value), L, trim.value_or(false), comma.value_or(false));
}

std::string FORMNUM(const Value& value, std::optional<int> width, std::optional<int> decimals,
                    std::optional<bool> comma) {
    const int L = width.value_or(15);
    return textOf(L, FORMNUMInto, toNumber(value), L, decimals.value_or(2), comma.value_or(false));
}

std::string FORMNUMZERO(const Value& value, std::optional<int> width, std::optional<int> decimals,
                        std::optional<bool> comma) {
    const int L = width.value_or(15);
    return textOf(L, FORMNUMZEROInto, toNumber(value), L, decimals.value_or(2), comma.value_or(false));
}

std::string FORMNUMBLANK(const Value& value, std::optional<int> width, std::optional<int> decimals,
                         std::optional<bool> comma) {
    const int L = width.value_or(15);
    return textOf(L, FORMNUMBLANKInto, toNumber(value), L, decimals.value_or(2), comma.value_or(false));
}

double INTEG(double value) { return std::trunc(value); }

}  // namespace kv
