#include "kartovia/graphics/windows/gTabWindow.h"

#include "kartovia/graphics/core/graphicsFunctions.h"
#include "kartovia/graphics/windows/gDataWindow.h"

#include <QCoreApplication>
#include <QLayout>

namespace kv {

namespace ui = platform::ui;

GTABWINDOW::GTABWINDOW(ui::Window* owner)
    : ui::Window(owner, owner != nullptr ? ui::WindowKind::Embedded : ui::WindowKind::TopLevel) {
  _OTABCONTROL = new ui::TabControl(*this, 100, ui::Point{0, 0}, ui::Extent{1, 1}, ui::WS_CHILD);
  _OTABCONTROL->setHyperLabel(ui::HyperLabel("TABCONTROL", "", "", ""));
  _OTABCONTROL->showControl();
  _OTABCONTROL->setOwnerAlignment(ui::TabControl::kFillOwner);
  _LRESIZEAKTIV = false;
}

QWidget* GTABWINDOW::page() const { return _OTABCONTROL != nullptr ? _OTABCONTROL->selectedTabPage() : nullptr; }

bool GTABWINDOW::pageIsGraphics() const { return asGraphicsWindow(page()) != nullptr; }

bool GTABWINDOW::pageIsForm() const { return dynamic_cast<GDATAWINDOW*>(page()) != nullptr; }

GTABWINDOW& GTABWINDOW::GDATAWINTAB() {
  auto* selected = _OTABCONTROL != nullptr ? _OTABCONTROL->selectedTabPage() : nullptr;
  if (selected == nullptr) return *this;
  // The control's window rectangle on the screen, its display area, in the page holder's pixels.
  const QRect window(_OTABCONTROL->mapToGlobal(QPoint(0, 0)), _OTABCONTROL->size());
  const QRect display = _OTABCONTROL->displayAreaOf(window);
  const QWidget& holder = _OTABCONTROL->formSurface();
  const QRect r(holder.mapFromGlobal(display.topLeft()), display.size());
  selected->setGeometry(r.left() - 1, r.top(), r.width(), r.height() - 1);
  selected->onExitSizeMove();
  return *this;
}

GTABWINDOW& GTABWINDOW::TABSELECT() {
  if (pageIsForm()) {
    GDATAWINTAB();
  } else if (GraphicsWindowBase* graphics = asGraphicsWindow(page()); graphics != nullptr && runtimeVersionWord() <= 26) {
    graphics->PAINTNEW();
  }
  return *this;
}

void GTABWINDOW::onControlSelection(ui::Control& control) {
  ui::Window::onControlSelection(control);
  if (&control == _OTABCONTROL) TABSELECT();
}

GTABWINDOW& GTABWINDOW::RESIZE() {
  if (_LRESIZEAKTIV) return *this;
  if (!isShown()) return *this;
  GraphicsWindowBase* graphics = asGraphicsWindow(page());
  if (graphics == nullptr) return *this;
  if (isMaximizedWindow()) {
    if (pageIsForm()) GDATAWINTAB();
  } else if (runtimeVersionWord() <= 26) {
    _OTABCONTROL->selectTab(_OTABCONTROL->selectedTab());
    graphics->REPAINT();
  }
  return *this;
}

GTABWINDOW& GTABWINDOW::EXPOSE() {
  if (_LRESIZEAKTIV) return *this;
  if (GraphicsWindowBase* graphics = asGraphicsWindow(page()); graphics != nullptr && isShown()) graphics->REPAINT();
  return *this;
}

void GTABWINDOW::paintCanvas(QPaintEvent& event) {
  if (_LRESIZEAKTIV) return;
  ui::Window::paintCanvas(event);
  EXPOSE();
}

GTABWINDOW& GTABWINDOW::SHOW() {
  showWindow();
  if (pageIsGraphics()) UPDATE();
  return *this;
}

void GTABWINDOW::UPDATE() { QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest); }

GTABWINDOW& GTABWINDOW::DESTROY() {
  delete _OTABCONTROL;
  _OTABCONTROL = nullptr;
  hideWindow();
  return *this;
}

void GTABWINDOW::onSizing() { _LRESIZEAKTIV = true; }

void GTABWINDOW::onExitSizeMove() {
  if (!_LRESIZEAKTIV || _OTABCONTROL == nullptr) return;
  _LRESIZEAKTIV = false;
  // The size message to the page holder: it lays its pages out again.
  QWidget& holder = _OTABCONTROL->formSurface();
  if (QLayout* layout = holder.layout()) layout->setGeometry(holder.rect());
  if (pageIsForm()) {
    GDATAWINTAB();
  } else {
    update();
  }
}

void GTABWINDOW::onActivate() {
  if (pageIsGraphics()) UPDATE();
}

void GTABWINDOW::onRestoreOrMaximize() {
  GraphicsWindowBase* graphics = asGraphicsWindow(page());
  if (graphics == nullptr) return;
  if (pageIsForm()) {
    GDATAWINTAB();
  } else {
    graphics->REPAINT();
  }
}

}  // namespace kv
