// The program's entry with scripted dialogs: runs the real start-up and prints every message box
// it was asked to show, one line each, so that a test in another process can count them.

#include <cstdio>

#include "kartovia/shell/program_main.h"
#include "platform/ui/userDialogs.h"

int main(int argc, char** argv) {
    platform::ui::ScriptedUserDialogs dialogs;
    const int status = kv::shell::runProgram(argc, argv, {&dialogs});
    for (const auto& box : dialogs.messageBoxes())
        std::printf("box type=%u caption=%s text=%s\n", box.type, box.caption.c_str(), box.text.c_str());
    return status;
}
