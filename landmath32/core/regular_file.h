// Opening a named file for reading that must be a regular file. The file is opened
// without blocking, so a FIFO without a writer or a device cannot hold the caller, and
// refused when it is anything but a regular file (a folder, a FIFO, a device).
#pragma once

#include <cstdint>
#include <cstdio>

namespace lm {

// A descriptor open for reading (close-on-exec), or -1 when the file is missing, not
// readable or not a regular file. `size` receives the file's size when given.
int openRegularFile(const char* path, std::uint64_t* size = nullptr);

// The same as a binary stream, or nullptr.
std::FILE* openRegularStream(const char* path);

}  // namespace lm
