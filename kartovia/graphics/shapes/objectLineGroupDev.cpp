/*
 * Draws several polylines in one platform call from a point buffer and a parallel list of counts,
 * after checking the whole list.
 */
#include "kartovia/graphics/shapes/deviceCoordinateObjects.h"

#include <limits>
#include <span>

namespace kv {

OBJECTLINEGROUPDEV& OBJECTLINEGROUPDEV::INIT(GRAPHICS& context, const platform::gdi::Point* points,
                                             const DWORD* partCounts, DWORD parts, WORD filled) {
  _OCONTEXT = &context;
  _PPOINTS = points;
  _PPARTCOUNTS = partCounts;
  _NPARTS = parts;
  _WFILLED = filled;
  OBJECTSHAPE::INIT();
  return *this;
}

void OBJECTLINEGROUPDEV::DRAW() {
  if (_OCONTEXT == nullptr || _PPOINTS == nullptr || _PPARTCOUNTS == nullptr || _NPARTS < 1) return;
  const std::span<const DWORD> counts(_PPARTCOUNTS, _NPARTS);
  std::size_t total = 0;
  // One bad count rejects the whole group before anything is drawn. The sum sets how many points
  // are read, so the buffer must hold that many: counts 3 and 2 give 5, with points 0 to 2 in the
  // first line and 3 to 4 in the second.
  for (const DWORD n : counts) {
    if (n < 2 || n > static_cast<DWORD>(std::numeric_limits<int>::max())) return;
    total += n;
  }
  // The platform takes signed counts; every count was checked to fit.
  const std::span<const int> signedCounts(reinterpret_cast<const int*>(_PPARTCOUNTS), _NPARTS);
  const std::span<const platform::gdi::Point> points(_PPOINTS, total);
  for (int pass = 1; pass <= 2; ++pass) {
    platform::gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    LinePass pen(*dc, *_OCONTEXT);
    dc->polyPolyline(points, signedCounts);
  }
}

OBJECTLINEGROUPDEV& OBJECTLINEGROUPDEV::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _PPOINTS = nullptr;
  _PPARTCOUNTS = nullptr;
  return *this;
}

}  // namespace kv
