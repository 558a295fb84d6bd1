// GRAPHICS: life cycle, device set-up, back buffer, world mapping, setters and queries.
#include "kartovia/graphics/core/graphics.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/deviceObjects.h"
#include "kartovia/graphics/core/objectString.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;

namespace {
// World origins and offsets stay within the range of pixel values (see toPixel).
LONG toOrigin(double v) { return toPixel(v); }
}  // namespace

// Only the pattern buffer is filled here. The world factors stay 0 until INIT, so before that
// every world point maps to the same pixel.
GRAPHICS::GRAPHICS() : _AFILLPATTERN(64, 0) {}

// Destruction after an explicit DESTROY is harmless, because DESTROY tests or resets each handle
// it releases.
GRAPHICS::~GRAPHICS() { DESTROY(); }

GRAPHICS& GRAPHICS::INIT(OUTPUTDEVICE& device) { return initCanvas(device, std::nullopt); }
GRAPHICS& GRAPHICS::INIT(OUTPUTDEVICE& device, LONG) { return initCanvas(device, std::nullopt); }
GRAPHICS& GRAPHICS::INIT(OUTPUTDEVICE& device, LONG, LONG, LONG) { return initCanvas(device, std::nullopt); }

GRAPHICS& GRAPHICS::INIT(OUTPUTDEVICE& device, LONG width, LONG height) {
  return initCanvas(device, std::make_pair(POINT{0, 0}, DIMENSION{width, height}));
}

GRAPHICS& GRAPHICS::INIT(OUTPUTDEVICE& device, LONG left, LONG bottom, LONG width, LONG height) {
  return initCanvas(device, std::make_pair(POINT{left, bottom}, DIMENSION{width, height}));
}

// Puts the whole drawing state back to its defaults, so a context that is initialised again loses
// its earlier colours, world system and font.
GRAPHICS& GRAPHICS::initCanvas(OUTPUTDEVICE& device, std::optional<std::pair<POINT, DIMENSION>> canvas) {
  _ODEVICE = &device;
  if (canvas) {
    _NPOSX = canvas->first.X;
    _NPOSY = canvas->first.Y;
    _NWIDTH = canvas->second.WIDTH;
    _NHEIGHT = canvas->second.HEIGHT;
    _LDEVICESIZE = false;
  } else {
    _LDEVICESIZE = true;
  }
  // The table has to be filled before the CHANGENUM2RGB calls below, which look their colours up
  // in it.
  if (colorTable().empty()) SETCOLORARRAY();
  // INTERNSETDEVPAR compares these sizes with a canvas of at least 1 x 1, so zero here forces a
  // new back buffer on a device of type 0.
  _NREFRESHWIDTH = 0;
  _NREFRESHHEIGHT = 0;
  _NBACKGRCOLOR = CHANGENUM2RGB(15);
  _NLINECOLOR = CHANGENUM2RGB(16);
  _NTEXTCOLOR = CHANGENUM2RGB(16);
  _NSHADOWCOLOR = CHANGENUM2RGB(8);
  _NGRADIENTCOLOR = CHANGENUM2RGB(16);
  _NFILLCOLOR = CHANGENUM2RGB(15);
  _NFILLHATCHCOL = CHANGENUM2RGB(16);
  _NFILLPATTERN = 32;
  _NLINEPATTERN = 0;
  _NLINECAP = 0x11200;
  _NRASTERMODE = 13;
  _NLINEWIDTH = 1;
  _LBLACKWHITE = false;
  _FFACTORX = 1.0;
  _FFACTORY = 1.0;
  _NORIGINX = 0;
  _NORIGINY = 0;
  _FSHADOWDIST = 4.0;
  _NSHADOWDIR = 7;
  _R4TOP = 0.0f;
  _NMARKERLINEWIDTH = 1;
  _NMARKERSURF = 5;
  _FMARKERSIZE = 5.67;
  _AFILLPATTERN.assign(64, CHANGENUM2BGR(15));
  // Comes after the colours, because it passes _NBACKGRCOLOR on to the device and the back buffer.
  INTERNSETDEVPAR();
  SETSTRINGFONT(32, 10.0, 10.0, 0, 0, 0.0);
  return *this;
}

