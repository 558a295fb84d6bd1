#include "kartovia/graphics/windows/gMemory.h"

#include "kartovia/graphics/core/imageLoading.h"
#include "kartovia/graphics/core/pictureFiles.h"
#include "kartovia/graphics/windows/screenSurfaceDevice.h"


namespace kv {

namespace gdi = platform::gdi;

GMEMORY::~GMEMORY() { DESTROY(); }

GMEMORY& GMEMORY::INIT(const Source& source, std::optional<double> width, std::optional<double> height,
                       std::optional<bool> paintNow) {
  DESTROY();
  LONG wantedWidth = toPixel(width.value_or(0));
  LONG wantedHeight = toPixel(height.value_or(0));
  _NDEVICETYP = 0;
  const std::unique_ptr<gdi::DeviceContext> screen = screenDeviceContext();

  gdi::BitmapHandle bitmap;
  bool foreign = false;
  LONG pictureWidth = 0, pictureHeight = 0;
  if (source.isName() && isExistingFile(source.name())) {
    const std::string& name = source.name();
    bitmap = LOADIMAGEOLE(name, pictureWidth, pictureHeight, screen.get());
    if (!bitmap && namesBitmapFile(name)) bitmap = LOADIMAGEAPI(name, pictureWidth, pictureHeight);
    if (!bitmap && runtimeVersionWord() >= 25) bitmap = LOADIMAGERUNTIME(name, pictureWidth, pictureHeight);
  } else if (source.isName()) {
    bitmap = BITMAP(RESOURCEID(source.name())).HANDLE();
  } else if (source.isResource()) {
    bitmap = BITMAP(source.resource()).HANDLE();
  } else if (source.isBitmap()) {
    if (source.bitmap()) bitmap = source.bitmap()->HANDLE();
    foreign = true;
  } else if (source.isNumber() && source.number() == 2) {
    if (wantedWidth == 0) wantedWidth = 500;
    if (wantedHeight == 0) wantedHeight = 500;
    bitmap = gdi::createBitmap(wantedWidth, wantedHeight);
  }
  if (!bitmap) return *this;  // no bitmap: no memory DC, no context, device type 0
  // A foreign picture is copied: drawing on the device never changes the caller's bitmap.
  if (foreign) bitmap = gdi::bitmapFromImage(bitmap->image().copy());
  if (!bitmap) return *this;
  _NCANVASWIDTH = bitmap->width();
  _NCANVASHEIGHT = bitmap->height();
  if (wantedWidth == 0) wantedWidth = _NCANVASWIDTH;
  if (wantedHeight == 0) wantedHeight = _NCANVASHEIGHT;

  _PBITMAPDC = gdi::DeviceContext::createCompatible(screen.get());
  _PBITMAPOLD = _PBITMAPDC->select(bitmap);
  if (wantedWidth != _NCANVASWIDTH || wantedHeight != _NCANVASHEIGHT) {
    // The picture stretched to the wanted size.
    auto stretched = gdi::DeviceContext::createCompatible(_PBITMAPDC.get());
    const gdi::BitmapHandle target = gdi::createBitmap(wantedWidth, wantedHeight);
    if (target) {
      const gdi::BitmapHandle old = stretched->select(target);
      const int oldMode = stretched->setStretchBltMode(gdi::COLORONCOLOR);
      stretched->stretchBlt(0, 0, wantedWidth, wantedHeight, _PBITMAPDC.get(), 0, 0, _NCANVASWIDTH, _NCANVASHEIGHT,
                            gdi::SRCCOPY);
      stretched->setStretchBltMode(oldMode);
      _PBITMAPDC->select(_PBITMAPOLD);
      _NCANVASWIDTH = wantedWidth;
      _NCANVASHEIGHT = wantedHeight;
      _PBITMAPOLD = old;
      _PBITMAPDC = std::move(stretched);
    }
  }
  _PBITMAPDC->setMapping(gdi::Mapping::yAxisUp(_NCANVASHEIGHT));
  _NDEVICETYP = 2;
  _OGRAPHICS = std::make_unique<GRAPHICS>();
  _OGRAPHICS->INIT(*this, _NCANVASWIDTH, _NCANVASHEIGHT);
  if (paintNow.value_or(true)) PAINTNEW();
  return *this;
}

GMEMORY& GMEMORY::PAINTNEW() {
  if (!_OGRAPHICS) return *this;
  _OGRAPHICS->INTERNSETDEVPAR();
  if (_OGRAPHICS->GETDEVICEWIDTH() <= 10 || _OGRAPHICS->GETDEVICEHEIGHT() <= 10) return *this;
  _OGRAPHICS->SETCLIPREGION(0, 0, _OGRAPHICS->GETDEVICEWIDTH(), _OGRAPHICS->GETDEVICEHEIGHT(), 0);
  PAINT();
  return *this;
}

GMEMORY& GMEMORY::PAINT() { return *this; }

GMEMORY& GMEMORY::DESTROY() {
  if (_OGRAPHICS) {
    _OGRAPHICS->DESTROY();
    _OGRAPHICS.reset();
  }
  if (_PBITMAPDC) {
    _PBITMAP = _PBITMAPDC->select(_PBITMAPOLD);
    _PBITMAPDC.reset();
    _PBITMAP.reset();
    _PBITMAPOLD.reset();
  }
  _PHANDLECOPY.reset();
  return *this;
}

void GMEMORY::DRAW(DRAWOBJECT& object) { object.DRAW(); }

void GMEMORY::setBackground(const COLOR& colour) {
  OUTPUTDEVICE::setBackground(colour);
  if (_PBITMAPDC) _PBITMAPDC->setBkColor(GRAPHICS::CHANGECOLOR2RGB(colour));
}

gdi::BitmapHandle GMEMORY::copyOfBitmap() const {
  if (!_PBITMAPDC || _PBITMAPDC->image() == nullptr) return nullptr;
  return gdi::bitmapFromImage(_PBITMAPDC->image()->copy());
}

gdi::BitmapHandle GMEMORY::GETMEMORYHANDLE() {
  if (!_PBITMAPDC) return nullptr;
  if (!_PHANDLECOPY) _PHANDLECOPY = copyOfBitmap();
  return _PHANDLECOPY;
}

std::shared_ptr<BITMAP> GMEMORY::GETMEMORYOBJECT() {
  if (!_PBITMAPDC) return nullptr;
  if (!_OBITMAP) {
    _POBJECTCOPY = copyOfBitmap();
    if (!_POBJECTCOPY) return nullptr;
    _OBITMAP = std::make_shared<BITMAP>("DUMMY");
    _OBITMAP->SETHANDLE(_POBJECTCOPY);
  }
  return _OBITMAP;
}

GMEMORY& GMEMORY::GETMEMORYFILE(const std::string& file) {
  if (_PBITMAPDC && _OGRAPHICS) {
    _OGRAPHICS->SETBMPCANVASTOFILE(file);
  } else {
    notePictureWrite(file, false);
  }
  return *this;
}

}  // namespace kv
