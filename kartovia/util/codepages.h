#pragma once
// Code pages and language identifiers. A code-page argument is a number or a two-letter language
// code (resolved with LANG2CODEPAGE); any other kind makes a conversion fail. Numbers: 0 is the
// system's ANSI code page (UTF-8 here), 1 the OEM code page, 2 UTF-8; another number is used when
// it is a valid code page and replaced by 0 otherwise. Wide texts are UTF-16 code units stored as
// bytes, low byte first, without a terminating zero.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kartovia/util/values.h"

namespace kv {


// Converts the text from one code page to another. Equal code pages return the text unchanged.
// When a conversion step fails the output is the unchanged text and the result false; when a
// code page cannot be resolved the result is false and the outputs stay as they were.
bool CONVMULTIBYTE2MULTIBYTE(std::string_view text, const Value& sourceCodePage,
                             std::string& out, std::size_t& outLength,
                             const Value& targetCodePage);

// Converts the text (up to a zero byte) to a wide text.
bool CONVMULTIBYTE2UNICODE(std::string_view text, const Value& codePage, std::string& outWide,
                           std::size_t& outLength);

// Converts byteLength bytes of the wide text; byteLength 0 reads up to its zero unit, and the
// output then ends with a zero byte.
bool CONVUNICODE2MULTIBYTE(std::string_view wide, std::size_t byteLength, const Value& codePage,
                           std::string& out, std::size_t& outLength);

// The Windows language identifier of an ISO 639-1 code (any case); 0x0400 for other codes.
std::uint16_t LANG2LANGID(std::string_view code);
// The ANSI code page of a language (GetACP() for languages without one).
unsigned LANG2CODEPAGE(std::string_view code);

std::uint16_t MAKELANGID(std::uint16_t primary, std::uint16_t sublanguage);
std::uint32_t MAKELCID(std::uint16_t langId, std::uint16_t sortOrder);
std::uint16_t PRIMARYLANGID(std::uint16_t langId);

}  // namespace kv
