#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "kartovia/util/filesys.h"
#include "test_dir.h"

namespace {

TEST(FileSys, TestsAndDirectories) {
    TempDir dir;
    writeFile(dir / "a.txt", "x");
    writeFile(dir / "B.KNA", "y");
    writeFile(dir / "c.kna", "z");
    ::mkdir((dir / "sub").c_str(), 0755);
    EXPECT_TRUE(kv::FFILE(dir / "a.txt"));
    EXPECT_FALSE(kv::FFILE(dir / "A.txt"));  // names are case-sensitive
    EXPECT_TRUE(kv::FFILE(dir / "*.txt"));
    EXPECT_TRUE(kv::FFILE(dir / "?.TXT"));  // extensions are not
    EXPECT_FALSE(kv::FFILE(dir / "*.gps"));
    EXPECT_FALSE(kv::FFILE(dir / "sub"));
    EXPECT_FALSE(kv::FFILE(dir / "su*"));  // a directory is no file
    EXPECT_TRUE(kv::ISDIR(dir / "sub"));
    EXPECT_TRUE(kv::ISDIR(dir / "sub/"));
    EXPECT_FALSE(kv::ISDIR(dir / "a.txt"));  // a plain file is no directory
    EXPECT_FALSE(kv::ISDIR(dir / "none"));

    EXPECT_TRUE(kv::DIRMAKEEX(dir / "new/"));
    EXPECT_TRUE(kv::ISDIR(dir / "new"));
    EXPECT_TRUE(kv::DIRMAKEEX(dir / "new"));  // exists already
    EXPECT_FALSE(kv::DIRMAKEEX(dir / "a.txt"));  // a file is in the way
    EXPECT_FALSE(kv::DIRMAKEEX(dir / "x/y"));
    EXPECT_TRUE(kv::DIRMAKEPATH(dir / "sub"));
    EXPECT_TRUE(kv::DIRMAKEPATH(dir / "sub/deeper/"));
    EXPECT_FALSE(kv::DIRMAKEPATH(dir / "missing/deeper"));  // the parent must exist
    EXPECT_FALSE(kv::DIRMAKEPATH("kvtest-bare-name"));

    auto listing = kv::DIRECTORYA({dir / "*.kna", dir / "*.txt", dir / "*.KNA"});
    ASSERT_TRUE(listing);
    std::vector<std::string> names;
    for (const auto& e : *listing) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"B.KNA", "c.kna", "a.txt", "B.KNA", "c.kna"}));
    EXPECT_EQ(listing->front().size, 1u);
    EXPECT_TRUE(listing->front().date.ok());
    EXPECT_FALSE(kv::DIRECTORYA({}));
    EXPECT_TRUE(kv::DIRECTORYA({dir / "none/*"})->empty());

    EXPECT_EQ(kv::GETDRIVETYPDATEI(dir / "a.txt"), kv::GETDRIVETYPDATEI(dir.path()));
    EXPECT_EQ(kv::GETDRIVETYPDATEI(dir / "not/yet/there.txt"), kv::GETDRIVETYPDATEI(dir.path()));
    EXPECT_EQ(kv::GETDRIVETYPDATEI("/proc/self"), platform::DRIVE_FIXED);
    EXPECT_EQ(kv::GETDRIVETYPDATEI(""), platform::DRIVE_NO_ROOT_DIR);
}

struct Line {
    std::string text;
    int error;
};

std::vector<Line> readAll(const std::string& path, int max) {
    std::vector<Line> out;
    int fd = platform::FOpen(path);
    for (int guard = 0; guard < 1000; ++guard) {
        std::string l = kv::FREADLINELARGE(fd, max);
        out.push_back({l, platform::FError()});
        if (platform::FError() != 0) break;
    }
    platform::FClose(fd);
    return out;
}

