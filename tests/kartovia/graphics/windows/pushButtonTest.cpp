// The owner-drawn push buttons GTRANSPUSHBUTTON and GFORMPUSHBUTTON: the state tables of mouse,
// focus and Enter, the outline and border tables, forms and their window regions (the corners
// outside the form show the owner), pictures, captions, and the two mended faults: the brush
// written to BACKGROUND is the one returned, a new font is made before the old one goes.
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gCurHand.h"
#include "kartovia/graphics/windows/gFormPushButton.h"
#include "kartovia/graphics/windows/gTransPushButton.h"

#include "kartovia/graphics/core/colorTable.h"

#include "platform/ui/systemColors.h"

#include "pixelArt.h"
#include "windowTesting.h"

#include <QBitmap>
#include <QCursor>

#include <gtest/gtest.h>

using namespace kv;
namespace ui = platform::ui;
namespace gdi = platform::gdi;
using kvtest::settle;

namespace {

// The owner: a graphics window painting a checker of two colours, so that what a button shows
// of its owner can be told apart from anything the button draws.
class Owner : public GCHILDAPPWINDOW {
 public:
  // The command is bound here, before a test can create a button, because a button gets its
  // hyperlabel only when its name matches a method the owner has.
  Owner() : GCHILDAPPWINDOW(nullptr) {
    setCanvasSize(ui::Extent{160, 120});
    bindCommand("BUTINFO", [this] { ++commands; });
  }
  using GCHILDAPPWINDOW::PAINT;
  // Draws through _OGRAPHICS, the owner's own context, and ignores the argument. The background is
  // magenta and the squares cyan.
  GraphicsWindowBase& PAINT(GRAPHICS*) override {
    GRAPHICS& g = *_OGRAPHICS;
    g.SETBACKGROUNDCOLOR(COLOR(255, 0, 255)).PAINTERASECANVAS();
    g.SETFILLCOLOR(COLOR(0, 255, 255));
    // Odd columns start one square higher up the y axis than even ones: x = 0 gives y = 0, 16, 32,
    // while x = 8 gives (8 / 8) % 2 * 8 = 8, then 24, 40.
    for (int x = 0; x < 160; x += 8)
      for (int y = (x / 8) % 2 * 8; y < 120; y += 16) g.PAINTRECTANGLE(x, y, 7, 7, 1.0);
    return *this;
  }
  int commands = 0;
};

// Records the outline calls of a paint.
struct TransCall {
  int colour;
  bool dotted;
  LONG inset;
  friend bool operator==(const TransCall&, const TransCall&) = default;
};
class RecordingTrans : public GTRANSPUSHBUTTON {
 public:
  using GTRANSPUSHBUTTON::GTRANSPUSHBUTTON;
  // The call is recorded first and then passed on to the real painting, so the list has the
  // drawing order and the button still looks as usual. The list grows with each repaint until
  // paintOnce empties it.
  GTRANSPUSHBUTTON& PAINTPART(gdi::DeviceContext& dc, int colour, bool dotted, LONG inset) override {
    calls.push_back({colour, dotted, inset});
    return GTRANSPUSHBUTTON::PAINTPART(dc, colour, dotted, inset);
  }
  std::vector<TransCall> calls;
};
// The member order is also the argument order of PAINTPART, and the expected rows below are
// brace-initialised by position, so a reordering here would silently change their meaning.
struct FormCall {
  int colour;
  bool fill, dotted;
  LONG inset, shift, width;
  friend bool operator==(const FormCall&, const FormCall&) = default;
};
class RecordingForm : public GFORMPUSHBUTTON {
 public:
  using GFORMPUSHBUTTON::GFORMPUSHBUTTON;
  // n, s and w are stored as inset, shift and width.
  GFORMPUSHBUTTON& PAINTPART(gdi::DeviceContext& dc, int colour, bool fill, bool dotted, LONG n, LONG s,
                             LONG w) override {
    calls.push_back({colour, fill, dotted, n, s, w});
    return GFORMPUSHBUTTON::PAINTPART(dc, colour, fill, dotted, n, s, w);
  }
  std::vector<FormCall> calls;
};

// Google Test builds a new fixture for each test, so the owner, its command count and its buttons
// don't carry over from one test to the next.
class PushButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SETCOLORARRAY();
    // The buttons can only be painted and grabbed inside an owner that is on screen, so a failure
    // here ends the test before its body runs.
    ASSERT_TRUE(kvtest::showAndExpose(owner));
  }
  Owner owner;
};

