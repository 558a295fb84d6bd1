#pragma once
// INI files and language-file lists. The functions take the file's full path, keep no state and
// hold no file open (the profile module caches parsed files).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// One line of a section: the value comes first, as in the program's pair lists.
struct IniPair {
    std::string value;
    std::string key;
    friend bool operator==(const IniPair&, const IniPair&) = default;
};
using IniPairs = std::vector<IniPair>;

// The key's value with blanks removed at both ends; "" when the key, section or file is missing.
// A value longer than bufferSize - 1 (default 256) bytes is cut.
std::string GETINISTRING(std::string_view section, std::string_view key, std::string_view file,
                         std::optional<int> bufferSize = std::nullopt);

// Writes the key, creating file, section and key as needed. False when the write is refused.
bool WRITEINISTRING(std::string_view section, std::string_view key, std::string_view value,
                    std::string_view file);

// The section's first 100 non-empty lines with "=" as {value, key} pairs (both trimmed);
// nothing when the section is missing, empty, larger than the buffer (default 2048 bytes) or
// has no line with "=".
std::optional<IniPairs> GETINISECTION(std::string_view section, std::string_view file,
                                      std::optional<int> bufferSize = std::nullopt);

// The list `listName` (default "LIST") of the class `className` from the current language's
// file, or else from the English file, its values converted from the code page of the file they
// were read from to the program's; {"-", "-"} when neither file has it. Never empty.
IniPairs GETSPRACHFILELIST(std::string_view className,
                           std::optional<std::string_view> listName = std::nullopt);

}  // namespace kv
