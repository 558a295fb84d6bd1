// Shows a scrolled grid in a GSCROLLWINDOW and the colour-table window GCOLORWINDOW on the display
// and saves what the screen shows of each (the graphics screenshots of the development notes):
//   kv_graphics_screenshots <folder>   ->  <folder>/scroll-grid.png, <folder>/color-window.png
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/windows/gColorWindow.h"
#include "kartovia/graphics/windows/gScrollWindow.h"

#include "platform/ui/qtServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <cstdio>
#include <string>

using namespace kv;
namespace ui = platform::ui;

namespace {

// A canvas of 50-pixel cells, each labelled with its lower-left corner, and a red frame.
class Grid : public GSCROLLWINDOW {
 public:
  using GSCROLLWINDOW::GSCROLLWINDOW;
  using GSCROLLWINDOW::PAINT;
  // Draws on the window's own _OGRAPHICS and ignores the context passed in. Later steps cover
  // earlier ones, so the order is background, cells with labels, grid lines, then the frame.
  GraphicsWindowBase& PAINT(GRAPHICS*) override {
    GRAPHICS& g = *_OGRAPHICS;
    const LONG w = g.GETDEVICEWIDTH(), h = g.GETDEVICEHEIGHT();
    g.SETBACKGROUNDCOLOR(COLOR(255, 255, 255)).PAINTERASECANVAS();
    g.SETSTRINGFONT("Arial", 0.0, 11.0, 0.0, 2.0);
    for (LONG y = 0; y < h; y += 50)
      for (LONG x = 0; x < w; x += 50) {
        // Shades every other cell like a chessboard: (0, 0) has the sum 0 and is shaded, (50, 0)
        // has 1 and stays white, (50, 50) has 2 and is shaded.
        if ((x / 50 + y / 50) % 2 == 0)
          g.SETLINECOLOR(COLOR(225, 235, 250)).SETFILLCOLOR(COLOR(225, 235, 250)).PAINTRECTANGLE(x, y, 49, 49, 1.0);
        g.PAINTSTRING(x + 3, y + 3, std::to_string(x) + "," + std::to_string(y));
      }
    g.SETLINECOLOR(COLOR(150, 150, 150));
    for (LONG x = 0; x <= w; x += 50) g.PAINTLINE(x, 0, x, h);
    for (LONG y = 0; y <= h; y += 50) g.PAINTLINE(0, y, w, y);
    // The inset of one pixel leaves room for the 3-pixel line at the canvas edges.
    g.SETLINECOLOR(COLOR(220, 0, 0)).SETLINEWIDTH(3).PAINTRECTANGLE(1, 1, w - 3, h - 3);
    return *this;
  }
};

// Keeps the event loop running while it waits, since a plain sleep would hold up the painting and
// timers being waited for.
void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool save(QWidget& window, const QString& file) {
  // The picture is taken from the screen, so pending painting must have reached it first.
  settle(600);
  QScreen* screen = window.screen();
  // Without a screen the pixmap stays null and takes the same error path as a failed grab.
  const QPixmap shot = screen != nullptr ? screen->grabWindow(window.winId()) : QPixmap();
  if (shot.isNull() || !shot.save(file)) {
    std::fprintf(stderr, "kv_graphics_screenshots: cannot save %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kv_graphics_screenshots <folder>\n");
    return 2;
  }
  // Must exist before the first widget is created.
  QApplication app(argc, argv);
  ui::installQtServices();
  SETCOLORARRAY();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  {
    // The block destroys this window before the next one opens at the same place.
    Grid grid(nullptr, 1200, 900);
    grid.setCaption("GSCROLLWINDOW");
    grid.setCanvasSize(ui::Extent{520, 380});
    grid.moveOnScreen(40, 40, 520, 380);
    grid.showWindow();
    settle(400);
    if (grid._OHSCROLLBAR != nullptr) grid._OHSCROLLBAR->setValue(40);
    if (grid._OVSCROLLBAR != nullptr) grid._OVSCROLLBAR->setValue(30);
    // save() stands left of && so that it runs even after an earlier failure.
    ok = save(grid, folder + "/scroll-grid.png") && ok;
  }
  {
    GCOLORWINDOW colours;
    colours.moveOnScreen(40, 40, 512, 383);
    colours.showWindow();
    settle(400);
    // Index 4 needs at least five swatches; with fewer, the window is saved without a click.
    if (colours._ASWATCHES.size() >= 5) {
      const auto& [x, y, w, h] = colours._ASWATCHES[4];
      // Calls the handler directly, aiming at the middle of the swatch with y taken as its lower
      // edge.
      colours.MOUSEBUTTONUP(ui::MouseEvent{ui::Point{x + w / 2, y - h / 2}, ui::MouseEvent::Left});
    }
    ok = save(colours, folder + "/color-window.png") && ok;
  }
  return ok ? 0 : 1;
}
