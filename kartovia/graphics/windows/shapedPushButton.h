// What the two owner-drawn push buttons GTRANSPUSHBUTTON and GFORMPUSHBUTTON share: the window
// region of their form, the pressed and focus states for mouse and Enter key, the hand cursor,
// the picture (bitmap or icon, drawn transparently) and the caption's placement.
//
// State (the message table of the buttons, as Qt events):
//   left button down  _LPRESSED := TRUE, refresh, focus (GFORMPUSHBUTTON: focus, then refresh)
//   left button up    _LPRESSED := FALSE, refresh; the click calls the owner's command named
//                     by the button's hyperlabel (platform::ui::PushButton)
//   Enter down        while focused: _LPRESSED := TRUE, refresh
//   Enter up          while focused: the owner's command of the button's name, then
//                     _LPRESSED := FALSE, refresh
//   focus in / out    _LFOCUS := TRUE / FALSE, refresh
//   caption, size, position, enabled state changed, repaint request: refresh
// The background is never erased; the face is drawn by PAINTNEW on every paint.
//
// Coordinates of the drawing methods are pixels of the button, (0, 0) at its top left; W and H
// are its width and height and C is _NCORNER. Form codes: 0 rounded rectangle, 1 ellipse,
// 2 circle (stored as 1), 5 rectangle, 6 capsule (stored as 0 with C the shorter side); others 0.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"
#include "kartovia/graphics/windows/graphicsWindow.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/controls.h"

#include <QCursor>
#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kv {

// An icon: a picture with transparent pixels, handed out as the mask (white where transparent)
// and the colour bitmap (black where transparent) that the buttons draw with.
class ICON {
 public:
  explicit ICON(QImage image);
  const QImage& image() const { return image_; }
  platform::gdi::BitmapHandle maskBitmap() const;
  platform::gdi::BitmapHandle colorBitmap() const;

 private:
  QImage image_;  // ARGB32
};

// The picture of a button: nothing, a bitmap or an icon.
using BUTTONIMAGE = std::variant<std::monostate, std::shared_ptr<BITMAP>, std::shared_ptr<ICON>>;

class ShapedPushButton : public platform::ui::PushButton, public SelfRepaintingChild {
 public:
  bool _LPRESSED = false;
  bool _LFOCUS = false;
  bool _LSTRETCH = true;
  bool _LFITFORM = true;
  bool _LPICTINSIDE = true;
  WORD _WFORM = 0;
  LONG _NCORNER = 10;
  QCursor _PCURSOR;

  ShapedPushButton& SETFORM(std::optional<double> formCode = std::nullopt);
  // The picture, bitmap or icon, inside the margin m (see PAINTBMP of the graphics library).
  ShapedPushButton& PAINTBMP(platform::gdi::DeviceContext& dc, LONG margin);
  ShapedPushButton& PAINTICON(platform::gdi::DeviceContext& dc, LONG margin);
  // The whole face; outside a paint it asks for one.
  virtual ShapedPushButton& PAINTNEW() = 0;

  const BUTTONIMAGE& IMAGE() const { return image_; }
  void IMAGE(BUTTONIMAGE image);
  // The caption colour; none: the grey text colour is used.
  const std::optional<COLOR>& TEXTCOLOR() const { return textColour_; }
  void TEXTCOLOR(std::optional<COLOR> colour);

  // The caption (mnemonics shown as they are); setting it refreshes the button.
  void setText(std::string_view text) override;
  // The repaint request of a graphics owner.
  void repaintRequest() override { refresh(); }
  // The horizontal and vertical insets that keep a box inside the rounded corners of form 0.
  struct Insets {
    double x = 0.0;
    double y = 0.0;
  };
  Insets roundRectFit() const;

 protected:
  // Steps of INIT common to both buttons: owner, id and the row's styles; origin and size when
  // given (an origin with the y axis upward in the owner's canvas); the owner-draw styles, the
  // states, the hand cursor and the text colour (the system's button text, red at least 1).
  ShapedPushButton(platform::ui::Window& owner, int id, std::uint32_t style, std::uint32_t exStyle,
                   std::optional<POINT> origin, std::optional<DIMENSION> size);
  // The caption and the hyperlabel (steps 8 to 10 of INIT), then SETFORM.
  void finishInit(std::optional<std::string> caption, std::optional<std::string> methodSymbol,
                  std::optional<double> formCode);
  // REPAINT, or PAINTCLEAR for a transparent button on a plain owner.
  virtual void refresh() { update(); }
  // Whether a mouse press takes the focus before the refresh.
  virtual bool focusBeforeRefreshOnPress() const = 0;
  // The picture the button shows behind its face, drawn first in every paint.
  virtual void paintBackground(platform::gdi::DeviceContext& dc) { copyOwnerPicture(dc); }
  // The DC of the paint being done (null outside a paint).
  platform::gdi::DeviceContext* paintDC() const { return paintDc_; }
  // Draws the caption as both buttons do: text clip, insets, vertical centring, pressed offset;
  // `shadow` draws it once more, one pixel right and down, in that colour.
  void drawCaption(platform::gdi::DeviceContext& dc, const platform::gdi::FontHandle& font, COLORREF colour,
                   std::optional<COLORREF> shadow);
  // A region of the button's form: the rounded box `curved` with corners of `corner` (form 0),
  // the ellipse in `curved` (form 1), or the box `straight` (other forms).
  struct Box {
    int left, top, right, bottom;
  };
  platform::gdi::Region shapeRegion(Box curved, int corner, Box straight) const;
  // What lies behind the face: the owner's picture from its back buffer on a graphics owner
  // (one row at a time, the back buffer's y axis pointing up), else the owner's background.
  void copyOwnerPicture(platform::gdi::DeviceContext& dc);
  // True when the owner is a graphics window on the screen (device type 0).
  bool ownerIsGraphicsWindow() const;
  bool hasStyle(std::uint32_t bits) const { return (styleBits() & bits) == bits; }

  void applyStyles() override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyRegion();
  void paintPicture(platform::gdi::DeviceContext& dc, LONG margin, const platform::gdi::BitmapHandle& picture,
                    const platform::gdi::BitmapHandle& mask, int bw, int bh);

  BUTTONIMAGE image_;
  std::optional<COLOR> textColour_;
  platform::gdi::DeviceContext* paintDc_ = nullptr;
};

}  // namespace kv
