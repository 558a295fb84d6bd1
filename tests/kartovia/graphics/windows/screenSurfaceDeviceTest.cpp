/*
 * Checks how a drawing context behaves on a window surface that is paired with a back buffer.
 * Drawing goes to both, so the tests compare the two images, or spoil the window's image and see
 * what is restored or read from the buffer. World coordinates run upwards from the bottom row
 * while image rows run downwards, so expected rows are computed from the surface height. A toolbar
 * at the top takes its height from the canvas but not from the back buffer.
 */
#include "kartovia/graphics/windows/screenSurfaceDevice.h"

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/shapeObjects.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::WindowCanvas;

namespace {

class ScreenWindowTest : public ::testing::Test {
 protected:
  // The tests pick colours by number, as in SETFILLCOLOR(12), so the colour table has to be filled
  // before any drawing.
  void SetUp() override { SETCOLORARRAY(); }
};

TEST_F(ScreenWindowTest, OwnToolbarIsTakenOffTheCanvas) {
  // The arguments are width, full height and toolbar height, which leaves 130 - 30 = 100 rows of
  // canvas.
  WindowCanvas w(200, 130, 30);
  GRAPHICS& g = w.g();
  EXPECT_EQ(g._NTOPSPACE, 30);
  EXPECT_EQ(g._ODIM, (DIMENSION{200, 100}));
  EXPECT_EQ(g._PREFRESHMEMDC->surfaceSize(), (gdi::Size{200, 130})) << "the back buffer covers canvas and band";
  // World y = 0 is the bottom row of the client area, y = 99 the row below the toolbar.
  g.SETFILLCOLOR(12);
  // Both end points are drawn, so an extent of 199 by 99 covers 200 x 100 pixels.
  g.paintObject<OBJECTRECTANGLE>(0, 0, 199, 99, 1);
  const QRect ink = kvtest::inkBox(w.surface(), 0xFFFFFFu);
  EXPECT_EQ(ink, QRect(0, 30, 200, 100));
  // The band of the back buffer is not part of the canvas: it is not cleared, the toolbar hides it.
  EXPECT_EQ(w.surface().copy(0, 30, 200, 100), w.backBuffer().copy(0, 30, 200, 100));

  kv::ScreenSurfaceDevice shell(200, 130, 30);
  shell.setShellOrScrollWindow(true);
  shell.PAINTNEW();
  EXPECT_EQ(shell._OGRAPHICS->_NTOPSPACE, 0) << "shell and scrolling windows keep the band in their canvas";
  EXPECT_EQ(shell._OGRAPHICS->_ODIM, (DIMENSION{200, 130}));
}

TEST_F(ScreenWindowTest, ClipRegionGrowsByTheToolbarAtItsDeviceBottom) {
  struct Row {
    int toolbar;
    int rows;
  };
  // The box from 10 to 10 + 20 has 21 rows with both edges, and a toolbar of 30 makes that 51. The
  // width stays at 51 columns.
  for (const Row row : {Row{0, 21}, Row{30, 51}}) {
    WindowCanvas w(100, 100 + row.toolbar, row.toolbar);
    GRAPHICS& g = w.g();
    g.SETCLIPREGION(0, 10, 50, 20);
    g.SETFILLCOLOR(16);
    // The rectangle reaches beyond the canvas, so the ink that remains is the clip region itself.
    g.paintObject<OBJECTRECTANGLE>(-5, -5, 200, 200, 1);
    const QRect ink = kvtest::inkBox(w.surface(), 0xFFFFFFu);
    EXPECT_EQ(ink.height(), row.rows) << "toolbar " << row.toolbar;
    EXPECT_EQ(ink.width(), 51) << "toolbar " << row.toolbar;
    EXPECT_EQ(ink.bottom(), w.surface().height() - 1 - 10) << "the region's lower edge is the box's";
    const QRect canvas(0, row.toolbar, 100, 100);
    EXPECT_EQ(w.backBuffer().copy(canvas), w.surface().copy(canvas)) << "both passes clip alike";
  }
}

TEST_F(ScreenWindowTest, BackBufferIsRebuiltOnlyWhenTheSizeChanges) {
  WindowCanvas w(80, 60);
  GRAPHICS& g = w.g();
  g.SETBACKGROUNDCOLOR(14);
  g.paintObject<OBJECTPOINT>(5, 5);
  const gdi::BitmapHandle before = g._PREFRESHBMP;
  // The size is unchanged, so the same bitmap stays in use with its contents.
  g.INTERNSETDEVPAR();
  EXPECT_EQ(g._PREFRESHBMP, before);
  EXPECT_EQ(kvtest::worldPixel(w.backBuffer(), 5, 5), 0u) << "kept what was drawn";
  w.device.resize(90, 60);
  // resize only changes the device; the new size reaches the back buffer through this call, which
  // replaces the bitmap.
  g.INTERNSETDEVPAR();
  EXPECT_NE(g._PREFRESHBMP, before);
  EXPECT_EQ(g.refreshWidth(), 90);
  // All 5400 pixels have the background colour, so the point drawn earlier is gone.
  EXPECT_EQ(kvtest::countColour(w.backBuffer(), 0xFFFFFF00u), 90 * 60) << "cleared to the background colour";
}

TEST_F(ScreenWindowTest, RefreshRestoresAnExposedAreaFromTheBackBuffer) {
  WindowCanvas w(80, 60);
  GRAPHICS& g = w.g();
  g.SETFILLCOLOR(12);
  g.paintObject<OBJECTRECTANGLE>(10, 10, 40, 30, 1);
  // copy() makes an independent image, which the fill below does not touch.
  const QImage painted = w.surface().copy();
  // Something covers part of the window, then the area is exposed again.
  w.surface().fill(0xFF00FF00u);
  g.INTERNREFRESH(BOUNDINGBOX{20, 15, 30, 20});
  const QImage& s = w.surface();
  // The area covers world rows 15 to 34, which are image rows 60 - 15 - 20 = 25 to 44. Row 45,
  // just below, has to stay green.
  EXPECT_EQ(s.copy(20, 60 - 15 - 20, 30, 20), painted.copy(20, 60 - 15 - 20, 30, 20));
  EXPECT_EQ(s.pixel(19, 30) & 0xFFFFFFu, 0x00FF00u) << "only the area is copied";
  EXPECT_EQ(s.pixel(20, 60 - 15) & 0xFFFFFFu, 0x00FF00u) << "its lower edge is the area's bottom";
  g.INTERNREFRESH(BOUNDINGBOX{0, 0, 0, 10});  // an empty area copies nothing
  // Scrolled: the source is shifted by the scroll offsets.
  g._NSCROLLOFFSX = 10;
  w.surface().fill(0xFF00FF00u);
  g.INTERNREFRESH(BOUNDINGBOX{0, 0, 80, 60});
  // With an offset of 10, window column 0 shows buffer column 10, so only 80 - 10 = 70 columns
  // have a source.
  EXPECT_EQ(w.surface().copy(0, 0, 70, 60), painted.copy(10, 0, 70, 60));
}

TEST_F(ScreenWindowTest, PointColourComesFromTheBackBuffer) {
  WindowCanvas w(40, 30);
  GRAPHICS& g = w.g();
  g.paintObject<OBJECTPOINT>(5, 5);
  w.surface().fill(0xFFFF0000u);  // the window itself no longer shows it
  EXPECT_EQ(g.GETPOINTCOLOR(5, 5), 0u);
  EXPECT_EQ(g.GETPOINTCOLOR(6, 5), 16777215u);
  // 4294967295 is 0xFFFFFFFF, the value GDI uses for an invalid colour. It is returned for points
  // outside the canvas.
  EXPECT_EQ(g.GETPOINTCOLOR(-1, 5), 4294967295u);
  EXPECT_EQ(g.GETPOINTCOLOR(5, -1), 4294967295u);
  EXPECT_EQ(g.GETPOINTCOLOR(5, 5), g.GETPOINTCOLOR(5, 5));
  kvtest::MemoryCanvas memory(20, 20);
  EXPECT_EQ(memory.g().GETPOINTCOLOR(1, 1), 4294967295u) << "no back buffer, no answer";
}

TEST_F(ScreenWindowTest, BackgroundReachesTheWindowAndTheBackBuffer) {
  WindowCanvas w(40, 30);
  GRAPHICS& g = w.g();
  g.SETBACKGROUNDCOLOR(12);
  EXPECT_EQ(w.device.background(), COLOR(255, 0, 0));
  EXPECT_EQ(w.device.windowDC().bkColor(), gdi::rgb(255, 0, 0));
  EXPECT_EQ(g._PREFRESHMEMDC->bkColor(), gdi::rgb(255, 0, 0));
}

TEST_F(ScreenWindowTest, SmallCanvasesAreNotPainted) {
  struct Counting : kv::ScreenSurfaceDevice {
    using ScreenSurfaceDevice::ScreenSurfaceDevice;
    int paints = 0;
    // Only counts and draws nothing, so the number shows whether PAINTNEW got as far as calling
    // PAINT.
    ScreenSurfaceDevice& PAINT() override {
      ++paints;
      return *this;
    }
  };
  // Both sides must be larger than 10: 11 x 11 is painted, while a single side of 10 is enough to
  // skip it.
  for (const auto& [w, h, paints] : {std::tuple{11, 11, 1}, std::tuple{10, 40, 0}, std::tuple{40, 10, 0}}) {
    Counting window(w, h);
    window.PAINTNEW();
    EXPECT_EQ(window.paints, paints) << w << " x " << h;
  }
}

}  // namespace
