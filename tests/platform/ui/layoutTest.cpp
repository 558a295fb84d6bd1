// Layout tables: dialog units to pixels, and forms built from a table: every control at its
// converted geometry, created and reached by Tab in id order, with its hyperlabel, font, text and
// styles; radio groups from WS_GROUP.
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/form.h"

#include "windowTesting.h"

#include <QApplication>
#include <QButtonGroup>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

TEST(DialogUnits, CornersAreConvertedOneByOneAndRounded) {
  struct Row {
    ui::DialogUnitRect rect;
    ui::DialogBaseUnits units;
    ui::PixelRect pixels;
  };
  const Row rows[] = {
      // x: 69 * 6 / 4 = 103.5 -> 104, right 197 * 6 / 4 = 295.5 -> 296; y: 17 * 13 / 8 = 27.6 -> 28,
      // bottom 34 * 13 / 8 = 55.25 -> 55.
      {{69, 17, 128, 17}, {6, 13}, {104, 28, 192, 27}},
      {{0, 0, 4, 8}, {6, 13}, {0, 0, 6, 13}},
      {{2, 2, 198, 10}, {7, 16}, {4, 4, 346, 20}},
      {{5, 100, 192, 160}, {5, 12}, {6, 150, 240, 240}},
      {{-4, -8, 4, 8}, {6, 13}, {-6, -13, 6, 13}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ui::toPixels(r.rect, r.units), r.pixels)
        << r.rect.x << "," << r.rect.y << " " << r.rect.width << "x" << r.rect.height;
  }
  EXPECT_EQ(ui::mulDiv(7, 3, 2), 11);
  EXPECT_EQ(ui::mulDiv(-7, 3, 2), -11);
  EXPECT_EQ(ui::mulDiv(5, 5, 0), 0);
}

TEST(DialogUnits, BaseUnitsOfTheDialogFont) {
  const ui::DialogBaseUnits u = ui::baseUnitsOf(ui::FontDef{"MS Shell Dlg", 8});
  // An 8-point dialog font at 96 dpi: a character height near 11 pixels.
  EXPECT_GE(u.averageCharWidth, 5);
  EXPECT_LE(u.averageCharWidth, 8);
  EXPECT_GE(u.height, 11);
  EXPECT_LE(u.height, 16);
  const ui::DialogBaseUnits bigger = ui::baseUnitsOf(ui::FontDef{"MS Shell Dlg", 16});
  EXPECT_GT(bigger.averageCharWidth, u.averageCharWidth);
  EXPECT_GT(bigger.height, u.height);
}

class Recording : public ui::Window {
 public:
  Recording() : ui::Window(nullptr, ui::WindowKind::Dialog) {}
  void onControlClicked(ui::Control& c) override { clicked.push_back(c.id()); }
  void onControlSelection(ui::Control& c) override { selected.push_back(c.id()); }
  void onButtonWithoutCommand(ui::Control& c) override { orphans.push_back(c.id()); }
  std::vector<int> clicked, selected, orphans;
};

// A table whose rows are not in id order.
ui::FormLayout sampleForm() {
  using ui::ControlKind;
  ui::FormLayout f;
  f.name = "SAMPLE_FRM";
  f.rect = {10, 20, 200, 120};
  f.caption = "Beispiel";
  f.fonts = {ui::FontDef{"Arial", 8, true}, ui::FontDef{"Courier New", 12, true}};
  f.controls = {
      {104, ControlKind::PushButton, "BUTOK", "&OK", {140, 100, 50, 14}, ui::WS_VISIBLE | ui::WS_TABSTOP, 0, 0, "Closes"},
      {100, ControlKind::Edit, "KOORDQX", "", {5, 5, 100, 12},
       ui::WS_VISIBLE | ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_UPPERCASE | ui::ES_AUTOHSCROLL, ui::WS_EX_RIGHT, 2,
       "The east value"},
      {102, ControlKind::ComboBox, "COMKONTQ", "", {5, 40, 100, 80}, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST},
      {101, ControlKind::Label, "TEXT1", "L&änge", {110, 5, 60, 10}, ui::WS_VISIBLE | ui::SS_RIGHT, 0, 1},
      {103, ControlKind::CheckBox, "OHNESTRQ", "Ohne Zone", {5, 60, 100, 10}, ui::WS_VISIBLE | ui::WS_TABSTOP},
      {105, ControlKind::RadioButton, "RADIO2D", "2D", {5, 80, 30, 10}, ui::WS_VISIBLE | ui::WS_GROUP | ui::WS_TABSTOP},
      {106, ControlKind::RadioButton, "RADIO3D", "3D", {40, 80, 30, 10}, ui::WS_VISIBLE},
      {107, ControlKind::RadioButton, "OTHER1", "A", {80, 80, 20, 10}, ui::WS_VISIBLE | ui::WS_GROUP},
      {108, ControlKind::RadioButton, "OTHER2", "B", {100, 80, 20, 10}, ui::WS_VISIBLE},
      {109, ControlKind::GroupBox, "GRUPPE1", "", {2, 2, 196, 95}, ui::WS_VISIBLE | ui::WS_GROUP},
      {110, ControlKind::Edit, "NKS", "7", {110, 20, 13, 12}, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::WS_BORDER, 0, 0, "", 1},
      {111, ControlKind::Edit, "HIDDEN", "", {110, 40, 13, 12}, ui::WS_TABSTOP},
      {112, ControlKind::Custom, "UNKNOWN", "", {0, 0, 5, 5}, ui::WS_VISIBLE, 0, 0, "", 0, "NOSUCHCLASS"},
  };
  return f;
}

