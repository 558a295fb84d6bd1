/*
 * Holds the one pump the whole program shares, idle until another is installed, and the default
 * timed wait.
 */
#include "platform/ui/eventPump.h"

#include <thread>

namespace platform::ui {

namespace {

class IdlePump final : public EventPump {
 public:
  void processPendingEvents() override {}
  void processEventsFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

IdlePump gIdlePump;
EventPump* gPump = &gIdlePump;

}  // namespace

void EventPump::processEventsFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // Events are handled before the clock is checked, so a zero or negative duration still gets one
  // pass.
  for (;;) {
    processPendingEvents();
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(5)));
  }
}

EventPump& eventPump() { return *gPump; }

EventPump* setEventPump(EventPump* pump) {
  // Null stands for the idle pump, so handing the result back later restores that state.
  EventPump* previous = gPump == &gIdlePump ? nullptr : gPump;
  gPump = pump != nullptr ? pump : &gIdlePump;
  return previous;
}

}  // namespace platform::ui
