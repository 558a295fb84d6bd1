/*
 * Checks how MENUEXTRA turns a table of menu rows into calls on a MenuBinding. Each test hands the
 * menu a Recorder, which writes most calls as short strings into a log and keeps the accelerator
 * and toolbar lists as values. Building the menu already fills the log, so tests that look at a
 * later call clear it first and then compare the exact strings that follow. The expected command
 * ids follow from the row order in the table, so a change to a shared table shifts the numbers in
 * several tests.
 */
#include <gtest/gtest.h>

#include "kartovia/shell/menu_builder.h"

namespace {

using namespace kv::shell;
using Log = std::vector<std::string>;

// Records what the builder asks of the platform.
struct Recorder : MenuBinding {
    // Calls in the order they arrive. The tests compare whole logs, so order and exact wording
    // both matter, and an extra call fails them as surely as a missing one.
    Log log;
    // Kept as the last list received, not logged, so the expected logs hold no line for
    // accelerators or the toolbar.
    std::vector<Accelerator> accelerators;
    std::vector<ToolbarEntry> toolbar;
    std::string bitmap;
    void appendPopup(int id, const std::string& title, int pos) override {
        log.push_back("popup " + std::to_string(id) + " " + title + " " + std::to_string(pos));
    }
    void appendItem(int id, const std::string& handler) override {
        log.push_back("item " + std::to_string(id) + " " + handler);
    }
    void appendSeparator() override { log.push_back("separator"); }
    void setLabel(int id, const std::string& caption, const std::string& description) override {
        log.push_back("label " + std::to_string(id) + " " + caption + "|" + description);
    }
    void checkItem(int id, bool checked) override {
        log.push_back((checked ? "check " : "uncheck ") + std::to_string(id));
    }
    void enableItem(int id, bool enabled) override {
        log.push_back((enabled ? "enable " : "disable ") + std::to_string(id));
    }
    void setAccelerators(const std::vector<Accelerator>& a) override { accelerators = a; }
    void setAutoUpdate(int interval) override { log.push_back("autoupdate " + std::to_string(interval)); }
    void attach() override { log.push_back("attach"); }
    void setToolbar(const std::vector<ToolbarEntry>& entries, const std::string& name) override {
        toolbar = entries;
        bitmap = name;
    }
    void toolbarClick(int id, bool pressed) override {
        log.push_back((pressed ? "click " : "unclick ") + std::to_string(id));
    }
    // The prefix sets toolbar calls apart from menu calls for the same id: disabling a row that
    // has a button must yield both "disable" and "tb-disable".
    void toolbarEnable(int id, bool enabled) override {
        log.push_back((enabled ? "tb-enable " : "tb-disable ") + std::to_string(id));
    }
    void destroy() override { log.push_back("destroy"); }
};

// The first popups of the shell's menu, in its row forms.
MenuTable shellStart() {
    // Row order matters here: the separator at index 2 takes up a place, and language entries are
    // matched to these rows by position. Inserting a row moves the ids of all rows after it.
    return {MenuRow::popup("MENUE1_1", "PROGRAMM", 0),
            MenuRow::item("MENUE1_1_1", "PROSPRACHE"),
            MenuRow::separator(),
            MenuRow::item("MENUE1_1_8", "PROBEGRUESSUNG"),
            MenuRow::item("MENUE1_1_10", "PROBEENDEN", false, false, 66, FCONTROL),
            MenuRow::popup("MENUE1_2", "BEARBEITEN", 1),
            MenuRow::item("MENUE1_2_4", "BEARBLOESCHEN", false, false, 46, FCONTROL),
            MenuRow::item("MENUE1_2_10", "PROSET3DMODUS", true),
            MenuRow::popup("MENUE1_4", "HILFE", 2),
            MenuRow::item("MENUE1_4_5", "HILHANDBUCHINDEX", false, false, 112)};
}

TEST(MenuBuilder, BuildsIdsSeparatorsAndAccelerators) {
    Recorder r;
    MENUEXTRA menu(r, shellStart(), 0);
    // An id is 24501 plus the row index. The separator reports -1 but still uses up its number, so
    // 24503 is skipped and the fourth row gets 24504.
    EXPECT_EQ(menu.itemIds(), (std::vector<int>{24501, 24502, -1, 24504, 24505, 24506, 24507, 24508, 24509, 24510}));
    EXPECT_EQ(r.log, (Log{"popup 24501 PROGRAMM 0", "item 24502 PROSPRACHE", "separator",
                          "item 24504 PROBEGRUESSUNG", "item 24505 PROBEENDEN", "popup 24506 BEARBEITEN 1",
                          "item 24507 BEARBLOESCHEN", "item 24508 PROSET3DMODUS", "popup 24509 HILFE 2",
                          "item 24510 HILHANDBUCHINDEX", "attach"}));
    // The separator in its full form.
    const MenuRow& sep = menu.items()[2];
    EXPECT_TRUE(sep.isSeparator());
    EXPECT_EQ(sep.handler, "DUMMY");
    EXPECT_FALSE(sep.checked || sep.disabled || sep.key || sep.modifier || sep.toolbar);
    // The first number holds the Win32 accelerator flags: FVIRTKEY (1) is set on all three, and
    // FCONTROL (8) makes it 9. The last row has a key but no modifier, hence plain 1. Rows without
    // a key add no entry.
    EXPECT_EQ(r.accelerators, (std::vector<Accelerator>{{9, 66, 24505}, {9, 46, 24507}, {1, 112, 24510}}));
    EXPECT_EQ(menu.accelerators(), r.accelerators);
    EXPECT_TRUE(menu.toolbar().empty());  // no row names a button: no toolbar
    EXPECT_EQ(menu.SUCHEITEM("MENUE1_1_10"), 24505);
    EXPECT_EQ(menu.SUCHEITEM("MENUE1_2"), 24506);
    // An unknown or empty name gives -1, the same value the separator has in itemIds, so -1 must
    // not be taken for a usable command id.
    EXPECT_EQ(menu.SUCHEITEM("NOPE"), -1);
    EXPECT_EQ(menu.SUCHEITEM(""), -1);
    EXPECT_EQ(menu.handlerFor(24505), "PROBEENDEN");
    EXPECT_EQ(menu.handlerFor(24501), "");
    // The separator carries the handler "DUMMY" and the id -1, yet looking up -1 gives no handler,
    // just as a popup's id gives none.
    EXPECT_EQ(menu.handlerFor(-1), "");
}

TEST(MenuBuilder, MarksChangeOnlyWhenTheStateDiffers) {
    Recorder r;
    MENUEXTRA menu(r, shellStart(), 0);
    r.log.clear();
    // The steps share one menu and run in order, each starting from the state the one before left.
    // Repeating a call, as the second step does, must reach the platform with nothing.
    struct Step {
        std::function<void()> act;
        Log calls;
        bool checked, disabled;  // of MENUE1_1_8 afterwards
    } steps[] = {
        {[&] { menu.CHECKITEM("MENUE1_1_8"); }, {"check 24504"}, true, false},
        {[&] { menu.CHECKITEM("MENUE1_1_8"); }, {}, true, false},
        {[&] { menu.UNCHECKITEM("MENUE1_1_8"); }, {"uncheck 24504"}, false, false},
        {[&] { menu.UNCHECKITEM("MENUE1_1_8"); }, {}, false, false},
        {[&] { menu.DISABLEITEM("MENUE1_1_8"); }, {"disable 24504"}, false, true},
        {[&] { menu.DISABLEITEM("MENUE1_1_8"); }, {}, false, true},
        {[&] { menu.ENABLEITEM("MENUE1_1_8"); }, {"enable 24504"}, false, false},
        {[&] { menu.CHECKITEM("UNKNOWN"); }, {}, false, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act();
        EXPECT_EQ(r.log, steps[i].calls) << "step " << i;
        EXPECT_EQ(menu.ISCHECKED("MENUE1_1_8"), steps[i].checked) << "step " << i;
        EXPECT_EQ(menu.ISDISABLED("MENUE1_1_8"), steps[i].disabled) << "step " << i;
        // Without this the next step would also see the calls of this one.
        r.log.clear();
    }
    EXPECT_TRUE(menu.ISCHECKED("MENUE1_2_10"));  // checked in the table
    EXPECT_FALSE(menu.ISCHECKED("UNKNOWN"));
    EXPECT_FALSE(menu.ISDISABLED("UNKNOWN"));

    menu.DISABLEITEM("MENUE1_1_1");
    // Drops the "disable 24502" just caused, so that the list below shows the bulk call alone.
    r.log.clear();
    menu.DISABLEALLITEMS();
    // 24502 is missing because it is already disabled, and the separator has no id to disable.
    // Popups are included.
    EXPECT_EQ(r.log, (Log{"disable 24501", "disable 24504", "disable 24505", "disable 24506",
                          "disable 24507", "disable 24508", "disable 24509", "disable 24510"}));
    r.log.clear();
    menu.ENABLEALLITEMS();
    // Ten rows less the separator. The row disabled singly beforehand is enabled again too; its
    // earlier state is not remembered.
    EXPECT_EQ(r.log.size(), 9u);
    EXPECT_FALSE(menu.ISDISABLED("MENUE1_1_1"));
}

TEST(MenuBuilder, LanguageSwitchKeepsTheMarks) {
    Recorder r;
    MENUEXTRA menu(r, shellStart(), 0);
    menu.CHECKITEM("MENUE1_1_8");
    menu.DISABLEITEM("MENUE1_1_10");
    r.log.clear();
    // Entries belong to rows by position, so the empty third one stands for the separator. Leaving
    // it out would put "Begrüßung" on the separator's place and shift all later texts.
    MenuLanguageTable german = {{"&Programm", "Optionen"}, {"&Sprache...", "Sprache wählen"}, {}, {"Begrüßung"},
                                {"-"}, {"&Bearbeiten", "Bearbeiten"}, {"&Löschen", "Leeren"},
                                {"&3D", "3D"}, {"&Hilfe", "Hilfe"}};  // one entry short
    menu.SPRACHEARRAY(german);
    // Marks are sent again right after the label of their row: 24504 was checked and 24505
    // disabled above, while 24508 is checked by the table itself. The last row has no entry and
    // gets an empty label. The closing attach follows once all labels are set.
    EXPECT_EQ(r.log, (Log{"label 24501 &Programm|Optionen", "label 24502 &Sprache...|Sprache wählen",
                          "label 24504 Begrüßung|", "check 24504", "label 24505 -|", "disable 24505",
                          "label 24506 &Bearbeiten|Bearbeiten", "label 24507 &Löschen|Leeren",
                          "label 24508 &3D|3D", "check 24508", "label 24509 &Hilfe|Hilfe",
                          "label 24510 |", "attach"}));
    EXPECT_TRUE(menu.ISCHECKED("MENUE1_1_8"));
    EXPECT_TRUE(menu.ISDISABLED("MENUE1_1_10"));
    ASSERT_EQ(menu.languageTables().size(), 1u);

    r.log.clear();
    // Unlike at construction, where a number out of range falls back to the first table, here it
    // changes nothing. 0 likewise leaves the texts as they are and does not attach again.
    menu.SPRACHE(2);  // no such table
    menu.SPRACHE(0);
    EXPECT_TRUE(r.log.empty());
}

TEST(MenuBuilder, LanguageTablesAtInit) {
    MenuLanguageTable a = {{"A"}, {"a1", "first"}};
    MenuLanguageTable b = {{"B"}, {"b1"}};
    MenuTable table = {MenuRow::popup("P", "POP", 0), MenuRow::item("I", "ITEM")};
    // The number counts tables from 1, so 2 picks b. The kept count shows that the list is cut at
    // the first empty table: {a, {}, b} leaves one.
    struct Row {
        int number;
        std::vector<MenuLanguageTable> tables;
        std::size_t kept;
        Log labels;
    } rows[] = {
        {2, {a, b}, 2, {"label 24501 B|", "label 24502 b1|", "attach"}},
        {5, {a, b}, 2, {"label 24501 A|", "label 24502 a1|first", "attach"}},   // out of range: 1
        {-1, {a, b}, 2, {"label 24501 A|", "label 24502 a1|first", "attach"}},
        {1, {a, {}, b}, 1, {"label 24501 A|", "label 24502 a1|first", "attach"}},  // an empty one ends the list
        {0, {a}, 1, {"attach"}},                                                 // 0: no texts
        {1, {}, 0, {"attach"}},                                                  // no table: attached all the same
    };
    for (const auto& r : rows) {
        Recorder rec;
        MENUEXTRA menu(rec, table, r.number, r.tables);
        // Skips the popup and item calls, one for each of the two rows in the table. A further row
        // there would need a larger offset.
        Log labels(rec.log.begin() + 2, rec.log.end());
        EXPECT_EQ(labels, r.labels) << r.number;
        EXPECT_EQ(menu.languageTables().size(), r.kept) << r.number;
    }
}

TEST(MenuBuilder, ToolbarAndAcceleratorLimit) {
    MenuTable table = {MenuRow::popup("P1", "ONE", 0),
                       MenuRow::item("A", "HA", false, false, std::nullopt, std::nullopt, 7),
                       MenuRow::item("B", "HB", false, false, std::nullopt, std::nullopt, -3),
                       MenuRow::popup("P2", "TWO", 1),
                       MenuRow::item("C", "HC"),
                       MenuRow::item("D", "HD", false, false, std::nullopt, std::nullopt, -1),
                       MenuRow::item("E", "HE", false, false, std::nullopt, std::nullopt, 2)};
    Recorder r;
    MENUEXTRA menu(r, table, 0, {}, 500, std::string("bmpTools"));
    // A positive button number stays as it is: 7 gives a predefined button. A negative one gives a
    // custom button with the sign dropped as image: -3 becomes image 3. Custom buttons are
    // numbered in row order, 133 then 134, whatever their image. The separator falls where the
    // second popup starts, and the row without a number gets no button.
    EXPECT_EQ(r.toolbar, (std::vector<ToolbarEntry>{{ToolbarEntry::Kind::Predefined, 7, 24502, 0},
                                                    {ToolbarEntry::Kind::Custom, 133, 24503, 3},
                                                    {ToolbarEntry::Kind::Separator, 0, -1, 0},
                                                    {ToolbarEntry::Kind::Custom, 134, 24506, 1},
                                                    {ToolbarEntry::Kind::Predefined, 2, 24507, 0}}));
    EXPECT_EQ(r.bitmap, "bmpTools");
    // Searched for, as its place among the other calls is not tested here.
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "autoupdate 500"), r.log.end());
    r.log.clear();
    menu.CHECKITEM("A");
    menu.DISABLEITEM("D");
    menu.CHECKITEM("C");
    // A and D have buttons, so their state goes to the menu first and then to the toolbar. C has
    // none and causes the menu call alone.
    EXPECT_EQ(r.log, (Log{"check 24502", "click 24502", "disable 24506", "tb-disable 24506", "check 24505"}));

