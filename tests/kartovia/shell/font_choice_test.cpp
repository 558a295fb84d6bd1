// The font choice: its records from a font text or a face name and style, the dialog it asks
// for, the chosen font as values, as a drawing font and as a font text that starts a new choice.
#include <gtest/gtest.h>

#include "kartovia/shell/font_choice.h"
#include "platform/ui/fonts.h"
#include "platform/ui/layout.h"
#include "platform/ui/userDialogs.h"

namespace {

namespace ui = platform::ui;
using kv::shell::DLGFONTSEL;

TEST(FontChoice, Defaults) {
    DLGFONTSEL f(nullptr);
    EXPECT_EQ(f.logPixelsY(), ui::screenDpi());
    const auto& lf = f.fontRecord();
    EXPECT_EQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf.lfHeight, -ui::mulDiv(12, ui::screenDpi(), 72));
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_FALSE(lf.lfItalic);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfCharSet, 1);
    const auto& cf = f.dialogRecord();
    EXPECT_EQ(cf.lStructSize, 60u);
    EXPECT_EQ(cf.Flags, 0x2441u);
    EXPECT_EQ(cf.nSizeMin, 4);
    EXPECT_EQ(cf.nSizeMax, 16);
    EXPECT_EQ(cf.lpLogFont, &f.fontRecord());
    EXPECT_EQ(DLGFONTSEL(nullptr, "").fontRecord().lfFaceName, "Times New Roman");
    EXPECT_FALSE(f.result());
}

TEST(FontChoice, Styles) {
    struct Row {
        std::optional<int> style;
        int weight;
        bool italic;
    } rows[] = {{std::nullopt, 400, false}, {0, 400, false}, {1, 300, false}, {2, 700, false},
                {10, 400, true},            {11, 300, true},  {12, 700, true},  {15, 400, true}};
    for (const Row& r : rows) {
        DLGFONTSEL f(nullptr, "Arial", r.style);
        EXPECT_EQ(f.fontRecord().lfWeight, r.weight) << r.style.value_or(-1);
        EXPECT_EQ(f.fontRecord().lfItalic, r.italic) << r.style.value_or(-1);
    }
    // A face longer than the record holds.
    EXPECT_EQ(DLGFONTSEL(nullptr, std::string(40, 'F')).fontRecord().lfFaceName, std::string(31, 'F'));
}

TEST(FontChoice, ChosenFontRoundTripsThroughItsText) {
    ui::ScriptedUserDialogs dialogs;
    ui::ScopedUserDialogs scoped(dialogs);
    DLGFONTSEL f(nullptr, "Courier New", 12);
    f.TRUETYPEFONTS().TRUETYPEFONTS();
    EXPECT_EQ(f.dialogRecord().Flags, 0x42441u);
    dialogs.answerFontDialog(ui::FontChoice{"DejaVu Sans", 10, 700, true});
    ASSERT_TRUE(f.SHOW());
    const ui::FontDialogRequest& asked = dialogs.fontDialogs().back();
    EXPECT_EQ(asked.initial, (ui::FontChoice{"Courier New", 12, 700, true}));
    EXPECT_TRUE(asked.scalableOnly);
    EXPECT_EQ(asked.minPoints, 4);
    EXPECT_EQ(asked.maxPoints, 16);

    const int height = -ui::mulDiv(10, ui::screenDpi(), 72);
    EXPECT_EQ(f.HEIGHT(), height);
    EXPECT_EQ(f.WIDTH(), 0);
    EXPECT_EQ(f.WEIGHT(), 700);
    EXPECT_TRUE(f.ITALIC());
    EXPECT_EQ(f.FONTNAME(), "DejaVu Sans");
    char expected[64];
    std::snprintf(expected, sizeof expected, "0700-%03d0000TDejaVu Sans", -height);
    EXPECT_EQ(f.FONTTOSTRING(), expected) << "a negative height as a sign and three digits";
    const auto font = f.FONT();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->height, height);
    EXPECT_EQ(font->weight, platform::gdi::FW_BOLD);
    EXPECT_TRUE(font->italic);
    EXPECT_EQ(font->faceName, "DejaVu Sans");

    // A new choice from that text starts at the same font.
    DLGFONTSEL again(nullptr, f.FONTTOSTRING());
    EXPECT_EQ(again.fontRecord().lfHeight, height);
    EXPECT_EQ(again.fontRecord().lfWidth, 0);
    EXPECT_EQ(again.fontRecord().lfWeight, 700);
    EXPECT_TRUE(again.fontRecord().lfItalic);
    EXPECT_EQ(again.fontRecord().lfFaceName, "DejaVu Sans");
    again.SHOW();
    EXPECT_EQ(dialogs.fontDialogs().back().initial, (ui::FontChoice{"DejaVu Sans", 10, 700, true}));
    EXPECT_FALSE(dialogs.fontDialogs().back().scalableOnly);

    // A light font.
    DLGFONTSEL light(nullptr, "025000120008FThin Face");
    EXPECT_EQ(light.fontRecord().lfHeight, 12);
    EXPECT_EQ(light.fontRecord().lfWidth, 8);
    dialogs.answerFontDialog(ui::FontChoice{"Thin Face  ", 9, 250, false});
    ASSERT_TRUE(light.SHOW());
    EXPECT_EQ(light.FONT()->weight, platform::gdi::FW_LIGHT);
    EXPECT_EQ(light.FONTTOSTRING().substr(12), "FThin Face") << "trailing blanks dropped";
}

TEST(FontChoice, CancelledGivesEmptyValues) {
    ui::ScriptedUserDialogs dialogs;
    ui::ScopedUserDialogs scoped(dialogs);
    DLGFONTSEL f(nullptr, "Arial");
    dialogs.answerFontDialog(std::nullopt);
    EXPECT_FALSE(f.SHOW());
    EXPECT_FALSE(f.ITALIC());
    EXPECT_EQ(f.WEIGHT(), 0);
    EXPECT_EQ(f.HEIGHT(), 0);
    EXPECT_EQ(f.WIDTH(), 0);
    EXPECT_EQ(f.FONTNAME(), "");
    EXPECT_FALSE(f.FONT());
    EXPECT_EQ(f.FONTTOSTRING(), "");
    EXPECT_EQ(f.fontRecord().lfFaceName, "Arial") << "the record keeps its start";
}

}  // namespace
