// GFORMPUSHBUTTON: the shaped owner-drawn push button with a face of its own: its form filled
// with its background brush, a raised or flat border of lines up to six pixels wide, the picture
// and the caption in the button's font. States, form and picture: shapedPushButton.h.
//
// Border (PAINTPART calls: colour index, inset n, shift s, pen width w; 16 the button shadow,
// 20 the highlight, 21 the dark shadow):
//   flat:   pressed or focused (21, 0, 0, 3); neither (21, 0, 0, 3), (20, 2, 0, 1)
//   raised: pressed (21, 0, 0, 2); focused (20, 0, 0, 5), (16, -1, 1, 5), (21, 0, 0, 2);
//           neither (20, -2, 0, 6), (16, -4, 2, 6)
//   then, focused: the dotted outline with inset 3 (flat) or 4 (raised).
#pragma once

#include "kartovia/graphics/windows/brush.h"
#include "kartovia/graphics/windows/shapedPushButton.h"

#include "platform/ui/layout.h"

#include <memory>
#include <optional>
#include <string>

namespace kv {

class GFORMPUSHBUTTON : public ShapedPushButton {
 public:
  GFORMPUSHBUTTON(platform::ui::Window& owner, int id, std::optional<POINT> origin = std::nullopt,
                  std::optional<DIMENSION> size = std::nullopt, std::optional<std::string> caption = std::nullopt,
                  std::optional<std::string> methodSymbol = std::nullopt, std::optional<double> formCode = std::nullopt);
  GFORMPUSHBUTTON(platform::ui::Window& owner, const platform::ui::ControlRow& row);

  std::shared_ptr<BRUSH> _OBACKBRUSH;

  // Each flag TRUE only when its argument is TRUE.
  GFORMPUSHBUTTON& SETSTRETCH(std::optional<bool> stretch = std::nullopt, std::optional<bool> fit = std::nullopt,
                              std::optional<bool> inside = std::nullopt);
  // A new face colour (repaints at once); nothing without a colour.
  GFORMPUSHBUTTON& SETBACKCOLOR(std::optional<COLOR> colour);
  std::shared_ptr<BRUSH> BACKGROUND() const { return _OBACKBRUSH; }
  // A new face brush (the old one is destroyed; repaints); a null brush changes nothing. Returns
  // the brush now in use.
  std::shared_ptr<BRUSH> BACKGROUND(const std::shared_ptr<BRUSH>& brush);
  // One outline of the form inset by n and moved s pixels up and left, with a pen w wide,
  // filled with the face brush when `fill`.
  virtual GFORMPUSHBUTTON& PAINTPART(platform::gdi::DeviceContext& dc, int colourIndex, bool fill, bool dotted,
                                     LONG inset, LONG shift, LONG penWidth);
  GFORMPUSHBUTTON& PAINTNEW() override;
  // Destroys the face brush and hides the button (the owner deletes it).
  GFORMPUSHBUTTON& DESTROY();

 protected:
  bool focusBeforeRefreshOnPress() const override { return true; }

 private:
  void init();
};

}  // namespace kv
