// GENHMETAFILE: the SVG it writes (checked with xmllint), its canvas and frame from the screen's
// pixels per millimetre, the file appearing only complete, a folder that does not exist, and a
// drawing recorded and played back into a memory bitmap against the same drawing made there.
#include "kartovia/graphics/windows/gEnhMetaFile.h"

#include "kartovia/graphics/core/colorTable.h"

#include "platform/ui/screen.h"

#include "drawingFixture.h"
#include "pixelArt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;
namespace ui = platform::ui;
using kvtest::MemoryCanvas;

namespace {

// A metafile device that draws the given picture in PAINT.
class Recording : public GENHMETAFILE {
 public:
  // The picture is optional. Tests that only look at the file's header data leave it out.
  explicit Recording(std::function<void(GRAPHICS&)> picture = {}) : picture_(std::move(picture)) {}
  GENHMETAFILE& PAINT() override {
    // Calling an empty std::function throws, so a device without a picture has to draw nothing
    // here.
    if (picture_) picture_(*_OGRAPHICS);
    return *this;
  }

 private:
  std::function<void(GRAPHICS&)> picture_;
};

// The tool is optional: without it the tests still check sizes and files and leave out only the
// XML checks.
bool haveXmllint() { return !QStandardPaths::findExecutable("xmllint").isEmpty(); }

// xmllint's answer (trimmed) to an XPath expression over the file; "<fail>" when it fails.
std::string xpath(const QString& file, const QString& expression) {
  QProcess p;
  // The arguments are passed as a list without a shell, so the quotes and brackets in the
  // expression need no escaping.
  p.start("xmllint", {"--xpath", expression, file});
  // A tool that cannot start or takes over 20 seconds also ends up here. "<fail>" differs from
  // every value the tests expect, so a failure cannot pass as an answer.
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return "<fail>";
  return p.readAllStandardOutput().trimmed().toStdString();
}

std::string svgAttribute(const QString& file, const char* name) {
  // local-name() matches the element whatever its namespace, where a plain "svg" would match only
  // one without a namespace. string() gives empty text for a missing attribute, so tests of
  // absence use count() instead.
  return xpath(file, QStringLiteral("string(/*[local-name()='svg']/@%1)").arg(name));
}

std::string svgElement(const QString& file, const char* name) {
  // Looks only at direct children of the root, and string() takes the first match.
  return xpath(file, QStringLiteral("string(/*[local-name()='svg']/*[local-name()='%1'])").arg(name));
}

bool wellFormed(const QString& file) {
  QProcess p;
  // With --noout the file is parsed but not printed, so the exit code is the whole answer. It has
  // a meaning only after a normal exit, hence the check of exitStatus.
  p.start("xmllint", {"--noout", file});
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class MetafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SETCOLORARRAY();
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_TRUE(dir_.isValid());
  }
  // The override is global to the process. Clearing it here also covers a test that an ASSERT ends
  // early.
  void TearDown() override { ui::setScreenResolutionOverride(std::nullopt); }
  QString path(const char* name) const { return dir_.filePath(name); }
  // Removes the folder and the files written into it when the fixture is destroyed.
  QTemporaryDir dir_;
};

