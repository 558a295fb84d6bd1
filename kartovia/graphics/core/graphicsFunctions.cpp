// The graphics library's plain functions (version, screen, arithmetic helpers).
#include "kartovia/graphics/core/graphicsFunctions.h"

#include "platform/ui/screen.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kv {

namespace {
// Provides number conversions, the monitor size and a run-time version word. INITFUNCTION starts
// the version path: the platform's text is searched for known releases and the result is stored in
// gRuntimeVersion. runtimeVersionWord only reads that variable, so it gives 0 until the search has
// run.
WORD gRuntimeVersion = 0;

std::uint32_t lowByte(double v) {
  if (!std::isfinite(v)) return 0;
  // The remainder is taken before the cast so that huge values still fit a long long. Values wrap
  // instead of saturating: 256 gives 0 and -1 gives 255.
  return static_cast<std::uint32_t>(static_cast<long long>(std::fmod(std::trunc(v), 4294967296.0))) & 0xFFu;
}
}  // namespace

LONG GRGB(double a, double b, double c) {
  // The first number takes the lowest byte: (255, 128, 0) gives 255 + 128 * 256 = 33023.
  return static_cast<LONG>(lowByte(a) | (lowByte(b) << 8) | (lowByte(c) << 16));
}

double GINTEG(double x) { return std::trunc(x); }

double GATAN2(double y, double x) {
  if (x > 0) return std::atan(y / x);
  if (x < 0) return y > 0 ? std::atan(y / x) + std::numbers::pi : std::atan(y / x) - std::numbers::pi;
  if (y > 0) return std::numbers::pi / 2;
  if (y < 0) return -std::numbers::pi / 2;
  return 0.0;
}

double GASIN(double x) {
  if (x == 1) return std::numbers::pi / 2;
  if (x == -1) return -std::numbers::pi / 2;
  // The two tests above keep the root from being 0 here; beyond -1 to 1 the result is NaN.
  return std::atan(x / std::sqrt(-x * x + 1));
}

LONG toPixel(double value) {
  constexpr double kLimit = 268435456.0;  // 2^28
  if (std::isnan(value)) return 0;
  // Clamping comes before rounding because lround has no defined result for values a long cannot
  // hold.
  return static_cast<LONG>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

double GETGRAPHICSVERSION() { return 8.01; }

void INITRUNTIMEVERSION() { gRuntimeVersion = 0; }

WORD runtimeVersionWord() { return gRuntimeVersion; }

std::string runtimeVersionText() {
  // The platform layer on Qt stands in for the development system's run time; its text names no
  // run-time release, so the word takes the value for an unknown run time.
  return "kartovia platform, Qt " + std::to_string(QT_VERSION_MAJOR);
}

WORD GETRUNTIMEVERSION(std::string_view versionText) {
  static constexpr struct {
    const char* text;
    WORD word;
  } kVersions[] = {{"2.0", 20}, {"2.5", 25}, {"2.6", 26}, {"2.7", 27}, {"2.8", 28}};
  // Stays in force when no entry matches, as with the platform's own text, which has a major
  // number without a dot.
  gRuntimeVersion = 27;
  for (const auto& v : kVersions) {
    if (versionText.find(v.text) != std::string_view::npos) {
      gRuntimeVersion = v.word;
      break;
    }
  }
  return gRuntimeVersion;
}

WORD GETRUNTIMEVERSION() { return GETRUNTIMEVERSION(runtimeVersionText()); }

LONG graphics::GETMONITORWIDTH() { return platform::ui::monitorWidth(); }
LONG graphics::GETMONITORHEIGHT() { return platform::ui::monitorHeight(); }

void INITFUNCTION() { GETRUNTIMEVERSION(); }

}  // namespace kv
