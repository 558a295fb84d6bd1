/*
 * Saves canvases and windows to BMP and GIF files and checks the stored bytes or the decoded
 * pixels against the image in memory. A test paints through a GRAPHICS context, calls a save
 * function, asks lastPictureWrite() for the outcome and then reads the file back from a temporary
 * directory. The outcome is asked for before the next save, as it stands for the latest one.
 * Drawing coordinates count y from the bottom while QImage rows count from the top, so expected
 * rectangles are flipped.
 */
#include "kartovia/graphics/core/pictureFiles.h"

#include "kartovia/graphics/core/colorTable.h"

#include "drawingFixture.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

QByteArray readAll(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts at the highest byte, at + 3, and shifts downwards, so the byte at `at` ends up lowest:
// 54, 0, 0, 0 gives 54. The cast keeps a byte such as 0xC8 from being sign-extended over the bits
// already gathered. b must hold four bytes from `at` on.
std::uint32_t u32(const QByteArray& b, int at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
// Reads four bytes and drops the upper two, so the array must go on for two bytes after the field.
unsigned u16(const QByteArray& b, int at) { return u32(b, at) & 0xFFFFu; }

// QImage equality also compares the pixel format, so the result is brought to RGB32 before it is
// compared. A file that can't be read gives a null image, which equals no painted canvas.
QImage decoded(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// A 5 x 3 canvas: each pixel a colour of its own, so that every misplaced pixel shows.
void paintDistinct(GRAPHICS& g, int w, int h) {
  // On larger canvases the products pass 255. Cut to their low bytes they still differ: up to x =
  // 11 red runs 0, 40, ... 240, 24, 64, 104, 144, 184, and up to y = 8 green repeats no value
  // either.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.SETLINECOLOR(COLOR(40 * x, 60 * y, 200)).PAINTPOINT(x, y);
}

class BmpExportTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no test runs without a usable directory.
  void SetUp() override {
    SETCOLORARRAY();
    ASSERT_TRUE(dir.isValid());
  }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  // Lives as long as one test and then deletes the directory with the files in it, so no test
  // finds a picture left by another.
  QTemporaryDir dir;
};

TEST_F(BmpExportTest, HeadersAndRowsOfA24BitFile) {
  MemoryCanvas c(5, 3);
  paintDistinct(c.g(), 5, 3);
  c.g().SETBMPCANVASTOFILE(path("canvas.bmp"));
  ASSERT_TRUE(lastPictureWrite().written);
  const QByteArray b = readAll(path("canvas.bmp"));
  const std::uint32_t row = (3 * 5 + 3) / 4 * 4;  // 16 bytes
  // 54 header bytes and three rows of 16 make 102. The check is fatal because the reads below
  // index the array without testing its length.
  ASSERT_EQ(b.size(), static_cast<qsizetype>(54 + 3 * row));
  EXPECT_EQ(b.left(2), "BM");
  EXPECT_EQ(u32(b, 2), 54 + 3 * row) << "file size";
  EXPECT_EQ(u32(b, 6), 0u);
  EXPECT_EQ(u32(b, 10), 54u) << "pixel offset: no colour table";
  EXPECT_EQ(u32(b, 14), 40u);
  EXPECT_EQ(u32(b, 18), 5u);
  EXPECT_EQ(u32(b, 22), 3u) << "positive: bottom row first";
  EXPECT_EQ(u16(b, 26), 1u);
  EXPECT_EQ(u16(b, 28), 24u);
  EXPECT_EQ(u32(b, 30), 0u);
  EXPECT_EQ(u32(b, 34), 3 * row) << "image size";
  // The four remaining fields of the 40 byte header, at 38, 42, 46 and 50.
  for (int at = 38; at < 54; at += 4) EXPECT_EQ(u32(b, at), 0u) << "offset " << at;
  // Bottom row first, blue green red, rows padded with zeros.
  for (int y = 0; y < 3; ++y) {
    // Rows start at 54, 70 and 86. As both the file and the drawing coordinates count from the
    // bottom, y needs no flip here.
    const int start = 54 + static_cast<int>(row) * y;
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(static_cast<unsigned char>(b[start + 3 * x]), 200) << x << "," << y;
      EXPECT_EQ(static_cast<unsigned char>(b[start + 3 * x + 1]), 60 * y) << x << "," << y;
      EXPECT_EQ(static_cast<unsigned char>(b[start + 3 * x + 2]), 40 * x) << x << "," << y;
    }
    // Five pixels take bytes 0 to 14, which leaves this one as padding.
    EXPECT_EQ(b[start + 15], 0);
  }
  EXPECT_EQ(decoded(path("canvas.bmp")), c.image()) << "reads back pixel for pixel";
}

TEST_F(BmpExportTest, AreasAreCutAtTheCanvas) {
  // The area is given in drawing coordinates, so its top image row is height - y - h: 8 - 1 - 4 =
  // 3 in the first case. Alignment 10 centres the area on the point: x = 5 - 4 / 2 = 3 and y = 4 -
  // 2 / 2 = 3.
  struct Row {
    double x, y, w, h, align;
    QRect expected;  // in canvas image rows (top-down)
  };
  // A 10 x 8 canvas.
  const Row rows[] = {
      {2, 1, 3, 4, 0, QRect(2, 8 - 1 - 4, 3, 4)},
      {0, 0, 0, 99, 0, QRect(0, 0, 10, 8)},     // width 0: the whole canvas
      {7, 6, 9, 9, 0, QRect(7, 0, 3, 2)},       // beyond the top right: cut
      {-3, -2, 5, 4, 0, QRect(0, 8 - 4, 5, 4)},  // left of and below the canvas: moved to 0
      {5, 4, 4, 2, 10, QRect(3, 8 - 1 - 4, 4, 2)},
      {0.2, 0.2, 0.4, 0.4, 0, QRect(0, 7, 1, 1)},  // less than a pixel: still one
      {20, 3, 5, 2, 0, QRect(9, 8 - 3 - 2, 1, 2)},  // beyond the right edge: the last column
  };
  for (const Row& row : rows) {
    MemoryCanvas c(10, 8);
    paintDistinct(c.g(), 10, 8);
    c.g().SETBMPAREATOFILE(row.x, row.y, row.w, row.h, path("area.bmp"), row.align);
    // The same file name serves all cases, so a failed write must stop here before the picture of
    // the previous case is compared.
    ASSERT_TRUE(lastPictureWrite().written) << row.x << "," << row.y;
    EXPECT_EQ(decoded(path("area.bmp")), c.image().copy(row.expected)) << row.x << "," << row.y;
  }
}

TEST_F(BmpExportTest, PictureServiceFilesAndGifsShowTheSameUprightArea) {
  MemoryCanvas c(12, 9);
  paintDistinct(c.g(), 12, 9);
  struct Row {
    double x, y, w, h;
    QRect expected;
  };
  const Row rows[] = {
      {0, 0, 0, 0, QRect(0, 0, 12, 9)},
      {3, 2, 4, 5, QRect(3, 9 - 2 - 5, 4, 5)},
      {0.2, 0.2, 0.4, 0.4, QRect(0, 8, 1, 1)},  // at least one pixel
      {20, 3, 5, 2, QRect(11, 9 - 3 - 2, 1, 2)},  // beyond the right edge: the last column
  };
  // One canvas serves all cases because saving leaves its pixels alone.
  for (const Row& row : rows) {
    c.g().SETIMGAREATOFILE(row.x, row.y, row.w, row.h, path("img.bmp"));
    ASSERT_TRUE(lastPictureWrite().written);
    c.g().SETGIFAREATOFILE(row.x, row.y, row.w, row.h, path("img.gif"));
    ASSERT_TRUE(lastPictureWrite().written);
    const QImage bmp = decoded(path("img.bmp")), gif = decoded(path("img.gif"));
    EXPECT_EQ(bmp, c.image().copy(row.expected)) << row.x << "," << row.y;
    // Fatal, since the loop below uses the GIF's size to read pixels of both pictures.
    ASSERT_EQ(gif.size(), bmp.size()) << row.x << "," << row.y;
    for (int y = 0; y < gif.height(); ++y)
      for (int x = 0; x < gif.width(); ++x) {
        // A GIF holds at most 256 colours, so its pixels can't be compared with the canvas
        // directly. The BMP pixel is mapped to its halftone palette entry, and the GIF must show
        // that entry's colour.
        const QRgb p = bmp.pixel(x, y);
        std::array<RGBQUAD, 256> t;
        FILLHALFTONEPAL(t);
        const RGBQUAD& q = t[halftoneIndex(gdi::rgb(qRed(p), qGreen(p), qBlue(p)))];
        EXPECT_EQ(gif.pixel(x, y) & 0xFFFFFFu, qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue) & 0xFFFFFFu)
            << "GIF pixel " << x << "," << y << " of area " << row.x << "," << row.y;
      }
  }
  // Compares the files byte by byte, so headers and padding have to match as well as the pixels.
  c.g().SETIMGCANVASTOFILE(path("whole.bmp"));
  c.g().SETBMPCANVASTOFILE(path("own.bmp"));
  EXPECT_EQ(readAll(path("whole.bmp")), readAll(path("own.bmp"))) << "the library's writer and the picture service agree";
}

