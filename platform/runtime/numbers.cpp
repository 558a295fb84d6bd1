#include "platform/runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace platform {
namespace {

// True when |a| * 10^decimals lies exactly halfway between two integers. With a = m * 2^e and m
// odd, a * 10^d = m * 5^d * 2^(e + d) where m * 5^d is odd, so the fraction is exactly one half
// precisely when e + d = -1.
bool isExactTie(double a, int decimals) {
    if (a == 0.0 || !std::isfinite(a)) return false;
    int exp2 = 0;
    double frac = std::frexp(a, &exp2);  // a = frac * 2^exp2, frac in [0.5, 1)
    auto m = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    int e = exp2 - 53;
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    return e + decimals == -1;
}

// The digits of a >= 0 with `decimals` decimals, rounded to nearest and exact halves away from
// zero, when that can be decided in double arithmetic; 0 otherwise (the caller then asks
// std::to_chars). With P = 10^decimals exact, p = a * P rounded and e = fma(a, P, -p) its exact
// error, a * P is p + e exactly with |e| <= ulp(p) / 2. While p < 2^52, 0.5 and the fraction
// p - floor(p) are multiples of ulp(p), so their difference is either 0 or at least ulp(p) away
// from it and decides the rounding alone; only an exact half leaves it to the sign of e, and
// an exact tie (e = 0) goes up. The text is what std::to_chars writes for the same rounding.
std::size_t fixedDigits(double a, int decimals, char* out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                                         1e13, 1e14, 1e15, 1e16, 1e17};
    static constexpr std::uint64_t kIntPowers[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull,
                                                   1000000ull, 10000000ull, 100000000ull, 1000000000ull,
                                                   10000000000ull, 100000000000ull, 1000000000000ull,
                                                   10000000000000ull, 100000000000000ull, 1000000000000000ull,
                                                   10000000000000000ull, 100000000000000000ull};
    if (decimals >= static_cast<int>(std::size(kPowers))) return 0;
    const double scale = kPowers[decimals];
    const double p = a * scale;
    if (!(p < 4503599627370496.0)) return 0;  // 2^52
    const double e = std::fma(a, scale, -p);
    const double n = std::floor(p);
    const double half = (p - n) - 0.5;
    auto rounded = static_cast<std::uint64_t>(n);
    if (half > 0.0 || (half == 0.0 && e >= 0.0)) ++rounded;
    std::uint64_t whole = rounded / kIntPowers[decimals];
    std::uint64_t fraction = rounded % kIntPowers[decimals];
    char digits[24];
    char* end = digits + sizeof digits;
    char* q = end;
    do {
        *--q = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    std::size_t n0 = static_cast<std::size_t>(end - q);
    std::memcpy(out, q, n0);
    if (decimals == 0) return n0;
    out[n0] = '.';
    for (int i = decimals; i > 0; --i) {
        out[n0 + static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return n0 + 1 + static_cast<std::size_t>(decimals);
}

}  // namespace

std::size_t StrTrimmedInto(double value, int decimals, char* out) {
    if (!std::isfinite(value)) return 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    double a = std::fabs(value);
    // The digits go behind the place of a sign.
    char* digits = out + 1;
    std::size_t n = fixedDigits(a, decimals, digits);
    if (n == 0) {
        // std::to_chars rounds exact ties to even; nudge them so that halves go away from zero.
        if (isExactTie(a, decimals)) a = std::nextafter(a, std::numeric_limits<double>::infinity());
        auto res = std::to_chars(digits, out + kStrBufferSize, a, std::chars_format::fixed, decimals);
        if (res.ec != std::errc()) return 0;
        n = static_cast<std::size_t>(res.ptr - digits);
    }
    bool nonzero = false;
    for (const char* p = digits; p < digits + n && !nonzero; ++p) nonzero = *p >= '1' && *p <= '9';
    if (value < 0 && nonzero) {
        out[0] = '-';
        return n + 1;
    }
    std::memmove(out, digits, n);
    return n;
}

std::string StrTrimmed(double value, int decimals) {
    char buf[kStrBufferSize];
    return std::string(buf, StrTrimmedInto(value, decimals, buf));
}

std::string Str(double value, int width, int decimals) {
    if (width < 1) return {};
    std::string t = StrTrimmed(value, decimals);
    if (t.empty() || t.size() > static_cast<std::size_t>(width)) return std::string(width, '*');
    return std::string(width - t.size(), ' ') + t;
}

double Val(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t numStart = i;
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    std::size_t end = i;
    bool negativeExponent = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            end = j;
        }
    }
    (void)start;
    double result = 0.0;
    auto res = std::from_chars(text.data() + numStart, text.data() + end, result,
                               std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        result = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        result = 0.0;
    }
    return negative ? -result : result;
}

std::optional<int> ValInt(std::string_view text, int low, int high) {
    const double value = std::trunc(Val(text));
    // Compared as doubles: the conversion below only ever sees a value within the range.
    if (!(value >= low && value <= high)) return std::nullopt;
    return static_cast<int>(value);
}

std::int64_t RoundToInteger(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lim = 9.2233720368547748e18;
    if (value >= lim) return std::numeric_limits<std::int64_t>::max();
    if (value <= -lim) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::llround(value));
}

}  // namespace platform
