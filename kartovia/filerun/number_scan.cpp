#include "kartovia/filerun/number_scan.h"

#include <charconv>
#include <cstdint>

namespace kv::filerun {

double tokenValue(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  while (i < n && token[i] == ' ') ++i;
  bool negative = false;
  if (i < n && isSign(token[i])) {
    negative = token[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  // The digits as one integer and the count of decimals; the conversion is exact while they fit.
  std::uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  while (i < n && isDigit(token[i])) {
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(token[i] - '0');
    ++digits;
    ++i;
  }
  if (i < n && token[i] == '.') {
    ++i;
    while (i < n && isDigit(token[i])) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(token[i] - '0');
      ++digits;
      ++decimals;
      ++i;
    }
  }
  const bool digit = digits > 0;
  if (!digit) return 0.0;
  double value = 0.0;
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  if (digits <= 19 && mantissa <= kExact && decimals <= 22) {
    // Both operands are exact, so the one division rounds correctly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    value = static_cast<double>(mantissa) / kPowers[decimals];
  } else {
    // A point that ends the digits is part of the number, but not of what from_chars reads.
    std::size_t stop = i;
    if (token[stop - 1] == '.') --stop;
    const auto result = std::from_chars(token.data() + start, token.data() + stop, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return 0.0;
  }
  return negative ? -value : value;
}

std::optional<double> wholeNumber(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  std::size_t i = 0;
  if (i < t.size() && isSign(t[i])) ++i;
  bool digit = false;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (isDigit(t[i])) {
      digit = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return tokenValue(t);
}

bool hasDigit(std::string_view text) {
  for (const char c : text)
    if (isDigit(c)) return true;
  return false;
}

bool stopsInsideNumber(std::string_view text, std::ptrdiff_t stop, int step) {
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  if (stop < 0 || stop >= size) return false;
  const char c = text[static_cast<std::size_t>(stop)];
  if (isDigit(c)) return true;
  if (c != '.' && c != ',' && !isSign(c)) return false;
  const std::ptrdiff_t next = stop + step;
  return next >= 0 && next < size && isDigit(text[static_cast<std::size_t>(next)]);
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

bool isBlankLine(std::string_view text) {
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace kv::filerun
