#pragma once
// The program's start (APP:START): directories and user INI file, run-time settings, library
// settings, then the windows, which the host provides (the shell window, the main window, the
// reopened tool windows and the event loop).

#include <chrono>
#include <string>

#include "kartovia/shell/directories.h"

namespace kv::shell {

// What the start-up hands over to the window layer once the directories are ready.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    // Lets the pending window events through once (after a failed start, before quitting).
    virtual void processPendingEvents() {}
    // Creates and shows the shell and the main window, reopens the tool windows and runs the
    // event loop until the shell has closed. Returns the process's exit status.
    virtual int runWindows(const Directories& directories) = 0;
};

// Exit status of a start whose directories or INI file could not be prepared.
inline constexpr int kExitStartupFailed = 1;
// Exit status of a program that a batch control file's $APPCLOSE ended after something went
// wrong in it (its summary is the one with errors).
inline constexpr int kExitBatchWithErrors = 2;

// Process-wide run-time settings: deleted dBase records hidden, dBase texts in the OEM code page,
// numbers with "." whatever the locale (LC_NUMERIC stays "C").
void applyRuntimeSettings();

// The library settings: setmultithreading(0), setstaticuse(1), setstringallocate(1).
void applyLibrarySettings();

// Dates and times as the program shows them: day.month.year with four digits, 24-hour time.
std::string programDateText(std::chrono::year_month_day date);
std::string programTimeText(std::chrono::hh_mm_ss<std::chrono::seconds> time);
// Today's date and the time now, local.
std::string todayText();
std::string nowText();

class APP {
public:
    APP(StartupContext context, StartupHost& host) : context_(std::move(context)), host_(host) {}

    // Runs the start-up and the windows. A failed GETPFADE (its message already shown) ends
    // with kExitStartupFailed before any window exists.
    int START();

    const Directories& directories() const { return directories_; }

private:
    StartupContext context_;
    StartupHost& host_;
    Directories directories_;
};

}  // namespace kv::shell
