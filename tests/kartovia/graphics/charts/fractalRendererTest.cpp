// GRAPHICS::PAINTFRACTAL on memory bitmaps, screen windows and printer pages: the array completed
// in place, placement and alignment, the zoom rectangle, the marker, the random source, the raster
// mode, and the cases that paint nothing.

#include "kartovia/graphics/charts/objectFractal.h"

#include "drawingFixture.h"

#include "platform/runtime/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::Value;
namespace gdi = platform::gdi;

// Painted areas are recognised by pixels that no longer have this colour.
constexpr QRgb kSentinel = 0x010203u;

// Twenty-two empty entries, which the drawing fills with its defaults. Tests then set single
// entries by index, one below the entry's number: [10] and [13] are the modes for escaped points
// and points that stay, [16] the order, [17] the zoom mode and [20] the marker.
platform::ArrayRef defaults() { return platform::makeArray(22); }

// The box of pixels that differ from the sentinel.
struct Box {
  // Starts inside out, so the first painted pixel sets all four edges. If nothing is painted,
  // right stays -1, which is what the test of tiny areas checks.
  int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
};
// The edges are inclusive and y counts upwards: a picture 20 wide at x = 5 gives left 5 and right
// 24.
Box paintedBox(kvtest::MemoryCanvas& c) {
  Box b;
  for (int y = 0; y < c.image().height(); ++y)
    for (int x = 0; x < c.image().width(); ++x)
      if (c.at(x, y) != kSentinel) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
      }
  return b;
}

// On a canvas of 60 by 44 the box must reach the last column, 59, and the last row, 43.
TEST(FractalRenderer, WithoutAnArrayTheDefaultMandelbrotSetIsDrawn) {
  kvtest::MemoryCanvas c(60, 44);
  c.image().fill(kSentinel);
  c.g().PAINTFRACTAL(0, 0, 60, 44, std::nullopt, Value());
  const Box b = paintedBox(c);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 59);
  EXPECT_EQ(b.bottom, 0);
  EXPECT_EQ(b.top, 43);
  EXPECT_EQ(c.g()._R4TOP, 0.0f) << "zoom mode 0 stores nothing";
}

TEST(FractalRenderer, TheCallersArrayIsLengthenedAndCompleted) {
  kvtest::MemoryCanvas c(30, 20);
  const platform::ArrayRef ten = platform::makeArray(10);
  (*ten)[4] = 300;
  c.g().PAINTFRACTAL(0, 0, 30, 20, std::nullopt, Value(ten));
  ASSERT_EQ(ten->size(), 22u);
  // The n of 300 is replaced by the default 64. The empty entry 6 comes back as 65, since it is
  // stored with one added.
  EXPECT_EQ((*ten)[4], Value(64));
  EXPECT_EQ((*ten)[5], Value(65));
  EXPECT_EQ((*ten)[10], Value(3));
  EXPECT_EQ((*ten)[21], Value(0));
  // Top below bottom draws the window from 1 to 2 but keeps the caller's order.
  const platform::ArrayRef reversed = defaults();
  (*reversed)[0] = 1.0;
  (*reversed)[1] = 2.0;
  // Zoom mode 0 writes no new window into the array, so entries 1 and 2 can only change here if
  // the drawing sorts them in place.
  c.g().PAINTFRACTAL(0, 0, 30, 20, std::nullopt, Value(reversed));
  EXPECT_EQ((*reversed)[0], Value(1.0));
  EXPECT_EQ((*reversed)[1], Value(2.0));
  const platform::ArrayRef longer = platform::makeArray(25);
  (*longer)[24] = "mine";
  // Entries beyond the 22nd belong to the caller: they are neither cut off nor changed.
  c.g().PAINTFRACTAL(0, 0, 30, 20, std::nullopt, Value(longer));
  EXPECT_EQ(longer->size(), 25u);
  EXPECT_EQ((*longer)[24], Value("mine"));
}

