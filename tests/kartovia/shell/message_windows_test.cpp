#include <gtest/gtest.h>

#include "kartovia/shell/message_windows.h"
#include "platform/sound/sound.h"
#include "shell_test_support.h"

namespace {

using namespace kv::shell;
using Log = std::vector<std::string>;

// Turns each call into one line that starts with the window's name, for example "error at 10,10".
// Comparing a whole log therefore checks the arguments and the sequence together.
struct View : MessageWindowView {
    View(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void setCaption(const std::string& c) override { log.push_back(name + " caption " + c); }
    void setText(const std::string& t) override { log.push_back(name + " text " + t); }
    void showNoActivate() override { log.push_back(name + " show"); }
    void hide() override { log.push_back(name + " hide"); }
    void moveTo(int x, int y) override { log.push_back(name + " at " + std::to_string(x) + "," + std::to_string(y)); }
    void startTimer(int ms) override { log.push_back(name + " timer " + std::to_string(ms)); }
    void stopTimer() override { log.push_back(name + " stop"); }
    std::string name;
    Log& log;
};

struct Messages {
    shelltest::TempDir dir;
    // Starts with an empty table because the language files do not exist yet; the constructor
    // writes them and then assigns the loaded table.
    Localisation languages{LanguageTable()};
    std::unique_ptr<MessageWindows> windows;
    Log log;
    // The views keep a reference to log, so log has to be declared before them.
    View error{"error", log}, success{"success", log}, hint{"hint", log};
    std::vector<unsigned> beeps;
    platform::BeepHandler previous;

