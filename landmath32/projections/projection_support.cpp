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
    ellipsoid.n = (a - b) / (a + b);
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

AuthalicSeries authalicSeries(const Ellipsoid& ell)
{
    const SineSeries series = latitudeSeries(LatitudeSeries::GeodeticOfAuthalic, ell.n);
    const double* c = series.c;   // of sin 2beta ... sin 12beta
    AuthalicSeries s;
    s.d[0] = c[0] - c[2] + c[4];
    s.d[1] = 2 * c[1] - 4 * c[3] + 6 * c[5];
    s.d[2] = 4 * c[2] - 12 * c[4];
    s.d[3] = 8 * c[3] - 32 * c[5];
    s.d[4] = 16 * c[4];
    s.d[5] = 32 * c[5];
    return s;
}

AuthalicPowers authalicPowers(const Ellipsoid& ell, double scale)
{
    AuthalicPowers p;
    p.valid = ell.e2 <= 1.0 / 64;
    if (!p.valid)
        return p;
    // a_k e^2k (1 - e^2) scale, and the tails of their sum from the highest term down.
    double term[11];
    double power = (1 - ell.e2) * scale;
    for (int k = 0; k <= 10; ++k) {
        term[k] = power * (2.0 * k + 2) / (2.0 * k + 1);
        p.q[k] = term[k];
        power *= ell.e2;
    }
    double tail = 0;
    for (int j = 9; j >= 0; --j) {
        tail += term[j + 1];
        p.rest[j] = tail;
    }
    p.pole = tail + term[0];
    return p;
}

ConformalSeries conformalSeries(const Ellipsoid& ell)
{
    return latitudeSeries(LatitudeSeries::GeodeticOfConformal, ell.n);
}

MeridianSeries meridianSeries(const Ellipsoid& ell)
{
    MeridianSeries s;
    s.a = ell.a;
    s.e2 = ell.e2;
    s.A0 = rectifyingRadius(1, ell.n);
    s.arc = latitudeSeries(LatitudeSeries::RectifyingOfGeodetic, ell.n);
    for (double& c : s.arc.c)
        c *= s.A0;
    s.foot = latitudeSeries(LatitudeSeries::GeodeticOfRectifying, ell.n);
    s.invAA0 = 1 / (ell.a * s.A0);
    // U_0 ... U_5 and T_1 ... T_6 in powers of y (whole coefficients), both by the
    // recurrence P_{k+1} = 2y P_k - P_{k-1}; the footpoint's sum takes the U like the arc's.
    double uPrevious[7] = {}, u[7] = {1};         // U_{-1}, U_0
    double tPrevious[7] = {1}, t[7] = {0, 1};     // T_0, T_1
    for (int k = 1; k <= 6; ++k) {
        const double c = s.arc.c[k - 1];
        for (int j = 0; j < 6; ++j) {
            s.arcPower[j] += c * u[j];             // c_k U_{k-1}
            s.footPower[j] += s.foot.c[k - 1] * u[j];
        }
        for (int j = 0; j < 7; ++j)
            s.slopePower[j] += 2 * k * c * t[j];   // 2k c_k T_k
        double uNext[7] = {}, tNext[7] = {};
        for (int j = 0; j < 7; ++j) {
            uNext[j] = (j > 0 ? 2 * u[j - 1] : 0) - uPrevious[j];
            tNext[j] = (j > 0 ? 2 * t[j - 1] : 0) - tPrevious[j];
        }
        for (int j = 0; j < 7; ++j) {
            uPrevious[j] = u[j];
            u[j] = uNext[j];
            tPrevious[j] = t[j];
            t[j] = tNext[j];
        }
    }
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