TEST(FractalRenderer, PlacementFollowsTheWorldSystemAndTheAlignment) {
  struct Row {
    const char* name;
    double factor, x, y, w, h;
    std::optional<double> align;
    Box expected;
  } rows[] = {
      {"lower-left corner", 1, 5, 7, 20, 10, std::nullopt, {5, 7, 24, 16}},
      {"centred", 1, 40, 30, 20, 10, 10.0, {30, 25, 49, 34}},
      {"upper-right corner", 1, 40, 30, 20, 10, 4.0, {20, 20, 39, 29}},
      {"world units of two pixels", 2, 3, 4, 10, 5, std::nullopt, {6, 8, 25, 17}},
  };
  // The boxes follow from the size in pixels. Centred on (40, 30), 20 by 10 pixels start at 40 -
  // 10 = 30 and 30 - 5 = 25 and end at 49 and 34. With a factor of 2, x = 3 and a width of 10
  // become pixels 6 to 25.
  for (const Row& r : rows) {
    kvtest::MemoryCanvas c(64, 48);
    c.image().fill(kSentinel);
    c.g().SETWORLDSYSTEM(r.factor, r.factor);
    const platform::ArrayRef a = defaults();
    (*a)[13] = 1;  // points that stay black, so every pixel is painted
    c.g().PAINTFRACTAL(r.x, r.y, r.w, r.h, r.align, Value(a));
    const Box b = paintedBox(c);
    EXPECT_EQ(b.left, r.expected.left) << r.name;
    EXPECT_EQ(b.bottom, r.expected.bottom) << r.name;
    EXPECT_EQ(b.right, r.expected.right) << r.name;
    EXPECT_EQ(b.top, r.expected.top) << r.name;
  }
}

TEST(FractalRenderer, PointsThatStayUnpaintedLetTheCanvasShowThrough) {
  kvtest::MemoryCanvas c(41, 31);
  c.image().fill(kSentinel);
  const platform::ArrayRef a = defaults();
  (*a)[13] = 0;
  c.g().PAINTFRACTAL(0, 0, 41, 31, std::nullopt, Value(a));
  // The pixel of the plane point (-0.25, 0) lies in the main cardioid.
  EXPECT_EQ(c.at(26, 16), kSentinel);
  // The corner lies outside the set, so it is painted; this shows that the sentinel above is not
  // due to a drawing that did nothing.
  EXPECT_NE(c.at(0, 0), kSentinel);
}

TEST(FractalRenderer, TinyAreasPaintNothingAndKeepTheZoomRectangle) {
  // The smallest area that is drawn has two pixels each way; one column, one row, zero and
  // negative sizes all end early.
  for (auto [w, h] : {std::pair{1, 30}, std::pair{30, 1}, std::pair{0, 0}, std::pair{-5, 10}}) {
    kvtest::MemoryCanvas c(40, 40);
    c.image().fill(kSentinel);
    // Zoom mode 1 would store a new rectangle, so a top still at 0.5 shows that the early end
    // comes before that step.
    c.g()._R4TOP = 0.5f;
    const platform::ArrayRef a = defaults();
    (*a)[17] = 1;
    c.g().PAINTFRACTAL(2, 2, w, h, std::nullopt, Value(a));
    EXPECT_EQ(paintedBox(c).right, -1) << w << " x " << h;
    EXPECT_EQ(c.g()._R4TOP, 0.5f);
    // The default top is a float widened to double, and that is not equal to the double 1.1, hence
    // the cast.
    EXPECT_EQ((*a)[0], Value(static_cast<double>(1.1f))) << "the array is still completed";
  }
}

// A device whose type names no DC: nothing is painted, nothing fails.
class NoDcDevice : public kv::OUTPUTDEVICE {
 public:
  // The type is set before INIT, which receives the device itself. The destructor calls DESTROY
  // while the context member is still alive.
  NoDcDevice() {
    _NDEVICETYP = 7;
    context.INIT(*this, 50, 50);
  }
  ~NoDcDevice() override { context.DESTROY(); }
  using kv::OUTPUTDEVICE::DRAW;
  // Runs the object at once. The using declaration above keeps the base class's other DRAW
  // overloads visible, which this override would hide.
  void DRAW(kv::DRAWOBJECT& object) override { object.DRAW(); }
  kv::BOUNDINGBOX CANVASAREA() const override { return {0, 0, 50, 50}; }
  kv::GRAPHICS context;
};

