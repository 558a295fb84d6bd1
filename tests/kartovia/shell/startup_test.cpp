#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>

#include "kartovia/shell/startup.h"
#include "platform/dbase/dbase.h"
#include "shell_test_support.h"

namespace {

using shelltest::listing;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

struct ChildResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the start-up probe as a child process with exactly the given environment.
ChildResult runProbe(const std::vector<std::string>& environment, const TempDir& dir) {
    const std::string probe = std::string(KARTOVIA_BINARY_DIR) + "/bin/kv_startup_probe";
    const std::string outFile = dir / "probe.out", errFile = dir / "probe.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(probe.c_str()), nullptr};
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    ChildResult r;
    if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

TEST(Startup, ChildProcessStarts) {
    const std::string fresh = "[Copyright]\r\nCopyright=The kartovia developers\r\nVersion=KARTOVIA 17.02\r\n";
    struct Row {
        const char* name;
        std::function<std::vector<std::string>(const TempDir&)> arrange;
        int status;
        std::string err;
    } rows[] = {
        {"first start",
         [](const TempDir& d) { return std::vector<std::string>{"HOME=" + d / "home"}; }, 0, ""},
        {"start after a version change",
         [](const TempDir& d) {
             writeFile(d / "xdg/kartovia/kartovia.ini",
                       "[Copyright]\r\nVersion=KARTOVIA 16.10\r\n[Config]\r\nSprache=ger\r\n");
             writeFile(d / "xdg/kartovia/kartovia.prf", "old");
             return std::vector<std::string>{"HOME=" + d / "home", "XDG_DATA_HOME=" + d / "xdg"};
         },
         0, ""},
        {"directories cannot be created",
         [](const TempDir& d) {
             writeFile(d / "plainfile", "x");
             return std::vector<std::string>{"HOME=" + d / "home", "XDG_DATA_HOME=" + d / "plainfile/xdg"};
         },
         kv::shell::kExitStartupFailed, "KARTOVIA: Error on create the programs data directory\n"},
    };
    for (const auto& r : rows) {
        TempDir dir;
        std::filesystem::create_directories(dir / "home");
        auto env = r.arrange(dir);
        ChildResult result = runProbe(env, dir);
        EXPECT_EQ(result.status, r.status) << r.name << "\n" << result.err;
        EXPECT_EQ(result.err, r.err) << r.name;
        if (r.status != 0) {
            EXPECT_EQ(result.out, "") << r.name;  // nothing ran after the failure
            EXPECT_EQ(listing(dir / "home"), std::set<std::string>{}) << r.name;
            continue;
        }
        const bool xdg = env.size() > 1;
        const std::string user = xdg ? dir / "xdg/kartovia/" : dir / "home/.local/share/kartovia/";
        EXPECT_EQ(result.out, "user=" + user + "\nuserdata=" + user + "UserData/\nini=" + user +
                                  "\ndata=" + shelltest::resources() + "\n")
            << r.name;
        EXPECT_EQ(readFile(user + "kartovia.ini"), fresh) << r.name;
        EXPECT_EQ(listing(user), (std::set<std::string>{"UserData/", "kartovia.ini", "kartovid.html",
                                                        "kartovie.html"}))
            << r.name;
        EXPECT_EQ(listing(user + "UserData/"),
                  (std::set<std::string>{"kartovia.$$$", "test1.kna", "test1.txt", "test2.csv", "test2.kna"}))
            << r.name;
    }
}

TEST(Startup, RuntimeSettingsAndFormats) {
    // A user's locale with a decimal comma, where the system has it.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    platform::dbase::setDeletedHidden(false);
    platform::dbase::setDefaultCodePage(1252);
    kv::shell::applyRuntimeSettings();
    EXPECT_TRUE(platform::dbase::deletedHidden());
    EXPECT_EQ(platform::dbase::defaultCodePage(), 1u);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    std::setlocale(LC_ALL, "C");

    using namespace std::chrono;
    EXPECT_EQ(kv::shell::programDateText(year{2024} / 3 / 5), "05.03.2024");
    EXPECT_EQ(kv::shell::programDateText(year{987} / 12 / 31), "31.12.0987");
    EXPECT_EQ(kv::shell::programTimeText(hh_mm_ss<seconds>(hours{17} + minutes{4} + seconds{9})), "17:04:09");
    EXPECT_EQ(kv::shell::todayText().size(), 10u);
    EXPECT_EQ(kv::shell::nowText().size(), 8u);
}

TEST(Startup, FailedStartRunsNoWindows) {
    struct Host : kv::shell::StartupHost {
        int events = 0;
        int windows = 0;
        void processPendingEvents() override { ++events; }
        int runWindows(const kv::shell::Directories&) override { return ++windows, 0; }
    } host;
    kv::shell::StartupContext context;  // no program directory
    int shown = 0;
    context.showMessage = [&](const std::string&, const std::string&) { ++shown; };
    kv::shell::APP app(context, host);
    EXPECT_EQ(app.START(), kv::shell::kExitStartupFailed);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(host.events, 1);
    EXPECT_EQ(host.windows, 0);
}

}  // namespace
