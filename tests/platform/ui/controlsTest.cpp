// Controls: values of edits, combo and list boxes, check boxes and sliders; edit styles as typed;
// events reported to the owner only for the user's actions; hyperlabel tooltips and descriptions
// in the status bar under the cursor.
#include "platform/ui/controls.h"

#include "windowTesting.h"

#include <QAbstractItemView>
#include <QEnterEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ui = platform::ui;
using platform::Value;

namespace {

class Owner : public ui::Window {
 public:
  Owner() : ui::Window(nullptr, ui::WindowKind::TopLevel) { setCanvasSize(ui::Extent{300, 200}); }
  void onControlSelection(ui::Control& c) override { selections.push_back(c.id()); }
  void onControlScrolled(ui::Control& c) override { scrolls.push_back(c.id()); }
  void onControlFocus(ui::Control& c, bool gained) override { focus.emplace_back(c.id(), gained); }
  void onControlKey(ui::Control& c, const ui::KeyInfo& k) override {
    if (k.pressed) keys.emplace_back(c.id(), k.keyCode);
  }
  void onControlEnabled(ui::Control& c) override { enabled.push_back(c.id()); }
  std::vector<int> selections, scrolls, enabled;
  std::vector<std::pair<int, bool>> focus;
  std::vector<std::pair<int, int>> keys;
};

TEST(Controls, EditStylesApplyToWhatIsTyped) {
  Owner w;
  auto* upper = new ui::Edit(w, 1, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_UPPERCASE);
  auto* readOnly = new ui::Edit(w, 2, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_READONLY);
  auto* digits = new ui::Edit(w, 3, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_NUMBER);
  auto* decimals = new ui::Edit(w, 4, ui::WS_VISIBLE | ui::WS_TABSTOP);
  decimals->setTextLimit(1);
  decimals->setOverwriteMode(true);
  ASSERT_TRUE(kvtest::showAndExpose(w));

  QTest::keyClicks(upper, "32u5ab");
  EXPECT_EQ(upper->text(), "32U5AB");
  EXPECT_EQ(upper->value(), Value("32U5AB"));
  readOnly->setText("fixed");
  QTest::keyClicks(readOnly, "xy");
  EXPECT_EQ(readOnly->text(), "fixed");
  QTest::keyClicks(digits, "1a2");
  EXPECT_EQ(digits->text(), "12");

  decimals->setText("3");
  decimals->setCursorPosition(0);
  QTest::keyClicks(decimals, "5");
  EXPECT_EQ(decimals->text(), "5") << "overwrite replaces the character after the cursor";
  QTest::keyClicks(decimals, "6");
  EXPECT_EQ(decimals->text(), "5") << "a full field does not grow";
  upper->setValue(Value(2.5));
  EXPECT_EQ(upper->text(), "2.5");

  EXPECT_FALSE(w.keys.empty());
  EXPECT_EQ(w.keys.front(), (std::pair<int, int>{1, '3'})) << "keys reach the owner with their key codes";
}

TEST(Controls, AnEditKeepsItsSelectionWhileAnotherControlHasTheFocus) {
  Owner w;
  auto* edit = new ui::Edit(w, 5);
  auto* other = new ui::Edit(w, 6);
  other->move(0, 40);
  ASSERT_TRUE(kvtest::showAndExpose(w));
  // The user selects "456" from its end backwards, the focus goes elsewhere and comes back.
  struct Row {
    const char* back;
    std::function<void()> give;
    bool changeText;
    QString selected;  // after the focus came back
  };
  const Row rows[] = {
      {"given by the program", [&] { edit->setFocus(Qt::OtherFocusReason); }, false, "456"},
      {"given by the program after the text changed", [&] { edit->setFocus(Qt::OtherFocusReason); }, true, ""},
      {"a click", [&] { QTest::mouseClick(edit, Qt::LeftButton); }, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.back);
    edit->setText("123456789");
    edit->setFocus();
    edit->setCursorPosition(6);
    for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(edit->selectedText(), "456");
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(other->hasFocus());
    if (r.changeText) edit->setText("123456780");
    r.give();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), r.selected);
    if (!r.selected.isEmpty()) {
      EXPECT_EQ(edit->cursorPosition(), 3) << "the selection keeps its direction";
    }
  }
  // A click into an edit places the cursor and selects nothing.
  edit->setText("123456789");
  QTest::mouseClick(other, Qt::LeftButton);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_FALSE(edit->hasSelectedText());
}

