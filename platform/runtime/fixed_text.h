#pragma once
// The fixed-point rendering of numbers whose rounding double arithmetic decides (decimals 0 to
// 16, |value| * 10^decimals below 2^52), as writers of many numbers need it: no division by a
// variable power, the digits eight at a time, everything inline. The text is that of
// StrTrimmed (numbers.h).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

namespace fixed {

inline constexpr int kMaxDecimals = 16;

// The powers of ten that doubles hold exactly.
inline constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t kIntPowers[] = {1ull,
                                               10ull,
                                               100ull,
                                               1000ull,
                                               10000ull,
                                               100000ull,
                                               1000000ull,
                                               10000000ull,
                                               100000000ull,
                                               1000000000ull,
                                               10000000000ull,
                                               100000000000ull,
                                               1000000000000ull,
                                               10000000000000ull,
                                               100000000000000ull,
                                               1000000000000000ull,
                                               10000000000000000ull,
                                               100000000000000000ull,
                                               1000000000000000000ull,
                                               10000000000000000000ull};

// n / 10^D for n < 2^52 as the high word of n * m shifted right by j: with j the bit length of
// 10^D less one and m = floor(2^(64 + j) / 10^D) + 1 (below 2^64), the product's error stays
// below 2^52 / 2^(64 + j) < 10^-D, less than any quotient's distance to the next integer.
struct Divisor {
    std::uint64_t m;
    int j;
};
constexpr Divisor divisor(int d) {
    const std::uint64_t p = kIntPowers[d];
    int j = 0;
    while ((p >> (j + 1)) != 0) ++j;
    const unsigned __int128 m = ((static_cast<unsigned __int128>(1) << (64 + j)) / p) + 1;
    return {static_cast<std::uint64_t>(m), j};
}
inline constexpr Divisor kDivisors[] = {{0, 0},        divisor(1),  divisor(2),  divisor(3),  divisor(4),
                                        divisor(5),    divisor(6),  divisor(7),  divisor(8),  divisor(9),
                                        divisor(10),   divisor(11), divisor(12), divisor(13), divisor(14),
                                        divisor(15),   divisor(16)};

[[gnu::always_inline]] inline std::uint64_t quotient(std::uint64_t n, int d) {
    if (d == 0) return n;
    const Divisor& q = kDivisors[d];
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(n) * q.m) >> 64) >> q.j;
}

// The eight decimal digits of n < 10^8 (leading zeros included) in one word, the first digit
// in its lowest byte: the halves of four digits, their pairs and their single digits side by
// side, each split by a multiplication that divides exactly in its range (x * 5243 >> 19 is
// x / 100 below 10^4, x * 103 >> 10 is x / 10 below 100).
[[gnu::always_inline]] inline std::uint64_t eightDigits(std::uint32_t n) {
    std::uint64_t x = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    const std::uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007F0000007Full;
    x = hundreds | ((x - hundreds * 100) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
    x = tens | ((x - tens * 10) << 8);
    return x + 0x3030303030303030ull;
}

// Stores the last `count` (1 to 8) of the eight digits of n at `at` with one store of eight
// bytes: what lies behind them is overwritten.
[[gnu::always_inline]] inline void putLast(char* at, std::uint32_t n, int count) {
    std::uint64_t x = eightDigits(n) >> (8 * (8 - count));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    x = __builtin_bswap64(x);
#endif
    std::memcpy(at, &x, 8);
}

// Stores the last `count` (1 to 16) digits of n < 10^16 at `at`, overwriting up to eight bytes
// behind them.
[[gnu::always_inline]] inline void putDigits(char* at, std::uint64_t n, int count) {
    if (count > 8) {
        putLast(at, static_cast<std::uint32_t>(n / 100000000), count - 8);
        putLast(at + count - 8, static_cast<std::uint32_t>(n % 100000000), 8);
    } else {
        putLast(at, static_cast<std::uint32_t>(n), count);
    }
}

// The count of decimal digits of n, at least 1.
[[gnu::always_inline]] inline int digitCount(std::uint64_t n) {
    const int bits = 64 - __builtin_clzll(n | 1);
    const int guess = (bits * 1233) >> 12;  // floor(bits * log10(2)), at most one too small
    return guess + (n >= kIntPowers[guess] ? 1 : 0) + (n == 0 ? 1 : 0);
}

}  // namespace fixed

