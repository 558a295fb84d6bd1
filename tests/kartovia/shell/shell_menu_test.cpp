// The shell's menu without windows: the table of 65 rows, the start marks and the edit items'
// states of MENUINIT as one table over focus, clipboard, field values and coordinate types.

#include <gtest/gtest.h>

#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/shell_menu.h"
#include "shell_fakes.h"

namespace {

using namespace kv::shell;

// Builds the menu from SETMENUEITEMS() and checks it in three steps: the rows with their ids, the
// start marks that MENUEGRUNDEINSTELLUNG sets, and the states of the edit items. The rule for
// those states is checked first as the function editItemStates over a table of inputs, then
// through MENUINIT, which reads the main window and changes the menu. MenuRecorder is the menu's
// owner and logs the changes that reach it, so an exact comparison of its log also shows what was
// left alone. The last test sets the process-wide threeDMode flag and leaves it true.
TEST(ShellMenu, TheTableHasItsSixtyFiveRows) {
    const MenuTable table = SETMENUEITEMS();
    // Stops the test on a wrong size, since the loops below index the table up to 64.
    ASSERT_EQ(table.size(), 65u);
    MenuRecorder owner;
    MENUEXTRA menu(owner, table, 0);
    // Ids 24500 + row, separators -1; the popups at their bar positions.
    const std::vector<int> separators = {3, 7, 11, 15, 22, 26, 38, 42, 54, 57, 60, 64};
    // Rows count from 1, the vectors from 0. A separator uses up its number: row 2 has id 24502,
    // row 3 has -1 and row 4 goes on with 24504.
    for (int row = 1; row <= 65; ++row) {
        const bool separator = std::find(separators.begin(), separators.end(), row) != separators.end();
        EXPECT_EQ(menu.itemIds()[static_cast<std::size_t>(row - 1)], separator ? -1 : 24500 + row) << "row " << row;
        EXPECT_EQ(table[static_cast<std::size_t>(row - 1)].isSeparator(), separator) << "row " << row;
    }
    struct Popup {
        int row;
        const char* symbol;
        const char* title;
        int position;
    } popups[] = {{1, "MENUE1_1", "PROGRAMM", 0}, {17, "MENUE1_2", "BEARBEITEN", 1},
                  {30, "MENUE1_3", "FENSTER", 2}, {45, "MENUE1_4", "HILFE", 3}};
    // Counted over the whole table, so that the four popups listed above are shown to be the only
    // ones.
    int popupCount = 0;
    for (const auto& r : table) popupCount += r.isPopup() ? 1 : 0;
    EXPECT_EQ(popupCount, 4);
    for (const Popup& p : popups) {
        const MenuRow& r = table[static_cast<std::size_t>(p.row - 1)];
        EXPECT_TRUE(r.isPopup()) << p.symbol;
        EXPECT_EQ(r.symbol, p.symbol);
        // A popup row carries its title in the field where an item has the name of its handler.
        EXPECT_EQ(r.handler, p.title);
        EXPECT_EQ(r.barPosition, p.position);
    }
    // A sample of items by symbol, handler and id; the three marks of the table.
    struct Item {
        // The last number of a symbol is not the row: MENUE1_1_14 stands at row 10 (24510),
        // MENUE1_1_13 at row 14 (24514). An id therefore has to be looked up by symbol and cannot
        // be computed from it.
        const char* symbol;
        const char* handler;
        int id;
        bool checked;
    } items[] = {{"MENUE1_1_1", "PROSPRACHE", 24502, false},       {"MENUE1_1_14", "PROSPEICHERN", 24510, false},
                 {"MENUE1_1_13", "PRODATEINACHFRAGE", 24514, false}, {"MENUE1_2_10", "PROSET3DMODUS", 24523, true},
                 {"MENUE1_2_5", "PROAUTOBEZSYSTEM", 24524, true},    {"MENUE1_2_6", "PROBEREICHSGRENZEN", 24525, true},
                 {"MENUE1_2_9", "PROGOOGLEINFO", 24529, false},      {"MENUE1_3_7", "PROUSERKOORDSYSTEM", 24531, false},
                 {"MENUE1_3_10", "PRONTV2", 24537, false},           {"MENUE1_3_12", "FENFENSTERSCHLIESSEN", 24544, false},
                 {"MENUE1_4_18", "HILNTV2", 24553, false},           {"MENUE1_4_15", "HILREFERENZ1", 24563, false},
                 {"MENUE1_4_12", "HILURHEBERHINWEIS", 24565, false}};
    for (const Item& i : items) {
        EXPECT_EQ(menu.SUCHEITEM(i.symbol), i.id) << i.symbol;
        EXPECT_EQ(menu.handlerFor(i.id), i.handler) << i.symbol;
        EXPECT_EQ(menu.ISCHECKED(i.symbol), i.checked) << i.symbol;
        EXPECT_FALSE(menu.ISDISABLED(i.symbol)) << i.symbol;
    }
    // The accelerators: Ctrl+B, Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+Del, F1, Ctrl+F1.
    const std::vector<Accelerator> keys = {
        {FVIRTKEY | FCONTROL, 66, 24516}, {FVIRTKEY | FCONTROL, 88, 24518}, {FVIRTKEY | FCONTROL, 67, 24519},
        {FVIRTKEY | FCONTROL, 86, 24520}, {FVIRTKEY | FCONTROL, 46, 24521}, {FVIRTKEY, 112, 24558},
        {FVIRTKEY | FCONTROL, 112, 24559}};
    // Compared in order and with the flags, because key 112 occurs twice: alone it leads to 24558,
    // with FCONTROL to 24559.
    EXPECT_EQ(menu.accelerators(), keys);
    EXPECT_TRUE(menu.toolbar().empty());
}

TEST(ShellMenu, StartMarksFollowTheOptions) {
    MenuRecorder owner;
    MENUEXTRA menu(owner, SETMENUEITEMS(), 0);
    Config config;
    // Only this option is changed; the three marks expected below come from the defaults of
    // Config.
    config.fileQuestion = false;
    MENUEGRUNDEINSTELLUNG(menu, config);
    EXPECT_TRUE(menu.ISCHECKED("MENUE1_1_5"));
    EXPECT_TRUE(menu.ISCHECKED("MENUE1_1_8"));
    EXPECT_TRUE(menu.ISCHECKED("MENUE1_1_9"));
    EXPECT_FALSE(menu.ISCHECKED("MENUE1_1_13"));
    // There is no entry for 24514, the id of MENUE1_1_13: an item that the table leaves unmarked
    // is not touched when its option is off.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"check 24506 1", "check 24512 1", "check 24513 1"}));
}

TEST(ShellMenu, EditItemsFollowFocusClipboardAndFields) {
    using S = EditItemStates;
    const S allOn{true, true, true, true};
    // No value means a clipboard without text data, an empty string means data with nothing in it.
    // In a control that is no coordinate field the first turns paste off and the second leaves it
    // on.
    const std::optional<std::string> none, empty = std::string(), number = std::string("12.5"),
                                           blanks = std::string("   7 8"), capital = std::string("U32 400");
    struct Row {
        const char* name;
        std::optional<std::string> focus;
        bool threeD;
        std::optional<std::string> clipboard;
        const char* qx;
        const char* qy;
        const char* zx;
        const char* zy;
        // The coordinate types of source and target. With 0 a text beginning with a capital letter
        // is refused; the rows with 5 for the source and 1 for the target accept it.
        std::uint16_t typeQ, typeZ;
        // No value means that the items keep the state they have, which is not the same as all
        // four off.
        std::optional<S> expected;  // {cut, copy, paste, delete}
    } rows[] = {
        {"no focus: items stay", std::nullopt, false, number, "", "", "", "", 0, 0, std::nullopt},
        {"source X empty, number on the clipboard", "KOORDQX", false, number, "", "", "", "", 0, 0, S{false, false, true, false}},
        {"source Y negative, X empty", "KOORDQY", false, none, "", "-12.5", "", "", 0, 0, S{true, true, false, true}},
        {"source X, clipboard empty text", "KOORDQX", false, empty, "1", "2", "", "", 0, 0, S{true, true, false, true}},
        {"blanks before a digit are trimmed", "KOORDQX", false, blanks, "", "", "", "", 0, 0, S{false, false, true, false}},
        {"capital letter, numeric source", "KOORDQX", false, capital, "", "", "", "", 0, 0, S{false, false, false, false}},
        {"capital letter, alphanumeric source", "KOORDQY", false, capital, "", "", "", "", 5, 0, S{false, false, true, false}},
        {"target field: the source type decides the paste", "KOORDZX", false, capital, "", "", "", "", 0, 5,
         S{false, false, false, false}},
        {"target field, alphanumeric source", "KOORDZY", false, capital, "", "", "", "", 5, 0,
         S{false, false, true, false}},
        {"target values decide cut in a target field", "KOORDZX", false, number, "9", "9", "", "+3", 0, 0,
         S{true, true, true, true}},
        {"target text with a capital, numeric target", "KOORDZY", false, none, "", "", "U32", "", 0, 0,
         S{false, false, false, true}},
        {"target text with a capital, alphanumeric target", "KOORDZY", false, none, "", "", "U32", "", 0, 1,
         S{true, true, false, true}},
        {"source text begins with a point", "KOORDQX", false, none, ".5", "", "", "", 0, 0, S{true, true, false, true}},
        {"source text begins with a letter", "KOORDQX", false, number, "x1", "", "", "", 0, 0, S{false, false, true, true}},
        {"source height in 2D is any control", "ELLHGTQ", false, none, "", "", "", "", 0, 0, S{true, true, false, true}},
        {"source height in 3D is a source field", "ELLHGTQ", true, number, "", "", "", "", 0, 0,
         S{false, false, true, false}},
        {"target height in 2D is any control", "ELLHGTZ", false, empty, "", "", "", "", 0, 0, S{true, true, true, true}},
        {"target height in 3D is a target field", "ELLHGTZ", true, none, "", "", "4", "5", 0, 0, S{true, true, false, true}},
        {"another control, clipboard with data", "COMKONTQ", false, capital, "", "", "", "", 0, 0, allOn},
        {"another control, clipboard without data", "BUTBERECHNEN", true, none, "", "", "", "", 0, 0,
         S{true, true, false, true}},
        {"only 30 characters of the clipboard count", "KOORDQX", false, std::string(30, ' ') + "1", "", "", "", "", 0, 0,
         S{false, false, false, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuFocusFields f;
        f.focus = r.focus;
        f.KOORDQX = r.qx;
        f.KOORDQY = r.qy;
        f.KOORDZX = r.zx;
        f.KOORDZY = r.zy;
        f._NKOORDTYPQ = r.typeQ;
        f._NKOORDTYPZ = r.typeZ;
        // Both fields of a pair count, not just the focused one: with focus in KOORDZX and "+3" in
        // KOORDZY, cut is on. Delete needs some text, cut and copy also an acceptable first
        // character, so "x1" gives delete alone. In the last row the 30 blanks fill the 30
        // characters that count, the "1" is cut off and paste stays off.
        EXPECT_EQ(editItemStates(f, r.threeD, r.clipboard), r.expected);
    }
}

// The main window as MENUINIT reads it.
struct FocusWindow : FakeShellMainWindow {
    MenuFocusFields fields;
    MenuFocusFields menuFocusFields() const override { return fields; }
    // Changes a field on purpose: the new text shows in the result only if MENUINIT reads the
    // fields again after this call.
    void refocusForMenu() override {
        log.push_back("refocus");
        // The refocus takes over the text typed so far.
        fields.KOORDQX = "4711";
    }
};

TEST(ShellMenu, MenuInitRefocusesThenSetsTheEditItems) {
    MenuRecorder owner;
    MENUEXTRA menu(owner, SETMENUEITEMS(), 0);
    FocusWindow main;
    kv::shell::programFlags().threeDMode = false;

    // No main window, then no focused control: nothing changes.
    MENUINIT(menu, nullptr, std::string("1"));
    MENUINIT(menu, &main, std::string("1"));
    // The focus is looked at before the refocus, so without a focused control not even that call
    // is made.
    EXPECT_TRUE(main.log.empty());
    EXPECT_TRUE(owner.log.empty());

    main.fields.focus = "KOORDQX";
    MENUINIT(menu, &main, std::string("abc"));
    EXPECT_EQ(main.log, (std::vector<std::string>{"refocus"}));
    // The refocused text counts: cut, copy and delete on; the clipboard's "abc" is no coordinate.
    EXPECT_TRUE(menu.ISDISABLED("MENUE1_2_3"));
    EXPECT_FALSE(menu.ISDISABLED("MENUE1_2_1"));
    EXPECT_FALSE(menu.ISDISABLED("MENUE1_2_2"));
    EXPECT_FALSE(menu.ISDISABLED("MENUE1_2_4"));
    // One entry only: cut, copy and delete were enabled already, and setting the same state again
    // does not reach the owner.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enable 24520 0"}));

    main.fields.focus = "COMKONTQ";
    MENUINIT(menu, &main, std::nullopt);
    // The call before, without clipboard data, keeps paste off; this one has data, though empty,
    // and turns it on, because COMKONTQ is no coordinate field.
    MENUINIT(menu, &main, std::string());
    EXPECT_FALSE(menu.ISDISABLED("MENUE1_2_3"));
    kv::shell::programFlags().threeDMode = true;
}

}  // namespace
