#pragma once
// The small scanning steps of the record readers: number tokens and their values, and the test
// that a value was cut off in the middle of a number.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kv::filerun {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isSign(char c) { return c == '+' || c == '-'; }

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
bool stopsInsideNumber(std::string_view text, std::ptrdiff_t stop, int step);

// The text without blanks at both ends, at the start, at the end.
std::string_view trimBlanks(std::string_view text);
std::string_view trimLeadingBlanks(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);

// Whether the text is empty or holds only blanks, tabs, carriage returns and line feeds.
bool isBlankLine(std::string_view text);

}  // namespace kv::filerun
