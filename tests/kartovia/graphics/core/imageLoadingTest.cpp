/*
 * Checks the picture loaders and the bitmap objects built on them, using small pictures that the
 * fixture writes into a temporary directory. LOADIMAGEOLE reads several formats and scales to the
 * resolution of the device context, while LOADIMAGEAPI accepts bitmap files only. The size comes
 * back through two reference arguments, which the tests preset to -1 so that a result of 0 proves
 * the loader wrote them on failure. Resource bitmaps are looked up as files in a directory that
 * plays the part of the module.
 */
#include "kartovia/graphics/core/imageLoading.h"

#include "pixelArt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;

namespace {

// A 16 x 8 picture: its top half blue, its bottom half red (blocks that survive JPEG).
QImage testPicture() {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Row 0 is the top of a QImage, so blue on top and red below lets a test notice a picture loaded
  // upside down from its first pixel.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  return image;
}

// Googletest builds a new fixture for each test, so each one gets its own directory, which
// QTemporaryDir removes with the fixture.
class ImageLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* format : {"png", "bmp", "jpg"}) testPicture().save(path(std::string("picture.") + format).c_str(), format);
    // A picture file whose name says nothing about its format.
    testPicture().save(QString::fromStdString(path("picture.dat")), "png");
    // The content starts with the BM signature of bitmap files, so a loader that looks at the
    // first two bytes alone would accept it. The file is flushed and closed when this local object
    // goes out of scope, before the test body reads it.
    QFile garbage(QString::fromStdString(path("garbage.bmp")));
    garbage.open(QIODevice::WriteOnly);
    garbage.write("BM but no picture");
  }
  std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir;
};

TEST_F(ImageLoadingTest, MulDivRoundsToTheNearest) {
  // 1000 * 96 / 2540 is 37.8 and becomes 38; 500 gives 18.9 and becomes 19, and the negative value
  // mirrors it.
  EXPECT_EQ(MULDIV(1000, 96, 2540), 38);
  EXPECT_EQ(MULDIV(500, 96, 2540), 19);
  EXPECT_EQ(MULDIV(-500, 96, 2540), -19);
  // A zero divisor is answered with -1 instead of a division.
  EXPECT_EQ(MULDIV(1, 1, 0), -1);
}

TEST_F(ImageLoadingTest, PictureLoaderReadsEveryFormatByItsContent) {
  gdi::DeviceContext dc;  // 96 pixels per inch
  for (const char* name : {"picture.png", "picture.bmp", "picture.jpg", "picture.dat"}) {
    LONG w = -1, h = -1;
    const gdi::BitmapHandle bitmap = LOADIMAGEOLE(path(name), w, h, &dc);
    ASSERT_TRUE(bitmap) << name;
    EXPECT_EQ(w, 16) << name;
    EXPECT_EQ(h, 8) << name;
    EXPECT_EQ(bitmap->width(), 16) << name;
    const QRgb corner = bitmap->image().pixel(0, 0);
    // JPEG is lossy, so the blue corner is tested with limits instead of an exact colour.
    EXPECT_LT(qRed(corner), 40) << name;
    EXPECT_GT(qBlue(corner), 200) << name << ": the picture's top row is the bitmap's top row";
  }
}

TEST_F(ImageLoadingTest, SizesFollowTheResolutionOfTheDc) {
  LONG w = -1, h = -1;
  // The size is still filled in at 96 pixels per inch, although no bitmap is returned.
  EXPECT_FALSE(LOADIMAGEOLE(path("picture.png"), w, h)) << "without a DC the size only";
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  // The two resolutions differ so that swapped axes would show: 16 * 192 / 96 = 32 and 8 * 288 /
  // 96 = 24.
  gdi::DeviceContext printer(192, 288);
  const gdi::BitmapHandle big = LOADIMAGEOLE(path("picture.png"), w, h, &printer);
  ASSERT_TRUE(big);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(big->height(), 24);
}

