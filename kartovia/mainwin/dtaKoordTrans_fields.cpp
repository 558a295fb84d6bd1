// The coordinate fields: writing a point by the side's notation and decimals, clearing, the
// rounding of the packed sexagesimal notations; SPEICHERN.

#include <cmath>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_side.h"
#include "kartovia/mainwin/dtaKoordTrans_text.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/numtext.h"

namespace kv::mainwin {

namespace {

constexpr std::uint16_t kNormalised = 1000;  // decimals code "N"

double roundTo(double value, std::uint16_t decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// The two decimal digits of the integer part of |value| / divisor (seconds: 1, minutes: 100).
int twoDigits(double value, double divisor) {
  return static_cast<int>(std::fmod(std::floor(std::fabs(value) / divisor), 100.0));
}

double awayFromZero(double value, double amount) { return value < 0 ? value - amount : value + amount; }

// The decimals of a side's value: the notation's, lowered (never raised) by a fixed code.
std::uint16_t effectiveDecimals(std::uint16_t code, std::uint16_t notation) {
  return code <= 9 ? std::min(code, notation) : notation;
}

std::string formatted(double value, std::uint16_t code, std::uint16_t decimals) {
  if (code == kNormalised) return NORMNUM(Value(value), 15, true);
  return FORMNUM(Value(value), 15, static_cast<int>(decimals));
}

}  // namespace

double GRADROUNDG(double value, std::uint16_t decimals) {
  double v = roundTo(value, decimals);
  if (twoDigits(v, 1.0) > 59) v = awayFromZero(v, 40.0);
  if (twoDigits(v, 100.0) > 59) v = awayFromZero(v, 4000.0);
  return v;
}

double GRADROUNDN(double value, std::uint16_t decimals) {
  double v = roundTo(value, decimals);
  if (twoDigits(v, 1.0) > 59) v = awayFromZero(v, 40.0);
  return v;
}

void DTAKOORDTRANS::writeFields(Side side, double x, double y, std::string_view text, double height) {
  const std::uint16_t d = effectiveDecimals(side.decimalsCode, side.maxDecimals);
  if (side.notationType != 0) {
    side.x.setText(trimBlanks(text));
    side.y.setText("");
  } else {
    const int system = side.system.value();
    if (system == 1) {
      x = GRADROUNDG(x, d);
      y = GRADROUNDG(y, d);
    } else if (system == 32) {
      x = GRADROUNDN(x, d);
      y = GRADROUNDN(y, d);
    }
    side.x.setText(formatted(x, side.decimalsCode, d));
    side.y.setText(formatted(y, side.decimalsCode, d));
  }
  // Heights are never rounded sexagesimally; in 2D mode the height field stays as it is.
  if (shell::programFlags().threeDMode)
    side.height.setText(
        formatted(height, side.decimalsCode, effectiveDecimals(side.decimalsCode, side.maxHeightDecimals)));
}

DTAKOORDTRANS& DTAKOORDTRANS::SCHREIBEQUELL(double x, double y, std::string_view text, double height) {
  const auto& flags = shell::programFlags();
  // File runs and the GPS window write between their own steps: no check, no focus.
  const bool interactive = !flags.fileRunBusy && !flags.gpsTransfer;
  if (interactive && isBlank(ODCKOORDQX.text())) {
    SETFOCUS(ODCKOORDQX);
    return *this;
  }
  writeFields(source(), x, y, text, height);
  if (interactive) SETFOCUS(ODCKOORDQX);
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::SCHREIBEZIEL(double x, double y, std::string_view text, double height) {
  writeFields(target(), x, y, text, height);
  return *this;
}

void DTAKOORDTRANS::clearFields(Side side) {
  side.x.setText("");
  side.y.setText("");
  if (shell::programFlags().threeDMode) side.height.setText("");
}

DTAKOORDTRANS& DTAKOORDTRANS::LOESCHEQUELL() {
  clearFields(source());
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::LOESCHEZIEL() {
  clearFields(target());
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::SPEICHERN() {
  _LKONSTQUELL = ODCKONSTQUELL.checked();
  _CXKONSTQ = trimBlanks(ODCXKONSTQ.text());
  _CYKONSTQ = trimBlanks(ODCYKONSTQ.text());
  _LMULTIQUELL = ODCMULTIQUELL.checked();
  _CXMULTIQ = trimBlanks(ODCXMULTIQ.text());
  _CYMULTIQ = trimBlanks(ODCYMULTIQ.text());
  _LKONSTZIEL = ODCKONSTZIEL.checked();
  _CXKONSTZ = trimBlanks(ODCXKONSTZ.text());
  _CYKONSTZ = trimBlanks(ODCYKONSTZ.text());
  _LMULTIZIEL = ODCMULTIZIEL.checked();
  _CXMULTIZ = trimBlanks(ODCXMULTIZ.text());
  _CYMULTIZ = trimBlanks(ODCYMULTIZ.text());
  return *this;
}

}  // namespace kv::mainwin
