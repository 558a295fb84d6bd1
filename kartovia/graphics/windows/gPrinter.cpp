#include "kartovia/graphics/windows/gPrinter.h"

namespace kv {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {
LONG share(LONG extent, double percent) { return toPixel(extent * percent / 100.0); }
}  // namespace

PAGERECT pageRectangle(LONG w, LONG h, std::optional<double> left, std::optional<double> bottom,
                       std::optional<double> width, std::optional<double> height) {
  PAGERECT r;
  if (left && *left >= 0) {
    r.x = share(w, *left);
  } else if (left && bottom && *bottom > 0) {
    r.x = share(h, *bottom);  // the same distance in pixels as the lower edge gets
  } else {
    r.x = -1;
  }
  if (bottom && *bottom >= 0) {
    r.y = share(h, *bottom);
  } else if (bottom) {
    r.y = r.x;
  } else {
    r.y = -1;
  }
  if (r.x < 0) r.x = 0;
  if (r.y < 0) r.y = 0;
  if (width && *width >= 0) {
    r.width = share(w, *width);
  } else if (width && height && *height > 0) {
    r.width = share(h, *height);
  } else {
    r.width = -1;
  }
  if (height && *height >= 0) {
    r.height = share(h, *height);
  } else if (height) {
    r.height = r.width;  // a square in printer pixels
  } else {
    r.height = -1;
  }
  if (r.width <= 0) r.width = w;
  if (r.height <= 0) r.height = h;
  return r;
}

GPRINTER::GPRINTER() { _NDEVICETYP = 1; }

GPRINTER::~GPRINTER() { DESTROY(); }

GPRINTER& GPRINTER::INIT(std::string jobName, std::shared_ptr<ui::PrintingDevice> device, std::optional<double> left,
                         std::optional<double> bottom, std::optional<double> width, std::optional<double> height) {
  DESTROY();
  setUpPrinter(std::move(jobName), std::move(device));
  const ui::Extent area = printableArea();
  const PAGERECT r = pageRectangle(area.width, area.height, left, bottom, width, height);
  _NRECTX = r.x;
  _NRECTY = r.y;
  _NRECTWIDTH = r.width;
  _NRECTHEIGHT = r.height;
  // The context reads the device type while it sets itself up.
  _NDEVICETYP = 1;
  _OGRAPHICS = std::make_unique<GRAPHICS>();
  _OGRAPHICS->INIT(*this, _NRECTX, _NRECTY, _NRECTWIDTH, _NRECTHEIGHT);
  return *this;
}

GPRINTER& GPRINTER::PAINTNEW() {
  if (!_OGRAPHICS) return *this;
  GRAPHICS& g = *_OGRAPHICS;
  g.INTERNSETDEVPAR();
  if (g.GETDEVICEWIDTH() <= 10 || g.GETDEVICEHEIGHT() <= 10) return *this;
  g.SETCLIPREGION(g._OORIGIN.X, g._OORIGIN.Y, g.GETDEVICEWIDTH(), g.GETDEVICEHEIGHT(), 0);
  PAINT();
  return *this;
}

GPRINTER& GPRINTER::PAINT() { return *this; }

GPRINTER& GPRINTER::DESTROY() {
  if (_OGRAPHICS) {
    _OGRAPHICS->DESTROY();
    _OGRAPHICS.reset();
  }
  releasePrinter();
  return *this;
}

BOUNDINGBOX GPRINTER::CANVASAREA() const {
  const ui::Extent area = printableArea();
  return BOUNDINGBOX{0, 0, area.width, area.height};
}

void GPRINTER::DRAW(DRAWOBJECT& object) {
  gdi::DeviceContext* dc = pageDC();
  if (dc == nullptr) return;
  const gdi::Mapping upward = gdi::Mapping::yAxisUp(printableArea().height);
  if (dc->mapping() != upward) dc->setMapping(upward);
  object.SETHANDLE(dc);
  object.DRAW();
  object.SETHANDLE(nullptr);
}

}  // namespace kv
