/*
 * Checks GIF export from the colour table up to finished files. Lower tests compare the palette,
 * the nearest-colour lookup, the packing of 9-bit codes and the compressed data with values worked
 * out by hand. Higher tests write files into a temporary folder and decode them again with Qt and,
 * where installed, with the giflib and GDAL command-line tools, so the encoder is not judged by
 * its own reading. The outcome of a write is read from lastPictureWrite(), which describes the
 * latest request and so must be queried before the next one.
 */
#include "kartovia/graphics/core/pictureFiles.h"

#include "kartovia/graphics/core/colorTable.h"

#include "drawingFixture.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so callers check
// the size before they index into it.
QByteArray readAll(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const std::string& path, std::span<const std::uint8_t> bytes) {
  QFile f(QString::fromStdString(path));
  // A failed assertion leaves just this helper; the calling test is marked as failed but carries
  // on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

unsigned u16(const QByteArray& b, int at) {
  // Low byte first. The casts matter because char may be signed: a byte of 0xF0 would otherwise
  // extend to a negative number and spoil the upper bits.
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// The 9-bit codes of the image data sub-blocks that start at `at`.
std::vector<unsigned> codesOf(const QByteArray& b, int at) {
  std::vector<std::uint8_t> data;
  // A sub-block is a count byte followed by that many data bytes, and a count of 0 ends the chain.
  // The buffer must contain that zero byte, otherwise the loop reads past its end.
  for (int count; (count = static_cast<unsigned char>(b[at])) != 0; at += count + 1)
    for (int i = 1; i <= count; ++i) data.push_back(static_cast<std::uint8_t>(b[at + i]));
  std::vector<unsigned> codes;
  // Code bits run from the lowest bit of a byte upwards and across byte borders. Fewer than 9 bits
  // left at the end are padding and are dropped. The fixed width works because the encoder clears
  // its dictionary before wider codes are needed.
  for (std::size_t bit = 0; bit + 9 <= data.size() * 8; bit += 9) {
    unsigned code = 0;
    for (unsigned k = 0; k < 9; ++k) code |= ((data[(bit + k) / 8] >> ((bit + k) % 8)) & 1u) << k;
    codes.push_back(code);
  }
  return codes;
}

// The indices of a GIF decoded by giflib (giftext -r dumps them); empty when giftext is absent.
QByteArray giflibIndices(const std::string& path) {
  QProcess p;
  p.start("giftext", {"-r", QString::fromStdString(path)});
  // The exit code has no meaning after a crash, so the exit status is checked as well. An empty
  // result then fails the comparison in the caller.
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// The indices of a GIF decoded by GDAL, row by row.
QByteArray gdalIndices(const std::string& path, int width, int height) {
  QProcess p;
  p.start("gdal_translate", {"-q", "-of", "XYZ", QString::fromStdString(path), "/vsistdout/"});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  QByteArray out(width * height, '\0');
  int n = 0;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() != 3) continue;
    // The coordinates are pixel centres such as 0.5 and 1.5, and cutting off the fraction gives
    // the column and row.
    const int x = static_cast<int>(f[0].toDouble()), y = static_cast<int>(f[1].toDouble());
    if (x >= 0 && x < width && y >= 0 && y < height) out[y * width + x] = static_cast<char>(f[2].toInt()), ++n;
  }
  // A partial dump is rejected as a whole, so missing pixels cannot pass as index 0.
  return n == width * height ? out : QByteArray();
}

// Lets the tests leave out an external decoder that is not installed, so they still run with Qt
// alone.
bool have(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

class GifExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test has its own fixture object and thus its own temporary folder, which is removed
    // with it.
    SETCOLORARRAY();
    ASSERT_TRUE(dir.isValid());
  }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  // A file of the given indices; checks that Qt, giflib and GDAL decode them exactly.
  void expectDecodes(const std::vector<std::uint8_t>& indices, int w, int h, const char* what) {
    const std::string file = path("decode.gif");
    writeAll(file, gifFileBytes(indices, w, h));
    QImageReader reader(QString::fromStdString(file));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << what << ": " << reader.errorString().toStdString();
    ASSERT_EQ(image.size(), QSize(w, h)) << what;
    // Qt is compared by colour, not by index. The table repeats colours, for example black at 0
    // and 20 and white at 19 and 235, so a mix-up of such entries is noticed just by the index
    // comparisons further down.
    std::array<RGBQUAD, 256> table;
    FILLHALFTONEPAL(table);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const RGBQUAD& q = table[indices[static_cast<std::size_t>(y) * w + x]];
        // The mask drops the alpha byte, leaving red, green and blue to be compared.
        if ((image.pixel(x, y) & 0xFFFFFFu) != (qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue) & 0xFFFFFFu)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << what << ": pixels Qt decodes differently";
    const QByteArray expected(reinterpret_cast<const char*>(indices.data()), static_cast<qsizetype>(indices.size()));
    if (have("giftext")) {
      EXPECT_EQ(giflibIndices(file), expected) << what << ": giflib";
    }
    if (have("gdal_translate")) {
      EXPECT_EQ(gdalIndices(file, w, h), expected) << what << ": GDAL";
    }
  }
  QTemporaryDir dir;
};

