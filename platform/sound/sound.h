#pragma once
// The program's beeps.

#include <functional>

namespace platform {

// Plays the desktop's alert sound for a beep kind (0, 16 hand, 32 question, 48 exclamation,
// 64 asterisk; the desktop has one alert sound for all). Returns false when no sound could be
// played (no window system running).
bool MessageBeep(unsigned kind);

// The speaker tone: frequency in Hz, duration in eighteenths of a second. Rings the terminal bell
// of the controlling terminal when there is one; nothing otherwise.
void Tone(int frequency, int duration);

// Replaces what MessageBeep does (tests observe beeps this way). Returns the previous handler;
// an empty handler restores the desktop sound.
using BeepHandler = std::function<bool(unsigned kind)>;
BeepHandler setBeepHandler(BeepHandler handler);

}  // namespace platform
