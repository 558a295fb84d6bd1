// The library lock: a recursive mutex that every export except setmultithreading takes
// while locking is on.
#pragma once

#include <mutex>

namespace lm {

std::recursive_mutex& libraryLock();

// Scoped guard of an export. It remembers whether it locked, so switching the locking
// flag during a call cannot unbalance the mutex.
class ExportGuard {
public:
    ExportGuard();
    ~ExportGuard();
    ExportGuard(const ExportGuard&) = delete;
    ExportGuard& operator=(const ExportGuard&) = delete;

private:
    bool locked_;
};

}  // namespace lm
