// The wait box on Qt offscreen: its lines, caption and size, and the countdown on a stepped clock
// (the caption shows each second, the box closes on time or at midnight, user input waits).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTimer>

#include "kartovia/shell/wait_box.h"
#include "platform/ui/fonts.h"
#include "windowTesting.h"

namespace {

using kv::shell::WAITBOX;
using kv::shell::waitBoxLines;

TEST(WaitBox, Lines) {
    struct Row {
        const char* text;
        std::vector<std::string> lines;
    } rows[] = {
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\nc", {"a", "b\nc"}},  // CR LF present: LF stays inside its line
        {"a\n", {"a", ""}},
        {"a\r\n\r\n", {"a", "", ""}},
        {"", {""}},
    };
    for (const Row& r : rows) EXPECT_EQ(waitBoxLines(r.text), r.lines) << r.text;
}

TEST(WaitBox, CaptionAndSize) {
    struct Row {
        std::optional<std::string> caption;
        std::optional<double> wait;
        const char* shown;
    } rows[] = {
        {std::nullopt, std::nullopt, "0"}, {"Hinweis", std::nullopt, "Hinweis"}, {"Hinweis", 3.7, "Hinweis -- 3"},
        {std::nullopt, 2.5, "2"},          {"", -4.0, "0"},
    };
    for (const Row& r : rows) {
        WAITBOX box(nullptr, r.caption, "x", r.wait);
        EXPECT_EQ(box.caption(), r.shown);
    }

    WAITBOX box(nullptr, "Warten", "Erste Zeile\r\nzweite, etwas längere Zeile\r\nDritte", std::nullopt);
    const QFontMetrics m(platform::ui::qfontFor(platform::ui::FontDef("MS Sans Serif", 10, true)));
    EXPECT_EQ(box.lineHeight(), m.height());
    const int widest = m.horizontalAdvance(QString::fromUtf8("zweite, etwas längere Zeile"));
    EXPECT_EQ(box.canvasSize(), (platform::ui::Extent{widest + 50, 3 * m.height() + 50}));
    EXPECT_EQ(box.windowSize(), box.canvasSize()) << "no menu or status bar: the frame adds nothing inside";
    EXPECT_EQ(WAITBOX(nullptr, std::nullopt, std::nullopt, std::nullopt).lines(), std::vector<std::string>{"Bitte warten!"});
}

// A clock that moves by `step` at each look and records the caption it sees.
struct SteppedClock {
    SteppedClock(double start, double by) : now(start), step(by) {}
    double now, step;
    WAITBOX* box = nullptr;
    std::vector<std::string> captions;
    double last = 0;
    std::function<void(double)> onLook;
    kv::shell::WaitBoxClock clock() {
        return {[this] {
                    last = now;
                    now += step;
                    if (now >= 86400.0) now -= 86400.0;  // the day turns
                    if (box != nullptr && (captions.empty() || captions.back() != box->caption()))
                        captions.push_back(box->caption());
                    if (onLook) onLook(last);
                    return last;
                },
                [] {}};
    }
};

TEST(WaitBox, CountsDownAndClosesOnTime) {
    SteppedClock c{100.0, 0.125};
    WAITBOX box(nullptr, std::nullopt, "Bitte warten", 2.5, c.clock());
    c.box = &box;
    box.SHOW();
    EXPECT_EQ(c.captions, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_GT(c.last, 102.5);
    EXPECT_LE(c.last, 102.5 + c.step) << "closed 2.5 s after the start";
    EXPECT_TRUE(box.ended());
    EXPECT_FALSE(box.isVisible());
}

TEST(WaitBox, ClosesAtMidnightAndHandlesEventsMeanwhile) {
    SteppedClock c(86398.5, 0.25);
    WAITBOX box(nullptr, "Nacht", "Bitte warten", 5.0, c.clock());
    c.box = &box;
    // Events other than user input go on while the box counts (a timer, the caption).
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    bool firedDuring = false;
    c.onLook = [&](double) { firedDuring = firedDuring || fired; };
    box.SHOW();
    EXPECT_TRUE(firedDuring);
    EXPECT_EQ(c.last, 0.0) << "the first look after midnight ends the wait";
    EXPECT_EQ(c.captions, (std::vector<std::string>{"Nacht -- 5", "Nacht -- 4"}));
    EXPECT_TRUE(box.ended());
}

}  // namespace
