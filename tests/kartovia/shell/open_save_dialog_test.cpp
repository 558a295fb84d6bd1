// OPENSAVEDIALOG over scripted user dialogs: the flags of INIT and SETSTYLE, the request SHOW
// makes of them, single and multiple choices, cancel.

#include <gtest/gtest.h>

#include "kartovia/shell/open_save_dialog.h"
#include "platform/ui/userDialogs.h"

namespace {

using namespace kv::shell;
namespace ui = platform::ui;

// Each row builds a dialog, changes its style bits and runs it once. The flags are compared before
// and after SHOW, then the request that reached the scripted dialogs is compared field by field.
TEST(OpenSaveDialog, FlagsOfInitAndShow) {
    // These three bits are set in every row, for opening and saving alike.
    constexpr std::uint32_t base = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    struct Row {
        const char* name;
        // Just a logical false makes a save dialog. An empty value or the number 0.0 still opens,
        // so a caller cannot pass 0 to mean false.
        kv::Value open;
        // The set bits are applied before the clear bits. A zero in either column skips that
        // SETSTYLE call.
        std::uint32_t set;    // SETSTYLE on
        std::uint32_t clear;  // SETSTYLE off
        std::uint32_t flags;
        bool openDialog, confirmOverwrite, multiSelect;
    } rows[] = {
        {"no switch: open", kv::Value(), 0, 0, base | OFN_FILEMUSTEXIST, true, false, false},
        {"not logical: open", kv::Value(0.0), 0, 0, base | OFN_FILEMUSTEXIST, true, false, false},
        {"open with hidden read-only box", kv::Value(true), OFN_HIDEREADONLY, 0,
         base | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, true, false, false},
        {"save", kv::Value(false), 0, 0, base | OFN_HIDEREADONLY, false, false, false},
        {"save with overwrite question", kv::Value(false), OFN_OVERWRITEPROMPT, 0,
         base | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, false, true, false},
        {"save: overwrite cleared, help off", kv::Value(false), 0, OFN_OVERWRITEPROMPT | OFN_SHOWHELP,
         base | OFN_HIDEREADONLY, false, false, false},
        {"open several", kv::Value(true), OFN_ALLOWMULTISELECT, 0, base | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
         true, false, true},
        {"a save dialog never chooses several", kv::Value(false), OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT, 0,
         base | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT, false, true, false},
        {"open: overwrite question means nothing", kv::Value(true), OFN_OVERWRITEPROMPT, OFN_FILEMUSTEXIST,
         base | OFN_OVERWRITEPROMPT, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new script per row keeps the count of requests at one. It is declared before the scope
        // that installs it, so it outlives that scope.
        ui::ScriptedUserDialogs scripted;
        ui::ScopedUserDialogs scope(scripted);
        OPENSAVEDIALOG d(nullptr, "*.kna", r.open);
        if (r.set) d.SETSTYLE(r.set, true);
        if (r.clear) d.SETSTYLE(r.clear, false);
        EXPECT_EQ(d.flags(), r.flags);
        EXPECT_EQ(d.openDialog(), r.openDialog);
        // No answer has been queued, which counts as a cancel, yet the request is recorded all the
        // same.
        EXPECT_FALSE(d.SHOW());
        EXPECT_EQ(d.flags(), r.flags) << "SHOW keeps the flags";
        ASSERT_EQ(scripted.fileDialogs().size(), 1u);
        const auto& q = scripted.fileDialogs()[0];
        EXPECT_EQ(q.open, r.openDialog);
        // The bit alone is not enough: a dialog that opens files asks no overwrite question even
        // with OFN_OVERWRITEPROMPT set, and one that saves ignores OFN_ALLOWMULTISELECT in its
        // request. Both bits still stay in flags().
        EXPECT_EQ(q.confirmOverwrite, r.confirmOverwrite);
        EXPECT_EQ(q.multiSelect, r.multiSelect);
        EXPECT_EQ(q.initialName, "*.kna");
    }
}

TEST(OpenSaveDialog, TheRequestCarriesCaptionFiltersAndFolder) {
    ui::ScriptedUserDialogs scripted;
    ui::ScopedUserDialogs scope(scripted);
    OPENSAVEDIALOG d(nullptr, "*.kna", true);
    d.CAPTION("KARTOVIA -- Load settings");
    // The two lists run in parallel, one mask and one description per filter. A mask may hold
    // several patterns: "*.txt; *.csv" is split at the semicolon and the blank is dropped, giving
    // "*.txt" and "*.csv".
    d.SETFILTER({"*.kna", "*.txt; *.csv", "*.*"}, {"Settings (*.kna)", "Texts", "All files (*.*)"}, 2);
    d.INITIALDIRECTORY("/home/user/UserData/");
    // An answer has to be queued before SHOW asks for it. Its filter number counts from one, so 3
    // is the last of the three filters.
    scripted.answerFileDialog(ui::FileChoice{"/home/user/Sets/a.kna", 3});
    EXPECT_TRUE(d.SHOW());
    const auto& q = scripted.fileDialogs()[0];
    EXPECT_EQ(q.caption, "KARTOVIA -- Load settings");
    EXPECT_EQ(q.initialDirectory, "/home/user/UserData/");
    ASSERT_EQ(q.filters.size(), 3u);
    EXPECT_EQ(q.filters[0].description, "Settings (*.kna)");
    EXPECT_EQ(q.filters[0].patterns, (std::vector<std::string>{"*.kna"}));
    EXPECT_EQ(q.filters[1].patterns, (std::vector<std::string>{"*.txt", "*.csv"}));
    EXPECT_EQ(q.filters[2].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(q.filterIndex, 2);
    // The path and the filter number come from the answer, replacing the 2 that SETFILTER had
    // preset.
    EXPECT_EQ(d.FILENAME(), kv::Value("/home/user/Sets/a.kna"));
    EXPECT_EQ(d.FILTERINDEX(), 3);

    // A second run starts from the first one's choice.
    scripted.answerFileDialog(std::nullopt);
    // The cancelled run still sent the earlier path as its initial name, so the old choice is
    // cleared after the request is made and not before.
    EXPECT_FALSE(d.SHOW());
    EXPECT_EQ(scripted.fileDialogs()[1].initialName, "/home/user/Sets/a.kna");
    EXPECT_EQ(scripted.fileDialogs()[1].filterIndex, 3);
    // Cancelled: the empty string, the filter index of before.
    EXPECT_EQ(d.FILENAME(), kv::Value(""));
    EXPECT_TRUE(d.fileNames().empty());
    EXPECT_EQ(d.FILTERINDEX(), 3);
}

TEST(OpenSaveDialog, SeveralFilesAreAnArrayOneFileAString) {
    ui::ScriptedUserDialogs scripted;
    ui::ScopedUserDialogs scope(scripted);
    OPENSAVEDIALOG d(nullptr, "*.shp", true);
    // Without this bit the request would not ask for several files.
    d.SETSTYLE(OFN_ALLOWMULTISELECT, true);
    // The third member lists all chosen files, while the first holds a single path.
    scripted.answerFileDialog(ui::FileChoice{"/data/a.shp", 1, {"/data/a.shp", "/data/b.shp"}});
    ASSERT_TRUE(d.SHOW());
    // The type of FILENAME depends on the number of files: two give an array, one gives a string.
    // fileNames() is a list in both cases, so it suits callers who do not want to tell them apart.
    ASSERT_TRUE(d.FILENAME().isArray());
    EXPECT_EQ(d.fileNames(), (std::vector<std::string>{"/data/a.shp", "/data/b.shp"}));
    scripted.answerFileDialog(ui::FileChoice{"/data/c.shp", 1, {"/data/c.shp"}});
    ASSERT_TRUE(d.SHOW());
    EXPECT_EQ(d.FILENAME(), kv::Value("/data/c.shp")) << "one file stays a string";
    EXPECT_EQ(scripted.fileDialogs()[1].initialName, "") << "an array is no initial name";
    // This answer carries no list at all; the single path then becomes the one entry of
    // fileNames().
    scripted.answerFileDialog(ui::FileChoice{"/data/d.shp", 1});
    ASSERT_TRUE(d.SHOW());
    EXPECT_EQ(d.fileNames(), (std::vector<std::string>{"/data/d.shp"}));
}

}  // namespace
