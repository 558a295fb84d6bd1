// OBJECTSTRING: one line of text at a world point with the context's string font, text colour
// and mix mode, or, in measure mode, the text's width and height in world units.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <optional>
#include <string>

namespace kv {

class OBJECTSTRING : public OBJECTSHAPE {
 public:
  // Alignment 0 puts the text's bottom-left corner on the point; background mode 10 (the default)
  // is transparent, any other value opaque in the DC's background colour.
  OBJECTSTRING& INIT(GRAPHICS& context, double x, double y, std::string text, std::optional<double> align = std::nullopt,
                     std::optional<double> backMode = std::nullopt, std::optional<bool> measure = std::nullopt);
  void DRAW() override;
  OBJECTSTRING& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0;
  std::string _CTEXT;  // UTF-8
  WORD _WALIGN = 0;
  WORD _WBACKMODE = 10;
  bool _LMEASURE = false;
  double _FWEITE = 0.0;  // measured width, world units
  double _FHOEHE = 0.0;  // measured height, world units
};

}  // namespace kv
