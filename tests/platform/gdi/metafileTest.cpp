/*
 * Writes small files to a temporary directory, loads them as metafiles and checks the played
 * pixels, or that unusable content gives no handle.
 */
#include "platform/gdi/gdi.h"

#include "pixelArt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::gdi;
using kvtest::art;

namespace {

// A 4:3 picture: the left half red, the right half blue.
const char kPicture[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
    "<rect x='0' y='0' width='20' height='30' fill='#ff0000'/>"
    "<rect x='20' y='0' width='20' height='30' fill='#0000ff'/></svg>";

// The QFile is closed and flushed when it goes out of scope on return, so the caller can load the
// file at once. The directory must outlive that load, because QTemporaryDir deletes it when
// destroyed.
std::string writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path.toStdString();
}

TEST(MetafileTest, PlaysStretchedIntoTheBoxAndLeavesTheRestAlone) {
  QTemporaryDir dir;
  const EnhMetaFileHandle mf = getEnhMetaFile(writeFile(dir, "plotwerk.emf", kPicture));
  ASSERT_TRUE(mf);
  EXPECT_EQ(mf->frameSize(), (Size{40, 30}));
  DeviceContext dc;
  dc.select(createBitmap(10, 4));
  dc.fillRect(Rect{0, 0, 10, 4}, stockWhiteBrush());
  // A y-up DC: the box covers columns 1..8 and logical rows 1..2.
  dc.setMapping(Mapping::yAxisUp(4));
  // With row = 3 - y the edges 0 and 2 become 3 and 1, so rows 1..2 are filled. The 40 x 30 frame
  // is squeezed into 8 x 2 without keeping its proportions, four columns to each colour.
  ASSERT_TRUE(playEnhMetaFile(dc, *mf, Rect{1, 0, 9, 2}));
  EXPECT_EQ(art(*dc.image()),
            "..........\n"
            ".RRRRBBBB.\n"
            ".RRRRBBBB.\n"
            "..........\n");
}

TEST(MetafileTest, FilesThatHoldNoPictureGiveNoMetafile) {
  QTemporaryDir dir;
  EXPECT_FALSE(getEnhMetaFile(dir.filePath("missing.emf").toStdString()));
  EXPECT_FALSE(getEnhMetaFile(writeFile(dir, "empty.emf", QByteArray())));
  EXPECT_FALSE(getEnhMetaFile(writeFile(dir, "text.emf", "not a picture")));
}

}  // namespace
