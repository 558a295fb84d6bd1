// Runs calls that must not wait on a FIFO, so that a test of one fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace fifotest {

// Opens the FIFO's other end and writes a few zeros into it: a call waiting to open it, or to read
// from it, goes on.
inline void feed(const std::string& fifo) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer < 0) return;
    const std::string zeros(4096, '\0');
    [[maybe_unused]] const ssize_t written = ::write(writer, zeros.data(), zeros.size());
    ::close(writer);
}

// The call's result, the call run on a thread of its own; `waited` tells whether it was still
// running after five seconds, when feeding the FIFO let it go on.
template <class Call>
auto withoutWaiting(const std::string& fifo, Call call, bool& waited) {
    auto running = std::async(std::launch::async, call);
    waited = false;
    while (running.wait_for(waited ? std::chrono::milliseconds(100) : std::chrono::seconds(5)) !=
           std::future_status::ready) {
        waited = true;
        feed(fifo);
    }
    return running.get();
}

}  // namespace fifotest