TEST_F(GifExportTest, HalftoneTable) {
  std::array<RGBQUAD, 256> t;
  FILLHALFTONEPAL(t);
  // The 20 static colours of the default palette, then the cube, then black.
  EXPECT_EQ(t[0], (RGBQUAD{0, 0, 0, 0}));
  EXPECT_EQ(t[1], (RGBQUAD{0, 0, 128, 0})) << "dark red, blue byte first";
  EXPECT_EQ(t[8], (RGBQUAD{192, 220, 192, 0})) << "money green";
  EXPECT_EQ(t[9], (RGBQUAD{240, 202, 166, 0})) << "sky blue";
  EXPECT_EQ(t[10], (RGBQUAD{240, 251, 255, 0})) << "cream";
  EXPECT_EQ(t[11], (RGBQUAD{164, 160, 160, 0})) << "medium grey";
  EXPECT_EQ(t[19], (RGBQUAD{255, 255, 255, 0}));
  EXPECT_EQ(t[20], (RGBQUAD{0, 0, 0, 0}));
  // A cube entry lies at 20 + 36 * red + 6 * green + blue, with levels 0 to 5 in steps of 51.
  // Entries 21, 26 and 56 raise one level each, and 20 + 215 = 235 is the cube's white.
  EXPECT_EQ(t[21], (RGBQUAD{51, 0, 0, 0})) << "blue changes fastest";
  EXPECT_EQ(t[26], (RGBQUAD{0, 51, 0, 0}));
  EXPECT_EQ(t[56], (RGBQUAD{0, 0, 51, 0}));
  EXPECT_EQ(t[235], (RGBQUAD{255, 255, 255, 0}));
  for (int i = 236; i < 256; ++i) EXPECT_EQ(t[i], RGBQUAD{}) << i;
}

TEST_F(GifExportTest, ColoursGoToTheNearestEntry) {
  struct Row {
    COLORREF colour;
    int index;
  };
  // A sum shows a cube index: (102, 153, 204) has levels 2, 3 and 4, giving 20 + 72 + 18 + 4 =
  // 114. Where a static entry and a cube entry are equally near, as for pure red, the lower static
  // index wins.
  const Row rows[] = {
      {gdi::rgb(0, 0, 0), 0},         {gdi::rgb(255, 255, 255), 19}, {gdi::rgb(255, 0, 0), 13},
      {gdi::rgb(128, 128, 128), 12},  {gdi::rgb(192, 192, 192), 7},  {gdi::rgb(102, 153, 204), 20 + 72 + 18 + 4},
      {gdi::rgb(250, 250, 250), 19},  {gdi::rgb(130, 0, 0), 1},      {gdi::rgb(166, 202, 240), 9},
      {gdi::rgb(60, 10, 240), 20 + 36 + 0 + 5}, {gdi::rgb(1, 1, 1), 0},
  };
  for (const Row& row : rows) EXPECT_EQ(halftoneIndex(row.colour), row.index) << std::hex << row.colour;
  // Against a search of the whole table, on a sample of colours.
  std::array<RGBQUAD, 256> t;
  FILLHALFTONEPAL(t);
  for (int r = 0; r < 256; r += 17)
    for (int g = 3; g < 256; g += 23)
      for (int b = 7; b < 256; b += 29) {
        int best = 0, bestD = 1 << 30;
        for (int i = 0; i < 256; ++i) {
          const int d = (r - t[i].rgbRed) * (r - t[i].rgbRed) + (g - t[i].rgbGreen) * (g - t[i].rgbGreen) +
                        (b - t[i].rgbBlue) * (b - t[i].rgbBlue);
          // The strict comparison keeps the lowest index on a tie, the rule halftoneIndex must
          // follow too; with <= black would be found at 255 instead of 0.
          if (d < bestD) best = i, bestD = d;
        }
        ASSERT_EQ(halftoneIndex(gdi::rgb(r, g, b)), best) << r << "," << g << "," << b;
      }
}

