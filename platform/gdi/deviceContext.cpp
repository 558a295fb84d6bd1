// Device context: selection, attributes, mapping, figures, pixels and blits.
#include "platform/gdi/gdi.h"

#include "platform/gdi/painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace platform::gdi {

namespace {

// Device coordinates are kept well inside int so that sums and differences cannot overflow.
constexpr long long kCoordLimit = 1LL << 29;

// The limit is 536870912, so the difference of two saturated values is at most 1073741824, still
// below the int maximum of 2147483647.
int saturate(long long v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are swapped by
// name and the alpha becomes 255. Pure red changes from 0x0000FF to 0xFFFF0000.
QRgb toQRgb(COLORREF c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

// Returns alternating lengths of drawn and skipped runs, or an empty span for a solid line. The
// span points into static tables, so it stays valid after the call. QPen measures dash lengths in
// pen widths, which is why geometric pens have a table of small multiples.
std::span<const int> dashPattern(const Pen& pen) {
  static const int kCosmetic[4][6] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
  static const int kGeometric[4][6] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
  static const int kLengths[4] = {2, 2, 4, 6};
  static const int kAlternate[2] = {1, 1};
  const int s = pen.style() & PS_STYLE_MASK;
  // Tested first because this style lies outside the range from PS_DASH to PS_DASHDOTDOT that is
  // checked below.
  if (s == PS_ALTERNATE) return kAlternate;
  // Wider pens of createPen are solid.
  if (!pen.extended() && pen.width() > 1) return {};
  if (s < PS_DASH || s > PS_DASHDOTDOT) return {};
  const bool geometric = pen.extended() && (pen.style() & PS_TYPE_MASK) == PS_GEOMETRIC;
  const auto& table = geometric ? kGeometric : kCosmetic;
  // The length cuts off the unused zeros at the end of a table row. PS_DASHDOT picks row 2 and
  // length 4, so a cosmetic pen gets 9 on, 6 off, 3 on, 6 off, a period of 24.
  return std::span<const int>(table[s - 1], static_cast<std::size_t>(kLengths[s - 1]));
}

// Sorts pens into three cases: one-pixel cosmetic lines, wide simple pens with round ends and
// joins, and geometric pens whose style bits choose both. The cap set here also decides in lineTo
// whether a line of no length is skipped.
QPen qpenFor(const Pen& pen) {
  if (pen.isNull()) return QPen(Qt::NoPen);
  QPen q{QColor(toQRgb(pen.colour()))};
  const bool geometric = pen.extended() && (pen.style() & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && (pen.extended() || pen.width() <= 1)) {
    // A cosmetic pen of width 0 stays one device pixel wide whatever transform the painter
    // carries.
    q.setCosmetic(true);
    q.setWidth(0);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  } else if (!geometric) {
    q.setWidth(pen.width());
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  } else {
    q.setWidth(pen.width());
    switch (pen.style() & PS_ENDCAP_MASK) {
      case PS_ENDCAP_SQUARE: q.setCapStyle(Qt::SquareCap); break;
      case PS_ENDCAP_FLAT: q.setCapStyle(Qt::FlatCap); break;
      default: q.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style() & PS_JOIN_MASK) {
      case PS_JOIN_BEVEL: q.setJoinStyle(Qt::BevelJoin); break;
      case PS_JOIN_MITER: q.setJoinStyle(Qt::MiterJoin); break;
      default: q.setJoinStyle(Qt::RoundJoin); break;
    }
  }
  const auto dashes = dashPattern(pen);
  if (!dashes.empty()) {
    QList<qreal> pattern;
    for (int d : dashes) pattern.append(d);
    q.setDashPattern(pattern);
  }
  return q;
}

// Used when drawing goes through a QPainter, whereas raster figures use applyRop2. The two tables
// must agree, or the same figure would look different on a page and on a bitmap. R2_COPYPEN takes
// the default.
QPainter::CompositionMode compositionFor(int rop2) {
  switch (rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOP: return QPainter::CompositionMode_Destination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Works on the colour bits alone and then sets alpha to 255, because the inversions would
// otherwise leave a meaningless top byte. With R2_XORPEN, green 0x00FF00 and red 0xFF0000 give
// 0xFFFF00, and drawing red again brings green back.
std::uint32_t applyRop2(int rop2, std::uint32_t d, std::uint32_t s) {
  std::uint32_t r;
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(s | d); break;
    case R2_MASKNOTPEN: r = ~s & d; break;
    case R2_NOTCOPYPEN: r = ~s; break;
    case R2_MASKPENNOT: r = s & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = s ^ d; break;
    case R2_NOTMASKPEN: r = ~(s & d); break;
    case R2_MASKPEN: r = s & d; break;
    case R2_NOTXORPEN: r = ~(s ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~s | d; break;
    case R2_MERGEPENNOT: r = s | ~d; break;
    case R2_MERGEPEN: r = s | d; break;
    case R2_WHITE: r = 0xFFFFFFu; break;
    default: r = s; break;
  }
  return 0xFF000000u | (r & 0xFFFFFFu);
}

// One-pixel hatch lines, 8 rows of 8 bits each, most significant bit on the left.
constexpr std::uint8_t kHatchRows[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, falling to the right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal, rising to the right
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// The style indexes the table directly and must lie in 0 to 5. Column 4 shifts by 3 and so tests
// 0x08, the bit set in every row of the vertical hatch.
bool hatchBit(int style, int x, int y) {
  return (kHatchRows[style][y & 7] >> (7 - (x & 7))) & 1;
}

// In C++ the remainder takes the sign of the dividend, so -3 % 8 is -3; adding 8 gives 5. Hatches
// thus run on unbroken to the left of and above the brush origin.
int mod8(int v) { return ((v % 8) + 8) % 8; }

// Colour of a brush at a device pixel, nothing for a transparent gap.
std::optional<QRgb> brushPixel(const Brush& brush, int x, int y, Point origin, int bkMode, COLORREF bkColor) {
  switch (brush.kind()) {
    case Brush::Kind::Null: return std::nullopt;
    case Brush::Kind::Solid: return toQRgb(brush.colour());
    case Brush::Kind::Pattern: {
      const QImage& t = brush.pattern();
      // The same double remainder as in mod8, here with the size of the pattern, for pixels before
      // the origin.
      const int tx = ((x - origin.x) % t.width() + t.width()) % t.width();
      const int ty = ((y - origin.y) % t.height() + t.height()) % t.height();
      return t.pixel(tx, ty);
    }
    case Brush::Kind::Hatch:
      if (hatchBit(brush.hatchStyle(), mod8(x - origin.x), mod8(y - origin.y))) return toQRgb(brush.colour());
      // In opaque mode the gaps of a hatch take the background colour; otherwise they are reported
      // as empty and the surface shows through.
      if (bkMode == OPAQUE) return toQRgb(bkColor);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// ---- brush helpers shared with the text code ----------------------------------------------------

QBrush qbrushFor(const Brush& brush, int bkMode, COLORREF bkColor) {
  switch (brush.kind()) {
    case Brush::Kind::Null: return QBrush(Qt::NoBrush);
    case Brush::Kind::Solid: return QBrush(QColor(toQRgb(brush.colour())));
    case Brush::Kind::Pattern: return QBrush(brush.pattern());
    case Brush::Kind::Hatch: {
      // The tile needs an alpha channel, since a transparent gap is written as 0. It starts at its
      // own corner; the painter session shifts it by setting the brush origin.
      QImage tile(8, 8, QImage::Format_ARGB32);
      const QRgb line = toQRgb(brush.colour());
      const QRgb gap = bkMode == OPAQUE ? toQRgb(bkColor) : 0u;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tile.setPixel(x, y, hatchBit(brush.hatchStyle(), x, y) ? line : gap);
      return QBrush(tile);
    }
  }
  return QBrush(Qt::NoBrush);
}

// ---- painter session ------------------------------------------------------------------------------

DeviceContext::Painter::Painter(DeviceContext& dc) : dc_(dc) {
  // A context built on a foreign painter borrows it: the state is saved, and the context's clip is
  // intersected with the one already set, so drawing stays inside the caller's limits.
  if (dc.painter_ != nullptr) {
    p_ = dc.painter_;
    p_->save();
    if (dc.clip_) p_->setClipRegion(dc.clip_->qregion(), Qt::IntersectClip);
  } else {
    QImage* img = dc.image();
    // Without a usable image no painter is opened. Callers therefore test the session before
    // drawing.
    if (img == nullptr || img->isNull()) return;
    own_.emplace(img);
    p_ = &*own_;
    if (dc.clip_) p_->setClipRegion(dc.clip_->qregion());
  }
  // Smoothing is switched off so that edges fall on whole pixels, as they do in the code that
  // writes pixels directly.
  p_->setRenderHint(QPainter::Antialiasing, false);
  p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p_->setBrushOrigin(dc.state_.brushOrigin.x, dc.state_.brushOrigin.y);
}

DeviceContext::Painter::~Painter() {
  // Undoes the save of the constructor, for a borrowed painter alone. A painter of the session's
  // own has no saved state and ends with the session.
  if (p_ != nullptr && p_ == dc_.painter_) p_->restore();
}

// ---- construction -------------------------------------------------------------------------------

namespace {
// Fills in the attributes a new context starts with. The bitmap is left to the constructors,
// because a context on a painter has none.
DcState defaultState() {
  DcState s;
  s.pen = stockBlackPen();
  s.brush = stockWhiteBrush();
  s.font = stockSystemFont();
  s.textColor = rgb(0, 0, 0);
  s.bkColor = rgb(255, 255, 255);
  s.bkMode = OPAQUE;
  s.rop2 = R2_COPYPEN;
  s.textAlign = TA_TOP | TA_LEFT;
  s.stretchBltMode = BLACKONWHITE;
  s.polyFillMode = ALTERNATE;
  s.arcDirection = AD_COUNTERCLOCKWISE;
  return s;
}
}  // namespace

// Exists from beginPath until the path is stroked or filled. While recording is true, drawing
// calls add to it; once false, it waits to be used and drawing goes to the surface again.
struct DeviceContext::PathState {
  QPainterPath path;
  bool recording = true;
};

DeviceContext::DeviceContext(int dpiX, int dpiY) : state_(defaultState()), dpiX_(dpiX), dpiY_(dpiY) {
  // A one-pixel bitmap gives the context a surface before a real one is selected, so image() has
  // something to return.
  state_.bitmap = createBitmap(1, 1);
}

DeviceContext::DeviceContext(BitmapHandle surface, int dpiX, int dpiY)
    : state_(defaultState()), dpiX_(dpiX), dpiY_(dpiY) {
  state_.bitmap = surface ? std::move(surface) : createBitmap(1, 1);
}

// Keeps a pointer to the painter, which must outlive the context. No bitmap is set; image() then
// returns null, and size queries answer with the given size.
DeviceContext::DeviceContext(QPainter& painter, Size size, int dpiX, int dpiY)
    : state_(defaultState()), painter_(&painter), vectorSize_(size), dpiX_(dpiX), dpiY_(dpiY) {}

DeviceContext::~DeviceContext() = default;

// Takes over the resolution alone. Pens, colours, mapping and bitmap start from the defaults.
std::unique_ptr<DeviceContext> DeviceContext::createCompatible(const DeviceContext* reference) {
  if (reference == nullptr) return std::make_unique<DeviceContext>();
  return std::make_unique<DeviceContext>(reference->dpiX_, reference->dpiY_);
}

Size DeviceContext::surfaceSize() const {
  if (painter_ != nullptr) return vectorSize_;
  const QImage* img = image();
  return img ? Size{img->width(), img->height()} : Size{};
}

QImage* DeviceContext::image() {
  // Null for a context on a painter, which has no pixels to read. Functions that need pixels use
  // this as their test.
  if (painter_ != nullptr || !state_.bitmap) return nullptr;
  return &state_.bitmap->image();
}

const QImage* DeviceContext::image() const {
  if (painter_ != nullptr || !state_.bitmap) return nullptr;
  return &state_.bitmap->image();
}

// ---- selection and attributes ---------------------------------------------------------------------

PenHandle DeviceContext::select(PenHandle pen) {
  if (!pen) return nullptr;
  // A newly selected pen starts its dash pattern from the beginning. The old pen is handed back so
  // that the caller can restore it.
  styleStep_ = 0;
  return std::exchange(state_.pen, std::move(pen));
}

BrushHandle DeviceContext::select(BrushHandle brush) {
  if (!brush) return nullptr;
  return std::exchange(state_.brush, std::move(brush));
}

FontHandle DeviceContext::select(FontHandle font) {
  if (!font) return nullptr;
  return std::exchange(state_.font, std::move(font));
}

BitmapHandle DeviceContext::select(BitmapHandle bitmap) {
  // A context on a painter has no bitmap to exchange, so the selection is refused and nothing
  // changes.
  if (!bitmap || painter_ != nullptr) return nullptr;
  return std::exchange(state_.bitmap, std::move(bitmap));
}

// The top byte is dropped so that stored colours compare equal to plain 24-bit ones.
COLORREF DeviceContext::setTextColor(COLORREF colour) { return std::exchange(state_.textColor, colour & 0xFFFFFF); }
COLORREF DeviceContext::setBkColor(COLORREF colour) { return std::exchange(state_.bkColor, colour & 0xFFFFFF); }

int DeviceContext::setBkMode(int mode) {
  // A value outside the known ones leaves the attribute as it was and returns 0. The other mode
  // setters below answer bad values likewise.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}

int DeviceContext::setRop2(int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(state_.rop2, mode);
}

unsigned DeviceContext::setTextAlign(unsigned align) { return std::exchange(state_.textAlign, align); }

int DeviceContext::setStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(state_.stretchBltMode, mode);
}

int DeviceContext::setPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(state_.polyFillMode, mode);
}

int DeviceContext::setArcDirection(int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return std::exchange(state_.arcDirection, direction);
}

Point DeviceContext::setBrushOrigin(Point origin) { return std::exchange(state_.brushOrigin, origin); }

// The mapping moves and may flip the vertical axis, but does not scale. With window origin
// (10,10), viewport origin (0,100) and yUp, the point (15,30) lies at 5 and 20 from the window
// origin and lands on (5,80). Sums are formed in 64 bits and then saturated.
Point DeviceContext::toDevice(Point p) const {
  const Mapping& m = state_.mapping;
  const long long dx = static_cast<long long>(p.x) - m.windowOrigin.x;
  const long long dy = static_cast<long long>(p.y) - m.windowOrigin.y;
  return Point{saturate(m.viewportOrigin.x + dx), saturate(m.viewportOrigin.y + (m.yUp ? -dy : dy))};
}

// The inverse of toDevice as long as nothing was saturated: (5,80) from the example there gives 5
// and -20, and so (15,30) again.
Point DeviceContext::toLogical(Point d) const {
  const Mapping& m = state_.mapping;
  const long long dx = static_cast<long long>(d.x) - m.viewportOrigin.x;
  const long long dy = static_cast<long long>(d.y) - m.viewportOrigin.y;
  return Point{saturate(m.windowOrigin.x + dx), saturate(m.windowOrigin.y + (m.yUp ? -dy : dy))};
}

void DeviceContext::selectClipRegion(const Region* region) {
  // Null removes the clip, so drawing reaches the whole surface. An empty region is different: it
  // stays set and lets nothing through.
  if (region == nullptr) {
    clip_.reset();
  } else {
    clip_ = *region;
  }
}

// ---- raster helpers -----------------------------------------------------------------------------

namespace {

// A half-open rectangle of pixels. index() is meant for pixels that contains() accepts; in an area
// at (10,20) of width 5, pixel (12,21) has index 1 * 5 + 2 = 7.
struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  std::size_t index(int px, int py) const { return static_cast<std::size_t>(py - y) * w + (px - x); }
};

// One byte per pixel, at first clear. The result of set() tells whether the pixel is new, which
// lets callers build a list without duplicates while they mark.
class PixelMask {
 public:
  explicit PixelMask(Area area = {}) : area_(area), bits_(area.empty() ? 0 : static_cast<std::size_t>(area.w) * area.h, 0) {}
  bool get(int x, int y) const { return area_.contains(x, y) && bits_[area_.index(x, y)] != 0; }
  // False when the pixel was set already or lies outside the area.
  bool set(int x, int y) {
    if (!area_.contains(x, y)) return false;
    auto& b = bits_[area_.index(x, y)];
    if (b != 0) return false;
    b = 1;
    return true;
  }
  const Area& area() const { return area_; }
  bool empty() const { return bits_.empty(); }
  // The bits of row y (which must lie in the area), indexed by x - area().x.
  const std::uint8_t* row(int y) const { return bits_.data() + static_cast<std::size_t>(y - area_.y) * area_.w; }
  std::uint8_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y - area_.y) * area_.w; }

 private:
  Area area_;
  std::vector<std::uint8_t> bits_;
};

// Pixels whose centres lie inside `path` (edge coordinates: pixel (x, y) spans x..x+1).
PixelMask coverage(const QPainterPath& path, const Area& area) {
  PixelMask mask(area);
  if (area.empty() || path.isEmpty()) return mask;
  QImage img(area.w, area.h, QImage::Format_Grayscale8);
  if (img.isNull()) return mask;
  img.fill(0);
  {
    // The inner block ends the painter before the rows are read, so that its drawing is complete
    // and the image is no longer in use.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    // Moves the area's corner to (0,0) of the small image, so figures at negative coordinates can
    // be tested too.
    p.translate(-area.x, -area.y);
    p.drawPath(path);
  }
  // Without antialiasing a pixel is either untouched or fully painted, so a test against zero is
  // enough.
  for (int row = 0; row < area.h; ++row) {
    const uchar* line = img.constScanLine(row);
    std::uint8_t* bits = mask.row(area.y + row);
    for (int col = 0; col < area.w; ++col) bits[col] = line[col] != 0 ? 1 : 0;
  }
  return mask;
}

// Calls f(x, y, i) for those pixels i = 0 .. n-1 of the line from `from` toward `to` (the end
// pixel left out) that lie in `bounds`, and returns n. The pixel sequence depends only on the
// two end points, so a part cut off by the bounds is drawn exactly as it would be whole.
template <class F>
long long forEachLinePixel(Point from, Point to, const Area& bounds, F&& f) {
  // Steps along the longer axis, one pixel a step. From (0,0) to (5,2) there are n = 5 steps, and
  // the minor value (4i + 5) / 10 gives 0, 0, 1, 1, 2 for i = 0 to 4. The end pixel (5,2) is left
  // to the next line.
  const long long dx = static_cast<long long>(to.x) - from.x;
  const long long dy = static_cast<long long>(to.y) - from.y;
  const long long n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return 0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? from.x : from.y;
  const long long minor0 = xMajor ? from.y : from.x;
  const long long minorDelta = xMajor ? dy : dx;
  const int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const long long lo = xMajor ? bounds.x : bounds.y;
  const long long hi = lo + (xMajor ? bounds.w : bounds.h);
  // Trims the steps to those whose major coordinate lies within the bounds, so a very long line
  // costs no more than its visible part. Going backwards the two limits change roles, hence the +
  // 1 in both.
  long long first = 0, last = n;
  if (step > 0) {
    first = std::max(first, lo - major0);
    last = std::min(last, hi - major0);
  } else {
    first = std::max(first, major0 - hi + 1);
    last = std::min(last, major0 - lo + 1);
  }
  for (long long i = first; i < last; ++i) {
    const long long major = major0 + step * i;
    // The minor coordinate rounded to the nearest pixel.
    const long long minor = minor0 + (minorDelta >= 0 ? 1 : -1) * ((2 * i * std::llabs(minorDelta) + n) / (2 * n));
    const int x = static_cast<int>(xMajor ? major : minor);
    const int y = static_cast<int>(xMajor ? minor : major);
    // Trimming dealt with the major axis alone; the minor coordinate may still be outside. The
    // index i goes along so that dashes can be placed.
    if (bounds.contains(x, y)) f(x, y, i);
  }
  return n;
}

// Position within the dash pattern of a thin pen.
class DashCursor {
 public:
  explicit DashCursor(const Pen& pen) : pattern_(dashPattern(pen)) {
    for (int d : pattern_) period_ += d;
  }
  long long period() const { return period_; }
  // Runs with an even index are drawn, those with an odd one are gaps. In the pattern 9, 6, 3, 6,
  // position 16 passes the first two runs with 1 left over and falls in the third, so it is drawn.
  // A solid pen has period 0 and is on throughout.
  bool on(long long position) const {
    if (period_ == 0) return true;
    long long pos = position % period_;
    for (std::size_t k = 0; k < pattern_.size(); ++k) {
      if (pos < pattern_[k]) return k % 2 == 0;
      pos -= pattern_[k];
    }
    return true;
  }

 private:
  std::span<const int> pattern_;
  long long period_ = 0;
};

// Pixel coordinates to edge coordinates for a pen's path. The bias below one half breaks ties
// the usual way: a pixel centre on a left or top edge is inside, on a right or bottom edge
// outside, so a flat-capped line from pixel a to pixel b covers a but not b.
constexpr double kPenToEdge = 0.5 - 1.0 / 64;

// Rounds outward after adding the margin, so no touched pixel is cut off by the conversion to
// whole coordinates.
QRectF flooredBounds(const QRectF& r, double margin) {
  return QRectF(QPointF(std::floor(r.left() - margin), std::floor(r.top() - margin)),
                QPointF(std::ceil(r.right() + margin), std::ceil(r.bottom() + margin)));
}

}  // namespace

// A figure: `fill` in edge coordinates (pixel (x, y) spans x..x+1; the brush covers the pixels
// whose centres lie inside), `outline` in pixel coordinates (integer = that pixel), the line a
// pen follows. Thin pens trace the outline through its pixels; with `boundaryOutline` they draw
// the inner boundary of the fill instead, which keeps curves symmetric and tight.
struct DeviceContext::Shape {
  QPainterPath fill;
  QPainterPath outline;
  bool boundaryOutline = false;
};

// False for a context without an image, so pixel functions need no test of their own for painters.
// The bounds are checked before the clip, which may reach beyond the surface.
bool DeviceContext::clipContains(int x, int y) const {
  const QImage* img = image();
  if (img == nullptr || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return false;
  if (!clip_) return true;
  const QRegion& r = clip_->qregion();
  if (r.rectCount() == 1) return r.boundingRect().contains(x, y);
  return r.contains(QPoint(x, y));
}

// The rectangles of a QRegion do not overlap, so a loop over the result visits each pixel once.
// That matters for raster operations such as exclusive or, where a second visit would undo the
// first.
std::vector<QRect> DeviceContext::clipRectsWithin(const QRect& bounds) const {
  std::vector<QRect> rects;
  if (bounds.isEmpty()) return rects;
  if (!clip_) {
    rects.push_back(bounds);
    return rects;
  }
  for (const QRect& r : clip_->qregion()) {
    const QRect part = r.intersected(bounds);
    if (!part.isEmpty()) rects.push_back(part);
  }
  return rects;
}

void DeviceContext::writePixel(int x, int y, std::uint32_t colour) {
  if (!clipContains(x, y)) return;
  // Treats the row as 32-bit pixels, so the surface image must be in such a format. The clip test
  // above also guards against an address outside the image.
  QRgb* px = reinterpret_cast<QRgb*>(image()->scanLine(y)) + x;
  *px = applyRop2(state_.rop2, *px, colour);
}

// Orders the corners after mapping, since a flipped axis or swapped arguments can reverse them.
// The right and bottom edges are exclusive.
DeviceContext::DeviceBox DeviceContext::deviceBox(int left, int top, int right, int bottom) const {
  const Point a = toDevice({left, top});
  const Point b = toDevice({right, bottom});
  return DeviceBox{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// ---- lines ----------------------------------------------------------------------------------------

Point DeviceContext::moveTo(int x, int y) {
  if (path_ && path_->recording) {
    // Paths hold device coordinates, converted at the time of the call, so a later change of the
    // mapping does not move what has been recorded.
    const Point d = toDevice({x, y});
    path_->path.moveTo(d.x, d.y);
  }
  styleStep_ = 0;
  return std::exchange(position_, Point{x, y});
}

void DeviceContext::drawThinLine(Point from, Point to) {
  const QImage* img = image();
  if (img == nullptr) return;
  const DashCursor dashes(*state_.pen);
  const QRgb pen = toQRgb(state_.pen->colour());
  const QRgb bk = toQRgb(state_.bkColor);
  const bool opaque = state_.bkMode == OPAQUE;
  // Bounds are the whole image and writePixel applies the clip. Dash positions count from
  // styleStep_, which carries the pattern over from the line before.
  const long long n = forEachLinePixel(from, to, Area{0, 0, img->width(), img->height()},
                                       [&](int x, int y, long long i) {
                                         if (dashes.on(styleStep_ + i)) {
                                           writePixel(x, y, pen);
                                         } else if (opaque) {
                                           writePixel(x, y, bk);
                                         }
                                       });
  // Advances by the full length n, including pixels that were cut off. The dashes further along
  // thus do not depend on how much of the line was visible.
  if (dashes.period() > 0) styleStep_ = static_cast<int>((styleStep_ + n) % dashes.period());
}

void DeviceContext::lineTo(int x, int y) {
  const Point from = position_;
  // The position moves whether or not anything is drawn, so a null pen or a recording path leaves
  // it where a visible line would.
  position_ = Point{x, y};
  const Point a = toDevice(from), b = toDevice(position_);
  if (path_ && path_->recording) {
    path_->path.lineTo(b.x, b.y);
    return;
  }
  if (state_.pen->isNull()) return;
  // Thin lines on a bitmap skip drawShape, which starts its dashes afresh with each figure. Here
  // they must run on from one call to the next.
  if (isRaster() && state_.pen->isThin()) {
    drawThinLine(a, b);
    return;
  }
  // A line of no length with flat ends covers no area. Other caps go on to drawShape.
  if (a == b && qpenFor(*state_.pen).capStyle() == Qt::FlatCap) return;
  Shape line;
  line.outline.moveTo(a.x, a.y);
  line.outline.lineTo(b.x, b.y);
  drawShape(line, false, true);
}

void DeviceContext::polyline(std::span<const Point> points) {
  if (points.empty()) return;
  const Point saved = position_;
  // The dash phase is saved along with the position, because lineTo changes both. Between the
  // points it runs on, so dashes bend round the corners.
  const int savedStep = styleStep_;
  position_ = points[0];
  // Starts the figure on the path directly, since calling moveTo would also reset the dash phase.
  if (path_ && path_->recording) path_->path.moveTo(toDevice(points[0]).x, toDevice(points[0]).y);
  for (std::size_t i = 1; i < points.size(); ++i) lineTo(points[i].x, points[i].y);
  // Polyline neither uses nor moves the current position.
  position_ = saved;
  if (!(path_ && path_->recording)) styleStep_ = savedStep;
}

void DeviceContext::polyPolyline(std::span<const Point> points, std::span<const int> counts) {
  std::size_t at = 0;
  for (int count : counts) {
    // A negative count, or one that reaches past the points, ends the call; lines before it stay
    // drawn. With 6 points and counts 3 and 4, the first three are drawn and the rest is left out.
    if (count < 0 || at + static_cast<std::size_t>(count) > points.size()) return;
    polyline(points.subspan(at, static_cast<std::size_t>(count)));
    at += static_cast<std::size_t>(count);
  }
}

// ---- figures --------------------------------------------------------------------------------------

void DeviceContext::drawShape(const Shape& shape, bool fill, bool stroke) {
  // While a path is being recorded the outline is kept and nothing is painted. The fill part is
  // dropped, since fillPath later makes its own from the recorded outline.
  if (path_ && path_->recording) {
    path_->path.addPath(shape.outline);
    return;
  }
  const Pen& pen = *state_.pen;
  const bool doFill = fill && state_.brush->kind() != Brush::Kind::Null && !shape.fill.isEmpty();
  const bool doStroke = stroke && !pen.isNull() && !shape.outline.isEmpty();
  if (!doFill && !doStroke) return;

  if (!isRaster()) {
    Painter p(*this);
    if (!p) return;
    // On a painter, Qt does the rasterising. The background mode and colour decide what shows in
    // the gaps of dashed lines.
    p->setCompositionMode(compositionFor(state_.rop2));
    p->setBackgroundMode(state_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p->setBackground(QColor(toQRgb(state_.bkColor)));
    if (doFill) p->fillPath(shape.fill, qbrushFor(*state_.brush, state_.bkMode, state_.bkColor));
    if (doStroke) p->strokePath(shape.outline.translated(kPenToEdge, kPenToEdge), qpenFor(pen));
    return;
  }

  QImage& img = *image();
  const bool thin = pen.isThin();
  // Room for rounding, and for a wide pen that reaches beyond the line it follows.
  const double margin = 2.0 + (doStroke && !thin ? pen.width() : 0);
  QRectF bounds;
  // The rectangle round the control points encloses the curve and is cheaper to find than the
  // exact bounds.
  if (doFill || (doStroke && thin && shape.boundaryOutline)) bounds |= shape.fill.controlPointRect();
  if (doStroke) bounds |= shape.outline.controlPointRect().translated(kPenToEdge, kPenToEdge);
  // The area reaches one pixel past the surface on each side. The boundary search below treats the
  // border of the area as an edge, and this rim keeps such false edges off the visible pixels.
  const QRectF wanted = flooredBounds(bounds, margin).intersected(QRectF(-1, -1, img.width() + 2, img.height() + 2));
  if (wanted.isEmpty()) return;
  const Area area{static_cast<int>(wanted.left()), static_cast<int>(wanted.top()), static_cast<int>(wanted.width()),
                  static_cast<int>(wanted.height())};

  const bool needInside = doFill || (doStroke && thin && shape.boundaryOutline);
  const PixelMask inside = needInside ? coverage(shape.fill, area) : PixelMask();
  // Serves two purposes: it keeps repeated pixels out of the drawing order, and it tells the fill
  // which pixels belong to the pen.
  PixelMask outline(area);
  std::vector<Point> order;  // the outline's pixels in drawing order, each once
  if (doStroke && !thin) {
    // A wide pen's band is itself turned into a path and filled. The stroker has already cut the
    // dashes into it, so the pixels can be listed row by row.
    QPainterPathStroker stroker(qpenFor(pen));
    const PixelMask band = coverage(stroker.createStroke(shape.outline.translated(kPenToEdge, kPenToEdge)), area);
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x)
        if (band.get(x, y) && outline.set(x, y)) order.push_back({x, y});
  } else if (doStroke && shape.boundaryOutline) {
    // The inner boundary: pixels of the fill with a 4-neighbour outside it.
    for (int y = area.y; y < area.y + area.h; ++y) {
      const std::uint8_t* in = inside.row(y);
      const std::uint8_t* above = y > area.y ? inside.row(y - 1) : nullptr;
      const std::uint8_t* below = y + 1 < area.y + area.h ? inside.row(y + 1) : nullptr;
      for (int i = 0; i < area.w; ++i) {
        if (in[i] == 0) continue;
        // A pixel with a missing neighbour at the border of the area counts as an edge; this also
        // avoids reading outside the mask.
        const bool edge = i == 0 || i + 1 == area.w || in[i - 1] == 0 || in[i + 1] == 0 || above == nullptr ||
                          above[i] == 0 || below == nullptr || below[i] == 0;
        if (edge && outline.set(area.x + i, y)) order.push_back({area.x + i, y});
      }
    }
    if (thin && DashCursor(pen).period() > 0) {
      // Dashes run round the figure.
      const QPointF c = shape.fill.controlPointRect().center() - QPointF(0.5, 0.5);
      // The scan above lists pixels by rows, which would scatter the dashes over both sides of the
      // figure. Sorting by angle about the centre makes the order start at the left, pass below to
      // the right and return over the top. The half pixel turns edge coordinates into pixel ones.
      std::stable_sort(order.begin(), order.end(), [&](Point a, Point b) {
        return std::atan2(c.y() - a.y, a.x - c.x()) < std::atan2(c.y() - b.y, b.x - c.x());
      });
    }
  } else if (doStroke) {
    for (const QPolygonF& poly : shape.outline.toSubpathPolygons()) {
      if (poly.isEmpty()) continue;
      auto pixel = [](QPointF p) { return Point{saturate(std::llround(p.x())), saturate(std::llround(p.y()))}; };
      Point prev = pixel(poly.front());
      for (qsizetype i = 1; i < poly.size(); ++i) {
        const Point next = pixel(poly[i]);
        // Each segment leaves out its end pixel, which the next one draws. Pixels met again, such
        // as where lines cross, are not listed twice, so an inverting pen does not cancel itself.
        forEachLinePixel(prev, next, area, [&](int x, int y, long long) {
          if (outline.set(x, y)) order.push_back({x, y});
        });
        prev = next;
      }
      // An open figure ends on its last pixel; a closed one is back at its start.
      if (poly.front() != poly.back() && outline.set(prev.x, prev.y)) order.push_back(prev);
    }
  }

  if (doFill) {
    const Brush& brush = *state_.brush;
    const bool solid = brush.kind() == Brush::Kind::Solid;
    const QRgb solidColour = toQRgb(brush.colour());
    const bool copy = state_.rop2 == R2_COPYPEN;
    const QRect onSurface = QRect(area.x, area.y, area.w, area.h).intersected(img.rect());
    // Going through the clip rectangles saves a clip test for each pixel, and limiting them to the
    // surface keeps the row access within the image.
    for (const QRect& r : clipRectsWithin(onSurface)) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const std::uint8_t* in = inside.row(y);
        const std::uint8_t* edge = outline.row(y);
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
          const int i = x - area.x;
          // Pixels of the outline are left to the pen. Filling them too would mix brush and pen
          // colour under operations like R2_XORPEN.
          if (in[i] == 0 || edge[i] != 0) continue;
          QRgb colour = solidColour;
          if (!solid) {
            const auto c = brushPixel(brush, x, y, state_.brushOrigin, state_.bkMode, state_.bkColor);
            // A gap in a transparent hatch leaves the surface pixel as it is.
            if (!c) continue;
            colour = *c;
          }
          line[x] = copy ? (0xFF000000u | colour) : applyRop2(state_.rop2, line[x], colour);
        }
      }
    }
  }
  if (doStroke) {
    const QRgb penColour = toQRgb(pen.colour());
    const QRgb bk = toQRgb(state_.bkColor);
    const DashCursor dashes(pen);
    const bool styled = thin && dashes.period() > 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // The index in the drawing order is the dash position, so each figure starts its pattern
      // anew and styleStep_ is not involved. The list may hold pixels outside the surface or the
      // clip, which writePixel drops.
      if (!styled || dashes.on(static_cast<long long>(i))) {
        writePixel(order[i].x, order[i].y, penColour);
      } else if (state_.bkMode == OPAQUE) {
        writePixel(order[i].x, order[i].y, bk);
      }
    }
  }
}

namespace {
// Pixel coordinates of the corners of a box, as a closed outline; its fill covers the box less
// its right column and bottom row, which the outline then adds.
void addBox(QPainterPath& fill, QPainterPath& outline, int x0, int y0, int x1, int y1) {
  // For a box from (0,0) to (5,4) the fill covers columns 0 to 3 and rows 0 to 2, and the outline
  // runs through column 4 and row 3. With a null pen the figure is therefore one pixel smaller
  // each way.
  fill.addRect(QRectF(x0, y0, x1 - 1 - x0, y1 - 1 - y0));
  outline.moveTo(x0, y0);
  outline.lineTo(x1 - 1, y0);
  outline.lineTo(x1 - 1, y1 - 1);
  outline.lineTo(x0, y1 - 1);
  outline.closeSubpath();
}
}  // namespace

void DeviceContext::rectangle(int left, int top, int right, int bottom) {
  const DeviceBox b = deviceBox(left, top, right, bottom);
  // A box without width or height draws nothing. The other figures given by a box do the same.
  if (b.width() <= 0 || b.height() <= 0) return;
  Shape s;
  addBox(s.fill, s.outline, b.x0, b.y0, b.x1, b.y1);
  drawShape(s, true, true);
}

void DeviceContext::roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  const DeviceBox b = deviceBox(left, top, right, bottom);
  if (b.width() <= 0 || b.height() <= 0) return;
  // The arguments are the full size of the corner ellipse, so they are halved to radii, and they
  // are limited to the box. No mapping is needed, as lengths are the same in logical and device
  // units.
  const double rx = std::min(std::abs(cornerWidth), b.width()) / 2.0;
  const double ry = std::min(std::abs(cornerHeight), b.height()) / 2.0;
  Shape s;
  s.fill.addRoundedRect(QRectF(b.x0, b.y0, b.width(), b.height()), rx, ry);
  // Outline coordinates name pixels, so a box 10 wide has its outline from 0 to 9, one less than
  // the fill's width.
  s.outline.addRoundedRect(QRectF(b.x0, b.y0, b.width() - 1, b.height() - 1), rx, ry);
  s.boundaryOutline = true;
  drawShape(s, true, true);
}

void DeviceContext::ellipse(int left, int top, int right, int bottom) {
  const DeviceBox b = deviceBox(left, top, right, bottom);
  if (b.width() <= 0 || b.height() <= 0) return;
  Shape s;
  s.fill.addEllipse(QRectF(b.x0, b.y0, b.width(), b.height()));
  s.outline.addEllipse(QRectF(b.x0, b.y0, b.width() - 1, b.height() - 1));
  // Lets thin pens draw the edge pixels of the fill itself, so that outline and fill meet without
  // gaps.
  s.boundaryOutline = true;
  drawShape(s, true, true);
}

// Shared by the three arc figures: kind 0 is the open arc, 1 closes it with a straight line, 2
// closes it through the centre. The two points give directions alone; their distance from the
// centre has no effect.
void DeviceContext::arcFigure(int kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  const DeviceBox b = deviceBox(left, top, right, bottom);
  if (b.width() <= 0 || b.height() <= 0) return;
  // Radial points give geometric angles, counter-clockwise as seen, 0 to the right, about the
  // box centre; Qt's arcs take the ellipse's parametric angles.
  const double cx = b.x0 + b.width() / 2.0, cy = b.y0 + b.height() / 2.0;
  const double a = b.width() / 2.0, h = b.height() / 2.0;
  auto parametric = [&](Point logical) {
    const Point d = toDevice(logical);
    // Takes the middle of the pixel, and turns the vertical difference round because device rows
    // grow downward.
    const double theta = std::atan2(-(d.y + 0.5 - cy), d.x + 0.5 - cx);
    // Converts the direction to the ellipse's own angle by tan t = (a / h) tan theta. With a = 2
    // and h = 1, a direction of 45 degrees becomes about 63.4; in a circle the two are equal.
    return std::atan2(a * std::sin(theta), h * std::cos(theta)) * 180.0 / std::numbers::pi;
  };
  const double start = parametric({x1, y1});
  double sweep = parametric({x2, y2}) - start;
  // Brings the sweep into the range above 0 to 360, or its negative for clockwise. From 90 to 0
  // degrees the difference is -90: counter-clockwise this becomes 270, clockwise it stays. Equal
  // directions give the full ellipse.
  if (state_.arcDirection == AD_COUNTERCLOCKWISE) {
    while (sweep <= 0) sweep += 360.0;
    while (sweep > 360.0) sweep -= 360.0;
  } else {
    while (sweep >= 0) sweep -= 360.0;
    while (sweep < -360.0) sweep += 360.0;
  }
  auto figure = [&](const QRectF& box) {
    QPainterPath path;
    if (kind == 2) {
      path.moveTo(box.center());
      path.arcTo(box, start, sweep);
      path.closeSubpath();
    } else {
      // Moves to the start of the arc first; otherwise arcTo would draw a line to it from the
      // path's origin.
      path.arcMoveTo(box, start);
      path.arcTo(box, start, sweep);
      if (kind == 1) path.closeSubpath();
    }
    return path;
  };
  Shape s;
  // An open arc has no fill and no inner boundary, so a thin pen follows its outline instead.
  if (kind != 0) s.fill = figure(QRectF(b.x0, b.y0, b.width(), b.height()));
  s.outline = figure(QRectF(b.x0, b.y0, b.width() - 1, b.height() - 1));
  s.boundaryOutline = kind != 0;
  drawShape(s, kind != 0, true);
}

void DeviceContext::arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { arcFigure(0, l, t, r, b, x1, y1, x2, y2); }
void DeviceContext::chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { arcFigure(1, l, t, r, b, x1, y1, x2, y2); }
void DeviceContext::pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { arcFigure(2, l, t, r, b, x1, y1, x2, y2); }

void DeviceContext::polygon(std::span<const Point> points) {
  const int count = static_cast<int>(points.size());
  // Passes itself on as a group of one, so both functions share the fill rule and the closing.
  polyPolygon(points, std::span<const int>(&count, 1));
}

// Puts the polygons into one figure, so the fill rule applies to them together: in ALTERNATE mode
// a polygon inside another becomes a hole. Unlike polyPolyline, a bad count makes the call draw
// nothing, since drawing comes after the loop.
void DeviceContext::polyPolygon(std::span<const Point> points, std::span<const int> counts) {
  Shape s;
  s.fill.setFillRule(state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::size_t at = 0;
  for (int count : counts) {
    if (count < 0 || at + static_cast<std::size_t>(count) > points.size()) return;
    // A polygon of fewer than two points is skipped, but its points are still passed over so that
    // the next one starts at the right place.
    if (count >= 2) {
      QPolygonF poly;
      for (int i = 0; i < count; ++i) {
        const Point d = toDevice(points[at + static_cast<std::size_t>(i)]);
        poly.append(QPointF(d.x, d.y));
      }
      s.fill.addPolygon(poly);
      s.fill.closeSubpath();
      s.outline.addPolygon(poly);
      s.outline.closeSubpath();
    }
    at += static_cast<std::size_t>(count);
  }
  drawShape(s, true, true);
}

void DeviceContext::polyBezier(std::span<const Point> points) {
  // Needs one start point and three more for each curve, so 4, 7 or 10 points are accepted and 5
  // are not. Each curve begins where the one before it ended.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
  auto dev = [&](std::size_t i) {
    const Point d = toDevice(points[i]);
    return QPointF(d.x, d.y);
  };
  Shape s;
  s.outline.moveTo(dev(0));
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) s.outline.cubicTo(dev(i), dev(i + 1), dev(i + 2));
  drawShape(s, false, true);
}

// ---- paths ----------------------------------------------------------------------------------------
// A path is kept in pixel coordinates; filled, its vertices are taken as the corners of the
// filled area as polygons are.

void DeviceContext::beginPath() {
  // Replaces an earlier path, finished or not. The fill mode is read here, so a change made during
  // recording does not affect this path.
  path_ = std::make_unique<PathState>();
  path_->path.setFillRule(state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void DeviceContext::endPath() {
  if (path_) path_->recording = false;
}

void DeviceContext::closeFigure() {
  if (path_ && path_->recording) path_->path.closeSubpath();
}

void DeviceContext::strokePath() {
  // A path can be used only after endPath. Using it also discards it, so a second call does
  // nothing until a new one is recorded.
  if (!path_ || path_->recording) return;
  Shape s;
  s.outline = std::move(path_->path);
  path_.reset();
  drawShape(s, false, true);
}

void DeviceContext::fillPath() {
  if (!path_ || path_->recording) return;
  Shape s;
  s.fill = std::move(path_->path);
  path_.reset();
  // Closes the last figure; filling treats earlier open ones as closed anyway.
  s.fill.closeSubpath();
  drawShape(s, true, false);
}

void DeviceContext::strokeAndFillPath() {
  if (!path_ || path_->recording) return;
  Shape s;
  s.outline = std::move(path_->path);
  path_.reset();
  // Closed before it is copied, so that the fill and the outline describe the same last figure.
  s.outline.closeSubpath();
  s.fill = s.outline;
  drawShape(s, true, true);
}

// ---- fills and pixels -----------------------------------------------------------------------------

void DeviceContext::fillRect(const Rect& rect, const BrushHandle& brush) {
  // Uses the brush passed in, not the selected one, and draws without regard to the rop2 mode.
  if (!brush || brush->kind() == Brush::Kind::Null) return;
  const DeviceBox b = deviceBox(rect.left, rect.top, rect.right, rect.bottom);
  if (b.width() <= 0 || b.height() <= 0) return;
  Painter p(*this);
  if (!p) return;
  const Size s = surfaceSize();
  // Only the part on the surface matters; this keeps far-off rectangles cheap.
  const int x0 = std::max(b.x0, -1), y0 = std::max(b.y0, -1);
  const int x1 = std::min(b.x1, s.cx + 1), y1 = std::min(b.y1, s.cy + 1);
  if (x1 <= x0 || y1 <= y0) return;
  p->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), qbrushFor(*brush, state_.bkMode, state_.bkColor));
}


// Fills the connected area around the seed, spreading in four directions. FLOODFILLSURFACE goes on
// while pixels have the given colour, FLOODFILLBORDER until it meets that colour. The result is
// false when the seed is outside the clip or is itself no part of such an area.
bool DeviceContext::floodFill(int x, int y, COLORREF colour, int mode) {
  if (!isRaster() || (mode != FLOODFILLSURFACE && mode != FLOODFILLBORDER)) return false;
  const Point seed = toDevice({x, y});
  if (!clipContains(seed.x, seed.y)) return false;
  QImage& img = *image();
  // The alpha byte is masked off on both sides, so the colours alone decide.
  const QRgb key = toQRgb(colour) & 0xFFFFFFu;
  auto inside = [&](int px, int py) {
    const bool same = (img.pixel(px, py) & 0xFFFFFFu) == key;
    return mode == FLOODFILLSURFACE ? same : !same;
  };
  if (!inside(seed.x, seed.y)) return false;
  const int w = img.width(), h = img.height();
  // Collect the area first: the fill may paint the key colour itself.
  std::vector<std::uint8_t> mark(static_cast<std::size_t>(w) * h, 0);
  // A stack of its own replaces recursion, whose depth could grow with the size of the image.
  std::vector<Point> stack{seed};
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    int left = p.x;
    const std::size_t row = static_cast<std::size_t>(p.y) * w;
    // The same pixel can be pushed from several neighbours before it is reached, so it may already
    // belong to a finished run.
    if (mark[row + p.x]) continue;
    while (left > 0 && !mark[row + left - 1] && clipContains(left - 1, p.y) && inside(left - 1, p.y)) --left;
    int right = p.x;
    while (right + 1 < w && !mark[row + right + 1] && clipContains(right + 1, p.y) && inside(right + 1, p.y)) ++right;
    // Marks the whole horizontal run and pushes those pixels above and below it that still
    // qualify. Each pushed pixel grows into a run of its own.
    for (int i = left; i <= right; ++i) {
      mark[row + i] = 1;
      for (int ny : {p.y - 1, p.y + 1}) {
        if (ny < 0 || ny >= h) continue;
        const std::size_t nrow = static_cast<std::size_t>(ny) * w;
        if (!mark[nrow + i] && clipContains(i, ny) && inside(i, ny)) stack.push_back({i, ny});
      }
    }
  }
  const Brush& brush = *state_.brush;
  for (int py = 0; py < h; ++py) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
    for (int px = 0; px < w; ++px) {
      if (!mark[static_cast<std::size_t>(py) * w + px]) continue;
      // Painting as a second pass keeps the test of the first free from changed pixels, and
      // touches each marked pixel once.
      const auto c = brushPixel(brush, px, py, state_.brushOrigin, state_.bkMode, state_.bkColor);
      if (c) line[px] = applyRop2(state_.rop2, line[px], *c);
    }
  }
  return true;
}