TEST_F(ImageLoadingTest, TransparentPartsComeOutBlack) {
  QImage clear(4, 4, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixel(1, 1, qRgba(0, 255, 0, 255));
  clear.save(QString::fromStdString(path("clear.png")));
  gdi::DeviceContext dc;
  LONG w, h;
  const gdi::BitmapHandle bitmap = LOADIMAGEOLE(path("clear.png"), w, h, &dc);
  ASSERT_TRUE(bitmap);
  // In the text picture # is black and G is green, so only the opaque pixel at column 1, row 1
  // keeps its colour.
  EXPECT_EQ(kvtest::art(bitmap->image()), "####\n#G##\n####\n####\n");
}

TEST_F(ImageLoadingTest, WhatTheLoadersTurnDown) {
  gdi::DeviceContext dc;
  // The four names are a missing file, a damaged bitmap, a directory and an empty name.
  for (const std::string& name : {path("missing.png"), path("garbage.bmp"), dir.path().toStdString(), std::string()}) {
    LONG w = -1, h = -1;
    EXPECT_FALSE(LOADIMAGEOLE(name, w, h, &dc)) << name;
    EXPECT_EQ(w, 0) << name;
    EXPECT_EQ(h, 0) << name;
    w = h = -1;
    EXPECT_FALSE(LOADIMAGEAPI(name, w, h)) << name;
    EXPECT_EQ(w + h, 0) << name;
  }
  LONG w = -1, h = -1;
  EXPECT_FALSE(LOADIMAGEAPI(path("picture.jpg"), w, h)) << "the bitmap loader reads bitmaps only";
  EXPECT_EQ(w + h, 0);
  const gdi::BitmapHandle bmp = LOADIMAGEAPI(path("picture.bmp"), w, h);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(w, 16);
  // The mask drops the alpha byte; what remains is the blue of the top row.
  EXPECT_EQ(bmp->image().pixel(0, 0) & 0xFFFFFFu, 0x0000FFu);
  w = h = -1;
  // This loader returns no bitmap and a zero size even for the file that LOADIMAGEAPI has just
  // read.
  EXPECT_FALSE(LOADIMAGERUNTIME(path("picture.bmp"), w, h));
  EXPECT_EQ(w + h, 0);
  // The extension is compared without regard to case.
  EXPECT_TRUE(namesBitmapFile("x.Bmp"));
  EXPECT_FALSE(namesBitmapFile("x.png"));
}

TEST_F(ImageLoadingTest, BitmapFilesAndResourcesAsBitmapObjects) {
  EXPECT_TRUE(BMPFROMFILE(path("picture.bmp")).HANDLE());
  EXPECT_FALSE(BMPFROMFILE(path("picture.png")).HANDLE());
  EXPECT_FALSE(BMPFROMFILE(path("missing.bmp")).HANDLE());

  QDir(dir.path()).mkdir("module");
  testPicture().save(dir.filePath("module/LOGO.bmp"), "bmp");
  // The file for number 101 has no extension and holds PNG data, so a numbered resource is not
  // tied to the bitmap format.
  testPicture().save(dir.filePath("module/101"), "png");
  const std::string module = path("module");
  const BITMAP named(RESOURCEID("LOGO", module));
  ASSERT_TRUE(named.HANDLE()) << "the resource's name with .bmp added";
  EXPECT_EQ(named.HANDLE()->width(), 16);
  EXPECT_EQ(named.NAME(), "LOGO");
  EXPECT_TRUE(BITMAP(RESOURCEID(101, module)).HANDLE()) << "a resource number as its decimal text";
  EXPECT_FALSE(BITMAP(RESOURCEID("NOSUCH", module)).HANDLE());
  EXPECT_FALSE(BITMAP(RESOURCEID("LOGO")).HANDLE()) << "not among the program's own bitmaps";
  EXPECT_FALSE(BITMAP("DUMMY").HANDLE()) << "a bare name makes an empty bitmap object";
}

}  // namespace