// Needs a button class with a calls list. repaint() paints at once for a visible widget instead of
// queueing an update, so after the return the list holds that one paint; this is why the tests
// call settle() first.
template <class B>
void paintOnce(B& b) {
  b.calls.clear();
  b.repaint();
}

TEST_F(PushButtonTest, MouseFocusAndEnterFollowTheStateTable) {
  auto* trans = new GTRANSPUSHBUTTON(owner, 123, POINT{10, 10}, DIMENSION{60, 20}, std::string("Info"),
                                     std::string("BUTINFO"));
  auto* form = new GFORMPUSHBUTTON(owner, 124, POINT{80, 10}, DIMENSION{60, 20}, std::string("i"), std::string("BUTINFO"));
  settle();
  // The list type is spelled out because the two pointers have different classes, from which the
  // loop could not deduce a common element type.
  for (ShapedPushButton* b : std::initializer_list<ShapedPushButton*>{trans, form}) {
    // Both buttons trigger the same owner method, so the count starts again for the second one.
    owner.commands = 0;
    EXPECT_FALSE(b->_LPRESSED);
    EXPECT_FALSE(b->_LFOCUS);
    EXPECT_EQ(b->name(), "BUTINFO") << "the hyperlabel of the owner's method";
    // Enter without the focus does nothing.
    QTest::keyPress(b, Qt::Key_Return);
    QTest::keyRelease(b, Qt::Key_Return);
    EXPECT_FALSE(b->_LPRESSED);
    EXPECT_EQ(owner.commands, 0);

    // The point is the middle of the 60 x 20 button. The focus taken by this press is also what
    // makes the Enter steps further down work.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_TRUE(b->_LPRESSED);
    EXPECT_TRUE(b->_LFOCUS) << "pressing takes the focus";
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_FALSE(b->_LPRESSED);
    EXPECT_EQ(owner.commands, 1) << "the click reaches the owner's method of the button's name";

    // Enter now acts because the button still has the focus from the mouse press. The press only
    // sets the pressed state, and the release both clears it and runs the command.
    QTest::keyPress(b, Qt::Key_Return);
    EXPECT_TRUE(b->_LPRESSED);
    EXPECT_EQ(owner.commands, 1) << "not on key-down";
    QTest::keyRelease(b, Qt::Key_Return);
    EXPECT_FALSE(b->_LPRESSED);
    EXPECT_EQ(owner.commands, 2) << "Enter calls the method on key-up";
    // keyClick sends press and release together. Key_Enter is the key of the numeric pad,
    // Key_Return the one of the main keyboard, and both have to work.
    QTest::keyClick(b, Qt::Key_Enter);
    EXPECT_EQ(owner.commands, 3);

    b->clearFocus();
    EXPECT_FALSE(b->_LFOCUS);
    // Qt reports BitmapCursor for any cursor made from a picture, so the hot spot is compared as
    // well to identify this one.
    EXPECT_EQ(b->cursor().shape(), Qt::BitmapCursor) << "the hand";
    EXPECT_EQ(b->cursor().hotSpot(), QPoint(GCURHAND::kHotSpotX, GCURHAND::kHotSpotY));
  }
  // Without the method the hyperlabel is not given, and Enter only resets the state.
  auto* orphan = new GTRANSPUSHBUTTON(owner, 125, POINT{10, 60}, DIMENSION{60, 20}, std::string("X"), std::string("NOSUCH"));
  EXPECT_FALSE(orphan->hasHyperLabel());
  EXPECT_EQ(orphan->text(), "X");
  orphan->setFocus();
  QTest::keyClick(orphan, Qt::Key_Return);
  EXPECT_FALSE(orphan->_LPRESSED);
}

