#pragma once
// File services of the run time: raw file handles with 64-bit positioning, the run time's file
// error code, wildcard search, file and directory tests, directory creation and listing, and the
// kind of file system a path lies on.
//
// Masks use the wildcards "*" and "?" in their last path component only. File names match
// case-sensitively, except that a mask's extension matches case-insensitively ("*.kna" finds
// "A.KNA"), as the program expects of its file kinds.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- File handles -------------------------------------------------------------------------

using FileHandle = int;  // a POSIX file descriptor; F_ERROR when an open fails
inline constexpr FileHandle F_ERROR = -1;

// Open modes of FOpen.
inline constexpr unsigned FO_READ = 0;
inline constexpr unsigned FO_WRITE = 1;
inline constexpr unsigned FO_READWRITE = 2;

// The run time's file error code: 0 after success, 257 at end of file (set by the line readers),
// otherwise the system error number of the failed call.
inline constexpr int FERROR_EOF = 257;
int FError();
void setFError(int code);

FileHandle FOpen(const std::string& path, unsigned mode = FO_READ);
// Creates (or truncates) a file for reading and writing.
FileHandle FCreate(const std::string& path);
bool FClose(FileHandle handle);
// Reads or writes up to n bytes; returns the count transferred and sets FError.
std::size_t FRead(FileHandle handle, void* buffer, std::size_t n);
std::size_t FWrite(FileHandle handle, const void* buffer, std::size_t n);

// Move methods of setFilePointer.
inline constexpr unsigned FILE_BEGIN = 0;
inline constexpr unsigned FILE_CURRENT = 1;
inline constexpr unsigned FILE_END = 2;
inline constexpr std::uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// Moves the file pointer by the signed 64-bit distance high:low (high may be null: then low is a
// signed 32-bit distance). Returns the low half of the new position and stores its high half in
// *high. On failure returns INVALID_SET_FILE_POINTER and leaves *high unchanged; the system error
// is then in lastError().
std::uint32_t setFilePointer(FileHandle handle, std::int32_t low, std::int32_t* high,
                             unsigned method);

// Reads up to n bytes at the current position. Returns false on a failed read (error in
// lastError()); *bytesRead receives the count read, 0 at end of file.
bool readFile(FileHandle handle, void* buffer, std::uint32_t n, std::uint32_t* bytesRead);

// The system error number of the last failed call of this module on this thread.
int lastError();

// ---- Searching and testing ----------------------------------------------------------------

struct DirEntry {
    std::string name;        // file name without its folder
    std::uint64_t size = 0;  // bytes
    std::chrono::year_month_day date{};  // local date of the last modification
    std::string time;        // local time of the last modification, "hh:mm:ss"
    std::string attributes;  // "D" directory, "A" file, "R" added when read-only
    std::chrono::system_clock::time_point modified{};  // the exact modification time
};

// Windows-style wildcard match of one file name ("*" any run, "?" one character).
bool wildcardMatch(std::string_view mask, std::string_view name);

// The entries that match the mask, in the order of the folder listing (sorted by name so the
// order is stable). Plain files only unless includeDirectories is set; "." and ".." never.
std::vector<DirEntry> Directory(std::string_view mask, bool includeDirectories = false);

// True when a file (not a directory) matches the mask (which may hold wildcards).
bool fileMatchExists(std::string_view mask);
// True when the path names an existing file that is not a directory.
bool fileExists(std::string_view path);
// True when the path names an existing directory.
bool isDirectory(std::string_view path);
// Creates one directory level. Returns 0 on success, otherwise the system error number.
int makeDirectory(std::string_view path);

// ---- Writing whole files ------------------------------------------------------------------

// Writes all n bytes at the offset of an open file, retrying short writes and interrupts: 0, or
// the system error number (EIO for a write that wrote nothing).
int writeAllAt(FileHandle handle, const void* data, std::size_t n, std::uint64_t at);

// Reads all n bytes at the offset of an open file, retrying short reads and interrupts: 0, or the
// system error number (EINVAL when the file ends before them).
int readAllAt(FileHandle handle, void* data, std::size_t n, std::uint64_t at);

// Replaces the file's contents completely or not at all: the bytes go to a new file beside the
// target, which is flushed to the disk and renamed over the target. When any step fails (create,
// write, flush, close, rename) the temporary file is removed, the target stays as it was, and
// the result is false with the system error number in lastError(). The new file takes the
// permission bits `mode` when given, else 0666 less the umask.
bool replaceFile(const std::string& target, std::string_view bytes,
                 std::optional<unsigned> mode = std::nullopt);

// ---- Drive types --------------------------------------------------------------------------

inline constexpr int DRIVE_UNKNOWN = 0;
inline constexpr int DRIVE_NO_ROOT_DIR = 1;
inline constexpr int DRIVE_REMOVABLE = 2;
inline constexpr int DRIVE_FIXED = 3;
inline constexpr int DRIVE_REMOTE = 4;
inline constexpr int DRIVE_CDROM = 5;
inline constexpr int DRIVE_RAMDISK = 6;

// The kind of file system that holds the path (or its nearest existing parent): network file
// systems give DRIVE_REMOTE, optical ones DRIVE_CDROM, memory ones DRIVE_RAMDISK, others
// DRIVE_FIXED; an empty path gives DRIVE_NO_ROOT_DIR.
int driveType(std::string_view path);

}  // namespace platform
