/*
 * Checks GMEMORY, a device that draws into a bitmap in memory. INIT takes a number, a picture
 * file, a module resource or a BITMAP object as its source, sets up the memory and graphics
 * contexts, and paints through the virtual PAINT unless its last argument is false or the canvas
 * is too small. The tests read pixels back from GETMEMORYDC()->image(), whose rows run downward
 * while drawing coordinates run upward. A source that yields no bitmap leaves both contexts empty;
 * DESTROY empties them too, and INIT may follow again.
 */
#include "kartovia/graphics/windows/gMemory.h"

#include "kartovia/graphics/core/shapeObjects.h"

#include "kartovia/graphics/core/pictureFiles.h"

#include "drawingFixture.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;

namespace {

TEST(GMemoryTest, NewBitmapSizes) {
  struct Row {
    std::optional<double> width, height;
    LONG w, h;
  };
  // A missing size and a 0 both become 500, each side on its own, so {800, 0} gives 800 x 500.
  // Fractions round to the nearest pixel: 64.4 becomes 64 and 32.6 becomes 33.
  const Row rows[] = {{std::nullopt, std::nullopt, 500, 500}, {800, 0, 800, 500}, {0, 300, 500, 300},
                      {64.4, 32.6, 64, 33}};
  for (const Row& row : rows) {
    GMEMORY m;
    m.INIT(2, row.width, row.height, false);
    EXPECT_EQ(m._NDEVICETYP, 2);
    ASSERT_NE(m.GETMEMORYDC(), nullptr);
    EXPECT_EQ(m._NCANVASWIDTH, row.w);
    EXPECT_EQ(m._NCANVASHEIGHT, row.h);
    EXPECT_EQ(m.GETMEMORYDC()->surfaceSize(), (gdi::Size{row.w, row.h}));
    ASSERT_TRUE(m._OGRAPHICS);
    EXPECT_EQ(m._OGRAPHICS->_ODIM, (DIMENSION{row.w, row.h}));
    EXPECT_EQ(m.CANVASAREA(), (BOUNDINGBOX{0, 0, row.w, row.h}));
  }
}

TEST(GMemoryTest, SourcesWithoutABitmapLeaveTheDeviceEmpty) {
  for (const GMEMORY::Source& source : {GMEMORY::Source(3), GMEMORY::Source("no such picture"), GMEMORY::Source()}) {
    GMEMORY m;
    m.INIT(source, 10, 10);
    EXPECT_EQ(m._NDEVICETYP, 0);
    EXPECT_EQ(m.GETMEMORYDC(), nullptr);
    EXPECT_FALSE(m._OGRAPHICS);
    EXPECT_EQ(m.GETMEMORYHANDLE(), nullptr);
    EXPECT_EQ(m.GETMEMORYOBJECT(), nullptr);
    m.PAINTNEW();  // harmless without a context
  }
  GMEMORY huge;
  // 10,000,000,000 pixels would take about 40 GB at 32 bits each, so making the bitmap is expected
  // to fail.
  huge.INIT(2.0, 100000, 100000);
  EXPECT_EQ(huge.GETMEMORYDC(), nullptr) << "a bitmap that cannot be made gives no device";
}

TEST(GMemoryTest, TheMemoryDcPointsItsYAxisUp) {
  GMEMORY m;
  m.INIT(2.0, 20, 10, false);
  gdi::DeviceContext& dc = *m.GETMEMORYDC();
  // With a height of 10, a context y lands in image row 9 - y: 0 in row 9 and 9 in row 0.
  dc.setPixel(3, 0, gdi::rgb(255, 0, 0));
  dc.setPixel(4, 9, gdi::rgb(0, 0, 255));
  EXPECT_EQ(dc.image()->pixel(3, 9) & 0xFFFFFFu, 0xFF0000u) << "y = 0 is the bottom row";
  EXPECT_EQ(dc.image()->pixel(4, 0) & 0xFFFFFFu, 0x0000FFu) << "y = h - 1 is the top row";
}

// Counts the calls to PAINT and leaves red pixels, so a test can tell whether painting happened
// and what it left. PAINT uses _OGRAPHICS unchecked and therefore needs a device that INIT has set
// up.
struct Painting : GMEMORY {
  int paints = 0;
  GMEMORY& PAINT() override {
    ++paints;
    _OGRAPHICS->SETFILLCOLOR(12);
    _OGRAPHICS->paintObject<OBJECTRECTANGLE>(0, 0, 100, 100, 1);
    return *this;
  }
};

TEST(GMemoryTest, PaintNewPaintsAboveTenPixels) {
  struct Row {
    double w, h;
    int paints;
  };
  // Both sides must be more than 10 pixels: 11 x 11 is painted once, while one side of exactly 10
  // is enough to prevent it.
  for (const Row row : {Row{11, 11, 1}, Row{10, 50, 0}, Row{50, 10, 0}}) {
    Painting m;
    m.INIT(2.0, row.w, row.h);
    EXPECT_EQ(m.paints, row.paints) << row.w << " x " << row.h;
  }
  Painting later;
  later.INIT(2.0, 20, 20, false);
  EXPECT_EQ(later.paints, 0);
  later.PAINTNEW();
  EXPECT_EQ(later.paints, 1);
  EXPECT_EQ(later.GETMEMORYDC()->image()->pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(later._OGRAPHICS->_NCLIPWIDTH, 20) << "PAINTNEW opens the whole canvas";
}

TEST(GMemoryTest, CopiesShowTheFirstState) {
  Painting m;
  m.INIT(2.0, 20, 20);
  // The first call copies the canvas and later calls return that same copy, so it has to be taken
  // while the canvas is still red.
  const gdi::BitmapHandle first = m.GETMEMORYHANDLE();
  ASSERT_TRUE(first);
  const std::shared_ptr<BITMAP> object = m.GETMEMORYOBJECT();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->NAME(), "DUMMY");
  // Only the live canvas turns blue here; the handle and the object must keep their red pixels.
  m._OGRAPHICS->SETFILLCOLOR(9);
  m._OGRAPHICS->paintObject<OBJECTRECTANGLE>(0, 0, 100, 100, 1);
  EXPECT_EQ(m.GETMEMORYHANDLE(), first) << "the same handle, not copied again";
  EXPECT_EQ(first->image().pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(object->HANDLE()->image().pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(m.GETMEMORYOBJECT(), object);
  EXPECT_EQ(m.GETMEMORYDC()->image()->pixel(10, 10) & 0xFFFFFFu, 0x0000FFu);
}

TEST(GMemoryTest, DrawTakesArraysAndSkipsNulls) {
  GMEMORY m;
  m.INIT(2.0, 20, 20, false);
  m.GETMEMORYDC()->image()->fill(0xFFFFFFFFu);
  OBJECTPOINT a, b;
  a.INIT(*m._OGRAPHICS, 1, 1);
  b.INIT(*m._OGRAPHICS, 2, 1);
  // The null sits between the two points, so a DRAW that stopped at it would leave one black pixel
  // instead of two.
  DRAWOBJECT* objects[] = {&a, nullptr, &b};
  m.DRAW(objects);
  EXPECT_EQ(kvtest::countColour(*m.GETMEMORYDC()->image(), 0xFF000000u), 2);
}

TEST(GMemoryTest, DestroyReleasesAndCanRepeat) {
  GMEMORY m;
  m.INIT(2.0, 30, 30);
  // Makes the kept copy exist, so that the _PHANDLECOPY check after DESTROY has something to
  // prove.
  m.GETMEMORYHANDLE();
  m.DESTROY();
  EXPECT_FALSE(m._OGRAPHICS);
  EXPECT_EQ(m.GETMEMORYDC(), nullptr);
  EXPECT_FALSE(m._PHANDLECOPY);
  EXPECT_FALSE(m._PBITMAP);
  m.DESTROY();
  m.INIT(2.0, 40, 40);
  EXPECT_EQ(m._NCANVASWIDTH, 40) << "a device can be set up again";
}

// A 64 x 48 picture: red, with a blue top-left quarter.
QImage quartered() {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  return image;
}

TEST(GMemoryTest, PicturesFromFilesResourcesAndBitmapObjects) {
  QTemporaryDir dir;
  quartered().save(dir.filePath("picture.bmp"), "bmp");
  QDir(dir.path()).mkdir("module");
  quartered().save(dir.filePath("module/QUARTERS.bmp"), "bmp");
  const std::string file = dir.filePath("picture.bmp").toStdString();
  struct Row {
    GMEMORY::Source source;
    std::optional<double> width, height;
    LONG w, h;
    const char* what;
  };
  // For a picture, 0 or a missing size means the picture's own size, not 500, and each side is
  // handled alone: {32, 0} squeezes the width to 32 and keeps all 48 rows.
  const Row rows[] = {
      {file, 0, 0, 64, 48, "a BMP file at its own size"},
      {file, 32, 24, 32, 24, "stretched to the wanted size"},
      {file, 32, 0, 32, 48, "the height kept"},
      {RESOURCEID("QUARTERS", dir.filePath("module").toStdString()), std::nullopt, std::nullopt, 64, 48,
       "a module's bitmap resource"},
  };
  for (const Row& row : rows) {
    GMEMORY m;
    m.INIT(row.source, row.width, row.height, false);
    ASSERT_EQ(m._NDEVICETYP, 2) << row.what;
    EXPECT_EQ(m._NCANVASWIDTH, row.w) << row.what;
    EXPECT_EQ(m._NCANVASHEIGHT, row.h) << row.what;
    EXPECT_EQ(m._OGRAPHICS->_ODIM, (DIMENSION{row.w, row.h})) << row.what;
    const QImage& image = *m.GETMEMORYDC()->image();
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0x0000FFu) << row.what << ": upright";
    EXPECT_EQ(image.pixel(row.w - 1, row.h - 1) & 0xFFFFFFu, 0xFF0000u) << row.what;
    // Column w / 2 is the first red one: 32 at full width, 16 when 64 columns shrink to 32. Smooth
    // scaling could mix blue into it.
    EXPECT_EQ(image.pixel(row.w / 2, 0) & 0xFFFFFFu, 0xFF0000u) << row.what << ": nearest pixels";
  }
  GMEMORY none;
  none.INIT(RESOURCEID("NOSUCH", dir.filePath("module").toStdString()));
  EXPECT_EQ(none.GETMEMORYDC(), nullptr);
}

TEST(GMemoryTest, BitmapObjectsAreCopiedNotChanged) {
  auto object = std::make_shared<BITMAP>("OBJECT");
  object->SETHANDLE(gdi::bitmapFromImage(quartered()));
  // A deep copy, so the reference picture shares no pixels with the bitmap it is compared with
  // later.
  const QImage before = object->HANDLE()->image().copy();
  {
    Painting m;
    // Sizes of 0 keep 64 x 48, which is large enough to be painted. Pixel (10, 10) starts inside
    // the blue quarter, so red there shows that PAINT ran.
    m.INIT(object, 0, 0);
    EXPECT_EQ(m.paints, 1);
    EXPECT_EQ(m.GETMEMORYDC()->image()->pixel(10, 10) & 0xFFFFFFu, 0xFF0000u) << "painted over";
    m.DESTROY();
  }
  // Checked after DESTROY, so it also covers that releasing the device leaves the object's bitmap
  // alive.
  ASSERT_TRUE(object->HANDLE());
  EXPECT_EQ(object->HANDLE()->image(), before) << "the object's own bitmap is unchanged";
  GMEMORY empty;
  empty.INIT(std::shared_ptr<BITMAP>());
  EXPECT_EQ(empty.GETMEMORYDC(), nullptr);
}

TEST(GMemoryTest, MemoryFileIsTheWholeCanvasAsBmp) {
  QTemporaryDir dir;
  Painting m;
  m.INIT(2.0, 20, 10);
  const std::string file = dir.filePath("memory.bmp").toStdString();
  EXPECT_EQ(&m.GETMEMORYFILE(file), &m);
  ASSERT_TRUE(lastPictureWrite().written);
  QImageReader reader(QString::fromStdString(file));
  // Both sides are brought to RGB32 because the reader may return another pixel format, and QImage
  // comparison takes the format into account.
  const QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(picture, m.GETMEMORYDC()->image()->convertToFormat(QImage::Format_RGB32));
  GMEMORY without;
  without.INIT("no such picture");
  without.GETMEMORYFILE(dir.filePath("none.bmp").toStdString());
  // The write above left this flag true, so false here means that the call without a device reset
  // it.
  EXPECT_FALSE(lastPictureWrite().written);
  EXPECT_FALSE(QFile::exists(dir.filePath("none.bmp")));
}

}  // namespace
