// The program colours dialog's model: working copies, the change mark, the direction cycle, the
// defaults compared by value, and "Übernehmen" writing Config and announcing FARBENNEU to the
// main window and the registered windows of kinds 1 and 2.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "kartovia/shell/colours_dialog.h"
#include "shell_test_support.h"

namespace {

using namespace kv::shell;
using Log = std::vector<std::string>;

struct View : ColoursDialogView {
    explicit View(Log& log) : log(log) {}
    bool dialogVisible() const override { return visible; }
    void setField(int f, const Colour& c, const std::string& name) override {
        fields[f - 1] = c;
        names[f - 1] = name;
    }
    void setFieldColour(int f, const Colour& c) override {
        fields[f - 1] = c;
        log.push_back("field " + std::to_string(f));
    }
    void setUpSlider(int position, int t) override {
        slider = position;
        tick = t;
    }
    void setSlider(int position) override { slider = position; }
    int sliderPosition() const override { return slider; }
    void focusApplyButton() override { ++focusMoves; }
    void repaintDialog() override { log.push_back("paint"); }
    std::optional<Colour> chooseColour(const Colour& initial) override {
        asked.push_back(initial);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void showHelp(std::string_view keyword) override { log.push_back("help " + std::string(keyword)); }
    void endDialog() override { log.push_back("end"); }

    Log& log;
    bool visible = true;
    std::array<Colour, 5> fields{};
    std::array<std::string, 5> names{};
    int slider = -1, tick = -1, focusMoves = 0;
    std::deque<std::optional<Colour>> answers;
    std::vector<Colour> asked;
};

struct Tool : ToolWindow {
    Tool(std::string n, Log& l) : name(std::move(n)), log(l) {}
    void BUTBEENDEN() override {}
    bool isMinimised() const override { return false; }
    void SHOW(int) override {}
    void TOTOP() override {}
    bool isVisibleWindow() const override { return true; }
    void placeTopLeft(int, int) override {}
    std::string name;
    Log& log;
};
struct ColouredTool : Tool, FarbenneuReceiver {
    using Tool::Tool;
    void FARBENNEU() override { log.push_back("FARBENNEU " + name); }
};
struct Main : FarbenneuReceiver {
    explicit Main(Log& l) : log(l) {}
    void FARBENNEU() override { log.push_back("FARBENNEU main"); }
    Log& log;
};

// The dialog on a Config, with a registry of a dialog and a graphics window that take the
// colours, a fractal window (kind 3) and a dialog without FARBENNEU.
struct Fixture {
    Log log;
    Config config;
    ChildWindowRegistry registry;
    Main main{log};
    ColouredTool dialog{"DATEIKONF", log}, preview{"SHAPEQUELL", log}, fractal{"FRAKTALE", log};
    Tool bare{"NTV2", log};
    Localisation languages{LanguageTable::SPRACHENLADEN(shelltest::resources())};
    View view{log};
    DLGFARBEN d{config, registry, &main, languages};
    Fixture() {
        languages.setLanguage("ger");
        registry.WININIT();
        registry.REGISTERCHILD(&dialog, "DATEIKONF", kKindDialog)
            .REGISTERCHILD(&fractal, "FRAKTALE", kKindFractal)
            .REGISTERCHILD(&bare, "NTV2", kKindDialog)
            .REGISTERCHILD(&preview, "SHAPEQUELL", kKindGraphics);
        d.setView(&view);
    }
};

TEST(ColoursDialog, InitTakesCopiesAndShowsTheFields) {
    Fixture f;
    f.config.programColours[0] = {1, 2, 3};
    f.config.gradientStrength = 12;
    f.config.gradientDirection = 3;
    f.d.INIT();
    EXPECT_EQ(f.view.fields[0], (Colour{1, 2, 3}));
    EXPECT_EQ(f.view.fields[4], Config::kDefaultColours[4]);
    EXPECT_EQ(f.view.names[0], "Eingabefelder");
    EXPECT_EQ(f.view.names[4], "Farbverlauf");
    EXPECT_EQ(f.view.slider, 12);
    EXPECT_EQ(f.view.tick, 15);
    EXPECT_EQ(f.view.focusMoves, 1);
    EXPECT_EQ(f.d._NGRADDIR, 3);
    EXPECT_FALSE(f.d._LGEAENDERT);
    EXPECT_EQ(f.d._ATEXTE.text(1), "Programmfarben");
}

// Each case runs steps on a freshly opened dialog, then "Übernehmen".
TEST(ColoursDialog, EdgeCases) {
    struct Row {
        const char* name;
        std::function<void(Config&)> before;
        std::function<void(Fixture&)> steps;
        bool changed;
        Log log;  // what the steps and "Übernehmen" did, in order
        int direction;
    };
    const Colour red{200, 0, 0};
    const Log broadcast = {"FARBENNEU main", "FARBENNEU DATEIKONF", "FARBENNEU SHAPEQUELL", "end"};
    auto plus = [](Log a, const Log& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Row rows[] = {
        {"Übernehmen without a change", {}, [](Fixture&) {}, false, {"end"}, 7},
        {"a colour and back again keeps the mark",
         {},
         [&](Fixture& f) {
             f.view.answers = {red, Config::kDefaultColours[0]};
             f.d.EDITFOCUSCHANGE("FARBFELD1", true);
             f.d.EDITFOCUSCHANGE("FARBFELD1", true);
         },
         true,
         plus({"field 1", "field 1"}, broadcast),
         7},
        {"the same colour chosen changes nothing",
         {},
         [](Fixture& f) {
             f.view.answers = {Config::kDefaultColours[1]};
             f.d.EDITFOCUSCHANGE("FARBFELD2", true);
         },
         false,
         {"end"},
         7},
        {"a cancelled choice changes nothing",
         {},
         [](Fixture& f) {
             f.view.answers = {std::nullopt};
             f.d.EDITFOCUSCHANGE("FARBFELD4", true);
         },
         false,
         {"end"},
         7},
        {"colour 4 repaints the preview",
         {},
         [&](Fixture& f) {
             f.view.answers = {red};
             f.d.EDITFOCUSCHANGE("FARBFELD4", true);
         },
         true,
         plus({"field 4", "paint"}, broadcast),
         7},
        {"Richtung eight times returns to the start, marked",
         {},
         [](Fixture& f) {
             for (int i = 0; i < 8; ++i) f.d.FARBRICHTUNG();
         },
         true,
         plus(Log(8, "paint"), broadcast),
         7},
        {"a direction of 9 stays; Standard makes it 7",
         [](Config& c) { c.gradientDirection = 9; },
         [](Fixture& f) {
             f.d.FARBRICHTUNG();
             EXPECT_EQ(f.d._NGRADDIR, 9);
             f.d.FARBSTANDARD();
         },
         true,
         plus({"paint", "paint"}, broadcast),
         7},
        {"Standard right after opening on the defaults",
         {},
         [](Fixture& f) { f.d.FARBSTANDARD(); },
         false,
         {"end"},
         7},
        {"stored colours equal to the defaults count as the defaults",
         [](Config& c) {
             c.programColours = Config::kDefaultColours;
             c.colourString = Config::colourText(Config::kDefaultColours);
         },
         [](Fixture& f) { f.d.FARBSTANDARD(); },
         false,
         {"end"},
         7},
        {"Standard after other colours and strength",
         [](Config& c) {
             c.programColours[2] = {1, 1, 1};
             c.gradientStrength = 4;
         },
         [](Fixture& f) {
             f.d.FARBSTANDARD();
             EXPECT_EQ(f.view.slider, 15);
         },
         true,
         plus({"field 3", "paint"}, broadcast),
         7},
        {"a slider move",
         {},
         [](Fixture& f) {
             f.d.HORIZONTALSLIDE("GRADIENTSLIDER", 15);  // where it is: nothing
             f.d.HORIZONTALSLIDE("OTHER", 3);
             f.d.HORIZONTALSLIDE("GRADIENTSLIDER", 0);
         },
         true,
         plus({"paint"}, broadcast),
         7},
        {"focus on other controls or lost, or the dialog hidden",
         {},
         [](Fixture& f) {
             f.view.answers = {Colour{9, 9, 9}, Colour{9, 9, 9}};
             f.d.EDITFOCUSCHANGE("FARBWEITER", true);
             f.d.EDITFOCUSCHANGE("FARBFELD1", false);
             f.view.visible = false;
             f.d.EDITFOCUSCHANGE("FARBFELD1", true);
             f.view.visible = true;
         },
         false,
         {"end"},
         7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        if (r.before) r.before(f.config);
        const Config before = f.config;
        f.d.INIT();
        r.steps(f);
        EXPECT_EQ(f.d._LGEAENDERT, r.changed);
        f.d.FARBWEITER();
        EXPECT_EQ(f.log, r.log);
        if (r.changed) {
            EXPECT_EQ(f.config.gradientDirection, r.direction);
            EXPECT_EQ(f.config.colourString, Config::colourText(f.config.programColours));
        } else {
            EXPECT_EQ(f.config.colourString, before.colourString) << "the globals stay untouched";
            EXPECT_EQ(f.config.programColours, before.programColours);
            EXPECT_EQ(f.config.gradientDirection, before.gradientDirection);
        }
    }
}

TEST(ColoursDialog, AppliedValuesAndColourString) {
    Fixture f;
    f.config.programColours = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}};
    f.d.INIT();
    f.view.answers = {Colour{255, 0, 7}};
    f.d.EDITFOCUSCHANGE("FARBFELD5", true);
    ASSERT_EQ(f.view.asked.size(), 1u);
    EXPECT_EQ(f.view.asked[0], (Colour{13, 14, 15})) << "the choice starts at the field's colour";
    f.d.HORIZONTALSLIDE("GRADIENTSLIDER", 20);
    f.d.FARBRICHTUNG();  // 7 -> 0
    f.d.FARBWEITER();
    EXPECT_EQ(f.config.programColours[4], (Colour{255, 0, 7}));
    EXPECT_EQ(f.config.gradientStrength, 20);
    EXPECT_EQ(f.config.gradientDirection, 0);
    EXPECT_EQ(f.config.colourString, "001002003004005006007008009010011012255000007");

    // After the defaults were applied: 45 digits of the default colours.
    Fixture g;
    g.config.programColours[0] = {0, 0, 0};
    g.d.INIT();
    g.d.FARBSTANDARD();
    g.d.FARBWEITER();
    EXPECT_EQ(g.config.colourString, "220250235255225225240225255153204153222240222");
}

TEST(ColoursDialog, DirectionCycleCancelAndHelp) {
    const int cycle[] = {0, 4, 2, 5, 1, 6, 3, 7, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(DLGFARBEN::nextDirection(cycle[i]), cycle[i + 1]);
    EXPECT_EQ(DLGFARBEN::nextDirection(-1), -1);
    EXPECT_EQ(DLGFARBEN::nextDirection(8), 8);

    Fixture f;
    f.d.INIT();
    f.d.FARBRICHTUNG();
    f.d.FARBHILFE();
    f.d.FARBABBRECHEN();
    EXPECT_EQ(f.log, (Log{"paint", "help a_farbeinstellung", "end"}));
    EXPECT_EQ(f.config.gradientDirection, 7) << "cancel applies nothing";
}

}  // namespace
