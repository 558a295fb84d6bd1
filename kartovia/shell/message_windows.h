#pragma once
// The three message windows: errors (DLGFEHLER), successes (DLGERFOLG) and hints (DLGHINWEIS).
// Each exists once for the whole run. A message sets the text, shows the window at the left edge
// of the screen without taking the focus, stacks the visible windows (success, error, hint from
// the top), plays the sound of its kind (1234 = none) and hides the window 15 s after the last
// message. The error window remembers that an error was shown.
//
// The model keeps the state; the Qt dialog implements MessageWindowView and forwards its timer
// to TIMEREVENT(1).

#include <optional>
#include <string>
#include <string_view>

#include "kartovia/shell/languages.h"

namespace kv::shell {

class MessageWindowView {
public:
    virtual ~MessageWindowView() = default;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setText(const std::string& text) = 0;
    // Shown without activating it (it must not take the focus from the user's window).
    virtual void showNoActivate() = 0;
    virtual void hide() = 0;
    // Moved to (x, y) screen pixels from the top left, on top of the z-order, not activated,
    // not resized.
    virtual void moveTo(int x, int y) = 0;
    // Timer 1: one shot after the interval; a running one is replaced.
    virtual void startTimer(int milliseconds) = 0;
    virtual void stopTimer() = 0;
    // The window's outer height in pixels (its text may make it taller than the others); 0 for
    // the windows' common height.
    virtual int ownHeight() const { return 0; }
};

enum class MessageKind { Error, Success, Hint };

class MessageWindows;

class MessageWindow {
public:
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    void setView(MessageWindowView* view) { view_ = view; }

    // HIDEMELDUNG: stops the timer and hides the window; text, place and error mark stay.
    void HIDEMELDUNG();
    // SPRACHE: the numbered texts of the window's class; caption = text 1.
    void SPRACHE();
    // A timer message: timer 1 hides the window.
    void TIMEREVENT(int timerId);
    // CLOSE: stops the timer, hides the window and drops the texts.
    void CLOSE();

    MessageKind kind() const { return kind_; }
    const char* className() const;
    int defaultSound() const;
    const std::string& text() const { return text_; }
    const std::string& caption() const { return caption_; }
    bool visible() const { return visible_; }
    int x() const { return x_; }
    int y() const { return y_; }
    bool timerRunning() const { return timerRunning_; }
    const NumberedTexts& _ATEXTE() const { return texts_; }

    // Display time in milliseconds (_NANZEIGEZEIT).
    static constexpr int kDisplayTime = 15000;

protected:
    MessageWindow(MessageWindows& windows, MessageKind kind) : windows_(windows), kind_(kind) {}
    // The common message call.
    void message(std::string_view text, std::optional<int> sound);

private:
    friend class MessageWindows;
    void placeAt(int x, int y);

    MessageWindows& windows_;
    MessageKind kind_;
    MessageWindowView* view_ = nullptr;
    NumberedTexts texts_;
    std::string caption_;
    std::string text_ = "Meldung";  // the layout's default text
    bool visible_ = false;
    int x_ = 0;
    int y_ = 0;
    bool timerRunning_ = false;
};

class DLGFEHLER : public MessageWindow {
public:
    explicit DLGFEHLER(MessageWindows& windows) : MessageWindow(windows, MessageKind::Error) {}
    // Sound default 16 (the stop sound). Sets the error mark.
    DLGFEHLER& FEHLERMELDUNG(std::string_view text, std::optional<int> sound = std::nullopt);
    // The text in the window without blanks at its ends, also when the window is hidden.
    std::string GETFEHLER() const;
    // With an argument the error mark becomes it; returns the mark.
    bool FEHLERKONTROLLE(std::optional<bool> shown = std::nullopt);

private:
    bool _LFEHLER = false;
};

class DLGERFOLG : public MessageWindow {
public:
    explicit DLGERFOLG(MessageWindows& windows) : MessageWindow(windows, MessageKind::Success) {}
    // Sound default 0 (the default beep).
    DLGERFOLG& ERFOLGSMELDUNG(std::string_view text, std::optional<int> sound = std::nullopt);
};

class DLGHINWEIS : public MessageWindow {
public:
    explicit DLGHINWEIS(MessageWindows& windows) : MessageWindow(windows, MessageKind::Hint) {}
    // Sound default 48 (the exclamation).
    DLGHINWEIS& HINWEISMELDUNG(std::string_view text, std::optional<int> sound = std::nullopt);
};

// The three windows of the program, created hidden in the order error, success, hint.
class MessageWindows {
public:
    explicit MessageWindows(const Localisation& languages);

    DLGFEHLER error{*this};
    DLGERFOLG success{*this};
    DLGHINWEIS hint{*this};

    // The outer height of a message window in pixels (the view sets it); a window whose text
    // needs more room tells its own through its view.
    int windowHeight = 64;
    static constexpr int kLeft = 10;
    static constexpr int kTop = 10;

    const Localisation& languages() const { return languages_; }

    // Ends the windows in the order error, success, hint (the shell's close).
    void close();

private:
    friend class MessageWindow;
    // Places the visible windows and the one being shown one below the other.
    void stack(const MessageWindow& shown);
    std::string& lastLanguage(MessageKind kind);

    const Localisation& languages_;
    std::string lastLanguage_[3] = {"xxx", "xxx", "xxx"};
};

}  // namespace kv::shell
