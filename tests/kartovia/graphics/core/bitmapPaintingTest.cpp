/*
 * Checks how bitmaps, picture files, module resources and metafiles are painted on memory bitmaps,
 * windows and printer pages. The fixture saves a picture of three by two pixels in a temporary
 * folder; the tests paint it through GRAPHICS and read the canvas back as text, one letter for
 * each pixel and the top row first. Its six pixels all have different colours, so a turn,
 * mirroring or shift shows up as a different string. World y grows upwards while the text runs
 * downwards, so worldArt takes the left edge, the top row, the width and the bottom row.
 */
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/imageObjects.h"

#include "drawingFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;
using kvtest::WindowCanvas;

namespace {

// The asymmetric picture, top row first:  R G B
//                                          Y C M
QImage asymmetric() {
  QImage image(3, 2, QImage::Format_RGB32);
  // Indexed by row and then column, with row 0 at the top as in QImage.
  const QRgb pixels[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                             {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, pixels[y][x]);
  return image;
}

// Holds the picture in memory only, which lets a test paint the same pixels without going through
// a file.
std::shared_ptr<BITMAP> bitmapObject(const QImage& image) {
  auto object = std::make_shared<BITMAP>("PICTURE");
  object->SETHANDLE(gdi::bitmapFromImage(image));
  return object;
}

class BitmapPaintingTest : public ::testing::Test {
 protected:
  // Runs before each test, each with a folder of its own that disappears afterwards. PNG stores
  // the pixels without loss, so the tests can compare exact colours.
  void SetUp() override {
    SETCOLORARRAY();
    ASSERT_TRUE(dir.isValid());
    asymmetric().save(dir.filePath("asym.png"));
    file = dir.filePath("asym.png").toStdString();
  }
  QTemporaryDir dir;
  std::string file;
};

TEST_F(BitmapPaintingTest, RotationCodesAndMirroring) {
  struct Row {
    double code;
    const char* picture;  // as it appears on the canvas, top row first
  };
  // Codes 1, 2 and 3 turn clockwise by one, two and three quarters, 4 swaps top and bottom, 5
  // swaps left and right, and 6, 7 and 9 change nothing. Adding 10 inverts the colours too: code 1
  // gives YR, CG, MB, and code 11 their complements BC, RM, GY.
  const Row rows[] = {
      {0, "RGB\nYCM\n"},  {1, "YR\nCG\nMB\n"}, {2, "MCY\nBGR\n"}, {3, "BM\nGC\nRY\n"}, {4, "YCM\nRGB\n"},
      {5, "BGR\nMCY\n"},  {6, "RGB\nYCM\n"},   {7, "RGB\nYCM\n"}, {9, "RGB\nYCM\n"}, {10, "CMY\nBRG\n"},
      {11, "BC\nRM\nGY\n"}, {15, "YMC\nGRB\n"},
  };
  for (const Row& row : rows) {
    for (int source = 0; source < 2; ++source) {
      MemoryCanvas c(8, 6);
      const ImageSource picture = source == 0 ? ImageSource(file) : ImageSource(bitmapObject(asymmetric()));
      c.g().PAINTBMPORIGINAL(2, 1, picture, 0, false, std::nullopt, row.code);
      // A quarter turn swaps the sides, and together they always make 5. With the lowest row at y
      // = 1 the top row is 1 + h - 1 = h, which is why h is also passed as the top below.
      const int w = (row.code == 1 || row.code == 3 || row.code == 11) ? 2 : 3, h = 5 - w;
      // The picture's lower-left pixel lies on the world point (2, 1).
      EXPECT_EQ(kvtest::worldArt(c.image(), 2, h, w, 1), row.picture)
          << "code " << row.code << (source == 0 ? " from a file" : " from a bitmap object");
      // Of 8 * 6 = 48 pixels exactly six are painted. None of the six colours or their complements
      // is white, so the count also finds stray pixels outside the box.
      EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 48 - 6) << "code " << row.code;
    }
  }
}

TEST_F(BitmapPaintingTest, BitmapObjectIsOnlyRead) {
  const std::shared_ptr<BITMAP> object = bitmapObject(asymmetric());
  // copy() makes a deep copy; a plain assignment would share its pixels with the object.
  const QImage before = object->HANDLE()->image().copy();
  MemoryCanvas c(20, 20);
  // Stretching, turning, inverting and the key colour are combined here, and none of them may work
  // on the object's own pixels. The turned picture has three rows, so each is two pixels high: GY
  // on y 1 and 2, BC on y 5 and 6.
  c.g().PAINTBMPSTRETCHED(1, 1, 9, 6, object, 0, true, std::nullopt, 11);
  EXPECT_EQ(object->HANDLE()->image(), before);
  EXPECT_EQ(c.at(1, 1), 0x00FF00u) << "the inverted, turned picture's lower left is G";
  EXPECT_EQ(c.at(1, 6), 0xFFFFFFu) << "its top-left colour B is the key";
}

TEST_F(BitmapPaintingTest, PlacementModes) {
  // 101: own size at the world origin, not at the canvas corner.
  MemoryCanvas restore(8, 6);
  restore.g().SETWORLDORIGIN(4, 3).PAINTBMPRESTORE(file);
  // The lowest of the three rows, y = 2, must be empty, because the picture stands on the origin
  // at y = 3.
  EXPECT_EQ(kvtest::worldArt(restore.image(), 4, 4, 3, 2), "RGB\nYCM\n...\n");
  // 103: stretched to the canvas, nearest pixels.
  MemoryCanvas canvas(6, 4);
  canvas.g().PAINTBMPCANVAS(file);
  EXPECT_EQ(canvas.rows(3, 0), "RRGGBB\nRRGGBB\nYYCCMM\nYYCCMM\n");
  // A world box; 0 wide or high means the picture's own size; alignment 10 centres.
  MemoryCanvas box(12, 8), own(12, 8), centred(12, 8);
  box.g().SETWORLDSYSTEM(2, 2).PAINTBMPSTRETCHED(1, 1, 3, 2, file);
  // Both the position and the size are scaled: the box starts at pixel (2, 2) and is 6 by 4
  // pixels, so each picture pixel covers two by two.
  EXPECT_EQ(kvtest::worldArt(box.image(), 2, 5, 6, 2), "RRGGBB\nRRGGBB\nYYCCMM\nYYCCMM\n");
  // One zero is enough: the height of 5 is ignored and the picture appears three by two.
  own.g().PAINTBMPSTRETCHED(5, 2, 0, 5, file);
  EXPECT_EQ(kvtest::worldArt(own.image(), 5, 3, 3, 2), "RGB\nYCM\n");
  centred.g().PAINTBMPORIGINAL(6, 4, file, 10);
  // Half of an odd width is rounded down: 6 - 1 = 5 is the left column. The height of 2 puts the
  // rows on y 3 and 4, and y = 2 stays empty.
  EXPECT_EQ(kvtest::worldArt(centred.image(), 5, 4, 3, 2), "RGB\nYCM\n...\n");
}

TEST_F(BitmapPaintingTest, TilesStartAtTheTopLeftOfTheCanvasBox) {
  QImage tile(100, 40, QImage::Format_RGB32);
  tile.fill(Qt::white);
  tile.setPixel(0, 0, qRgb(255, 0, 0));
  tile.save(dir.filePath("tile.bmp"), "bmp");
  MemoryCanvas c(250, 100);
  // Black occurs nowhere in the tile, so any black left at the end is a gap between tiles.
  c.image().fill(0xFF000000u);
  c.g().PAINTBMPREPEAT(dir.filePath("tile.bmp").toStdString());
  // 250 / 100 and 100 / 40 both round up to 3, which makes nine tiles. Those at the right and at
  // the bottom are cut off, but their red top-left pixel still shows.
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFF0000u), 9);
  // Rows of tiles go down from the top in steps of 40: 99, 59, 19. Starting at the bottom would
  // put the red pixels elsewhere.
  for (int x : {0, 100, 200})
    for (int y : {99, 59, 19}) EXPECT_EQ(c.at(x, y), 0xFF0000u) << "a tile's top-left pixel at " << x << "," << y;
  EXPECT_EQ(kvtest::countColour(c.image(), 0xFF000000u), 0) << "the tiles cover the canvas";
}

