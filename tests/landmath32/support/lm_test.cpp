/*
 * Holds the test helpers that need the operating system: conversion to Windows-1252, a watched
 * call on a FIFO, and running a program with its output captured. They keep no state between
 * calls. Failed preparations throw, whereas a program that cannot be started is reported through
 * the returned result.
 */
#include "lm_test.h"

#include <condition_variable>
#include <fcntl.h>
#include <iconv.h>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lmtest {

std::string w(const char* utf8)
{
    iconv_t cd = iconv_open("WINDOWS-1252", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert to WINDOWS-1252");
    // Twice the input plus one byte is ample, since a character takes one byte in the target
    // encoding. iconv counts room down, so the difference at the end is the length written.
    std::string in(utf8), out(in.size() * 2 + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size(), room = out.size();
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("iconv cannot encode ") + utf8);
    out.resize(out.size() - room);
    return out;
}

bool returnsWithoutAWriter(const std::filesystem::path& path, const std::function<void()>& call,
                           std::chrono::milliseconds patience)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed for " + path.string());
    std::mutex m;
    std::condition_variable returned;
    bool done = false, writerCame = false;
    // The thread sleeps until done is set or patience runs out, and only in the second case
    // becomes a writer.
    std::thread writer([&] {
        std::unique_lock lock(m);
        if (returned.wait_for(lock, patience, [&] { return done; }))
            return;
        writerCame = true;
        // Opening for writing without blocking succeeds once a reader waits in its open.
        while (!done) {
            // The lock is released during the open so that the main thread can set done meanwhile.
            lock.unlock();
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            lock.lock();
            returned.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; });
        }
    });
    call();
    {
        std::lock_guard lock(m);
        // Set under the mutex, so the thread cannot miss it between testing done and going to
        // sleep.
        done = true;
    }
    returned.notify_all();
    writer.join();
    // Read after the join, so no lock is needed.
    return !writerCame;
}

RunResult run(const std::vector<std::string>& argv)
{
    TempDir capture;
    const std::string outPath = capture.dir() + "out", errPath = capture.dir() + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files instead of pipes: the program cannot block on a full pipe while the parent waits for
    // it to end.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    RunResult result;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv must hold at least the program's path.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "cannot start " + argv[0];
        return result;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

}  // namespace lmtest
