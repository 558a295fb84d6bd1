// Fatal report: the one message the library shows, for a data file it cannot use while
// loading. The process ends afterwards.
#pragma once

#include "frame/libtext.h"

namespace lm {

// Silent mode: the system log (ident "LANDMATH32 14.06"); otherwise standard error.
// Then exit(exitCode), which runs the library's detach.
[[noreturn]] void fatalReport(const LibText& text, int exitCode);

// The system-log report of silent mode.
void eventLogReport(const LibText& text);

}  // namespace lm