TEST_F(BitmapPaintingTest, TransparentKeyColour) {
  MemoryCanvas keyed(8, 6);
  keyed.image().fill(0xFF000000u);
  keyed.g().PAINTBMPORIGINAL(2, 1, file, 0, true);
  EXPECT_EQ(kvtest::worldArt(keyed.image(), 2, 2, 3, 1), "#GB\nYCM\n") << "9999: the top-left pixel's colour";
  MemoryCanvas turned(8, 6);
  turned.image().fill(0xFF000000u);
  turned.g().PAINTBMPORIGINAL(2, 1, file, 0, true, 9999, 2);
  EXPECT_EQ(kvtest::worldArt(turned.image(), 2, 2, 3, 1), "#CY\nBGR\n") << "after a half turn the key is M";
  MemoryCanvas given(8, 6);
  given.image().fill(0xFF000000u);
  // A key given explicitly replaces the top-left rule: C lets the canvas through and R is painted.
  given.g().PAINTBMPORIGINAL(2, 1, file, 0, true, gdi::rgb(0, 255, 255));
  EXPECT_EQ(kvtest::worldArt(given.image(), 2, 2, 3, 1), "RGB\nY#M\n");
  MemoryCanvas notLogical(8, 6);
  // An empty transparency argument counts as false, so R is painted although it is the top-left
  // colour.
  notLogical.g().PAINTBMPORIGINAL(2, 1, file, 0, std::nullopt);
  EXPECT_EQ(kvtest::worldArt(notLogical.image(), 2, 2, 3, 1), "RGB\nYCM\n");
}

