// GCURHAND: the hand cursor of the owner-drawn push buttons, from the program's cursor resource
// "CURHAND" (resources/cursors/curhand.xpm, 32 x 32, hot spot at the tip of the index finger,
// column 12 of row 1).
#pragma once

#include <QCursor>

namespace kv {

class GCURHAND {
 public:
  GCURHAND();
  const QCursor& HANDLE() const { return cursor_; }
  // The hot spot in the cursor's pixels from the top left.
  static constexpr int kHotSpotX = 12;
  static constexpr int kHotSpotY = 1;

 private:
  QCursor cursor_;
};

}  // namespace kv
