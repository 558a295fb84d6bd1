#pragma once
// Files and directories. Directory paths may end with "/"; one trailing "/" is removed first.
// File handles are the platform's (platform::FOpen and friends).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace kv {

using platform::DirEntry;
using platform::FileHandle;

// The kind of drive (file system) that holds the path: platform::DRIVE_FIXED,
// DRIVE_REMOTE for network file systems, ...
int GETDRIVETYPDATEI(std::string_view path);

// Whether a file exists; a name with "*" or "?" is a mask.
bool FFILE(std::string_view name);
// Whether the directory exists (a plain file of that name does not count).
bool ISDIR(std::string_view path);
// Creates the directory (one level) unless it exists; true when it exists afterwards.
bool DIRMAKEEX(std::string_view path);
// As DIRMAKEEX for a path that holds a folder separator; false for a bare name.
bool DIRMAKEPATH(std::string_view path);
// The plain files matching each mask in turn, appended in mask order; nothing for no masks.
std::optional<std::vector<DirEntry>> DIRECTORYA(const std::vector<std::string>& masks);

// Moves the file pointer by `offset` bytes (may be negative) from the start (method 0, the
// default), the current position (1) or the end (2); returns the new position. A failed move
// returns 4294967295 plus the high half passed in, as the platform reports it.
double FSEEKLARGE(FileHandle handle, double offset, std::optional<int> method = std::nullopt);

// Reads the next line of at most maxBytes (default 256) bytes without its line end (CR LF, LF
// or CR). A longer line comes in pieces of maxBytes. Sets platform::FError(): 0 after a line,
// 257 at the end of the file, the system error after a failed read; both give "".
std::string FREADLINELARGE(FileHandle handle, std::optional<int> maxBytes = std::nullopt);

}  // namespace kv
