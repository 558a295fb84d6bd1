// platform/gdi: the device context the drawing core draws through.
//
// A small GDI-like layer over Qt: device contexts on images (memory bitmaps, window surfaces,
// back buffers) drawn pixel-exactly, and on any active QPainter (printer pages, SVG metafiles)
// drawn as vector output. Pens, brushes, fonts and bitmaps are shared handles that a DC
// selects; selecting returns the previous object so that a caller can put it back.
//
// Conventions (every drawing issue relies on them):
//
//  1. Coordinates. Drawing calls take logical coordinates. A Mapping turns them into device
//     pixels (x right, y down, (0, 0) the top-left pixel of the surface) with unit scale and an
//     optional flip of the y axis: device = viewportOrigin + (logical - windowOrigin), the y
//     difference negated when yUp. Mapping::yAxisUp(h) is the drawing core's mapping: logical
//     y = 0 is the bottom row h - 1, y grows upward. Clip regions are in device coordinates.
//
//  2. Boxes. rectangle, roundRect, ellipse, the boxes of arc/chord/pie, fillRect, regions and
//     blit rectangles turn both corners into device pixels, order them, and cover
//     [left, right) x [top, bottom) in device space: the right column and the bottom device row
//     are excluded. On a y-up DC the excluded bottom row is the logical LOWER edge, so the
//     drawing core passes (X1, Y1 - 1, X2 + 1, Y2) to cover columns X1..X2 and rows Y1..Y2 of
//     the logical box, both edges included.
//     With a null pen (PS_NULL) rectangle fills one pixel less on the right and at the bottom.
//
//  3. Lines. lineTo and polyline draw from the current position and exclude the last pixel;
//     the next segment starts there, so chained segments neither gap nor overlap. A line to the
//     current position draws nothing. This holds for cosmetic pens and for flat-capped
//     geometric pens; round and square caps extend over the end point.
//
//     Figures on image surfaces: the brush covers the pixels whose centres lie inside the
//     figure, a polygon's vertices taken as pixel corners (so, as for rectangles, its right and
//     bottom edge pixels are left to the pen); a one-pixel pen outlines polygons, rectangles and
//     paths through their vertex pixels as lineTo does, and curved figures (ellipse, roundRect,
//     chord, pie) along the inner boundary of their fill, symmetric and inside the box. Each
//     pixel of a figure is written once, so XOR drawing is exact. Wide pens stroke centred on
//     the outline.
//
//  4. Pens. createPen: width 0 or 1 is a cosmetic one-pixel pen whose styles count pixels
//     (dash 18 on/6 off, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3); a wider pen
//     is solid with round caps and joins (wider dashed styles become solid). extCreatePen with
//     PS_GEOMETRIC uses the given width, end cap and join, and dashes in units of the width
//     (3/1, 1/1, 3/1/1/1, 3/1/1/1/1/1). PS_NULL draws nothing. In opaque background mode the
//     gaps of styled thin lines are drawn in the background colour.
//
//  5. Brushes. Solid; hatch styles HS_HORIZONTAL..HS_DIAGCROSS (0..5) as 8x8 one-pixel line
//     patterns in the brush colour, their gaps in the DC's background colour when the
//     background mode is OPAQUE and untouched when it is TRANSPARENT; 8x8 pattern brushes
//     made from bottom-up 32-bit DIB pixels (blue in the low byte): pixel k (0-based) is tile
//     column k % 8, tile row 7 - k / 8 counted from the top. Hatches and patterns are tiled
//     from the brush origin, device pixel (0, 0) unless changed. The null brush fills nothing.
//
//  6. Mix mode. setRop2 (R2_BLACK..R2_WHITE) applies to pen and brush output of lineTo,
//     polyline, rectangle, roundRect, ellipse, arc, chord, pie, polygon, polyBezier and path
//     stroking and filling. It does not apply to fillRect, setPixel, text or blits; blits take
//     their own raster operation.
//
//  7. Text (UTF-8). textOut places its reference point by the text alignment (TA_LEFT,
//     TA_CENTER, TA_RIGHT with TA_TOP, TA_BASELINE, TA_BOTTOM) and never moves the current
//     position. The font's escapement turns the baseline from logical +x toward logical -y:
//     counter-clockwise on a y-down DC, clockwise on the drawing core's y-up DCs. In OPAQUE
//     background mode the text cell (textExtent wide, ascent + descent high) is first filled
//     with the background colour. textExtent measures unrotated: sum of advances by the cell
//     height. Fonts map the common Windows faces to the installed metric substitutes (see
//     fontFamilyFor) and a negative height asks for the character (em) height. The cell's edges
//     follow convention 2: with TA_BOTTOM on a y-up DC its lowest pixel row is logical y + 1.
//
//  8. Arcs, chords and pies run counter-clockwise as seen on the surface from the first radial
//     point to the second (AD_COUNTERCLOCKWISE); equal radials give the whole ellipse.
//
//  9. Pixels. getPixel answers kInvalidColor outside the surface, outside the clip region and on
//     a vector DC. setPixel writes the colour unchanged (no mix mode) and fails outside the clip.
//
// 10. Blits copy between the logical rectangles of two DCs; a source whose y orientation differs
//     from the destination's is mirrored, equal orientations copy straight. Stretching uses
//     nearest pixels unless the stretch mode is HALFTONE.
//
// 11. No antialiasing anywhere, except text of a font created with ANTIALIASED_QUALITY or
//     CLEARTYPE_QUALITY.
//
// 12. Handles. Objects are released when the last handle is dropped ("deleting" an object is
//     dropping its handle; a selected object stays valid while selected). Selecting a null
//     handle changes nothing and returns null, as selecting an invalid object does in GDI; so
//     "select the previous object back" is always safe. Invalid styles (createHatchBrush with
//     an unknown style, createPen with an unknown style) give null handles.
//
// Text functions need a QGuiApplication (fonts); without one they draw and measure nothing.
#pragma once

