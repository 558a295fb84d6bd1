#include "area/area_check.h"

#include "catalogue/catalogue.h"
#include "frame/kept.h"

namespace lm {
namespace {

// Each check keeps the bounds of the system it checked last, recorded with that system:
// a check for another system fetches that system's bounds.
bool check(Kept<Code, Area>& kept, double lon, double lat, Code sys)
{
    const Area* area = kept.get(sys, [sys](Area& a) { return catalogue().systemArea(sys, a); });
    if (!area)
        return false;
    // Written so that a NaN position fails too.
    if (!(lon >= area->west && lon <= area->east)) {
        setErrorBounds(area->west, area->east);
        setLibError(101);
        return false;
    }
    if (!(lat >= area->south && lat <= area->north)) {
        setErrorBounds(area->south, area->north);
        setLibError(102);
        return false;
    }
    return true;
}

}  // namespace

bool checkSourceArea(double lon, double lat, Code sys)
{
    static Kept<Code, Area> kept;
    return check(kept, lon, lat, sys);
}

bool checkTargetArea(double lon, double lat, Code sys)
{
    static Kept<Code, Area> kept;
    return check(kept, lon, lat, sys);
}

}  // namespace lm
