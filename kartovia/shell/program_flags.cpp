#include "kartovia/shell/program_flags.h"

namespace kv::shell {

ProgramFlags& programFlags() {
    static ProgramFlags flags;
    return flags;
}

}  // namespace kv::shell