TEST(Controls, ComboBoxCarriesAValuePerEntryAndReportsOnlyTheUsersChoice) {
  Owner w;
  auto* combo = new ui::ComboBox(w, 10);
  combo->addEntry("Europa", Value(4));
  combo->addEntry("Asien", Value(1));
  combo->addEntry("Text", Value("TXT"));
  ASSERT_TRUE(kvtest::showAndExpose(w));
  EXPECT_EQ(combo->entryCount(), 3);
  combo->setValue(Value(1));
  EXPECT_EQ(combo->currentEntry(), 1);
  EXPECT_EQ(combo->value(), Value(1));
  EXPECT_EQ(combo->text(), "Asien");
  combo->setValue(Value(99));
  EXPECT_EQ(combo->value(), Value(1)) << "an unknown value changes nothing";
  combo->setText("Text");
  EXPECT_EQ(combo->value(), Value("TXT"));
  EXPECT_TRUE(w.selections.empty()) << "choices made by code raise no selection";

  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(combo->value(), Value(1));
  EXPECT_EQ(w.selections, std::vector<int>{10});

  auto* sorted = new ui::ComboBox(w, 11, ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::CBS_SORT);
  for (const char* t : {"b", "C", "a"}) sorted->addEntry(t, Value(t));
  EXPECT_EQ(sorted->entry(0).text, "a");
  EXPECT_EQ(sorted->entry(2).value, Value("C"));
  sorted->clearEntries();
  EXPECT_EQ(sorted->value(), Value()) << "no entry chosen: NIL";
}

TEST(Controls, AComboBoxPickThatKeepsTheShownEntryReportsNothing) {
  Owner w;
  auto* combo = new ui::ComboBox(w, 12);
  for (int i = 1; i <= 3; ++i) combo->addEntry("entry " + std::to_string(i), Value(i));
  combo->setValue(Value(2));
  ASSERT_TRUE(kvtest::showAndExpose(w));
  combo->setFocus();
  QAbstractItemView& view = *combo->view();
  // Each pick as the user makes it, and whether it leaves the entry shown before it.
  struct Row {
    const char* pick;
    std::function<void()> make;
    bool changes;
  };
  const Row rows[] = {
      {"the popup's shown entry", [&] {
         QTest::mouseClick(combo, Qt::LeftButton);
         QTest::keyClick(&view, Qt::Key_Return);
       }, false},
      {"another entry of the popup", [&] {
         QTest::mouseClick(combo, Qt::LeftButton);
         QTest::keyClick(&view, Qt::Key_Down);
         QTest::keyClick(&view, Qt::Key_Return);
       }, true},
      {"the arrow key at the last entry", [&] { QTest::keyClick(combo, Qt::Key_Down); }, false},
      {"the arrow key to the entry above", [&] { QTest::keyClick(combo, Qt::Key_Up); }, true},
      {"the popup closed with Escape, then its shown entry", [&] {
         QTest::mouseClick(combo, Qt::LeftButton);
         QTest::keyClick(&view, Qt::Key_Escape);
         QTest::mouseClick(combo, Qt::LeftButton);
         QTest::keyClick(&view, Qt::Key_Return);
       }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pick);
    w.selections.clear();
    const int before = combo->currentEntry();
    r.make();
    kvtest::settle();
    EXPECT_FALSE(combo->view()->isVisible()) << "the popup closed";
    EXPECT_EQ(combo->currentEntry() != before, r.changes);
    EXPECT_EQ(w.selections, r.changes ? std::vector<int>{12} : std::vector<int>{});
  }
}

