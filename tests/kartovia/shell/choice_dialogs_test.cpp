// The language and unit choice models and TEXTBOX2, with scripted message boxes.

#include <gtest/gtest.h>

#include "kartovia/shell/choice_dialogs.h"
#include "kartovia/shell/textbox2.h"
#include "platform/sound/sound.h"
#include "platform/ui/userDialogs.h"
#include "shell_test_support.h"

namespace {

using namespace kv::shell;
namespace ui = platform::ui;
using shelltest::TempDir;
using shelltest::writeFile;

// Language files in a folder: English and German display correctly, "xyz" is of a code page this
// system does not know and asks first.
struct Languages {
    TempDir dir;
    std::unique_ptr<Localisation> loc;
    Languages() {
        const std::string texts =
            "[DLGSPRACHE_STRING]\r\nSTRING_001=%1\r\nSTRING_002=%2\r\nSTRING_003=Shown in English too.\r\n";
        auto file = [&](const std::string& name, const std::string& head, const char* caption, const char* warning) {
            std::string t = texts;
            t.replace(t.find("%1"), 2, caption);
            t.replace(t.find("%2"), 2, warning);
            writeFile(dir / name, shelltest::encode("[LANGUAGE]\r\n" + head + t, "CP1252"));
        };
        file("kvx_eng.lng", "LANG_TEXT=English\r\nLANG_CODEPAGE_FILE=1252\r\nLANG_CODEPAGE_COMP=1252\r\n",
             "Language", "It may look wrong.");
        file("kvx_ger.lng", "LANG_TEXT=Deutsch\r\nLANG_CODEPAGE_FILE=1252\r\nLANG_CODEPAGE_COMP=1252\r\n",
             "Sprache", "Sie sieht vielleicht falsch aus.");
        writeFile(dir / "kvx_xyz.lng", "[LANGUAGE]\r\nLANG_TEXT=Xyz\r\nLANG_CODEPAGE_FILE=99999\r\n");
        loc = std::make_unique<Localisation>(LanguageTable::SPRACHENLADEN(dir.path()));
    }
};

int rowOf(const DLGCHOOSE& d, const std::string& value) {
    for (std::size_t i = 0; i < d.entries().size(); ++i)
        if (d.entries()[i].value == value) return static_cast<int>(i) + 1;
    return 0;
}

TEST(LanguageDialog, ChoicesWarningsAndResults) {
    platform::BeepHandler previous = platform::setBeepHandler([](unsigned) { return true; });
    Languages l;
    ASSERT_EQ(l.loc->table().rows().size(), 3u);
    ASSERT_TRUE(l.loc->table().rows()[2].warning);
    struct Row {
        const char* name;
        const char* current;
        const char* chosen;
        std::vector<int> answers;
        bool doubleClick;
        int result;
        std::optional<std::string> question;
    } rows[] = {
        {"the current language: no question", "eng", "eng", {}, false, 0, std::nullopt},
        {"another language without warning", "eng", "ger", {}, false, 1, std::nullopt},
        {"double click is the button", "ger", "eng", {}, true, 1, std::nullopt},
        {"warning, English current, Yes", "eng", "xyz", {ui::IDYES}, false, 1, "It may look wrong."},
        {"warning, German current, No", "ger", "xyz", {ui::IDNO}, false, 0,
         "Sie sieht vielleicht falsch aus.\n\nShown in English too."},
        {"warning, German current, Yes by double click", "ger", "xyz", {ui::IDYES}, true, 1,
         "Sie sieht vielleicht falsch aus.\n\nShown in English too."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        l.loc->setLanguage(r.current);
        ui::ScriptedUserDialogs boxes;
        ui::ScopedUserDialogs scope(boxes);
        for (int a : r.answers) boxes.answerMessageBox(a);
        DLGSPRACHE d(nullptr, *l.loc);
        EXPECT_EQ(d.entries(), (std::vector<ChoiceEntry>{{"English", "eng"}, {"Deutsch", "ger"}, {"Xyz", "xyz"}}));
        EXPECT_EQ(d.selected(), rowOf(d, r.current)) << "the current language is selected";
        EXPECT_EQ(d._NAKTUELL, rowOf(d, r.current));
        EXPECT_EQ(d.caption(), std::string(r.current) == "ger" ? "Sprache" : "Language");
        d.select(rowOf(d, r.chosen));
        if (r.doubleClick) d.doubleClicked();
        else d.CHOOSEWEITER();
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.RESULT(), r.result);
        EXPECT_EQ(d.CSPRACHE(), r.chosen);
        if (!r.question) {
            EXPECT_TRUE(boxes.messageBoxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.messageBoxes().size(), 1u);
        EXPECT_EQ(boxes.messageBoxes()[0].text, *r.question);
        EXPECT_EQ(boxes.messageBoxes()[0].type, 36u);
        EXPECT_EQ(boxes.messageBoxes()[0].caption, d.caption());
    }
    platform::setBeepHandler(previous);
}

TEST(LanguageDialog, PlaceholderCancelCloseAndHelp) {
    TempDir empty;
    Localisation none(LanguageTable::SPRACHENLADEN(empty.path()));
    none.chooseStartLanguage("");
    EXPECT_EQ(none.language(), "???");
    ScriptedShellDialogs shell;
    ScopedShellDialogs scoped(shell);
    {
        DLGSPRACHE d(nullptr, none);
        EXPECT_EQ(d.entries(), (std::vector<ChoiceEntry>{{"No language files found", "???"}}));
        d.CHOOSEHILFE();
        EXPECT_FALSE(d.ended());
        d.CHOOSEWEITER();
        EXPECT_EQ(d.RESULT(), 0) << "the placeholder is the current row";
    }
    Languages l;
    l.loc->setLanguage("eng");
    for (int way = 0; way < 3; ++way) {
        DLGSPRACHE d(nullptr, *l.loc);
        d.select(rowOf(d, "ger"));
        if (way == 0) d.CHOOSEABBRECHEN();
        if (way == 1) d.CLOSE();
        if (way == 2) {
            d.select(0);
            d.CHOOSEWEITER();
        }
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.RESULT(), 0);
    }
    EXPECT_EQ(shell.helpKeywords(), (std::vector<std::string>{"a_spracheauswahl"}));
}

TEST(UnitDialog, LinesOfBothSidesAndTheChosenFactor) {
    Localisation languages(LanguageTable::SPRACHENLADEN(shelltest::resources()));
    languages.setLanguage("eng");
    DLGEINHEIT source(nullptr, "Quell", languages), target(nullptr, "Ziel", languages);
    ASSERT_EQ(source.entries().size(), 12u);
    EXPECT_EQ(source.caption(), "Choose the unit");
    EXPECT_EQ(source.selected(), 1);
    EXPECT_EQ(source.entries()[1].text, "0.30480000 metre = 1 international foot (0.3048 m)");
    EXPECT_EQ(target.entries()[1].text, "3.28083990 international foot (0.3048 m) = 1 metre");
    struct Row {
        const DLGEINHEIT* dialog;
        int row;
        const char* line;  // how the line begins
        const char* factor;
    } rows[] = {
        {&source, 1, "1.00000000 ", "1.0"},         {&target, 1, "1.00000000 ", "1.0"},
        {&source, 2, "0.30480000 ", "0.3048"},      {&target, 2, "3.28083990 ", "3.2808399"},
        {&source, 5, "0.30480061 ", "0.30480061"},  {&target, 5, "3.28083333 ", "3.28083333"},
        {&source, 9, "1852.0000000 ", "1852.0"},    {&target, 9, "0.00053996 ", "0.00053996"},
        {&source, 10, "1609.3440000 ", "1609.344"}, {&source, 12, "0.91439853 ", "0.91439853"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.row) + (r.dialog == &source ? " source" : " target"));
        auto& d = const_cast<DLGEINHEIT&>(*r.dialog);
        d.select(r.row);
        EXPECT_EQ(d.entries()[static_cast<std::size_t>(r.row - 1)].text.rfind(r.line, 0), 0u)
            << d.entries()[static_cast<std::size_t>(r.row - 1)].text;
        EXPECT_EQ(d.CEINHEIT(), r.factor);
    }
    // Double click and Übernehmen give 1, Abbrechen and the close box 0.
    for (int way = 0; way < 4; ++way) {
        DLGEINHEIT d(nullptr, "Ziel", languages);
        d.select(3);
        if (way == 0) d.CHOOSEWEITER();
        if (way == 1) d.doubleClicked();
        if (way == 2) d.CHOOSEABBRECHEN();
        if (way == 3) d.CLOSE();
        EXPECT_EQ(d.RESULT(), way < 2 ? 1 : 0) << way;
    }
}

