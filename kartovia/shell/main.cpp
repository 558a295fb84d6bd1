// kartovia: converts coordinates between the coordinate systems of the whole world.

#include "kartovia/shell/program_main.h"
#include "kartovia/shell/program_windows.h"

int main(int argc, char** argv) {
    kv::shell::ProgramHooks hooks;
    kv::shell::installProgramWindows(hooks);
    return kv::shell::runProgram(argc, argv, hooks);
}
