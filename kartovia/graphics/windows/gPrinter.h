// GPRINTER: a GRAPHICS context on a printer page, so that the painting code of a graphics window
// draws a page. The page rectangle is given in percent of the printable area (left and width of
// its width, bottom and height of its height, the bottom measured up from the lower edge: the
// context's y axis points up); device type 1.
//
// GPRINTER has no page callback of its own: a subclass implements printPage (platform/ui's
// Printer; false: no page follows) and calls PAINTNEW there, whose PAINT draws the page. A window
// prints itself by painting on the printer's context (GraphicsWindowBase::PAINT(context)).
// Before START: isValid() says whether the printer (or PDF file) can take the job.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/outputDevice.h"

#include "platform/ui/printer.h"

#include <memory>
#include <optional>
#include <string>

namespace kv {

// The page rectangle in printer pixels (x, y: lower-left corner from the printable area's
// lower-left corner).
struct PAGERECT {
  LONG x = 0;
  LONG y = 0;
  LONG width = 0;
  LONG height = 0;
  friend bool operator==(const PAGERECT&, const PAGERECT&) = default;
};

// The rectangle of the percentages on a printable area of W x H pixels: missing values give no
// margin (left, bottom) or the full extent (width, height); a negative left takes the bottom's
// pixels, a negative bottom the left's, a negative width the height's share of H, a negative
// height the width (a square); values below 0 become 0, a width or height of 0 or less the full
// extent. Percentages above 100 are not limited.
PAGERECT pageRectangle(LONG printableWidth, LONG printableHeight, std::optional<double> left,
                       std::optional<double> bottom, std::optional<double> width, std::optional<double> height);

class GPRINTER : public platform::ui::Printer, public OUTPUTDEVICE {
 public:
  GPRINTER();
  ~GPRINTER() override;

  // The job on the printing device (the default printer when null) and the page rectangle.
  GPRINTER& INIT(std::string jobName, std::shared_ptr<platform::ui::PrintingDevice> device = nullptr,
                 std::optional<double> left = std::nullopt, std::optional<double> bottom = std::nullopt,
                 std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);
  // Prepares the context for the page and calls PAINT (nothing for a rectangle of 10 pixels or
  // less in either direction).
  GPRINTER& PAINTNEW() override;
  // Empty; a subclass draws the page through _OGRAPHICS.
  GPRINTER& PAINT() override;
  // Releases the context and the printer; a second call finds nothing to release.
  GPRINTER& DESTROY();

  // The printable area in printer pixels.
  BOUNDINGBOX CANVASAREA() const override;
  using OUTPUTDEVICE::DRAW;
  // Hands the draw object the page's DC (y upward over the printable area).
  void DRAW(DRAWOBJECT& object) override;

  std::unique_ptr<GRAPHICS> _OGRAPHICS;
  LONG _NRECTX = 0;
  LONG _NRECTY = 0;
  LONG _NRECTWIDTH = 0;
  LONG _NRECTHEIGHT = 0;
};

}  // namespace kv