// Compares the sequence of PAINTPART calls, not pixels, so the expected values are colour index,
// dotted flag and inset of each outline in drawing order.
TEST_F(PushButtonTest, OutlinesOfTheTransparentButtonByLookAndState) {
  auto* b = new RecordingTrans(owner, 1, POINT{10, 10}, DIMENSION{60, 20}, std::string("Info"));
  settle();
  using C = TransCall;
  struct Row {
    bool flat, pressed, focus;
    std::vector<TransCall> calls;
  };
  // Flat buttons have one solid outline, 21 when pressed or focused and 20 at rest. The others
  // have two, at insets 0 and 1, whose colours swap between rest and the active states. Focus adds
  // a dotted line at inset 3 or, for the double outline, 4. Flat, pressed and focused together has
  // no row.
  const Row rows[] = {
      {true, true, false, {C{21, false, 0}}},
      {true, false, true, {C{21, false, 0}, C{21, true, 3}}},
      {true, false, false, {C{20, false, 0}}},
      {false, true, false, {C{21, false, 0}, C{20, false, 1}}},
      {false, false, true, {C{21, false, 0}, C{20, false, 1}, C{21, true, 4}}},
      {false, false, false, {C{20, false, 0}, C{21, false, 1}}},
      {false, true, true, {C{21, false, 0}, C{20, false, 1}, C{21, true, 4}}},
  };
  for (const Row& r : rows) {
    b->setStyleBits(ui::BS_FLAT, r.flat);
    // The state is written straight into the fields, so combinations can be tested without real
    // mouse or focus events. paintOnce empties the list afterwards, so nothing painted while the
    // state was being set is counted.
    b->_LPRESSED = r.pressed;
    b->_LFOCUS = r.focus;
    paintOnce(*b);
    EXPECT_EQ(b->calls, r.calls) << "flat " << r.flat << " pressed " << r.pressed << " focus " << r.focus;
  }
}

TEST_F(PushButtonTest, BordersOfTheShapedButtonByLookAndState) {
  auto* b = new RecordingForm(owner, 1, POINT{10, 10}, DIMENSION{60, 20}, std::string("i"));
  settle();
  using C = FormCall;
  // The filled face comes first in every row, since the borders are drawn over it.
  const C face{0, true, false, 0, 1, 1};
  struct Row {
    bool flat, pressed, focus;
    std::vector<FormCall> calls;
  };
  // Order matters, as later lines cover parts of earlier ones. A pressed or focused flat button
  // has a border 3 wide, and at rest a thin line in 20 lies on it at inset 2. Unpressed raised
  // buttons use wide lines in 20 and 16, partly with negative insets, which start outside the
  // outline. Pressed and focused together has no row for either look.
  const Row rows[] = {
      {true, true, false, {face, C{21, false, false, 0, 0, 3}}},
      {true, false, true, {face, C{21, false, false, 0, 0, 3}, C{21, false, true, 3, 0, 1}}},
      {true, false, false, {face, C{21, false, false, 0, 0, 3}, C{20, false, false, 2, 0, 1}}},
      {false, true, false, {face, C{21, false, false, 0, 0, 2}}},
      {false, false, true,
       {face, C{20, false, false, 0, 0, 5}, C{16, false, false, -1, 1, 5}, C{21, false, false, 0, 0, 2},
        C{21, false, true, 4, 0, 1}}},
      {false, false, false, {face, C{20, false, false, -2, 0, 6}, C{16, false, false, -4, 2, 6}}},
  };
  for (const Row& r : rows) {
    b->setStyleBits(ui::BS_FLAT, r.flat);
    b->_LPRESSED = r.pressed;
    b->_LFOCUS = r.focus;
    paintOnce(*b);
    EXPECT_EQ(b->calls, r.calls) << "flat " << r.flat << " pressed " << r.pressed << " focus " << r.focus;
  }
}

