// The log file: appending, creating and emptying, the date and time stamps, reading line by line,
// positions, and a write that the file size limit cuts short: what was written stays written
// once, the rest follows with the next write or the close.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kartovia/shell/log_file.h"
#include "shell_test_support.h"

namespace {

using kv::shell::RWTLOGFILE;
using shelltest::readFile;
using shelltest::writeFile;

RWTLOGFILE::Clock fixedClock() {
    return [] { return RWTLOGFILE::Stamp{2024, 3, 7, 9, 5, 1}; };
}

TEST(LogFile, OpeningAppendsCreatesOrEmpties) {
    shelltest::TempDir tmp;
    const std::string file = tmp / "run.log";
    {
        RWTLOGFILE log(file);  // missing: created
        EXPECT_TRUE(log.ISOPEN());
        EXPECT_EQ(log.FILENAME(), file);
        EXPECT_TRUE(log.WRITE("one"));
        EXPECT_TRUE(log.CLOSE());
        EXPECT_FALSE(log.ISOPEN());
        EXPECT_TRUE(log.CLOSE()) << "closing a closed file";
    }
    {
        RWTLOGFILE log(file);  // appends
        EXPECT_TRUE(log.WRITE("two"));
    }  // closed with the object
    EXPECT_EQ(readFile(file), "one\r\ntwo\r\n");
    {
        RWTLOGFILE log(file, true, false, false, false);  // append off: emptied
        EXPECT_EQ(log.SIZE(), 0u);
        EXPECT_TRUE(log.WRITELINE("three"));
    }
    EXPECT_EQ(readFile(file), "three\r\n");

    // A file that cannot be opened: the error code, no open flag, writes keep their text.
    RWTLOGFILE bad(tmp / "missing/folder/x.log");
    EXPECT_FALSE(bad.ISOPEN());
    EXPECT_EQ(bad.LASTERROR(), static_cast<std::uint32_t>(ENOENT));
    EXPECT_FALSE(bad.WRITE("kept"));
    EXPECT_EQ(bad.BUFFER(), "kept\r\n");
    EXPECT_TRUE(bad.CLOSE());
}

TEST(LogFile, DefaultNameInTheCurrentDirectory) {
    shelltest::TempDir tmp;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    {
        RWTLOGFILE log;
        EXPECT_TRUE(log.WRITE("x"));
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(readFile(tmp / "Test.log"), "x\r\n");
}

TEST(LogFile, Stamps) {
    struct Row {
        bool lineEnd, date, time;
        const char* text;
        const char* written;
    } rows[] = {
        {true, true, true, "Start", "20240307 09:05:01 Start\r\n"},
        {true, true, false, "Start", "20240307 Start\r\n"},
        {true, false, true, "Start", "09:05:01 Start\r\n"},
        {false, false, false, "Start", "Start"},
        {false, true, true, "", "20240307 09:05:01 "},
    };
    for (const Row& r : rows) {
        shelltest::TempDir tmp;
        {
            RWTLOGFILE log(tmp / "s.log", r.lineEnd, r.date, r.time, true, 256, fixedClock());
            EXPECT_TRUE(log.WRITE(r.text));
            EXPECT_EQ(log.BUFFER(), "");
        }
        EXPECT_EQ(readFile(tmp / "s.log"), r.written) << r.written;
    }
}

TEST(LogFile, ReadingAndPositions) {
    shelltest::TempDir tmp;
    const std::string file = tmp / "r.log";
    writeFile(file, "alpha\r\nbeta\r\n0123456789\r\nlast");
    RWTLOGFILE log(file, true, false, false, true, 4);
    EXPECT_EQ(log.READLINE(), "alph") << "at most the line length";
    EXPECT_EQ(log.READLINE(), "a");
    EXPECT_EQ(log.READLINE(), "beta");
    EXPECT_EQ(log.LASTERROR(), 0u);
    log.GOTOP();
    EXPECT_EQ(log.LINECOUNT(), 8u) << "lines of four characters at most";
    EXPECT_TRUE(log.ATEOF());
    log.GOTOP();
    EXPECT_FALSE(log.ATEOF());
    EXPECT_FALSE(log.SEEK(0, 2)) << "at the end";
    EXPECT_TRUE(log.SEEK(-4, 2));
    EXPECT_EQ(log.READLINE(), "last");
    EXPECT_EQ(log.READLINE(), "");
    EXPECT_EQ(log.LASTERROR(), 257u);
    EXPECT_TRUE(log.SEEK(2, 0));
    EXPECT_EQ(log.READLINE(), "pha");
    EXPECT_EQ(log.SIZE(), 29u);
    // Writing goes to the end whatever the read position.
    log.GOTOP();
    EXPECT_TRUE(log.WRITE("more"));
    EXPECT_TRUE(log.CLOSE());
    EXPECT_EQ(readFile(file), "alpha\r\nbeta\r\n0123456789\r\nlastmore\r\n");

    RWTLOGFILE counted(file, true, false, false, true, 256);
    EXPECT_EQ(counted.LINECOUNT(), 4u);
}

// Runs `body` in a child process whose file size limit is `limit` bytes until the body raises it;
// the child's exit status is the number of failed checks.
int inChild(const std::function<int(rlimit&)>& body, rlim_t limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        rlimit cut = lim;
        cut.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &cut) != 0) ::_exit(100);
        ::_exit(body(lim));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(LogFile, AWriteCutShortIsCompletedOnce) {
    shelltest::TempDir tmp;
    // The next WRITE sends the rest, then its own entry.
    const std::string file = tmp / "cut.log";
    const int failures = inChild(
        [&](rlimit& full) {
            int bad = 0;
            RWTLOGFILE log(file, true, false, false, false);
            bad += log.WRITE("0123456789ABCDEFGHIJ") ? 1 : 0;      // 10 of 22 bytes go out
            bad += log.BUFFER() == "ABCDEFGHIJ\r\n" ? 0 : 1;       // only the rest waits
            bad += log.LASTERROR() == static_cast<std::uint32_t>(EFBIG) ? 0 : 1;
            bad += log.WRITE("more") ? 1 : 0;                     // still at the limit
            ::setrlimit(RLIMIT_FSIZE, &full);
            bad += log.WRITE("second") ? 0 : 1;
            bad += log.BUFFER().empty() ? 0 : 1;
            bad += log.CLOSE() ? 0 : 1;
            return bad;
        },
        10);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(readFile(file), "0123456789ABCDEFGHIJ\r\nmore\r\nsecond\r\n") << "every byte once, in order";

    // CLOSE sends a pending rest once.
    const std::string closed = tmp / "close.log";
    EXPECT_EQ(inChild(
                  [&](rlimit& full) {
                      RWTLOGFILE log(closed, true, false, false, false);
                      int bad = log.WRITE("abcdefgh") ? 1 : 0;
                      ::setrlimit(RLIMIT_FSIZE, &full);
                      bad += log.CLOSE() ? 0 : 1;
                      bad += log.BUFFER().empty() ? 0 : 1;
                      return bad;
                  },
                  4),
              0);
    EXPECT_EQ(readFile(closed), "abcdefgh\r\n");
}

}  // namespace
