// OBJECTSTRINGRING: a text written character by character along a circle, each character turned so
// that its baseline follows the circle and spaced by its measured width.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <optional>
#include <string>

namespace kv {

// Angles: a character at position angle phi (degrees) stands in the direction phi - 90 from the
// centre, so 0 is the bottom of the circle and 180 its top. Arc alignment: 0 the text begins at
// the angle, 2 (default) is centred on it, others end there. Side 3 (default): the text runs
// anticlockwise with its baseline on the circle and the tops of its characters toward the centre;
// other sides: clockwise, standing on the circle. At most 200 characters are drawn; a character
// wider than the radius suppresses the whole ring. The ring ignores the font angle. With an
// alignment other than 10 (the centre) the circle's bounding box is placed by the code.
class OBJECTSTRINGRING : public OBJECTSHAPE {
 public:
  OBJECTSTRINGRING& INIT(GRAPHICS& context, double x, double y, double radius, double angle,
                         std::optional<double> arcAlign, std::optional<double> side, std::string text,
                         std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTSTRINGRING& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FRADIUS = 0.0, _FANGLE = 0.0;
  std::string _CTEXT;  // UTF-8
  WORD _WALIGN = 10;
  WORD _WARCALIGN = 2;
  WORD _WSIDE = 3;
};

}  // namespace kv