TEST_F(GifExportTest, PowersAndCodePacking) {
  for (unsigned n = 0; n <= 8; ++n) EXPECT_EQ(POW2(n), 1u << n);
  // Three codes of 9 bits make 27 bits, which need 4 bytes, so the expected block starts with the
  // count 4. In the second byte bit 0 comes from 256 and bit 1 from the following code, giving
  // 0x03.
  GifCodeStream s;
  s.OUTPUTBITS(256);
  s.OUTPUTBITS(1);
  s.OUTPUTBITS(511);
  // Least significant bit first: 256 sets bit 8, 1 bit 9, 511 bits 18 to 26.
  EXPECT_EQ(s.subBlocks(), (std::vector<std::uint8_t>{4, 0x00, 0x03, 0xFC, 0x07}));
  GifCodeStream many;
  for (int i = 0; i < 300; ++i) many.OUTPUTBITS(static_cast<unsigned>(i));
  const std::vector<std::uint8_t> blocks = many.subBlocks();
  ASSERT_EQ(blocks.size(), 338u + 2);  // 2700 bits in 338 bytes: 255 + 83
  EXPECT_EQ(blocks[0], 255);
  // The second count byte follows the first one and its 255 data bytes, hence position 256.
  EXPECT_EQ(blocks[256], 83);
}