TEST(FractalRenderer, ADeviceWithoutDcGetsNothing) {
  NoDcDevice device;
  const platform::ArrayRef a = defaults();
  (*a)[17] = 1;
  device.context.PAINTFRACTAL(0, 0, 50, 50, std::nullopt, Value(a));
  // Zoom mode 1 was asked for, so a top of 0 shows that no rectangle is stored when nothing could
  // be painted.
  EXPECT_EQ(device.context._R4TOP, 0.0f);
}

TEST(FractalRenderer, ZoomModesStepIntoTheMostDetailedBlock) {
  kvtest::MemoryCanvas c(80, 60);
  const platform::ArrayRef a = defaults();
  (*a)[17] = 1;
  c.g().PAINTFRACTAL(0, 0, 80, 60, std::nullopt, Value(a));
  float height = c.g()._R4TOP - c.g()._R4BOTTOM;
  ASSERT_GT(height, 0.0f);
  // The default window is 1.1 - (-1.1) = 2.2 high and has five blocks, so one block is 2.2 / 5 =
  // 0.44. The tolerance is a little more than one pixel row, 2.2 / 60 = 0.037.
  EXPECT_NEAR(height, 2.2f / 5, 0.05f) << "about a fifth of the window";
  EXPECT_EQ((*a)[0], Value(static_cast<double>(c.g()._R4TOP)));
  // Mode 3 draws the stored rectangle and stores a smaller one inside it, whatever entries 1-4 say.
  for (int step = 0; step < 3; ++step) {
    // Read before the drawing, which overwrites these four fields with the next rectangle.
    const float top = c.g()._R4TOP, bottom = c.g()._R4BOTTOM, left = c.g()._R4LEFT, right = c.g()._R4RIGHT;
    const platform::ArrayRef next = defaults();
    (*next)[17] = 3;
    c.g().PAINTFRACTAL(0, 0, 80, 60, std::nullopt, Value(next));
    // The new rectangle may stick out by one pixel: a sixtieth of the old height or an eightieth
    // of the old width.
    EXPECT_LE(c.g()._R4TOP, top + (top - bottom) / 60);
    EXPECT_GE(c.g()._R4BOTTOM, bottom - (top - bottom) / 60);
    EXPECT_GE(c.g()._R4LEFT, left - (right - left) / 80);
    EXPECT_LE(c.g()._R4RIGHT, right + (right - left) / 80);
    // With five blocks the height shrinks to about a fifth; a third leaves room for rounding to
    // whole pixels.
    EXPECT_LT(c.g()._R4TOP - c.g()._R4BOTTOM, (top - bottom) / 3);
  }
  // Order 4 finds no block: mode 1 zooms by 2 into the centre.
  const platform::ArrayRef random = defaults();
  (*random)[16] = 4;
  (*random)[17] = 1;
  c.g().PAINTFRACTAL(0, 0, 80, 60, std::nullopt, Value(random));
  // Half of the default window is 2.2 / 2 = 1.1 high and 2.0 / 2 = 1.0 wide.
  EXPECT_NEAR(c.g()._R4TOP - c.g()._R4BOTTOM, 1.1f, 0.05f);
  EXPECT_NEAR(c.g()._R4RIGHT - c.g()._R4LEFT, 1.0f, 0.05f);
}

