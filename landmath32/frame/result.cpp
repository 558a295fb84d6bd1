#include "frame/result.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace lm {
namespace {

// Fallback when the kernel refuses process_vm_writev on ourselves: every byte of the
// range must lie in a writable mapping of /proc/self/maps.
bool writableByMaps(std::uintptr_t begin, std::uintptr_t end)
{
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return false;
    char line[512];
    std::uintptr_t covered = begin;
    while (covered < end && std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &lo, &hi, perms) != 3)
            continue;
        if (lo <= covered && covered < hi) {
            if (perms[1] != 'w')
                break;
            covered = hi;
        }
    }
    std::fclose(maps);
    return covered >= end;
}

}  // namespace

bool isWritable(void* p, std::size_t n)
{
    if (p == nullptr)
        return false;
    if (n == 0)
        return true;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    if (begin + n < begin)
        return false;
    // The kernel checks the page protections for us: read the bytes, then write them
    // back unchanged; either fails with EFAULT on memory we may not read or write.
    std::vector<char> copy(n);
    iovec local{copy.data(), n};
    iovec remote{p, n};
    const pid_t self = getpid();
    errno = 0;
    ssize_t got = process_vm_readv(self, &local, 1, &remote, 1, 0);
    if (got < 0 && (errno == ENOSYS || errno == EPERM))
        return writableByMaps(begin, begin + n);
    if (got != static_cast<ssize_t>(n))
        return false;
    got = process_vm_writev(self, &local, 1, &remote, 1, 0);
    if (got < 0 && (errno == ENOSYS || errno == EPERM))
        return writableByMaps(begin, begin + n);
    return got == static_cast<ssize_t>(n);
}

bool copyToCallerBuffer(const LibText& text, char* buffer)
{
    const std::size_t n = static_cast<std::size_t>(text.length()) + 1;
    if (!isWritable(buffer, n)) {
        setErrorDetail(static_cast<std::int32_t>(n));
        setLibError(103);
        return false;
    }
    std::memcpy(buffer, text.c_str(), n);
    return true;
}

bool returnText(const LibText& text, Slot slot, char** out)
{
    LibraryState& s = state();
    const std::size_t n = static_cast<std::size_t>(text.length()) + 1;
    if (out == nullptr) {
        // A caller without a result pointer gets the error of an unusable buffer.
        setErrorDetail(static_cast<std::int32_t>(n));
        setLibError(103);
        return false;
    }
    if (!s.stringAllocate)
        return copyToCallerBuffer(text, *out);
    char*& copy = s.slots[static_cast<int>(slot)];
    std::free(copy);
    copy = static_cast<char*>(std::malloc(n));
    if (copy == nullptr) {
        setLibError(18);
        return false;
    }
    std::memcpy(copy, text.c_str(), n);
    *out = copy;
    return true;
}

}  // namespace lm