COLORREF DeviceContext::setPixel(int x, int y, COLORREF colour) {
  const Point d = toDevice({x, y});
  if (!isRaster()) {
    Painter p(*this);
    if (!p) return kInvalidColor;
    p->fillRect(QRect(d.x, d.y, 1, 1), QColor(toQRgb(colour)));
    return colour & 0xFFFFFF;
  }
  // Outside the surface or the clip nothing is written, and the special colour reports it. Inside,
  // the colour replaces the pixel directly, without the rop2 mode.
  if (!clipContains(d.x, d.y)) return kInvalidColor;
  reinterpret_cast<QRgb*>(image()->scanLine(d.y))[d.x] = toQRgb(colour);
  return colour & 0xFFFFFF;
}

COLORREF DeviceContext::getPixel(int x, int y) const {
  const Point d = toDevice({x, y});
  // A context on a painter has no image, so it gives the invalid colour here as well.
  if (!clipContains(d.x, d.y)) return kInvalidColor;
  const QRgb c = image()->pixel(d.x, d.y);
  return rgb(qRed(c), qGreen(c), qBlue(c));
}

// ---- blits ----------------------------------------------------------------------------------------

namespace {
// Names where the colours of a blit come from: another surface, the selected brush, the target
// itself or a fixed colour.
enum class BlitKind { Source, Pattern, Destination, Fill };
struct BlitOp {
  BlitKind kind;
  QPainter::CompositionMode mode;
  QRgb fill = 0;
};
// Nothing for an operation that is not listed, which the callers turn into a false result. Plain
// copies use CompositionMode_Source so that pixels are replaced and not blended by alpha.
std::optional<BlitOp> blitOp(std::uint32_t rop) {
  switch (rop) {
    case SRCCOPY: return BlitOp{BlitKind::Source, QPainter::CompositionMode_Source};
    case SRCPAINT: return BlitOp{BlitKind::Source, QPainter::RasterOp_SourceOrDestination};
    case SRCAND: return BlitOp{BlitKind::Source, QPainter::RasterOp_SourceAndDestination};
    case SRCINVERT: return BlitOp{BlitKind::Source, QPainter::RasterOp_SourceXorDestination};
    case SRCERASE: return BlitOp{BlitKind::Source, QPainter::RasterOp_SourceAndNotDestination};
    case NOTSRCCOPY: return BlitOp{BlitKind::Source, QPainter::RasterOp_NotSource};
    case NOTSRCERASE: return BlitOp{BlitKind::Source, QPainter::RasterOp_NotSourceAndNotDestination};
    case MERGEPAINT: return BlitOp{BlitKind::Source, QPainter::RasterOp_NotSourceOrDestination};
    case PATCOPY: return BlitOp{BlitKind::Pattern, QPainter::CompositionMode_SourceOver};
    case PATINVERT: return BlitOp{BlitKind::Pattern, QPainter::RasterOp_SourceXorDestination};
    case DSTINVERT: return BlitOp{BlitKind::Destination, QPainter::RasterOp_NotDestination};
    case BLACKNESS: return BlitOp{BlitKind::Fill, QPainter::CompositionMode_Source, 0xFF000000u};
    case WHITENESS: return BlitOp{BlitKind::Fill, QPainter::CompositionMode_Source, 0xFFFFFFFFu};
    default: return std::nullopt;
  }
}
}  // namespace

