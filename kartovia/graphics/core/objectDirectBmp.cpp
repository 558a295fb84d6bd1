/*
 * Draws a picture file onto the canvas, leaving out its transparent pixels. INIT keeps only the
 * file name, so the file is opened and decoded again on each DRAW, and a file that is missing or
 * unreadable by then draws nothing. DRAW settles the size, scales the picture to it, derives a
 * mask from the alpha channel and copies both through a memory context in up to two passes.
 */
#include "kartovia/graphics/core/imageLoading.h"
#include "kartovia/graphics/core/imageObjects.h"

#include <QImage>
#include <QImageReader>

namespace kv {

namespace gdi = platform::gdi;

OBJECTDIRECTBMP& OBJECTDIRECTBMP::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                       std::string file, std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _UFILE = std::move(file);
  _NALIGN = toDword(align.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTDIRECTBMP::DRAW() {
  if (_OCONTEXT == nullptr || !isExistingFile(_UFILE)) return;
  GRAPHICS& g = *_OCONTEXT;
  gdi::DeviceContext* dc1 = SELECTDRAWDC(1);
  if (dc1 == nullptr) return;
  QImageReader reader(QString::fromUtf8(_UFILE.data(), static_cast<qsizetype>(_UFILE.size())));
  reader.setDecideFormatFromContent(true);
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return;
  LONG cx, cy;
  // One zero is enough to ignore both sizes and use the picture's own, carried over to the
  // resolution of the context: 2540 hundredths of a millimetre are one inch, so at 96 pixels per
  // inch they become 96 pixels.
  if (_FWIDTH == 0 || _FHEIGHT == 0) {
    cx = MULDIV(pixelsToHimetric(picture.width()), dc1->deviceCaps(gdi::LOGPIXELSX), 2540);
    cy = MULDIV(pixelsToHimetric(picture.height()), dc1->deviceCaps(gdi::LOGPIXELSY), 2540);
  } else {
    cx = g.lengthX(_FWIDTH);
    cy = g.lengthY(_FHEIGHT);
  }
  // Checked before scaling and bitmap creation, so an empty or huge size never gets that far.
  if (cx < 1 || cy < 1 || cx > 32767 || cy > 32767) return;
  LONG x = g.deviceX(_FPOSX), y = g.deviceY(_FPOSY);
  if (_NALIGN != 0) g.GETORIGINPOINT(x, y, cx, cy, _NALIGN);
  if (picture.width() != cx || picture.height() != cy)
    picture = picture.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // The mask loop below reads the rows as 32-bit QRgb values, which needs this format.
  picture = picture.convertToFormat(QImage::Format_ARGB32);

  // The picture upright in a y-up DC, and a mask of its transparent pixels, which leave the canvas.
  const gdi::BitmapHandle bitmap = gdi::bitmapFromImage(picture);
  const gdi::BitmapHandle mask = gdi::createBitmap(cx, cy);
  if (!bitmap || !mask) return;
  for (int row = 0; row < cy; ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
    auto* out = reinterpret_cast<QRgb*>(mask->image().scanLine(row));
    // Transparency is all or nothing: alpha 127 leaves the canvas pixel, alpha 128 replaces it
    // without blending.
    for (int col = 0; col < cx; ++col) out[col] = qAlpha(in[col]) < 128 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  const std::unique_ptr<gdi::DeviceContext> source = gdi::DeviceContext::createCompatible(dc1);
  const gdi::BitmapHandle old = source->select(bitmap);
  source->setMapping(gdi::Mapping::yAxisUp(cy));
  // The destination keeps its pixels where the mask is white (the "D" operation).
  const std::uint32_t rop = gdi::makeRop4(0x00AA0029u, gdi::SRCCOPY);
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    // With the y axis upward, a rectangle starting at y - 1 covers rows y to y + cy - 1; the
    // source starts at -1 to match.
    dc->maskBlt(x, y - 1, cx, cy, source.get(), 0, -1, mask, 0, 0, rop);
  }
  // Takes the bitmap out of the memory context before both are released.
  source->select(old);
}

}  // namespace kv
