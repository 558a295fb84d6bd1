#include "projections/projection_support.h"

#include "area/area_check.h"

namespace lm {

bool ellipsoidOf(Code reference, Ellipsoid& ellipsoid)
{
    double a = 0, b = 0;
    if (!catalogue().ellipsoidAxes(reference, a, b))
        return false;
    if (!(a > 0 && b > 0 && b <= a)) {   // an undefined user ellipsoid has no axes
        setLibError(11);
        return false;
    }
    ellipsoid.a = a;
    ellipsoid.b = b;
    ellipsoid.e2 = (a * a - b * b) / (a * a);
    ellipsoid.e = std::sqrt(ellipsoid.e2);
    return true;
}

bool refuseParameters(Code system)
{
    setLibError((system >= 1001 && system <= 1199) ? 13 : 12);
    return false;
}

bool refusePoint()
{
    setLibError(6);
    return false;
}

bool refuseIteration(const char* routine)
{
    setLibError(104);
    setErrorRoutine(routine);
    return false;
}

AuthalicSeries authalicSeries(double e2)
{
    const double e4 = e2 * e2, e6 = e4 * e2;
    return {e2 / 3 + 31 * e4 / 180 + 517 * e6 / 5040, 23 * e4 / 360 + 251 * e6 / 3780, 761 * e6 / 45360};
}

ConformalSeries conformalSeries(double e2)
{
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    return {e2 / 2 + 5 * e4 / 24 + e6 / 12 + 13 * e8 / 360, 7 * e4 / 48 + 29 * e6 / 240 + 811 * e8 / 11520,
            7 * e6 / 120 + 81 * e8 / 1120, 4279 * e8 / 161280};
}

MeridianSeries meridianSeries(const Ellipsoid& ell)
{
    MeridianSeries s;
    const double e2 = ell.e2, e4 = e2 * e2, e6 = e4 * e2;
    s.a = ell.a;
    s.e2 = e2;
    s.A0 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
    s.A2 = 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024;
    s.A4 = 15 * e4 / 256 + 45 * e6 / 1024;
    s.A6 = 35 * e6 / 3072;
    const double r = std::sqrt(1 - e2);
    const double e1 = (1 - r) / (1 + r), e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    s.F2 = 3 * e1 / 2 - 27 * e1_3 / 32;
    s.F4 = 21 * e1_2 / 16 - 55 * e1_4 / 32;
    s.F6 = 151 * e1_3 / 96;
    s.F8 = 1097 * e1_4 / 512;
    return s;
}

bool shiftFalseOrigin(Kept<CodePair, Origins>& kept, int reader, ToGeographic inverse, int targetMode,
                      const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    Point shifted = in;
    if (sourceSystem != targetSystem) {
        const Origins* o = kept.get({sourceSystem, targetSystem}, [&](Origins& d) {
            ParameterValues s, t;
            if (!catalogue().projectionParameters(reader, sourceSystem, s) ||
                !catalogue().projectionParameters(reader, targetSystem, t))
                return false;
            d = {s[2], s[3], t[2], t[3]};
            return true;
        });
        if (!o)
            return false;
        shifted.x = in.x - o->sourceFE + o->targetFE;
        shifted.y = in.y - o->sourceFN + o->targetFN;
    }
    if (state().areaChecks) {
        Side target{targetSystem, targetReference, targetMode};
        Point geo;
        if (!inverse(shifted, geo, target) || !checkTargetArea(geo.x, geo.y, targetSystem))
            return false;
    }
    out = shifted;
    return true;
}

}  // namespace lm
