#include "kartovia/graphics/windows/gCurHand.h"

#include <QImage>
#include <QPixmap>

namespace kv {

namespace {
#include "resources/cursors/curhand.xpm"
}

GCURHAND::GCURHAND() {
  // An image, not a pixmap, may outlive the application object.
  static const QImage picture(curhand_xpm);
  cursor_ = QCursor(QPixmap::fromImage(picture), kHotSpotX, kHotSpotY);
}

}  // namespace kv
