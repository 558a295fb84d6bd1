#pragma once
// The Qt dialogs of the three message windows (message_windows.h): the layout DLGMELDUNG_FRM, a
// white dialog with the message text on the left and the window's picture on the right, shown at
// the left screen edge without taking the focus, with a caption and no close box. The dialog is
// the model's view; its timer 1 is a one-shot QTimer that hides the window through the model.
// Plain dialogs: they have no drawing context and paint their picture themselves.
//
// The whole text is always there to read: a text that the layout's text area cannot hold makes
// the window wider (up to two thirds of the screen's width) and taller (up to half its height),
// and what even that cannot hold scrolls in the text area.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <memory>

#include "kartovia/shell/message_windows.h"
#include "platform/ui/form.h"
#include "platform/ui/window.h"

class QScrollArea;

namespace kv::shell {

// The layout of the message windows, in dialog units.
const platform::ui::FormLayout& DLGMELDUNG_FRM();

class MessageDialog : public platform::ui::Window {
public:
    // Builds the dialog for the model (which must outlive it) and becomes its view.
    explicit MessageDialog(MessageWindow& model);
    ~MessageDialog() override;

    MessageWindow& model() { return model_; }
    platform::ui::Control& textControl() { return *text_; }  // ODCTEXT1
    // The text area in the canvas, which scrolls the text when it is larger.
    QScrollArea& textArea() { return *area_; }
    const QImage& picture() const { return picture_; }       // _OBITMAP
    QTimer& timer() { return timer_; }

    // The outer height of the window on the screen (with the window manager's frame once shown).
    int outerHeight() const;
    // Where the stacking height of the message windows is kept (refreshed as the frame is known).
    void setStackHeight(int* height) { stackHeight_ = height; }

protected:
    void paintCanvas(QPaintEvent& event) override;
    // The user closing the window only hides it; the program ends it when the shell closes.
    bool queryClose() override;

private:
    // The window and its text area sized to the text (the layout's size at least).
    void fitText();

    // The model's view (its names would clash with QWidget's).
    class View : public MessageWindowView {
    public:
        explicit View(MessageDialog& dialog) : d_(dialog) {}
        void setCaption(const std::string& caption) override;
        void setText(const std::string& text) override;
        void showNoActivate() override;
        void hide() override;
        void moveTo(int x, int y) override;
        void startTimer(int milliseconds) override;
        void stopTimer() override;
        int ownHeight() const override { return d_.outerHeight(); }

    private:
        MessageDialog& d_;
    };

    MessageWindow& model_;
    View view_{*this};
    platform::ui::Form form_;
    platform::ui::Control* text_ = nullptr;
    QScrollArea* area_ = nullptr;  // owned by the canvas
    // The layout's canvas size and text rectangle.
    QSize layoutCanvas_;
    QRect layoutText_;
    QImage picture_;
    QTimer timer_;
    int* stackHeight_ = nullptr;
};

// The three dialogs of the program's message windows, made hidden in the order error, success,
// hint.
class MessageDialogs {
public:
    explicit MessageDialogs(MessageWindows& windows);
    MessageDialog error;
    MessageDialog success;
    MessageDialog hint;
};

}  // namespace kv::shell
