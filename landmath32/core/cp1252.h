// Conversion between UTF-8 (sources, tables) and Windows-1252 (every text inside the
// library and its catalogue file).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lm {

// Converts UTF-8 to Windows-1252. Fails on invalid UTF-8 and on characters that the
// code page cannot encode; failurePosition then holds the byte offset of the culprit.
std::optional<std::string> utf8To1252(std::string_view utf8, std::size_t* failurePosition = nullptr);

// Converts Windows-1252 to UTF-8; the five unassigned bytes become U+FFFD.
std::string cp1252ToUtf8(std::string_view bytes);

// Windows-1252 text of a UTF-8 literal known to be encodable (the library's own texts).
std::string cp1252(std::string_view utf8);

}  // namespace lm
