// OBJECTBMPFILE, OBJECTIMGFILE and OBJECTGIFFILE: the canvas or a world box of it to a file.
#include "kartovia/graphics/core/imageObjects.h"
#include "kartovia/graphics/core/pictureFiles.h"

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;

PictureFileObject& PictureFileObject::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                           std::string file, std::optional<double> align) {
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _CFILE = std::move(file);
  _WALIGN = toWord(align.value_or(0));
  OBJECTSHAPE::INIT();
  return *this;
}

PictureFileObject& PictureFileObject::DESTROY() {
  OBJECTSHAPE::DESTROY();
  return *this;
}

gdi::DeviceContext* PictureFileObject::sourceDC() const {
  if (_OCONTEXT == nullptr || _OCONTEXT->_ODEVICE == nullptr) return nullptr;
  // A screen window's back buffer holds what the window shows, also where it is covered.
  return SELECTDRAWDC(_OCONTEXT->_ODEVICE->_NDEVICETYP == 0 ? 2 : 1);
}

PictureFileObject::Area PictureFileObject::requestedArea() const {
  GRAPHICS& g = *_OCONTEXT;
  Area a;
  if (_FWIDTH == 0 || _FHEIGHT == 0) {
    a = {g._OORIGIN.X, g._OORIGIN.Y, g._ODIM.WIDTH, g._ODIM.HEIGHT};
  } else {
    a = {g.deviceX(_FPOSX), g.deviceY(_FPOSY), g.lengthX(_FWIDTH), g.lengthY(_FHEIGHT)};
    if (_WALIGN > 0) g.GETORIGINPOINT(a.x, a.y, a.w, a.h, _WALIGN);
  }
  return a;
}

gdi::BitmapHandle PictureFileObject::uprightCopy(const Area& area) const {
  gdi::DeviceContext* source = sourceDC();
  if (source == nullptr || !source->isRaster() || area.w < 1 || area.h < 1) return nullptr;
  const gdi::BitmapHandle bitmap = gdi::createBitmap(area.w, area.h);
  if (!bitmap) return nullptr;
  const std::unique_ptr<gdi::DeviceContext> memory = gdi::DeviceContext::createCompatible(source);
  const gdi::BitmapHandle old = memory->select(bitmap);
  // Both y-up: one straight copy puts the area's lowest row at the bottom of the bitmap, as a
  // row-by-row copy turning the rows over does.
  memory->setMapping(gdi::Mapping::yAxisUp(area.h));
  const bool copied = memory->bitBlt(0, -1, area.w, area.h, source, area.x, area.y - 1, gdi::SRCCOPY);
  memory->select(old);
  return copied ? bitmap : nullptr;
}

namespace {
// Kept on the canvas, at least one pixel.
void keepOnCanvas(LONG& x, LONG& y, LONG& w, LONG& h, LONG cw, LONG ch) {
  x = std::max<LONG>(0, std::min(x, cw - 1));
  y = std::max<LONG>(0, std::min(y, ch - 1));
  w = std::max<LONG>(1, std::min(w, cw - x));
  h = std::max<LONG>(1, std::min(h, ch - y));
}
}  // namespace

void OBJECTBMPFILE::DRAW() {
  if (_OCONTEXT == nullptr) return;
  Area a = requestedArea();
  keepOnCanvas(a.x, a.y, a.w, a.h, _OCONTEXT->_ODIM.WIDTH, _OCONTEXT->_ODIM.HEIGHT);
  const gdi::BitmapHandle bitmap = uprightCopy(a);
  if (!bitmap) {
    notePictureWrite(_CFILE, false);
    return;
  }
  const std::vector<std::uint8_t> bytes = bmpFileBytes(bitmap->image());
  const std::span<const std::uint8_t> parts[] = {bytes};
  notePictureWrite(_CFILE, writeFileCompletely(_CFILE, parts));
}

void OBJECTIMGFILE::DRAW() {
  if (_OCONTEXT == nullptr) return;
  Area a = requestedArea();
  keepOnCanvas(a.x, a.y, a.w, a.h, _OCONTEXT->_ODIM.WIDTH, _OCONTEXT->_ODIM.HEIGHT);
  const gdi::BitmapHandle bitmap = uprightCopy(a);
  if (!bitmap) {
    notePictureWrite(_CFILE, false);
    return;
  }
  SAVEIMAGEOLE(_CFILE, bitmap);
}

void OBJECTGIFFILE::DRAW() {
  if (_OCONTEXT == nullptr) return;
  Area a = requestedArea();
  keepOnCanvas(a.x, a.y, a.w, a.h, _OCONTEXT->_ODIM.WIDTH, _OCONTEXT->_ODIM.HEIGHT);
  gdi::DeviceContext* source = sourceDC();
  const gdi::BitmapHandle bitmap = gdi::createBitmap(a.w, a.h);
  if (source == nullptr || !source->isRaster() || !bitmap) {
    notePictureWrite(_CFILE, false);
    return;
  }
  const std::unique_ptr<gdi::DeviceContext> memory = gdi::DeviceContext::createCompatible(source);
  const gdi::BitmapHandle old = memory->select(bitmap);
  // One copy into the top-down bitmap arrives mirrored, the area's lowest row on top; the GIF
  // writer starts with the bitmap's bottom row, so the file shows the area upright.
  const bool copied = memory->bitBlt(0, 0, a.w, a.h, source, a.x, a.y - 1, gdi::SRCCOPY);
  if (copied) {
    SAVEIMAGEGIF(_CFILE, memory.get(), bitmap);
  } else {
    notePictureWrite(_CFILE, false);
  }
  memory->select(old);
}

}  // namespace kv