#include <QImage>
#include <QRegion>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QFont;

namespace platform::gdi {

using COLORREF = std::uint32_t;  // red in the low byte, then green, then blue

constexpr COLORREF kInvalidColor = 0xFFFFFFFFu;

constexpr COLORREF rgb(int red, int green, int blue) {
  return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
         (static_cast<COLORREF>(blue & 0xFF) << 16);
}
constexpr int redOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A GDI rectangle: two corners; which edges are covered is convention 2.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Pen styles, end caps, joins and types (combined by OR).
enum : int {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
  PS_ALTERNATE = 8,  // cosmetic only: every other pixel
  PS_STYLE_MASK = 0x0000000F,
  PS_ENDCAP_ROUND = 0x00000000,
  PS_ENDCAP_SQUARE = 0x00000100,
  PS_ENDCAP_FLAT = 0x00000200,
  PS_ENDCAP_MASK = 0x00000F00,
  PS_JOIN_ROUND = 0x00000000,
  PS_JOIN_BEVEL = 0x00001000,
  PS_JOIN_MITER = 0x00002000,
  PS_JOIN_MASK = 0x0000F000,
  PS_COSMETIC = 0x00000000,
  PS_GEOMETRIC = 0x00010000,
  PS_TYPE_MASK = 0x000F0000,
};

enum : int { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };

enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Foreground mix modes.
enum : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN,
  R2_MASKNOTPEN,
  R2_NOTCOPYPEN,
  R2_MASKPENNOT,
  R2_NOT,
  R2_XORPEN,
  R2_NOTMASKPEN,
  R2_MASKPEN,
  R2_NOTXORPEN,
  R2_NOP,
  R2_MERGENOTPEN,
  R2_COPYPEN,
  R2_MERGEPENNOT,
  R2_MERGEPEN,
  R2_WHITE,
};

