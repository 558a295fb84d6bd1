// kartovia: converts coordinates between the coordinate systems of the whole world.

#include "kartovia/shell/program_main.h"

int main(int argc, char** argv) { return kv::shell::runProgram(argc, argv); }
