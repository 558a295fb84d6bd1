#include "kartovia/shell/pending_events.h"

#include <utility>

namespace kv::shell {
namespace {
PendingEventsProcessor& processor() {
    static PendingEventsProcessor p;
    return p;
}
}  // namespace

PendingEventsProcessor setPendingEventsProcessor(PendingEventsProcessor p) {
    return std::exchange(processor(), std::move(p));
}

void processPendingEvents() {
    // A copy: the processor may replace itself while it runs.
    if (auto p = processor()) p();
}

}  // namespace kv::shell