// Text alignment flags.
enum : unsigned {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// drawText formats.
enum : unsigned {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
};

// Blit raster operations.
enum : std::uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

constexpr std::uint32_t makeRop4(std::uint32_t foreground, std::uint32_t background) {
  return ((background << 8) & 0xFF000000u) | foreground;
}

enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : int { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };

// deviceCaps indexes.
enum : int {
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
};

// Font weights, qualities and pitch-and-family values.
enum : int {
  FW_DONTCARE = 0,
  FW_THIN = 100,
  FW_LIGHT = 300,
  FW_NORMAL = 400,
  FW_BOLD = 700,
  FW_HEAVY = 900,
};
enum : int {
  DEFAULT_QUALITY = 0,
  DRAFT_QUALITY = 1,
  PROOF_QUALITY = 2,
  NONANTIALIASED_QUALITY = 3,
  ANTIALIASED_QUALITY = 4,
  CLEARTYPE_QUALITY = 5,
};
enum : int {
  DEFAULT_PITCH = 0,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
  FF_DONTCARE = 0x00,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
  FF_MODERN = 0x30,
  FF_SCRIPT = 0x40,
  FF_DECORATIVE = 0x50,
};
enum : int { ANSI_CHARSET = 0 };
enum : int { OUT_DEFAULT_PRECIS = 0, OUT_TT_PRECIS = 4, OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7 };
enum : int { CLIP_DEFAULT_PRECIS = 0, CLIP_STROKE_PRECIS = 2 };

// ---- Objects ----------------------------------------------------------------------------------

class Pen {
 public:
  Pen(int style, int width, COLORREF colour, bool extended)
      : style_(style), width_(width), colour_(colour), extended_(extended) {}
  int style() const { return style_; }  // style | end cap | join | type
  int width() const { return width_; }
  COLORREF colour() const { return colour_; }
  bool extended() const { return extended_; }  // made by extCreatePen
  bool isNull() const { return (style_ & PS_STYLE_MASK) == PS_NULL; }
  // A one-pixel pen whose caps do not reach beyond the end point: drawn by the layer's own
  // line rasterizer on image surfaces.
  bool isThin() const;

 private:
  int style_;
  int width_;
  COLORREF colour_;
  bool extended_;
};
using PenHandle = std::shared_ptr<const Pen>;

PenHandle createPen(int style, int width, COLORREF colour);
// Pen with a solid brush description of the colour (the only brush kind the drawing core uses).
PenHandle extCreatePen(int style, int width, COLORREF colour);
PenHandle stockBlackPen();
PenHandle stockWhitePen();
PenHandle stockNullPen();

class Brush {
 public:
  enum class Kind { Null, Solid, Hatch, Pattern };
  static std::shared_ptr<const Brush> makeNull();
  static std::shared_ptr<const Brush> makeSolid(COLORREF colour);
  static std::shared_ptr<const Brush> makeHatch(int style, COLORREF colour);
  static std::shared_ptr<const Brush> makePattern(QImage tile);
  Kind kind() const { return kind_; }
  COLORREF colour() const { return colour_; }
  int hatchStyle() const { return hatch_; }
  const QImage& pattern() const { return pattern_; }  // RGB32, rows top-down

 private:
  Kind kind_ = Kind::Null;
  COLORREF colour_ = 0;
  int hatch_ = 0;
  QImage pattern_;
};
using BrushHandle = std::shared_ptr<const Brush>;

BrushHandle createSolidBrush(COLORREF colour);
BrushHandle createHatchBrush(int style, COLORREF colour);  // null for a style outside 0..5
// Pattern brush from a bottom-up DIB of 32-bit pixels (blue in the low byte); rows are `width`
// pixels. Null when the sizes do not match the pixel count.
BrushHandle createDibPatternBrush(int width, int height, std::span<const std::uint32_t> pixels);
BrushHandle stockNullBrush();
BrushHandle stockWhiteBrush();
BrushHandle stockBlackBrush();

struct LogFont {
  int height = 0;  // < 0: character (em) height in pixels; > 0: cell height; 0: default
  int width = 0;   // average character width in pixels; 0: the face's own proportions
  int escapement = 0;   // tenths of a degree, convention 7
  int orientation = 0;  // kept; glyphs follow the escapement
  int weight = FW_DONTCARE;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = ANSI_CHARSET;
  int outPrecision = OUT_DEFAULT_PRECIS;
  int clipPrecision = CLIP_DEFAULT_PRECIS;
  int quality = DEFAULT_QUALITY;
  int pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::string faceName;  // UTF-8; empty: chosen by the pitch and family
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

class Font {
 public:
  explicit Font(LogFont logFont);
  ~Font();
  const LogFont& logFont() const { return logFont_; }
  // The Qt font that renders it (resolved on first use; needs a QGuiApplication).
  const QFont& qfont() const;

