#include "kartovia/filerun/number_scan.h"

#include <charconv>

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
  bool point = false;
  bool digit = false;
  while (i < n) {
    const char c = token[i];
    if (isDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!digit) return 0.0;
  double value = 0.0;
  // A point that ends the digits is part of the number, but not of what from_chars reads.
  std::size_t stop = i;
  if (token[stop - 1] == '.') --stop;
  const char* first = token.data() + start;
  // ".5": from_chars reads it as it stands.
  const auto result = std::from_chars(first, token.data() + stop, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return 0.0;
  return negative ? -value : value;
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
