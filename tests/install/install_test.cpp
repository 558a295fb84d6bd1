// The build installed into a fresh prefix (cmake --install --prefix P --strip), checked from
// there: the library for developers (SONAME and its links, the catalogue beside it, header,
// pkg-config file, CMake package, the example built both ways and run), the program for the
// desktop (started from P on a fresh home, it finds its language files, help and catalogue in
// P; the desktop entry and the AppStream file pass their validators). Nothing installed names
// a folder of the source or build tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kvinstall.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = fs::canonical(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The environment of this process with some variables set ("NAME=value") or removed ("NAME").
class Environment {
public:
    Environment() {
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const auto eq = entry.find('=');
            if (eq != std::string::npos) vars_[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    Environment& set(const std::string& name, const std::string& value) {
        vars_[name] = value;
        return *this;
    }
    Environment& unset(const std::string& name) {
        vars_.erase(name);
        return *this;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& [name, value] : vars_) out.push_back(name + "=" + value);
        return out;
    }

private:
    std::map<std::string, std::string> vars_;
};

struct Result {
    int status = -1;  // exit status; -1 when it did not start or did not exit normally
    std::string out;
    std::string err;
};

// A started program (looked up on PATH, no shell), its output going to files in `folder`.
class Child {
public:
    Child(const std::vector<std::string>& argv, const Environment& env, const fs::path& folder,
          const fs::path& cwd = {})
        : outPath_(folder / ("out-" + std::to_string(++count_))), errPath_(folder / ("err-" + std::to_string(count_))) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const std::vector<std::string> entries = env.entries();
        std::vector<char*> envp;
        for (const auto& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { finish(0s); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0) return true;
        exited(status);
        return false;
    }
    // Waits up to `limit` for the end, then ends the program (SIGTERM, then SIGKILL).
    Result finish(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
        for (int signal : {SIGTERM, SIGKILL}) {
            if (!running()) break;
            ::kill(pid_, signal);
            const auto grace = std::chrono::steady_clock::now() + 5s;
            while (running() && std::chrono::steady_clock::now() < grace) std::this_thread::sleep_for(20ms);
        }
        result_.out = readFile(outPath_);
        result_.err = readFile(errPath_);
        return result_;
    }
    std::string err() const { return readFile(errPath_); }

private:
    void exited(int status) {
        result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }

    static inline int count_ = 0;
    fs::path outPath_, errPath_;
    pid_t pid_ = -1;
    Result result_;
};

Result run(const std::vector<std::string>& argv, const Environment& env, const fs::path& folder,
           const fs::path& cwd = {}) {
    Child child(argv, env, folder, cwd);
    return child.finish(300s);
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
}

std::vector<std::string> words(const std::string& text) {
    std::stringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The lines of `readelf -d` naming one tag ("SONAME", "NEEDED", "RUNPATH", "RPATH"): the value
// in brackets.
std::vector<std::string> dynamicEntries(const std::string& readelf, const std::string& tag) {
    std::vector<std::string> values;
    std::stringstream lines(readelf);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(" + tag + ")") == std::string::npos) continue;
        const auto open = line.find('['), close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && close > open)
            values.push_back(line.substr(open + 1, close - open - 1));
    }
    return values;
}

// Width and height of a PNG file from its header, 0 x 0 when it is none.
std::pair<unsigned, unsigned> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Every install starts in a fresh prefix.
class Install : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {KARTOVIA_INSTALL_BINDIR, KARTOVIA_INSTALL_LIBDIR, KARTOVIA_INSTALL_INCLUDEDIR,
                                KARTOVIA_INSTALL_DATADIR})
            if (fs::path(dir).is_absolute()) GTEST_SKIP() << "configured with an absolute install folder: " << dir;
        ASSERT_FALSE(tmp_.path().empty());
        prefix_ = tmp_.path() / "prefix";
        const Result r = run({KARTOVIA_CMAKE, "--install", KARTOVIA_BINARY_DIR, "--prefix", prefix_.string(), "--strip"},
                             Environment().unset("DESTDIR"), tmp_.path());
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }

    fs::path bin() const { return prefix_ / KARTOVIA_INSTALL_BINDIR; }
    fs::path lib() const { return prefix_ / KARTOVIA_INSTALL_LIBDIR; }
    fs::path include() const { return prefix_ / KARTOVIA_INSTALL_INCLUDEDIR; }
    fs::path data() const { return prefix_ / KARTOVIA_INSTALL_DATADIR; }

    std::string readelf(const fs::path& file) {
        const Result r = run({"readelf", "-d", "-W", file.string()}, Environment().set("LC_ALL", "C"), tmp_.path());
        EXPECT_EQ(r.status, 0) << file << r.err;
        return r.out;
    }

    TempDir tmp_;
    fs::path prefix_;
};

