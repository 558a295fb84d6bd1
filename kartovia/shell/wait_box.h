#pragma once
// WAITBOX: a small modeless notice of one or more lines in a bold font, sized to its text with a
// margin of 25 pixels, centred over its owner (or on the screen). Given a wait time, SHOW counts
// the remaining whole seconds down in the caption and closes the box when the time is over, or
// at midnight at the latest. While it counts, events are handled except user input, so the
// caption really changes on the screen and the program takes no input.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace kv::shell {

// The text's lines: split at every CR LF when it holds one, else at every LF; the text after the
// last separator is the last line, even when empty.
std::vector<std::string> waitBoxLines(std::string_view text);

// The clock of the countdown: seconds since midnight, and what to do between two looks at it
// (default: the time of day of the system clock; a pause of a few milliseconds).
struct WaitBoxClock {
    std::function<double()> timeOfDay;
    std::function<void()> idle;
};

class WAITBOX : public platform::ui::Window {
public:
    static constexpr int kMargin = 25;

    // INIT: a caption not given counts as empty, a text not given is "Bitte warten!", a wait time
    // that is not above 0 counts as 0.
    WAITBOX(platform::ui::Window* owner, std::optional<std::string> caption, std::optional<std::string> text,
            std::optional<double> waitTime, WaitBoxClock clock = {});

    // Shows the box (show state 0 normal, 2 minimised) and draws it; with a wait time it returns
    // once the box has closed again.
    WAITBOX& SHOW(int showState = 0);

    const std::vector<std::string>& lines() const { return lines_; }
    int lineHeight() const { return lineHeight_; }
    const std::string& captionPrefix() const { return prefix_; }
    double waitTime() const { return waitTime_; }
    bool ended() const { return ended_; }

protected:
    void paintCanvas(QPaintEvent& event) override;

private:
    void ENDDIALOG();

    std::vector<std::string> lines_;
    int lineHeight_ = 0;
    int margin_ = 0;
    double waitTime_ = 0.0;
    std::string prefix_;
    WaitBoxClock clock_;
    bool ended_ = false;
};

}  // namespace kv::shell
