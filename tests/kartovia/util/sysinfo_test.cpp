#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "kartovia/util/sysinfo.h"
#include "platform/system/system.h"
#include "test_dir.h"

namespace {

TEST(SysInfo, UserAndMemory) {
    auto user = kv::GETNETUSERNAME();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->empty());
    unsigned long long kib = 0;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemTotal: %llu kB", &kib) == 1) break;
        std::fclose(f);
    }
    if (kib == 0) GTEST_SKIP() << "no /proc/meminfo";
    EXPECT_EQ(kv::MEMORYEX(0), static_cast<double>(kib) * 1024.0);
    EXPECT_GT(kv::MEMORYEX(1), 0.0);
    EXPECT_LE(kv::MEMORYEX(1), kv::MEMORYEX(0));
    double load = kv::MEMORYEX(100);
    EXPECT_GE(load, 0.0);
    EXPECT_LE(load, 100.0);
    EXPECT_NEAR(kv::MEMORYEX(5), platform::Memory(5), platform::Memory(5) * 0.05 + 65536);
}

class HomeDir {
public:
    explicit HomeDir(const std::string& home) {
        if (const char* h = std::getenv("HOME")) saved_ = h;
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeDir() {
        if (saved_.empty()) unsetenv("HOME");
        else setenv("HOME", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

TEST(SysInfo, ProgramFolders) {
    TempDir dir;
    HomeDir home(dir.path());
    const std::string bin = dir / ".local/bin/";
    std::filesystem::create_directories(bin + "Kv Tool/bin");
    std::filesystem::create_directories(bin + "_hidden");
    std::filesystem::create_directories(bin + "vendor/kvdeep");
    writeFile(bin + "Kv Tool/kvtool-xyz", "#!");
    writeFile(bin + "Kv Tool/bin/kvtool-bin", "#!");
    writeFile(bin + "_hidden/kvtool-hid", "#!");
    writeFile(bin + "vendor/kvdeep/kvtool-deep", "#!");

    auto folders = kv::GETINSTPATH();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.back(), bin);
    for (const auto& f : folders) EXPECT_EQ(f.back(), '/') << f;

    EXPECT_EQ(kv::GETAPPPATH("kvtool-xyz", "Kv Tool"), bin + "Kv Tool/");
    EXPECT_EQ(kv::GETAPPPATH("  kvtool-xyz ", " Kv Tool"), bin + "Kv Tool/");
    EXPECT_EQ(kv::GETAPPPATH("kvtool-xyz", std::nullopt), bin + "Kv Tool/");  // first level
    EXPECT_EQ(kv::GETAPPPATH("kvtool-bin", ""), bin + "Kv Tool/bin/");        // second level
    EXPECT_EQ(kv::GETAPPPATH("kvtool-deep", "nowhere"), bin + "vendor/kvdeep/");
    EXPECT_EQ(kv::GETAPPPATH("kvtool-hid", ""), "");  // names not starting with a letter or digit
    EXPECT_EQ(kv::GETAPPPATH("", "Kv Tool"), "");
    EXPECT_EQ(kv::GETAPPPATH(std::nullopt, std::nullopt), "");
    kv::SETREGCHMHELP();  // does nothing, and must not fail
}

}  // namespace