// SETFORM takes a form code and translates it into _WFORM and _NCORNER, so the code passed in and
// the stored form can differ: 2 is stored as 1, and 6 as 0 with a larger corner.
TEST_F(PushButtonTest, FormsSetTheShapeAndCircleKeepsTheCentre) {
  auto* b = new GTRANSPUSHBUTTON(owner, 1, POINT{10, 5}, DIMENSION{60, 20});
  EXPECT_EQ(b->_WFORM, 0);
  EXPECT_EQ(b->_NCORNER, 10);
  b->SETFORM(2);
  EXPECT_EQ(b->_WFORM, 1);
  EXPECT_EQ(b->extent(), (ui::Extent{20, 20}));
  // The circle takes the shorter side, 20, and moves by half of what was cut: x = 10 + (60 - 20) /
  // 2 = 30, with y unchanged. The tall button below does the same vertically, y = 5 + (60 - 20) /
  // 2 = 25.
  EXPECT_EQ(b->origin(), (ui::Point{30, 5}));
  auto* tall = new GFORMPUSHBUTTON(owner, 2, POINT{10, 5}, DIMENSION{20, 60});
  tall->SETFORM(2);
  EXPECT_EQ(tall->extent(), (ui::Extent{20, 20}));
  EXPECT_EQ(tall->origin(), (ui::Point{10, 25}));

  auto* capsule = new GTRANSPUSHBUTTON(owner, 3, POINT{10, 60}, DIMENSION{60, 20});
  capsule->SETFORM(6);
  EXPECT_EQ(capsule->_WFORM, 0);
  EXPECT_EQ(capsule->_NCORNER, 20);
  capsule->SETFORM(1);
  EXPECT_EQ(capsule->_NCORNER, 20) << "the ellipse keeps the corner";
  capsule->SETFORM(0);
  EXPECT_EQ(capsule->_NCORNER, 10);
  // An unused code, a fraction and no value at all each fall back to form 0.
  for (std::optional<double> code : {std::optional<double>(3), std::optional<double>(1.5), std::optional<double>()}) {
    // Form 6 sets the corner to 20 first, so that a SETFORM which did nothing could not pass for
    // one that fell back to 10.
    capsule->SETFORM(6);
    capsule->SETFORM(code);
    EXPECT_EQ(capsule->_WFORM, 0);
    EXPECT_EQ(capsule->_NCORNER, 10);
  }
  capsule->SETFORM(5);
  EXPECT_EQ(capsule->_WFORM, 5);
  EXPECT_EQ(capsule->mask().boundingRect(), QRect(0, 0, 60, 20));
}

// Compares two pictures: the canvas as shown, with the buttons on it, and the owner's back buffer,
// which has the owner's drawing alone. Where a button's mask excludes a pixel, both must agree.
TEST_F(PushButtonTest, CornersOutsideTheFormShowTheOwner) {
  auto* round = new GFORMPUSHBUTTON(owner, 1, POINT{16, 16}, DIMENSION{48, 32}, std::string(""));
  round->SETBACKCOLOR(COLOR(255, 255, 0));
  auto* ellipse = new GFORMPUSHBUTTON(owner, 2, POINT{80, 16}, DIMENSION{48, 32});
  ellipse->SETFORM(1);
  ellipse->SETBACKCOLOR(COLOR(255, 255, 0));
  auto* trans = new GTRANSPUSHBUTTON(owner, 3, POINT{16, 70}, DIMENSION{48, 32});
  settle(20);
  // RGB32 gives every pixel the same alpha byte, so whole pixel values can be compared.
  const QImage shown = owner.canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage& picture = *owner._OGRAPHICS->_PREFRESHMEMDC->image();
  for (ShapedPushButton* b : std::initializer_list<ShapedPushButton*>{round, ellipse, trans}) {
    const QRect g = b->geometry();
    const QRegion region = b->mask();
    int outside = 0;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) {
        if (region.contains(QPoint(x, y))) continue;
        ++outside;
        // The mask is in button coordinates and both pictures are in canvas coordinates, hence the
        // offset by the button's top-left corner.
        const QPoint p = g.topLeft() + QPoint(x, y);
        EXPECT_EQ(shown.pixel(p), picture.pixel(p)) << "button " << b->id() << " at " << x << "," << y;
      }
    // Without a minimum number of excluded pixels the loop would also pass for a plain rectangular
    // mask, having compared nothing.
    EXPECT_GE(outside, 6) << "button " << b->id();
    for (QPoint corner : {QPoint(0, 0), QPoint(g.width() - 1, 0), QPoint(0, g.height() - 1)})
      EXPECT_FALSE(region.contains(corner)) << "button " << b->id();
    EXPECT_TRUE(region.contains(QPoint(g.width() / 2, g.height() / 2)));
  }
  // The shaped button's face is its own colour; the transparent button shows the owner there.
  for (ShapedPushButton* b : std::initializer_list<ShapedPushButton*>{round, ellipse}) {
    const QPoint middle = b->geometry().center();
    // The alpha byte is masked off; 0xFFFF00 is the COLOR(255, 255, 0) set as the back colour.
    EXPECT_EQ(shown.pixel(middle) & 0xFFFFFF, 0xFFFF00u) << "button " << b->id();
  }
  const QRect t = trans->geometry();
  // This button has neither caption nor picture, so nothing covers the owner here. The three
  // points lie in different columns of the checker.
  for (QPoint inside : {t.center(), t.center() + QPoint(-9, 5), t.center() + QPoint(12, -6)})
    EXPECT_EQ(shown.pixel(inside), picture.pixel(inside)) << "the transparent face at " << inside.x() << "," << inside.y();
}

