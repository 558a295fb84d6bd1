// BRUSH: a brush object of the window layer: a solid brush of a colour, or the hollow brush that
// paints nothing. Its owner destroys it (DESTROY); a destroyed brush has no handle.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/platformTypes.h"

#include "platform/gdi/gdi.h"

#include <memory>
#include <optional>

namespace kv {

class BRUSH {
 public:
  explicit BRUSH(const COLOR& colour)
      : colour_(colour), handle_(platform::gdi::createSolidBrush(GRAPHICS::CHANGECOLOR2RGB(colour))) {}
  // The hollow brush (stock kind 5).
  static std::shared_ptr<BRUSH> hollow() { return std::shared_ptr<BRUSH>(new BRUSH()); }

  const platform::gdi::BrushHandle& HANDLE() const { return handle_; }
  // The colour of a solid brush; none for the hollow brush.
  const std::optional<COLOR>& colour() const { return colour_; }
  bool isHollow() const { return !colour_; }
  void DESTROY() {
    handle_.reset();
    destroyed_ = true;
  }
  bool destroyed() const { return destroyed_; }

 private:
  BRUSH() : handle_(platform::gdi::stockNullBrush()) {}
  std::optional<COLOR> colour_;
  platform::gdi::BrushHandle handle_;
  bool destroyed_ = false;
};

}  // namespace kv
