#include "kartovia/graphics/windows/gEnhMetaFile.h"

#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include "platform/ui/screen.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>

namespace kv {

namespace gdi = platform::gdi;

namespace {

// Pixels per millimetre of the screen in one direction, as HORZRES / HORZSIZE gives them.
double pixelsPerMillimetre(int pixels, int millimetres) {
  if (pixels <= 0 || millimetres <= 0) return 96.0 / 25.4;
  return static_cast<double>(pixels) / millimetres;
}

QString qstring(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

GENHMETAFILE::GENHMETAFILE() = default;

GENHMETAFILE::~GENHMETAFILE() { DESTROY(); }

GENHMETAFILE::Description GENHMETAFILE::splitDescription(const std::string& description) {
  const std::size_t semicolon = description.find(';');
  if (semicolon == std::string::npos) return Description{"Plotwerk", description};
  return Description{"Plotwerk / " + description.substr(0, semicolon), description.substr(semicolon + 1)};
}

GENHMETAFILE& GENHMETAFILE::INIT(std::optional<std::string> file, std::optional<double> width,
                                 std::optional<double> height, std::optional<std::string> description,
                                 std::optional<bool> paintNow) {
  DESTROY();
  const std::string name = file ? *file : QDir::currentPath().toStdString() + "/plotwerk.emf";
  const double widthMm = width.value_or(0.0), heightMm = height.value_or(0.0);
  const bool framed = widthMm > 0 && heightMm > 0 && std::isfinite(widthMm) && std::isfinite(heightMm);
  const Description text = splitDescription(description.value_or("Enhanced Meta File"));
  const std::unique_ptr<gdi::DeviceContext> screen = screenDeviceContext();

  if (framed) {
    const platform::ui::ScreenResolution r = platform::ui::screenResolution();
    _NCANVASWIDTH = toPixel(widthMm * pixelsPerMillimetre(r.widthPixels, r.widthMillimetres));
    _NCANVASHEIGHT = toPixel(heightMm * pixelsPerMillimetre(r.heightPixels, r.heightMillimetres));
  } else {
    _NCANVASWIDTH = 500;
    _NCANVASHEIGHT = 500;
  }
  _PREFBITMAP = gdi::createBitmap(_NCANVASWIDTH, _NCANVASHEIGHT);
  _PREFDC = gdi::DeviceContext::createCompatible(screen.get());
  _PREFBITMAPOLD = _PREFDC->select(_PREFBITMAP);

  // Written under a temporary name and renamed at DESTROY: the file exists only complete.
  file_ = std::make_unique<QSaveFile>(qstring(name));
  if (file_->open(QIODevice::WriteOnly)) {
    generator_ = std::make_unique<QSvgGenerator>();
    generator_->setOutputDevice(file_.get());
    generator_->setViewBox(QRect(0, 0, _NCANVASWIDTH, _NCANVASHEIGHT));
    if (framed) {
      // At 2540 dots per inch a size in hundredths of a millimetre is written as millimetres.
      generator_->setResolution(2540);
      generator_->setSize(QSize(toPixel(widthMm * 100.0), toPixel(heightMm * 100.0)));
    }
    // The generator writes both texts as they are, markup included.
    generator_->setTitle(qstring(text.application).toHtmlEscaped());
    generator_->setDescription(qstring(text.picture).toHtmlEscaped());
    painter_ = std::make_unique<QPainter>();
    if (painter_->begin(generator_.get())) {
      _PMETAFILEDC = std::make_unique<gdi::DeviceContext>(*painter_, gdi::Size{_NCANVASWIDTH, _NCANVASHEIGHT},
                                                          screen->deviceCaps(gdi::LOGPIXELSX),
                                                          screen->deviceCaps(gdi::LOGPIXELSY));
      _PMETAFILEDC->setMapping(gdi::Mapping::yAxisUp(_NCANVASHEIGHT));
    } else {
      painter_.reset();
      generator_.reset();
      file_.reset();
    }
  } else {
    file_.reset();
  }

  // The context reads the device type while it sets itself up.
  _NDEVICETYP = 3;
  _OGRAPHICS = std::make_unique<GRAPHICS>();
  _OGRAPHICS->INIT(*this, _NCANVASWIDTH, _NCANVASHEIGHT);
  if (paintNow.value_or(true)) PAINTNEW();
  return *this;
}

GENHMETAFILE& GENHMETAFILE::PAINTNEW() {
  if (!_OGRAPHICS) return *this;
  GRAPHICS& g = *_OGRAPHICS;
  g.INTERNSETDEVPAR();
  if (g.GETDEVICEWIDTH() <= 10 || g.GETDEVICEHEIGHT() <= 10) return *this;
  g.SETCLIPREGION(0, 0, g.GETDEVICEWIDTH(), g.GETDEVICEHEIGHT(), 0);
  PAINT();
  return *this;
}

GENHMETAFILE& GENHMETAFILE::PAINT() { return *this; }

GENHMETAFILE& GENHMETAFILE::DESTROY() {
  if (_PMETAFILEDC) {
    _PMETAFILEDC.reset();
    painter_->end();  // the generator writes the picture
    painter_.reset();
    generator_.reset();
    file_->commit();
  }
  painter_.reset();
  generator_.reset();
  file_.reset();  // an uncommitted file is discarded
  if (_PREFDC) {
    _PREFDC->select(_PREFBITMAPOLD);
    _PREFDC.reset();
    _PREFBITMAP.reset();
    _PREFBITMAPOLD.reset();
  }
  if (_OGRAPHICS) {
    _OGRAPHICS->DESTROY();
    _OGRAPHICS.reset();
  }
  return *this;
}

void GENHMETAFILE::DRAW(DRAWOBJECT& object) { object.DRAW(); }

void GENHMETAFILE::setBackground(const COLOR& colour) {
  OUTPUTDEVICE::setBackground(colour);
  if (_PMETAFILEDC) _PMETAFILEDC->setBkColor(GRAPHICS::CHANGECOLOR2RGB(colour));
}

}  // namespace kv
