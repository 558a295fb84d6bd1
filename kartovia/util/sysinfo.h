#pragma once
// System information: user name, memory figures, program folders.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The login name of the user, or nothing.
std::optional<std::string> GETNETUSERNAME();

// Kind 0: total physical memory in bytes; 1: available physical memory in bytes; 100: memory
// load in percent; any other kind: platform::Memory(kind).
double MEMORYEX(int kind);

// The folders programs are installed in, each ending with "/" (possibly none).
std::vector<std::string> GETINSTPATH();

// The folder ending with "/" that holds the program file: first as program folder + folderName,
// the last such folder winning; otherwise the first hit one or two levels below the program
// folders. "" when nothing is found or the program file name is missing or empty. Names are
// trimmed (not lower-cased: file names are case-sensitive here).
std::string GETAPPPATH(std::optional<std::string_view> programFile,
                       std::optional<std::string_view> folderName);

// Kept for the callers: the help viewer needs no security zone changed, so this does nothing.
void SETREGCHMHELP();

}  // namespace kv