TEST(Form, ControlsStandAtTheirConvertedGeometryInIdOrder) {
  Recording w;
  const ui::FormLayout table = sampleForm();
  const ui::Form form = ui::buildForm(w, table);
  const ui::DialogBaseUnits units = ui::baseUnitsOf(table.dialogFont);
  EXPECT_EQ(w.dialogBaseUnits(), units);
  const ui::PixelRect area = ui::toPixels(table.rect, units);
  EXPECT_EQ(w.canvasSize(), (ui::Extent{area.width, area.height}));
  EXPECT_EQ(w.caption(), "Beispiel");
  EXPECT_EQ(w.hyperLabel().name, "SAMPLE_FRM");

  std::vector<int> ids;
  for (ui::Control* c : form.controls()) ids.push_back(c->id());
  EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}))
      << "created in id order; a row of an unknown class is left out";
  std::vector<int> stacking;
  for (QObject* child : w.canvas().children())
    if (auto* c = dynamic_cast<ui::Control*>(child)) stacking.push_back(c->id());
  EXPECT_EQ(stacking, ids) << "the stacking order is the id order";

  for (const ui::ControlRow& row : table.controls) {
    ui::Control* c = form.byId(row.id);
    if (c == nullptr) continue;
    ui::PixelRect expected = ui::toPixels(row.rect, units);
    if (row.kind == ui::ControlKind::ComboBox) expected.height = c->widget().sizeHint().height();
    EXPECT_EQ(c->canvasRect(), expected) << "control " << row.id;
    EXPECT_EQ(c->name(), row.name);
    EXPECT_EQ(form.byName(row.name), c);
  }
  EXPECT_EQ(form.byName("koordqx"), form.byId(100)) << "names compare without regard to case";

  // Tab order: the tab stops in id order (labels and group boxes take no focus).
  ASSERT_TRUE(kvtest::showAndExpose(w));
  std::vector<int> chain;
  QWidget* start = &form.byId(100)->widget();
  QWidget* at = start;
  do {
    if (auto* c = dynamic_cast<ui::Control*>(at); c != nullptr && at->isVisible() && (at->focusPolicy() & Qt::TabFocus))
      chain.push_back(c->id());
    at = at->nextInFocusChain();
  } while (at != start && chain.size() < 40);
  EXPECT_EQ(chain, (std::vector<int>{100, 102, 103, 104, 105, 110})) << "hidden 111 and the radio without tab stop skipped";
}

TEST(Form, RowsCarryTheirTextsFontsAndStyles) {
  Recording w;
  const ui::Form form = ui::buildForm(w, sampleForm());
  auto* label = dynamic_cast<ui::Label*>(form.byId(101));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "L&änge");
  EXPECT_EQ(label->QLabel::text().toStdString(), "Länge") << "the mnemonic marker is not shown";
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  EXPECT_EQ(label->fontDef(), (ui::FontDef{"Arial", 8, true}));
  EXPECT_TRUE(label->font().bold());

  auto* edit = dynamic_cast<ui::Edit*>(form.byId(100));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->fontDef(), (ui::FontDef{"Courier New", 12, true}));
  EXPECT_EQ(edit->font().family().toStdString(), "Liberation Mono");
  EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
  EXPECT_EQ(edit->hyperLabel().description, "The east value");
  EXPECT_EQ(edit->toolTip().toStdString(), "The east value");

  auto* limited = dynamic_cast<ui::Edit*>(form.byId(110));
  ASSERT_NE(limited, nullptr);
  EXPECT_EQ(limited->text(), "7");
  EXPECT_EQ(limited->textLimit(), 1);
  EXPECT_FALSE(form.byId(111)->shown()) << "a row without WS_VISIBLE is hidden";
  EXPECT_EQ(dynamic_cast<ui::PushButton*>(form.byId(104))->text(), "&OK");
  EXPECT_EQ(form.byId(103)->text(), "Ohne Zone");
}

TEST(Form, RadioGroupsStartAtWsGroupAndExcludeEachOtherWithin) {
  Recording w;
  const ui::Form form = ui::buildForm(w, sampleForm());
  auto radio = [&](int id) { return dynamic_cast<ui::RadioButton*>(form.byId(id)); };
  ASSERT_TRUE(kvtest::showAndExpose(w));
  QTest::mouseClick(radio(105), Qt::LeftButton);
  QTest::mouseClick(radio(107), Qt::LeftButton);
  EXPECT_TRUE(radio(105)->isChecked()) << "107 is in another group";
  EXPECT_TRUE(radio(107)->isChecked());
  QTest::mouseClick(radio(106), Qt::LeftButton);
  EXPECT_FALSE(radio(105)->isChecked());
  EXPECT_TRUE(radio(106)->isChecked());
  EXPECT_EQ(radio(106)->value(), platform::Value(true));
  EXPECT_EQ(radio(105)->value(), platform::Value(false));
  EXPECT_EQ(w.clicked, (std::vector<int>{105, 107, 106}));
}

TEST(Form, PushButtonsCallTheCommandOfTheirName) {
  Recording w;
  const ui::Form form = ui::buildForm(w, sampleForm());
  int calls = 0;
  ASSERT_TRUE(kvtest::showAndExpose(w));
  auto* ok = dynamic_cast<ui::PushButton*>(form.byId(104));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(w.orphans, std::vector<int>{104}) << "no command of that name yet";
  w.bindCommand("ButOk", [&] { ++calls; });
  EXPECT_TRUE(w.implementsCommand("BUTOK"));
  QTest::mouseClick(ok, Qt::LeftButton);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Space);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(w.orphans.size(), 1u);
  EXPECT_FALSE(w.invokeCommand("NOSUCH"));
}

}  // namespace
