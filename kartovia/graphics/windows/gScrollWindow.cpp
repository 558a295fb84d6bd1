#include "kartovia/graphics/windows/gScrollWindow.h"

#include "kartovia/graphics/core/graphicsFunctions.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace ui = platform::ui;

GSCROLLWINDOW::GSCROLLWINDOW(ui::Window* owner, std::optional<double> width, std::optional<double> height)
    : GraphicsWindowBase(owner, owner != nullptr ? ui::WindowKind::Embedded : ui::WindowKind::TopLevel) {
  const ui::Extent visible = visibleSize();
  _NCANVASWIDTH = width ? toPixel(*width) : visible.width;
  _NCANVASHEIGHT = height ? toPixel(*height) : visible.height;
  _NDEVICETYP = 0;
  // A canvas of its own size at (0, 0), independent of the window's size.
  _OGRAPHICS = std::make_unique<GRAPHICS>();
  _OGRAPHICS->INIT(*this, _NCANVASWIDTH, _NCANVASHEIGHT);
  _LRESIZEAKTIV = false;
  _LPAINTED = false;
  _NLASTVPOS = 0;
  _NLASTHPOS = 0;
}

GSCROLLWINDOW::~GSCROLLWINDOW() { GSCROLLWINDOW::DESTROY(); }

ui::Extent GSCROLLWINDOW::clientExtent() const {
  const ui::Extent c = canvasSize();
  const int right = _OVSCROLLBAR != nullptr ? _OVSCROLLBAR->thickness() : 0;
  const int bottom = _OHSCROLLBAR != nullptr ? _OHSCROLLBAR->thickness() : 0;
  return ui::Extent{std::max(c.width - right, 0), std::max(c.height - bottom, 0)};
}

ui::ScrollBar* GSCROLLWINDOW::ENABLEHORIZONTALSCROLL(bool on) {
  if (!on) {
    delete _OHSCROLLBAR;
    _OHSCROLLBAR = nullptr;
    placeScrollBars();
    return nullptr;
  }
  if (_OHSCROLLBAR == nullptr)
    _OHSCROLLBAR = new ui::ScrollBar(Qt::Horizontal, canvas(), [this](const ui::ScrollEvent& e) { HORIZONTALSCROLL(e); });
  placeScrollBars();
  return _OHSCROLLBAR;
}

ui::ScrollBar* GSCROLLWINDOW::ENABLEVERTICALSCROLL(bool on) {
  if (!on) {
    delete _OVSCROLLBAR;
    _OVSCROLLBAR = nullptr;
    placeScrollBars();
    return nullptr;
  }
  if (_OVSCROLLBAR == nullptr)
    _OVSCROLLBAR = new ui::ScrollBar(Qt::Vertical, canvas(), [this](const ui::ScrollEvent& e) { VERTICALSCROLL(e); });
  placeScrollBars();
  return _OVSCROLLBAR;
}

void GSCROLLWINDOW::placeScrollBars() {
  const ui::Extent c = canvasSize();
  const ui::Extent v = clientExtent();
  if (_OHSCROLLBAR != nullptr) _OHSCROLLBAR->setGeometry(0, v.height, v.width, c.height - v.height);
  if (_OVSCROLLBAR != nullptr) _OVSCROLLBAR->setGeometry(v.width, 0, c.width - v.width, v.height);
}