TEST_F(Install, TheLibraryCarriesItsSonameWithTheLinksAndTheCatalogueBesideIt) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lib() / "liblandmath32.so.14.6")));
    ASSERT_TRUE(fs::is_symlink(lib() / "liblandmath32.so.14"));
    EXPECT_EQ(fs::read_symlink(lib() / "liblandmath32.so.14"), "liblandmath32.so.14.6");
    ASSERT_TRUE(fs::is_symlink(lib() / "liblandmath32.so"));
    EXPECT_EQ(fs::read_symlink(lib() / "liblandmath32.so"), "liblandmath32.so.14");
    EXPECT_EQ(readFile(lib() / "LandmathBn.bin"), readFile(fs::path(KARTOVIA_BINARY_DIR) / "lib/LandmathBn.bin"));
    EXPECT_EQ(readFile(include() / "landmath32.h"),
              readFile(fs::path(KARTOVIA_SOURCE_DIR) / "landmath32/include/landmath32.h"));

    const std::string library = readelf(lib() / "liblandmath32.so.14.6");
    EXPECT_EQ(dynamicEntries(library, "SONAME"), std::vector<std::string>{"liblandmath32.so.14"}) << library;
    EXPECT_TRUE(dynamicEntries(library, "RUNPATH").empty()) << library;
    EXPECT_TRUE(dynamicEntries(library, "RPATH").empty()) << library;

    // The program loads the library by its SONAME.
    const std::string program = readelf(bin() / "kartovia");
    const auto needed = dynamicEntries(program, "NEEDED");
    EXPECT_NE(std::find(needed.begin(), needed.end(), "liblandmath32.so.14"), needed.end()) << program;
    EXPECT_EQ(std::find(needed.begin(), needed.end(), "liblandmath32.so"), needed.end()) << program;
}

TEST_F(Install, NothingInstalledNamesTheSourceOrTheBuildTree) {
    const std::vector<std::string> trees = {fs::canonical(KARTOVIA_SOURCE_DIR).string(),
                                            fs::canonical(KARTOVIA_BINARY_DIR).string()};
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(prefix_)) {
        if (entry.is_symlink()) {
            EXPECT_TRUE(fs::read_symlink(entry.path()).is_relative()) << entry.path();
            continue;
        }
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = readFile(entry.path());
        for (const auto& tree : trees) EXPECT_EQ(bytes.find(tree), std::string::npos) << entry.path() << " names " << tree;
    }
    EXPECT_GT(files, 10u);
}

TEST_F(Install, InstallsIntoTwoPrefixesAtOnceEachNameTheirOwn) {
    // Installs from one build tree run side by side (the tests do so too); each pkg-config file
    // must name the prefix it was installed into.
    std::vector<fs::path> prefixes;
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < 4; ++i) {
        prefixes.push_back(tmp_.path() / ("side" + std::to_string(i)));
        children.push_back(std::make_unique<Child>(
            std::vector<std::string>{KARTOVIA_CMAKE, "--install", KARTOVIA_BINARY_DIR, "--prefix", prefixes.back().string()},
            Environment().unset("DESTDIR"), tmp_.path()));
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Result r = children[i]->finish(300s);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string pc = readFile(prefixes[i] / KARTOVIA_INSTALL_LIBDIR / "pkgconfig/landmath32.pc");
        EXPECT_NE(pc.find("prefix=" + prefixes[i].string() + "\n"), std::string::npos) << pc;
    }
}

