#include "frame/lock.h"

#include "frame/state.h"

namespace lm {

std::recursive_mutex& libraryLock()
{
    // Never destroyed, so exports called during process exit still find it.
    static std::recursive_mutex* const lock = new std::recursive_mutex;
    return *lock;
}

}  // namespace lm