bool DeviceContext::blit(const DeviceBox& target, const DeviceContext* source, const DeviceBox* sourceBox,
                         bool mirrorX, bool mirrorY, std::uint32_t rop) {
  const auto op = blitOp(rop);
  if (!op) return false;
  // An empty target counts as success with nothing to do, but an unknown operation has already
  // been refused by then.
  if (target.width() <= 0 || target.height() <= 0) return true;
  QImage picture;
  // A copy of part of another surface at its own size, straight or with its rows in reverse order,
  // is drawn from that surface as it is, without an intermediate picture.
  std::optional<QRect> direct;
  if (op->kind == BlitKind::Source) {
    if (source == nullptr || source->image() == nullptr || sourceBox == nullptr) return false;
    if (sourceBox->width() <= 0 || sourceBox->height() <= 0) return true;
    const QRect from(sourceBox->x0, sourceBox->y0, sourceBox->width(), sourceBox->height());
    const bool ownSize = !mirrorX && from.size() == QSize(target.width(), target.height());
    // Pages get one picture, not one per row.
    const bool rowsFit = !mirrorY || isRaster();
    // Copying within one surface goes through an intermediate picture, as source and target may
    // overlap. So does a rectangle that reaches past the source, because its outer part has to be
    // filled.
    if (ownSize && rowsFit && source->image() != image() && source->image()->rect().contains(from)) direct = from;
  }
  if (op->kind == BlitKind::Source && !direct) {
    // Pixels beyond the source come out black.
    picture = source->image()->copy(QRect(sourceBox->x0, sourceBox->y0, sourceBox->width(), sourceBox->height()));
    if (picture.isNull()) return false;
    if (mirrorX || mirrorY)
      picture = picture.mirrored(mirrorX, mirrorY);
    if (picture.width() != target.width() || picture.height() != target.height()) {
      // HALFTONE averages the pixels; the other stretch modes pick single ones.
      const bool smooth = state_.stretchBltMode == HALFTONE;
      picture = picture.scaled(target.width(), target.height(), Qt::IgnoreAspectRatio,
                               smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
  }
  // Opened after the picture has been taken, so a blit within one surface reads its pixels before
  // they are painted over.
  Painter p(*this);
  if (!p) return false;
  p->setCompositionMode(op->mode);
  const QRect dst(target.x0, target.y0, target.width(), target.height());
  switch (op->kind) {
    case BlitKind::Source:
      if (direct && !mirrorY) {
        p->drawImage(dst.topLeft(), *source->image(), *direct);
      } else if (direct) {
        // Draws the rows from the bottom up. For three source rows starting at 5, bottom() is 7,
        // and the target rows receive 7, 6 and 5.
        for (int i = 0; i < dst.height(); ++i)
          p->drawImage(QPoint(dst.left(), dst.top() + i), *source->image(),
                       QRect(direct->left(), direct->bottom() - i, direct->width(), 1));
      } else {
        p->drawImage(dst, picture);
      }
      break;
    case BlitKind::Pattern: p->fillRect(dst, qbrushFor(*state_.brush, state_.bkMode, state_.bkColor)); break;
    // The operation inverts the target and ignores the source colour, so black is as good as
    // another.
    case BlitKind::Destination: p->fillRect(dst, QColor(0, 0, 0)); break;
    case BlitKind::Fill: p->fillRect(dst, QColor::fromRgb(op->fill)); break;
  }
  return true;
}

bool DeviceContext::stretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                               int sourceWidth, int sourceHeight, std::uint32_t rop) {
  const Point d0 = toDevice({x, y});
  // The far corner is summed in 64 bits and limited, so a huge width does not overflow. A negative
  // width puts it on the other side of the start.
  const Point d1 = toDevice({saturate(static_cast<long long>(x) + width), saturate(static_cast<long long>(y) + height)});
  const DeviceBox target{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y)};
  // Without a source the pattern, inverting and fixed-colour operations still work; blit refuses
  // those that need one.
  if (source == nullptr) return blit(target, nullptr, nullptr, false, false, rop);
  const Point s0 = source->toDevice({sx, sy});
  const Point s1 = source->toDevice(
      {saturate(static_cast<long long>(sx) + sourceWidth), saturate(static_cast<long long>(sy) + sourceHeight)});
  const DeviceBox from{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y)};
  // The picture is mirrored when just one side runs backwards. A target with yUp and a source
  // without it gives a vertical flip; two negative widths cancel out.
  const bool mirrorX = ((d1.x - d0.x) < 0) != ((s1.x - s0.x) < 0);
  const bool mirrorY = ((d1.y - d0.y) < 0) != ((s1.y - s0.y) < 0);
  return blit(target, source, &from, mirrorX, mirrorY, rop);
}