TEST_F(BitmapPaintingTest, TransparencyOnWindowsMemoryAndPrinters) {
  WindowCanvas window(8, 6);
  MemoryCanvas memory(8, 6);
  kvtest::PrinterPage printer(8, 6);
  for (GRAPHICS* g : {&window.g(), &memory.g(), &printer.context}) {
    // Draws a black frame around a blue ground. The red block is the key, so blue shows through it
    // and the top rows read BBGGBB, where only the last BB is the picture's own.
    g->SETFILLCOLOR(9).PAINTRECTANGLE(0, 0, 7, 5, 1);
    g->PAINTBMPSTRETCHED(1, 1, 6, 4, file, 0, true);
  }
  const std::string expected =
      "########\n"
      "#BBGGBB#\n"
      "#BBGGBB#\n"
      "#YYCCMM#\n"
      "#YYCCMM#\n"
      "########\n";
  EXPECT_EQ(memory.rows(5, 0), expected) << "memory bitmaps: the mask blit";
  EXPECT_EQ(kvtest::art(window.surface()), expected) << "windows: the mask composition";
  // A window paints into two images, and the transparent drawing must reach both alike.
  EXPECT_EQ(window.surface(), window.backBuffer());
  EXPECT_EQ(kvtest::art(printer.page()), expected) << "printers: the mask blit on the page";
}

