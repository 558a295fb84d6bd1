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

}  // namespace

std::size_t StrTrimmedInto(double value, int decimals, char* out) {
    if (!std::isfinite(value)) return 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    double a = std::fabs(value);
    // std::to_chars rounds exact ties to even; nudge them so that halves go away from zero.
    if (isExactTie(a, decimals)) a = std::nextafter(a, std::numeric_limits<double>::infinity());
    // The digits go behind the place of a sign.
    char* digits = out + 1;
    auto res = std::to_chars(digits, out + kStrBufferSize, a, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return 0;
    const auto n = static_cast<std::size_t>(res.ptr - digits);
    bool nonzero = false;
    for (const char* p = digits; p < res.ptr && !nonzero; ++p) nonzero = *p >= '1' && *p <= '9';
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