TEST(FileSys, ReadLines) {
    TempDir dir;
    struct Row {
        const char* name;
        std::string bytes;
        int max;
        std::vector<std::string> lines;  // then the end of the file
    } rows[] = {
        {"line ends", "a\r\nb\nc\rd", 256, {"a", "b", "c", "d"}},
        {"empty line inside", "a\n\nb\n", 256, {"a", "", "b"}},
        {"CR LF split by the read", "abc\r\ndef\r\n", 4, {"abc", "def"}},
        {"CR at the end of the read, no LF", "abc\rdef", 4, {"abc", "def"}},
        {"long line in pieces", "abcdefghij\nk", 4, {"abcd", "efgh", "ij", "k"}},
        {"piece of exactly the maximum", "abcd\r\nx", 4, {"abcd", "", "x"}},
        {"CR LF at the end of the file", "a\r\n", 2, {"a"}},
        {"empty file", "", 256, {}},
        // Lines that take more than one read of the file.
        {"CR LF across two reads", std::string(511, 'a') + "\r\nb", 64 << 20, {std::string(511, 'a'), "b"}},
        {"CR alone at the end of a read", std::string(511, 'a') + "\rb", 64 << 20, {std::string(511, 'a'), "b"}},
        {"line longer than the first reads", std::string(3000, 'x') + "\ny", 64 << 20, {std::string(3000, 'x'), "y"}},
        {"pieces across reads", std::string(2500, 'x') + "\n", 1001,
         {std::string(1001, 'x'), std::string(1001, 'x'), std::string(498, 'x')}},
    };
    for (const auto& r : rows) {
        const std::string path = dir / "lines.txt";
        writeFile(path, r.bytes);
        auto got = readAll(path, r.max);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i + 1 < got.size(); ++i) {
            texts.push_back(got[i].text);
            EXPECT_EQ(got[i].error, 0) << r.name;
        }
        EXPECT_EQ(texts, r.lines) << r.name;
        EXPECT_EQ(got.back().text, "") << r.name;
        EXPECT_EQ(got.back().error, platform::FERROR_EOF) << r.name;
    }
    platform::setFError(0);
    EXPECT_EQ(kv::FREADLINELARGE(-1), "");
    EXPECT_NE(platform::FError(), 0);
    EXPECT_NE(platform::FError(), platform::FERROR_EOF);
}

// Bytes this process has read from files so far; nothing where the system does not count them.
std::optional<long long> bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return std::nullopt;
}

TEST(FileSys, ShortLinesCostTheirLengthNotTheMaximum) {
    TempDir dir;
    const std::string path = dir / "short.txt";
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    bytes += std::string(4 << 20, 'x');  // a long last line behind them
    writeFile(path, bytes);
    const auto before = bytesRead();
    if (!before) GTEST_SKIP() << "the system does not count the bytes read";
    int fd = platform::FOpen(path);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(kv::FREADLINELARGE(fd, 64 << 20), "line " + std::to_string(i));
    const long long read = *bytesRead() - *before;
    // A short line reads a little ahead, never the maximum or the rest of the file.
    EXPECT_LT(read, 4 << 20) << read;
    EXPECT_EQ(kv::FREADLINELARGE(fd, 64 << 20).size(), std::size_t{4} << 20);
    EXPECT_EQ(kv::FREADLINELARGE(fd, 64 << 20), "");
    EXPECT_EQ(platform::FError(), platform::FERROR_EOF);
    platform::FClose(fd);
}

TEST(FileSys, SeekAndReadBeyondFourGiB) {
    TempDir dir;
    const std::string path = dir / "sparse.dat";
    const double far = 5000000000.0;
    {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const char tail[] = "first line\r\nsecond\nlast";
        if (::pwrite(fd, tail, sizeof tail - 1, static_cast<off_t>(far)) != sizeof tail - 1) {
            ::close(fd);
            GTEST_SKIP() << "the file system cannot hold a sparse file beyond 4 GiB";
        }
        ::close(fd);
    }
    int fd = platform::FOpen(path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(kv::FSEEKLARGE(fd, far), far);
    EXPECT_EQ(kv::FREADLINELARGE(fd, 1001), "first line");
    EXPECT_EQ(kv::FSEEKLARGE(fd, 0, 1), far + 12);
    EXPECT_EQ(kv::FREADLINELARGE(fd), "second");
    EXPECT_EQ(kv::FREADLINELARGE(fd), "last");
    EXPECT_EQ(kv::FREADLINELARGE(fd), "");
    EXPECT_EQ(platform::FError(), platform::FERROR_EOF);
    const double size = far + 23;
    EXPECT_EQ(kv::FSEEKLARGE(fd, -20, 2), size - 20);
    EXPECT_EQ(kv::FSEEKLARGE(fd, -4, 2), size - 4);
    EXPECT_EQ(kv::FREADLINELARGE(fd), "last");
    EXPECT_EQ(kv::FSEEKLARGE(fd, -(far + 3), 1), 20.0);  // backwards across the 4 GiB line
    EXPECT_EQ(kv::FSEEKLARGE(fd, 4294967296.0), 4294967296.0);
    EXPECT_EQ(kv::FSEEKLARGE(fd, 4294967295.0), 4294967295.0);
    platform::FClose(fd);
}

TEST(FileSys, SeekHalves) {
    TempDir dir;
    const std::string path = dir / "small.dat";
    writeFile(path, "0123456789");
    int fd = platform::FOpen(path);
    EXPECT_EQ(kv::FSEEKLARGE(fd, 3), 3.0);
    EXPECT_EQ(kv::FSEEKLARGE(fd, 2, 1), 5.0);
    EXPECT_EQ(kv::FSEEKLARGE(fd, -20, 0), 18446744073709551616.0 - 1);  // failed: as reported
    EXPECT_EQ(kv::FSEEKLARGE(fd, -4, 2), 6.0);
    EXPECT_EQ(kv::FREADLINELARGE(fd), "6789");
    platform::FClose(fd);
}

}  // namespace
