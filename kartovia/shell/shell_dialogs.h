#pragma once
// The shell's modal dialogs as plain C++ models (the language and unit choices, the settings-file
// dialog DLGKONFIG), and the service that shows them: the Qt one puts a view on the model and
// runs it modally (installQtShellDialogs, shell_dialog_views.h); tests install a
// ScriptedShellDialogs that acts on the model itself. The same service answers the dialogs' help
// buttons with the shell's help display.
//
// A caller makes the model, hands it to shellDialogs().runModal() and reads its result
// afterwards; a dialog that nobody ended (the service shows nothing, or the close box) gives 0.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Window;
}

namespace kv::shell {

class ShellDialog {
public:
    // The dialog is centred over its owner and modal to it (null: the whole program).
    explicit ShellDialog(const platform::ui::Window* owner) : owner_(owner) {}
    virtual ~ShellDialog() = default;
    ShellDialog(const ShellDialog&) = delete;
    ShellDialog& operator=(const ShellDialog&) = delete;

    const platform::ui::Window* owner() const { return owner_; }
    // The dialog's own window while a view shows it (the owner of the dialog's message boxes).
    const platform::ui::Window* window() const { return window_; }
    void setWindow(const platform::ui::Window* window) { window_ = window; }

    // The dialog's caption (its text 1).
    virtual std::string caption() const = 0;
    // The close box: the dialog ends with 0.
    virtual void CLOSE() { end(0); }

    // Ends the modal run with the result; the first end counts.
    void end(int result);
    bool ended() const { return ended_; }
    int RESULT() const { return result_; }

private:
    const platform::ui::Window* owner_;
    const platform::ui::Window* window_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
};

class ShellDialogs {
public:
    virtual ~ShellDialogs() = default;
    // Shows the dialog modally until it ends.
    virtual void runModal(ShellDialog& dialog) = 0;
    // The help topic of the keyword in the shell's help display (the dialogs' help buttons).
    virtual void showHelp(std::string_view keyword) = 0;
};

// The service installed last; without one, dialogs are not shown (they end with 0) and help
// goes nowhere.
ShellDialogs& shellDialogs();
// Installs the service (not owned); null goes back to the default. Returns the one before.
ShellDialogs* setShellDialogs(ShellDialogs* dialogs);

// Dialogs for tests: each runModal takes the next queued action and applies it to the model (a
// dialog without an action stays unanswered); every dialog's caption and every help keyword is
// recorded.
class ScriptedShellDialogs : public ShellDialogs {
public:
    using Action = std::function<void(ShellDialog&)>;
    void answer(Action action) { actions_.push_back(std::move(action)); }

    void runModal(ShellDialog& dialog) override;
    void showHelp(std::string_view keyword) override { help_.emplace_back(keyword); }

    const std::vector<std::string>& shownCaptions() const { return shown_; }
    const std::vector<std::string>& helpKeywords() const { return help_; }
    std::size_t pendingAnswers() const { return actions_.size(); }

private:
    std::deque<Action> actions_;
    std::vector<std::string> shown_;
    std::vector<std::string> help_;
};

// Installs dialogs for the lifetime of the object and puts the previous ones back.
class ScopedShellDialogs {
public:
    explicit ScopedShellDialogs(ShellDialogs& dialogs) : previous_(setShellDialogs(&dialogs)) {}
    ~ScopedShellDialogs() { setShellDialogs(previous_); }
    ScopedShellDialogs(const ScopedShellDialogs&) = delete;
    ScopedShellDialogs& operator=(const ScopedShellDialogs&) = delete;

private:
    ShellDialogs* previous_;
};

}  // namespace kv::shell
