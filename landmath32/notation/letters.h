// What the lettered grid references share: their alphabets, the letter look-up, the
// digits of a reference and the precision that a system's first input mask sets.
#pragma once

#include "frame/kept.h"
#include "frame/libtext.h"
#include "frame/state.h"

#include <string_view>

namespace lm::letters {

// Positions count from 1.
inline constexpr std::string_view kAlphabet24 = "ABCDEFGHJKLMNPQRSTUVWXYZ";        // A to Z without I and O
inline constexpr std::string_view kAlphabet24Wrap = "ABCDEFGHJKLMNPQRSTUVWXYZA";
inline constexpr std::string_view kRowsOdd = "ABCDEFGHJKLMNPQRSTUV";
inline constexpr std::string_view kRowsEven = "FGHJKLMNPQRSTUVABCDE";
inline constexpr std::string_view kRowsWrap = "ABCDEFGHJKLMNPQRSTUVABCDE";
inline constexpr std::string_view kLocatorLetters = "ABCDEFGHIJKLMNOPQRSTUVWX";
inline constexpr std::string_view kNationalLetters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";   // without I

// The place (1-based) of character p of text in the alphabet, 0 when it is not in it;
// a position beyond the end of the text (an empty character) is found at place 1.
int place(std::string_view alphabet, const LibText& text, int p);

// The letter at a 1-based place of the alphabet (the place must lie inside it).
inline char at(std::string_view alphabet, int place) { return alphabet[static_cast<std::size_t>(place - 1)]; }

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether characters from..to (1-based, inclusive) of text are all decimal digits.
bool allDigits(const LibText& text, int from, int to);

// The value of the digit at 1-based position p (a digit there is the caller's check).
inline int digit(const LibText& text, int p) { return text.at(p) - '0'; }

// Digits per axis of the references of a system: (L - reserved) / 2, L the length of its
// first input mask in the current language; kept per system. The count is held within
// 0 and 7 (metres and two decimals), so that every reference a forward routine writes
// has the digits its inverse asks for. nullptr after the catalogue's error.
const int* axisDigits(Kept<Code, int>& kept, Code system, int reserved);

}  // namespace lm::letters
