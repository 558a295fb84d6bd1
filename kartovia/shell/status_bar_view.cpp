#include "kartovia/shell/status_bar_view.h"

#include <QPainter>
#include <QStyle>

#include "kartovia/shell/startup.h"

namespace kv::shell {

MessageLabel::MessageLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void MessageLabel::setMessage(const QString& text) {
    setText(text);
    renewToolTip();
}

QString MessageLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize MessageLabel::sizeHint() const { return {40, QLabel::sizeHint().height()}; }

QSize MessageLabel::minimumSizeHint() const { return {40, QLabel::minimumSizeHint().height()}; }

void MessageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void MessageLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    renewToolTip();
}

void MessageLabel::renewToolTip() { setToolTip(shownText() == text() ? QString() : text()); }

StatusBarWidget::StatusBarWidget(STATUSBAR2& model, QWidget* parent) : QStatusBar(parent), model_(model) {
    setSizeGripEnabled(true);
    model_.setView(this);
    itemsChanged();
    connect(&clock_, &QTimer::timeout, this, [this] { tick(); });
    clock_.start(1000);
    previousTarget_ = platform::ui::setStatusDescriptionTarget(this);
}

StatusBarWidget::~StatusBarWidget() {
    if (platform::ui::statusDescriptionTarget() == this) platform::ui::setStatusDescriptionTarget(previousTarget_);
    model_.setView(nullptr);
}

QLabel* StatusBarWidget::panel(const std::string& item) const {
    auto it = panels_.find(item);
    return it == panels_.end() ? nullptr : it->second;
}

void StatusBarWidget::itemsChanged() {
    for (auto& [name, label] : panels_) {
        removeWidget(label);
        delete label;
    }
    panels_.clear();
    message_ = nullptr;
    for (const StatusItem& item : model_.items()) {
        // The clock shows the time at once, not only after its first tick.
        const std::string text = item.name == kTimeItem && item.text.empty() ? nowText() : item.text;
        QLabel* label = nullptr;
        if (item.name == kMessageArea) {
            message_ = new MessageLabel(this);
            message_->setMessage(QString::fromStdString(text));
            label = message_;
            addWidget(label, 1);
        } else {
            label = new QLabel(QString::fromStdString(text), this);
            label->setTextFormat(Qt::PlainText);
            label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(item.width);
            label->setContentsMargins(4, 0, 4, 0);
            addPermanentWidget(label);
        }
        panels_[item.name] = label;
    }
}

void StatusBarWidget::textChanged(const std::string& item, const std::string& text) {
    QLabel* label = panel(item);
    if (label && label == message_)
        message_->setMessage(QString::fromStdString(text));
    else if (label)
        label->setText(QString::fromStdString(text));
}

void StatusBarWidget::showDescription(std::string_view text) { model_.CONTROLTEXT(text); }

void StatusBarWidget::tick() { model_.TIMEREVENT(nowText()); }

}  // namespace kv::shell
