#pragma once
// Program-wide flags that several subsystems read and the shell's decisions depend on.

namespace kv::shell {

struct ProgramFlags {
    // A batch control file is being worked through: no closing or file-run questions, and the
    // status bar shows the batch mode.
    bool batchActive = false;
};

ProgramFlags& programFlags();

}  // namespace kv::shell
