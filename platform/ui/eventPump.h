// Letting pending events through while long work runs on the window thread.
//
// File runs, batch runs and waits call processPendingEvents() between steps so that the windows
// stay responsive and a run notices the user's abort. Models call it through this interface and
// run without Qt: until the program installs the Qt pump (installQtServices(), qtServices.h) the
// process-wide pump does nothing, and tests may install a pump of their own.
#pragma once

#include <chrono>

namespace platform::ui {

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Handles the events that are waiting now and returns.
  virtual void processPendingEvents() = 0;
  // Keeps handling events for the given time, sleeping while none are waiting.
  virtual void processEventsFor(std::chrono::milliseconds duration);
};

// The process-wide pump: the one installed last, or a pump that does nothing.
EventPump& eventPump();
// Installs a pump (not owned; it must outlive its use); null goes back to the pump that does
// nothing. Returns the pump installed before.
EventPump* setEventPump(EventPump* pump);

// Shorthand for eventPump().processPendingEvents().
inline void processPendingEvents() { eventPump().processPendingEvents(); }

}  // namespace platform::ui