// The same SETSTRETCH call has opposite defaults in the two classes: without arguments it turns
// stretching and fitting on for the transparent button, and everything off for the shaped one.
TEST_F(PushButtonTest, StretchShadowAndTheInitialColours) {
  auto* trans = new GTRANSPUSHBUTTON(owner, 1, POINT{10, 10}, DIMENSION{60, 20});
  auto* form = new GFORMPUSHBUTTON(owner, 2, POINT{80, 10}, DIMENSION{60, 20});
  EXPECT_TRUE(trans->_LSTRETCH && trans->_LFITFORM && trans->_LPICTINSIDE) << "after INIT";
  trans->SETSTRETCH();
  EXPECT_TRUE(trans->_LSTRETCH && trans->_LFITFORM);
  EXPECT_FALSE(trans->_LPICTINSIDE);
  trans->SETSTRETCH(false);
  EXPECT_FALSE(trans->_LSTRETCH);
  EXPECT_TRUE(trans->_LFITFORM);
  trans->SETSTRETCH(true, true, true);
  EXPECT_TRUE(trans->_LPICTINSIDE);
  form->SETSTRETCH();
  EXPECT_FALSE(form->_LSTRETCH || form->_LFITFORM || form->_LPICTINSIDE);
  form->SETSTRETCH(true, true, true);
  EXPECT_TRUE(form->_LSTRETCH && form->_LFITFORM && form->_LPICTINSIDE);
  trans->SETSHADOW(true);
  EXPECT_TRUE(trans->_LSHADOW);
  trans->SETSHADOW();
  EXPECT_FALSE(trans->_LSHADOW);

  const COLORREF text = ui::systemColor(ui::COLOR_BTNTEXT);
  ASSERT_TRUE(trans->TEXTCOLOR());
  // The expected value depends on the desktop's colours, so it is checked only where the system's
  // button text is black.
  if (text == 0) {
    EXPECT_EQ(*trans->TEXTCOLOR(), COLOR(1, 0, 0)) << "black text: red raised to 1";
  }
  EXPECT_EQ(trans->_LGRAPHOWNER, true);
  EXPECT_TRUE(trans->BACKGROUND()->isHollow());
  EXPECT_TRUE(trans->BACKGROUND(std::make_shared<BRUSH>(COLOR(1, 2, 3)))->isHollow()) << "a written brush is ignored";
}

