#pragma once
// String search and replace on byte strings (1-based positions, exact comparisons).

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// Position of the n-th (overlapping) occurrence of `search` in `text`; 0 when there is none,
// for occurrence 0 and for an empty search text.
std::uint32_t FASTAT(std::string_view search, std::string_view text, std::uint16_t occurrence);

// The text with each character found in `from` replaced by the character at the same place in
// `to` (pairs up to the shorter of the two; the first matching pair wins).
std::string FASTCHARREPLACE(std::string_view text, std::string_view from, std::string_view to);

// Overwrites the text in place from `position` (0 counts as 1) with `insert`; an insert that
// would run past the end is not written at all. Returns the text.
std::string& FASTREPLACE(std::string& text, std::uint32_t position, std::string_view insert);

// The text without leading and trailing characters of `trimChars`; blanks are always trimmed.
std::string FASTALLTRIMCHAR(std::string_view text, std::string_view trimChars);

// Shifts the first `length` bytes of the buffer `count` bytes towards its start and puts the
// first `count` bytes of `newBytes` at its end: the buffer keeps the last `length` bytes
// received. `length` is cut to the buffer's size, `count` to the bytes given; with count >
// length the buffer receives the last `length` of the new bytes.
void FASTRING(std::string& buffer, std::uint32_t length, std::string_view newBytes,
              std::uint32_t count);

// Whether the text begins like a number: blanks, an optional sign, an optional point, a digit.
bool FASTISVAL(std::string_view text);

// The four bytes (most significant first) as a signed 32-bit integer; missing bytes count as 0.
std::int32_t CHBIGENDTOL(std::string_view bytes);
// The integer as four bytes, most significant first.
std::string CHLTOBIGEND(std::int32_t value);

}  // namespace kv
