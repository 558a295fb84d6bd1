#pragma once
// The Qt view of the status bar STATUSBAR2 (status_bar.h): the message area, then one sunken
// panel per item in the model's order (the shell's SB_STATUS and SB_DATE, the clock). A panel is
// at least its item's width and grows to fit its text. A one-second timer drives the model's
// clock. The view is also where the descriptions of the controls under the cursor go: it shows
// them as control texts (level 2).

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <map>
#include <string>

#include "kartovia/shell/status_bar.h"
#include "platform/ui/window.h"

namespace kv::shell {

// The message area: a text longer than the area ends in an ellipsis and stands whole in the
// tooltip, so a long description (most of them in German) is never cut off unseen. The area
// takes the room the panels leave; its text never widens the window.
class MessageLabel : public QLabel {
public:
    explicit MessageLabel(QWidget* parent = nullptr);
    void setMessage(const QString& text);
    // The text as it is drawn in the area's present width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renewToolTip();
};

class StatusBarWidget : public QStatusBar, public StatusBarView, public platform::ui::StatusDescriptionTarget {
public:
    // The view of the model (which must outlive it); installed as the model's view and as the
    // target of control descriptions.
    explicit StatusBarWidget(STATUSBAR2& model, QWidget* parent = nullptr);
    ~StatusBarWidget() override;

    STATUSBAR2& model() { return model_; }
    // The panel of an item (nullptr for an unknown item); the message area is kMessageArea.
    QLabel* panel(const std::string& item) const;

    void itemsChanged() override;
    void textChanged(const std::string& item, const std::string& text) override;
    void showDescription(std::string_view text) override;

private:
    void tick();

    STATUSBAR2& model_;
    std::map<std::string, QLabel*> panels_;
    MessageLabel* message_ = nullptr;   // the message area's panel
    QTimer clock_;
    platform::ui::StatusDescriptionTarget* previousTarget_ = nullptr;
};

}  // namespace kv::shell
