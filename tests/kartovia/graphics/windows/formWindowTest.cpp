// The form windows GDATAWINDOW and GDIALOGWINDOW: built from a layout table, the graphics-window
// protocol with the form's changes, and controls that are transparent over the painted picture.
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gDataWindow.h"
#include "kartovia/graphics/windows/gDialogWindow.h"
#include "kartovia/graphics/windows/gFormPushButton.h"

#include "kartovia/graphics/core/colorTable.h"

#include "platform/ui/controls.h"

#include "pixelArt.h"
#include "windowTesting.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kv;
namespace ui = platform::ui;
using kvtest::settle;

namespace {

// The tests find controls by these ids. Controls 100, 101, 102 and 104 are expected to let the
// picture through, 103 keeps its own background, and 105 is a custom row whose last field names
// the class to create.
ui::FormLayout toolForm() {
  using ui::ControlKind;
  ui::FormLayout f;
  f.name = "DLGTEST_FRM";
  f.rect = {0, 0, 160, 100};
  f.controls = {
      {100, ControlKind::Label, "TEXT1", "", {10, 10, 60, 12}, ui::WS_VISIBLE},
      {101, ControlKind::CheckBox, "BOX", "", {10, 30, 60, 12}, ui::WS_VISIBLE | ui::WS_TABSTOP},
      {102, ControlKind::RadioButton, "RADIO", "", {10, 50, 60, 12}, ui::WS_VISIBLE | ui::WS_GROUP},
      {103, ControlKind::Edit, "EDIT", "", {90, 10, 60, 12}, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::WS_BORDER},
      {104, ControlKind::GroupBox, "GRUPPE", "", {85, 30, 70, 40}, ui::WS_VISIBLE},
      {105, ControlKind::Custom, "BUTINFO", "i", {90, 80, 15, 14}, ui::WS_VISIBLE | ui::WS_TABSTOP, 0, 0, "", 0,
       "GFORMPUSHBUTTON"},
  };
  return f;
}

// A form window that paints a picture whose every pixel differs from its neighbours' colour in a
// known way: stripes, so that a control showing its own background would be seen.
template <class Base>
class Picture : public Base {
 public:
  // The arguments go straight to the form class, whose two constructors differ, so one template
  // serves both.
  template <class... A>
  explicit Picture(A&&... args) : Base(std::forward<A>(args)...) {
    // Runs only after the base is fully built. The transparent style bit that the first test looks
    // for on control 101 depends on this call.
    this->POSTINIT();
  }
  using Base::PAINT;
  // The passed context is ignored and the window's own one is drawn on. The counter separates real
  // paints from repaints served by the back buffer.
  GraphicsWindowBase& PAINT(GRAPHICS*) override {
    ++paints;
    GRAPHICS& g = *this->_OGRAPHICS;
    g.SETBACKGROUNDCOLOR(COLOR(200, 30, 30)).SETGRADIENTCOLOR(COLOR(30, 30, 200)).PAINTSPOTCANVAS(12, 7);
    return *this;
  }
  // Counted before the base handles the event, so a test can see an expose that leads to no PAINT.
  GFormWindowBase& EXPOSE(const EXPOSEEVENT* e) override {
    ++exposes;
    return Base::EXPOSE(e);
  }
  int paints = 0;
  int exposes = 0;
};

// The general template has no body: a form class without a specialisation below fails at link time
// instead of being built with the wrong arguments.
template <class W>
std::unique_ptr<Picture<W>> makeForm(const ui::FormLayout& table);

template <>
std::unique_ptr<Picture<GDIALOGWINDOW>> makeForm<GDIALOGWINDOW>(const ui::FormLayout& table) {
  // The form receives the table's address, so the table must outlive the call. The fixture's
  // member does, as each window is a local of a test body. The last argument is true only in the
  // modal test at the end.
  return std::make_unique<Picture<GDIALOGWINDOW>>(nullptr, &table, false);
}
template <>
std::unique_ptr<Picture<GDATAWINDOW>> makeForm<GDATAWINDOW>(const ui::FormLayout& table) {
  return std::make_unique<Picture<GDATAWINDOW>>(nullptr, &table);
}

template <class W>
class FormWindowTest : public ::testing::Test {
 protected:
  // Colour numbers are looked up in a table shared by the whole process, so it is set up afresh
  // before each test.
  void SetUp() override { SETCOLORARRAY(); }
  // A typed test's fixture is a dependent base class, hence the this->table in the test bodies.
  ui::FormLayout table = toolForm();
};

using FormClasses = ::testing::Types<GDIALOGWINDOW, GDATAWINDOW>;
// Each TYPED_TEST below runs twice, once per class in the list.
TYPED_TEST_SUITE(FormWindowTest, FormClasses);

// Masks out alpha, so that images of different formats compare by colour alone. The point counts y
// downward, as in QImage, unlike worldPixel.
QRgb at(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFFu; }

TYPED_TEST(FormWindowTest, TableMakesTheControlsAndTheBackgroundColourIsTheClasssOwn) {
  auto w = makeForm<TypeParam>(this->table);
  ASSERT_EQ(w->form().controls().size(), 6u);
  EXPECT_NE(dynamic_cast<GFORMPUSHBUTTON*>(w->form().byId(105)), nullptr) << "custom rows: the graphics library's buttons";
  const double number = std::is_same_v<TypeParam, GDATAWINDOW> ? 7 : 15;
  GraphicsWindowBase* base = w.get();
  // The expected number also goes to RGB and back, so both sides have passed through the same
  // conversion before they are compared.
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(base->_OGRAPHICS->_NBACKGRCOLOR), GRAPHICS::CHANGERGB2NUM(GRAPHICS::CHANGENUM2RGB(number)));
  EXPECT_TRUE(w->_LTRANSPARENT);
  EXPECT_TRUE(w->_LBACKGROUNDCOLOR);
  EXPECT_TRUE(w->_LHASFOCUS);
  EXPECT_EQ(w->_PTRANSBRUSH->kind(), platform::gdi::Brush::Kind::Null);
  EXPECT_TRUE(w->form().byId(101)->exStyleBits() & ui::WS_EX_TRANSPARENT) << "POSTINIT";
}

