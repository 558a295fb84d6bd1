/*
 * Supplies the low-level access to NTv2 data in both forms. Binary callers fetch bytes with
 * readAt() and decode them at fixed offsets, while ASCII callers pull lines from
 * LineReader::next() and parse fields independently of the process locale. Nothing here sets the
 * library error, so the callers choose the code.
 */
#include "datum/ntv2_format.h"

#include "catalogue/fields.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

namespace lm::ntv2 {
namespace {

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

// pread() takes the position as an argument, so the descriptor's own offset is neither used nor
// moved. A partial read continues where it stopped; on false the buffer may be partly filled.
bool readAt(int fd, std::uint64_t pos, void* buffer, std::size_t n)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, static_cast<off_t>(pos));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        pos += static_cast<std::uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

std::int32_t intValue(const std::uint8_t* record) { return static_cast<std::int32_t>(readLongAt(record, 9)); }

double realValue(const std::uint8_t* record) { return readDoubleAt(record, 9); }

LibText textValue(const std::uint8_t* record)
{
    return LibText(std::string_view(reinterpret_cast<const char*>(record) + 8, 8));
}

LineReader::~LineReader() { std::free(buffer_); }

bool LineReader::next(std::string& line)
{
    for (;;) {
        // getline() returns -1 both at the end of the file and on failure; clearing errno keeps an
        // older ENOMEM from being taken for this call's.
        errno = 0;
        const ssize_t n = ::getline(&buffer_, &capacity_, file_);
        if (n < 0) {
            outOfMemory_ = errno == ENOMEM;
            failed_ = std::ferror(file_) != 0 || outOfMemory_;
            return false;
        }
        std::size_t length = static_cast<std::size_t>(n);
        while (length > 0 && (buffer_[length - 1] == '\n' || buffer_[length - 1] == '\r'))
            --length;
        if (length < 2)
            continue;
        line.assign(buffer_, length);
        return true;
    }
}

std::string keywordOf(const std::string& line)
{
    std::string k = line.substr(0, 8);
    k.resize(8, ' ');
    return k;
}

std::int32_t readInt(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    const long long v = strtoll_l(s.c_str(), &end, 10, cLocale());
    if (end == s.c_str())
        return 0;
    // Larger values are clamped instead of wrapping: "3000000000" gives 2147483647.
    return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

double readReal(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, cLocale());
    return end == s.c_str() ? 0.0 : v;
}

}  // namespace lm::ntv2
