// LibText: the library's own text type. One owned zero-terminated byte string in
// Windows-1252, 1-based positions, blanks = codes 1 to 32. Number conversions are
// locale-independent whatever locale the host program has set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lm {

class LibText {
public:
    LibText() = default;
    LibText(const char* s);                         // NOLINT: implicit like a C string
    explicit LibText(char c);
    explicit LibText(std::string_view s);

    LibText& operator=(const char* s);
    LibText& operator=(char c);

    // fill(n, c): n copies of c; n <= 0 gives the empty text.
    void fill(int n, char c);

    int length() const { return static_cast<int>(s_.size()); }
    bool isEmpty() const { return s_.empty(); }
    char at(int p) const { return s_[static_cast<std::size_t>(p - 1)]; }   // 1 <= p <= length
    int firstCode() const { return s_.empty() ? 0 : static_cast<unsigned char>(s_[0]); }
    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    int find(std::string_view pattern) const;       // first position, 0 when absent, "" gives 1
    int findLast(std::string_view pattern) const;   // last start (overlapping), 0 when absent or ""
    LibText charAt(int p) const;                    // one character, empty outside 1..length
    LibText from(int p) const;                      // from p to the end
    LibText substring(int p, int n) const;
    LibText left(int n) const;
    LibText right(int n) const;
    LibText repeat(int n) const;

    LibText& append(std::string_view s);
    LibText& operator+=(const LibText& t) { return append(t.s_); }
    LibText& operator+=(const char* s) { return append(s ? std::string_view(s) : std::string_view()); }

    LibText& reverse();
    LibText& trimLeft();
    LibText& trimRight();
    LibText& trim();
    LibText& toUpper();

    double toDouble() const;          // like "%lf": leading white space, longest number prefix
    std::uint16_t toUInt16() const;   // like "%u", low 16 bits kept
    std::uint32_t toUInt32() const;   // like "%lu" of a 32-bit long

    // printf-like fixed-point formats. With d > 0 and d >= w - 2 the result is w asterisks.
    static LibText formatDouble(double x, int w, int d);
    static LibText formatDoubleZero(double x, int w, int d);
    static LibText formatInt(std::int32_t i, int w);
    static LibText formatIntZero(std::int32_t i, int w);
    static LibText formatUInt16(std::uint32_t u, int w);
    static LibText formatUInt16Zero(std::uint32_t u, int w);

    friend bool operator==(const LibText& a, const LibText& b) { return a.s_ == b.s_; }
    friend bool operator==(const LibText& a, const char* b) { return a.s_ == (b ? b : ""); }

private:
    std::string s_;   // never holds a zero byte: it is the C string's characters
};

LibText operator+(const LibText& a, const LibText& b);
LibText operator+(const LibText& a, const char* b);
LibText operator+(const char* a, const LibText& b);

inline bool isBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

}  // namespace lm
