#pragma once
// Facts about the machine and the user.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The login name of the user running the program; nothing when it cannot be found.
std::optional<std::string> userName();

struct MemoryStatus {
    std::uint32_t load = 0;        // percent of physical memory in use
    std::uint64_t totalPhys = 0;   // bytes
    std::uint64_t availPhys = 0;   // bytes available for new allocations
};
// The physical memory figures; nothing when the system does not report them.
std::optional<MemoryStatus> memoryStatus();

// The run time's memory figure: the available physical memory in KiB, for any kind.
double Memory(int kind);

// The folders in which programs are installed, each ending with "/": /usr/bin/,
// /usr/local/bin/, /opt/ and ~/.local/bin/, in this order, those that exist.
std::vector<std::string> programFolders();

}  // namespace platform
