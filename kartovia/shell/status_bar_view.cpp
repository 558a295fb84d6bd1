#include "kartovia/shell/status_bar_view.h"

#include <QLabel>

#include "kartovia/shell/startup.h"

namespace kv::shell {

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
    for (const StatusItem& item : model_.items()) {
        // The clock shows the time at once, not only after its first tick.
        const std::string text = item.name == kTimeItem && item.text.empty() ? nowText() : item.text;
        auto* label = new QLabel(QString::fromStdString(text), this);
        label->setTextFormat(Qt::PlainText);
        if (item.name == kMessageArea) {
            label->setMinimumWidth(40);
            addWidget(label, 1);
        } else {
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
    if (QLabel* label = panel(item)) label->setText(QString::fromStdString(text));
}

void StatusBarWidget::showDescription(std::string_view text) { model_.CONTROLTEXT(text); }

void StatusBarWidget::tick() { model_.TIMEREVENT(nowText()); }

}  // namespace kv::shell