    // Without a bitmap the custom buttons are dropped.
    Recorder plain;
    MENUEXTRA noBitmap(plain, table);
    EXPECT_EQ(plain.toolbar, (std::vector<ToolbarEntry>{{ToolbarEntry::Kind::Predefined, 7, 24502, 0},
                                                        {ToolbarEntry::Kind::Separator, 0, -1, 0},
                                                        {ToolbarEntry::Kind::Predefined, 2, 24507, 0}}));
    // Index 2 is row B, whose -3 is removed from the stored row as well, not just left out of the
    // toolbar.
    EXPECT_FALSE(noBitmap.items()[2].toolbar.has_value());

    // At most 20 accelerators.
    MenuTable keys = {MenuRow::popup("P", "POP", 0)};
    // Gives 25 rows with the keys 'A' to 'Y', every second one with FSHIFT, which is more than the
    // limit and mixes both flag forms.
    for (int i = 0; i < 25; ++i)
        keys.push_back(MenuRow::item("K" + std::to_string(i), "H", false, false, 'A' + i, i % 2 ? FSHIFT : std::optional<int>()));
    Recorder k;
    MENUEXTRA many(k, keys);
    // Stops the test on a wrong size, since the lines below index up to 19.
    ASSERT_EQ(k.accelerators.size(), 20u);
    EXPECT_EQ(k.accelerators[0], (Accelerator{1, 'A', 24502}));
    EXPECT_EQ(k.accelerators[1], (Accelerator{5, 'B', 24503}));
    // The first 20 rows win: 'A' + 19 is 'T', so 'U' to 'Y' get no accelerator.
    EXPECT_EQ(k.accelerators[19].key, 'T');

    k.log.clear();
    many.DESTROY();
    EXPECT_EQ(k.log, (Log{"destroy"}));
    EXPECT_TRUE(many.items().empty());
    many.CHECKITEM("K1");  // nothing left to mark
    // Still just the "destroy" entry: the rows are gone, so the name is not found and no call goes
    // out.
    EXPECT_EQ(k.log.size(), 1u);
}

}  // namespace