    Messages() {
        shelltest::writeFile(dir / "kvx_eng.lng", "[LANGUAGE]\r\nLANG_TEXT=English\r\n[DLGFEHLER_STRING]\r\nSTRING_001=Error\r\n"
                                                  "[DLGERFOLG_STRING]\r\nSTRING_001=Success\r\n[DLGHINWEIS_STRING]\r\nSTRING_001=Note\r\n");
        // There is no DLGERFOLG_STRING section here. The caption test depends on that gap to see
        // the success window fall back to English.
        shelltest::writeFile(dir / "kvx_ger.lng", "[LANGUAGE]\r\nLANG_TEXT=Deutsch\r\n[DLGFEHLER_STRING]\r\nSTRING_001=Fehler\r\n"
                                                  "[DLGHINWEIS_STRING]\r\nSTRING_001=Hinweis\r\n");
        languages = Localisation(LanguageTable::SPRACHENLADEN(dir.path()));
        windows = std::make_unique<MessageWindows>(languages);
        // With a height of 70 the places are easy to work out: the first visible window sits at y
        // 10, the second at 10 + 70 = 80, the third at 80 + 70 = 150.
        windows->windowHeight = 70;
        windows->error.setView(&error);
        windows->success.setView(&success);
        windows->hint.setView(&hint);
        // The handler is global and captures this, so the destructor must put the previous one
        // back; otherwise a later beep would write into a destroyed object.
        previous = platform::setBeepHandler([this](unsigned kind) {
            beeps.push_back(kind);
            return true;
        });
    }
    ~Messages() { platform::setBeepHandler(previous); }
};

TEST(MessageWindows, StackInTheOrderSuccessErrorHint) {
    struct Row {
        const char* name;
        std::vector<MessageKind> visibleBefore;
        MessageKind shown;
        std::vector<std::pair<MessageKind, int>> places;  // y of every window visible afterwards
    } rows[] = {
        {"error with success and hint visible", {MessageKind::Success, MessageKind::Hint}, MessageKind::Error,
         {{MessageKind::Success, 10}, {MessageKind::Error, 80}, {MessageKind::Hint, 150}}},
        {"success with only the error visible", {MessageKind::Error}, MessageKind::Success,
         {{MessageKind::Success, 10}, {MessageKind::Error, 80}}},
        {"hint alone", {}, MessageKind::Hint, {{MessageKind::Hint, 10}}},
        {"error without success", {MessageKind::Hint}, MessageKind::Error,
         {{MessageKind::Error, 10}, {MessageKind::Hint, 80}}},
    };
    for (const auto& r : rows) {
        Messages m;
        auto& w = *m.windows;
        // The three windows have different types, so the casts give the conditional expression one
        // common base reference.
        auto window = [&](MessageKind k) -> MessageWindow& {
            return k == MessageKind::Error ? static_cast<MessageWindow&>(w.error)
                   : k == MessageKind::Success ? static_cast<MessageWindow&>(w.success)
                                               : static_cast<MessageWindow&>(w.hint);
        };
        auto send = [&](MessageKind k) {
            if (k == MessageKind::Error) w.error.FEHLERMELDUNG("e");
            else if (k == MessageKind::Success) w.success.ERFOLGSMELDUNG("s");
            else w.hint.HINWEISMELDUNG("h");
        };
        // Bring the windows up, and put the others away before the last message.
        for (auto k : {MessageKind::Hint, MessageKind::Error, MessageKind::Success}) send(k);
        // After this loop exactly the windows in visibleBefore are still up, since all three were
        // shown first.
        for (auto k : {MessageKind::Hint, MessageKind::Error, MessageKind::Success})
            if (std::find(r.visibleBefore.begin(), r.visibleBefore.end(), k) == r.visibleBefore.end())
                window(k).HIDEMELDUNG();
        // In the last row just the hint is up at this point. The error has no success window above
        // it, so it takes 10 and the hint goes to 80.
        send(r.shown);
        for (auto k : {MessageKind::Hint, MessageKind::Error, MessageKind::Success}) {
            auto it = std::find_if(r.places.begin(), r.places.end(), [&](auto& p) { return p.first == k; });
            // A kind missing from places must be hidden, so the rows check absence as well as
            // position.
            EXPECT_EQ(window(k).visible(), it != r.places.end()) << r.name << " " << window(k).className();
            if (it != r.places.end()) {
                EXPECT_EQ(window(k).x(), 10) << r.name;
                EXPECT_EQ(window(k).y(), it->second) << r.name << " " << window(k).className();
            }
        }
    }
}

TEST(MessageWindows, MessageShowsBeepsAndHidesAfterItsTime) {
    Messages m;
    auto& error = m.windows->error;
    // Drops whatever the set-up logged, so that the exact comparison covers this one message.
    m.log.clear();
    error.FEHLERMELDUNG("File not found");
    // The window is filled and placed before it is shown, so it never appears with old text or at
    // an old position.
    EXPECT_EQ(m.log, (Log{"error timer 15000", "error caption Error", "error text File not found",
                          "error at 10,10", "error show"}));
    EXPECT_EQ(m.beeps, (std::vector<unsigned>{16}));
    EXPECT_TRUE(error.visible());
    EXPECT_TRUE(error.timerRunning());
    EXPECT_TRUE(error.FEHLERKONTROLLE());

    // The same text again: not set again, but the time restarts and the sound plays.
    m.log.clear();
    error.FEHLERMELDUNG("File not found");
    // The window is already up with this text, so caption, text and show are skipped; the position
    // is still worked out again.
    EXPECT_EQ(m.log, (Log{"error timer 15000", "error at 10,10"}));
    EXPECT_EQ(m.beeps.size(), 2u);

    // The timer hides it; text and error mark stay.
    m.log.clear();
    error.TIMEREVENT(2);  // another timer: nothing
    EXPECT_TRUE(error.visible());
    // The hiding timer has the number 1. It is stopped before the window is hidden.
    error.TIMEREVENT(1);
    EXPECT_EQ(m.log, (Log{"error stop", "error hide"}));
    EXPECT_FALSE(error.visible());
    EXPECT_FALSE(error.timerRunning());
    EXPECT_EQ(error.GETFEHLER(), "File not found");
    EXPECT_TRUE(error.FEHLERKONTROLLE());
    // With an argument the method sets the mark and returns the new value, not the one of before;
    // without one it just reads.
    EXPECT_FALSE(error.FEHLERKONTROLLE(false));
    EXPECT_FALSE(error.FEHLERKONTROLLE());

    // Sounds by kind; 1234 is silent.
    m.beeps.clear();
    m.windows->success.ERFOLGSMELDUNG("Done");
    m.windows->hint.HINWEISMELDUNG("Note this");
    m.windows->error.FEHLERMELDUNG("  padded  ", 1234);
    m.windows->hint.HINWEISMELDUNG("Quiet", 1234);
    // Four messages give two beeps: 0 from the success window and 48 from the first hint. The two
    // sent with 1234 add nothing.
    EXPECT_EQ(m.beeps, (std::vector<unsigned>{0, 48}));
    // The stored text has lost the blanks at both ends.
    EXPECT_EQ(m.windows->error.GETFEHLER(), "padded");
    EXPECT_TRUE(m.windows->error.FEHLERKONTROLLE());  // a silent error is still an error

    // Hiding by hand leaves the mark.
    m.windows->error.HIDEMELDUNG();
    EXPECT_TRUE(m.windows->error.FEHLERKONTROLLE());
}

TEST(MessageWindows, CaptionFollowsTheLanguageAtTheNextMessage) {
    Messages m;
    auto& w = *m.windows;
    w.error.FEHLERMELDUNG("one");
    w.hint.HINWEISMELDUNG("one");
    EXPECT_EQ(w.error.caption(), "Error");
    // The windows were built from this same object, so the switch reaches them without a further
    // call.
    m.languages.setLanguage("ger");
    EXPECT_EQ(w.error.caption(), "Error");  // no message yet: the old caption
    w.error.FEHLERMELDUNG("two");
    EXPECT_EQ(w.error.caption(), "Fehler");
    // The hint has had no message since the switch, so it keeps its English caption although the
    // German file has one.
    EXPECT_EQ(w.hint.caption(), "Note");
    w.success.ERFOLGSMELDUNG("two");
    EXPECT_EQ(w.success.caption(), "Success");  // missing in German: the English text
    EXPECT_EQ(w.success._ATEXTE().text(1), "Success");

    w.close();
    EXPECT_FALSE(w.error.visible() || w.success.visible() || w.hint.visible());
    EXPECT_FALSE(w.error.timerRunning());
    // Closing also drops the loaded texts; "-" is what a text number without an entry gives.
    EXPECT_EQ(w.error._ATEXTE().text(1), "-");
}

}  // namespace
