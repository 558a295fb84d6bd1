// PROGRESSBAR: the platform's progress bar with the graphics library's additions. The bar shows a
// value as a percentage of a maximum; a shared timer sets a flag that TIMEOK reports once per tick,
// so that a caller can tie its updates to the timer period.
//
// The state is process-wide, shared by every bar: one maximum, one timer (a QTimer on the thread
// that called SETMAX, ticking while that thread handles its events) and one flag.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include "platform/ui/bars.h"

#include <optional>

class QTimer;

namespace kv {

// The progress state shared by all bars.
struct PROGRESSSTATE {
  DWORD PROGRESSINTERVAL = 0;    // period of the timer in milliseconds, set by SETMAX
  double PROGRESSMAXIMUM = 100;  // the value that UPDATE shows as 100 %
  WORD PROGRESSTIMERID = 0;      // the running timer; 0 when none runs
  bool PROGRESSTIMEOK = true;    // set by every tick, cleared when TIMEOK reports it
};
const PROGRESSSTATE& progressState();
// The shared timer while one runs, else null.
const QTimer* progressTimer();

// The timer procedure: a tick.
void TIMERPROGRESS();

class PROGRESSBAR : public platform::ui::ProgressBar {
 public:
  using platform::ui::ProgressBar::ProgressBar;

  // The maximum (a number that is 0 or not finite counts as 100, as a missing one) and the timer
  // period (25 ms when missing; below 10 ms the timer ticks every 10 ms). Starts the timer when
  // none runs; a running timer keeps its period.
  PROGRESSBAR& SETMAX(std::optional<double> maximum = std::nullopt, std::optional<double> interval = std::nullopt);
  // Range 0 to 100, position 0.
  PROGRESSBAR& START();
  // Shows the value as a whole percentage of the maximum, kept within 0 to 100.
  PROGRESSBAR& UPDATE(double value);
  // True, once, after each tick (and before the first); false otherwise.
  bool TIMEOK();
  // Stops the timer, shows 100 % and clears the flag.
  PROGRESSBAR& FINISH();
  // Hides the bar and stops the timer. The bar itself is deleted by its owner window.
  PROGRESSBAR& DESTROY();

  // The platform bar's members the additions use.
  void RANGE(int lowest, int highest) { setPositionRange(lowest, highest); }
  void POSITION(int position) { setPosition(position); }
  int OLDPOSITION() const { return position(); }
};

}  // namespace kv
