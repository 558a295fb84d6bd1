#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>

#include "kartovia/shell/directories.h"
#include "platform/files/files.h"
#include "shell_test_support.h"

namespace {

using namespace kv::shell;
using shelltest::listing;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

const std::string kFreshIni =
    "[Copyright]\r\nCopyright=The kartovia developers\r\nVersion=KARTOVIA 17.02\r\n";

// A program installed under root/: root/bin/ with its data in root/share/kartovia/, and a home.
struct Installation {
    TempDir root;
    std::map<std::string, std::string> env;
    int programDriveType = platform::DRIVE_FIXED;
    int userDriveType = platform::DRIVE_FIXED;
    std::vector<std::string> messages;
    std::vector<std::string> captions;

    Installation() {
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "home");
        env["HOME"] = root / "home";
        writeFile(data() + "help/kartovid.html", "<html>de</html>\n");
        writeFile(data() + "help/kartovie.html", "<html>en</html>\n");
        writeFile(data() + "samples/test1.txt", "1001 3477336.622 5552762.270\n");
        writeFile(data() + "samples/test2.csv", "1;13.377704;52.516275\n");
        writeFile(data() + "samples/kartovia.$$$", "$RUN\n");
        writeFile(data() + "samples/notes.txt", "not a sample\n");
    }
    std::string program() const { return root / "bin/"; }
    std::string data() const { return root / "share/kartovia/"; }
    std::string user() const { return root / "home/.local/share/kartovia/"; }