// A number rounded to its decimals, in parts.
struct FixedParts {
    std::uint64_t whole = 0;     // the integer part of the rounded number
    std::uint64_t fraction = 0;  // its decimals as a whole number
    int decimals = 0;
    int wholeDigits = 1;            // the digits of the integer part (at least 1)
    bool negative = false;          // the text has a minus sign (not for a rounded 0)
    bool wholeZeroOrNines = false;  // the integer part is 0, or all its digits are 9
    // The length of the text.
    std::size_t size() const {
        return static_cast<std::size_t>((negative ? 1 : 0) + wholeDigits + (decimals > 0 ? decimals + 1 : 0));
    }
};

// The value rounded to `decimals` places, halves away from zero; false (the parts untouched) for
// other numbers and decimals. With P = 10^decimals exact, p = a * P rounded and e = fma(a, P, -p)
// its exact error, a * P is p + e exactly with |e| <= ulp(p) / 2. While p < 2^52, 0.5 and the
// fraction p - floor(p) are multiples of ulp(p), so their difference is either 0 or at least
// ulp(p) away from it and decides the rounding alone: p's nearest integer (2^52 added, which
// rounds p to an integer in the last place of the sum, then taken from its bits) is the
// result. Only an exact half of p leaves it to the sign of e, and an exact tie (e = 0) goes up.
[[gnu::always_inline]] inline bool FastFixed(double value, int decimals, FixedParts& parts) {
    if (decimals < 0 || decimals > fixed::kMaxDecimals) return false;
    constexpr double kTwo52 = 4503599627370496.0;
    const double a = std::fabs(value);
    const double scale = fixed::kPowers[decimals];
    const double p = a * scale;
    if (!(p < kTwo52)) return false;  // not finite either
    const double shifted = p + kTwo52;
    std::uint64_t units;
    std::uint64_t base;
    std::memcpy(&units, &shifted, 8);
    std::memcpy(&base, &kTwo52, 8);
    units -= base;
    const double beside = p - (shifted - kTwo52);  // exactly, in [-0.5, 0.5]
    if (beside == 0.5 || beside == -0.5) [[unlikely]] {
        // p's nearest went to even; the exact product says which way the half goes.
        units = units - (beside < 0 ? 1u : 0u) + (std::fma(a, scale, -p) >= 0.0 ? 1u : 0u);
    }
    // The digits of the integer part from those of the whole count, beside its division.
    const int digits = fixed::digitCount(units);
    const std::uint64_t unit = fixed::kIntPowers[decimals];
    parts.whole = fixed::quotient(units, decimals);
    parts.fraction = units - parts.whole * unit;
    parts.decimals = decimals;
    parts.negative = value < 0 && units != 0;
    const bool zero = units < unit;
    parts.wholeDigits = zero ? 1 : digits - decimals;
    parts.wholeZeroOrNines = zero || units + unit >= fixed::kIntPowers[digits];
    return true;
}

// Writes the text of the parts at `out`, which has room for kFixedRoom bytes (stores of eight
// bytes reach past the text's end): its length.
inline constexpr std::size_t kFixedRoom = 48;
[[gnu::always_inline]] inline std::size_t PutFixed(const FixedParts& f, char* out) {
    char* p = out;
    if (f.negative) *p++ = '-';
    // The integer's digits, then the point and the decimals over what their stores left behind.
    fixed::putDigits(p, f.whole, f.wholeDigits);
    p += f.wholeDigits;
    if (f.decimals > 0) {
        *p++ = '.';
        fixed::putDigits(p, f.fraction, f.decimals);
        p += f.decimals;
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace platform