GSCROLLWINDOW& GSCROLLWINDOW::TOGGLESCROLLBARS() {
  const ui::Extent v = visibleSize();
  if (v.width < _NCANVASWIDTH) {
    if (_OHSCROLLBAR == nullptr) {
      _OHSCROLLBAR = ENABLEHORIZONTALSCROLL(true);
      _OHSCROLLBAR->setThumbPosition(0);
    }
    _OHSCROLLBAR->show();
  } else if (_OHSCROLLBAR != nullptr) {
    _OHSCROLLBAR = ENABLEHORIZONTALSCROLL(false);
    if (_OGRAPHICS) _OGRAPHICS->_NSCROLLOFFSX = 0;
  }
  if (v.height < _NCANVASHEIGHT) {
    if (_OVSCROLLBAR == nullptr) {
      _OVSCROLLBAR = ENABLEVERTICALSCROLL(true);
      _OVSCROLLBAR->setThumbPosition(100);
    }
    _OVSCROLLBAR->show();
  } else if (_OVSCROLLBAR != nullptr) {
    _OVSCROLLBAR = ENABLEVERTICALSCROLL(false);
    if (_OGRAPHICS) _OGRAPHICS->_NSCROLLOFFSY = 0;
  }
  return *this;
}

void GSCROLLWINDOW::settleScrollBars() {
  // Bars only come while the view shrinks and only go while it grows, so this ends quickly.
  for (int round = 0; round < 4; ++round) {
    const ui::Extent before = visibleSize();
    TOGGLESCROLLBARS();
    if (visibleSize() == before) break;
  }
}

GSCROLLWINDOW& GSCROLLWINDOW::RESIZE() {
  placeScrollBars();
  settleScrollBars();
  return *this;
}

void GSCROLLWINDOW::openClip() {
  // The clip covers the larger of canvas and view. Clip regions are placed by the canvas height,
  // while the window shows the canvas's bottom row at its own bottom: a view taller than the
  // canvas moves the clip's lower edge down by the difference, or the bottom of the view (with
  // the canvas's bottom rows) would stay clipped away.
  const ui::Extent v = visibleSize();
  _OGRAPHICS->SETCLIPREGION(0, std::min<LONG>(0, _NCANVASHEIGHT - v.height), std::max<LONG>(_NCANVASWIDTH, v.width),
                            std::max<LONG>(_NCANVASHEIGHT, v.height), 0);
}

void GSCROLLWINDOW::refreshView(const BOUNDINGBOX& area) {
  if (!_OGRAPHICS) return;
  GRAPHICS& g = *_OGRAPHICS;
  // What lies beyond the canvas has no picture in the back buffer: it keeps the erased background.
  const LONG right = std::min<LONG>(area.Left + area.Width, _NCANVASWIDTH - g._NSCROLLOFFSX);
  const LONG top = std::min<LONG>(area.Bottom + area.Height, _NCANVASHEIGHT - g._NSCROLLOFFSY);
  const LONG left = std::max<LONG>(area.Left, 0), bottom = std::max<LONG>(area.Bottom, 0);
  if (right > left && top > bottom) g.INTERNREFRESH(BOUNDINGBOX{left, bottom, right - left, top - bottom});
}

GSCROLLWINDOW& GSCROLLWINDOW::HORIZONTALSCROLL(const ui::ScrollEvent& event) {
  if (!event.windowScroll || event.type == ui::ScrollEvent::End || !_OGRAPHICS) return *this;
  const LONG p = event.position;
  if (p == _NLASTHPOS) return *this;
  const ui::Extent v = visibleSize();
  _OGRAPHICS->_NSCROLLOFFSX = static_cast<LONG>(static_cast<long long>(p) * (_NCANVASWIDTH - v.width) / 100);
  refreshView(BOUNDINGBOX{0, 0, v.width, v.height});
  _NLASTHPOS = p;
  return *this;
}

GSCROLLWINDOW& GSCROLLWINDOW::VERTICALSCROLL(const ui::ScrollEvent& event) {
  if (!event.windowScroll || event.type == ui::ScrollEvent::End || !_OGRAPHICS) return *this;
  const LONG p = 100 - event.position;  // counted from the bottom
  if (p == _NLASTVPOS) return *this;
  const ui::Extent v = visibleSize();
  _OGRAPHICS->_NSCROLLOFFSY = static_cast<LONG>(static_cast<long long>(p) * (_NCANVASHEIGHT - v.height) / 100);
  refreshView(BOUNDINGBOX{0, 0, v.width, v.height});
  _NLASTVPOS = p;
  return *this;
}

