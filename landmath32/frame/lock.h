// The library lock: a recursive mutex that every export except setmultithreading takes
// while locking is on.
#pragma once

#include "frame/state.h"

#include <mutex>

namespace lm {

std::recursive_mutex& libraryLock();

// Scoped guard of an export. It remembers whether it locked, so switching the locking
// flag during a call cannot unbalance the mutex. Inline: every export passes it.
class ExportGuard {
public:
    ExportGuard() : locked_(state().locking)
    {
        if (locked_)
            libraryLock().lock();
    }
    ~ExportGuard()
    {
        if (locked_)
            libraryLock().unlock();
    }
    ExportGuard(const ExportGuard&) = delete;
    ExportGuard& operator=(const ExportGuard&) = delete;

private:
    bool locked_;
};

}  // namespace lm
