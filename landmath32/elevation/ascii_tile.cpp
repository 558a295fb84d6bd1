#include "elevation/ascii_tile.h"

#include "core/regular_file.h"
#include "frame/pump.h"
#include "frame/state.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace lm {
namespace {

constexpr int kSide = 6000;   // rows and values per row of a binary tile

// Lines of a file, each at most `limit` characters besides its line end.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd), buffer_(1 << 20) {}

    // The next line without its line end; false at the end of the file, on a read
    // error, or for a line longer than the limit.
    bool next(std::string& line, std::size_t limit)
    {
        line.clear();
        for (;;) {
            if (pos_ == end_ && !fill())
                return !line.empty();   // a last line without line end
            const char* begin = buffer_.data() + pos_;
            const std::size_t available = end_ - pos_;
            const void* nl = std::memchr(begin, '\n', available);
            const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : available;
            if (line.size() + take > limit + 1)   // + 1 for a CR before the LF
                return false;
            line.append(begin, take);
            pos_ += take;
            if (nl) {
                ++pos_;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
        }
    }

private:
    bool fill()
    {
        ssize_t got = -1;
        do
            got = ::read(fd_, buffer_.data(), buffer_.size());
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return false;
        pos_ = 0;
        end_ = static_cast<std::size_t>(got);
        return true;
    }

    int fd_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The whole number of a header line "keyword value" (what follows the number is not
// looked at). 20 when there is none, 19 when it lies outside what a header may give: a
// number beyond 32 bits must not wrap around to a size that looks right.
Code headerValue(const std::string& line, long& value)
{
    const std::string_view head = std::string_view(line).substr(0, 99);   // the header's line buffer
    std::size_t p = 0;
    while (p < head.size() && isBlank(head[p]))
        ++p;
    while (p < head.size() && !isBlank(head[p]))
        ++p;
    while (p < head.size() && isBlank(head[p]))
        ++p;
    if (p < head.size() && head[p] == '+')
        ++p;
    int v = 0;
    const auto [end, ec] = std::from_chars(head.data() + p, head.data() + head.size(), v);
    if (ec == std::errc::invalid_argument)
        return 20;
    if (ec == std::errc::result_out_of_range)
        return 19;
    value = v;
    return 0;
}

// The values of a row: each found at the next digit or "-", read as a whole number; the
// rest of its token (a fraction) is passed over. The first `skip` values are dropped,
// then `want` are stored as 16-bit values. False when the row holds too few.
bool rowValues(std::string_view line, long skip, std::uint8_t* out, int want)
{
    std::size_t p = 0;
    const std::size_t n = line.size();
    int stored = 0;
    long seen = 0;
    while (stored < want) {
        while (p < n && !isDigit(line[p]) && line[p] != '-')
            ++p;
        if (p == n)
            return false;
        const bool negative = line[p] == '-';
        if (negative)
            ++p;
        long long v = 0;
        while (p < n && isDigit(line[p])) {
            if (v < 1000000000LL)
                v = v * 10 + (line[p] - '0');
            ++p;
        }
        while (p < n && static_cast<unsigned char>(line[p]) > 32)
            ++p;
        if (seen++ < skip)
            continue;
        const auto h = static_cast<std::uint16_t>(static_cast<std::int64_t>(negative ? -v : v));
        out[2 * stored] = static_cast<std::uint8_t>(h & 0xFF);
        out[2 * stored + 1] = static_cast<std::uint8_t>(h >> 8);
        ++stored;
    }
    return true;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// A new file beside `output`, created with the usual permissions.
int createTemporary(const std::string& output, std::string& path)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = output + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

bool fail(Code code, int fd, const std::string& temporary)
{
    ::close(fd);
    ::unlink(temporary.c_str());
    setLibError(code);
    return false;
}

}  // namespace

std::string binaryTilePath(const std::string& asciiPath)
{
    const std::size_t slash = asciiPath.rfind('/');
    const std::size_t dot = asciiPath.rfind('.');
    // Only a "." of the file name itself: one in a folder name must not cut the path.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return asciiPath.substr(0, dot);
}

bool convertAsciiGrid(const std::string& input, const std::string& output)
{
    const int in = openRegularFile(input.c_str());
    if (in < 0) {
        setLibError(19);
        return false;
    }
    FileCloser closeInput(in);
    std::string temporary;
    const int out = createTemporary(output, temporary);
    if (out < 0) {
        setLibError(28);
        return false;
    }

    LineReader reader(in);
    std::string line;
    long counts[2] = {0, 0};   // columns, rows
    constexpr std::size_t kHeaderLimit = 4096;
    for (long& count : counts) {
        if (!reader.next(line, kHeaderLimit))
            return fail(20, out, temporary);
        if (const Code error = headerValue(line, count))
            return fail(error, out, temporary);
    }
    const long columns = counts[0], rows = counts[1];
    if (columns < 1 || rows < 1 || columns > 1000000)
        return fail(20, out, temporary);
    for (int i = 0; i < 4; ++i)
        if (!reader.next(line, kHeaderLimit))
            return fail(20, out, temporary);

    // A value takes at most six characters besides its separating blank.
    const std::size_t limit = 7 * static_cast<std::size_t>(columns);
    for (long skip = rows - kSide; skip > 0; --skip)
        if (!reader.next(line, limit))
            return fail(20, out, temporary);
    const long skipColumns = columns > kSide ? columns - kSide : 0;
    std::vector<std::uint8_t> row(2 * kSide);
    for (int r = 0; r < kSide; ++r) {
        if (state().eventLoop)
            pumpEvents();
        if (!reader.next(line, limit) || !rowValues(line, skipColumns, row.data(), kSide))
            return fail(20, out, temporary);
        if (!writeAll(out, row.data(), row.size()))
            return fail(21, out, temporary);
    }
    if (::close(out) != 0) {
        ::unlink(temporary.c_str());
        setLibError(21);
        return false;
    }
    if (::rename(temporary.c_str(), output.c_str()) != 0) {
        ::unlink(temporary.c_str());
        setLibError(28);
        return false;
    }
    return true;
}

}  // namespace lm