GRAPHICS& GRAPHICS::DESTROY() {
  // The two helpers put the old bitmap back into its memory context before releasing anything; the
  // resets further down then find these handles already empty.
  if (_PREFRESHMEMDC) INTERNFREEREFRESHBMP();
  if (_PSAVEMEMDC) INTERNFREESAVEDBMP();
  _PFONT.reset();
  if (_OSHAPEHANDLE) {
    _OSHAPEHANDLE->DESTROY();
    _OSHAPEHANDLE.reset();
  }
  // From here on paintObject no longer calls DRAW, since it tests this pointer.
  _ODEVICE = nullptr;
  _ODIM = {};
  _OORIGIN = {};
  _AFILLPATTERN.clear();
  _PSAVEBMP.reset();
  _PSAVEBMPOLD.reset();
  _PREFRESHBMP.reset();
  _PREFRESHBMPOLD.reset();
  return *this;
}

// Derives canvas size, origin and pixel offsets from the device, and has to run again when the
// device area changes. Without a device nothing is touched.
GRAPHICS& GRAPHICS::INTERNSETDEVPAR() {
  if (_ODEVICE == nullptr) return *this;
  OUTPUTDEVICE& device = *_ODEVICE;
  _NTOPSPACE = 0;
  const BOUNDINGBOX area = device.CANVASAREA();
  LONG width = area.Width, height = area.Height;
  // The toolbar height reduces only a canvas that follows the device: an area 600 high with a
  // toolbar of 30 leaves 570. A fixed canvas keeps its own height, but _NTOPSPACE is set all the
  // same.
  if (device._NDEVICETYP == 0 && !device.isShellOrScrollWindow()) {
    _NTOPSPACE = std::max<LONG>(device.ownToolbarHeight(), 0);
    height -= _NTOPSPACE;
  }
  if (_LDEVICESIZE) {
    _NMAXWIDTH = width;
    _NMAXHEIGHT = height;
    _OORIGIN = POINT{0, 0};
  } else {
    _NMAXWIDTH = _NWIDTH;
    _NMAXHEIGHT = _NHEIGHT;
    _OORIGIN = POINT{_NPOSX, _NPOSY};
  }
  // An empty or negative area still gives a canvas of one pixel, so the back buffer never has a
  // zero size.
  _NMAXWIDTH = std::max<LONG>(_NMAXWIDTH, 1);
  _NMAXHEIGHT = std::max<LONG>(_NMAXHEIGHT, 1);
  _ODIM = DIMENSION{_NMAXWIDTH, _NMAXHEIGHT};
  _NOFFSETX = _OORIGIN.X + _NORIGINX;
  _NOFFSETY = _OORIGIN.Y + _NORIGINY;
  // The back buffer is rebuilt only when the canvas size differs from the recorded one; a repeated
  // call at the same size keeps the buffer and its contents.
  if (device._NDEVICETYP == 0 && (_NREFRESHWIDTH != _NMAXWIDTH || _NREFRESHHEIGHT != _NMAXHEIGHT)) {
    INTERNGENREFRESHBMP();
    _NREFRESHWIDTH = _NMAXWIDTH;
    _NREFRESHHEIGHT = _NMAXHEIGHT;
  }
  // Called without a colour to apply the current background again. It must follow the buffer
  // creation, since a new memory context does not yet have this colour.
  SETBACKGROUNDCOLOR();
  INTERNGETDEVVALUES();
  return *this;
}

GRAPHICS& GRAPHICS::INTERNGETDEVVALUES() { return paintObject<OBJECTDEVICEVALUES>(); }

GRAPHICS& GRAPHICS::INTERNGENREFRESHBMP() {
  if (_PREFRESHMEMDC) INTERNFREEREFRESHBMP();
  return paintObject<OBJECTREFRESHBMPGEN>();
}

