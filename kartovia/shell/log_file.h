#pragma once
// RWTLOGFILE: a text file for log lines, each optionally stamped with the date and the time, that
// can also be read line by line. Every write goes to the end of the file. A write cut short keeps
// what was not written pending; it goes out, once and in order, with the next WRITE or with CLOSE.
// No operation reports to the user; failures leave the file error code in LASTERROR.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace kv::shell {

class RWTLOGFILE {
public:
    // Local date and time of a stamp.
    struct Stamp {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    // Default: the system clock's local time.
    using Clock = std::function<Stamp()>;

    // INIT: appends to an existing file when `append` is on, else creates the file empty.
    explicit RWTLOGFILE(std::optional<std::string> fileName = std::nullopt, std::optional<bool> lineEnd = std::nullopt,
                        std::optional<bool> date = std::nullopt, std::optional<bool> time = std::nullopt,
                        std::optional<bool> append = std::nullopt, std::optional<std::uint32_t> lineLength = std::nullopt,
                        Clock clock = {});
    // Closes a file still open (its pending text is written then).
    ~RWTLOGFILE();
    RWTLOGFILE(const RWTLOGFILE&) = delete;
    RWTLOGFILE& operator=(const RWTLOGFILE&) = delete;

    const std::string& BUFFER() const { return pending_; }
    // Writes a pending text once, flushes and closes; true when closed or not open.
    bool CLOSE();
    // The next line without its line end, at most the line length.
    std::string READLINE();
    void GOTOP();
    void GOBOTTOM();
    // Origin 0 start, 1 current position, 2 end; true when the position is not at the end after.
    bool SEEK(std::int64_t offset, std::optional<int> origin = std::nullopt);
    // Stamps the text (date, time), ends it (CR LF) and writes everything pending; true when all
    // of it was written.
    bool WRITE(std::string_view text = {});
    // The text and CR LF, without stamps and without the pending text.
    bool WRITELINE(std::string_view text = {});
    bool ISOPEN() const { return open_; }
    std::uint32_t LASTERROR() const { return lastError_; }
    // Lines from the current position to the end; the position stays at the end.
    std::uint32_t LINECOUNT();
    // EOF: the position is at the end of the file.
    bool ATEOF();
    const std::string& FILENAME() const { return fileName_; }
    // Bytes; the position stays at the end.
    std::uint64_t SIZE();

private:
    std::uint64_t position();
    std::uint64_t end();
    void recordError() { lastError_ = static_cast<std::uint32_t>(platform::FError()); }

    platform::FileHandle handle_ = platform::F_ERROR;
    std::string pending_;
    bool lineEnd_ = true;
    bool date_ = false;
    bool time_ = false;
    bool open_ = false;
    std::uint32_t lastError_ = 0;
    std::string fileName_;
    std::uint32_t lineLength_ = 256;
    Clock clock_;
};

}  // namespace kv::shell
