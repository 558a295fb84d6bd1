/*
 * Connects a shapefile reader to a graphics context: it answers queries about records and paints
 * them scaled into a drawing area. A paint computes the mapping from the view box, then either
 * walks the finished index or builds it while drawing, and both ways end in one dispatcher by
 * record type. INIT must come first, since it creates the reader, and READFILEHEADER next, since
 * it supplies the file box that the view box starts from. The mapping and the point buffers are
 * members shared by the drawing methods, so one object draws one record at a time.
 */
#include "kartovia/graphics/shapes/shapeFile.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphicsFunctions.h"
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"

#include "platform/runtime/random.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>

namespace kv {

namespace gdi = platform::gdi;
namespace sf = kv::shapefile;
using shapes::IndexEntry;
using shapes::PartLayout;

// ---- random colours --------------------------------------------------------------------------

namespace {

// The colour table's length at the first random colour of the process; not updated later.
double randomColourEntries() {
  static const double entries = static_cast<double>(colorTable().size());
  return entries;
}

// The device pixel of a world value: [v * factor] + offset with [.] rounding to the nearest whole
// number (halves away from zero). Offsets and products are kept in 64 bits, so that large
// coordinates drawn at a fine scale (a small plot in projected coordinates) land where they
// belong; the result is limited as every pixel of the library is.
constexpr double kPixelLimit = 268435456.0;  // 2^28

LONG devicePixel(double value, double factor, std::int64_t offset) {
  // With value 10.5, factor 3 and offset 100 the product 31.5 rounds to 32 and the pixel is 132.
  // The product is rounded before the offset is added, just as the offset itself was made from a
  // rounded product, so the edge of the view box lands exactly on the edge of the area.
  const double product = value * factor;
  if (!std::isfinite(product)) return 0;
  const double rounded = std::round(std::clamp(product, -4.0e18, 4.0e18));
  const double pixel = rounded + static_cast<double>(offset);
  return static_cast<LONG>(std::clamp(pixel, -kPixelLimit, kPixelLimit));
}

std::int64_t roundedProduct(double value, double factor) {
  const double product = value * factor;
  if (!std::isfinite(product)) return 0;
  // The limit of 4.0e18 lies below the 64-bit maximum of about 9.2e18, so the cast is defined and
  // there is room left to subtract the result from a 32-bit offset.
  return static_cast<std::int64_t>(std::round(std::clamp(product, -4.0e18, 4.0e18)));
}

// The shape of the answer follows the type: a point becomes a flat pair of numbers, a multipoint
// one list of points, and the remaining types a list of parts even if there is only one. A point
// without a vertex gives no answer, while an empty multipoint gives an empty list.
std::optional<ShapeCoordinates> toCoordinates(std::int32_t type, std::vector<std::vector<shapes::Vertex>>& parts) {
  if (type == sf::kPoint) {
    if (parts.empty() || parts.front().empty()) return std::nullopt;
    return ShapeCoordinates(std::vector<double>{parts[0][0].x, parts[0][0].y});
  }
  auto list = [](const std::vector<shapes::Vertex>& part) {
    PointArray out;
    out.reserve(part.size());
    for (const shapes::Vertex& v : part) out.push_back({v.x, v.y});
    return out;
  };
  if (type == sf::kMultiPoint) return ShapeCoordinates(parts.empty() ? PointArray{} : list(parts[0]));
  ShapeParts out;
  out.reserve(parts.size());
  for (const auto& part : parts) out.push_back(list(part));
  return ShapeCoordinates(std::move(out));
}

std::optional<ShapeCoordinates> decodeAs(std::int32_t type, std::span<const std::uint8_t> data) {
  std::vector<std::vector<shapes::Vertex>> parts;
  if (!shapes::decodePointData(type, data, parts)) return std::nullopt;
  return toCoordinates(type, parts);
}

PointArray boxArray(const sf::Box& b) { return PointArray{{b.xmin, b.ymin}, {b.xmax, b.ymax}}; }

// A whole record position, or 0 for a value that names none.
std::int64_t wholePosition(double value) {
  // The range is checked before the cast, because converting a double outside the target range is
  // undefined. 7.0 gives 7, while 2.5, -1 and NaN give 0.
  if (!std::isfinite(value) || value != std::floor(value) || value < 0 || value > 4294967295.0) return 0;
  return static_cast<std::int64_t>(value);
}

}  // namespace

// ---- life cycle and header -------------------------------------------------------------------

SHAPEFILE::SHAPEFILE() = default;
SHAPEFILE::~SHAPEFILE() = default;

// Prepares the object without reading the header; until READFILEHEADER has run, the view box is
// empty and a paint draws nothing. The visitor handed to the reader keeps a pointer to this
// object, which therefore must stay at its address; copying is disabled.
SHAPEFILE& SHAPEFILE::INIT(std::string name, SHAPEHANDLE* registry, GRAPHICS& context, std::string path) {
  _CNAME = std::move(name);
  _OSHAPEHANDLE = registry;
  _OGRAPHICS = &context;
  _CFILEPATH = std::move(path);
  _FAREAX = 0.0;
  _FAREAY = 0.0;
  _FAREAWIDTH = context.GETDEVICEWIDTH();
  _FAREAHEIGHT = context.GETDEVICEHEIGHT();
  reader_ = std::make_unique<shapes::ShapeFileReader>(_CFILEPATH);
  // A pass without drawing (a query) still gives every record its colour.
  reader_->setQueryVisitor([this](std::uint32_t position, IndexEntry& entry, std::span<const std::uint8_t> data) {
    recordStep(position, entry, data, false);
  });
  return *this;
}

// Releasing the reader drops the index and the colours kept in it. The other methods test the
// reader or the context before use, so later calls return empty answers or draw nothing.
SHAPEFILE& SHAPEFILE::DESTROY() {
  reader_.reset();
  _OGRAPHICS = nullptr;
  _OSHAPEHANDLE = nullptr;
  _ACOLORS.clear();
  return *this;
}

bool SHAPEFILE::READFILEHEADER() {
  if (!reader_) return false;
  // The fields are copied from the reader even when the header is not usable, so callers must go
  // by the returned flag. The view box is set to the whole file here, which is why a selection box
  // has to be set afterwards.
  const bool usable = reader_->readHeader();
  _NFILELENGTH = reader_->fileLength();
  _NSHAPETYPE = reader_->shapeType();
  const sf::Box& b = reader_->fileBox();
  _R8FILEXMIN = _R8VIEWXMIN = b.xmin;
  _R8FILEYMIN = _R8VIEWYMIN = b.ymin;
  _R8FILEXMAX = _R8VIEWXMAX = b.xmax;
  _R8FILEYMAX = _R8VIEWYMAX = b.ymax;
  return usable;
}

bool SHAPEFILE::RUNSHAPEFIRST(bool draw) {
  if (!reader_) return false;
  // The callback receives each record as the reader visits it, so with draw set the file is
  // indexed and painted in a single pass.
  return reader_->buildIndex([this, draw](std::uint32_t position, IndexEntry& entry, std::span<const std::uint8_t> data) {
    recordStep(position, entry, data, draw);
  });
}

// ---- queries ---------------------------------------------------------------------------------

SHAPEFILE& SHAPEFILE::GETSHAPEFIGCOORDREC(double position, LONG& recordId, LONG& type,
                                          std::optional<ShapeCoordinates>& coordinates) {
  shapes::RecordAnswer a;
  if (reader_) a = reader_->coordinatesAt(wholePosition(position));
  recordId = a.recordId;
  type = a.type;
  // The caller's variable is emptied first, so a failed query cannot leave the coordinates of an
  // earlier one in it.
  coordinates.reset();
  if (a.parts) coordinates = toCoordinates(a.type, *a.parts);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGBOXREC(double position, LONG& recordId, LONG& type, std::optional<PointArray>& box) {
  shapes::RecordAnswer a;
  if (reader_) a = reader_->boxAt(wholePosition(position));
  recordId = a.recordId;
  type = a.type;
  box.reset();
  if (a.box) box = boxArray(*a.box);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGBOXID(double recordId, LONG& position, LONG& type, std::optional<PointArray>& box) {
  shapes::RecordAnswer a;
  // A record number is a signed 32-bit value in the file. A fraction, an infinity or a value
  // outside that range is not looked up at all, and the answer keeps its defaults.
  const bool whole = std::isfinite(recordId) && recordId == std::floor(recordId) && recordId >= -2147483648.0 &&
                     recordId <= 2147483647.0;
  if (reader_ && whole) a = reader_->boxOf(static_cast<std::int32_t>(recordId));
  position = static_cast<LONG>(a.position);
  type = a.type;
  box.reset();
  if (a.box) box = boxArray(*a.box);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGCOORDID(double recordId, LONG& position, LONG& type,
                                         std::optional<ShapeCoordinates>& coordinates) {
  shapes::RecordAnswer a;
  const bool whole = std::isfinite(recordId) && recordId == std::floor(recordId) && recordId >= -2147483648.0 &&
                     recordId <= 2147483647.0;
  if (reader_ && whole) a = reader_->coordinatesOf(static_cast<std::int32_t>(recordId));
  position = static_cast<LONG>(a.position);
  type = a.type;
  coordinates.reset();
  if (a.parts) coordinates = toCoordinates(a.type, *a.parts);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFILEBOX(LONG& count, std::optional<PointArray>& box) {
  std::uint32_t n = 0;
  sf::Box b;
  box.reset();
  // Without a reader the count stays 0 and the box stays empty.
  if (reader_ && reader_->fileBoxQuery(n, b)) box = boxArray(b);
  count = static_cast<LONG>(n);
  return *this;
}

std::optional<ShapeCoordinates> SHAPEFILE::COORDPOINT(std::span<const std::uint8_t> data) {
  return decodeAs(sf::kPoint, data);
}
std::optional<ShapeCoordinates> SHAPEFILE::COORDMULTIPOINT(std::span<const std::uint8_t> data) {
  return decodeAs(sf::kMultiPoint, data);
}
std::optional<ShapeCoordinates> SHAPEFILE::COORDPOLYLINE(std::span<const std::uint8_t> data) {
  return decodeAs(sf::kPolyLine, data);
}
std::optional<ShapeCoordinates> SHAPEFILE::COORDPOLYGON(std::span<const std::uint8_t> data) {
  return decodeAs(sf::kPolygon, data);
}
std::optional<ShapeCoordinates> SHAPEFILE::COORDMULTIPATCH(std::span<const std::uint8_t> data) {
  return decodeAs(sf::kMultiPatch, data);
}

// ---- fitting and drawing ---------------------------------------------------------------------

bool SHAPEFILE::PAINTSHAPEFIGURES() {
  if (_OGRAPHICS == nullptr || !reader_) return false;
  GRAPHICS& g = *_OGRAPHICS;
  OUTPUTDEVICE* device = g._ODEVICE;
  if (device != nullptr) device->showWaitPointer();
  // These values are saved before anything changes, since the mapping, the origin and the colours
  // are all overwritten during the paint and put back at the end, also when nothing is drawn or
  // reading fails.
  const double factorX = g._FFACTORX, factorY = g._FFACTORY;
  const LONG offsetX = g._NOFFSETX, offsetY = g._NOFFSETY, originX = g._NORIGINX, originY = g._NORIGINY;
  const COLORREF fillColour = g._NFILLCOLOR, lineColour = g._NLINECOLOR;

  // Without a selected area the device size is fetched anew for each paint, so the figure follows
  // a resized device.
  if (!_LSELECTAREA) {
    _FAREAX = 0.0;
    _FAREAY = 0.0;
    _FAREAWIDTH = g.GETDEVICEWIDTH();
    _FAREAHEIGHT = g.GETDEVICEHEIGHT();
  }
  bool result = false;
  const double viewWidth = _R8VIEWXMAX - _R8VIEWXMIN, viewHeight = _R8VIEWYMAX - _R8VIEWYMIN;
  // One is subtracted so that the upper edge falls on the last pixel. A view from 100 to 200 in an
  // area 501 wide gives the factor 5: x = 100 maps to the first pixel and x = 200 to the one 500
  // further.
  const double fx = (_FAREAWIDTH - 1) / viewWidth, fy = (_FAREAHEIGHT - 1) / viewHeight;
  // A view box without width or height (or not a number) has no scale: nothing to draw.
  if (viewWidth != 0.0 && viewHeight != 0.0 && std::isfinite(fx) && std::isfinite(fy)) {
    g._FFACTORX = fx;
    g._FFACTORY = fy;
    g.SETWORLDORIGIN(toPixel(_FAREAX), toPixel(_FAREAY));
    const bool clip = _LSELECTAREA && _LSELECTBOX;
    // The old clip rectangle is read before the new one is set, because it has to be passed back
    // to SETCLIPREGION after drawing. Clipping is needed only when both an area and a box are
    // selected: records that merely overlap the box reach beyond the area.
    const LONG clipX = g._NCLIPX, clipY = g._NCLIPY, clipW = g._NCLIPWIDTH, clipH = g._NCLIPHEIGHT;
    if (clip) g.SETCLIPREGION(g._NOFFSETX, g._NOFFSETY, _FAREAWIDTH, _FAREAHEIGHT, 0);
    fx_ = fx;
    fy_ = fy;
    // The offsets are read after SETWORLDORIGIN, which places the origin at the area's corner, and
    // then moved by the scaled view minimum. They need 64 bits: a coordinate of 5,000,000 at
    // factor 1000 gives 5,000,000,000, beyond the 32-bit limit of 2,147,483,647. The context's own
    // fields can hold only the limited copies.
    offsetX_ = std::int64_t{g._NOFFSETX} - roundedProduct(_R8VIEWXMIN, fx);
    offsetY_ = std::int64_t{g._NOFFSETY} - roundedProduct(_R8VIEWYMIN, fy);
    g._NOFFSETX = static_cast<LONG>(std::clamp<std::int64_t>(offsetX_, std::int64_t{INT_MIN}, std::int64_t{INT_MAX}));
    g._NOFFSETY = static_cast<LONG>(std::clamp<std::int64_t>(offsetY_, std::int64_t{INT_MIN}, std::int64_t{INT_MAX}));
    // The first paint of a file without an index builds it while drawing; later paints use the
    // stored entries.
    result = reader_->indexed() ? RUNSHAPEARRAY() : RUNSHAPEFIRST(true);
    if (clip) g.SETCLIPREGION(clipX, clipY, clipW, clipH, 0);
  }

  g._FFACTORX = factorX;
  g._FFACTORY = factorY;
  g._NOFFSETX = offsetX;
  g._NOFFSETY = offsetY;
  g._NORIGINX = originX;
  g._NORIGINY = originY;
  g._NFILLCOLOR = fillColour;
  g._NLINECOLOR = lineColour;
  if (device != nullptr) device->restorePointer();
  return result;
}

// Repaints from the index and reads only the point data of records that pass the selection and the
// filter. A failed read ends the run with false, and the records already drawn stay on the device.
bool SHAPEFILE::RUNSHAPEARRAY() {
  if (!reader_ || !reader_->isOpen()) return false;
  const std::span<IndexEntry> entries = reader_->entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    IndexEntry& entry = entries[i];
    // Record positions count from 1, so entry 0 is position 1; the colour array and the extraction
    // list use the same numbering.
    const auto position = static_cast<std::uint32_t>(i + 1);
    if (entry.type == 0 || skipped(position, entry)) continue;
    // A colour is chosen only if the entry has none, which keeps random colours stable between
    // paints.
    if (_LRECORDCOLORS && entry.colour == shapes::kNoColour) entry.colour = GETSHAPECOLOR(position);
    const auto data = reader_->pointData(entry);
    if (!data) return false;
    if (_LRECORDCOLORS) applyRecordColour(entry.type, entry.colour);
    drawRecord(entry.type, *data);
  }
  return true;
}

void SHAPEFILE::recordStep(std::uint32_t position, IndexEntry& entry, std::span<const std::uint8_t> data, bool draw) {
  // The colour is stored before the skip test, so records outside the selection get theirs too and
  // keep it when a later paint shows them. The context's colour changes only when drawing.
  if (_LRECORDCOLORS) {
    entry.colour = GETSHAPECOLOR(position);
    if (draw) applyRecordColour(entry.type, entry.colour);
  }
  if (!draw || skipped(position, entry)) return;
  drawRecord(entry.type, data);
}

bool SHAPEFILE::skipped(std::uint32_t position, const IndexEntry& entry) const {
  // The box test comes first because it costs four comparisons, while the extraction test searches
  // a list.
  if (_LSELECTTEST && !TESTSELECTION(entry.xmin, entry.ymin, entry.xmax, entry.ymax)) return true;
  return _LEXTRACT && !TESTEXTRACTION(position);
}

// Polygons and multipatches show their record colour in the fill; for other types it goes into the
// line colour, which also colours points.
void SHAPEFILE::applyRecordColour(std::int32_t type, COLORREF colour) {
  if (_OGRAPHICS == nullptr) return;
  if (type == sf::kPolygon || type == sf::kMultiPatch) {
    _OGRAPHICS->_NFILLCOLOR = colour;
  } else {
    _OGRAPHICS->_NLINECOLOR = colour;
  }
}

void SHAPEFILE::drawRecord(std::int32_t type, std::span<const std::uint8_t> data) {
  switch (type) {
    case sf::kPoint: DRAWPOINT(data); break;
    case sf::kMultiPoint: DRAWMULTIPOINT(data); break;
    case sf::kPolyLine: DRAWPOLYLINE(data); break;
    case sf::kPolygon: DRAWPOLYGON(data); break;
    case sf::kMultiPatch: DRAWMULTIPATCH(data); break;
    default: break;
  }
}

void SHAPEFILE::paintPixels(std::span<const gdi::Point> pixels) {
  if (_OGRAPHICS == nullptr || pixels.empty()) return;
  GRAPHICS& g = *_OGRAPHICS;
  std::vector<GroupPoint> group;
  // The memory is reserved before the mapping is touched, so a failed allocation returns with the
  // context unchanged.
  try {
    group.reserve(pixels.size());
  } catch (const std::bad_alloc&) {
    return;
  }
  for (const gdi::Point& p : pixels) group.push_back({static_cast<double>(p.x), static_cast<double>(p.y), {}});
  // The pixels are device coordinates already: the context maps them unchanged meanwhile.
  const double fx = g._FFACTORX, fy = g._FFACTORY;
  const LONG ox = g._NOFFSETX, oy = g._NOFFSETY;
  // Factor 1 and offset 0 stop the context from scaling the pixels a second time. The old values
  // must return straight after the call, as the next record of the same paint relies on them.
  g._FFACTORX = 1.0;
  g._FFACTORY = 1.0;
  g._NOFFSETX = 0;
  g._NOFFSETY = 0;
  g.PAINTPOINTGROUP(std::move(group));
  g._FFACTORX = fx;
  g._FFACTORY = fy;
  g._NOFFSETX = ox;
  g._NOFFSETY = oy;
}

SHAPEFILE& SHAPEFILE::DRAWPOINT(std::span<const std::uint8_t> data) {
  // A point is two little-endian doubles of 8 bytes, x and then y, so anything shorter than 16
  // bytes is ignored.
  if (data.size() < 16) return *this;
  const gdi::Point p{devicePixel(sf::getLittleEndianDouble(&data[0]), fx_, offsetX_),
                     devicePixel(sf::getLittleEndianDouble(&data[8]), fy_, offsetY_)};
  paintPixels(std::span<const gdi::Point>(&p, 1));
  return *this;
}

SHAPEFILE& SHAPEFILE::DRAWMULTIPOINT(std::span<const std::uint8_t> data) {
  const auto n = shapes::multiPointCount(data);
  if (!n) return *this;
  try {
    points_.resize(*n);
  } catch (const std::bad_alloc&) {
    return *this;
  }
  // The points follow a 4-byte count and take 16 bytes each: point 2 has its x at byte 36 and its
  // y at byte 44.
  for (std::size_t i = 0; i < *n; ++i)
    points_[i] = {devicePixel(sf::getLittleEndianDouble(&data[4 + 16 * i]), fx_, offsetX_),
                  devicePixel(sf::getLittleEndianDouble(&data[12 + 16 * i]), fy_, offsetY_)};
  paintPixels(points_);
  return *this;
}

// Overwrites the shared buffer with points first to first + count - 1 of the record. Whatever was
// converted before must already be drawn.
bool SHAPEFILE::devicePoints(const PartLayout& layout, std::uint32_t first, std::uint32_t count) {
  try {
    points_.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i)
    points_[i] = {devicePixel(layout.x(first + i), fx_, offsetX_), devicePixel(layout.y(first + i), fy_, offsetY_)};
  return true;
}

void SHAPEFILE::drawPolyRecord(std::span<const std::uint8_t> data, bool polygon) {
  if (_OGRAPHICS == nullptr) return;
  const auto layout = PartLayout::of(polygon ? sf::kPolygon : sf::kPolyLine, data);
  if (!layout || layout->parts() == 0) return;
  const std::uint32_t parts = layout->parts();
  GRAPHICS& g = *_OGRAPHICS;
  // Only the group objects need counts. There are two buffers because the polygon group takes
  // signed counts and the line group unsigned ones.
  if (parts > 1) {
    try {
      if (polygon) {
        counts_.resize(parts);
      } else {
        lineCounts_.resize(parts);
      }
    } catch (const std::bad_alloc&) {
      return;
    }
    for (std::uint32_t k = 0; k < parts; ++k) {
      if (polygon) {
        counts_[k] = static_cast<LONG>(layout->partPoints(k));
      } else {
        lineCounts_[k] = layout->partPoints(k);
      }
    }
  }
  // All parts are converted in one go and lie one after another, the order the group objects
  // expect. They borrow these buffers, so nothing may resize them until the drawing call is over.
  if (!devicePoints(*layout, 0, layout->points())) return;
  const auto n = static_cast<LONG>(layout->points());
  if (polygon) {
    if (parts == 1) {
      g.paintObject<OBJECTPOLYGONDEV>(points_.data(), n, _WFILLED);
    } else {
      g.paintObject<OBJECTPOLYGONGROUPDEV>(points_.data(), counts_.data(), static_cast<LONG>(parts), _WFILLED);
    }
  } else if (parts == 1) {
    g.paintObject<OBJECTLINEDEV>(points_.data(), n, _WFILLED);
  } else {
    g.paintObject<OBJECTLINEGROUPDEV>(points_.data(), lineCounts_.data(), DWORD{parts}, _WFILLED);
  }
}

SHAPEFILE& SHAPEFILE::DRAWPOLYLINE(std::span<const std::uint8_t> data) {
  drawPolyRecord(data, false);
  return *this;
}

SHAPEFILE& SHAPEFILE::DRAWPOLYGON(std::span<const std::uint8_t> data) {
  drawPolyRecord(data, true);
  return *this;
}

SHAPEFILE& SHAPEFILE::DRAWMULTIPATCH(std::span<const std::uint8_t> data) {
  if (_OGRAPHICS == nullptr) return *this;
  const auto layout = PartLayout::of(sf::kMultiPatch, data);
  if (!layout) return *this;
  GRAPHICS& g = *_OGRAPHICS;
  std::array<gdi::Point, 3> triangle{};
  // Index of the current part's first point within the record; it grows by each part's length, so
  // the parts have to be taken in order.
  std::uint32_t at = 0;
  for (std::uint32_t k = 0; k < layout->parts(); ++k) {
    const std::uint32_t n = layout->partPoints(k);
    if (!devicePoints(*layout, at, n)) return *this;
    at += n;
    const std::int32_t kind = layout->partType(k);
    if (kind == sf::kTriangleStrip || kind == sf::kTriangleFan) {
      // A strip joins each point with the next two, a fan joins point 0 with each following pair.
      // Five points give three triangles, in a fan 0-1-2, 0-2-3 and 0-3-4. Writing i + 2 < n
      // instead of i < n - 2 keeps the unsigned count from wrapping when a part has fewer than two
      // points.
      for (std::uint32_t i = 0; i + 2 < n; ++i) {
        triangle = {kind == sf::kTriangleStrip ? points_[i] : points_[0], points_[i + 1], points_[i + 2]};
        g.paintObject<OBJECTPOLYGONDEV>(triangle.data(), LONG{3}, _WFILLED);
      }
    } else {
      // Rings are separate polygons: an inner ring is drawn over its outer ring.
      g.paintObject<OBJECTPOLYGONDEV>(points_.data(), static_cast<LONG>(n), _WFILLED);
    }
  }
  return *this;
}

// ---- selection, area, colours, filter ----------------------------------------------------------

SHAPEFILE& SHAPEFILE::SETSHAPESELECTBOX(double xmin, double ymin, double xmax, double ymax) {
  _R8VIEWXMIN = xmin;
  _R8VIEWYMIN = ymin;
  _R8VIEWXMAX = xmax;
  _R8VIEWYMAX = ymax;
  _LSELECTBOX = true;
  // The test per record is needed only if the view box cuts something off the file box. For a file
  // from 0 to 100 in both directions, a view from 10 to 90 switches it on, while a view from -5 to
  // 105 gives no reason to.
  if (_R8FILEXMAX > _R8VIEWXMAX || _R8FILEXMIN < _R8VIEWXMIN || _R8FILEYMAX > _R8VIEWYMAX || _R8FILEYMIN < _R8VIEWYMIN)
    _LSELECTTEST = true;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNSELECTBOX() {
  _R8VIEWXMIN = _R8FILEXMIN;
  _R8VIEWYMIN = _R8FILEYMIN;
  _R8VIEWXMAX = _R8FILEXMAX;
  _R8VIEWYMAX = _R8FILEYMAX;
  _LSELECTBOX = false;
  _LSELECTTEST = false;
  return *this;
}

bool SHAPEFILE::TESTSELECTION(double xmin, double ymin, double xmax, double ymax) const {
  // Boxes that only touch count as overlapping: with a view ending at x = 10, a record from 10 to
  // 15 is kept. The test looks at the record's box, so a figure may pass although none of its
  // points is inside.
  return !(xmax < _R8VIEWXMIN || xmin > _R8VIEWXMAX || ymax < _R8VIEWYMIN || ymin > _R8VIEWYMAX);
}

// Takes effect at the next paint, which converts the corner to pixels and scales the view box to
// this width and height.
SHAPEFILE& SHAPEFILE::SETSHAPESELECTAREA(double x, double y, double width, double height) {
  _FAREAX = x;
  _FAREAY = y;
  _FAREAWIDTH = width;
  _FAREAHEIGHT = height;
  _LSELECTAREA = true;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNSELECTAREA() {
  _LSELECTAREA = false;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORRANDOM() {
  _WCOLORMODE = 2;
  _LRECORDCOLORS = true;
  _WFILLED = 1;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORNORMAL() {
  _WCOLORMODE = 0;
  _LRECORDCOLORS = false;
  _WFILLED = 1;
  // Clearing the stored colours makes a later colour mode choose new ones, since a paint from the
  // index keeps any colour it finds there.
  if (reader_)
    for (IndexEntry& e : reader_->entries()) e.colour = shapes::kNoColour;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORTRANS() {
  _WCOLORMODE = 0;
  _LRECORDCOLORS = false;
  // Fill flag 0 leaves polygons as outlines. The colours in the index are not cleared here.
  _WFILLED = 0;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORARRAY(const std::optional<std::vector<COLORREF>>& colours) {
  _WCOLORMODE = 1;
  _LRECORDCOLORS = true;
  _WFILLED = 1;
  // Passing no array keeps the one set earlier and only switches the mode.
  if (colours) _ACOLORS = *colours;
  return *this;
}

COLORREF SHAPEFILE::GETSHAPECOLOR(std::uint32_t position) {
  // Position 1 takes the first array element. Records beyond the end of the array get 0, which is
  // black.
  if (_WCOLORMODE == 1) return position >= 1 && position <= _ACOLORS.size() ? _ACOLORS[position - 1] : 0;
  if (_WCOLORMODE != 2) return 0;
  const double entries = randomColourEntries();
  const double number = GINTEG(platform::randomSource().uniform() * entries - 1.0) + 1.0;
  return GRAPHICS::CHANGENUM2RGB(number);
}

// The list replaces any earlier one. With invert set, the listed positions are left out and the
// others drawn.
SHAPEFILE& SHAPEFILE::SETSHAPEEXTRACTREC(const std::vector<double>& positions, bool invert) {
  _AEXTRACT = positions;
  _LEXTRACT = true;
  _LEXTRACTINVERT = invert;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNEXTRACTREC() {
  _AEXTRACT.clear();
  _LEXTRACT = false;
  _LEXTRACTINVERT = false;
  return *this;
}

bool SHAPEFILE::TESTEXTRACTION(std::uint32_t position) const {
  bool listed = false;
  // The search is linear and runs for each record tested, so a long list slows a paint. Positions
  // are compared as doubles: 3.0 matches record 3, and 2.5 matches none. An empty list selects
  // nothing, or everything when inverted.
  for (const double p : _AEXTRACT)
    if (p == static_cast<double>(position)) {
      listed = true;
      break;
    }
  return _LEXTRACTINVERT ? !listed : listed;
}

}  // namespace kv