TEST(Controls, ListBoxCheckBoxAndSliderValues) {
  Owner w;
  auto* list = new ui::ListBox(w, 20);
  list->addEntry("eins", Value(1));
  list->addEntry("zwei", Value(2));
  auto* box = new ui::CheckBox(w, 21, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::BS_AUTO3STATE);
  auto* slider = new ui::Slider(w, 22);
  slider->setRange(0, 20);
  ASSERT_TRUE(kvtest::showAndExpose(w));

  list->setValue(Value(2));
  EXPECT_EQ(list->currentEntry(), 1);
  EXPECT_EQ(list->text(), "zwei");
  EXPECT_TRUE(w.selections.empty());
  box->setValue(Value(true));
  EXPECT_EQ(box->value(), Value(true));
  box->setValue(Value());
  EXPECT_EQ(box->value(), Value()) << "the third state is NIL";
  slider->setValue(Value(15));
  EXPECT_EQ(slider->thumbPosition(), 15);
  EXPECT_TRUE(w.scrolls.empty());
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(slider->value(), Value(16));
  EXPECT_EQ(w.scrolls, std::vector<int>{22});

  box->disable();
  EXPECT_FALSE(box->enabled());
  box->enable();
  EXPECT_EQ(w.enabled, std::vector<int>{21});
}

TEST(Controls, AListBoxScrollBarThatStaysIsDisabledWhileEverythingFits) {
  Owner w;
  auto* kept = new ui::ListBox(w, 20, ui::WS_VISIBLE | ui::WS_VSCROLL | ui::LBS_NOTIFY | ui::LBS_DISABLENOSCROLL);
  auto* plain = new ui::ListBox(w, 21, ui::WS_VISIBLE | ui::WS_VSCROLL | ui::LBS_NOTIFY);
  for (auto* list : {kept, plain}) {
    list->resize(120, 60);
    list->addEntry("eins", Value(1));
  }
  ASSERT_TRUE(kvtest::showAndExpose(w));
  EXPECT_TRUE(kept->verticalScrollBar()->isVisible());
  EXPECT_FALSE(kept->verticalScrollBar()->isEnabled());
  EXPECT_FALSE(plain->verticalScrollBar()->isVisible());
  for (int i = 0; i < 20; ++i) kept->addEntry("mehr", Value(i));
  kvtest::settle();
  EXPECT_TRUE(kept->verticalScrollBar()->isEnabled()) << "more entries than room";
}

