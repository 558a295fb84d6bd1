// Pens, brushes, fonts, bitmaps and regions of the device-context layer.
#include "platform/gdi/gdi.h"
#include "platform/gdi/painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform::gdi {

namespace {

bool validStyle(int style) {
  const int s = style & PS_STYLE_MASK;
  return s <= PS_INSIDEFRAME || s == PS_ALTERNATE;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Character height in pixels used when a font asks for the default size (height 0).
constexpr int kDefaultCharHeight = 12;

}  // namespace

bool Pen::isThin() const {
  if (isNull()) return false;
  const bool geometric = extended_ && (style_ & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric) return extended_ || width_ <= 1;
  return width_ <= 1 && (style_ & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT;
}

PenHandle createPen(int style, int width, COLORREF colour) {
  // CreatePen knows no end caps, joins or alternate pixels.
  const int s = style & PS_STYLE_MASK;
  if (s > PS_INSIDEFRAME || (style & ~PS_STYLE_MASK) != 0) return nullptr;
  return std::make_shared<const Pen>(s, std::max(width, 0), colour & 0xFFFFFF, false);
}

PenHandle extCreatePen(int style, int width, COLORREF colour) {
  if (!validStyle(style)) return nullptr;
  const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if ((style & PS_TYPE_MASK) != PS_COSMETIC && !geometric) return nullptr;
  if (!geometric) width = 1;  // cosmetic pens are always one pixel wide
  if ((style & PS_STYLE_MASK) == PS_ALTERNATE && geometric) return nullptr;
  return std::make_shared<const Pen>(style, std::max(width, 1), colour & 0xFFFFFF, true);
}

PenHandle stockBlackPen() {
  static const PenHandle pen = createPen(PS_SOLID, 0, rgb(0, 0, 0));
  return pen;
}
PenHandle stockWhitePen() {
  static const PenHandle pen = createPen(PS_SOLID, 0, rgb(255, 255, 255));
  return pen;
}
PenHandle stockNullPen() {
  static const PenHandle pen = createPen(PS_NULL, 0, 0);
  return pen;
}

std::shared_ptr<const Brush> Brush::makeNull() { return std::make_shared<const Brush>(); }

std::shared_ptr<const Brush> Brush::makeSolid(COLORREF colour) {
  auto b = std::make_shared<Brush>();
  b->kind_ = Kind::Solid;
  b->colour_ = colour & 0xFFFFFF;
  return b;
}

std::shared_ptr<const Brush> Brush::makeHatch(int style, COLORREF colour) {
  auto b = std::make_shared<Brush>();
  b->kind_ = Kind::Hatch;
  b->hatch_ = style;
  b->colour_ = colour & 0xFFFFFF;
  return b;
}

std::shared_ptr<const Brush> Brush::makePattern(QImage tile) {
  auto b = std::make_shared<Brush>();
  b->kind_ = Kind::Pattern;
  b->pattern_ = std::move(tile);
  return b;
}

BrushHandle createSolidBrush(COLORREF colour) { return Brush::makeSolid(colour); }

BrushHandle createHatchBrush(int style, COLORREF colour) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
  return Brush::makeHatch(style, colour);
}

BrushHandle createDibPatternBrush(int width, int height, std::span<const std::uint32_t> pixels) {
  if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * height) return nullptr;
  QImage tile(width, height, QImage::Format_RGB32);
  for (int row = 0; row < height; ++row) {
    // Bottom-up DIB: stored row 0 is the bottom row of the picture.
    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(height - 1 - row));
    for (int col = 0; col < width; ++col)
      line[col] = 0xFF000000u | (pixels[static_cast<std::size_t>(row) * width + col] & 0xFFFFFFu);
  }
  return Brush::makePattern(std::move(tile));
}

BrushHandle stockNullBrush() {
  static const BrushHandle brush = Brush::makeNull();
  return brush;
}
BrushHandle stockWhiteBrush() {
  static const BrushHandle brush = createSolidBrush(rgb(255, 255, 255));
  return brush;
}
BrushHandle stockBlackBrush() {
  static const BrushHandle brush = createSolidBrush(rgb(0, 0, 0));
  return brush;
}

