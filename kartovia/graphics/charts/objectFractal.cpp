/*
 * Draws the fractal pixel by pixel and, on request, finds the rectangle to zoom into next. DRAW
 * completes the parameter array, settles the plane window, then takes each pixel from PixelOrder
 * through iterate, the zoom search and colourOf to the fill on one or two device contexts. The
 * search gathers its scores during that loop and writes its result when the loop is over. That
 * rectangle stays in the graphics context, which is how one drawing passes it to a later one in
 * zoom mode 2 or 3.
 */
#include "kartovia/graphics/charts/objectFractal.h"

#include "kartovia/graphics/charts/fractalPixelOrder.h"
#include "kartovia/graphics/core/colorTable.h"

#include "platform/gdi/gdi.h"
#include "platform/runtime/random.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kv {

namespace gdi = platform::gdi;
using fractal::FractalParameters;
using fractal::PlaneWindow;

namespace fractal {

// count must be at least 2. From -1.5 to 0.5 over 101 pixels, index 0 gives -1.52, index 1 gives
// -1.5 and the last index, 100, gives 0.48.
float planeCoordinate(float low, float high, int index, int count) {
  return low + (high - low) * static_cast<float>(index - 1) / static_cast<float>(count - 1);
}

PlaneWindow settlePlaneWindow(const FractalParameters& p, const GRAPHICS& g) {
  PlaneWindow w{p.top, p.bottom, p.right, p.left};
  if (w.top < w.bottom) std::swap(w.top, w.bottom);
  if (w.right < w.left) std::swap(w.right, w.left);
  // The stored rectangle replaces the array's window as it is, without the ordering above; a top
  // of 0 stands for no rectangle.
  if ((p.zoomMode == 2 || p.zoomMode == 3) && g._R4TOP != 0.0f) w = PlaneWindow{g._R4TOP, g._R4BOTTOM, g._R4RIGHT, g._R4LEFT};
  return w;
}

}  // namespace fractal

namespace {

// The search for the most detailed block of the picture, fed pixel by pixel.
class ZoomSearch {
 public:
  // The block width is a whole number of pixels: 100 pixels with 5 blocks give 20. It is 0 when
  // the area has fewer pixels than blocks, which is why step tests b_ before taking the remainder.
  ZoomSearch(int width, int blocksPerRow, int detailMeasure, int n)
      : w_(width), b_(width / blocksPerRow), measure_(detailMeasure), n_(n) {}

  // Adds up changes of the escape count along one row and closes a block at each multiple of the
  // block width and at both edges. A new row drops the unfinished score. The closing pixel's own
  // change is added after the reset, so it belongs to the next block.
  void step(const fractal::PixelVisit& v, int k) {
    const int r = v.row, c = v.column;
    if (r != lastRow_) {
      score_ = 0;
      lastRow_ = r;
    } else if (c == w_ - 1 || c == 0 || (b_ != 0 && c % b_ == 0)) {
      // Strictly greater, so of several equal blocks the first one visited is kept.
      if (score_ > bestScore_) {
        // The finished block lies behind the direction of travel. With b_ = 20 and c = 40 its
        // centre is column 30 when moving right and 50 when moving left.
        if (v.positive)
          bestColumn_ = static_cast<float>(c == 0 ? w_ - 1 - b_ / 2 : c - b_ / 2);
        else
          bestColumn_ = static_cast<float>(c + b_ / 2);
        bestRow_ = static_cast<float>(r);
        bestScore_ = score_;
      }
      score_ = 0;
    }
    // Points that stay neither score nor replace previous_, so the counts 12, n + 1, 12 show no
    // change. For a step from 5 to 9, measure 0 adds 1, measure 1 adds 9 and measure 2 adds 4.
    if (k != previous_ && k <= n_) {
      switch (measure_) {
        case 1: score_ += k; break;
        case 2: score_ += std::abs(previous_ - k); break;
        default: score_ += 1; break;
      }
      previous_ = k;
    }
  }