 private:
  LogFont logFont_;
  mutable std::unique_ptr<QFont> qfont_;
};
using FontHandle = std::shared_ptr<const Font>;

FontHandle createFont(const LogFont& logFont);
FontHandle stockSystemFont();
// The installed family that stands in for a face name or, without one, for a pitch-and-family
// value: Arial and Helvetica -> Liberation Sans, Courier New and Courier -> Liberation Mono,
// Times New Roman and Times -> Liberation Serif, MS Sans Serif, Microsoft Sans Serif, Tahoma,
// Verdana, System and the dialog faces MS Shell Dlg and MS Shell Dlg 2 -> DejaVu Sans; other
// installed faces as they are, unknown faces Liberation Sans. Families: FF_ROMAN serif, FF_MODERN
// or FIXED_PITCH mono, others sans.
std::string fontFamilyFor(std::string_view faceName, int pitchAndFamily);

class Bitmap {
 public:
  explicit Bitmap(QImage image) : image_(std::move(image)) {}
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_;  // Format_RGB32
};
using BitmapHandle = std::shared_ptr<Bitmap>;

// A 32-bit bitmap, cleared to black as new GDI bitmaps are. Null for sizes below 1 or beyond
// what can be allocated.
BitmapHandle createBitmap(int width, int height);
// A copy of an image as a 32-bit bitmap.
BitmapHandle bitmapFromImage(const QImage& image);

// Regions in device coordinates.
class Region {
 public:
  Region() = default;
  explicit Region(QRegion region) : region_(std::move(region)) {}
  const QRegion& qregion() const { return region_; }
  bool contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
  Rect box() const;
  friend bool operator==(const Region& a, const Region& b) { return a.region_ == b.region_; }

 private:
  QRegion region_;
};
Region createRectRegion(int left, int top, int right, int bottom);
Region createEllipticRegion(int left, int top, int right, int bottom);
Region createRoundRectRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);

// ---- Device context ---------------------------------------------------------------------------

class EnhMetaFile;

struct Mapping {
  Point windowOrigin;    // logical point that lands on viewportOrigin
  Point viewportOrigin;  // device pixel
  bool yUp = false;      // window extent (w, -h) over viewport extent (w, h)
  // The drawing core's mapping of a surface h pixels high: logical (x, y) -> device
  // (x, h - 1 - (y - windowOriginY)).
  static Mapping yAxisUp(int height, int windowOriginY = 0) {
    return Mapping{Point{0, windowOriginY}, Point{0, height - 1}, true};
  }
  friend bool operator==(const Mapping&, const Mapping&) = default;
};

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
};

// Everything a draw object must put back before it returns (the clip region and the current
// position are left as drawing leaves them).
struct DcState {
  PenHandle pen;
  BrushHandle brush;
  FontHandle font;
  BitmapHandle bitmap;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = 0;
  int rop2 = 0;
  unsigned textAlign = 0;
  int stretchBltMode = 0;
  int polyFillMode = 0;
  int arcDirection = 0;
  Point brushOrigin;
  Mapping mapping;
  friend bool operator==(const DcState&, const DcState&) = default;
};