TEST_F(MetafileTest, WithoutArgumentsWritesPlotwerkEmfIntoTheWorkDirectoryOnlyAtDestroy) {
  const QString before = QDir::currentPath();
  // INIT without a file name writes into the current directory, so this keeps the output within
  // the temporary folder.
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  {
    Recording mf([](GRAPHICS& g) { g.SETFILLCOLOR(COLOR(255, 0, 0)).PAINTRECTANGLE(10, 10, 50, 50, 1.0); });
    mf.INIT();
    EXPECT_EQ(mf._NDEVICETYP, 3);
    EXPECT_EQ(mf._NCANVASWIDTH, 500);
    EXPECT_EQ(mf._NCANVASHEIGHT, 500);
    ASSERT_NE(mf._PMETAFILEDC, nullptr);
    EXPECT_FALSE(QFile::exists(path("plotwerk.emf"))) << "the file exists only complete";
    mf.DESTROY();
    EXPECT_EQ(mf._PMETAFILEDC, nullptr);
    EXPECT_TRUE(QFile::exists(path("plotwerk.emf")));
    mf.DESTROY();  // a second time finds nothing to close
  }
  // Goes back before the temporary folder is deleted, or later tests would start in a directory
  // that no longer exists.
  QDir::setCurrent(before);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"plotwerk.emf"}) << "no temporary file is left";
  // GTEST_SKIP leaves the test at once, so the checks that need no tool come before it.
  if (!haveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  const QString file = path("plotwerk.emf");
  EXPECT_TRUE(wellFormed(file));
  EXPECT_EQ(svgAttribute(file, "viewBox"), "0 0 500 500");
  EXPECT_EQ(xpath(file, "count(/*[local-name()='svg']/@width)"), "0") << "no frame";
  EXPECT_EQ(svgElement(file, "title"), "Plotwerk");
  EXPECT_EQ(svgElement(file, "desc"), "Enhanced Meta File");
}

TEST_F(MetafileTest, DescriptionIsSplitAtTheFirstSemicolon) {
  struct Row {
    std::optional<std::string> description;
    std::string title, desc;
  };
  // Only the first semicolon splits: "Report;Page 1;of 3" gives "Report" and "Page 1;of 3".
  // Without one the whole text becomes the picture and the title stays "Plotwerk". The last row
  // has markup characters and an umlaut, which must come back from the file unchanged.
  const Row rows[] = {
      {std::nullopt, "Plotwerk", "Enhanced Meta File"},
      {"Report;Page 1", "Plotwerk / Report", "Page 1"},
      {"Report;Page 1;of 3", "Plotwerk / Report", "Page 1;of 3"},
      {"Gauss & <Krüger>", "Plotwerk", "Gauss & <Krüger>"},
  };
  int i = 0;
  for (const Row& row : rows) {
    // Each row gets a file of its own, d0.emf to d3.emf.
    const QString file = path(("d" + std::to_string(i++) + ".emf").c_str());
    Recording mf;
    mf.INIT(file.toStdString(), std::nullopt, std::nullopt, row.description);
    mf.DESTROY();
    const GENHMETAFILE::Description parts = GENHMETAFILE::splitDescription(row.description.value_or("Enhanced Meta File"));
    EXPECT_EQ(parts.application, row.title);
    EXPECT_EQ(parts.picture, row.desc);
    // Goes on with the next row instead of skipping the test, so splitDescription is checked for
    // all rows even without the tool.
    if (!haveXmllint()) continue;
    EXPECT_TRUE(wellFormed(file)) << row.title;
    EXPECT_EQ(svgElement(file, "title"), row.title);
    EXPECT_EQ(svgElement(file, "desc"), row.desc);
  }
}