class Collect : public ui::StatusDescriptionTarget {
 public:
  void showDescription(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

TEST(Controls, DescriptionsAreTooltipsAndReachTheStatusBarUnderTheCursor) {
  Owner w;
  auto* label = new ui::Label(w, 30);
  label->setHyperLabel(ui::HyperLabel{"TEXT1", "Breite", "Die Breite\r\nin Grad", {}});
  auto* bare = new ui::Label(w, 31);
  bare->setText("no hyperlabel");
  EXPECT_EQ(label->text(), "Breite") << "the hyperlabel's caption is shown";
  EXPECT_EQ(label->toolTip().toStdString(), "Die Breite\nin Grad");
  w.setToolTipsShown(false);
  EXPECT_TRUE(label->toolTip().isEmpty());
  w.setToolTipsShown(true);
  EXPECT_FALSE(label->toolTip().isEmpty());

  Collect status;
  ui::StatusDescriptionTarget* previous = ui::setStatusDescriptionTarget(&status);
  ASSERT_TRUE(kvtest::showAndExpose(w));
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(label, &enter);
  QCoreApplication::sendEvent(bare, &enter);
  EXPECT_EQ(status.shown, std::vector<std::string>{"Die Breite\r\nin Grad"});
  ui::setStatusDescriptionTarget(previous);
}

TEST(Controls, CaptionsWiderThanTheirPlaceEndInAnEllipsisAndShowWholeInTheTooltip) {
  Owner w;
  const std::string longCaption = "Transversale Mercatorprojektion mit Meridianstreifen (Gau\xc3\x9f-Kr\xc3\xbcger, UTM)";
  auto* radio = new ui::RadioButton(w, 40);
  auto* box = new ui::CheckBox(w, 41);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{radio, box}) b->resize(120, 20);
  ASSERT_TRUE(kvtest::showAndExpose(w));   // a hidden widget hears of its resizing only when shown
  radio->setText(longCaption);
  box->setText(longCaption);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{radio, box}) {
    EXPECT_TRUE(b->text().endsWith(QChar(0x2026))) << b->text().toStdString();
    EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text()), 120);
    EXPECT_EQ(b->toolTip().toStdString(), longCaption) << "the whole caption, whatever the tooltip setting";
  }
  EXPECT_EQ(radio->ui::RadioButton::text(), longCaption) << "the control's own text stays whole";
  EXPECT_EQ(box->ui::CheckBox::text(), longCaption);

  // Room enough: the caption as it is, and a description tooltip as before.
  radio->resize(radio->fontMetrics().horizontalAdvance(QString::fromStdString(longCaption)) + 60, 20);
  EXPECT_EQ(radio->QAbstractButton::text().toStdString(), longCaption);
  EXPECT_TRUE(radio->toolTip().isEmpty());
  radio->setHyperLabel(ui::HyperLabel{"R", "kurz", "Beschreibung", {}});
  EXPECT_EQ(radio->QAbstractButton::text(), "kurz");
  EXPECT_EQ(radio->toolTip(), "Beschreibung");
  // Cut again with a description: both, the caption first.
  QStyleOptionButton option;
  option.initFrom(radio);
  const int indicator = radio->width() - radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
  radio->resize(indicator + radio->fontMetrics().horizontalAdvance("kurz") / 2, 20);
  EXPECT_EQ(radio->toolTip(), "kurz\n\nBeschreibung");

  // A label of one line's height whose words would break onto a line below its place (a unit
  // at the end of a German caption): cut to an ellipsis on its one line; with room for the
  // lines, broken at words as before.
  const std::string caption = "Ostwert-Additionskonstante je Zone (False Easting) [m]";
  auto* label = new ui::Label(w, 42, ui::WS_VISIBLE | ui::WS_CHILD | ui::SS_LEFT);
  label->resize(label->fontMetrics().horizontalAdvance(QString::fromStdString(caption)) * 2 / 3,
                label->fontMetrics().lineSpacing() + 2);
  label->setText(caption);
  EXPECT_TRUE(label->QLabel::text().endsWith(QChar(0x2026))) << label->QLabel::text().toStdString();
  EXPECT_FALSE(label->wordWrap());
  EXPECT_EQ(label->toolTip().toStdString(), caption);
  EXPECT_EQ(label->text(), caption);
  label->resize(label->width(), 3 * label->fontMetrics().lineSpacing());
  EXPECT_EQ(label->QLabel::text().toStdString(), caption);
  EXPECT_TRUE(label->wordWrap());
  EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(Controls, GeometryInTheOwnersCanvasHasItsYAxisUpward) {
  Owner w;
  auto* label = new ui::Label(w, 40);
  label->setExtent(ui::Extent{50, 20});
  label->setOrigin(ui::Point{10, 5});
  EXPECT_EQ(label->canvasRect(), (ui::PixelRect{10, 200 - 5 - 20, 50, 20}));
  EXPECT_EQ(label->origin(), (ui::Point{10, 5}));
}

TEST(Controls, KeyCodesAreThoseOfWindows) {
  struct Row {
    int qt, windows;
  };
  for (const Row r : {Row{Qt::Key_Return, 13}, Row{Qt::Key_Enter, 13}, Row{Qt::Key_Tab, 9}, Row{Qt::Key_Control, 17},
                      Row{Qt::Key_A, 'A'}, Row{Qt::Key_7, '7'}, Row{Qt::Key_F1, 112}, Row{Qt::Key_Delete, 46},
                      Row{Qt::Key_Left, 37}, Row{Qt::Key_Escape, 27}, Row{Qt::Key_Dead_Grave, 0}})
    EXPECT_EQ(ui::windowsKeyCode(r.qt), r.windows) << r.qt;
}

}  // namespace