  // The zoom rectangle of the best block: into the context and entries 1 to 4, or the context's
  // rectangle cleared at the zoom limit; then the marker.
  void finish(GRAPHICS& g, platform::Array& a, const PlaneWindow& pw, int w, int h, bool marker,
              const std::pair<LONG, LONG>& corner, gdi::DeviceContext* dc1, gdi::DeviceContext* dc2) const {
    float column = bestColumn_, row = bestRow_;
    int b = b_;
    // Both still 0 means that no block was recorded, as when step was never called; the middle of
    // the picture with half its width is taken instead.
    if (column == 0.0f && row == 0.0f) {
      column = static_cast<float>(w) / 2.0f;
      row = static_cast<float>(h) / 2.0f;
      b = w / 2;
    }
    // Gives the box the proportions of the picture: a 20 pixel block in a 100 x 50 area is 10
    // high.
    const int bh = static_cast<int>(static_cast<float>(b) * (static_cast<float>(h) / static_cast<float>(w)));
    // Uses the same (index - 1) / (count - 1) mapping as planeCoordinate, so the centre falls on
    // the point that was computed for that pixel.
    const float cx = pw.left + (pw.right - pw.left) * (column - 1.0f) / static_cast<float>(w - 1);
    const float cy = pw.bottom + (pw.top - pw.bottom) * (row - 1.0f) / static_cast<float>(h - 1);
    const float hw = (pw.right - pw.left) * (static_cast<float>(b) / static_cast<float>(w)) / 2.0f;
    const float hh = (pw.top - pw.bottom) * (static_cast<float>(bh) / static_cast<float>(h)) / 2.0f;
    // At the limit only the top is cleared, which is enough to mark the rectangle as unset; the
    // array entries stay unchanged and no marker is drawn.
    if ((pw.top - pw.bottom) - 2.0f * hh < 0.00001f) {
      g._R4TOP = 0.0f;
      return;
    }
    g._R4TOP = cy + hh;
    g._R4BOTTOM = cy - hh;
    g._R4RIGHT = cx + hw;
    g._R4LEFT = cx - hw;
    a[0] = static_cast<double>(g._R4TOP);
    a[1] = static_cast<double>(g._R4BOTTOM);
    a[2] = static_cast<double>(g._R4RIGHT);
    a[3] = static_cast<double>(g._R4LEFT);
    if (!marker) return;
    LONG x1 = static_cast<LONG>(column - static_cast<float>(b) / 2.0f);
    LONG y1 = static_cast<LONG>(row - static_cast<float>(bh) / 2.0f);
    LONG x2 = x1 + b, y2 = y1 + bh;
    // Clipping works on positions within the picture, so it comes before the device corner is
    // added.
    x1 = std::max<LONG>(x1, 0) + corner.first;
    x2 = std::min<LONG>(x2, w - 1) + corner.first;
    y1 = std::max<LONG>(y1, 0) + corner.second;
    y2 = std::min<LONG>(y2, h - 1) + corner.second;
    for (gdi::DeviceContext* dc : {dc1, dc2}) {
      if (dc == nullptr) continue;
      // The opaque white background fills the gaps of the dotted pen, and the null brush leaves
      // the picture inside the box visible.
      gdi::PenHandle oldPen = dc->select(gdi::createPen(gdi::PS_DOT, 1, gdi::rgb(0, 0, 0)));
      gdi::BrushHandle oldBrush = dc->select(gdi::stockNullBrush());
      const COLORREF oldBk = dc->setBkColor(gdi::rgb(255, 255, 255));
      const int oldMode = dc->setBkMode(gdi::OPAQUE);
      dc->rectangle(x1, y1 - 1, x2 + 1, y2);
      if (oldMode != 0) dc->setBkMode(oldMode);
      dc->setBkColor(oldBk);
      dc->select(oldBrush);
      dc->select(oldPen);
    }
  }

 private:
  int w_, b_, measure_, n_;
  int previous_ = 0, bestScore_ = 0, lastRow_ = -1, score_ = 0;
  float bestColumn_ = 0.0f, bestRow_ = 0.0f;
};

// Fills single pixels on a DC: raster DCs directly, vector DCs with the current solid brush.
class PixelFill {
 public:
  // A null context is accepted and makes fill do nothing, so the pixel loop needs no test for an
  // absent second device.
  explicit PixelFill(gdi::DeviceContext* dc) : dc_(dc), raster_(dc != nullptr && dc->isRaster()) {}
  void fill(LONG x, LONG y, COLORREF colour, const gdi::BrushHandle& brush) {
    if (raster_)
      dc_->setPixel(x, y, colour);
    else if (dc_ != nullptr)
      dc_->fillRect(gdi::Rect{x, y, x + 1, y - 1}, brush);
  }
  bool vector() const { return dc_ != nullptr && !raster_; }

 private:
  gdi::DeviceContext* dc_;
  bool raster_;
};

}  // namespace

