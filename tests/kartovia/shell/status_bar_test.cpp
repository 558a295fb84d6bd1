#include <gtest/gtest.h>

#include "kartovia/shell/status_bar.h"
#include "platform/sound/sound.h"

namespace {

using namespace kv::shell;

struct Beeps {
    std::vector<unsigned> kinds;
    platform::BeepHandler previous;
    Beeps() {
        previous = platform::setBeepHandler([this](unsigned kind) {
            kinds.push_back(kind);
            return true;
        });
    }
    ~Beeps() { platform::setBeepHandler(previous); }
};

TEST(StatusBar, LevelsHideAndReveal) {
    // Each step: a message (nothing = a missing text), then the area and the shown level.
    struct Step {
        std::optional<std::string> text;
        std::optional<int> level;
        std::string area;
        int shown;
        const char* why;
    } steps[] = {
        {"ready", 1, "ready", 1, "permanent text"},
        {"description", 2, "description", 2, "a higher level wins"},
        {"menu help", 3, "menu help", 3, "higher again"},
        {"other description", 2, "menu help", 3, "a lower level is kept but not shown"},
        {"", 3, "other description", 2, "removing the shown level reveals the next lower one"},
        {"   ", 2, "ready", 1, "a blank text removes its level too"},
        {"", 1, "", 1, "an empty permanent text blanks the area"},
        {"x", 0, "", 1, "level 0 is ignored"},
        {"x", 5, "", 1, "level 5 is ignored"},
        {std::nullopt, 4, "", 1, "a missing text is ignored"},
        {"default level", std::nullopt, "default level", 1, "a missing level counts as 1"},
        {"error", 4, "error", 4, "error level"},
        {"", 1, "error", 4, "an empty permanent text under a higher level changes nothing"},
        {"", 2, "error", 4, "removing a lower level changes nothing on screen"},
        {"", 4, "", 0, "nothing left below: the area is blank"},
    };
    STATUSBAR2 bar;
    for (const auto& s : steps) {
        bar.SETMESSAGE(s.text ? std::optional<std::string_view>(*s.text) : std::nullopt, s.level);
        EXPECT_EQ(bar.messageArea(), s.area) << s.why;
        EXPECT_EQ(bar.shownLevel(), s.shown) << s.why;
    }
    EXPECT_EQ(bar.levelText(2), "");       // the text last given, also when empty
    EXPECT_FALSE(bar.levelMessage(2));     // but no message any more
    EXPECT_EQ(bar.levelMessage(1), "");    // an empty permanent text is a message
}

TEST(StatusBar, ErrorBeepAndTimeout) {
    Beeps beeps;
    STATUSBAR2 bar;
    bar.ERRORTEXT("disk full");
    bar.ERRORTEXT("   ");
    EXPECT_EQ(beeps.kinds, (std::vector<unsigned>{0xFFFFFFFF}));  // only a text that is not blank
    bar.ERRORMESSAGEBEEP = false;  // as the shell sets it
    bar.ERRORTEXT("again");
    EXPECT_EQ(beeps.kinds.size(), 1u);

    STATUSBAR2 timed;
    timed.messageTimeout = 7;
    timed.PERMANENTTEXT("ready");
    EXPECT_FALSE(timed.timeoutSwitch());  // level 1 never times out
    timed.CONTROLTEXT("under the cursor");
    timed.MENUTEXT("menu entry");
    EXPECT_TRUE(timed.timeoutSwitch());
    EXPECT_EQ(timed.elapsedSeconds(), 0);
    for (int s = 1; s < 7; ++s) timed.TIMEREVENT("12:00:0" + std::to_string(s));
    EXPECT_EQ(timed.messageArea(), "menu entry");
    timed.TIMEREVENT("12:00:07");
    EXPECT_EQ(timed.messageArea(), "under the cursor");  // the menu text went; the lower one is back
    EXPECT_EQ(timed.elapsedSeconds(), 0);
    for (int s = 0; s < 7; ++s) timed.TIMEREVENT("12:00:1" + std::to_string(s));
    EXPECT_EQ(timed.messageArea(), "ready");
    EXPECT_FALSE(timed.timeoutSwitch());
    for (int s = 0; s < 20; ++s) timed.TIMEREVENT("12:00:30");
    EXPECT_EQ(timed.messageArea(), "ready");
}

TEST(StatusBar, ItemsOfTheShell) {
    struct View : StatusBarView {
        int items = 0;
        std::vector<std::string> texts;
        void itemsChanged() override { ++items; }
        void textChanged(const std::string& item, const std::string& text) override {
            texts.push_back(item + "=" + text);
        }
    } view;
    STATUSBAR2 bar;
    bar.setView(&view);
    bar.DISPLAYMESSAGE();
    bar.ADDITEM("SB_STATUS", 95);
    bar.ADDITEM("SB_DATE", 65);
    bar.SETTEXT("05.03.2024", "SB_DATE");
    bar.DISPLAYTIME();
    bar.TIMEREVENT("17:04:09");
    bar.SETTEXT("x", "NO_SUCH_ITEM");
    ASSERT_EQ(bar.items().size(), 4u);
    EXPECT_EQ(bar.items()[0].name, "MESSAGEAREA");
    EXPECT_EQ(bar.items()[1].name, "SB_STATUS");
    EXPECT_EQ(bar.items()[1].width, 95);
    EXPECT_EQ(bar.items()[2].name, "SB_DATE");
    EXPECT_EQ(bar.items()[3].name, "TIME");
    EXPECT_EQ(bar.text("SB_DATE"), "05.03.2024");
    EXPECT_EQ(bar.text("TIME"), "17:04:09");
    EXPECT_EQ(view.items, 3);
    EXPECT_EQ(view.texts, (std::vector<std::string>{"SB_DATE=05.03.2024", "TIME=17:04:09"}));
}

}  // namespace
