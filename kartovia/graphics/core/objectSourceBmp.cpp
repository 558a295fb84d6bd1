#include "kartovia/graphics/core/imageLoading.h"
#include "kartovia/graphics/core/imageObjects.h"

#include <QCursor>
#include <QGuiApplication>


namespace kv {

namespace gdi = platform::gdi;

namespace {

// The busy pointer for the time of a drawing, put back however the drawing ends.
class BusyPointer {
 public:
  BusyPointer() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~BusyPointer() {
    if (on_) QGuiApplication::restoreOverrideCursor();
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  bool on_;
};

// A memory DC holding a bitmap, the bitmap it replaced put back when it goes.
struct Stage {
  Stage(const gdi::DeviceContext* reference, gdi::BitmapHandle picture)
      : dc(gdi::DeviceContext::createCompatible(reference)), bitmap(std::move(picture)) {
    old = dc->select(bitmap);
  }
  ~Stage() { dc->select(old); }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
  std::unique_ptr<gdi::DeviceContext> dc;
  gdi::BitmapHandle bitmap;
  gdi::BitmapHandle old;
};

// The picture turned as the rotation code asks, in one transformation of the whole image.
QImage rotated(const QImage& picture, WORD code) {
  switch (code) {
    case 1: return picture.transformed(QTransform().rotate(90));
    case 2: return picture.mirrored(true, true);
    case 3: return picture.transformed(QTransform().rotate(270));
    case 4: return picture.mirrored(false, true);
    case 5: return picture.mirrored(true, false);
    default: return picture.copy();
  }
}

}  // namespace

OBJECTSOURCEBMP& OBJECTSOURCEBMP::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                       ImageSource source, std::optional<double> mode,
                                       std::optional<bool> transparent, std::optional<double> keyColour,
                                       std::optional<double> rotation) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _USOURCE = std::move(source);
  _WALIGN = toWord(mode.value_or(0));
  _LTRANSPARENT = transparent.value_or(false);
  _DWKEYCOLOR = keyColour ? toDword(*keyColour) : 9999;
  _WROTATION = toWord(rotation.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTSOURCEBMP::DRAW() {
  if (_OCONTEXT == nullptr) return;
  GRAPHICS& g = *_OCONTEXT;
  const BusyPointer busy;
  gdi::DeviceContext* device = SELECTDRAWDC(1);
  if (device == nullptr) return;

  // The picture.
  gdi::BitmapHandle picture;
  LONG w = 0, h = 0;
  bool foreign = false;
  if (_USOURCE.isName() && isExistingFile(_USOURCE.name())) {
    const std::string& name = _USOURCE.name();
    picture = LOADIMAGEOLE(name, w, h, device);
    if (!picture && namesBitmapFile(name)) picture = LOADIMAGEAPI(name, w, h);
    if (!picture && runtimeVersionWord() >= 25) picture = LOADIMAGERUNTIME(name, w, h);
  } else if (_USOURCE.isName()) {
    picture = BITMAP(RESOURCEID(_USOURCE.name())).HANDLE();
  } else if (_USOURCE.isResource()) {
    picture = BITMAP(_USOURCE.resource()).HANDLE();
  } else if (_USOURCE.isBitmap() && _USOURCE.bitmap()) {
    picture = _USOURCE.bitmap()->HANDLE();
    foreign = true;
  }
  if (!picture || picture->image().isNull()) return;
  if (w == 0) {
    w = picture->width();
    h = picture->height();
  }

  // From here on every stage works on a bitmap of its own: a caller's bitmap is only read.
  std::unique_ptr<Stage> source = std::make_unique<Stage>(device, picture);
  if (foreign || _WROTATION != 0) {
    QImage image = source->bitmap->image();
    if (_WROTATION != 0) {
      const bool invert = _WROTATION >= 10;
      _WROTATION %= 10;
      image = rotated(image, _WROTATION);
      if (invert) image.invertPixels();
      if (_WROTATION == 1 || _WROTATION == 3) std::swap(w, h);
    } else {
      image = image.copy();
    }
    const gdi::BitmapHandle copy = gdi::bitmapFromImage(image);
    if (!copy) return;
    source = std::make_unique<Stage>(device, copy);
  }

  // Target size and position.
  LONG dw = w, dh = h, x = g._NOFFSETX, y = g._NOFFSETY;
  bool stretched = false, tiled = false;
  switch (_WALIGN) {
    case 101: break;
    case 102:
      dw = g._ODIM.WIDTH, dh = g._ODIM.HEIGHT;
      tiled = true;
      break;
    case 103:
      dw = g._ODIM.WIDTH, dh = g._ODIM.HEIGHT;
      stretched = true;
      break;
    default:
      x = g.deviceX(_FPOSX);
      y = g.deviceY(_FPOSY);
      if (_FWIDTH != 0 && _FHEIGHT != 0) {
        dw = g.lengthX(_FWIDTH);
        dh = g.lengthY(_FHEIGHT);
        stretched = true;
      }
      if (_WALIGN != 0) g.GETORIGINPOINT(x, y, dw, dh, _WALIGN);
      break;
  }
  if (dw < 1 || dh < 1) return;

  COLORREF key = _DWKEYCOLOR;
  if (_LTRANSPARENT && _DWKEYCOLOR == 9999) key = source->dc->getPixel(0, 0);

  if (stretched || tiled) {
    const gdi::BitmapHandle target = gdi::createBitmap(dw, dh);
    if (!target) return;
    auto next = std::make_unique<Stage>(source->dc.get(), target);
    if (stretched) {
      const int oldMode = next->dc->setStretchBltMode(gdi::COLORONCOLOR);
      next->dc->stretchBlt(0, 0, dw, dh, source->dc.get(), 0, 0, w, h, gdi::SRCCOPY);
      if (oldMode != 0) next->dc->setStretchBltMode(oldMode);
    } else {
      // Copies of the picture side by side from the top-left corner, (j w, i h) for every column j
      // and row i: in one fill with the picture as brush, tiled from device pixel (0, 0).
      next->dc->fillRect(gdi::Rect{0, 0, dw, dh}, gdi::Brush::makePattern(source->bitmap->image()));
    }
    source = std::move(next);
  }

  // Rows mirrored for the canvas, whose y axis points up: copied to it, the picture stands upright.
  {
    const gdi::BitmapHandle target = gdi::createBitmap(dw, dh);
    if (!target) return;
    auto next = std::make_unique<Stage>(device, target);
    const int oldMode = next->dc->setStretchBltMode(gdi::COLORONCOLOR);
    next->dc->stretchBlt(0, dh, dw, -dh, source->dc.get(), 0, 0, dw, dh, gdi::SRCCOPY);
    if (oldMode != 0) next->dc->setStretchBltMode(oldMode);
    source = std::move(next);
  }

  // The lower-left pixel of the picture lands on (x, y).
  const LONG top = y - 1;
  gdi::DeviceContext* backBuffer = SELECTDRAWDC(2);
  if (!_LTRANSPARENT) {
    device->bitBlt(x, top, dw, dh, source->dc.get(), 0, 0, gdi::SRCCOPY);
    if (backBuffer != nullptr) backBuffer->bitBlt(x, top, dw, dh, source->dc.get(), 0, 0, gdi::SRCCOPY);
    return;
  }

  // The mask: white where the picture has the key colour.
  const gdi::BitmapHandle mask = gdi::createBitmap(dw, dh);
  if (!mask) return;
  {
    const QImage& pixels = source->bitmap->image();
    const QRgb keyPixel = qRgb(gdi::redOf(key), gdi::greenOf(key), gdi::blueOf(key)) & 0xFFFFFFu;
    for (int row = 0; row < dh; ++row) {
      const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(row));
      auto* out = reinterpret_cast<QRgb*>(mask->image().scanLine(row));
      for (int col = 0; col < dw; ++col) out[col] = (in[col] & 0xFFFFFFu) == keyPixel ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  Stage maskStage(device, mask);
  if (g._PREFRESHMEMDC) {
    // What lies below where the mask is white, the picture where it is black.
    const gdi::BitmapHandle inverse = gdi::createBitmap(dw, dh), below = gdi::createBitmap(dw, dh),
                            above = gdi::createBitmap(dw, dh);
    if (!inverse || !below || !above) return;
    Stage inverseStage(device, inverse), belowStage(device, below), aboveStage(device, above);
    inverseStage.dc->bitBlt(0, 0, dw, dh, maskStage.dc.get(), 0, 0, gdi::NOTSRCCOPY);
    belowStage.dc->bitBlt(0, 0, dw, dh, g._PREFRESHMEMDC.get(), x, top, gdi::SRCCOPY);
    belowStage.dc->bitBlt(0, 0, dw, dh, maskStage.dc.get(), 0, 0, gdi::SRCAND);
    aboveStage.dc->bitBlt(0, 0, dw, dh, source->dc.get(), 0, 0, gdi::SRCCOPY);
    aboveStage.dc->bitBlt(0, 0, dw, dh, inverseStage.dc.get(), 0, 0, gdi::SRCAND);
    belowStage.dc->bitBlt(0, 0, dw, dh, aboveStage.dc.get(), 0, 0, gdi::SRCINVERT);
    device->bitBlt(x, top, dw, dh, belowStage.dc.get(), 0, 0, gdi::SRCCOPY);
    g._PREFRESHMEMDC->bitBlt(x, top, dw, dh, belowStage.dc.get(), 0, 0, gdi::SRCCOPY);
  } else {
    // Printers, memory bitmaps, metafiles: the device keeps its pixels where the mask is white.
    const gdi::BrushHandle oldBrush = device->select(gdi::stockBlackBrush());
    device->maskBlt(x, top, dw, dh, source->dc.get(), 0, 0, mask, 0, 0, gdi::makeRop4(gdi::PATINVERT, gdi::SRCCOPY));
    device->select(oldBrush);
  }
}

OBJECTSOURCEBMP& OBJECTSOURCEBMP::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _USOURCE = ImageSource();
  return *this;
}

}  // namespace kv
