// The user-defined entries: two user coordinate systems (1000 + type, 1100 + type), the
// user source and target ellipsoids (1001, 1002) and the user transition between them
// (reference 1000), each checked before it is stored. A successful call clears the
// parts of the transformation cache key it affects and makes every kept constant stale.
#include "landmath32.h"

#include "catalogue/catalogue.h"
#include "catalogue/format.h"
#include "core/numeric.h"
#include "frame/lock.h"
#include "frame/state.h"

#include <array>

namespace {

lm::Code code(int value) { return static_cast<lm::Code>(value); }

// Both limits belong to the range; NaN lies outside every range.
bool within(double v, double lower, double upper) { return v >= lower && v <= upper; }

// Sets error 13 and returns the 0 that the export hands back. The callers use it before they store
// anything, so a refused call leaves the previous definition in force.
int refuse()
{
    lm::setLibError(13);
    return 0;
}

int setUserSystem(int which, int type, const std::array<double, 8>& p)
{
    lm::ExportGuard guard;
    lm::LibraryState& s = lm::state();
    // Type 0 skips the checks and stores this default definition, which removes the user system;
    // the eight parameters are then ignored.
    lm::UserCoordSystem defined;
    const lm::Code t = code(type);
    if (t != 0) {
        lm::UserTypeBounds bounds;
        if (!lm::catalogue().userTypeBounds(t, bounds))
            return 0;
        // The count comes from the catalogue and is capped at the eight parameters the array
        // holds.
        const int n = bounds.count > 8 ? 8 : bounds.count;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (!within(p[k], bounds.minimum[k], bounds.maximum[k]))
                return refuse();
        }
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // A band of 0.000001 on either side of the excluded value is refused too: with 90
            // excluded, 90.0000005 fails and 90.000002 passes.
            const double e = bounds.excluded[k];
            if (e != lm::format::kNoExcludedValue && e - 0.000001 < p[k] && p[k] < e + 0.000001)
                return refuse();
        }
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The partner is numbered from 1, so 3 means p[2]. The parameter must exceed it by
            // more than 0.000001; equal values are refused.
            const std::uint16_t j = bounds.order[k];
            if (j == lm::format::kNoOrder)
                continue;
            // The partner is a parameter number 1 to 8; an unknown one cannot be met.
            if (j < 1 || j > 8 || !(p[k] > p[static_cast<std::size_t>(j - 1)] + 0.000001))
                return refuse();
        }
        // Parameters beyond the type's count are not copied and keep their defaults.
        defined.type = t;
        for (int i = 0; i < n; ++i)
            defined.p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i)];
    }
    s.userSystem[static_cast<std::size_t>(which)] = defined;
    // Both sides of the key are cleared, since either one may have used the redefined system.
    s.cacheKey.sourceSystem = 0;
    s.cacheKey.targetSystem = 0;
    lm::bumpGeneration();
    return 1;
}

// The member pointer selects the source or the target ellipsoid, so both exports share one set of
// checks.
int setUserEllipsoid(lm::UserEllipsoid lm::LibraryState::*field, int ell, double a, double b)
{
    lm::ExportGuard guard;
    lm::LibraryState& s = lm::state();
    lm::Code e = code(ell);
    lm::UserEllipsoid axes;
    // Code 1000 takes the axes from the arguments. Another code looks them up in the catalogue and
    // ignores a and b, with 0 standing for ellipsoid 10.
    if (e == 1000) {
        // Equal axes, a sphere, are accepted; a smaller than b is not.
        if (!within(a, 6000000, 7000000) || !within(b, 6000000, 7000000) || !(a >= b))
            return refuse();
        axes = {a, b};
    } else {
        if (e == 0)
            e = 10;
        if (!lm::catalogue().ellipsoidAxes(e, axes.a, axes.b))
            return 0;
    }
    s.*field = axes;
    // The whole key is reset here, not just its system or reference parts.
    s.cacheKey = {};
    lm::bumpGeneration();
    return 1;
}

}  // namespace

extern "C" {

int setusercoordsys1(int type, double p1, double p2, double p3, double p4, double p5, double p6, double p7, double p8)
{
    return setUserSystem(0, type, {p1, p2, p3, p4, p5, p6, p7, p8});
}

int setusercoordsys2(int type, double p1, double p2, double p3, double p4, double p5, double p6, double p7, double p8)
{
    return setUserSystem(1, type, {p1, p2, p3, p4, p5, p6, p7, p8});
}

int setuserellsource(int ell, double a, double b) { return setUserEllipsoid(&lm::LibraryState::userSource, ell, a, b); }

int setuserelltarget(int ell, double a, double b) { return setUserEllipsoid(&lm::LibraryState::userTarget, ell, a, b); }

int setuserrefsys(int on, double dx, double dy, double dz, double rx, double ry, double rz, double scale_ppm)
{
    lm::ExportGuard guard;
    lm::LibraryState& s = lm::state();
    // With the switch at 0 this default transition is stored and the seven parameters are neither
    // checked nor used.
    lm::UserTransition t;
    if (code(on) != 0) {
        if (!within(dx, -10000, 10000) || !within(dy, -10000, 10000) || !within(dz, -10000, 10000) ||
            !within(rx, -60, 60) || !within(ry, -60, 60) || !within(rz, -60, 60) || !within(scale_ppm, -1000, 1000))
            return refuse();
        // The scale arrives in parts per million and is stored as a factor: 5 becomes 1.000005,
        // and the limits of 1000 give 0.999 to 1.001.
        t = {1, dx, dy, dz, rx, ry, rz, scale_ppm * 0.000001 + 1};
    }
    s.userTransition = t;
    s.cacheKey.sourceReference = 0;
    s.cacheKey.targetReference = 0;
    lm::bumpGeneration();
    return 1;
}

}  // extern "C"