// Counts pixels of exact colours, which works because the button's fonts are made without
// antialiasing and so leave no blended edge pixels.
TEST_F(PushButtonTest, CaptionColoursShadowAndPressedOffset) {
  auto* b = new GTRANSPUSHBUTTON(owner, 1, POINT{20, 20}, DIMENSION{80, 40}, std::string("W"));
  b->setFontDef(ui::FontDef{"Arial", 20, true});
  b->TEXTCOLOR(COLOR(255, 0, 0));
  b->SETSHADOW(true);
  settle(20);
  auto face = [&] { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage shadowed = face();
  // With the shadow on, the text colour goes to the shadow and the caption takes its inverse: 255
  // - 255, 255 - 0, 255 - 0 gives cyan for red.
  EXPECT_GT(kvtest::countColour(shadowed, qRgb(0, 255, 255)), 20) << "the caption in the inverse colour";
  EXPECT_GT(kvtest::countColour(shadowed, qRgb(255, 0, 0)), 5) << "and its shadow in the text colour";

  b->setEnabled(false);
  settle(20);
  const QImage disabled = face();
  const COLORREF grey = ui::systemColor(ui::COLOR_GRAYTEXT);
  // A COLORREF keeps red in its lowest byte and a QRgb in its third, so the colour is taken apart
  // and put together again.
  EXPECT_GT(kvtest::countColour(disabled, qRgb(gdi::redOf(grey), gdi::greenOf(grey), gdi::blueOf(grey))), 20);
  EXPECT_EQ(kvtest::countColour(disabled, qRgb(255, 0, 0)), 0) << "no shadow pass when disabled";
  b->setEnabled(true);

  // Without the shadow the caption itself is drawn in the text colour, so red now marks the
  // caption. Red is not one of the owner's checker colours either.
  b->SETSHADOW(false);
  settle(20);
  auto textBox = [&] {
    const QImage f = face();
    // Starts as a null rectangle, which the union ignores, so the box grows from the first red
    // pixel found and stays empty if there is none.
    QRect box;
    for (int y = 0; y < f.height(); ++y)
      for (int x = 0; x < f.width(); ++x)
        if ((f.pixel(x, y) & 0xFFFFFF) == 0xFF0000u) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect normal = textBox();
  b->_LPRESSED = true;
  b->repaint();
  const QRect pressed = textBox();
  // Two empty boxes would say nothing about the offset, so the caption must have been found.
  ASSERT_FALSE(normal.isEmpty());
  EXPECT_EQ(pressed, normal.translated(1, 1)) << "a pressed caption moves one pixel right and down";
}

TEST_F(PushButtonTest, BitmapLargerThanTheAreaIsCutSymmetrically) {
  // 20 x 20 columns of their own grey, the key colour only in the top-left pixel.
  QImage picture(20, 20, QImage::Format_RGB32);
  // Red and green are 10 times the column number, so a pixel on the button tells which column of
  // the picture it came from.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgb(10 * x, 10 * x, 100));
  // This colour occurs nowhere else in the picture, so no column is lost to the key colour.
  picture.setPixel(0, 0, qRgb(1, 2, 3));
  auto bitmap = std::make_shared<BITMAP>("TEST");
  bitmap->SETHANDLE(gdi::bitmapFromImage(picture));
  auto* b = new GFORMPUSHBUTTON(owner, 1, POINT{20, 20}, DIMENSION{20, 20});
  b->setStyleBits(ui::BS_BITMAP, true);
  b->SETFORM(5);
  // With stretching off the picture keeps its own size and has to be cut to fit.
  b->SETSTRETCH(false, false, false);
  b->IMAGE(bitmap);
  settle(20);
  const QImage face = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Margin 2: 16 x 16 inside, the picture's columns 2 to 17 shown from column 2 on (under the
  // border, which draws over the outer rows).
  EXPECT_EQ(face.pixel(8, 9) & 0xFFFFFF, qRgb(80, 80, 100) & 0xFFFFFFu);
  EXPECT_EQ(face.pixel(11, 10) & 0xFFFFFF, qRgb(110, 110, 100) & 0xFFFFFFu);
}

// BACKGROUND reads without an argument and writes with one. The button destroys the brush it
// replaces, even while others still hold a pointer to it.
TEST_F(PushButtonTest, BackgroundWriteReturnsTheBrushInUse) {
  auto* b = new GFORMPUSHBUTTON(owner, 1, POINT{20, 20}, DIMENSION{30, 20});
  // This pointer keeps the brush object alive after its replacement, so that destroyed() can still
  // be asked.
  const std::shared_ptr<BRUSH> first = b->BACKGROUND();
  ASSERT_TRUE(first);
  const COLORREF faceColour = ui::systemColor(ui::COLOR_BTNFACE);
  EXPECT_EQ(*first->colour(), GRAPHICS::CHANGERGB2COLOR(faceColour));
  const auto second = std::make_shared<BRUSH>(COLOR(0, 128, 0));
  const std::shared_ptr<BRUSH> returned = b->BACKGROUND(second);
  EXPECT_EQ(returned, second) << "the new brush, not the destroyed one";
  EXPECT_FALSE(returned->destroyed());
  EXPECT_TRUE(first->destroyed());
  // Storing the same brush must skip the release of the old one, or the button would go on
  // painting with a destroyed brush.
  EXPECT_EQ(b->BACKGROUND(second), second) << "writing the brush in use keeps it";
  EXPECT_FALSE(second->destroyed());
  EXPECT_EQ(b->BACKGROUND(nullptr), second) << "no brush: nothing changes";
  b->SETBACKCOLOR(std::nullopt);
  EXPECT_EQ(b->BACKGROUND(), second);
  // A colour makes a new brush and replaces the current one, while nullopt above leaves the
  // current brush in place.
  b->SETBACKCOLOR(COLOR(1, 2, 3));
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(*b->BACKGROUND()->colour(), COLOR(1, 2, 3));
  b->DESTROY();
  EXPECT_EQ(b->BACKGROUND(), nullptr);
}

TEST_F(PushButtonTest, NewFontIsMadeBeforeTheOldOneIsReleased) {
  auto* b = new GTRANSPUSHBUTTON(owner, 1, POINT{20, 20}, DIMENSION{60, 20}, std::string("OK"));
  // Holding the first font keeps its address taken, so the later comparison of pointers can't be
  // fooled by a new font in the same place.
  const gdi::FontHandle stock = b->_PFONT;
  ASSERT_TRUE(stock);
  b->setFontDef(ui::FontDef{"Arial", 10, true});
  ASSERT_TRUE(b->_PFONT);
  EXPECT_NE(b->_PFONT, stock);
  EXPECT_EQ(b->_PFONT->logFont().quality, gdi::NONANTIALIASED_QUALITY);
  EXPECT_EQ(b->_PFONT->logFont().faceName, "Arial");
  EXPECT_EQ(b->_PFONT->logFont().weight, gdi::FW_BOLD);
  // A weak pointer does not keep the font alive, so it expires as soon as the button lets go of
  // it.
  std::weak_ptr<const gdi::Font> previous = b->_PFONT;
  b->setFontDef(ui::FontDef{"Courier New", 12});
  EXPECT_TRUE(previous.expired()) << "the old font is released once the new one is in place";
  EXPECT_EQ(b->_PFONT->logFont().faceName, "Courier New");
  b->DESTROY();
  EXPECT_EQ(b->_PFONT, nullptr);

  EXPECT_EQ(GETLOGFONTSTRUCT(ui::FontDef{"", 8}).faceName, "");
  // A Windows LOGFONT has room for 32 characters including the closing null, so longer names are
  // cut to 31.
  EXPECT_EQ(GETLOGFONTSTRUCT(ui::FontDef{std::string(40, 'F'), 8}).faceName, std::string(31, 'F'));
  // 8 * 96 / 72 = 10.67, rounded to 11. The minus sign asks for the height of the characters
  // instead of that of the whole line cell.
  EXPECT_EQ(GETLOGFONTSTRUCT(ui::FontDef{"Arial", 8}).height, -11) << "8 points at 96 dpi";
}

TEST_F(PushButtonTest, RepaintRequestsOfTheOwnerReachTheButtons) {
  auto* b = new RecordingForm(owner, 1, POINT{20, 20}, DIMENSION{30, 20});
  settle(20);
  // Paints from the button's first appearance are dropped, so any call found later was caused by
  // the owner's PAINTNEW.
  b->calls.clear();
  owner.PAINTNEW();
  settle(20);
  EXPECT_FALSE(b->calls.empty()) << "the button repainted after the owner's picture";
}

}  // namespace