TEST_F(BitmapPaintingTest, SourcesThatGiveNoBitmapDrawNothing) {
  QDir(dir.path()).mkdir("module");
  asymmetric().save(dir.filePath("module/ASYM.bmp"), "bmp");
  QFile garbage(dir.filePath("broken.jpg"));
  garbage.open(QIODevice::WriteOnly);
  garbage.write("not a picture");
  garbage.close();
  // In order: a name that is not found, a file that holds no picture, an empty source, a null
  // bitmap pointer and a resource name that its module folder does not have.
  for (const ImageSource& source :
       {ImageSource("NOSUCHBITMAP"), ImageSource(dir.filePath("broken.jpg").toStdString()), ImageSource(),
        ImageSource(std::shared_ptr<BITMAP>()), ImageSource(RESOURCEID("NOSUCH", dir.filePath("module").toStdString()))}) {
    MemoryCanvas c(8, 6);
    c.g().PAINTBMPORIGINAL(2, 1, source);
    EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 48);
  }
  // The same folder with an existing name does paint, so the last source above fails because of
  // its name and not its folder.
  MemoryCanvas resource(8, 6);
  resource.g().PAINTBMPORIGINAL(2, 1, RESOURCEID("ASYM", dir.filePath("module").toStdString()));
  EXPECT_EQ(kvtest::worldArt(resource.image(), 2, 2, 3, 1), "RGB\nYCM\n") << "a module's bitmap resource";
}

TEST_F(BitmapPaintingTest, DirectPicturesAndMetafiles) {
  MemoryCanvas own(8, 6), stretched(12, 8);
  // A width of 0 selects the natural size here too, and the height of 3 is ignored.
  own.g().PAINTBMPDIRECT(2, 1, 0, 3, file);
  EXPECT_EQ(kvtest::worldArt(own.image(), 2, 2, 3, 1), "RGB\nYCM\n") << "natural size at 96 dpi";
  stretched.g().SETWORLDSYSTEM(2, 2).PAINTBMPDIRECT(1, 1, 3, 2, file);
  EXPECT_EQ(kvtest::worldArt(stretched.image(), 2, 5, 6, 2), "RRGGBB\nRRGGBB\nYYCCMM\nYYCCMM\n");
  QImage clear(2, 1, QImage::Format_ARGB32);
  clear.setPixel(0, 0, qRgba(255, 0, 0, 255));
  clear.setPixel(1, 0, qRgba(0, 0, 0, 0));
  clear.save(dir.filePath("clear.png"));
  MemoryCanvas see(4, 1);
  // The canvas is blue, so the opaque pixel at x = 1 turns red while the fully transparent one at
  // x = 2 stays blue.
  see.image().fill(0xFF0000FFu);
  see.g().PAINTBMPDIRECT(1, 0, 0, 0, dir.filePath("clear.png").toStdString());
  EXPECT_EQ(see.rows(0, 0), "BRBB\n") << "transparent pixels leave the canvas";

  QFile svg(dir.filePath("plotwerk.emf"));
  svg.open(QIODevice::WriteOnly);
  // The content is SVG text despite the .emf name. Its halves are red and blue; shrunk from 20 by
  // 10 to 4 by 2, the border at 10 falls on pixel 2, so no column mixes the two colours.
  svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
            "<rect width='10' height='10' fill='#ff0000'/><rect x='10' width='10' height='10' fill='#0000ff'/></svg>");
  svg.close();
  const std::string metafile = dir.filePath("plotwerk.emf").toStdString();
  MemoryCanvas area(10, 6), whole(4, 2);
  area.g().PAINTENHMETAAREA(2, 1, 4, 2, metafile);
  EXPECT_EQ(area.rows(5, 0), "..........\n..........\n..........\n..RRBB....\n..RRBB....\n..........\n");
  whole.g().PAINTENHMETACANVAS(metafile);
  EXPECT_EQ(whole.rows(1, 0), "RRBB\nRRBB\n") << "the whole canvas, stretched";
  // The band of 3 leaves 10 by 6 pixels of the 9 rows, the same size as area, so the two texts can
  // be compared directly.
  WindowCanvas toolbar(10, 9, 3);
  toolbar.g().PAINTENHMETAAREA(2, 1, 4, 2, metafile);
  EXPECT_EQ(kvtest::art(toolbar.surface(), 0, 3, 10, 6), area.rows(5, 0)) << "below a toolbar band";
  EXPECT_EQ(toolbar.surface().copy(0, 3, 10, 6), toolbar.backBuffer().copy(0, 3, 10, 6));
}

}  // namespace