TYPED_TEST(FormWindowTest, LabelsCheckBoxesRadioButtonsAndGroupBoxesShowThePictureBehindThem) {
  auto w = makeForm<TypeParam>(this->table);
  ASSERT_TRUE(kvtest::showAndExpose(*w));
  EXPECT_EQ(w->paints, 1);
  // grab() renders the child controls as well, whereas the back buffer holds the painted picture.
  // Equal pixels at one point therefore mean that the control drew nothing opaque there.
  const QImage shown = w->canvas().grab().toImage();
  const QImage& buffer = *w->_OGRAPHICS->_PREFRESHMEMDC->image();
  for (int id : {100, 101, 102, 104}) {
    const ui::PixelRect r = w->form().byId(id)->canvasRect();
    // A point of the control away from any text or frame: its right end half way down, the
    // middle of the group box.
    const QPoint p = id == 104 ? QPoint(r.x + r.width / 2, r.y + r.height / 2) : QPoint(r.x + r.width - 3, r.y + r.height / 2);
    EXPECT_EQ(at(shown, p), at(buffer, p)) << "control " << id << " is transparent";
  }
  const ui::PixelRect edit = w->form().byId(103)->canvasRect();
  // Four pixels in from the right edge and half way down keeps the point off the border and away
  // from the edit's text.
  const QPoint inEdit(edit.x + edit.width - 4, edit.y + edit.height / 2);
  EXPECT_NE(at(shown, inEdit), at(buffer, inEdit)) << "an edit keeps its own background";

  w->SETTRANSPARENT(false, true);
  settle(20);
  const QImage opaque = w->canvas().grab().toImage();
  const QRgb face = QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
  const ui::PixelRect label = w->form().byId(100)->canvasRect();
  EXPECT_EQ(at(opaque, QPoint(label.x + label.width - 3, label.y + label.height / 2)), face)
      << "without transparency the label has the dialog's colour";
  // Without arguments the call turns both flags on again, undoing the false above.
  w->SETTRANSPARENT();
  EXPECT_TRUE(w->_LTRANSPARENT);
  EXPECT_TRUE(w->_LBACKGROUNDCOLOR);
}

TYPED_TEST(FormWindowTest, RepaintProtocolOfTheForms) {
  auto w = makeForm<TypeParam>(this->table);
  ASSERT_TRUE(kvtest::showAndExpose(*w));
  // Showing the window has already painted once, so the count starts again from zero.
  w->paints = 0;
  w->canvas().repaint();
  EXPECT_EQ(w->paints, 0) << "an expose of the same size comes from the back buffer";

  // A move without resizing repaints the form (an expose), unlike a plain graphics window.
  const int exposes = w->exposes;
  // Stands for a move loop that saw a move but no change of size.
  w->noteLiveMove();
  w->finishSizeMoveLoop();
  settle(20);
  EXPECT_GT(w->exposes, exposes);
  EXPECT_EQ(w->paints, 0);

  const auto quiet = ui::Window::sizeMoveQuietPeriod();
  // The period is static, shared by all windows. At 300 ms the six resizes below stay within one
  // loop, while a shorter one could run out between two steps and paint early. The old value is
  // put back after the check.
  ui::Window::setSizeMoveQuietPeriod(std::chrono::milliseconds(300));
  for (int i = 0; i < 6; ++i) {
    w->noteLiveResize();
    // Grows the canvas from 260 x 160 to 285 x 170 in six steps. None of them may call PAINT while
    // the loop is still open.
    w->setCanvasSize(ui::Extent{260 + 5 * i, 160 + 2 * i});
    settle();
  }
  EXPECT_EQ(w->paints, 0);
  ASSERT_TRUE(kvtest::settleUntil([&] { return !w->inSizeMoveLoop(); }));
  settle(20);
  EXPECT_EQ(w->paints, 1) << "one repaint after the resize";
  ui::Window::setSizeMoveQuietPeriod(quiet);

  w->DEACTIVATE();
  EXPECT_FALSE(w->_LHASFOCUS);
  w->onActivate();
  EXPECT_TRUE(w->_LHASFOCUS);

  // Minimised: no PAINT. Hidden but not minimised: PAINT (the forms do not test visibility).
  w->paints = 0;
  w->hideWindow();
  w->PAINTNEW();
  // The count stays at 1 to the end, so neither showWindow nor the PAINTNEW on the minimised
  // window may add to it.
  EXPECT_EQ(w->paints, 1);
  w->showWindow();
  w->minimizeWindow();
  settle();
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 1);
}

