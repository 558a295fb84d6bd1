#include "platform/ui/bars.h"

#include <QActionEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

// ---- progress bar ----

ProgressBar::ProgressBar(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QWidget(&owner.canvas()),
      Control(this, owner, id, ControlKind::Custom, style, exStyle),
      bar_(new QProgressBar(this)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(bar_);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  Control::applyStyles();
}

void ProgressBar::setValue(const Value& value) {
  if (const auto n = value.number()) setPosition(static_cast<int>(std::clamp(*n, -2147483648.0, 2147483647.0)));
}

void ProgressBar::setPositionRange(int lowest, int highest) {
  bar_->setRange(std::min(lowest, highest), std::max(lowest, highest));
}

void ProgressBar::setPosition(int position) {
  // QProgressBar ignores a value outside its range; the bar takes the nearer end instead.
  bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
}

// ---- scroll bar ----

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget& parent, std::function<void(const ScrollEvent&)> handler)
    : QScrollBar(orientation, &parent), handler_(std::move(handler)) {
  setRange(0, 100);
  setSingleStep(1);
  setPageStep(10);
  connect(this, &QScrollBar::valueChanged, this, [this](int position) {
    if (!programmatic_ && handler_) handler_(ScrollEvent{true, ScrollEvent::Moved, position});
  });
  connect(this, &QScrollBar::sliderReleased, this, [this] {
    if (handler_) handler_(ScrollEvent{true, ScrollEvent::End, thumbPosition()});
  });
}

void ScrollBar::setThumbPosition(int position) {
  programmatic_ = true;
  QScrollBar::setValue(position);
  programmatic_ = false;
}

int ScrollBar::thickness() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

// ---- tool bar ----

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) { setMovable(false); }

void ToolBar::setFlat(bool on) {
  flat_ = on;
  applyFlat();
}

void ToolBar::actionEvent(QActionEvent* event) {
  QToolBar::actionEvent(event);
  if (event->type() == QEvent::ActionAdded) applyFlat();
}

void ToolBar::applyFlat() {
  for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) button->setAutoRaise(flat_);
}

}  // namespace platform::ui
