#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "../fifo_testing.h"
#include "platform/profile/profile.h"

namespace {

std::string tempFile(const std::string& content) {
    static int n = 0;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kvprofile." + std::to_string(::getpid()) + "." + std::to_string(++n)))
                           .string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(Profile, BufferLimitsAndResults) {
    const std::string f = tempFile("\xEF\xBB\xBF[S]\r\nk=abcdef\r\n[T]\r\na=1\r\nb=22\r\n");
    char buf[16];
    EXPECT_EQ(platform::profile::readString("S", "k", "", buf, 4, f), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(platform::profile::readString("S", "k", "", buf, 16, f), 6u);
    EXPECT_EQ(platform::profile::readString("S", "x", " def ", buf, 16, f), 3u);
    EXPECT_STREQ(buf, "def");
    EXPECT_EQ(platform::profile::readString("S", "k", "", buf, 0, f), 0u);
    EXPECT_EQ(platform::profile::readSection("T", buf, 16, f), 9u);
    EXPECT_EQ(std::memcmp(buf, "a=1\0b=22\0\0", 10), 0);
    EXPECT_EQ(platform::profile::readSection("T", buf, 8, f), 6u);  // size - 2: does not fit
    EXPECT_EQ(std::memcmp(buf, "a=1\0b=\0\0", 8), 0);
    EXPECT_EQ(platform::profile::readSection("none", buf, 16, f), 0u);
    EXPECT_EQ(std::memcmp(buf, "\0\0", 2), 0);
    // A byte-order mark is kept when the file is written.
    ASSERT_TRUE(platform::profile::writeString("S", "k", "x", f));
    std::ifstream in(f, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.substr(0, 8), "\xEF\xBB\xBF[S]\r\n");
    std::filesystem::remove(f);
}

TEST(Profile, FilesThatAreNotRegularAreNeitherReadNorWritten) {
    const std::string dir = tempFile("");
    std::filesystem::remove(dir);
    std::filesystem::create_directory(dir);
    const std::string fifo = dir + "/fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), dir}) {
        SCOPED_TRACE(path);
        bool waited = false;
        EXPECT_FALSE(fifotest::withoutWaiting(fifo, [&] { return platform::profile::writeString("S", "k", "v", path); },
                                              waited));
        EXPECT_FALSE(waited) << "the write waited on the file";
        char buf[8] = "x";
        EXPECT_EQ(platform::profile::readString("S", "k", "d", buf, sizeof buf, path), 1u);
        EXPECT_STREQ(buf, "d");
    }
    struct stat st{};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // still the FIFO: not replaced by a file
    std::filesystem::remove_all(dir);
}

}  // namespace
