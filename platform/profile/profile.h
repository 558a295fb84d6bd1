#pragma once
// INI files ("profiles") with the semantics of the Windows profile functions:
// - section and key names match case-insensitively (ASCII), the first matching section and the
//   first matching key in it count;
// - keys and values are trimmed of blanks; a value enclosed in a pair of matching single or
//   double quotes is read without them; lines starting with ";" are comments;
// - a missing file or section reads as empty;
// - a write creates the file, the section and the key as needed, keeps every other line as it
//   was, writes CR LF line ends, and replaces the file in one step (temporary file + rename), so
//   the file is either the old or the new one; a read-only file is not written.
// Everything is bytes: the caller converts code pages.
//
// Parsed files are cached, keyed by path and checked against the file's identity, modification
// time (ns) and size on every look-up; the module's own writes drop the entry. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::profile {

// Copies the value of the key (or defaultValue when the key or section is missing) into the
// buffer, cut to size - 1 bytes and zero-terminated. Returns the count of bytes copied without
// the zero. size 0 copies nothing and returns 0.
std::uint32_t readString(std::string_view section, std::string_view key,
                         std::string_view defaultValue, char* buffer, std::uint32_t size,
                         std::string_view file);

// Copies the lines of the section into the buffer as "key=value" texts, each ended by a zero
// byte, the last followed by one more zero. Returns the count of bytes copied without that final
// zero; when the lines do not fit, the buffer holds what fits, ends with two zeros and the
// result is size - 2. A missing section gives 0.
std::uint32_t readSection(std::string_view section, char* buffer, std::uint32_t size,
                          std::string_view file);

// Sets the key's value. Returns false when the file cannot be written (read-only file, missing
// or read-only folder) or when a name or the value holds a line break, which the file could not
// keep. Texts are taken up to a zero byte.
bool writeString(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file);

// Empties the parse cache.
void clearCache();
// How often a file was read and parsed since start-up (lets tests see the cache work).
std::size_t parseCount();

}  // namespace platform::profile
