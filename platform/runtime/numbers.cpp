#include "platform/runtime/numbers.h"

#include "platform/runtime/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace platform {
namespace {

// True when a * 10^decimals (a > 0) lies exactly halfway between two integers. With a = m * 2^e
// and m odd, a * 10^d = m * 5^d * 2^(e + d) where m * 5^d is odd, so the fraction is exactly one
// half precisely when e + d = -1.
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

// The digits of a >= 0 with `decimals` decimals by std::to_chars, which rounds exact ties to
// even: a tie is written with one decimal more (its expansion ends there, in a 5) and rounded up
// by its digits. The length, 0 when the buffer is too small.
std::size_t exactDigits(double a, int decimals, char* out, char* limit) {
    if (!isExactTie(a, decimals)) {
        const auto res = std::to_chars(out, limit, a, std::chars_format::fixed, decimals);
        return res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - out) : 0;
    }
    // One place for a carry into a new digit.
    const auto res = std::to_chars(out + 1, limit, a, std::chars_format::fixed, decimals + 1);
    if (res.ec != std::errc()) return 0;
    char* last = res.ptr - 1;  // the 5
    char* q = last;
    while (true) {
        --q;
        if (q < out + 1) {
            *q = '1';
            break;
        }
        if (*q == '.') continue;
        if (*q != '9') {
            ++*q;
            break;
        }
        *q = '0';
    }
    std::size_t n = static_cast<std::size_t>(last - out);
    if (decimals == 0) --n;  // the point that stood before the 5
    if (q >= out + 1) {
        std::memmove(out, out + 1, n - 1);
        --n;
    }
    return n;
}

}  // namespace

std::size_t StrTrimmedInto(double value, int decimals, char* out) {
    if (!std::isfinite(value)) return 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    FixedParts fast;
    if (FastFixed(value, decimals, fast)) return PutFixed(fast, out);
    const double a = std::fabs(value);
    // The digits go behind the place of a sign.
    char* digits = out + 1;
    const std::size_t n = exactDigits(a, decimals, digits, out + kStrBufferSize);
    if (n == 0) return 0;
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
