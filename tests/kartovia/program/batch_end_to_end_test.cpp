// The whole program unattended, as another program drives it: the program's real entry
// (kv_whole_program_probe) starts offscreen in a child process with a home of its own and the
// greeting off, finds a control file renamed into place in its user directory, converts the files
// it names and ends by itself. Settings files come from the main window's own save in the set-up;
// PROJ's cct checks the UTM targets and GDAL's ogrinfo reads the KML targets.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "kartovia/shell/program.h"
#include "lm_test.h"
#include "main_window_fixture.h"
#include "platform/ui/userDialogs.h"
#include "proj_oracle.h"

namespace {

namespace fs = std::filesystem;
using lmtest::readFile;
using lmtest::writeFile;

constexpr const char* kOgrinfo = "/usr/bin/ogrinfo";

struct Point {
    double lon, lat;
};

// Longitude and latitude in UTM zone 32 (6° to 12° east), edges and central meridian included.
const std::vector<Point> kPointsA = {
    {9.0, 48.0}, {6.000000001, 47.25}, {11.987654321, 54.876543219}, {7.123456789, 50.987654321}};
const std::vector<Point> kPointsB = {{8.5, 49.5}, {10.246813579, 52.135792468}, {9.999999999, 53.0}};

std::string pointText(const std::vector<Point>& points) {
    std::string text;
    char line[64];
    for (const Point& p : points) {
        std::snprintf(line, sizeof line, "%.9f %.9f\r\n", p.lon, p.lat);
        text += line;
    }
    return text;
}

// The numbers of each line of a text (two per line).
std::vector<std::pair<double, double>> numberPairs(const std::string& text) {
    std::vector<std::pair<double, double>> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        double x = 0, y = 0;
        if (fields >> x >> y) out.emplace_back(x, y);
    }
    return out;
}

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

struct Child {
    bool exited = false;
    int status = -1;
    std::string out, err;
};

// The program in a child process with exactly this environment; killed (and reported) should it
// not end within the guard.
Child runProgram(const fs::path& work, const std::vector<std::string>& environment, std::chrono::seconds guard) {
    const std::string probe = std::string(KARTOVIA_BINARY_DIR) + "/bin/kv_whole_program_probe";
    const std::string out = (work / "probe.out").string(), err = (work / "probe.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(probe.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Child child;
    if (spawned != 0) {
        child.err = "cannot start " + probe;
        return child;
    }
    const auto deadline = std::chrono::steady_clock::now() + guard;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        child.err = "killed after " + std::to_string(guard.count()) + " s: the program did not end by itself\n";
    }
    child.exited = done == pid && WIFEXITED(status);
    if (child.exited) child.status = WEXITSTATUS(status);
    child.out = readFile(out);
    child.err += readFile(err);
    return child;
}