TEST_F(Install, TheExampleBuildsAgainstThePrefixWithPkgConfigAndWithFindPackage) {
    const fs::path example = fs::path(KARTOVIA_SOURCE_DIR) / "examples/landmath32-example.c";
    // The example built in the build tree converts its point; the installed library must give
    // the same lines.
    const Result expected =
        run({(fs::path(KARTOVIA_BINARY_DIR) / "bin/landmath32-example").string()}, Environment(), tmp_.path());
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_NE(expected.out.find("-> UTM automatic zone: E "), std::string::npos) << expected.out;
    ASSERT_EQ(expected.out.find("not converted"), std::string::npos) << expected.out;

    if (!onPath("pkg-config")) {
        ADD_FAILURE() << "pkg-config is not installed";
    } else {
        // Only the prefix's pkg-config folder, so nothing else answers for landmath32.
        Environment pc = Environment().set("PKG_CONFIG_LIBDIR", (lib() / "pkgconfig").string()).unset("PKG_CONFIG_PATH");
        const Result version = run({"pkg-config", "--modversion", "landmath32"}, pc, tmp_.path());
        EXPECT_EQ(version.out, "14.06\n") << version.err;
        const Result flags = run({"pkg-config", "--cflags", "--libs", "landmath32"}, pc, tmp_.path());
        ASSERT_EQ(flags.status, 0) << flags.err;
        const fs::path program = tmp_.path() / "example-pkgconfig";
        std::vector<std::string> compile = {KARTOVIA_C_COMPILER, "-std=c11", "-pedantic", "-Wall", "-Werror",
                                            example.string(), "-o", program.string()};
        for (const auto& w : words(flags.out)) compile.push_back(w);
        const Result built = run(compile, Environment(), tmp_.path());
        ASSERT_EQ(built.status, 0) << flags.out << built.out << built.err;
        const Result libdir = run({"pkg-config", "--variable=libdir", "landmath32"}, pc, tmp_.path());
        EXPECT_EQ(fs::path(words(libdir.out).at(0)), lib());
        const Result ran = run({program.string()}, Environment().set("LD_LIBRARY_PATH", lib().string()), tmp_.path());
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.out, expected.out);
    }

    const fs::path project = tmp_.path() / "consumer";
    writeFile(project / "CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\n"
              "project(landmath32_consumer C)\n"
              "find_package(landmath32 14 CONFIG REQUIRED)\n"
              "add_executable(example \"" + example.string() + "\")\n"
              "target_link_libraries(example PRIVATE landmath32::landmath32)\n");
    Environment cm = Environment().unset("CMAKE_PREFIX_PATH").unset("CFLAGS").unset("LDFLAGS");
    const Result configured = run({KARTOVIA_CMAKE, "-S", project.string(), "-B", (project / "build").string(), "-G",
                                   KARTOVIA_GENERATOR, "-DCMAKE_MAKE_PROGRAM=" KARTOVIA_MAKE_PROGRAM,
                                   "-DCMAKE_C_COMPILER=" KARTOVIA_C_COMPILER, "-DCMAKE_PREFIX_PATH=" + prefix_.string(),
                                   "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF"},
                                  cm, tmp_.path());
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
    const Result built = run({KARTOVIA_CMAKE, "--build", (project / "build").string()}, cm, tmp_.path());
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    // The imported target names the prefix's library: the program finds it there by itself.
    const fs::path program = project / "build/example";
    const auto runpath = dynamicEntries(readelf(program), "RUNPATH");
    ASSERT_EQ(runpath.size(), 1u);
    EXPECT_NE(runpath[0].find(lib().string()), std::string::npos) << runpath[0];
    const Result ran = run({program.string()}, Environment().unset("LD_LIBRARY_PATH"), tmp_.path());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, expected.out);
}

// Names of files opened in the watched folders, as inotify reports them.
class OpenWatch {
public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool watch(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
        if (wd < 0) return false;
        folders_[wd] = folder;
        return true;
    }
    // Reads what has arrived; returns the paths opened so far.
    const std::set<fs::path>& opened() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) opened_.insert(folders_[e->wd] / e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return opened_;
    }

private:
    int fd_;
    std::map<int, fs::path> folders_;
    std::set<fs::path> opened_;
};

std::set<fs::path> openFiles(pid_t pid) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code lec;
        const fs::path target = fs::read_symlink(fd.path(), lec);
        if (!lec) files.insert(target);
    }
    return files;
}

