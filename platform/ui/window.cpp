#include "platform/ui/window.h"

#include "platform/ui/controls.h"
#include "platform/ui/screen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform::ui {

namespace {

StatusDescriptionTarget* gStatusTarget = nullptr;
std::chrono::milliseconds gQuietPeriod{250};

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

QWidget* parentFor(Window* owner, WindowKind kind) {
  if (owner == nullptr) return nullptr;
  return kind == WindowKind::Embedded ? &owner->canvas() : static_cast<QWidget*>(owner);
}

Qt::WindowFlags flagsFor(Window* owner, WindowKind kind) {
  if (kind == WindowKind::Embedded && owner != nullptr) return Qt::Widget;
  return kind == WindowKind::Dialog ? Qt::Dialog : Qt::Window;
}

}  // namespace

int windowsKeyCode(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    default: return 0;
  }
}

StatusDescriptionTarget* statusDescriptionTarget() { return gStatusTarget; }

StatusDescriptionTarget* setStatusDescriptionTarget(StatusDescriptionTarget* target) {
  StatusDescriptionTarget* previous = gStatusTarget;
  gStatusTarget = target;
  return previous;
}

// The client area: forwards painting and resizing to its window.
class CanvasWidget final : public QWidget {
 public:
  explicit CanvasWidget(Window& window) : QWidget(&window), window_(window) {
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { window_.paintCanvas(*event); }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    window_.canvasResized();
  }
  // The canvas takes its mouse buttons: they do not go on to an owner's canvas below.
  void mousePressEvent(QMouseEvent* event) override {
    if (const auto e = mouseEventOf(*event)) window_.onMouseButtonDown(*e);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (const auto e = mouseEventOf(*event)) window_.onMouseButtonUp(*e);
    event->accept();
  }

 private:
  std::optional<MouseEvent> mouseEventOf(const QMouseEvent& event) const {
    int button = 0;
    switch (event.button()) {
      case Qt::LeftButton: button = MouseEvent::Left; break;
      case Qt::RightButton: button = MouseEvent::Right; break;
      case Qt::MiddleButton: button = MouseEvent::Middle; break;
      default: return std::nullopt;
    }
    const QPoint p = event.position().toPoint();
    return MouseEvent{Point{p.x(), height() - 1 - p.y()}, button};
  }
  Window& window_;
};

Window::Window(Window* owner, WindowKind kind)
    : QWidget(parentFor(owner, kind), flagsFor(owner, kind)),
      owner_(owner),
      kind_(kind == WindowKind::Embedded && owner == nullptr ? WindowKind::TopLevel : kind) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  canvas_ = new CanvasWidget(*this);
  layout_->addWidget(canvas_, 1);
  sizeMoveTimer_ = new QTimer(this);
  sizeMoveTimer_->setSingleShot(true);
  connect(sizeMoveTimer_, &QTimer::timeout, this, [this] { finishSizeMoveLoop(); });
  if (kind_ == WindowKind::Embedded) {
    hide();
  } else {
    resize(320, 240);  // a window shown before it was sized still shows something
  }
}

Window::~Window() {
  timers_.clear();
  if (modalLoop_ != nullptr) modalLoop_->exit(0);
  // The controls tell their window when they go; they must go while it is still whole.
  delete canvas_;
  canvas_ = nullptr;
  controls_.clear();
}

// ---- geometry ----

int Window::extraHeight() const {
  int extra = 0;
  if (menuBar_ != nullptr) extra += menuBar_->height();
  if (statusBar_ != nullptr) extra += statusBar_->height();
  return extra;
}

Extent Window::windowSize() const { return Extent{width(), height()}; }

void Window::setWindowSize(Extent size) { resize(std::max(size.width, 0), std::max(size.height, 0)); }

Extent Window::canvasSize() const { return Extent{width(), std::max(height() - extraHeight(), 0)}; }

void Window::setCanvasSize(Extent size) { resize(std::max(size.width, 0), std::max(size.height, 0) + extraHeight()); }

QRect Window::referenceArea() const {
  if (kind_ == WindowKind::Embedded && owner_ != nullptr) {
    const Extent c = owner_->canvasSize();
    return QRect(0, 0, c.width, c.height);
  }
  if (owner_ != nullptr) {
    const Extent c = owner_->canvasSize();
    return QRect(owner_->canvas().mapToGlobal(QPoint(0, 0)), QSize(c.width, c.height));
  }
  const ScreenMetrics m = screenMetrics();
  return QRect(m.primaryX, m.primaryY, m.primaryWidth, m.primaryHeight);
}

