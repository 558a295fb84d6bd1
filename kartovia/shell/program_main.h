#pragma once
// The program's entry: the application object, the Qt services (event pump, message boxes and
// file dialogs), the start-up (APP:START) and the event loop until the shell has closed.

namespace platform::ui {
class UserDialogs;
}

namespace kv::shell {

struct ProgramHooks {
    // Dialogs to use instead of the Qt ones (a test's scripted answers); not owned.
    platform::ui::UserDialogs* dialogs = nullptr;
};

// Runs the program; returns the process's exit status (1 after a failed start).
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});

}  // namespace kv::shell
