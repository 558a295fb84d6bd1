/*
 * Draws several rings in one platform call, which is what lets an inner ring become a hole;
 * separate calls would paint over it.
 */
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"

#include <span>

namespace kv {

OBJECTPOLYGONGROUPDEV& OBJECTPOLYGONGROUPDEV::INIT(GRAPHICS& context, const platform::gdi::Point* points,
                                                   const LONG* partCounts, LONG parts, WORD filled) {
  _OCONTEXT = &context;
  _PPOINTS = points;
  _PPARTCOUNTS = partCounts;
  _NPARTS = parts;
  _WFILLED = filled;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTPOLYGONGROUPDEV::DRAW() {
  if (_OCONTEXT == nullptr || _PPOINTS == nullptr || _PPARTCOUNTS == nullptr || _NPARTS < 1) return;
  const std::span<const LONG> counts(_PPARTCOUNTS, static_cast<std::size_t>(_NPARTS));
  std::size_t total = 0;
  // Testing for less than 2 also stops negative counts before the unsigned cast. Counts 5 and 4
  // make a total of 9, so the second ring starts at point 5 and the buffer must hold 9 points.
  for (const LONG n : counts) {
    if (n < 2) return;
    total += static_cast<std::size_t>(n);
  }
  const Fill fill = chooseFill(_WFILLED == 1, false);
  const std::span<const platform::gdi::Point> points(_PPOINTS, total);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    FigurePass recipe(*dc, *_OCONTEXT, fill);
    dc->polyPolygon(points, counts);
  }
}

OBJECTPOLYGONGROUPDEV& OBJECTPOLYGONGROUPDEV::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _PPOINTS = nullptr;
  _PPARTCOUNTS = nullptr;
  return *this;
}

}  // namespace kv