Point Window::origin() const {
  const QRect r = referenceArea();
  const QRect g = geometry();
  return Point{g.x() - r.x(), r.y() + r.height() - (g.y() + g.height())};
}

void Window::setOrigin(Point origin) {
  const QRect r = referenceArea();
  const int x = r.x() + origin.x;
  const int top = r.y() + r.height() - origin.y - height();
  if (isWindow()) {
    setGeometry(x, top, width(), height());
  } else {
    move(x, top);
  }
}

void Window::moveOnScreen(int x, int y, int width, int height) {
  setGeometry(x, y, std::max(width, 0), std::max(height, 0));
}

PixelRect Window::canvasRectOf(Point origin, Extent size) const {
  return PixelRect{origin.x, canvasSize().height - origin.y - size.height, size.width, size.height};
}

Point Window::originOf(const PixelRect& rect) const {
  return Point{rect.x, canvasSize().height - (rect.y + rect.height)};
}

// ---- state ----

void Window::showWindow() {
  if (isWindow() && isMinimized()) {
    showNormal();
  } else {
    show();
  }
}

void Window::hideWindow() { hide(); }

bool Window::isShown() const { return canvas_ != nullptr && canvas_->isVisible(); }

bool Window::isMinimizedWindow() const { return window()->isMinimized(); }

void Window::minimizeWindow() {
  if (isWindow()) showMinimized();
}

void Window::restoreWindow() {
  if (isWindow()) showNormal();
}

void Window::maximizeWindow() {
  if (isWindow()) showMaximized();
}

bool Window::isMaximizedWindow() const { return isWindow() && isMaximized(); }

bool Window::isOnTop() const { return (windowFlags() & Qt::WindowStaysOnTopHint) != 0; }

void Window::setOnTop(bool on) { setWindowHint(Qt::WindowStaysOnTopHint, on); }

void Window::setWindowHint(Qt::WindowType hint, bool on) {
  if (!isWindow() || ((windowFlags() & hint) != 0) == on) return;
  const bool visible = isVisible();
  const QRect g = geometry();
  setWindowFlag(hint, on);  // hides the window
  setGeometry(g);
  if (visible) show();
}

void Window::bringToTop() {
  QWidget* frame = window();
  if (frame->isMinimized()) frame->showNormal();
  frame->raise();
  frame->activateWindow();
}

void Window::setCloseBoxEnabled(bool on) { closeBox_ = on; }