TEST_F(BmpExportTest, WindowsAreWrittenFromTheirBackBuffer) {
  WindowCanvas w(30, 20, 4);
  w.g().SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(12).PAINTSPOTCANVAS();
  w.g().SETBMPCANVASTOFILE(path("window.bmp"));
  ASSERT_TRUE(lastPictureWrite().written);
  // The band takes the top 4 of the 20 rows, which leaves a canvas of 30 x 16 starting at image
  // row 4.
  const QImage canvas = w.backBuffer().copy(0, 4, 30, 16);
  // What the window showed, even where it is covered now.
  w.surface().fill(0xFF000000u);
  EXPECT_EQ(decoded(path("window.bmp")), canvas) << "the canvas below the toolbar band";
}

TEST_F(BmpExportTest, SavingWindowsAsPictures) {
  kvtest::WindowCanvas w(24, 16);
  w.g().SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(9).PAINTSPOTCANVAS();
  // y = 15 is the top row of a canvas 16 high. A GIF stored upside down would have this red line
  // in its last row instead of row 0.
  w.g().SETLINECOLOR(12).PAINTLINE(0, 15, 24, 15);
  SAVEWIN2BMP(w.device, path("win.bmp"), true);
  ASSERT_TRUE(lastPictureWrite().written);
  EXPECT_EQ(decoded(path("win.bmp")), w.surface().convertToFormat(QImage::Format_RGB32));
  SAVEWIN2GIF(w.device, path("win.gif"));
  ASSERT_TRUE(lastPictureWrite().written);
  const QImage gif = decoded(path("win.gif"));
  ASSERT_EQ(gif.size(), QSize(24, 16));
  EXPECT_EQ(gif.pixel(3, 0) & 0xFFFFFFu, 0xFF0000u) << "upright: the red top row first";

  MemoryCanvas memory(8, 8);
  SAVEWIN2GIF(memory.device, path("none.gif"));
  EXPECT_FALSE(lastPictureWrite().written) << "a memory bitmap is no window";
  EXPECT_FALSE(QFile::exists(dir.filePath("none.gif")));
  SAVEWIN2BMP(memory.device, path("none.bmp"));
  EXPECT_FALSE(lastPictureWrite().written);
}

