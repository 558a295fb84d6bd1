#include "kartovia/shell/message_windows.h"

#include "kartovia/util/services.h"

namespace kv::shell {

const char* MessageWindow::className() const {
    switch (kind_) {
        case MessageKind::Error: return "DLGFEHLER";
        case MessageKind::Success: return "DLGERFOLG";
        case MessageKind::Hint: return "DLGHINWEIS";
    }
    return "";
}

int MessageWindow::defaultSound() const {
    switch (kind_) {
        case MessageKind::Error: return 16;
        case MessageKind::Success: return 0;
        case MessageKind::Hint: return 48;
    }
    return 0;
}

void MessageWindow::SPRACHE() {
    texts_ = windows_.languages().GETSPRACHFILETEXT(className());
    caption_ = texts_.text(1);
    if (view_) view_->setCaption(caption_);
}

void MessageWindow::HIDEMELDUNG() {
    timerRunning_ = false;
    if (view_) view_->stopTimer();
    if (visible_) {
        visible_ = false;
        if (view_) view_->hide();
    }
}

void MessageWindow::TIMEREVENT(int timerId) {
    if (timerId == 1) HIDEMELDUNG();
}

void MessageWindow::CLOSE() {
    HIDEMELDUNG();
    texts_ = NumberedTexts();
}

void MessageWindow::placeAt(int x, int y) {
    x_ = x;
    y_ = y;
    if (view_) view_->moveTo(x, y);
}

void MessageWindow::message(std::string_view text, std::optional<int> sound) {
    // The window hides 15 s after the last message.
    timerRunning_ = true;
    if (view_) view_->startTimer(kDisplayTime);
    std::string& shownLanguage = windows_.lastLanguage(kind_);
    if (windows_.languages().language() != shownLanguage) {
        SPRACHE();
        shownLanguage = windows_.languages().language();
    }
    if (text != text_) {
        text_ = std::string(text);
        if (view_) view_->setText(text_);
    }
    windows_.stack(*this);
    if (!visible_) {
        visible_ = true;
        if (view_) view_->showNoActivate();
    }
    TON(sound.value_or(defaultSound()));
}

DLGFEHLER& DLGFEHLER::FEHLERMELDUNG(std::string_view text, std::optional<int> sound) {
    message(text, sound);
    _LFEHLER = true;
    return *this;
}

std::string DLGFEHLER::GETFEHLER() const {
    std::string_view t = text();
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return std::string(t);
}

bool DLGFEHLER::FEHLERKONTROLLE(std::optional<bool> shown) {
    if (shown) _LFEHLER = *shown;
    return _LFEHLER;
}

DLGERFOLG& DLGERFOLG::ERFOLGSMELDUNG(std::string_view text, std::optional<int> sound) {
    message(text, sound);
    return *this;
}

DLGHINWEIS& DLGHINWEIS::HINWEISMELDUNG(std::string_view text, std::optional<int> sound) {
    message(text, sound);
    return *this;
}

MessageWindows::MessageWindows(const Localisation& languages) : languages_(languages) {
    error.SPRACHE();
    success.SPRACHE();
    hint.SPRACHE();
}

std::string& MessageWindows::lastLanguage(MessageKind kind) {
    return lastLanguage_[static_cast<int>(kind)];
}

void MessageWindows::stack(const MessageWindow& shown) {
    int y = kTop;
    for (MessageWindow* w : {static_cast<MessageWindow*>(&success), static_cast<MessageWindow*>(&error),
                             static_cast<MessageWindow*>(&hint)}) {
        if (!w->visible() && w != &shown) continue;
        w->placeAt(kLeft, y);
        const int own = w->view_ ? w->view_->ownHeight() : 0;
        y += own > 0 ? own : windowHeight;
    }
}

void MessageWindows::close() {
    error.CLOSE();
    success.CLOSE();
    hint.CLOSE();
}

}  // namespace kv::shell
