// GCHILDAPPWINDOW: a graphics window (graphicsWindow.h) that is a child of its owner, embedded in
// the owner's canvas, or a window of its own on the desktop when it has no owner.
#pragma once

#include "kartovia/graphics/windows/graphicsWindow.h"

namespace kv {

class GCHILDAPPWINDOW : public GraphicsWindowBase {
 public:
  explicit GCHILDAPPWINDOW(platform::ui::Window* owner = nullptr);
};

}  // namespace kv
