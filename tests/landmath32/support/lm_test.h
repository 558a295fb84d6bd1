// Helpers of the library tests: the fixture catalogue, temporary folders, running
// programs, Windows-1252 literals.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace lmtest {

// Folder of the fixture catalogue compiled from tests/landmath32/fixtures/basic.
inline std::string basicFixture() { return LM_FIXTURE_BASIC; }

// Folder of the transformation test catalogue compiled from
// tests/landmath32/fixtures/transform (real systems under the numbers the driver relies on).
inline std::string transformFixture() { return LM_FIXTURE_TRANSFORM; }

// Windows-1252 bytes of a UTF-8 literal, converted by iconv (independent of the
// library's own conversion).
std::string w(const char* utf8);

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lmtest-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string dir() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1;   // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Makes a FIFO at `path` and runs `call`, which is given the FIFO's path and must not
// wait for a writer. Should it wait anyway, a writer comes after `patience` and goes at
// once (the call then reads an empty file), so the test fails instead of hanging.
// Returns whether the call came back before the writer had to come.
bool returnsWithoutAWriter(const std::filesystem::path& path, const std::function<void()>& call,
                           std::chrono::milliseconds patience = std::chrono::seconds(5));

// Runs a program (no shell) and collects its exit status, standard output and error.
RunResult run(const std::vector<std::string>& argv);

}  // namespace lmtest