OBJECTFRACTAL& OBJECTFRACTAL::INIT(GRAPHICS& context, double x, double y, double width, double height,
                                   std::optional<double> align, const platform::Value& parameters) {
  // Only the address is kept, so the context has to outlive the drawing.
  _OCONTEXT = &context;
  _FPOSX = x;
  _FPOSY = y;
  _FWIDTH = width;
  _FHEIGHT = height;
  _NALIGN = toWord(align.value_or(0));
  _APARAMETER = parameters.isArray() && parameters.array() ? parameters.array()
                                                          : platform::makeArray(fractal::kParameterCount);
  fractal::extendParameters(*_APARAMETER);
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTFRACTAL::DRAW() {
  if (_OCONTEXT == nullptr || !_APARAMETER) return;
  GRAPHICS& g = *_OCONTEXT;
  platform::Array& a = *_APARAMETER;
  // The array may be shared with the caller and could have been shortened since INIT.
  fractal::extendParameters(a);

  fractal::ColourSettings colours;
  colours.tableSize = static_cast<int>(colorTable().size());
  platform::randomSource().seed(0);
  const FractalParameters p = fractal::validateFractalParameters(a);

  LONG x = g._NOFFSETX + toPixel(_FPOSX * g._FFACTORX);
  LONG y = g._NOFFSETY + toPixel(_FPOSY * g._FFACTORY);
  const LONG w = toPixel(_FWIDTH * g._FFACTORX);
  const LONG h = toPixel(_FHEIGHT * g._FFACTORY);
  if (_NALIGN != 0) g.GETORIGINPOINT(x, y, w, h, _NALIGN);

  // Groups, line colour and background must all be in place before the base colours are derived
  // from them.
  colours.escaped = p.escaped;
  colours.stays = p.stays;
  colours.line = g._NLINECOLOR;
  colours.background = g._NBACKGRCOLOR;
  fractal::prepareBaseColours(colours);
  const PlaneWindow pw = fractal::settlePlaneWindow(p, g);
  if (w < 2 || h < 2) return;

  const bool zoom = p.zoomMode == 1 || p.zoomMode == 3;
  const fractal::IterationSettings& it = p.iteration;
  ZoomSearch search(w, p.blocksPerRow, p.detailMeasure, it.n);
  fractal::PixelOrder order(p.pixelOrder, w, h);
  // Order 4 jumps between rows, so no score could build up along one. The order is asked of the
  // object because it may have fallen back to 0, and then the search can run.
  const bool searchInLoop = zoom && order.order() != 4;

  gdi::DeviceContext* dc1 = SELECTDRAWDC(1);
  gdi::DeviceContext* dc2 = SELECTDRAWDC(2);
  if (dc1 == nullptr) return;
  const int oldRop1 = dc1->setRop2(g._NRASTERMODE);
  const int oldRop2 = dc2 != nullptr ? dc2->setRop2(g._NRASTERMODE) : 0;

  PixelFill device(dc1), back(dc2);
  const bool needsBrush = device.vector() || back.vector();
  gdi::BrushHandle brush;
  std::optional<COLORREF> brushColour;
  // Escaped points with fewer steps than this are left unpainted: n = 64 and d = 3 give 64 / 4 =
  // 16. The default d + 1 = n + 1 gives 0, so none is left out.
  const int threshold = it.n / p.divisorPlusOne;

  fractal::PixelVisit v;
  while (order.next(v)) {
    const float px = fractal::planeCoordinate(pw.left, pw.right, v.column, w);
    const float py = fractal::planeCoordinate(pw.bottom, pw.top, v.row, h);
    const fractal::Escape e = fractal::iterate(it, px, py);
    // Comes before the tests that skip painting, so unpainted pixels count in the search too.
    if (searchInLoop) search.step(v, e.k);
    if (e.k <= it.n && e.k < threshold) continue;
    const std::optional<COLORREF> colour = fractal::colourOf(colours, it, e);
    if (!colour) continue;
    // brushColour starts empty and so differs from the first colour, which makes sure a brush
    // exists before the first vector fill.
    if (needsBrush && brushColour != colour) {
      brush = gdi::createSolidBrush(*colour);
      brushColour = colour;
    }
    const LONG X = x + v.column, Y = y + v.row;
    device.fill(X, Y, *colour, brush);
    back.fill(X, Y, *colour, brush);
  }
  brush.reset();

  // Runs after the last pixel so that the marker lies on top of the picture, and before the old
  // mix modes return.
  if (zoom) search.finish(g, a, pw, w, h, p.marker == 1, {x, y}, dc1, dc2);

  if (oldRop1 != 0) dc1->setRop2(oldRop1);
  if (dc2 != nullptr && oldRop2 != 0) dc2->setRop2(oldRop2);
}

// Drops this object's hold on the array; a later DRAW then returns at its first test.
OBJECTFRACTAL& OBJECTFRACTAL::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APARAMETER.reset();
  return *this;
}

GRAPHICS& GRAPHICS::PAINTFRACTAL(double x, double y, double width, double height, std::optional<double> align,
                                 const platform::Value& parameters) {
  return paintObject<OBJECTFRACTAL>(x, y, width, height, align, parameters);
}

}  // namespace kv