GRAPHICS& GRAPHICS::INTERNFREEREFRESHBMP() {
  // GDI does not delete a bitmap that is selected into a device context, so the former bitmap goes
  // back in before ours is released.
  if (_PREFRESHMEMDC) _PREFRESHMEMDC->select(_PREFRESHBMPOLD);
  _PREFRESHBMP.reset();
  _PREFRESHMEMDC.reset();
  _PREFRESHBMPOLD.reset();
  return *this;
}

GRAPHICS& GRAPHICS::INTERNFREESAVEDBMP() {
  if (_PSAVEMEMDC) _PSAVEMEMDC->select(_PSAVEBMPOLD);
  _PSAVEBMP.reset();
  _PSAVEMEMDC.reset();
  _PSAVEBMPOLD.reset();
  return *this;
}

GRAPHICS& GRAPHICS::INTERNREFRESH(const BOUNDINGBOX& area) { return paintObject<OBJECTREFRESHBMP>(area); }

// The 0 returned without a device is also a real device type, the one that gets a back buffer, so
// it does not prove that a device is attached.
LONG GRAPHICS::GETDEVICETYPE() const { return _ODEVICE != nullptr ? _ODEVICE->_NDEVICETYP : 0; }

// The colour is read by a draw object, so the probe must pass through DRAW before GETCOLOR, and
// the result is copied before DESTROY.
DWORD GRAPHICS::GETPOINTCOLOR(double x, double y) {
  if (!_PREFRESHMEMDC || _ODEVICE == nullptr) return 0xFFFFFFFFu;
  OBJECTPOINTCOLOR probe;
  probe.INIT(*this, x, y);
  _ODEVICE->DRAW(probe);
  const DWORD colour = probe.GETCOLOR();
  probe.DESTROY();
  return colour;
}

// The text is measured by letting the device draw a measuring object at the world origin. Without
// a device the result is whatever INIT left in the object.
double GRAPHICS::GETSTRINGWIDTH(std::string_view text) {
  OBJECTSTRING measure;
  measure.INIT(*this, 0.0, 0.0, std::string(text), std::nullopt, std::nullopt, true);
  if (_ODEVICE != nullptr) _ODEVICE->DRAW(measure);
  const double width = measure._FWEITE;
  measure.DESTROY();
  return width;
}

double GRAPHICS::GETSTRINGHEIGHT(std::string_view text) {
  OBJECTSTRING measure;
  measure.INIT(*this, 0.0, 0.0, std::string(text), std::nullopt, std::nullopt, true);
  if (_ODEVICE != nullptr) _ODEVICE->DRAW(measure);
  const double height = measure._FHOEHE;
  measure.DESTROY();
  return height;
}

// The origin is given in canvas pixels, not world units. The offsets used by deviceX and deviceY
// are sums and must be renewed with it: a canvas at 50 with origin 200 gives offset 250.
GRAPHICS& GRAPHICS::SETWORLDORIGIN(double x, double y) {
  _NORIGINX = toOrigin(x);
  _NORIGINY = toOrigin(y);
  _NOFFSETX = _OORIGIN.X + _NORIGINX;
  _NOFFSETY = _OORIGIN.Y + _NORIGINY;
  return *this;
}

// The factors are pixels per world unit. They must not be 0, because GETWORLDCOORDX,
// GETWORLDPOINTX and their y forms divide by them.
GRAPHICS& GRAPHICS::SETWORLDSYSTEM(double factorX, double factorY) {
  _FFACTORX = factorX;
  _FFACTORY = factorY;
  return *this;
}

// Makes the canvas 1000 world units wide and high. On a width of 800 the factor is 0.8, so x = 500
// lies 400 pixels from the origin, which is the right edge when centred. The factors are not
// adapted when the canvas changes size later; call this again then.
GRAPHICS& GRAPHICS::SETWORLDSYSNORM(std::optional<bool> centred) {
  SETWORLDSYSTEM(_ODIM.WIDTH / 1000.0, _ODIM.HEIGHT / 1000.0);
  if (centred.value_or(false)) {
    SETWORLDORIGIN(_ODIM.WIDTH / 2.0, _ODIM.HEIGHT / 2.0);
  } else {
    SETWORLDORIGIN(1, 1);
  }
  return *this;
}

