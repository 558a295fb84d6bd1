#pragma once
// The program's one factory of tool windows: a registry key ("KOORDSYS", "GPS", "FRAKTALE", ...)
// and the creator that makes that window. Every opening of a tool window goes through it: the
// shell's window commands and their start-up reopening (FENSTEROEFFNEN), the main window's
// buttons and file-view commands ("DATEIKONF", "SHAPEQUELL", "SHAPEZIEL", "FRAKTALE"), the GPS
// window's position plot ("GPSPOS").
//
// Each tool window's subsystem registers its creator once at program start, before the shell
// opens any window (in the program's main, ahead of runProgram):
//
//     kv::shell::toolWindowFactory().registerCreator(
//         "FRAKTALE", [](std::string_view) { return kv::views::openFractalWindow(); });
//
// A creator makes the window without owner and shows it; the window registers itself in the
// shell's child-window registry under its key (and checks its menu item) in its INIT, removes
// itself when it closes and deletes itself then: the factory keeps nothing. The argument is a
// text that a few windows take (the shape previews: the file to show); "" when none is given.
// A key without a creator opens nothing.
//
// No Qt here: creators are plain functions; the factory and its toggle are tested without windows.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "kartovia/shell/child_windows.h"

namespace kv::shell {

class ToolWindowFactory {
public:
    // Makes and shows the window; returns it (null when it could not be made).
    using Creator = std::function<ToolWindow*(std::string_view argument)>;

    // Registers (or replaces) the key's creator; an empty creator removes it.
    void registerCreator(std::string key, Creator creator);
    bool hasCreator(std::string_view key) const;

    // The key's new window, made and shown; null (and nothing made) for a key without creator.
    ToolWindow* open(std::string_view key, std::string_view argument = {}) const;

    // The window menu's toggle: the window registered under the key is sent BUTBEENDEN (it
    // closes and removes itself); without one a new window is opened. Returns the new window,
    // null when one was closed or nothing could be opened.
    ToolWindow* toggle(std::string_view key, const ChildWindowRegistry& registry) const;

private:
    std::map<std::string, Creator, std::less<>> creators_;
};

// The program's factory.
ToolWindowFactory& toolWindowFactory();

}  // namespace kv::shell