bool DeviceContext::bitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                           std::uint32_t rop) {
  // The same width on both sides means no scaling, because neither mapping changes lengths.
  return stretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool DeviceContext::patBlt(int x, int y, int width, int height, std::uint32_t rop) {
  const auto op = blitOp(rop);
  // Refuses operations that read a source, since none can be given here.
  if (!op || op->kind == BlitKind::Source) return false;
  return stretchBlt(x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

namespace {
// A three-operand raster operation on 24-bit colours: bit k of the operation's index (bits 16 to 23
// of its code) is the result for the pattern, source and destination bits (k >> 2, k >> 1, k) & 1.
QRgb applyRop3(std::uint32_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // Joins the terms of those bits k that are set in the index. 0xCC has bits 2, 3, 6 and 7, the
  // cases where the source bit is 1, so the result is the source; 0xAA has 1, 3, 5 and 7 and gives
  // the destination.
  std::uint32_t r = 0;
  for (std::uint32_t k = 0; k < 8; ++k)
    if ((index >> k) & 1u) r |= ((k & 4u) ? p : ~p) & ((k & 2u) ? s : ~s) & ((k & 1u) ? d : ~d);
  return 0xFF000000u | (r & 0xFFFFFFu);
}
}  // namespace

bool DeviceContext::maskBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                            const BitmapHandle& mask, int mx, int my, std::uint32_t rop4) {
  // The code carries two operations: bits 16 to 23 apply where the mask is white, bits 24 to 31
  // where it is black.
  const std::uint32_t fore = (rop4 >> 16) & 0xFFu, back = (rop4 >> 24) & 0xFFu;
  if (!mask || source == nullptr || source->image() == nullptr) return false;
  const Point d0 = toDevice({x, y});
  const Point d1 = toDevice({saturate(static_cast<long long>(x) + width), saturate(static_cast<long long>(y) + height)});
  const DeviceBox target{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y)};
  const Point s0 = source->toDevice({sx, sy});
  const Point s1 =
      source->toDevice({saturate(static_cast<long long>(sx) + width), saturate(static_cast<long long>(sy) + height)});
  const DeviceBox from{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y)};
  if (target.width() <= 0 || target.height() <= 0) return true;
  const bool mirrorX = ((d1.x - d0.x) < 0) != ((s1.x - s0.x) < 0);
  const bool mirrorY = ((d1.y - d0.y) < 0) != ((s1.y - s0.y) < 0);
  QImage picture = source->image()->copy(QRect(from.x0, from.y0, from.width(), from.height()));
  // The mask is cut out at the source's size, with mx and my taken as pixels of the mask without
  // mapping. It is mirrored together with the picture, so the two stay aligned.
  QImage cover = mask->image().copy(QRect(mx, my, from.width(), from.height()));
  if (picture.isNull() || cover.isNull()) return false;
  if (mirrorX || mirrorY) {
    picture = picture.mirrored(mirrorX, mirrorY);
    cover = cover.mirrored(mirrorX, mirrorY);
  }
  auto white = [&](int i, int j) { return (cover.pixel(i, j) & 0xFFFFFFu) != 0; };

  if (!isRaster()) {
    const Brush& brush = *state_.brush;
    const bool blackBrush = brush.kind() == Brush::Kind::Solid && (brush.colour() & 0xFFFFFFu) == 0;
    // A page cannot be read back, so white parts of the mask must leave it unchanged. 0xAA keeps
    // the destination, and 0x5A combines it with the brush by exclusive or, which changes nothing
    // if the brush is black. The black parts must be a plain copy, 0xCC.
    const bool keepsPage = fore == 0xAAu || (fore == 0x5Au && blackBrush);
    if (back != 0xCCu || !keepsPage) return false;
    // Converted to a format with alpha so that pixels under white mask parts can be made
    // transparent before drawing.
    QImage cut = picture.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < cut.height(); ++j)
      for (int i = 0; i < cut.width(); ++i)
        if (white(i, j)) cut.setPixel(i, j, 0u);
    Painter p(*this);
    if (!p) return false;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QRect(target.x0, target.y0, target.width(), target.height()), cut);
    return true;
  }

  QImage& img = *image();
  const QRect onSurface = QRect(target.x0, target.y0, target.width(), target.height()).intersected(img.rect());
  // On a bitmap each pixel is combined directly, so arbitrary pairs of operations work. The clip
  // is applied by walking its rectangles.
  for (const QRect& r : clipRectsWithin(onSurface)) {
    for (int py = r.top(); py <= r.bottom(); ++py) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
      for (int px = r.left(); px <= r.right(); ++px) {
        const int i = px - target.x0, j = py - target.y0;
        // Target pixels beyond the copied picture take black as their source. Those beyond the
        // mask count as black too and get the background operation.
        const QRgb src = i < picture.width() && j < picture.height() ? picture.pixel(i, j) : 0u;
        const bool isWhite = i < cover.width() && j < cover.height() && white(i, j);
        const auto pat = brushPixel(*state_.brush, px, py, state_.brushOrigin, state_.bkMode, state_.bkColor);
        // A transparent gap of the brush enters as 0, since the formula needs a value for the
        // pattern.
        line[px] = applyRop3(isWhite ? fore : back, pat ? *pat : 0u, src, line[px]);
      }
    }
  }
  return true;
}

int DeviceContext::deviceCaps(int index) const {
  const Size s = surfaceSize();
  switch (index) {
    case LOGPIXELSX: return dpiX_;
    case LOGPIXELSY: return dpiY_;
    case HORZRES: return s.cx;
    case VERTRES: return s.cy;
    // Converts pixels to millimetres at 25.4 to the inch: 960 pixels at 96 dpi give 254. A
    // resolution of 0 or less gives 0 and avoids the division.
    case HORZSIZE: return dpiX_ > 0 ? static_cast<int>(std::lround(s.cx * 25.4 / dpiX_)) : 0;
    case VERTSIZE: return dpiY_ > 0 ? static_cast<int>(std::lround(s.cy * 25.4 / dpiY_)) : 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
  }
}

}  // namespace platform::gdi