class DeviceContext {
 public:
  // A memory DC: draws into the bitmap selected into it (a 1 x 1 bitmap until then).
  // dpi is what deviceCaps(LOGPIXELSX/Y) answers.
  explicit DeviceContext(int dpiX = 96, int dpiY = 96);
  // A DC on a bitmap, e.g. a window surface.
  explicit DeviceContext(BitmapHandle surface, int dpiX = 96, int dpiY = 96);
  // A DC on an active painter (printer page, SVG generator): vector output of `size` device
  // pixels. The painter must stay active while the DC draws; the DC saves and restores its
  // state around every call. Pixel reads, blits from it and flood fills do not work on it.
  DeviceContext(QPainter& painter, Size size, int dpiX, int dpiY);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // A memory DC with the resolution of `reference` (96 dpi without one).
  static std::unique_ptr<DeviceContext> createCompatible(const DeviceContext* reference);

  bool isRaster() const { return painter_ == nullptr; }
  // Width and height of the drawing surface in device pixels.
  Size surfaceSize() const;
  // The image a raster DC draws into (the selected bitmap's); null on a vector DC.
  QImage* image();
  const QImage* image() const;

  // Selection: returns the previously selected object; a null handle changes nothing and
  // returns null. A vector DC cannot select bitmaps.
  PenHandle select(PenHandle pen);
  BrushHandle select(BrushHandle brush);
  FontHandle select(FontHandle font);
  BitmapHandle select(BitmapHandle bitmap);
  const PenHandle& pen() const { return state_.pen; }
  const BrushHandle& brush() const { return state_.brush; }
  const FontHandle& font() const { return state_.font; }
  const BitmapHandle& bitmap() const { return state_.bitmap; }

  // Attribute setters return the previous value; an invalid value changes nothing and returns 0.
  COLORREF setTextColor(COLORREF colour);
  COLORREF setBkColor(COLORREF colour);
  int setBkMode(int mode);
  int setRop2(int mode);
  unsigned setTextAlign(unsigned align);
  int setStretchBltMode(int mode);
  int setPolyFillMode(int mode);
  int setArcDirection(int direction);
  Point setBrushOrigin(Point origin);
  COLORREF textColor() const { return state_.textColor; }
  COLORREF bkColor() const { return state_.bkColor; }
  int bkMode() const { return state_.bkMode; }
  int rop2() const { return state_.rop2; }
  unsigned textAlign() const { return state_.textAlign; }
  int stretchBltMode() const { return state_.stretchBltMode; }
  DcState state() const { return state_; }

  void setMapping(const Mapping& mapping) { state_.mapping = mapping; }
  const Mapping& mapping() const { return state_.mapping; }
  Point toDevice(Point logical) const;
  Point toLogical(Point device) const;

  // Clip region in device coordinates; it is copied. Null removes the clip.
  void selectClipRegion(const Region* region);
  std::optional<Region> clipRegion() const { return clip_; }

  // Lines and figures (logical coordinates).
  Point moveTo(int x, int y);  // returns the previous position
  Point currentPosition() const { return position_; }
  void lineTo(int x, int y);
  void polyline(std::span<const Point> points);
  void polyPolyline(std::span<const Point> points, std::span<const int> counts);
  void rectangle(int left, int top, int right, int bottom);
  void roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void ellipse(int left, int top, int right, int bottom);
  void arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void polygon(std::span<const Point> points);
  void polyPolygon(std::span<const Point> points, std::span<const int> counts);
  // 3n + 1 points: a start point and n segments of two control points and an end point.
  void polyBezier(std::span<const Point> points);

  // Paths: between beginPath and endPath the figure calls above record into the path instead of
  // drawing. fillPath closes open figures; every path call discards the path.
  void beginPath();
  void endPath();
  void closeFigure();
  void strokePath();
  void fillPath();
  void strokeAndFillPath();

  // Fills with a brush, ignoring the mix mode (a null brush fills nothing).
  void fillRect(const Rect& rect, const BrushHandle& brush);
  // Fills with the selected brush from a seed: FLOODFILLSURFACE fills the 4-connected area of
  // `colour`, FLOODFILLBORDER the area bounded by `colour`. Raster DCs only.
  bool floodFill(int x, int y, COLORREF colour, int mode);

