/*
 * Writes one message to the system log or to standard error, as the silent flag says, then ends
 * the process.
 */
#include "frame/fatal.h"

#include "frame/state.h"

#include <cstdio>
#include <cstdlib>
#include <syslog.h>

namespace lm {

void eventLogReport(const LibText& text)
{
    openlog("LANDMATH32 14.06", LOG_PID, LOG_USER);
    // The fixed format keeps percent signs in the text from being read as conversions.
    syslog(LOG_ERR, "%s", text.c_str());
    closelog();
}

void fatalReport(const LibText& text, int exitCode)
{
    if (state().silent) {
        eventLogReport(text);
    } else {
        std::fputs(text.c_str(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    std::exit(exitCode);
}

}  // namespace lm
