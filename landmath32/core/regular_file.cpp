/*
 * Opens a path for reading and checks the type on the open descriptor, so the file tested is the
 * file handed out.
 */
#include "core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lm {

int openRegularFile(const char* path, std::uint64_t* size)
{
    if (path == nullptr || *path == '\0')
        return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st{};
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode serves the open alone and is cleared again here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

std::FILE* openRegularStream(const char* path)
{
    const int fd = openRegularFile(path);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    // fdopen takes over the descriptor only on success.
    if (!f)
        ::close(fd);
    return f;
}

}  // namespace lm
