#pragma once
// The shell's status bar STATUSBAR2: a message area with four message levels and named items
// (the shell adds SB_STATUS and SB_DATE). Each level keeps its last text; a message of a higher
// level hides the lower ones while it is there, and removing a message brings back the highest
// lower level that still has one. Level 1 is the permanent text and the only level at which an
// empty text is a message (it blanks the area); level 4 is the error level.
//
// The Qt view shows the items and forwards its one-second timer to TIMEREVENT; it learns of
// changes through StatusBarView.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::shell {

// The levels of the base class's text properties.
inline constexpr int kLevelPermanent = 1;
inline constexpr int kLevelControl = 2;
inline constexpr int kLevelMenu = 3;
inline constexpr int kLevelError = 4;

// The message area's item name; the time item's name.
inline constexpr std::string_view kMessageArea = "MESSAGEAREA";
inline constexpr std::string_view kTimeItem = "TIME";

struct StatusItem {
    std::string name;
    int width = 0;  // 0: the message area, which takes the room left
    int style = 0;
    std::string text;
};

class StatusBarView {
public:
    virtual ~StatusBarView() = default;
    virtual void itemsChanged() = 0;
    virtual void textChanged(const std::string& item, const std::string& text) = 0;
};

class STATUSBAR2 {
public:
    STATUSBAR2();
    void setView(StatusBarView* view) { view_ = view; }

    // SETMESSAGE(text, level = 1). A missing text, or a level outside 1 to 4, does nothing.
    void SETMESSAGE(std::optional<std::string_view> text, std::optional<int> level = kLevelPermanent);

    // The base class's text properties, each a message of its level.
    void PERMANENTTEXT(std::string_view text) { SETMESSAGE(text, kLevelPermanent); }
    void CONTROLTEXT(std::string_view text) { SETMESSAGE(text, kLevelControl); }
    void MENUTEXT(std::string_view text) { SETMESSAGE(text, kLevelMenu); }
    void ERRORTEXT(std::string_view text) { SETMESSAGE(text, kLevelError); }

    // Items: the message area first (there from the start; DISPLAYMESSAGE keeps it shown), then
    // the added ones in order, the clock where DISPLAYTIME adds it.
    void DISPLAYMESSAGE();
    void DISPLAYTIME();
    void ADDITEM(std::string name, int width, int style = 0);
    void SETTEXT(std::string_view text, std::string_view item);
    std::string text(std::string_view item) const;
    const std::vector<StatusItem>& items() const { return items_; }

    // Beep for non-blank error messages (the shell switches it off).
    bool ERRORMESSAGEBEEP = true;
    // Seconds after which a message above level 1 goes away (the shell sets 7; 0 = never).
    int messageTimeout = 0;

    // One second passed: refreshes the clock and, once a timed message has stood for the
    // timeout, removes it like an empty text of its level.
    void TIMEREVENT(std::string_view timeText);

    int shownLevel() const { return shownLevel_; }
    // The last message of a level (1 to 4); nothing after it was removed.
    const std::optional<std::string>& levelMessage(int level) const;
    const std::string& levelText(int level) const;
    int elapsedSeconds() const { return elapsed_; }
    bool timeoutSwitch() const { return timeoutSwitch_; }
    // The message area's text.
    std::string messageArea() const { return text(kMessageArea); }

private:
    void showInArea(const std::string& text, int level);
    void removeMessage(int level);

    std::array<std::optional<std::string>, 4> table_;  // level table
    std::array<std::string, 4> texts_;                  // level texts
    int shownLevel_ = 0;
    int elapsed_ = 0;
    bool timeoutSwitch_ = false;
    std::vector<StatusItem> items_;
    StatusBarView* view_ = nullptr;
};

}  // namespace kv::shell
