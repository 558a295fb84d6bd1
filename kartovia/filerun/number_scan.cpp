#include "kartovia/filerun/number_scan.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace kv::filerun {

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint64_t kZeros = 0x3030303030303030ull;

// The bytes of a word that are not digits, as their high bits.
inline std::uint64_t nonDigits(std::uint64_t word) {
  return ((word + 0x4646464646464646ull) | (word - kZeros)) & 0x8080808080808080ull;
}

// The number of eight digit values, one per byte, the first byte the most significant.
inline std::uint64_t eightDigits(std::uint64_t v) {
  v = (v * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
  return ((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
}
#endif

// A token whose digits do not make an exact integer: the standard conversion, correctly
// rounded as well.
double longTokenValue(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  while (i < n && token[i] == ' ') ++i;
  bool negative = false;
  if (i < n && isSign(token[i])) {
    negative = token[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  while (i < n && isDigit(token[i])) ++i;
  if (i < n && token[i] == '.') {
    ++i;
    while (i < n && isDigit(token[i])) ++i;
  }
  // A point that ends the digits is part of the number, but not of what from_chars reads.
  std::size_t stop = i;
  if (stop > start && token[stop - 1] == '.') --stop;
  double value = 0.0;
  const auto result = std::from_chars(token.data() + start, token.data() + stop, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return 0.0;
  return negative ? -value : value;
}

}  // namespace

int TokenValue::takeEight(const char* p, std::ptrdiff_t limit) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The digits at the front of the word taken at once, their values shifted so that the places
  // behind them count as leading zeros.
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  const std::uint64_t other = nonDigits(word);
  int count = other == 0 ? 8 : __builtin_ctzll(other) / 8;
  if (count > limit) count = static_cast<int>(limit);
  if (count == 0) return 0;
  mantissa_ = mantissa_ * platform::fixed::kIntPowers[count] + eightDigits((word - kZeros) << (8 * (8 - count)));
  digits_ += count;
  return count;
#else
  // Byte by byte where words are read the other way round.
  int count = 0;
  for (; count < limit && count < 8 && isDigit(p[count]); ++count) {
    mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(p[count] - '0');
    ++digits_;
  }
  return count;
#endif
}

const char* TokenValue::digitsFrom(const char* p, const char* stop) {
  // Eight bytes at a time while they lie before the stop.
  while (stop - p >= 8) {
    const int count = takeEight(p, 8);
    p += count;
    if (count < 8) return p;
  }
  for (; p < stop && isDigit(*p); ++p) {
    mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(*p - '0');
    ++digits_;
  }
  return p;
}

const char* TokenValue::digitsFromPadded(const char* p, const char* stop) {
  // Up to eight digits at once; a longer run (the decimals of a coordinate) goes on by bytes.
  const int count = takeEight(p, stop - p);
  p += count;
  return count < 8 ? p : digitsFrom(p, stop);
}

double TokenValue::longValue(std::string_view token) { return longTokenValue(token); }

double tokenValue(std::string_view token) {
  const char* p = token.data();
  const char* const end = p + token.size();
  while (p < end && *p == ' ') ++p;
  TokenValue value;
  if (p < end && isSign(*p)) value.sign(*p++);
  p = value.digitsFrom(p, end);
  if (p < end && *p == '.') {
    value.point();
    value.digitsFrom(p + 1, end);
  }
  return value.value(token);
}

std::optional<double> wholeNumber(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  const char* p = t.data();
  const char* const end = p + t.size();
  TokenValue value;
  if (p < end && isSign(*p)) value.sign(*p++);
  p = value.digitsFrom(p, end);
  if (p < end && *p == '.') {
    value.point();
    p = value.digitsFrom(p + 1, end);
  }
  if (p != end || !value.hasDigit()) return std::nullopt;
  return value.value(t);
}

bool hasDigit(std::string_view text) {
  for (const char c : text)
    if (isDigit(c)) return true;
  return false;
}

std::string_view trimLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trimBlanks(std::string_view text) { return trimTrailingBlanks(trimLeadingBlanks(text)); }


}  // namespace kv::filerun
