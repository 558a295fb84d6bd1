// Plain functions of the graphics class library.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include <string_view>

namespace kv {

// The colour value of three numbers' low bytes: a COLORREF of (red, green, blue), a 32-bit DIB
// pixel of (blue, green, red).
LONG GRGB(double a, double b, double c);

// The whole part of a number, truncated toward zero.
double GINTEG(double x);

// Quadrant-correct arc tangent of y / x in [-pi, pi): GATAN2(0, -1) is -pi.
double GATAN2(double y, double x);

// Arc sine; x = 1 and x = -1 give exactly pi/2 and -pi/2.
double GASIN(double x);

// The library's one conversion of real numbers to whole pixels: to the nearest integer, halves
// away from zero, limited to +-2^28 (NaN gives 0) so that sums of pixel values cannot overflow.
LONG toPixel(double value);
// Numbers stored in 16- and 32-bit unsigned fields: converted like pixels, then their low bits.
inline WORD toWord(double value) { return static_cast<WORD>(static_cast<DWORD>(toPixel(value))); }
inline DWORD toDword(double value) { return static_cast<DWORD>(toPixel(value)); }

// The graphics library's version number.
double GETGRAPHICSVERSION();

// Sets the run-time version word from the platform's version text and returns it.
WORD GETRUNTIMEVERSION();
// The same for a given version text: 20, 25, 26, 27 or 28 for the first of "2.0", "2.5", "2.6",
// "2.7", "2.8" it contains, else 27.
WORD GETRUNTIMEVERSION(std::string_view versionText);
// The run-time version word's initialiser (0 until GETRUNTIMEVERSION has run).
void INITRUNTIMEVERSION();
WORD runtimeVersionWord();
// The version text of the run time the program runs on.
std::string runtimeVersionText();

// Width and height of the virtual screen when more than one monitor is attached, else of the
// screen; 0 without a GUI application. One implementation (platform/ui/screen.h) serves these and
// the utility library's functions of the same names.
namespace graphics {
LONG GETMONITORWIDTH();
LONG GETMONITORHEIGHT();
}  // namespace graphics

// Start-up of the graphics library: sets the run-time version word before windows open.
void INITFUNCTION();

}  // namespace kv