TYPED_TEST(FormWindowTest, EnablingATransparentControlRestoresThePictureBehindIt) {
  auto w = makeForm<TypeParam>(this->table);
  ASSERT_TRUE(kvtest::showAndExpose(*w));
  ui::Control& label = *w->form().byId(100);
  // Disabled first, so that the later enable() is a real change of state.
  label.disable();
  // Mark the back buffer under the label: enabling copies exactly the label's box to the screen.
  const ui::PixelRect r = label.canvasRect();
  QImage& buffer = *w->_OGRAPHICS->_PREFRESHMEMDC->image();
  // The green reaches two pixels beyond the label on every side, so a copy that is too large would
  // show around it.
  for (int y = r.y - 2; y < r.y + r.height + 2; ++y)
    for (int x = r.x - 2; x < r.x + r.width + 2; ++x) buffer.setPixel(x, y, qRgb(0, 255, 0));
  label.enable();
  const QImage surface = w->surface();
  // united() gives a bounding rectangle, so the four strips join to the whole cut-out, (0, 0,
  // r.width + 4, r.height + 4). The two corner pixels checked afterwards cover the label's own
  // box.
  EXPECT_EQ(kvtest::inkBox(surface.copy(r.x - 2, r.y - 2, r.width + 4, r.height + 4), qRgb(0, 255, 0)),
            QRect(0, 0, r.width + 4, 2).united(QRect(0, 0, 2, r.height + 4)).united(QRect(r.width + 2, 0, 2, r.height + 4))
                .united(QRect(0, r.height + 2, r.width + 4, 2)))
      << "inside the label the surface took the back buffer, around it not";
  EXPECT_EQ(at(surface, QPoint(r.x, r.y)), 0x00FF00u);
  EXPECT_EQ(at(surface, QPoint(r.x + r.width - 1, r.y + r.height - 1)), 0x00FF00u);
}

TEST(FormWindow, ControlsShareAreasOnlyWhenTheyOverlap) {
  GCHILDAPPWINDOW owner(nullptr);
  owner.setCanvasSize(ui::Extent{200, 100});
  ui::Label label(owner, 1);
  label.setExtent(ui::Extent{20, 10});
  label.setOrigin(ui::Point{50, 30});
  struct Row {
    BOUNDINGBOX area;
    bool shares;
  };
  // The label covers columns 50 to 69 and rows 30 to 39, and areas count in the same direction as
  // its origin. An area starting at column 70 or row 40 only touches it, while {50, 25, 20, 6}
  // ends on row 30 and {55, 39, 5, 5} starts on row 39, so both share one row.
  const Row rows[] = {
      {{0, 0, 200, 100}, true},  {{60, 35, 1, 1}, true},  {{70, 30, 10, 10}, false},  // touching on the right
      {{30, 30, 20, 10}, false},  {{50, 40, 20, 5}, false}, {{50, 25, 20, 6}, true},
      {{55, 39, 5, 5}, true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CONTROLSHARESAREA(label, r.area), r.shares) << r.area.Left << "," << r.area.Bottom << " " << r.area.Width
                                                          << "x" << r.area.Height;
}

TEST(FormWindow, ModalDialogReturnsFromShow) {
  SETCOLORARRAY();
  GDIALOGWINDOW dialog(nullptr, nullptr, true);
  EXPECT_TRUE(dialog.isModal());
  // Must be queued before SHOW, which does not return until the dialog ends. The timer fires
  // inside the modal loop, and the value given to endModal comes back from SHOW.
  QTimer::singleShot(20, &dialog, [&] { dialog.endModal(3); });
  EXPECT_EQ(dialog.SHOW(), 3);
}

}  // namespace