  COLORREF setPixel(int x, int y, COLORREF colour);  // the colour set, or kInvalidColor
  COLORREF getPixel(int x, int y) const;

  // Text (UTF-8).
  void textOut(int x, int y, std::string_view text);
  Size textExtent(std::string_view text) const;
  TextMetrics textMetrics() const;
  // Draws into `rect` by the DT_ format (ignoring the escapement); with DT_CALCRECT it only
  // measures and widens or heightens `rect`. Returns the height of the text.
  int drawText(std::string_view text, Rect& rect, unsigned format);

  // Blits (logical rectangles of both DCs). The source may be null for operations that do not
  // read it. False when nothing could be done.
  bool bitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
              std::uint32_t rop);
  bool stretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                  int sourceWidth, int sourceHeight, std::uint32_t rop);
  bool patBlt(int x, int y, int width, int height, std::uint32_t rop);
  // Four-operand blit: where the mask is white the foreground operation (rop4's low word, a
  // three-operand code) applies, where it is black the background one (rop4's top byte, as
  // MAKEROP4 packs it). The mask is a bitmap in its own pixels (top row first), aligned with the
  // source's device pixels from (mx, my). Raster DCs take any two three-operand codes; a vector
  // DC only the pair that copies the source where the mask is black and keeps the page where it
  // is white (foreground D, or PATINVERT with a black brush; background SRCCOPY).
  bool maskBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
               const BitmapHandle& mask, int mx, int my, std::uint32_t rop4);

  int deviceCaps(int index) const;

 private:
  friend bool playEnhMetaFile(DeviceContext& dc, const EnhMetaFile& metafile, const Rect& box);
  class Painter;
  struct PathState;
  struct Shape;
  struct DeviceBox {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
  };
  DeviceBox deviceBox(int left, int top, int right, int bottom) const;
  void drawShape(const Shape& shape, bool fill, bool stroke);
  void drawThinLine(Point from, Point to);
  void writePixel(int x, int y, std::uint32_t colour);
  std::vector<QRect> clipRectsWithin(const QRect& bounds) const;
  bool clipContains(int x, int y) const;
  bool blit(const DeviceBox& target, const DeviceContext* source, const DeviceBox* sourceBox,
            bool mirrorX, bool mirrorY, std::uint32_t rop);
  void arcFigure(int kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);

  DcState state_;
  std::optional<Region> clip_;
  Point position_;
  QPainter* painter_ = nullptr;  // vector DC
  Size vectorSize_;
  int dpiX_ = 96;
  int dpiY_ = 96;
  int styleStep_ = 0;  // position within the dash pattern of thin styled lines
  std::unique_ptr<PathState> path_;
};

// ---- Enhanced metafiles --------------------------------------------------------------------------

// The metafile of this platform: a picture recorded as SVG (the metafile device writes SVG), read
// whatever its file name says. Playing it stretches its frame into a box.
class EnhMetaFile {
 public:
  ~EnhMetaFile();
  EnhMetaFile(const EnhMetaFile&) = delete;
  EnhMetaFile& operator=(const EnhMetaFile&) = delete;
  // The picture frame in its own units.
  Size frameSize() const;

 private:
  friend std::shared_ptr<const EnhMetaFile> getEnhMetaFile(const std::string& path);
  friend bool playEnhMetaFile(DeviceContext& dc, const EnhMetaFile& metafile, const Rect& box);
  struct Renderer;
  explicit EnhMetaFile(std::unique_ptr<Renderer> renderer);
  std::unique_ptr<Renderer> renderer_;
};
using EnhMetaFileHandle = std::shared_ptr<const EnhMetaFile>;

// Null when the file is missing or holds no picture.
EnhMetaFileHandle getEnhMetaFile(const std::string& path);
// Plays the picture into the logical box of the DC (convention 2), clipped by the DC's clip
// region; the pixels the picture leaves open keep what lies below. False when the box is empty or
// the DC has no surface.
bool playEnhMetaFile(DeviceContext& dc, const EnhMetaFile& metafile, const Rect& box);

}  // namespace platform::gdi