void Window::setCaption(std::string_view caption) {
  setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

std::string Window::caption() const { return windowTitle().toStdString(); }

bool Window::requestClose() { return close(); }

int Window::showModal() {
  if (modalLoop_ != nullptr) return 0;
  if (isWindow()) setWindowModality(Qt::ApplicationModal);
  showWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  const QPointer<Window> alive(this);
  // The exit code is the result: endModal's, 0 after a close or when the window goes.
  const int result = loop.exec();
  if (!alive) return result;
  modalLoop_ = nullptr;
  hide();
  if (isWindow()) setWindowModality(Qt::NonModal);
  return result;
}

void Window::endModal(int result) {
  if (modalLoop_ != nullptr) modalLoop_->exit(result);
}

// ---- menu and status bar ----

void Window::setMenuBar(QMenuBar* menuBar) {
  const Extent canvas = canvasSize();
  if (menuBar_ != nullptr && menuBar_ != menuBar) delete menuBar_;
  menuBar_ = menuBar;
  if (menuBar_ != nullptr) {
    menuBar_->setParent(this);
    menuBar_->setFixedHeight(menuBar_->sizeHint().height());
  }
  layout_->setMenuBar(menuBar_);
  setCanvasSize(canvas);
}

void Window::setStatusBar(QWidget* statusBar) {
  const Extent canvas = canvasSize();
  if (statusBar_ != nullptr && statusBar_ != statusBar) delete statusBar_;
  statusBar_ = statusBar;
  if (statusBar_ != nullptr) {
    statusBar_->setParent(this);
    statusBar_->setFixedHeight(statusBar_->sizeHint().height());
    layout_->addWidget(statusBar_);
  }
  setCanvasSize(canvas);
}

// ---- tooltips, controls, commands ----

void Window::setToolTipsShown(bool on) {
  toolTips_ = on;
  for (Control* c : controls_) c->updateToolTip();
}

void Window::addControl(Control* control) { controls_.push_back(control); }

void Window::removeControl(Control* control) { std::erase(controls_, control); }

Control* Window::controlById(int id) const {
  for (Control* c : controls_)
    if (c->id() == id) return c;
  return nullptr;
}

Control* Window::controlByName(std::string_view name) const {
  for (Control* c : controls_)
    if (c->hasHyperLabel() && sameName(c->name(), name)) return c;
  return nullptr;
}

Control* Window::controlUnderMouse() const {
  // Qt marks the widget under the mouse and its parents; of siblings only the one hit.
  for (Control* c : controls_)
    if (c->widget().isVisible() && c->widget().underMouse()) return c;
  return nullptr;
}

void Window::bindCommand(std::string name, std::function<void()> handler) {
  for (Command& c : commands_) {
    if (sameName(c.name, name)) {
      c.handler = std::move(handler);
      return;
    }
  }
  commands_.push_back(Command{std::move(name), std::move(handler)});
}

bool Window::implementsCommand(std::string_view name) const {
  if (name.empty()) return false;
  return std::any_of(commands_.begin(), commands_.end(),
                     [&](const Command& c) { return sameName(c.name, name) && c.handler; });
}

bool Window::invokeCommand(std::string_view name) {
  for (const Command& c : commands_) {
    if (sameName(c.name, name) && c.handler) {
      const std::function<void()> handler = c.handler;  // the handler may rebind or close
      handler();
      return true;
    }
  }
  return false;
}

// ---- timers ----

void Window::setTimer(int id, unsigned milliseconds) {
  if (milliseconds == 0) {
    timers_.erase(id);
    return;
  }
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    connect(timer.get(), &QTimer::timeout, this, [this, id] { onTimer(id); });
  }
  timer->start(static_cast<int>(std::min<unsigned>(milliseconds, 0x7FFFFFFF)));
}

unsigned Window::timerPeriod(int id) const {
  const auto it = timers_.find(id);
  return it == timers_.end() ? 0u : static_cast<unsigned>(it->second->interval());
}

// ---- size/move loop ----

void Window::noteLiveResize() {
  inSizeMoveLoop_ = true;
  onSizing();
  sizeMoveTimer_->start(static_cast<int>(gQuietPeriod.count()));
}

void Window::noteLiveMove() {
  inSizeMoveLoop_ = true;
  sizeMoveTimer_->start(static_cast<int>(gQuietPeriod.count()));
}

void Window::finishSizeMoveLoop() {
  if (!inSizeMoveLoop_) return;
  inSizeMoveLoop_ = false;
  sizeMoveTimer_->stop();
  onExitSizeMove();
}

void Window::setSizeMoveQuietPeriod(std::chrono::milliseconds period) { gQuietPeriod = period; }

std::chrono::milliseconds Window::sizeMoveQuietPeriod() { return gQuietPeriod; }

// ---- events ----

void Window::onControlHovered(Control& control) {
  if (gStatusTarget != nullptr && control.hasHyperLabel()) gStatusTarget->showDescription(control.hyperLabel().description);
}

void Window::paintCanvas(QPaintEvent&) {}

void Window::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isWindow() && event->spontaneous() && isVisible()) noteLiveResize();
}

void Window::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isWindow() && event->spontaneous() && isVisible()) noteLiveMove();
}

void Window::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isWindow()) {
    const Qt::WindowStates now = windowState();
    const bool restored = (lastState_ & Qt::WindowMinimized) != 0 && (now & Qt::WindowMinimized) == 0;
    const bool maximized = (now & Qt::WindowMaximized) != 0 && (lastState_ & Qt::WindowMaximized) == 0;
    lastState_ = now;
    if (restored || maximized) onRestoreOrMaximize();
  }
}

void Window::closeEvent(QCloseEvent* event) {
  if ((event->spontaneous() && !closeBox_) || !queryClose()) {
    event->ignore();
    return;
  }
  event->accept();
  onClose();
  if (modalLoop_ != nullptr) modalLoop_->exit(0);
}

bool Window::event(QEvent* event) {
  if (isWindow()) {
    if (event->type() == QEvent::WindowActivate) onActivate();
    if (event->type() == QEvent::WindowDeactivate) onDeactivate();
  }
  return QWidget::event(event);
}

}  // namespace platform::ui