TEST(FractalRenderer, EveryDrawingReseedsTheRandomSource) {
  platform::ScriptedRandomSource draws({0.5, 0.25, 0.75});
  // Replaces the random source for the rest of this test, so that draws can record both the seeds
  // and the number of values taken.
  platform::ScopedRandomSource scope(draws);
  kvtest::MemoryCanvas c(12, 9);
  c.g().PAINTFRACTAL(0, 0, 12, 9, std::nullopt, Value(defaults()));
  const platform::ArrayRef random = defaults();
  (*random)[16] = 4;
  c.g().PAINTFRACTAL(0, 0, 12, 9, std::nullopt, Value(random));
  // Two drawings give two seeds of 0, although the first one takes no random number at all.
  EXPECT_EQ(draws.seeds, (std::vector<std::uint32_t>{0, 0}));
  EXPECT_EQ(draws.drawn, 12u * 9u) << "one number per pixel in order 4 only";
}

TEST(FractalRenderer, MarkerOutlinesTheNewZoomBoxWithDots) {
  kvtest::MemoryCanvas plain(80, 60), marked(80, 60);
  // The two drawings differ only in entry 21, so every pixel that differs between them comes from
  // the marker.
  for (auto* c : {&plain, &marked}) {
    const platform::ArrayRef a = defaults();
    (*a)[17] = 1;
    (*a)[20] = c == &marked ? 1 : 0;
    c->g().PAINTFRACTAL(0, 0, 80, 60, std::nullopt, Value(a));
  }
  Box b;
  int differing = 0, black = 0, white = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (plain.at(x, y) != marked.at(x, y)) {
        ++differing;
        black += marked.at(x, y) == 0;
        white += marked.at(x, y) == 0xFFFFFFu;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
      }
  ASSERT_GT(differing, 0);
  EXPECT_EQ(black + white, differing) << "dots in black, gaps in white";
  EXPECT_GT(black, 0);
  // The outline includes both edges, so a distance of 16 means 17 columns.
  EXPECT_EQ(b.right - b.left, 16) << "one block of 80 / 5 pixels";
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (plain.at(x, y) != marked.at(x, y)) {
        // Every changed pixel must lie on an edge of the box: the marker is a frame, and the
        // picture inside it stays visible.
        EXPECT_TRUE(x == b.left || x == b.right || y == b.bottom || y == b.top) << x << "," << y;
      }
}

TEST(FractalRenderer, PixelsIgnoreTheMixModeWhichIsPutBack) {
  kvtest::MemoryCanvas copy(40, 30), xored(40, 30);
  xored.g().SETRASTERMODE(gdi::R2_XORPEN);
  // Read after XOR has been set, so the last check shows that the drawing restores the caller's
  // mode and not a default. If XOR were in force while painting, the pixels would mix with the
  // canvas and the images would differ.
  const int before = xored.dc().rop2();
  copy.g().PAINTFRACTAL(0, 0, 40, 30, std::nullopt, Value(defaults()));
  xored.g().PAINTFRACTAL(0, 0, 40, 30, std::nullopt, Value(defaults()));
  EXPECT_EQ(copy.image(), xored.image());
  EXPECT_EQ(xored.dc().rop2(), before);
}

// A printer page takes one solid brush per run of equal colours and shows the same pixels; a first
// pixel in black is painted too.
TEST(FractalRenderer, VectorDevicesFillPixelByPixelWithBrushes) {
  kvtest::PrinterPage page(40, 30);
  kvtest::MemoryCanvas memory(40, 30);
  // The counter is compared with its value before the drawing, so whatever the page has counted
  // earlier does not matter.
  const int before = page.draws;
  for (kv::GRAPHICS* g : {&page.context, &memory.g()}) {
    const platform::ArrayRef a = defaults();
    (*a)[10] = 1;  // escaped points black
    (*a)[13] = 2;  // points that stay in the background colour
    g->PAINTFRACTAL(0, 0, 40, 30, std::nullopt, Value(a));
  }
  EXPECT_EQ(page.draws, before + 1) << "one draw object for the whole picture";
  EXPECT_EQ(page.page().convertToFormat(QImage::Format_RGB32), memory.image().convertToFormat(QImage::Format_RGB32));
  // Guards the start of the first run: a renderer that took black as its current colour from the
  // outset would never select a brush for this pixel.
  EXPECT_EQ(memory.at(0, 0), 0u);
}

}  // namespace
