#include "kartovia/graphics/windows/progressBar.h"

#include "kartovia/graphics/core/graphicsFunctions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

PROGRESSSTATE gState;
// Owned by the application object, so that it goes with it at the latest.
QPointer<QTimer> gTimer;
WORD gLastTimerId = 0;

// Windows' limits of a timer period.
int timerPeriod(DWORD milliseconds) { return static_cast<int>(std::clamp<DWORD>(milliseconds, 10u, 0x7FFFFFFFu)); }

bool killProgressTimer() {
  if (gTimer.isNull()) return false;
  delete gTimer.data();
  return true;
}

}  // namespace

const PROGRESSSTATE& progressState() { return gState; }

const QTimer* progressTimer() { return gTimer.data(); }

void TIMERPROGRESS() { gState.PROGRESSTIMEOK = true; }

PROGRESSBAR& PROGRESSBAR::SETMAX(std::optional<double> maximum, std::optional<double> interval) {
  gState.PROGRESSMAXIMUM = maximum && *maximum != 0 && std::isfinite(*maximum) ? *maximum : 100.0;
  gState.PROGRESSINTERVAL = interval ? toDword(*interval) : 25u;
  if (gState.PROGRESSTIMERID == 0) {
    gTimer = new QTimer(QCoreApplication::instance());
    QObject::connect(gTimer.data(), &QTimer::timeout, [] { TIMERPROGRESS(); });
    gTimer->start(timerPeriod(gState.PROGRESSINTERVAL));
    if (++gLastTimerId == 0) ++gLastTimerId;
    gState.PROGRESSTIMERID = gLastTimerId;
  }
  return *this;
}

PROGRESSBAR& PROGRESSBAR::START() {
  RANGE(0, 100);
  POSITION(0);
  return *this;
}

PROGRESSBAR& PROGRESSBAR::UPDATE(double value) {
  double percent = value / gState.PROGRESSMAXIMUM * 100.0;
  percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
  const int p = static_cast<int>(std::lround(percent));
  if (p != OLDPOSITION()) POSITION(p);
  return *this;
}

bool PROGRESSBAR::TIMEOK() {
  if (!gState.PROGRESSTIMEOK) return false;
  gState.PROGRESSTIMEOK = false;
  return true;
}

PROGRESSBAR& PROGRESSBAR::FINISH() {
  if (gState.PROGRESSTIMERID != 0 && killProgressTimer()) gState.PROGRESSTIMERID = 0;
  POSITION(100);
  gState.PROGRESSTIMEOK = false;
  return *this;
}

PROGRESSBAR& PROGRESSBAR::DESTROY() {
  hideControl();
  if (gState.PROGRESSTIMERID != 0 && killProgressTimer()) gState.PROGRESSTIMERID = 0;
  return *this;
}

}  // namespace kv