    StartupContext context() {
        StartupContext c;
        c.programDirectory = program();
        c.programDataDirectory = data();
        c.environment = [this](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        c.userName = [] { return std::optional<std::string>("alice"); };
        c.driveType = [this](std::string_view path) {
            return path == program() ? programDriveType : userDriveType;
        };
        c.showMessage = [this](const std::string& caption, const std::string& text) {
            captions.push_back(caption);
            messages.push_back(text);
        };
        return c;
    }
    bool run(Directories& d) { return GETPFADE(context(), d); }
};

void setModified(const std::string& path, int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(StartupDirectories, FirstStartCreatesDirectoriesFilesAndIni) {
    Installation inst;
    Directories d;
    ASSERT_TRUE(inst.run(d));
    EXPECT_TRUE(inst.messages.empty());
    EXPECT_EQ(d.programDirectory, inst.program());
    EXPECT_EQ(d.programDataDirectory, inst.data());
    EXPECT_EQ(d.userDirectory, inst.user());
    EXPECT_EQ(d.userDataDirectory, inst.user() + "UserData/");
    EXPECT_EQ(d.iniDirectory, inst.user());
    EXPECT_FALSE(d.networkInstallation);

    EXPECT_EQ(listing(inst.user()),
              (std::set<std::string>{"UserData/", "kartovia.ini", "kartovid.html", "kartovie.html"}));
    EXPECT_EQ(listing(d.userDataDirectory),
              (std::set<std::string>{"kartovia.$$$", "test1.txt", "test2.csv"}));
    EXPECT_EQ(readFile(d.userIniFile()), kFreshIni);
    EXPECT_EQ(readFile(inst.user() + "kartovid.html"), "<html>de</html>\n");
    EXPECT_EQ(readFile(d.userDataDirectory + "test1.txt"), readFile(inst.data() + "samples/test1.txt"));
    // A copy keeps the shipped file's modification time.
    struct stat a {}, b {};
    ::stat((inst.data() + "samples/test2.csv").c_str(), &a);
    ::stat((d.userDataDirectory + "test2.csv").c_str(), &b);
    EXPECT_EQ(a.st_mtime, b.st_mtime);

    // A second start changes nothing.
    Directories again;
    ASSERT_TRUE(inst.run(again));
    EXPECT_EQ(readFile(d.userIniFile()), kFreshIni);
}

TEST(StartupDirectories, XdgDataHomeDecidesTheUserDirectory) {
    Installation inst;
    inst.env["XDG_DATA_HOME"] = inst.root / "xdg";
    Directories d;
    ASSERT_TRUE(inst.run(d));
    EXPECT_EQ(d.userDirectory, inst.root / "xdg/kartovia/");
    // A relative XDG_DATA_HOME is ignored.
    Installation rel;
    rel.env["XDG_DATA_HOME"] = "relative/data";
    ASSERT_TRUE(rel.run(d));
    EXPECT_EQ(d.userDirectory, rel.user());
}

TEST(StartupDirectories, RealShippedFilesAreCopied) {
    Installation inst;
    Directories d;
    auto c = inst.context();
    c.programDataDirectory = shelltest::resources();
    ASSERT_TRUE(GETPFADE(c, d)) << (inst.messages.empty() ? "" : inst.messages[0]);
    EXPECT_EQ(listing(d.userDirectory),
              (std::set<std::string>{"UserData/", "kartovia.ini", "kartovid.html", "kartovie.html"}));
    EXPECT_EQ(listing(d.userDataDirectory),
              (std::set<std::string>{"kartovia.$$$", "test1.kna", "test1.txt", "test2.csv", "test2.kna"}));
}

TEST(StartupDirectories, VersionRule) {
    struct Row {
        const char* name;
        std::string before;  // "" = no user INI file
        bool prfErased;
        std::string after;
    } rows[] = {
        {"older major version: erased with the profile and made again",
         "[Copyright]\r\nCopyright=x\r\nVersion=KARTOVIA 16.50\r\n\r\n[Config]\r\nSprache=ger\r\n", true,
         kFreshIni},
        {"older minor version: only Version rewritten",
         "[Copyright]\r\nCopyright=x\r\nVersion=KARTOVIA 17.01\r\n\r\n[Config]\r\nSprache=ger\r\n", false,
         "[Copyright]\r\nCopyright=x\r\nVersion=KARTOVIA 17.02\r\n\r\n[Config]\r\nSprache=ger\r\n"},
        {"no Version: counts as 0", "[Config]\r\nSprache=ger\r\n", true, kFreshIni},
        {"unreadable Version: counts as 0", "[Copyright]\r\nVersion=KARTOVIA\r\n", true, kFreshIni},
        {"same version: unchanged", "[Copyright]\r\nVersion=KARTOVIA 17.02\r\n[Config]\r\nX=1\r\n", false,
         "[Copyright]\r\nVersion=KARTOVIA 17.02\r\n[Config]\r\nX=1\r\n"},
        {"newer version: unchanged", "[Copyright]\r\nVersion=KARTOVIA 18.00\r\n", false,
         "[Copyright]\r\nVersion=KARTOVIA 18.00\r\n"},
    };
    for (const auto& r : rows) {
        Installation inst;
        writeFile(inst.user() + "kartovia.ini", r.before);
        writeFile(inst.user() + "kartovia.prf", "old profile");
        Directories d;
        ASSERT_TRUE(inst.run(d)) << r.name;
        EXPECT_EQ(readFile(d.userIniFile()), r.after) << r.name;
        EXPECT_EQ(!platform::fileExists(inst.user() + "kartovia.prf"), r.prfErased) << r.name;
    }
}

TEST(StartupDirectories, CopyRuleComparesTheDayOnly) {
    Installation inst;
    Directories d;
    ASSERT_TRUE(inst.run(d));
    const std::string shipped = inst.data() + "help/kartovie.html";
    const std::string copy = inst.user() + "kartovie.html";

    // Same day, later time of day: not copied again.
    writeFile(copy, "user's copy");
    setModified(copy, 2024, 3, 5, 8);
    setModified(shipped, 2024, 3, 5, 18);
    ASSERT_TRUE(inst.run(d));
    EXPECT_EQ(readFile(copy), "user's copy");

    // A later day: copied again.
    setModified(shipped, 2024, 3, 6, 1);
    ASSERT_TRUE(inst.run(d));
    EXPECT_EQ(readFile(copy), "<html>en</html>\n");

    // An older shipped file does not replace a newer copy.
    writeFile(copy, "newer copy");
    setModified(shipped, 2020, 1, 1, 12);
    ASSERT_TRUE(inst.run(d));
    EXPECT_EQ(readFile(copy), "newer copy");
}

TEST(StartupDirectories, NetworkInstallationKeepsTwoIniFiles) {
    Installation inst;
    inst.programDriveType = platform::DRIVE_REMOTE;
    Directories d;
    ASSERT_TRUE(inst.run(d));
    EXPECT_TRUE(d.networkInstallation);
    EXPECT_EQ(d.iniDirectory, inst.data());
    EXPECT_EQ(d.userDirectory, inst.user());
    EXPECT_EQ(readFile(inst.data() + "kartovia.ini"), kFreshIni);
    EXPECT_EQ(readFile(inst.user() + "kartovia.ini"), kFreshIni);

    // A minor update rewrites Version in both files and keeps the user's sections.
    writeFile(inst.data() + "kartovia.ini", "[Copyright]\r\nVersion=KARTOVIA 17.01\r\n");
    writeFile(inst.user() + "kartovia.ini", "[Copyright]\r\nVersion=KARTOVIA 17.01\r\n[Config]\r\nX=1\r\n");
    ASSERT_TRUE(inst.run(d));
    EXPECT_EQ(readFile(inst.data() + "kartovia.ini"), "[Copyright]\r\nVersion=KARTOVIA 17.02\r\n");
    EXPECT_EQ(readFile(inst.user() + "kartovia.ini"), "[Copyright]\r\nVersion=KARTOVIA 17.02\r\n[Config]\r\nX=1\r\n");

    // Without a usable XDG folder the user gets a folder beside the program.
    Installation net;
    net.programDriveType = platform::DRIVE_REMOTE;
    writeFile(net.root / "afile", "x");
    net.env["XDG_DATA_HOME"] = net.root / "afile/data";
    ASSERT_TRUE(net.run(d)) << (net.messages.empty() ? "" : net.messages[0]);
    EXPECT_EQ(d.userDirectory, net.program() + "user/alice/");
}

TEST(StartupDirectories, FailuresShowOneFixedMessage) {
    struct Row {
        const char* name;
        std::function<void(Installation&, StartupContext&)> arrange;
        std::function<std::string(const Installation&)> message;
    } rows[] = {
        {"program directory of unknown kind",
         [](Installation& i, StartupContext&) { i.programDriveType = platform::DRIVE_UNKNOWN; },
         [](const Installation& i) { return "Error on access to directory\n" + i.program(); }},
        {"program directory not found",
         [](Installation&, StartupContext& c) { c.programDirectory.clear(); },
         [](const Installation&) { return std::string("Error on access to directory\n"); }},
        {"user directory cannot be made",
         [](Installation& i, StartupContext&) {
             writeFile(i.root / "afile", "x");
             i.env["XDG_DATA_HOME"] = i.root / "afile/data";
         },
         [](const Installation&) { return std::string("Error on create the programs data directory"); }},
        {"no help files shipped",
         [](Installation& i, StartupContext&) { std::filesystem::remove_all(i.data() + "help"); },
         [](const Installation& i) { return "Error on copy files to\n" + i.user(); }},
        {"no sample files shipped",
         [](Installation& i, StartupContext&) {
             std::filesystem::remove(i.data() + "samples/test1.txt");
             std::filesystem::remove(i.data() + "samples/test2.csv");
             std::filesystem::remove(i.data() + "samples/kartovia.$$$");
         },
         [](const Installation& i) { return "Error on copy files to\n" + i.user() + "UserData/"; }},
        {"user data directory cannot be made",
         [](Installation& i, StartupContext&) { writeFile(i.user() + "UserData", "a file"); },
         [](const Installation& i) { return "Error on copy files to\n" + i.user() + "UserData/"; }},
        {"INI file cannot be made",
         [](Installation& i, StartupContext&) {
             std::filesystem::create_directories(i.user() + "kartovia.ini");
         },
         [](const Installation& i) { return "Error on create INI-file\n" + i.user() + "kartovia.ini"; }},
    };
    for (const auto& r : rows) {
        Installation inst;
        StartupContext c = inst.context();
        r.arrange(inst, c);
        Directories d;
        EXPECT_FALSE(GETPFADE(c, d)) << r.name;
        ASSERT_EQ(inst.messages.size(), 1u) << r.name;
        EXPECT_EQ(inst.messages[0], r.message(inst)) << r.name;
        EXPECT_EQ(inst.captions[0], "KARTOVIA") << r.name;
        EXPECT_FALSE(platform::fileExists(inst.user() + "kartovia.ini")) << r.name;
    }
}

TEST(StartupDirectories, ProgramDataDirectoryOfTheBuildTree) {
    // The test program runs from the build tree, whose share/kartovia/ beside bin/ leads to
    // resources/.
    EXPECT_EQ(programDataDirectoryFor(executableDirectory()), shelltest::resources());
    TempDir root;
    std::filesystem::create_directories(root / "bin");
    // An install without its data does not fall back to the build tree.
    EXPECT_EQ(programDataDirectoryFor(root / "bin/"), root / "share/kartovia/");
    std::filesystem::create_directories(root / "share/kartovia");
    EXPECT_EQ(programDataDirectoryFor(root / "bin/"), root / "share/kartovia/");
}

}  // namespace
