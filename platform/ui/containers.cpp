#include "platform/ui/containers.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

namespace {
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

// ---- MDI client ----

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QMdiSubWindow* MdiClient::addChild(Window& window) {
  QMdiSubWindow* frame = addSubWindow(&window);
  frame->setWindowTitle(window.windowTitle());
  window.show();
  frame->show();
  return frame;
}

std::vector<Window*> MdiClient::childWindows() const {
  std::vector<Window*> out;
  for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder))
    if (auto* w = qobject_cast<Window*>(frame->widget())) out.push_back(w);
  return out;
}

QMdiSubWindow* MdiClient::frameOf(const Window& child) const {
  for (QMdiSubWindow* frame : subWindowList())
    if (frame->widget() == &child) return frame;
  return nullptr;
}

bool MdiClient::isZoomed(const Window& child) const {
  const QMdiSubWindow* frame = frameOf(child);
  return frame != nullptr && frame->isMaximized();
}

// ---- split window ----

// A splitter whose bars tell the split window when the mouse button goes up on them.
class SplitWindow::Splitter final : public QSplitter {
 public:
  Splitter(Qt::Orientation orientation, SplitWindow& window, bool barsMove, QWidget* parent)
      : QSplitter(orientation, parent), window_(window), barsMove_(barsMove) {
    setChildrenCollapsible(false);
  }

 protected:
  QSplitterHandle* createHandle() override {
    auto* handle = new Bar(orientation(), this, window_);
    handle->setEnabled(barsMove_);
    return handle;
  }

 private:
  class Bar final : public QSplitterHandle {
   public:
    Bar(Qt::Orientation orientation, QSplitter* parent, SplitWindow& window)
        : QSplitterHandle(orientation, parent), window_(window) {}

   protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
      QSplitterHandle::mouseReleaseEvent(event);
      if (event->button() == Qt::LeftButton) window_.onSplitBarReleased();
    }

   private:
    SplitWindow& window_;
  };

  SplitWindow& window_;
  bool barsMove_;
};

SplitWindow::SplitWindow(Window* owner, bool columnBarsMove, bool rowBarsMove, int alignment)
    : Window(owner, owner != nullptr ? WindowKind::Embedded : WindowKind::TopLevel),
      columnBarsMove_(columnBarsMove),
      rowBarsMove_(rowBarsMove),
      alignment_(alignment) {
  rebuild();
}

void SplitWindow::setPaneLayout(Extent columnsAndRows) {
  layout_ = Extent{std::max(columnsAndRows.width, 1), std::max(columnsAndRows.height, 1)};
  rebuild();
}

void SplitWindow::rebuild() {
  // Keep the windows of the panes that remain; hand the others back to the canvas.
  std::vector<QPointer<Window>> kept(static_cast<std::size_t>(layout_.width * layout_.height));
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Window* w = clients_[i];
    if (w == nullptr) continue;
    if (i < kept.size()) {
      kept[i] = w;
    } else {
      w->hide();
    }
    w->setParent(&canvas());
  }
  delete rows_;
  holders_.clear();
  rows_ = new Splitter(Qt::Vertical, *this, rowBarsMove_, &canvas());
  for (int r = 0; r < layout_.height; ++r) {
    auto* row = new Splitter(Qt::Horizontal, *this, columnBarsMove_, rows_);
    for (int c = 0; c < layout_.width; ++c) {
      auto* holder = new QWidget(row);
      auto* box = new QVBoxLayout(holder);
      box->setContentsMargins(0, 0, 0, 0);
      row->addWidget(holder);
      holders_.push_back(holder);
    }
    rows_->addWidget(row);
  }
  clients_ = std::move(kept);
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i] == nullptr) continue;
    holders_[i]->layout()->addWidget(clients_[i]);
    clients_[i]->show();
  }
  rows_->show();
  layoutPanes();
}

QWidget* SplitWindow::paneHolder(int pane) const {
  if (pane < 1 || pane > static_cast<int>(holders_.size())) return nullptr;
  return holders_[static_cast<std::size_t>(pane - 1)];
}

Window* SplitWindow::paneClient(int pane) const {
  if (pane < 1 || pane > static_cast<int>(clients_.size())) return nullptr;
  return clients_[static_cast<std::size_t>(pane - 1)];
}

void SplitWindow::setPaneClient(Window* window, int pane) {
  QWidget* holder = paneHolder(pane);
  if (holder == nullptr) return;
  QPointer<Window>& slot = clients_[static_cast<std::size_t>(pane - 1)];
  if (slot == window) return;
  if (slot != nullptr) {
    slot->hide();
    slot->setParent(&canvas());
  }
  // A window moves out of the pane it held before.
  for (QPointer<Window>& other : clients_)
    if (other == window) other = nullptr;
  slot = window;
  if (window != nullptr) {
    holder->layout()->addWidget(window);
    window->show();
  }
}

void SplitWindow::layoutPanes() {
  if (rows_ != nullptr) rows_->setGeometry(0, 0, canvas().width(), canvas().height());
}

// ---- tab control ----

TabControl::TabControl(Window& owner, int id, Point origin, Extent size, std::uint32_t style, std::uint32_t exStyle)
    : QTabWidget(&owner.canvas()), Control(this, owner, id, ControlKind::Custom, style, exStyle) {
  Control::applyStyles();
  setOrigin(origin);
  setExtent(size);
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (!programmatic_) this->owner().onControlSelection(*this);
  });
}

int TabControl::appendTab(std::string_view caption, Window& page) {
  programmatic_ = true;
  const int index = addTab(&page, qs(caption));
  programmatic_ = false;
  return index;
}

Window* TabControl::selectedTabPage() const { return qobject_cast<Window*>(currentWidget()); }

void TabControl::selectTab(int index) {
  programmatic_ = true;
  setCurrentIndex(index);
  programmatic_ = false;
}

QWidget& TabControl::formSurface() const {
  auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
  return stack != nullptr ? *static_cast<QWidget*>(stack) : *const_cast<TabControl*>(this);
}

QRect TabControl::displayAreaOf(const QRect& windowRect) const {
  const QRect page = formSurface().geometry();
  return QRect(QPoint(windowRect.left() + page.left(), windowRect.top() + page.top()),
               QPoint(windowRect.right() - (width() - 1 - page.right()),
                      windowRect.bottom() - (height() - 1 - page.bottom())));
}

void TabControl::setOwnerAlignment(int code) {
  alignment_ = code;
  QWidget& canvas = owner().canvas();
  canvas.removeEventFilter(this);
  if (code != kFillOwner) return;
  canvas.installEventFilter(this);
  setGeometry(canvas.rect());
}

bool TabControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &owner().canvas() && event->type() == QEvent::Resize && alignment_ == kFillOwner)
    setGeometry(owner().canvas().rect());
  return QTabWidget::eventFilter(watched, event);
}

}  // namespace platform::ui
