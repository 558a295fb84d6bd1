#include "kartovia/graphics/windows/gCurHand.h"

#include <QPixmap>

namespace kv {

namespace {
#include "resources/cursors/curhand.xpm"
}

GCURHAND::GCURHAND() {
  static const QPixmap picture(curhand_xpm);
  cursor_ = QCursor(picture, kHotSpotX, kHotSpotY);
}

}  // namespace kv
