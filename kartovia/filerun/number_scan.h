#pragma once
// The small scanning steps of the record readers: number tokens and their values, and the test
// that a value was cut off in the middle of a number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/fixed_text.h"

namespace kv::filerun {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isSign(char c) { return c == '+' || c == '-'; }

// The value of a number token built while its characters are scanned, in one pass: a sign, the
// digits and one point taken in any order from the left, or the digits and the point taken from
// the right; the same value as tokenValue of the taken text.
class TokenValue {
 public:
  void sign(char c) { negative_ = c == '-'; }
  void point() { pointAt_ = digits_; }
  // Takes the run of digits that starts at `p`, ending before `stop` at the latest: the position
  // behind it.
  const char* digitsFrom(const char* p, const char* stop);
  // The same where eight bytes may be read from every position up to `stop` (in a line of the
  // line reader, LineReader::kSlack).
  const char* digitsFromPadded(const char* p, const char* stop);
  // A digit taken from the right.
  void digitFromRight(char c) {
    if (digits_ < 19) mantissa_ += static_cast<std::uint64_t>(c - '0') * platform::fixed::kIntPowers[digits_];
    ++digits_;
  }
  bool hasDigit() const { return digits_ > 0; }
  // The value of the token taken from the left, or from the right; `token` is the taken text
  // (read again only for more digits than an exact integer holds).
  double value(std::string_view token) const { return valueWith(pointAt_ < 0 ? 0 : digits_ - pointAt_, token); }
  double valueFromRight(std::string_view token) const { return valueWith(pointAt_ < 0 ? 0 : pointAt_, token); }

 private:
  // Takes the digits at the front of the eight bytes at `p` (at most `limit` of them): their
  // count.
  int takeEight(const char* p, std::ptrdiff_t limit);
  double valueWith(int decimals, std::string_view token) const {
    // Both operands exact, so the one division rounds correctly.
    if (static_cast<unsigned>(digits_ - 1) < 19u && mantissa_ <= (std::uint64_t{1} << 53) && decimals <= 22)
        [[likely]] {
      const double v = static_cast<double>(mantissa_) / platform::fixed::kPowers[decimals];
      return negative_ ? -v : v;
    }
    return digits_ == 0 ? 0.0 : longValue(token);
  }
  // The standard conversion of the token, for more digits than an exact integer holds.
  static double longValue(std::string_view token);

  std::uint64_t mantissa_ = 0;  // the digits as one integer, while there are at most 19
  int digits_ = 0;
  int pointAt_ = -1;  // the digits taken before the point
  bool negative_ = false;
};

// The value of a number token (blanks, at most one sign, digits with at most one point): the
// decimal conversion skips leading blanks, reads an optional sign, digits and one point and stops
// at the first other character; nothing to convert gives 0. Locale-independent.
double tokenValue(std::string_view token);

// The value of a text that is wholly one number: blanks around it, at most one sign, digits with
// at most one point, at least one digit. Nothing for any other text.
std::optional<double> wholeNumber(std::string_view text);

// Whether the text holds a digit.
bool hasDigit(std::string_view text);

// Whether a value scan that stopped at position `stop` of `text` (moving right with step +1,
// left with step -1) stopped inside a number: the character there is a digit, or a point, comma
// or sign with a digit next to it further on. A stop at the text's end, a letter, a blank or any
// other character is a clean end of the value. `stop` may lie outside the text (-1 or size()).
inline bool stopsInsideNumber(std::string_view text, std::ptrdiff_t stop, int step) {
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  if (stop < 0 || stop >= size) return false;
  const char c = text[static_cast<std::size_t>(stop)];
  if (isDigit(c)) return true;
  if (c != '.' && c != ',' && !isSign(c)) return false;
  const std::ptrdiff_t next = stop + step;
  return next >= 0 && next < size && isDigit(text[static_cast<std::size_t>(next)]);
}

// The text without blanks at both ends, at the start, at the end.
std::string_view trimBlanks(std::string_view text);
std::string_view trimLeadingBlanks(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);

// Whether the text is empty or holds only blanks, tabs, carriage returns and line feeds.
inline bool isBlankLine(std::string_view text) {
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace kv::filerun
