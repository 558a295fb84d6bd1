#pragma once
// A shell window for the window tests: a start on a temporary user directory with the shipped
// language files, options that keep it fast and record what it does outside itself (waits, the
// addresses it opens, the quit).

#include <QUrl>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kartovia/shell/shell_window.h"
#include "shell_test_support.h"
#include "windowTesting.h"

namespace shelltest {

struct ShellDirs {
    TempDir tmp;
    kv::shell::Directories d;
    ShellDirs() {
        d.programDirectory = tmp / "bin/";
        d.programDataDirectory = resources();
        d.userDirectory = tmp / "user/";
        d.userDataDirectory = tmp / "user/UserData/";
        d.iniDirectory = d.userDirectory;
        std::filesystem::create_directories(d.userDataDirectory);
    }
    std::string ini() const { return d.userIniFile(); }
    // A Config section written before the start (CR LF, as the program writes it).
    void config(const std::string& lines) const { writeFile(ini(), "[Config]\r\n" + lines); }
};

struct ObservedShell {
    std::vector<std::chrono::milliseconds> waits;
    std::vector<QUrl> opened;
    int quits = 0;
    std::unique_ptr<kv::shell::WINSHELL> w;

    // Starts the shell; shown, it waits until its background is painted.
    explicit ObservedShell(const ShellDirs& dirs, bool show = true) {
        kv::shell::ShellOptions o;
        o.wait = [this](std::chrono::milliseconds d) { waits.push_back(d); };
        o.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        o.quit = [this] { ++quits; };
        w = std::make_unique<kv::shell::WINSHELL>(dirs.d, o);
        if (show) {
            w->SHOW();
            kvtest::settleUntil([&] { return !w->surface().isNull(); });
        }
    }
    kv::shell::WINSHELL* operator->() { return w.get(); }
    kv::shell::WINSHELL& operator*() { return *w; }
};

}  // namespace shelltest