// A user's home for the program: the user directory with its INI file (greeting off, English),
// the user data directory with the settings files and the points.
class ProgramHome {
public:
    ProgramHome() {
        fs::create_directories(userData_);
        writeFile(userDirectory_ / "kartovia.ini", "[Copyright]\r\nVersion=" + std::string(kv::shell::kProgramName) +
                                                       " " + std::string(kv::shell::kProgramVersion) +
                                                       "\r\n[Config]\r\nBegruessung=F\r\nSprache=eng\r\n");
        fs::create_directories(dir_.path() / "runtime");
        fs::permissions(dir_.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }

    const fs::path& userDirectory() const { return userDirectory_; }
    const fs::path& userData() const { return userData_; }
    std::string data(const std::string& name) const { return (userData_ / name).string(); }

    // Saves the main window's settings into UserData/<name> through its own save (PROKONFSICHERN),
    // on a window whose selection and file settings `prepare` made.
    void saveSettings(const std::string& name, const std::string& description,
                      const std::function<void(kv::mainwin::DTAKOORDTRANS&)>& prepare) const {
        platform::ui::ScriptedUserDialogs dialogs;
        platform::ui::ScopedUserDialogs scoped(dialogs);
        kv::mainwin::testing::MainWindowFixture f;
        f.shellModels().config().settingsDirectory = userData_.string() + "/";
        kv::mainwin::DTAKOORDTRANS& w = f.w();
        w.STANDARDDATEIPARA();
        prepare(w);
        dialogs.answerFileDialog(platform::ui::FileChoice(data(name)));
        w.PROKONFSICHERN(description);
        ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
        ASSERT_TRUE(fs::is_regular_file(data(name))) << f.errorWindow().GETFEHLER();
    }

    // Drops a control file as another program would: written under another name, renamed into place.
    void dropControlFile(const std::string& text) const {
        writeFile(userDirectory_ / "kartovia.tmp", text);
        fs::rename(userDirectory_ / "kartovia.tmp", userDirectory_ / "kartovia.$$$");
    }

    Child start() const {
        const char* path = std::getenv("PATH");
        return runProgram(dir_.path(),
                          {"HOME=" + (dir_.path() / "home").string(), "XDG_DATA_HOME=" + (dir_.path() / "xdg").string(),
                           "XDG_RUNTIME_DIR=" + (dir_.path() / "runtime").string(), "QT_QPA_PLATFORM=offscreen",
                           "LANG=C.UTF-8", std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")},
                          std::chrono::seconds(90));
    }

private:
    lmtest::TempDir dir_;
    fs::path userDirectory_ = dir_.path() / "xdg" / "kartovia";
    fs::path userData_ = userDirectory_ / "UserData";
};

// Ended by itself with status 0, having asked for no dialog at all.
void expectUnattendedEnd(const Child& child) {
    EXPECT_TRUE(child.exited) << child.err;
    EXPECT_EQ(child.status, 0) << child.out << child.err;
    EXPECT_EQ(child.out, "exit status=0\n") << "the program asked for dialogs:\n" << child.err;
}

struct RunHeader {
    std::string source, target;
    std::size_t records;
};

// The protocol of one start: per run its header, then its summary with the record count and no
// error count, runs apart by an empty line.
void expectProtocol(const std::string& protocol, const std::vector<RunHeader>& runs) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = protocol.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(protocol.substr(start, end - start));
    EXPECT_EQ(start, protocol.size()) << "a line without CR LF:\n" << protocol;
    ASSERT_EQ(lines.size(), 3 * runs.size() - 1) << protocol;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(lines[3 * i], runs[i].source + " --> " + runs[i].target);
        const std::string& summary = lines[3 * i + 1];
        EXPECT_EQ(summary.substr(0, summary.find(' ')), std::to_string(runs[i].records)) << summary;
        EXPECT_EQ(summary.find(','), std::string::npos) << "errors counted: " << summary;
        if (i + 1 < runs.size()) {
            EXPECT_EQ(lines[3 * i + 2], "");
        }
    }
}

