// GTOPAPPWINDOW: a top-level graphics window (graphicsWindow.h), kept above its owner when it has
// one; the shell window's base. Menu and status bar: platform::ui::Window::setMenuBar and
// setStatusBar (both outside the canvas).
#pragma once

#include "kartovia/graphics/windows/graphicsWindow.h"

namespace kv {

class GTOPAPPWINDOW : public GraphicsWindowBase {
 public:
  explicit GTOPAPPWINDOW(platform::ui::Window* owner = nullptr);
};

}  // namespace kv
