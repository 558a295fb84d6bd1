// The library's event pump for long loops (NTv2 conversion, parameter estimation,
// elevation conversion): counts units of work and lets the host dispatch its pending
// events on every 101st call while seteventloop(1) is in force.
#pragma once

#include <cstdint>

namespace lm {

using EventDispatcher = void (*)();

// Installs the host's dispatcher (nullptr: dispatching does nothing).
void setEventDispatcher(EventDispatcher dispatcher);

// Callers call it once per unit of work, only while the event pump is on.
void pumpEvents();

}  // namespace lm
