/*
 * Counts calls in the shared state; once 100 have been counted, the next one runs the installed
 * dispatcher and restarts the count.
 */
#include "frame/pump.h"

#include "frame/state.h"

namespace lm {
namespace {
EventDispatcher g_dispatcher = nullptr;
}

void setEventDispatcher(EventDispatcher dispatcher) { g_dispatcher = dispatcher; }

void pumpEvents()
{
    LibraryState& s = state();
    if (s.pumpCounter < 100) {
        ++s.pumpCounter;
        return;
    }
    if (g_dispatcher)
        g_dispatcher();
    s.pumpCounter = 0;
}

}  // namespace lm