TEST_F(Install, TheProgramStartsFromThePrefixAndFindsItsDataThere) {
    const fs::path share = data() / "kartovia";
    const fs::path home = tmp_.path() / "home";
    const fs::path user = home / ".local/share/kartovia";
    fs::create_directories(home);
    OpenWatch watch;
    ASSERT_TRUE(watch.watch(share));
    ASSERT_TRUE(watch.watch(lib()));

    Environment env;
    env.set("HOME", home.string()).set("QT_QPA_PLATFORM", "offscreen").set("LANG", "C.UTF-8");
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "LD_LIBRARY_PATH", "LC_ALL"})
        env.unset(name);
    Child program({(bin() / "kartovia").string()}, env, tmp_.path(), home);
    ASSERT_GT(program.pid(), 0);

    const std::set<fs::path> wanted = {share / "kvx_eng.lng", share / "kvx_ger.lng", lib() / "LandmathBn.bin"};
    auto started = [&] {
        const auto& opened = watch.opened();
        for (const auto& w : wanted)
            if (!opened.count(w)) return false;
        return fs::exists(user / "kartovia.ini") && fs::exists(user / "kartovie.html") &&
               fs::exists(user / "kartovid.html") && fs::exists(user / "UserData/test1.txt");
    };
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (program.running() && !started() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(program.running()) << program.err();
    ASSERT_TRUE(started()) << program.err();
    // A moment for the shell window to settle: the program keeps running.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(program.running()) << program.err();

    // The library comes from the prefix and keeps its catalogue open there; nothing is loaded
    // from the source or build tree.
    const std::string maps = readFile("/proc/" + std::to_string(program.pid()) + "/maps");
    EXPECT_NE(maps.find((lib() / "liblandmath32.so.14.6").string()), std::string::npos) << maps;
    for (const char* tree : {KARTOVIA_SOURCE_DIR, KARTOVIA_BINARY_DIR})
        EXPECT_EQ(maps.find(fs::canonical(tree).string()), std::string::npos) << tree;
    EXPECT_EQ(openFiles(program.pid()).count(lib() / "LandmathBn.bin"), 1u);
    // The user's copies are those of the prefix.
    for (const char* page : {"kartovie.html", "kartovid.html"})
        EXPECT_EQ(readFile(user / page), readFile(share / "help" / page)) << page;
    EXPECT_EQ(readFile(user / "UserData/test1.txt"), readFile(share / "samples/test1.txt"));

    const Result r = program.finish(0s);
    EXPECT_EQ(r.err.find("LandmathBn"), std::string::npos) << r.err;
}

TEST_F(Install, TheDesktopEntryTheIconsAndTheAppStreamFileAreInPlaceAndValid) {
    const fs::path desktop = data() / "applications/kartovia.desktop";
    const fs::path metainfo = data() / "metainfo/org.example.kartovia.metainfo.xml";
    const std::string entry = readFile(desktop);
    EXPECT_NE(entry.find("\nExec=kartovia\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=kartovia\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::exists(bin() / "kartovia"));
    EXPECT_NE(readFile(metainfo).find("<launchable type=\"desktop-id\">kartovia.desktop</launchable>"),
              std::string::npos);

    const fs::path hicolor = data() / "icons/hicolor";
    EXPECT_EQ(readFile(hicolor / "scalable/apps/kartovia.svg"),
              readFile(fs::path(KARTOVIA_SOURCE_DIR) / "resources/icons/kartovia.svg"));
    EXPECT_EQ(pngSize(hicolor / "16x16/apps/kartovia.png"), std::make_pair(16u, 16u));
    EXPECT_EQ(pngSize(hicolor / "32x32/apps/kartovia.png"), std::make_pair(32u, 32u));

    const std::vector<std::pair<std::string, std::vector<std::string>>> validators = {
        {"desktop-file-validate", {"desktop-file-validate", desktop.string()}},
        {"appstreamcli", {"appstreamcli", "validate", "--no-net", "--pedantic", metainfo.string()}},
    };
    std::string missing;
    for (const auto& [tool, argv] : validators) {
        if (!onPath(tool)) {
            missing += " " + tool;
            continue;
        }
        const Result r = run(argv, Environment().set("LC_ALL", "C"), tmp_.path());
        EXPECT_EQ(r.status, 0) << tool << ":\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("error"), std::string::npos) << tool << ":\n" << r.out;
    }
    if (!missing.empty()) GTEST_SKIP() << "not installed (see scripts/debian-packages):" << missing;
}

}  // namespace