TEST(ProgramBatch, ControlFileConvertsUnattendedAndTheProgramEndsByItself) {
    std::string why;
    if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
    ProgramHome home;
    home.saveSettings("geo2utm.kna", "WGS 84 geographic to UTM", [](kv::mainwin::DTAKOORDTRANS& w) {
        w.GRUNDEINSTELLUNG("00080001000600100000F00080001000300100000F", 0, true);
        ASSERT_EQ(w.ODCCOMKOORDQ.value(), 6);
        ASSERT_EQ(w.ODCCOMBEZQ.value(), 10);
        ASSERT_EQ(w.ODCCOMKOORDZ.value(), 3);
        ASSERT_EQ(w.ODCCOMBEZZ.value(), 10);
        w._LNACHKOMMAOPT = true;  // every digit the number holds
    });
    fs::create_directories(home.userData() / "points");
    fs::create_directories(home.userData() / "utm");
    writeFile(home.userData() / "points" / "a.txt", pointText(kPointsA));
    writeFile(home.userData() / "points" / "b.txt", pointText(kPointsB));
    const std::string control =
        "// geographic WGS 84 to UTM, then close\r\n"
        "$CONFIG = $USERPATH/geo2utm.kna\r\n"
        "$Input = $userpath/points/*.txt\r\n"
        "$OUTPUT = $AppPath/UserData/utm/*.txt   // same names\r\n"
        "$RUN\r\n"
        "$BATCHRENAME = done.$$$\r\n"
        "$APPCLOSE\r\n";
    home.dropControlFile(control);

    expectUnattendedEnd(home.start());

    // The control file was moved, not run twice, and nothing else was left behind.
    EXPECT_FALSE(fs::exists(home.userDirectory() / "kartovia.$$$"));
    EXPECT_EQ(readFile(home.userData() / "done.$$$"), control);
    EXPECT_EQ(names(home.userData() / "utm"), (std::set<std::string>{"a.txt", "b.txt"}));
    expectProtocol(readFile(home.userData() / "protokol.dat"),
                   {{home.data("points/a.txt"), home.data("utm/a.txt"), kPointsA.size()},
                    {home.data("points/b.txt"), home.data("utm/b.txt"), kPointsB.size()}});

    for (const auto& [file, points] : {std::pair{"a.txt", &kPointsA}, std::pair{"b.txt", &kPointsB}}) {
        SCOPED_TRACE(file);
        const auto ours = numberPairs(readFile(home.userData() / "utm" / file));
        std::vector<lmtest::Triple> input;
        for (const Point& p : *points) input.push_back({p.lon, p.lat, 0.0});
        const auto theirs = lmtest::ProjOracle::run("+proj=utm +zone=32 +ellps=WGS84", input);
        ASSERT_TRUE(theirs.has_value());
        ASSERT_EQ(ours.size(), points->size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            // The easting carries the zone as millions.
            EXPECT_NEAR(ours[i].first - 32e6, (*theirs)[i][0], 0.001) << "point " << i;
            EXPECT_NEAR(ours[i].second, (*theirs)[i][1], 0.001) << "point " << i;
        }
    }

    // The second batch: UTM to UTM into KML targets. KML holds WGS 84 positions, and nobody is
    // there to be asked, so the target side becomes geographic WGS 84 as after a Yes.
    if (::access(kOgrinfo, X_OK) != 0) GTEST_SKIP() << "GDAL's ogrinfo is not installed (gdal-bin); the KML batch is not run";
    home.saveSettings("utm2kml.kna", "UTM to KML", [](kv::mainwin::DTAKOORDTRANS& w) {
        w.GRUNDEINSTELLUNG("00080001000300100000F00080001000300100000F", 0, true);
        ASSERT_EQ(w.ODCCOMKOORDZ.value(), 3);
        w._LTEXTZIEL = false;
        w._LKMLZIEL = true;
    });
    fs::create_directories(home.userData() / "kml");
    home.dropControlFile(
        "$CONFIG = utm2kml.kna\r\n"
        "$INPUT = $USERPATH/utm/*.txt\r\n"
        "$OUTPUT = $USERPATH/kml/*.kml\r\n"
        "$RUN\r\n"
        "$APPCLOSE\r\n");

    expectUnattendedEnd(home.start());

    EXPECT_FALSE(fs::exists(home.userDirectory() / "kartovia.$$$"));
    EXPECT_EQ(names(home.userData() / "kml"), (std::set<std::string>{"a.kml", "b.kml"}));
    expectProtocol(readFile(home.userData() / "protokol.dat"),
                   {{home.data("utm/a.txt"), home.data("kml/a.kml"), kPointsA.size()},
                    {home.data("utm/b.txt"), home.data("kml/b.kml"), kPointsB.size()}});
    const std::regex point(R"(POINT(?: Z)? \(([-0-9.eE+]+) ([-0-9.eE+]+))");
    for (const auto& [file, points] : {std::pair{"a.kml", &kPointsA}, std::pair{"b.kml", &kPointsB}}) {
        SCOPED_TRACE(file);
        const lmtest::RunResult read = lmtest::run({kOgrinfo, "-ro", "-al", "-q", home.data(std::string("kml/") + file)});
        ASSERT_EQ(read.status, 0) << read.err;
        std::vector<Point> found;
        for (auto it = std::sregex_iterator(read.out.begin(), read.out.end(), point); it != std::sregex_iterator(); ++it)
            found.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
        ASSERT_EQ(found.size(), points->size()) << read.out;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].lon, (*points)[i].lon, 1e-8) << "point " << i;
            EXPECT_NEAR(found[i].lat, (*points)[i].lat, 1e-8) << "point " << i;
        }
    }
}

}  // namespace
