#pragma once
// The program's entry: the application object, the Qt services (event pump, message boxes and
// file dialogs), the start-up (APP:START) and the event loop until the shell has closed.

namespace platform::ui {
class UserDialogs;
}

#include <functional>

namespace kv::shell {

class ShellDialogs;
class WINSHELL;

struct ProgramHooks {
    // Dialogs to use instead of the Qt ones (a test's scripted answers); not owned.
    platform::ui::UserDialogs* dialogs = nullptr;
    // The shell's modal dialogs instead of their Qt views; not owned.
    ShellDialogs* shellDialogs = nullptr;
    // Start-up step 5: makes and shows the main window in the shown shell and hands it to the
    // shell (its own subsystem; none: the shell runs alone).
    std::function<void(WINSHELL&)> openMainWindow;
};

// Runs the program; returns the process's exit status (1 after a failed start).
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});

}  // namespace kv::shell