GSCROLLWINDOW& GSCROLLWINDOW::EXPOSE(const EXPOSEEVENT* event) {
  if (_LRESIZEAKTIV || !_OGRAPHICS) return *this;
  GRAPHICS& g = *_OGRAPHICS;
  if (!g._PREFRESHMEMDC || !_LPAINTED) {
    PAINTNEW();
    return *this;
  }
  if (event == nullptr) return *this;
  const ui::Extent v = visibleSize();
  // After the window grew the view is pulled back into the canvas, and the thumbs follow.
  if (_OHSCROLLBAR != nullptr && _NCANVASWIDTH - v.width > 0) {
    LONG q = static_cast<LONG>(std::lround(g._NSCROLLOFFSX * 100.0 / (_NCANVASWIDTH - v.width)));
    if (q > 100) {
      g._NSCROLLOFFSX = _NCANVASWIDTH - v.width;
      q = 100;
    }
    _OHSCROLLBAR->setThumbPosition(q);
  }
  if (_OVSCROLLBAR != nullptr && _NCANVASHEIGHT - v.height > 0) {
    LONG q = static_cast<LONG>(std::lround(100 - g._NSCROLLOFFSY * 100.0 / (_NCANVASHEIGHT - v.height)));
    if (q <= 0) {
      g._NSCROLLOFFSY = _NCANVASHEIGHT - v.height;
      q = 0;
    }
    _OVSCROLLBAR->setThumbPosition(q);
  }
  openClip();
  refreshView(event->EXPOSEDAREA);
  return *this;
}

GSCROLLWINDOW& GSCROLLWINDOW::PAINTNEW(std::optional<double> width, std::optional<double> height) {
  if (!_OGRAPHICS) return *this;
  GRAPHICS& g = *_OGRAPHICS;
  ui::Extent v = visibleSize();
  if (v.width <= 10 || v.height <= 10) return *this;
  const bool scrolled = g._NSCROLLOFFSX > 0 || g._NSCROLLOFFSY > 0;
  bool changed = false;
  if (width && *width > 0 && toPixel(*width) != _NCANVASWIDTH) {
    _NCANVASWIDTH = toPixel(*width);
    g._NWIDTH = _NCANVASWIDTH;
    changed = true;
  }
  if (height && *height > 0 && toPixel(*height) != _NCANVASHEIGHT) {
    _NCANVASHEIGHT = toPixel(*height);
    g._NHEIGHT = _NCANVASHEIGHT;
    changed = true;
  }
  if (changed) {
    settleScrollBars();
    if (_OHSCROLLBAR != nullptr) _OHSCROLLBAR->setThumbPosition(0);
    if (_OVSCROLLBAR != nullptr) _OVSCROLLBAR->setThumbPosition(100);
    g._NSCROLLOFFSX = 0;
    g._NSCROLLOFFSY = 0;
    _NLASTHPOS = 0;
    _NLASTVPOS = 0;
    openClip();
  }
  g.INTERNSETDEVPAR();
  if (ISICONIC() || !ISVISIBLE()) return *this;
  PAINT(nullptr);
  // The back buffer now holds the picture: later exposes copy from it.
  _LPAINTED = true;
  if (scrolled) refreshView(BOUNDINGBOX{0, 0, v.width, v.height});
  if (v.width > _NCANVASWIDTH || v.height > _NCANVASHEIGHT) CANVASERASE();
  if (!insidePaint()) screenWidget().update();
  return *this;
}

void GSCROLLWINDOW::CANVASERASE() {
  eraseSurface();
  screenWidget().update();
}

GSCROLLWINDOW& GSCROLLWINDOW::DESTROY() {
  delete _OHSCROLLBAR;
  delete _OVSCROLLBAR;
  _OHSCROLLBAR = nullptr;
  _OVSCROLLBAR = nullptr;
  GraphicsWindowBase::DESTROY();
  return *this;
}

}  // namespace kv
