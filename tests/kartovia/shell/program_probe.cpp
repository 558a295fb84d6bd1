// The program's entry with scripted dialogs: runs the real start-up and prints every message box
// it was asked to show, one line each, so that a test in another process can count them, then the
// run-time version word that the graphics library's start-up set.

#include <cstdio>

#include "kartovia/graphics/core/graphicsFunctions.h"
#include "kartovia/shell/program_main.h"
#include "platform/ui/userDialogs.h"

int main(int argc, char** argv) {
    platform::ui::ScriptedUserDialogs dialogs;
    kv::shell::ProgramHooks hooks;
    hooks.dialogs = &dialogs;
    const int status = kv::shell::runProgram(argc, argv, hooks);
    for (const auto& box : dialogs.messageBoxes())
        std::printf("box type=%u caption=%s text=%s\n", box.type, box.caption.c_str(), box.text.c_str());
    std::printf("run-time version=%u\n", static_cast<unsigned>(kv::runtimeVersionWord()));
    return status;
}