TEST_F(GifExportTest, FileLayout) {
  MemoryCanvas c(8, 2);
  c.image().fill(0xFF00FF00u);
  c.g().SETGIFCANVASTOFILE(path("one.gif"));
  EXPECT_TRUE(lastPictureWrite().written);
  EXPECT_EQ(lastPictureWrite().file, path("one.gif"));
  const QByteArray b = readAll(path("one.gif"));
  // The fixed parts take 13 header bytes, 768 table bytes and 10 bytes of image descriptor. The
  // code size is thus at 791 and the first data block at 792.
  ASSERT_GT(b.size(), 795);
  EXPECT_EQ(b.left(6), "GIF87a");
  EXPECT_EQ(u16(b, 6), 8u);
  EXPECT_EQ(u16(b, 8), 2u);
  EXPECT_EQ(static_cast<unsigned char>(b[10]), 0xF7);
  EXPECT_EQ(b[11], 0);
  EXPECT_EQ(b[12], 0);
  // In the file a table entry is stored red, green, blue, the reverse of the byte order in
  // RGBQUAD.
  EXPECT_EQ(b.mid(13 + 3 * 14, 3), QByteArray("\x00\xFF\x00", 3)) << "entry 14 is green";
  EXPECT_EQ(static_cast<unsigned char>(b[781]), 0x2C);
  EXPECT_EQ(u16(b, 782) + u16(b, 784), 0u);
  EXPECT_EQ(u16(b, 786), 8u);
  EXPECT_EQ(u16(b, 788), 2u);
  // The top bit is clear, so no local colour table comes between the descriptor and the code size.
  EXPECT_EQ(b[790], 0x07);
  EXPECT_EQ(b[791], 0x08);
  EXPECT_EQ(b.right(2), QByteArray("\x00\x3B", 2));
  // Each row: clear, the index, then codes for growing runs of it; no end code.
  const std::vector<unsigned> codes = codesOf(b, 792);
  // Code 258 stands for two pixels and 259 for three, so a row covers 1 + 2 + 3 + 2 = 8 pixels.
  // The second row repeats the sequence because the dictionary starts afresh.
  EXPECT_EQ(codes, (std::vector<unsigned>{256, 14, 258, 259, 258, 256, 14, 258, 259, 258}));
  expectDecodes(std::vector<std::uint8_t>(16, 14), 8, 2, "one colour");
  // Size and table as the oracles report them.
  auto run = [](const char* program, QStringList arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  if (have("gdalinfo")) {
    const QString info = run("gdalinfo", {QString::fromStdString(path("one.gif"))});
    EXPECT_TRUE(info.contains("Size is 8, 2")) << info.toStdString();
    EXPECT_TRUE(info.contains("Color Table (RGB with 256 entries)")) << info.toStdString();
    EXPECT_TRUE(info.contains(" 9: 166,202,240,255")) << info.toStdString();
    EXPECT_TRUE(info.contains("235: 255,255,255,255")) << info.toStdString();
  }
  if (have("giftext")) {
    const QString text = run("giftext", {"-c", QString::fromStdString(path("one.gif"))});
    EXPECT_TRUE(text.contains("Width = 8, Height = 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("10: ffh fbh f0h")) << text.toStdString();
    EXPECT_TRUE(text.contains("21: 00h 00h 33h")) << text.toStdString();
  }
}

TEST_F(GifExportTest, DictionaryClearsBeforeItNeedsTenBits) {
  // 300 pixels 0, 1, ..., 255, 0, 1, ...: no pair repeats, code 511 is assigned at pixel 255.
  std::vector<std::uint8_t> row(300);
  for (int i = 0; i < 300; ++i) row[i] = static_cast<std::uint8_t>(i % 256);
  const std::vector<std::uint8_t> data = gifImageData(row, 300, 1);
  QByteArray b(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  // gifImageData returns the sub-blocks without the closing zero byte, which codesOf needs in
  // order to stop.
  b.append('\0');
  const std::vector<unsigned> codes = codesOf(b, 0);
  // With no repeated pair every pixel sends its own code, so 300 pixels and two clear codes make
  // 302.
  ASSERT_GE(codes.size(), 302u);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 256u), 2) << "the row's clear code and one more";
  EXPECT_EQ(codes[0], 256u);
  // The first new code, 258, is assigned at the second pixel, so 511 is reached 253 pixels later,
  // at the 255th. Position 0 holds the row's clear code, which puts the index 253 at position 254.
  EXPECT_EQ(codes[254], 253u) << "the code sent at the 255th pixel, which assigns 511";
  EXPECT_EQ(codes[255], 256u) << "a clear code right after it";
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 257u), 0) << "no end code";
  expectDecodes(row, 300, 1, "300 distinct pairs");

  // Long rows of many colours: the dictionary fills and clears several times in every row.
  const int w = 1000, h = 12;
  // The remainder by 236 keeps the indices within 0 to 235, below the black entries that fill up
  // the table.
  std::vector<std::uint8_t> busy(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) busy[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>((x * 7 + y * 13 + (x / 5) * (x / 3)) % 236);
  expectDecodes(busy, w, h, "long rows");
  // A row of one pixel has no pair to look up, the shortest case for the row start and row end
  // handling.
  const std::vector<std::uint8_t> column = {13, 14, 15, 16, 19};
  expectDecodes(column, 1, 5, "one pixel wide");
  const std::vector<std::uint8_t> onePixel = {13, 14, 15, 16, 19};
  const std::vector<unsigned> columnCodes = [&] {
    const std::vector<std::uint8_t> d = gifImageData(onePixel, 1, 5);
    QByteArray bytes(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
    bytes.append('\0');
    return codesOf(bytes, 0);
  }();
  EXPECT_EQ(columnCodes, (std::vector<unsigned>{256, 13, 256, 14, 256, 15, 256, 16, 256, 19}))
      << "every row of a column: the clear code and the pixel's index";
}

TEST_F(GifExportTest, CanvasPicturesAreUprightAndReduced) {
  if (!have("giftext")) GTEST_SKIP() << "giftext (giflib-tools) is not installed";
  MemoryCanvas c(40, 30);
  GRAPHICS& g = c.g();
  g.SETBACKGROUNDCOLOR(15).SETGRADIENTCOLOR(9).PAINTSPOTCANVAS();
  // On a canvas 30 high, y = 29 is the top row. The end pixel at x = 40 is left out, so the line
  // covers columns 0 to 39. It is drawn last so that it stays on top.
  g.SETLINECOLOR(12).PAINTLINE(0, 29, 40, 29);  // the top row red
  g.SETGIFCANVASTOFILE(path("canvas.gif"));
  ASSERT_TRUE(lastPictureWrite().written);
  const QByteArray indices = giflibIndices(path("canvas.gif"));
  // Checked before the loops, because they index all 40 * 30 bytes and a failed giftext run
  // returns none.
  ASSERT_EQ(indices.size(), 1200);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const QRgb p = c.image().pixel(x, y);
      // The expected index comes from the canvas pixel at the same place, so a flipped picture or
      // a different colour reduction fails at the first pixel concerned.
      ASSERT_EQ(static_cast<unsigned char>(indices[y * 40 + x]), halftoneIndex(gdi::rgb(qRed(p), qGreen(p), qBlue(p))))
          << "pixel " << x << "," << y << " (GIF rows top-down)";
    }
  EXPECT_EQ(indices[0], 13) << "the canvas's top row is the picture's first row";
}

TEST_F(GifExportTest, FailedWritesLeaveFilesAsTheyWere) {
  const std::string existing = path("keep.gif");
  writeAll(existing, std::vector<std::uint8_t>{'o', 'l', 'd'});
  // A null bitmap must be refused before the target is opened for writing, or the old content
  // would be lost. The file name is recorded all the same.
  EXPECT_FALSE(SAVEIMAGEGIF(existing, nullptr, nullptr));
  EXPECT_FALSE(lastPictureWrite().written);
  EXPECT_EQ(lastPictureWrite().file, existing);
  EXPECT_EQ(readAll(existing), "old");
  // A valid bitmap makes the path the sole reason for the next three refusals. The same bitmap
  // then replaces the existing file, which shows that it can be written.
  const gdi::BitmapHandle bitmap = gdi::createBitmap(4, 4);
  EXPECT_FALSE(SAVEIMAGEGIF(path("no/such/folder/x.gif"), nullptr, bitmap));
  EXPECT_FALSE(SAVEIMAGEGIF(dir.path().toStdString(), nullptr, bitmap)) << "a folder's name";
  EXPECT_FALSE(SAVEIMAGEGIF("", nullptr, bitmap));
  EXPECT_TRUE(SAVEIMAGEGIF(existing, nullptr, bitmap));
  EXPECT_TRUE(lastPictureWrite().written);
  EXPECT_EQ(readAll(existing).left(6), "GIF87a");
}

TEST_F(GifExportTest, PrintersWriteNoPictures) {
  kvtest::PrinterPage printer(20, 10);
  GRAPHICS& g = printer.context;
  // On a printer the call still returns the same context, so chained calls go on working although
  // no picture is produced.
  EXPECT_EQ(&g.SETGIFCANVASTOFILE(path("p.gif")), &g);
  EXPECT_FALSE(lastPictureWrite().written);
  EXPECT_EQ(&g.SETBMPCANVASTOFILE(path("p.bmp")), &g);
  g.SETIMGAREATOFILE(0, 0, 5, 5, path("q.bmp"));
  EXPECT_FALSE(lastPictureWrite().written);
  // The name of the latest request is kept even when nothing was written, which tells this result
  // apart from that of the earlier calls.
  EXPECT_EQ(lastPictureWrite().file, path("q.bmp"));
  EXPECT_FALSE(QFile::exists(dir.filePath("p.gif")));
  EXPECT_FALSE(QFile::exists(dir.filePath("p.bmp")));
}

}  // namespace