TEST_F(BmpExportTest, PictureServiceRefusesEmptyNamesAndBitmaps) {
  const gdi::BitmapHandle bitmap = gdi::createBitmap(2, 2);
  EXPECT_FALSE(SAVEIMAGEOLE("", bitmap));
  EXPECT_FALSE(lastPictureWrite().written);
  EXPECT_FALSE(SAVEIMAGEOLE(path("x.bmp"), nullptr));
  EXPECT_FALSE(QFile::exists(dir.filePath("x.bmp")));
  // An existing file with known content shows whether a refused save opens or truncates its
  // target.
  QFile keep(dir.filePath("keep.bmp"));
  keep.open(QIODevice::WriteOnly);
  keep.write("old");
  keep.close();
  EXPECT_FALSE(SAVEIMAGEOLE(path("keep.bmp"), nullptr));
  EXPECT_EQ(readAll(path("keep.bmp")), "old") << "a failed write leaves the file as it was";
  EXPECT_TRUE(SAVEIMAGEOLE(path("keep.bmp"), bitmap));
  // A row of two pixels takes 6 bytes and is padded to 8, so the file has 70 bytes and nothing of
  // the old content is left.
  EXPECT_EQ(readAll(path("keep.bmp")).size(), 54 + 2 * 8);
}

}  // namespace
