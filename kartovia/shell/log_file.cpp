#include "kartovia/shell/log_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "kartovia/util/filesys.h"

namespace kv::shell {

namespace {

RWTLOGFILE::Stamp localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

RWTLOGFILE::RWTLOGFILE(std::optional<std::string> fileName, std::optional<bool> lineEnd, std::optional<bool> date,
                       std::optional<bool> time, std::optional<bool> append, std::optional<std::uint32_t> lineLength,
                       Clock clock)
    : lineEnd_(lineEnd.value_or(true)),
      date_(date.value_or(false)),
      time_(time.value_or(false)),
      fileName_(fileName.value_or("Test.log")),
      lineLength_(lineLength.value_or(256)),
      clock_(clock ? std::move(clock) : Clock(localNow)) {
    lastError_ = static_cast<std::uint32_t>(platform::FError());
    if (append.value_or(true) && platform::fileExists(fileName_))
        handle_ = platform::FOpen(fileName_, platform::FO_READWRITE);
    else
        handle_ = platform::FCreate(fileName_);
    if (handle_ == platform::F_ERROR) {
        recordError();
        open_ = false;
    } else {
        open_ = true;
    }
}

RWTLOGFILE::~RWTLOGFILE() {
    if (open_) CLOSE();
}

bool RWTLOGFILE::CLOSE() {
    if (!open_) return true;
    if (!pending_.empty()) {
        end();
        const std::size_t written = platform::FWrite(handle_, pending_.data(), pending_.size());
        if (written != pending_.size()) recordError();
        pending_.erase(0, written);
    }
    if (::fsync(handle_) != 0) platform::setFError(errno);
    if (!platform::FClose(handle_)) {
        recordError();
        return false;
    }
    handle_ = platform::F_ERROR;
    open_ = false;
    return true;
}

std::string RWTLOGFILE::READLINE() {
    std::string line = FREADLINELARGE(handle_, static_cast<int>(lineLength_));
    recordError();
    return line;
}

void RWTLOGFILE::GOTOP() { FSEEKLARGE(handle_, 0, 0); }

void RWTLOGFILE::GOBOTTOM() { end(); }

std::uint64_t RWTLOGFILE::position() { return static_cast<std::uint64_t>(FSEEKLARGE(handle_, 0, 1)); }

std::uint64_t RWTLOGFILE::end() { return static_cast<std::uint64_t>(FSEEKLARGE(handle_, 0, 2)); }

bool RWTLOGFILE::SEEK(std::int64_t offset, std::optional<int> origin) {
    FSEEKLARGE(handle_, static_cast<double>(offset), origin.value_or(1));
    return !ATEOF();
}

bool RWTLOGFILE::WRITE(std::string_view text) {
    char stamp[32];
    if (date_) {
        const Stamp s = clock_();
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d ", s.year, s.month, s.day);
        pending_ += stamp;
    }
    if (time_) {
        const Stamp s = clock_();
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", s.hour, s.minute, s.second);
        pending_ += stamp;
    }
    pending_ += text;
    if (lineEnd_) pending_ += "\r\n";
    if (!open_) return false;
    end();
    const std::size_t written = platform::FWrite(handle_, pending_.data(), pending_.size());
    if (written == pending_.size()) {
        pending_.clear();
        return true;
    }
    // What went out stays written: only the rest waits for the next write.
    recordError();
    pending_.erase(0, written);
    return false;
}

bool RWTLOGFILE::WRITELINE(std::string_view text) {
    if (!open_) return false;
    end();
    const std::string line = std::string(text) + "\r\n";
    const std::size_t written = platform::FWrite(handle_, line.data(), line.size());
    if (written >= text.size()) return true;
    recordError();
    return false;
}

std::uint32_t RWTLOGFILE::LINECOUNT() {
    std::uint32_t count = 0;
    for (;;) {
        FREADLINELARGE(handle_, static_cast<int>(lineLength_));
        if (platform::FError() != 0) break;
        ++count;
    }
    return count;
}

bool RWTLOGFILE::ATEOF() {
    if (!open_) return true;
    const std::uint64_t here = position();
    const std::uint64_t size = end();
    FSEEKLARGE(handle_, static_cast<double>(here), 0);
    return here >= size;
}

std::uint64_t RWTLOGFILE::SIZE() {
    GOTOP();
    return end();
}

}  // namespace kv::shell