std::string fontFamilyFor(std::string_view faceName, int pitchAndFamily) {
  struct Substitute {
    const char* face;
    const char* family;
  };
  static const Substitute kSubstitutes[] = {
      {"arial", "Liberation Sans"},          {"helvetica", "Liberation Sans"},
      {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"ms sans serif", "DejaVu Sans"},      {"microsoft sans serif", "DejaVu Sans"},
      {"tahoma", "DejaVu Sans"},             {"verdana", "DejaVu Sans"},
      {"system", "DejaVu Sans"},             {"ms shell dlg", "DejaVu Sans"},
      {"ms shell dlg 2", "DejaVu Sans"},
  };
  if (!faceName.empty()) {
    const std::string key = lowered(faceName);
    for (const auto& s : kSubstitutes)
      if (key == s.face) return s.family;
    if (QGuiApplication::instance() != nullptr &&
        QFontDatabase::hasFamily(QString::fromUtf8(faceName.data(), static_cast<qsizetype>(faceName.size()))))
      return std::string(faceName);
    return "Liberation Sans";
  }
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

Font::Font(LogFont logFont) : logFont_(std::move(logFont)) {}
Font::~Font() = default;

const QFont& Font::qfont() const {
  if (qfont_) return *qfont_;
  auto font = std::make_unique<QFont>(QString::fromStdString(fontFamilyFor(logFont_.faceName, logFont_.pitchAndFamily)));
  font->setKerning(false);
  font->setHintingPreference(QFont::PreferFullHinting);
  const bool smooth = logFont_.quality == ANTIALIASED_QUALITY || logFont_.quality == CLEARTYPE_QUALITY;
  font->setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
  font->setWeight(static_cast<QFont::Weight>(logFont_.weight <= 0 ? FW_NORMAL : std::clamp(logFont_.weight, 1, 1000)));
  font->setItalic(logFont_.italic);
  font->setUnderline(logFont_.underline);
  font->setStrikeOut(logFont_.strikeOut);

  int em = kDefaultCharHeight;
  if (logFont_.height < 0) {
    em = -logFont_.height;
  } else if (logFont_.height > 0 && QGuiApplication::instance() != nullptr) {
    // A positive height is the cell height (ascent + descent): scale from a reference size.
    QFont probe(*font);
    probe.setPixelSize(100);
    const QFontMetricsF m(probe);
    const double cell = m.ascent() + m.descent();
    em = cell > 0 ? static_cast<int>(std::lround(logFont_.height * 100.0 / cell)) : logFont_.height;
  }
  em = std::clamp(em, 1, 4000);
  font->setPixelSize(em);

  if (logFont_.width > 0 && QGuiApplication::instance() != nullptr) {
    QFont probe(*font);
    probe.setPixelSize(100);
    const double natural = gdiAverageCharWidth(probe) * em / 100.0;
    if (natural > 0) font->setStretch(std::clamp(static_cast<int>(std::lround(100.0 * logFont_.width / natural)), 1, 4000));
  }
  qfont_ = std::move(font);
  return *qfont_;
}

// GDI takes a TrueType font's average character width from its OS/2 table, where the fonts we
// substitute hold the weighted mean of the lower-case letters and the space. Their metric twins
// store the mean over all their glyphs there instead (Qt's averageCharWidth), about a third
// wider, so widths given in a LOGFONT would come out condensed. The weighted mean of the same
// letters gives the original figures (Arial: 904/2048 em; a fixed pitch: its one width).
double gdiAverageCharWidth(const QFont& font) {
  static constexpr struct {
    char letter;
    int weight;
  } kWeights[] = {{'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
                  {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
                  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
                  {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};
  const QFontMetricsF m(font);
  double sum = 0;
  for (const auto& [letter, weight] : kWeights) sum += weight * m.horizontalAdvance(QChar(letter));
  return sum / 1000.0;
}

FontHandle createFont(const LogFont& logFont) { return std::make_shared<const Font>(logFont); }

FontHandle stockSystemFont() {
  static const FontHandle font = [] {
    LogFont lf;
    lf.height = -13;
    lf.weight = FW_BOLD;
    lf.faceName = "System";
    return createFont(lf);
  }();
  return font;
}

BitmapHandle createBitmap(int width, int height) {
  // Keep within what one image can hold without overflowing its byte count.
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return nullptr;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  image.fill(0xFF000000u);
  return std::make_shared<Bitmap>(std::move(image));
}

BitmapHandle bitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  return std::make_shared<Bitmap>(image.convertToFormat(QImage::Format_RGB32));
}

Rect Region::box() const {
  const QRect r = region_.boundingRect();
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

namespace {
QRect ordered(int left, int top, int right, int bottom) {
  const int x0 = std::min(left, right), x1 = std::max(left, right);
  const int y0 = std::min(top, bottom), y1 = std::max(top, bottom);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

Region createRectRegion(int left, int top, int right, int bottom) {
  return Region(QRegion(ordered(left, top, right, bottom)));
}

Region createEllipticRegion(int left, int top, int right, int bottom) {
  const QRect r = ordered(left, top, right, bottom);
  if (r.isEmpty()) return Region();
  return Region(QRegion(r, QRegion::Ellipse));
}

Region createRoundRectRegion(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  const QRect r = ordered(left, top, right, bottom);
  if (r.isEmpty()) return Region();
  QPainterPath path;
  path.addRoundedRect(QRectF(r), std::abs(cornerWidth) / 2.0, std::abs(cornerHeight) / 2.0);
  return Region(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace platform::gdi
