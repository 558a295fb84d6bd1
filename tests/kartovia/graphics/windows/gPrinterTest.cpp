// GPRINTER: the page rectangle in percent of the printable area, and a graphics window printed
// through it into a PDF file, turned into a picture with pdftoppm and measured.
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gPrinter.h"

#include "kartovia/graphics/core/colorTable.h"

#include "windowTesting.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kv;
namespace ui = platform::ui;

namespace {

TEST(PageRectangle, PercentagesOfThePrintableArea) {
  using P = std::optional<double>;
  const P none;
  struct Row {
    P left, bottom, width, height;
    PAGERECT expected;
  };
  const Row rows[] = {
      {none, none, none, none, {0, 0, 3000, 2000}},
      {22, 10, 56, -1, {660, 200, 1680, 1680}},
      {12.5, 20, 75, -1, {375, 400, 2250, 2250}},
      {-5, 10, none, none, {200, 200, 3000, 2000}},
      {-5, -5, none, none, {0, 0, 3000, 2000}},
      {none, -5, none, none, {0, 0, 3000, 2000}},
      {10, none, 0, 0, {300, 0, 3000, 2000}},
      {none, none, -1, 50, {0, 0, 1000, 1000}},
      {none, none, -1, none, {0, 0, 3000, 2000}},
      {none, none, none, -1, {0, 0, 3000, 2000}},
      {50, 50, 150, 120, {1500, 1000, 4500, 2400}},
      // Fractions round to whole pixels; 0.01 % of 3000 rounds to 0, which means the full width.
      {33.33, 0.05, 0.01, 10, {1000, 1, 3000, 200}},
  };
  for (const Row& r : rows) {
    const PAGERECT got = pageRectangle(3000, 2000, r.left, r.bottom, r.width, r.height);
    EXPECT_EQ(got, r.expected) << "row " << (&r - rows) << ": " << got.x << "," << got.y << " " << got.width << "x"
                             << got.height;
  }
}

// The window to be printed: it fills its canvas with black, on whatever context it is given.
class Printable : public GCHILDAPPWINDOW {
 public:
  Printable() : GCHILDAPPWINDOW(nullptr) {}
  using GCHILDAPPWINDOW::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS* context) override {
    GRAPHICS& g = context != nullptr ? *context : *_OGRAPHICS;
    ++(context != nullptr ? printed : shown);
    g.SETBACKGROUNDCOLOR(16).PAINTERASECANVAS();
    return *this;
  }
  int printed = 0, shown = 0;
};

// The window printout: one page, the window's PAINT on the printer's context.
class WindowPrintout : public GPRINTER {
 public:
  explicit WindowPrintout(Printable& window) : window_(window) {}
  GPRINTER& PAINT() override {
    window_.PAINT(_OGRAPHICS.get());
    return *this;
  }
  int pages = 0;

 protected:
  bool printPage(int) override {
    ++pages;
    PAINTNEW();
    return false;
  }

 private:
  Printable& window_;
};

TEST(GPrinter, ContextOnThePageRectangleWithDeviceTypeOne) {
  SETCOLORARRAY();
  QTemporaryDir dir;
  auto device = std::make_shared<ui::PrintingDevice>();
  device->pdfFile = dir.filePath("page.pdf").toStdString();
  Printable window;
  WindowPrintout printer(window);
  printer.INIT("KARTOVIA", device, 22, 10, 56, -1);
  EXPECT_TRUE(printer.isValid());
  EXPECT_EQ(printer._NDEVICETYP, 1);
  ASSERT_TRUE(printer._OGRAPHICS);
  EXPECT_EQ(printer._OGRAPHICS->GETDEVICETYPE(), 1);
  const ui::Extent area = printer.printableArea();
  EXPECT_EQ(printer._NRECTX, std::lround(area.width * 0.22));
  EXPECT_EQ(printer._NRECTWIDTH, printer._NRECTHEIGHT) << "height -1: a square";
  EXPECT_EQ(printer._OGRAPHICS->_ODIM, (DIMENSION{printer._NRECTWIDTH, printer._NRECTHEIGHT}));
  EXPECT_EQ(printer._OGRAPHICS->_OORIGIN, (POINT{printer._NRECTX, printer._NRECTY}));
  EXPECT_EQ(printer._OGRAPHICS->_NPIXPROINCHX, 300u) << "the printer's resolution";
  EXPECT_TRUE(printer.start());
  EXPECT_EQ(printer.pages, 1);
  EXPECT_EQ(window.printed, 1);
  printer.DESTROY();
  EXPECT_EQ(printer._OGRAPHICS, nullptr);
  printer.DESTROY();

  // A rectangle of 10 pixels or less is left empty.
  WindowPrintout tiny(window);
  tiny.INIT("KARTOVIA", device, 0, 0, 0.001, 0.001);
  EXPECT_GT(tiny._NRECTWIDTH, 10) << "0.001 % rounds to 0 pixels: the whole extent";
  tiny.INIT("KARTOVIA", device, 0, 0, 0.3, 0.3);
  ASSERT_LE(tiny._NRECTWIDTH, 10);
  window.printed = 0;
  EXPECT_TRUE(tiny.start());
  EXPECT_EQ(window.printed, 0);
}

// The black box of a page picture.
QRect blackBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 64) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(GPrinter, WindowLandsOnThePageRectangleInThePdf) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  SETCOLORARRAY();
  struct Row {
    ui::PrintingDevice::Orientation orientation;
    double left, bottom, width;
  };
  // The window printout's rectangles: landscape 22/10/56, portrait 12.5/20/75, both square.
  const Row rows[] = {{ui::PrintingDevice::Orientation::Landscape, 22, 10, 56},
                      {ui::PrintingDevice::Orientation::Portrait, 12.5, 20, 75}};
  for (const Row& r : rows) {
    QTemporaryDir dir;
    auto device = std::make_shared<ui::PrintingDevice>();
    device->pdfFile = dir.filePath("window.pdf").toStdString();
    device->orientation = r.orientation;
    Printable window;
    WindowPrintout printer(window);
    printer.INIT("KARTOVIA", device, r.left, r.bottom, r.width, -1);
    ASSERT_TRUE(printer.start());
    const ui::Extent area = printer.printableArea();
    printer.DESTROY();

    constexpr int dpi = 72;
    QProcess convert;
    convert.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
                             dir.filePath("window.pdf"), dir.filePath("page")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    const bool landscape = r.orientation == ui::PrintingDevice::Orientation::Landscape;
    EXPECT_EQ(page.width() > page.height(), landscape);

    // Expected, in page pixels: the margin, then the percentages of the printable area (printer
    // pixels at 300 dpi), the lower edge measured up from the printable area's lower edge.
    const double scale = dpi / 300.0, margin = 10.0 / 25.4 * dpi;
    const double w = area.width, h = area.height;
    const double left = margin + w * r.left / 100 * scale;
    const double side = w * r.width / 100 * scale;
    const double bottom = margin + (h - h * r.bottom / 100) * scale;  // y downward
    const QRect box = blackBox(page);
    EXPECT_NEAR(box.left(), left, 1.5);
    EXPECT_NEAR(box.right() + 1, left + side, 1.5);
    EXPECT_NEAR(box.bottom() + 1, bottom, 1.5);
    EXPECT_NEAR(box.top(), bottom - side, 1.5) << "square";
    EXPECT_NEAR(margin * 2 + w * scale, page.width(), 2.0) << "the printable area lies inside the margins";
  }
}

}  // namespace
