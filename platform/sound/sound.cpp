#include "platform/sound/sound.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace platform {
namespace {

std::mutex gMutex;
BeepHandler gHandler;

}  // namespace

bool MessageBeep(unsigned kind) {
    BeepHandler h;
    {
        std::lock_guard lock(gMutex);
        h = gHandler;
    }
    if (h) return h(kind);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QApplication::beep();
    return true;
}

void Tone(int /*frequency*/, int /*duration*/) {
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t w = ::write(fd, "\a", 1);
    ::close(fd);
}

BeepHandler setBeepHandler(BeepHandler handler) {
    std::lock_guard lock(gMutex);
    BeepHandler old = std::move(gHandler);
    gHandler = std::move(handler);
    return old;
}

}  // namespace platform
