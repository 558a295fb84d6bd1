// Reading NTv2 grid files: the 16-byte records of the binary form (an 8-character
// keyword and an 8-byte value, little-endian) and the lines of the ASCII form (keyword
// in columns 1 to 8, value from column 9).
#pragma once

#include "frame/libtext.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lm::ntv2 {

constexpr int kRecord = 16;

// Overview and sub-grid header records the library relies on (the first eleven of each).
constexpr int kHeaderRecords = 11;

// Reads exactly n bytes at pos; false on a short read or an error.
bool readAt(int fd, std::uint64_t pos, void* buffer, std::size_t n);

inline std::string_view keyword(const std::uint8_t* record)
{
    return {reinterpret_cast<const char*>(record), 8};
}
std::int32_t intValue(const std::uint8_t* record);
double realValue(const std::uint8_t* record);
LibText textValue(const std::uint8_t* record);   // the 8 value bytes, up to a zero byte

// Whole lines of a text file without their line ends (CR and LF); lines shorter than
// two characters are skipped, as the ASCII form does.
class LineReader {
public:
    explicit LineReader(std::FILE* file) : file_(file) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line; false at the end of the file or on a read error (failed(); with
    // outOfMemory() when a line did not fit into memory).
    bool next(std::string& line);
    bool failed() const { return failed_; }
    bool outOfMemory() const { return outOfMemory_; }

private:
    std::FILE* file_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    bool failed_ = false;
    bool outOfMemory_ = false;
};

// The first eight characters of a line, blanks added to a shorter one.
std::string keywordOf(const std::string& line);

// C-locale number readers of the ASCII form (leading blanks, the longest number prefix,
// 0 when there is none); integers are held within 32 bits.
std::int32_t readInt(std::string_view text);
double readReal(std::string_view text);

// The text of a line from column c (1-based) on, empty when the line is shorter.
inline std::string_view fromColumn(const std::string& line, std::size_t c)
{
    return c - 1 < line.size() ? std::string_view(line).substr(c - 1) : std::string_view();
}

}  // namespace lm::ntv2
