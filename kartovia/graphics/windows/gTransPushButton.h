// GTRANSPUSHBUTTON: the owner-drawn push button for buttons on a drawn picture. It has no face of
// its own: on a graphics owner it shows the owner's picture from the back buffer under itself,
// on any other owner the owner repaints below it; on top it draws a one-pixel outline of its form
// (two in the raised look), an optional picture and its caption, optionally with a contrast
// shadow. States, form and picture: shapedPushButton.h.
//
// Outlines (PAINTPART calls: colour index, dotted, inset), 20 the highlight, 21 the dark shadow:
//   flat:   pressed or focused (21, no, 0); neither (20, no, 0)
//   raised: pressed or focused (21, no, 0), (20, no, 1); neither (20, no, 0), (21, no, 1)
//   then, focused: the dotted outline (21, yes, 3) flat, (21, yes, 4) raised.
#pragma once

#include "kartovia/graphics/windows/brush.h"
#include "kartovia/graphics/windows/shapedPushButton.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/layout.h"

#include <memory>
#include <optional>
#include <string>

namespace kv {

// The font's description as a Windows LOGFONT (the LOGFONT addition to the font class): its
// height in pixels (negative: the character height), weight, style and face name of at most 31
// characters.
platform::gdi::LogFont GETLOGFONTSTRUCT(const platform::ui::FontDef& font);

class GTRANSPUSHBUTTON : public ShapedPushButton {
 public:
  // A button created in code: owner, id, origin (lower-left, y upward) and size; the caption when
  // given, the hyperlabel of the method when the owner has such a command, the form code.
  GTRANSPUSHBUTTON(platform::ui::Window& owner, int id, std::optional<POINT> origin = std::nullopt,
                   std::optional<DIMENSION> size = std::nullopt, std::optional<std::string> caption = std::nullopt,
                   std::optional<std::string> methodSymbol = std::nullopt, std::optional<double> formCode = std::nullopt);
  // A button of a layout table's row.
  GTRANSPUSHBUTTON(platform::ui::Window& owner, const platform::ui::ControlRow& row);

  bool _LGRAPHOWNER = false;
  bool _LSHADOW = false;
  platform::gdi::FontHandle _PFONT;

  // Stretch and fit unless the argument is FALSE; inside only when the third is TRUE.
  GTRANSPUSHBUTTON& SETSTRETCH(std::optional<bool> stretch = std::nullopt, std::optional<bool> fit = std::nullopt,
                               std::optional<bool> inside = std::nullopt);
  GTRANSPUSHBUTTON& SETSHADOW(std::optional<bool> shadow = std::nullopt);
  virtual GTRANSPUSHBUTTON& PAINTPART(platform::gdi::DeviceContext& dc, int colourIndex, bool dotted, LONG inset);
  GTRANSPUSHBUTTON& PAINTNEW() override;
  // The owner's back buffer under the button into the button's face (during a paint).
  GTRANSPUSHBUTTON& PAINTREFRESH();
  // Has the owner repaint the area under the button (owners that are no graphics window).
  GTRANSPUSHBUTTON& PAINTCLEAR();
  // The background is always the hollow brush; a brush written is ignored.
  std::shared_ptr<BRUSH> BACKGROUND() const { return BRUSH::hollow(); }
  std::shared_ptr<BRUSH> BACKGROUND(const std::shared_ptr<BRUSH>&) { return BRUSH::hollow(); }
  // Releases the font and hides the button (the owner deletes it).
  GTRANSPUSHBUTTON& DESTROY();

 protected:
  void refresh() override;
  bool focusBeforeRefreshOnPress() const override { return false; }
  void paintBackground(platform::gdi::DeviceContext& dc) override;
  // A font set on the button becomes its non-antialiased copy.
  void fontChanged() override;

 private:
  void init();
};

}  // namespace kv
