#pragma once
// Letting pending window events through in the middle of long work. The models call
// processPendingEvents(); the window layer installs the real processing (Qt's event loop), tests
// may install a counter, and without either nothing happens.

#include <functional>

namespace kv::shell {

using PendingEventsProcessor = std::function<void()>;

// Installs the processor; an empty one removes it. Returns the previous one.
PendingEventsProcessor setPendingEventsProcessor(PendingEventsProcessor processor);

// Processes the pending events once.
void processPendingEvents();

}  // namespace kv::shell
