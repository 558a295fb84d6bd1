/*
 * Builds real Qt menu bars and toolbars from menu tables and checks that they follow the menu
 * model. MENUEXTRA owns the state and passes texts, marks and enabling through QtMenuBinding to
 * the QActions; a triggered action goes the other way, to the handler callback. The tests look
 * actions up by number, which runs from 24501 in table order. A QApplication has to exist before
 * any widget, so tests with widgets call app() first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "kartovia/shell/languages.h"
#include "kartovia/shell/qt_menu_binding.h"

namespace {

using namespace kv::shell;

// Qt allows one application object per process and keeps using argc and argv for as long as it
// lives, so all of them are static and shared by the tests.
QApplication& app() {
    static int argc = 1;
    static char name[] = "kv_shell_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

std::string resources() { return std::string(KARTOVIA_SOURCE_DIR) + "/resources/"; }

// Row order fixes the numbers, and popups and separators count too: MENUE1_1 is 24501, the
// separator 24503, MENUE1_1_8 therefore 24504 and the last row 24511. Inserting a row shifts every
// number below it that the test uses.
MenuTable table() {
    return {MenuRow::popup("MENUE1_1", "PROGRAMM", 0),
            MenuRow::item("MENUE1_1_1", "PROSPRACHE"),
            MenuRow::separator(),
            MenuRow::item("MENUE1_1_8", "PROBEGRUESSUNG"),
            MenuRow::item("MENUE1_1_10", "PROBEENDEN", false, false, 66, FCONTROL),
            MenuRow::popup("MENUE1_2", "BEARBEITEN", 1),
            MenuRow::item("MENUE1_2_4", "BEARBLOESCHEN", false, false, 46, FCONTROL),
            MenuRow::item("MENUE1_2_10", "PROSET3DMODUS", true),
            MenuRow::popup("MENUE1_4", "HILFE", 2),
            MenuRow::item("MENUE1_4_5", "HILHANDBUCHINDEX", false, false, 112),
            MenuRow::item("MENUE1_4_6", "HILSCHLAGWORT", false, false, 112, FCONTROL)};
}

TEST(QtMenuBinding, BuildsTheBarFromTheLanguageFiles) {
    app();
    QMenuBar bar;
    std::vector<std::string> invoked;
    QtMenuBinding binding(&bar, [&](const std::string& handler, int) { invoked.push_back(handler); });
    QMenuBar* attachedTo = nullptr;
    // Has to be set before the menu is built, because the constructor of MENUEXTRA already
    // attaches the bar.
    binding.setAttachHandler([&](QMenuBar* b) { attachedTo = b; });
    Localisation languages(LanguageTable::SPRACHENLADEN(resources()));
    languages.setLanguage("ger");

    MENUEXTRA menu(binding, table(), 0);
    EXPECT_TRUE(binding.attached());
    EXPECT_EQ(attachedTo, &bar);
    // The mark is set before the texts arrive, which shows that filling in the texts does not
    // reset it.
    menu.CHECKITEM("MENUE1_1_8");
    menu.SPRACHEARRAY(languages.GETSPRACHFILEMENUE("WINSHELL", menu.items()));

    // This list of action pointers is read again after the language switch, so it also proves that
    // the actions are renamed in place and not rebuilt.
    const auto top = bar.actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("&Programm"));
    EXPECT_EQ(top[1]->text(), QString::fromUtf8("&Bearbeiten"));
    EXPECT_EQ(top[2]->text(), QString::fromUtf8("&Hilfe"));
    QMenu* programm = binding.popup(24501);
    ASSERT_NE(programm, nullptr);
    // The three items and the separator; the next popup row ends this menu.
    ASSERT_EQ(programm->actions().size(), 4);
    EXPECT_TRUE(programm->actions()[1]->isSeparator());
    QAction* greeting = binding.action(24504);
    EXPECT_EQ(greeting->text(), QString::fromUtf8("Be&grüßung"));
    EXPECT_EQ(greeting->statusTip(), QString::fromUtf8("Beim Start den Programmnamen vier Sekunden lang zeigen"));
    EXPECT_TRUE(greeting->isChecked());
    EXPECT_TRUE(binding.action(24508)->isChecked());  // checked in the table
    EXPECT_FALSE(binding.action(24502)->isChecked());
    // An item without a mark is not even checkable, so it shows no empty box.
    EXPECT_FALSE(binding.action(24502)->isCheckable());
    // The table gives key 66 with FCONTROL, and 66 is the code of B.
    EXPECT_EQ(binding.action(24505)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(binding.action(24507)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(binding.action(24510)->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(binding.action(24511)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));

    // Choosing an item calls its handler; the mark stays the model's.
    greeting->trigger();
    EXPECT_EQ(invoked, std::vector<std::string>{"PROBEGRUESSUNG"});
    EXPECT_TRUE(greeting->isChecked());
    menu.UNCHECKITEM("MENUE1_1_8");
    EXPECT_FALSE(greeting->isChecked());
    binding.action(24502)->trigger();
    EXPECT_FALSE(binding.action(24502)->isChecked());
    EXPECT_EQ(invoked.back(), "PROSPRACHE");

    // Disabled and checked items stay so across a language switch.
    menu.DISABLEITEM("MENUE1_1_10");
    // The mark was taken away above, so it is set again to have something to preserve.
    menu.CHECKITEM("MENUE1_1_8");
    languages.setLanguage("eng");
    menu.SPRACHEARRAY(languages.GETSPRACHFILEMENUE("WINSHELL", menu.items()));
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("&Program"));
    EXPECT_EQ(greeting->text(), QString::fromUtf8("&Greeting"));
    EXPECT_TRUE(greeting->isChecked());
    EXPECT_FALSE(binding.action(24505)->isEnabled());
    // A popup is addressed by its name just like an item.
    menu.DISABLEITEM("MENUE1_2");  // a whole popup
    EXPECT_FALSE(top[1]->isEnabled());

    menu.DESTROY();
    EXPECT_TRUE(bar.actions().isEmpty());
    // Once the menu is destroyed its numbers lead to no action, and the pointers fetched earlier
    // must not be used.
    EXPECT_EQ(binding.action(24504), nullptr);
}

TEST(QtMenuBinding, ToolbarSharesTheActions) {
    app();
    QMenuBar bar;
    QToolBar toolbar;
    int calls = 0;
    QtMenuBinding binding(&bar, [&](const std::string&, int) { ++calls; }, &toolbar);
    // The last argument puts an item on the toolbar. The table has no separator row; the one on
    // the toolbar stands between the items of the two popups.
    MenuTable t = {MenuRow::popup("P1", "ONE", 0),
                   MenuRow::item("A", "HA", false, false, std::nullopt, std::nullopt, 0),
                   MenuRow::popup("P2", "TWO", 1),
                   MenuRow::item("B", "HB", false, false, std::nullopt, std::nullopt, 1)};
    // The texts follow the rows of the table, popups included, one entry each.
    MENUEXTRA menu(binding, t, 1, {{{"One"}, {"Alpha", "first"}, {"Two"}, {"Beta"}}});
    const auto tools = toolbar.actions();
    ASSERT_EQ(tools.size(), 3);
    // These are the same objects as in the menu, so one text, mark or state serves both places and
    // a click calls the handler once.
    EXPECT_EQ(tools[0], binding.action(24502));
    EXPECT_TRUE(tools[1]->isSeparator());
    EXPECT_EQ(tools[2], binding.action(24504));
    EXPECT_EQ(tools[0]->text(), "Alpha");
    tools[2]->trigger();
    EXPECT_EQ(calls, 1);
    menu.CHECKITEM("B");
    EXPECT_TRUE(tools[2]->isChecked());
}

// The flags add up from 1 for a virtual key, 4 for Shift, 8 for Control and 16 for Alt, so 29 = 1
// + 4 + 8 + 16 asks for all three modifiers. A key code without a Qt counterpart, as in the last
// row, gives an empty combination.
TEST(QtMenuBinding, AcceleratorKeys) {
    struct Row {
        Accelerator accelerator;
        QKeyCombination key;
    } rows[] = {
        {{9, 66, 0}, QKeyCombination(Qt::ControlModifier, Qt::Key_B)},
        {{1, 112, 0}, QKeyCombination(Qt::Key_F1)},
        {{9, 112, 0}, QKeyCombination(Qt::ControlModifier, Qt::Key_F1)},
        {{9, 46, 0}, QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)},
        {{29, 88, 0}, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_X)},
        {{1, 0x27, 0}, QKeyCombination(Qt::Key_Right)},
        {{5, '7', 0}, QKeyCombination(Qt::ShiftModifier, Qt::Key_7)},
        {{1, 0xFF, 0}, QKeyCombination()},
    };
    for (const auto& r : rows)
        EXPECT_EQ(qtKeyOf(r.accelerator), r.key) << r.accelerator.key << " " << int(r.accelerator.flags);
}

}  // namespace