GRAPHICS& GRAPHICS::SETBACKGROUNDCOLOR(const ColorArg& colour) {
  if (const auto c = resolveColor(colour)) _NBACKGRCOLOR = *c;
  // Applies to the stored colour as well, so a call without an argument also turns the current
  // background grey.
  if (_LBLACKWHITE) _NBACKGRCOLOR = CHANGERGB2GRAY(_NBACKGRCOLOR);
  if (_ODEVICE != nullptr)
    _ODEVICE->setBackground(COLOR(gdi::redOf(_NBACKGRCOLOR), gdi::greenOf(_NBACKGRCOLOR), gdi::blueOf(_NBACKGRCOLOR)));
  if (_PREFRESHMEMDC) _PREFRESHMEMDC->setBkColor(_NBACKGRCOLOR);
  return *this;
}

// In black-and-white mode the call is ignored and the line keeps the colour set by
// SETBLACKANDWHITE; text, hatch and shadow colours follow the same rule.
GRAPHICS& GRAPHICS::SETLINECOLOR(const ColorArg& colour) {
  if (!_LBLACKWHITE)
    if (const auto c = resolveColor(colour)) _NLINECOLOR = *c;
  return *this;
}

GRAPHICS& GRAPHICS::SETSTRINGCOLOR(const ColorArg& colour) {
  if (!_LBLACKWHITE)
    if (const auto c = resolveColor(colour)) _NTEXTCOLOR = *c;
  return *this;
}

GRAPHICS& GRAPHICS::SETFILLHATCHCOLOR(const ColorArg& colour) {
  if (!_LBLACKWHITE)
    if (const auto c = resolveColor(colour)) _NFILLHATCHCOL = *c;
  return *this;
}

// Unlike line and text colours, a fill colour is still accepted in black-and-white mode, but
// stored as its grey value.
GRAPHICS& GRAPHICS::SETFILLCOLOR(const ColorArg& colour) {
  if (const auto c = resolveColor(colour)) _NFILLCOLOR = _LBLACKWHITE ? CHANGERGB2GRAY(*c) : *c;
  return *this;
}

GRAPHICS& GRAPHICS::SETGRADIENTCOLOR(const ColorArg& colour) {
  if (const auto c = resolveColor(colour)) _NGRADIENTCOLOR = _LBLACKWHITE ? CHANGERGB2GRAY(*c) : *c;
  return *this;
}

LONG GRAPHICS::SETCOLORCODE(double red, double green, double blue) {
  // Without this a first colour would take number 1, and initCanvas, which fills only an empty
  // table, would then leave out the standard colours.
  if (colorTable().empty()) SETCOLORARRAY();
  colorTable().push_back(ColorEntry{toPixel(red), toPixel(green), toPixel(blue)});
  // Colour numbers count from 1, so the new size is the number of the entry just added.
  return static_cast<LONG>(colorTable().size());
}

GRAPHICS& GRAPHICS::SETFILLHATCH(double code) {
  _NFILLPATTERN = toPixel(code);
  return *this;
}

