// Helpers of the window tests: letting events through until a condition holds or time passes.
#pragma once

#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>

namespace kvtest {

// Handles events for `ms` milliseconds.
inline void settle(int ms = 0) {
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (t.elapsed() < ms);
  QCoreApplication::processEvents();
}

// Handles events until the condition holds (true) or the time is up (false).
inline bool settleUntil(const std::function<bool()>& condition, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Keeps a live resize of a test running until the test ends it (finishSizeMoveLoop), however
// slowly the machine runs: a quiet period that no step reaches, the old one back at the end.
struct LongQuietPeriod {
  LongQuietPeriod() : saved(platform::ui::Window::sizeMoveQuietPeriod()) {
    platform::ui::Window::setSizeMoveQuietPeriod(std::chrono::seconds(60));
  }
  ~LongQuietPeriod() { platform::ui::Window::setSizeMoveQuietPeriod(saved); }
  LongQuietPeriod(const LongQuietPeriod&) = delete;
  LongQuietPeriod& operator=(const LongQuietPeriod&) = delete;
  std::chrono::milliseconds saved;
};

// Shows a top-level widget and waits until the window system has exposed it.
inline bool showAndExpose(QWidget& window) {
  window.show();
  const bool exposed = QTest::qWaitForWindowExposed(&window);
  settle();
  return exposed;
}

}  // namespace kvtest