TEST_F(MetafileTest, FrameInMillimetresSizesTheCanvasByTheScreensPixelsPerMillimetre) {
  // 1000 pixels over 250 mm and 800 over 200 mm both make 4 pixels per millimetre, so the 210 x
  // 297 mm frame becomes 840 x 1188 pixels.
  ui::setScreenResolutionOverride(ui::ScreenResolution{1000, 800, 250, 200});
  const QString a4 = path("a4.emf"), unframed = path("unframed.emf");
  {
    Recording mf;
    mf.INIT(a4.toStdString(), 210, 297);
    EXPECT_EQ(mf._NCANVASWIDTH, 840);
    EXPECT_EQ(mf._NCANVASHEIGHT, 1188);
    EXPECT_EQ(mf.CANVASAREA(), (BOUNDINGBOX{0, 0, 840, 1188}));
    EXPECT_EQ(mf._OGRAPHICS->_ODIM, (DIMENSION{840, 1188}));
  }  // finalised without DESTROY: the file is closed all the same
  {
    Recording mf;
    // A height of 0 discards the width of 100 too, and the canvas falls back to 500 x 500 without
    // a frame.
    mf.INIT(unframed.toStdString(), 100, 0);
    EXPECT_EQ(mf._NCANVASWIDTH, 500) << "both sizes must be positive";
    EXPECT_EQ(mf._NCANVASHEIGHT, 500);
    mf.DESTROY();
  }
  ASSERT_TRUE(QFile::exists(a4));
  if (!haveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_TRUE(wellFormed(a4));
  EXPECT_EQ(svgAttribute(a4, "width"), "210mm");
  EXPECT_EQ(svgAttribute(a4, "height"), "297mm");
  EXPECT_EQ(svgAttribute(a4, "viewBox"), "0 0 840 1188");
  EXPECT_EQ(xpath(unframed, "count(/*[local-name()='svg']/@width)"), "0");
  EXPECT_EQ(svgAttribute(unframed, "viewBox"), "0 0 500 500");
}

TEST_F(MetafileTest, MissingFolderWritesNothingAndDrawingDoesNotFail) {
  const QString file = dir_.filePath("no-such-folder/picture.emf");
  // Mixes fill, line, text and ellipse calls, so that each kind of drawing meets the device that
  // has no metafile DC.
  Recording mf([](GRAPHICS& g) {
    g.SETFILLCOLOR(COLOR(0, 0, 255)).PAINTRECTANGLE(1, 1, 40, 40, 1.0);
    g.PAINTLINE(0, 0, 100, 100).PAINTSTRING(20, 20, "text").PAINTELLIPSE(50, 50, 10, 10, 1.0);
  });
  mf.INIT(file.toStdString(), 50, 50, "Report;Page 1");
  EXPECT_EQ(mf._PMETAFILEDC, nullptr);
  ASSERT_NE(mf._OGRAPHICS, nullptr) << "the device and its context are set up all the same";
  EXPECT_EQ(mf._NDEVICETYP, 3);
  mf.PAINTNEW();
  mf.DESTROY();
  EXPECT_FALSE(QFile::exists(file));
  // Directories are listed as well: the missing folder must not have been created, nor a temporary
  // file left beside it.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Pixels of `ink` in `a` that have no pixel of that colour within `reach` in `b`.
int unmatched(const QImage& a, const QImage& b, QRgb ink, int reach) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) & 0xFFFFFFu) != (ink & 0xFFFFFFu)) continue;
      bool found = false;
      // Searches a square of 2 * reach + 1 pixels a side, 3 x 3 for a reach of 1. Testing found in
      // both loops stops the search at the first hit and keeps a later pixel from overwriting it.
      for (int dy = -reach; dy <= reach && !found; ++dy)
        for (int dx = -reach; dx <= reach && !found; ++dx)
          found = b.valid(x + dx, y + dy) && (b.pixel(x + dx, y + dy) & 0xFFFFFFu) == (ink & 0xFFFFFFu);
      if (!found) ++n;
    }
  return n;
}

// The part of an image with only one colour kept (the rest white).
QImage only(const QImage& image, QRgb ink) {
  // Both results have the same format and a white ground, so two of them can be compared with ==
  // even where the other colours differ.
  QImage out(image.size(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      out.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFFu) == (ink & 0xFFFFFFu) ? image.pixel(x, y) : 0xFFFFFFFFu);
  return out;
}