// Changes only the cells that are given: missing rows, short rows and empty arguments keep their
// earlier colour, and anything beyond 8 x 8 is ignored. The first cell of row 1 goes to index 56,
// the last cell of row 8 to index 7.
GRAPHICS& GRAPHICS::SETFILLPATTERN(const std::vector<std::vector<ColorArg>>& rows) {
  // DESTROY empties the pattern, so it is brought back to 64 pixels before cells are written by
  // index.
  if (_AFILLPATTERN.size() != 64) _AFILLPATTERN.assign(64, CHANGENUM2BGR(15));
  const std::size_t rowCount = std::min<std::size_t>(rows.size(), 8);
  for (std::size_t i = 1; i <= rowCount; ++i) {
    const auto& row = rows[i - 1];
    const std::size_t count = std::min<std::size_t>(row.size(), 8);
    for (std::size_t j = 1; j <= count; ++j) {
      const ColorArg& c = row[j - 1];
      DWORD pixel;
      if (c.isNumber()) {
        pixel = CHANGENUM2BGR(c.number());
      } else if (c.isColor()) {
        pixel = CHANGECOLOR2BGR(c.color());
      } else {
        continue;
      }
      // Row 1 is the top row of the pattern, the last row of the bottom-up bitmap.
      _AFILLPATTERN[(8 - i) * 8 + j - 1] = pixel;
    }
  }
  return *this;
}

GRAPHICS& GRAPHICS::SETLINEPATTERN(double style) {
  _NLINEPATTERN = toPixel(style);
  return *this;
}

GRAPHICS& GRAPHICS::SETLINEWIDTH(double pixels) {
  _NLINEWIDTH = toPixel(pixels);
  return *this;
}

GRAPHICS& GRAPHICS::SETLINECAP(double code) {
  const LONG c = toPixel(code);
  // Codes other than 1 and 2 give the same cap as INIT.
  _NLINECAP = c == 1 ? 0x10000 : (c == 2 ? 0x11100 : 0x11200);
  return *this;
}

GRAPHICS& GRAPHICS::SETRASTERMODE(double mode) {
  // Locked in black-and-white mode, so the mode stays at the 13 set there.
  if (!_LBLACKWHITE) _NRASTERMODE = toPixel(mode);
  return *this;
}

GRAPHICS& GRAPHICS::SETMARKERSIZE(double size) {
  _FMARKERSIZE = size;
  return *this;
}

GRAPHICS& GRAPHICS::SETMARKERSURFACE(double kind) {
  _NMARKERSURF = toPixel(kind);
  return *this;
}

GRAPHICS& GRAPHICS::SETMARKERLINEWIDTH(double pixels) {
  _NMARKERLINEWIDTH = toPixel(pixels);
  return *this;
}

// Distance and direction take effect in black-and-white mode too; only the colour is locked.
GRAPHICS& GRAPHICS::SETSTRINGSHADOW(double distance, const ColorArg& colour, double direction) {
  _FSHADOWDIST = distance;
  _NSHADOWDIR = toDword(direction);
  if (!_LBLACKWHITE)
    if (const auto c = resolveColor(colour)) _NSHADOWCOLOR = *c;
  return *this;
}

// A missing argument switches the mode on. Switching it off clears just the flag: the replaced
// colours are not restored and have to be set again.
GRAPHICS& GRAPHICS::SETBLACKANDWHITE(std::optional<bool> on) {
  if (!on.value_or(true)) {
    _LBLACKWHITE = false;
    return *this;
  }
  _LBLACKWHITE = true;
  _NBACKGRCOLOR = CHANGENUM2RGB(15);
  _NLINECOLOR = CHANGENUM2RGB(16);
  _NTEXTCOLOR = CHANGENUM2RGB(16);
  _NSHADOWCOLOR = CHANGENUM2RGB(7);
  _NFILLCOLOR = CHANGENUM2RGB(7);
  _NFILLHATCHCOL = CHANGENUM2RGB(16);
  _NRASTERMODE = 13;
  // Passes the new background on to the device and the back buffer, which the assignments above do
  // not reach.
  return SETBACKGROUNDCOLOR();
}

// The clip object does its work in INIT and is not passed to DRAW. INIT takes the device by
// reference, hence the early return without one.
GRAPHICS& GRAPHICS::SETCLIPREGION(double x, double y, double width, double height, std::optional<double> mode) {
  if (_ODEVICE == nullptr) return *this;
  OBJECTCLIPREGION clip;
  clip.INIT(*this, *_ODEVICE, x, y, width, height, mode);
  clip.DESTROY();
  return *this;
}

}  // namespace kv