TEST(UnitDialog, AMissingUnitNameShowsADash) {
    TempDir dir;
    writeFile(dir / "kvx_eng.lng",
              "[LANGUAGE]\r\nLANG_TEXT=English\r\n[DLGEINHEIT_STRING]\r\nSTRING_001=Unit\r\nSTRING_002=m\r\n"
              "[DLGEINHEIT_UNIT]\r\nSTRING_001=m\r\nSTRING_002=ft\r\n");
    Localisation languages(LanguageTable::SPRACHENLADEN(dir.path()));
    languages.setLanguage("eng");
    DLGEINHEIT d(nullptr, "Q", languages);
    EXPECT_EQ(d.entries()[1].text, "0.30480000 m = 1 ft");
    EXPECT_EQ(d.entries()[2].text, "0.91440000 m = 1 -");
}

TEST(TextBox2, YesNoAndTheThirdButton) {
    ui::ScriptedUserDialogs boxes;
    ui::ScopedUserDialogs scope(boxes);
    boxes.answerMessageBox(ui::IDCANCEL);
    TEXTBOX2 box(nullptr, "Notice", "Do you accept?", ui::MB_ICONEXCLAMATION, "Later");
    EXPECT_EQ(box.SHOW(), ui::IDCANCEL);
    ASSERT_EQ(boxes.messageBoxes().size(), 1u);
    EXPECT_EQ(boxes.messageBoxes()[0].type, ui::MB_ICONEXCLAMATION | ui::MB_YESNOCANCEL);
    EXPECT_EQ(boxes.messageBoxes()[0].cancelCaption, std::optional<std::string>("Later"));
    EXPECT_EQ(boxes.messageBoxes()[0].caption, "Notice");
    // A type that has the buttons already keeps them.
    EXPECT_EQ(TEXTBOX2(nullptr, "c", "t", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION, "x").request().type,
              ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION);
}

}  // namespace
