#include "kartovia/graphics/windows/gShellWindow.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kv {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

GSHELLWINDOW::GSHELLWINDOW(ui::Window* owner) : GraphicsWindowBase(owner, ui::WindowKind::TopLevel) {
  auto* box = new QVBoxLayout(&canvas());
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  client_ = new ui::MdiClient(&canvas());
  box->addWidget(client_, 1);
  // The viewport shows the back buffer; nothing erases it before.
  QWidget* viewport = client_->viewport();
  viewport->setAutoFillBackground(false);
  viewport->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport->installEventFilter(this);
  _OGRAPHICS->SETBACKGROUNDCOLOR(7);
  _NLASTWIDTH = -1;
  _NLASTHEIGHT = -1;
  _LRESIZEAKTIV = false;
}

GSHELLWINDOW::~GSHELLWINDOW() {
  // The filter goes before the client it watches.
  if (client_ != nullptr) client_->viewport()->removeEventFilter(this);
}

void GSHELLWINDOW::setToolBar(ui::ToolBar* toolBar) {
  if (toolBar == toolBar_) return;
  delete toolBar_;
  toolBar_ = toolBar;
  if (toolBar_ != nullptr) static_cast<QVBoxLayout*>(canvas().layout())->insertWidget(0, toolBar_);
}

ui::Extent GSHELLWINDOW::clientExtent() const {
  // The client covers the canvas below the tool bar (known before the layout has placed it).
  const ui::Extent c = canvasSize();
  const int bar = toolBar_ != nullptr && !toolBar_->isHidden() ? toolBar_->sizeHint().height() : 0;
  return ui::Extent{c.width, std::max(c.height - bar, 0)};
}

QWidget& GSHELLWINDOW::screenWidget() { return client_ != nullptr ? *client_->viewport() : canvas(); }

GSHELLWINDOW& GSHELLWINDOW::PAINTNEW() {
  if (!_OGRAPHICS) return *this;
  GRAPHICS& g = *_OGRAPHICS;
  g.INTERNSETDEVPAR();
  const LONG w = g.GETDEVICEWIDTH(), h = g.GETDEVICEHEIGHT();
  if (w <= 10 || h <= 10) return *this;
  g.SETCLIPREGION(0, 0, w, h, 0);
  if (ISICONIC() || !ISVISIBLE()) return *this;
  PAINT(nullptr);
  requestChildRepaints();
  if (toolBar_ != nullptr && toolBar_->isFlat() && toolBar_->isVisible()) toolBar_->REPAINT();
  if (!insidePaint()) screenWidget().update();
  return *this;
}

GSHELLWINDOW& GSHELLWINDOW::INTERNREFRESH() {
  const BOUNDINGBOX area = CANVASAREA();
  if (_OGRAPHICS && _OGRAPHICS->_PREFRESHMEMDC && area.Width == _NLASTWIDTH && area.Height == _NLASTHEIGHT) {
    _OGRAPHICS->INTERNREFRESH(BOUNDINGBOX{0, 0, area.Width, area.Height});
    return *this;
  }
  PAINTNEW();
  _NLASTWIDTH = area.Width;
  _NLASTHEIGHT = area.Height;
  return *this;
}

bool GSHELLWINDOW::eventFilter(QObject* watched, QEvent* event) {
  if (client_ == nullptr || watched != client_->viewport()) return GraphicsWindowBase::eventFilter(watched, event);
  if (event->type() != QEvent::Paint) return false;
  QWidget& viewport = *client_->viewport();
  const QRect rect = static_cast<QPaintEvent*>(event)->rect();
  if (_LRESIZEAKTIV) {
    // While the frame is dragged the frame's own erase covers the client; nothing is painted.
    QPainter painter(&viewport);
    const COLORREF bk = GRAPHICS::CHANGECOLOR2RGB(background());
    painter.fillRect(rect, QColor(gdi::redOf(bk), gdi::greenOf(bk), gdi::blueOf(bk)));
    return true;
  }
  paintScreen(viewport, rect, [this] { INTERNREFRESH(); });
  return true;
}

std::vector<GraphicsWindowBase*> GSHELLWINDOW::graphicsChildren(bool maximisedOnly) const {
  std::vector<GraphicsWindowBase*> out;
  for (ui::Window* child : GETALLCHILDREN()) {
    GraphicsWindowBase* g = asGraphicsWindow(child);
    if (g != nullptr && (!maximisedOnly || ISZOOMED(*child))) out.push_back(g);
  }
  return out;
}

void GSHELLWINDOW::onSizing() {
  _LRESIZEAKTIV = true;
  // A maximised graphics child holds its repaints back until the shell's resize ends.
  for (GraphicsWindowBase* child : graphicsChildren(true)) child->onSizing();
}

void GSHELLWINDOW::onExitSizeMove() {
  if (_LRESIZEAKTIV) REPAINT();
  _LRESIZEAKTIV = false;
  for (GraphicsWindowBase* child : graphicsChildren(true)) child->onExitSizeMove();
}

void GSHELLWINDOW::onRestoreOrMaximize() {
  REPAINT();
  for (GraphicsWindowBase* child : graphicsChildren(false)) {
    child->onSizing();
    child->onExitSizeMove();
  }
}

}  // namespace kv
