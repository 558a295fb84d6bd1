#pragma once
// Code pages on top of iconv. Code pages keep their Windows numbers; the system's ANSI code page
// is UTF-8 (65001) on this platform, the OEM code page follows the user's locale as it would on a
// Windows installation of that language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::codepage {

inline constexpr unsigned CP_ACP = 0;
inline constexpr unsigned CP_OEMCP = 1;
inline constexpr unsigned CP_UTF8 = 65001;

// The system's ANSI code page: always 65001.
unsigned GetACP();
// The OEM code page of the user's locale (LC_ALL, LC_CTYPE, LANG): 437 for US English and the
// C locale, 850 for most Western European languages, 852, 866, 737, ... for the others.
unsigned GetOEMCP();

// True when texts of this code page can be converted (CP_ACP and CP_OEMCP included).
bool IsValidCodePage(unsigned codePage);

// Converts a text of the code page to UTF-16 (code units, native order). Invalid sequences
// become U+FFFD. Returns nothing when the code page is not valid.
std::optional<std::u16string> multiByteToWide(unsigned codePage, std::string_view text);

// Converts UTF-16 to the code page. Characters the code page lacks become "?" (U+FFFD for
// UTF-8). Returns nothing when the code page is not valid.
std::optional<std::string> wideToMultiByte(unsigned codePage, std::u16string_view text);

// Converts a text between two code pages through UTF-16; nothing when either is not valid.
std::optional<std::string> convert(std::string_view text, unsigned fromCodePage,
                                   unsigned toCodePage);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF).
bool isValidUtf8(std::string_view text);

// The default ANSI code page of a Windows locale (LCID; only its language identifier counts), as
// the locale database answers LOCALE_IDEFAULTANSICODEPAGE: 0 for Unicode-only locales, GetACP()
// for the neutral/user-default language. Nothing for a language the database does not know.
std::optional<unsigned> localeAnsiCodePage(std::uint32_t lcid);

}  // namespace platform::codepage
