/*
 * Turns picture files and bitmap resources into bitmaps through Qt's image readers. LOADIMAGEOLE
 * converts the pixel size to HIMETRIC and on to the device resolution, then has the picture
 * rendered at that size, while LOADIMAGEAPI keeps a BMP file's own size. The BITMAP constructors
 * take their handles from these loaders.
 */
#include "kartovia/graphics/core/imageLoading.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kv {

namespace gdi = platform::gdi;

namespace {
constexpr LONG kReferenceDpi = 96;
constexpr LONG kHimetricPerInch = 2540;

QString qname(const std::string& name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// The picture on a new black bitmap of the given size (pictures with transparent parts show black
// there, as rendering onto a new bitmap does).
gdi::BitmapHandle render(QImageReader& reader, LONG width, LONG height) {
  if (width < 1 || height < 1) return nullptr;
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return nullptr;
  // Scales only when the sizes differ, so a picture already at the target size keeps its exact
  // pixels.
  if (picture.width() != width || picture.height() != height)
    picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const gdi::BitmapHandle bitmap = gdi::createBitmap(width, height);
  if (!bitmap) return nullptr;
  QPainter p(&bitmap->image());
  p.drawImage(0, 0, picture);
  return bitmap;
}
}  // namespace

LONG MULDIV(LONG a, LONG b, LONG c) {
  if (c == 0) return -1;
  // The product is formed in long double, so it may exceed the range of LONG before the division.
  return static_cast<LONG>(std::llround(static_cast<long double>(a) * b / c));
}

LONG pixelsToHimetric(LONG pixels) { return MULDIV(pixels, kHimetricPerInch, kReferenceDpi); }

bool isExistingFile(const std::string& fileName) {
  if (fileName.empty()) return false;
  const QFileInfo info(qname(fileName));
  return info.exists() && info.isFile();
}

bool namesBitmapFile(const std::string& fileName) {
  std::string upper = fileName;
  // The unsigned char parameter matters: toupper is undefined for negative values, which bytes of
  // UTF-8 names can be.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper.find(".BMP") != std::string::npos;
}

gdi::BitmapHandle LOADIMAGEOLE(const std::string& fileName, LONG& width, LONG& height, const gdi::DeviceContext* dc) {
  width = 0;
  height = 0;
  if (!isExistingFile(fileName)) return nullptr;
  QImageReader reader(qname(fileName));
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) return nullptr;
  QSize size = reader.size();
  if (!size.isValid()) {
    // Formats that know their size only after decoding: decode once for it.
    QImageReader probe(qname(fileName));
    probe.setDecideFormatFromContent(true);
    // A second reader is used because reading uses up the picture, and render still has to read it
    // from the first.
    size = probe.read().size();
    if (!size.isValid()) return nullptr;
  }
  const std::unique_ptr<gdi::DeviceContext> memory = gdi::DeviceContext::createCompatible(dc);
  // For 100 pixels the HIMETRIC size is 2646; a device of 120 dots per inch then gives 125 pixels,
  // one of 96 gives 100 again.
  width = MULDIV(pixelsToHimetric(size.width()), memory->deviceCaps(gdi::LOGPIXELSX), kHimetricPerInch);
  height = MULDIV(pixelsToHimetric(size.height()), memory->deviceCaps(gdi::LOGPIXELSY), kHimetricPerInch);
  // The sizes are set by now, which is all a call without a DC asks for.
  if (dc == nullptr) return nullptr;
  return render(reader, width, height);
}

gdi::BitmapHandle LOADIMAGEAPI(const std::string& fileName, LONG& width, LONG& height) {
  width = 0;
  height = 0;
  if (!isExistingFile(fileName)) return nullptr;
  QImageReader reader(qname(fileName), "bmp");
  // Content detection is off, so only the BMP reader is tried, whatever the file's name.
  reader.setDecideFormatFromContent(false);
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return nullptr;
  gdi::BitmapHandle bitmap = gdi::bitmapFromImage(picture);
  if (!bitmap) return nullptr;
  width = bitmap->width();
  height = bitmap->height();
  return bitmap;
}

gdi::BitmapHandle LOADIMAGERUNTIME(const std::string&, LONG& width, LONG& height) {
  width = 0;
  height = 0;
  return nullptr;
}

gdi::BitmapHandle loadBitmapResource(const RESOURCEID& resource) {
  if (resource.name.empty()) return nullptr;
  const QString folder = resource.module.empty() ? QStringLiteral(":/bitmaps") : qname(resource.module);
  // The exact name is tried first. A file that exists but cannot be read does not end the search.
  for (const QString& name : {qname(resource.name), qname(resource.name) + QStringLiteral(".bmp")}) {
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile()) continue;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture;
    if (reader.read(&picture) && !picture.isNull()) return gdi::bitmapFromImage(picture);
  }
  return nullptr;
}

BITMAP::BITMAP(const RESOURCEID& resource) : name_(resource.name), handle_(loadBitmapResource(resource)) {}

BMPFROMFILE::BMPFROMFILE(const std::string& fileName) : BITMAP(std::string()) {
  LONG width = 0, height = 0;
  // Only the handle is kept; the two sizes are there because the loader requires them.
  SETHANDLE(LOADIMAGEAPI(fileName, width, height));
}

}  // namespace kv