TEST_F(MetafileTest, PlayedBackDrawingMatchesTheSameDrawingMadeInMemory) {
  constexpr int kW = 240, kH = 160;
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), black = qRgb(0, 0, 0),
             magenta = qRgb(255, 0, 255);
  // The same calls go to the metafile and to the memory bitmap. Each group of figures has a colour
  // of its own, by which the checks below tell them apart.
  const auto figures = [](GRAPHICS& g, bool withText) {
    // Filled rectangles whose frames have the fill's colour.
    g.SETLINECOLOR(COLOR(255, 0, 0)).SETFILLCOLOR(COLOR(255, 0, 0));
    g.PAINTRECTANGLE(0, 0, 30, 20, 1.0);  // at the lower-left corner: y = 0 is the bottom row
    g.PAINTRECTANGLE(40, 100, 25, 40, 1.0);
    // Ends at column 200 + 39 = 239 and row 139 + 20 = 159, the upper right corner of the canvas,
    // where the check at (238, kH - 1) expects blue.
    g.SETLINECOLOR(COLOR(0, 0, 255)).SETFILLCOLOR(COLOR(0, 0, 255)).PAINTRECTANGLE(200, 139, 39, 20, 1.0);
    g.SETLINECOLOR(COLOR(0, 255, 0));
    g.PAINTLINE(80, 10, 190, 60).PAINTLINE(80, 70, 80, 130).PAINTLINE(90, 20, 150, 20);
    g.SETLINECOLOR(COLOR(255, 0, 255)).PAINTELLIPSE(150, 110, 30, 20);
    // A font of 14 pixels with a width of its own (the SVG scales the glyphs to it).
    if (withText) g.SETSTRINGFONT("Arial", 7.0, 14.0, 0.0, 2.0).SETSTRINGCOLOR(COLOR(0, 0, 0)).PAINTSTRING(10, 60, "Report 12");
  };

  // The metafile's canvas is the memory bitmap's size when the screen has 1 pixel per millimetre.
  ui::setScreenResolutionOverride(ui::ScreenResolution{1000, 1000, 1000, 1000});
  const QString file = path("figures.emf");
  {
    Recording mf([&](GRAPHICS& g) { figures(g, true); });
    mf.INIT(file.toStdString(), kW, kH);
    ASSERT_EQ(mf._NCANVASWIDTH, kW);
    ASSERT_EQ(mf._NCANVASHEIGHT, kH);
    // The file appears only at this point, so it must come before the playback.
    mf.DESTROY();
  }
  ASSERT_TRUE(QFile::exists(file));

  MemoryCanvas direct(kW, kH), played(kW, kH);
  figures(direct.g(), true);
  played.g().PAINTENHMETACANVAS(file.toStdString());
  const QImage a = direct.image().convertToFormat(QImage::Format_RGB32);
  const QImage b = played.image().convertToFormat(QImage::Format_RGB32);

  EXPECT_EQ(kvtest::worldPixel(b, 0, 0), 0xFF0000u) << "y = 0 is the bottom row";
  EXPECT_EQ(kvtest::worldPixel(b, 238, kH - 1), 0x0000FFu) << "y = h - 1 is the top row";
  EXPECT_EQ(only(a, red), only(b, red)) << "filled rectangles pixel for pixel";
  EXPECT_EQ(only(a, blue), only(b, blue));
  for (const QRgb ink : {green, magenta}) {
    // unmatched() gives 0 for an image without the colour, so this makes sure that there is
    // something to compare.
    EXPECT_GT(kvtest::countColour(a, ink), 100);
    // Lines and the ellipse may shift by one pixel. Both directions are needed: the first finds
    // strokes missing from the playback, the second strokes it has too many.
    EXPECT_EQ(unmatched(a, b, ink, 1), 0) << std::hex << ink;
    EXPECT_EQ(unmatched(b, a, ink, 1), 0) << std::hex << ink;
  }
  // The text takes the same box (to a pixel, as glyphs are rendered anew).
  const QRect textA = kvtest::inkBox(only(a, black), qRgb(255, 255, 255));
  const QRect textB = kvtest::inkBox(only(b, black), qRgb(255, 255, 255));
  // Two empty boxes would agree, so the text must have left some black pixels first.
  ASSERT_FALSE(textA.isEmpty());
  EXPECT_LE(std::abs(textA.left() - textB.left()), 1) << textA.x() << " " << textB.x();
  EXPECT_LE(std::abs(textA.right() - textB.right()), 1);
  EXPECT_LE(std::abs(textA.top() - textB.top()), 1);
  EXPECT_LE(std::abs(textA.bottom() - textB.bottom()), 1);
}

}  // namespace
