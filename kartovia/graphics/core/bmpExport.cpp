// BMP export and the complete-or-nothing writing of picture files.
#include "kartovia/graphics/core/pictureFiles.h"

#include <QSaveFile>

#include <new>

namespace kv {

namespace gdi = platform::gdi;

namespace {
// One record for the whole program part, overwritten by each noted write, so it has to be read
// before the next export.
PictureWrite gLastPictureWrite;

// Emits the low byte first, as BMP requires, whatever the byte order of the machine: 0x1234 is
// stored as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
}  // namespace

const PictureWrite& lastPictureWrite() { return gLastPictureWrite; }

void notePictureWrite(const std::string& file, bool written) { gLastPictureWrite = PictureWrite{file, written}; }

// Joins the parts in order into one file. QSaveFile writes to a temporary file and puts it in
// place on commit, so a failure leaves an existing file of that name as it was.
bool writeFileCompletely(const std::string& file, std::span<const std::span<const std::uint8_t>> parts) {
  if (file.empty()) return false;
  QSaveFile out(QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())));
  if (!out.open(QIODevice::WriteOnly)) return false;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    const auto size = static_cast<qint64>(part.size());
    // A short write counts as a failure, just like an error.
    if (out.write(reinterpret_cast<const char*>(part.data()), size) != size) {
      out.cancelWriting();
      return false;
    }
  }
  return out.commit();
}

std::vector<std::uint8_t> bmpFileBytes(const QImage& picture) {
  const std::uint32_t w = static_cast<std::uint32_t>(picture.width()), h = static_cast<std::uint32_t>(picture.height());
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16, while 4
  // pixels take exactly 12.
  const std::uint32_t rowSize = (3 * w + 3) / 4 * 4;
  const std::uint32_t imageSize = rowSize * h;
  std::vector<std::uint8_t> out;
  out.reserve(54 + static_cast<std::size_t>(imageSize));
  out.push_back('B');
  out.push_back('M');
  // The file header has 14 bytes and the info header 40, so the pixels begin at offset 54.
  put32(out, 14 + 40 + imageSize);
  put16(out, 0);
  put16(out, 0);
  put32(out, 14 + 40);
  put32(out, 40);
  put32(out, w);
  put32(out, h);  // positive: rows bottom-up
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // uncompressed
  put32(out, imageSize);
  // Horizontal and vertical resolution, colours used and important colours, all left unspecified.
  for (int i = 0; i < 4; ++i) put32(out, 0);
  // The loop below reads each scan line as 32-bit QRgb values, so other formats are converted
  // first.
  const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  // Zero filling also supplies the padding bytes, which the pixel loop does not touch.
  out.resize(54 + static_cast<std::size_t>(imageSize), 0);
  std::uint8_t* row = out.data() + 54;
  // Starts with the bottom scan line. Testing before the decrement lets the unsigned counter
  // finish at row 0, and a height of 0 skips the loop.
  for (std::uint32_t r = h; r-- > 0; row += rowSize) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(r)));
    for (std::uint32_t x = 0; x < w; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
      row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
      row[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
    }
  }
  return out;
}

// A missing name or picture, lack of memory and a failed write all end in false, and the outcome
// is noted in each case.
bool SAVEIMAGEOLE(const std::string& file, const gdi::BitmapHandle& bitmap) {
  bool written = false;
  if (!file.empty() && bitmap && !bitmap->image().isNull()) {
    try {
      const std::vector<std::uint8_t> bytes = bmpFileBytes(bitmap->image());
      const std::span<const std::uint8_t> parts[] = {bytes};
      written = writeFileCompletely(file, parts);
    } catch (const std::bad_alloc&) {
      written = false;
    }
  }
  notePictureWrite(file, written);
  return written;
}

// Returns nothing, so callers learn the outcome from lastPictureWrite; each early exit therefore
// notes a failure itself.
void SAVEWIN2BMP(OUTPUTDEVICE& window, const std::string& file, bool wholeWindow) {
  const gdi::BitmapHandle picture = window.windowPicture(wholeWindow);
  if (!picture) {
    notePictureWrite(file, false);
    return;
  }
  gdi::DeviceContext windowDC(picture);
  const int w = picture->width(), h = picture->height();
  const std::unique_ptr<gdi::DeviceContext> memory = gdi::DeviceContext::createCompatible(&windowDC);
  const gdi::BitmapHandle bitmap = gdi::createBitmap(w, h);
  if (!bitmap) {
    notePictureWrite(file, false);
    return;
  }
  const gdi::BitmapHandle old = memory->select(bitmap);
  memory->bitBlt(0, 0, w, h, &windowDC, 0, 0, gdi::SRCCOPY);
  SAVEIMAGEOLE(file, bitmap);
  // Puts the earlier bitmap back so that the copy is no longer selected when its handle goes out
  // of scope.
  memory->select(old);
}

}  // namespace kv
