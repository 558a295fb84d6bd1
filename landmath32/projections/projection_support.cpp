/*
 * Prepares the values that the inline formulas of the header read on every point, so that series
 * coefficients and ellipsoid constants are worked out once, ahead of the points. The axes of a
 * reference system become an Ellipsoid, and its e2 and n feed the series builders. The refuse
 * functions set the library's error and return false, so a caller can return their result
 * directly. The false-origin shift stands apart: it needs no ellipsoid, only the parameters of the
 * two systems.
 */
#include "projections/projection_support.h"

#include "area/area_check.h"

namespace lm {

bool ellipsoidOf(Code reference, Ellipsoid& ellipsoid)
{
    double a = 0, b = 0;
    // The short circuit keeps the catalogue's own error when the lookup fails; error 11 arises
    // only for axes that were read.
    return catalogue().ellipsoidAxes(reference, a, b) && ellipsoidOfAxes(a, b, ellipsoid);
}

bool ellipsoidOfAxes(double a, double b, Ellipsoid& ellipsoid)
{
    // Written as a negation so that NaN axes are refused too. b = a passes as a sphere with e2 = e
    // = n = 0; b > a would make e2 negative and its root NaN.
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
    AuthalicSeries s;
    sinePowers(latitudeSeries(LatitudeSeries::GeodeticOfAuthalic, ell.n), kSecondKindOfCos2x, 1, s.d);
    return s;
}

AuthalicPowers authalicPowers(const Ellipsoid& ell, double scale)
{
    AuthalicPowers p;
    // Beyond the limit all coefficients stay 0, so a caller must test valid before summing them.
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
    // Adding the smallest terms first limits rounding. rest[9] is term[10] alone, rest[0] is
    // everything but term[0].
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
    // Must precede the sinePowers call for arcPower: arcM adds this sum to A0 phi and multiplies
    // only by a.
    for (double& c : s.arc.c)
        c *= s.A0;
    s.foot = latitudeSeries(LatitudeSeries::GeodeticOfRectifying, ell.n);
    s.invAA0 = 1 / (ell.a * s.A0);
    sinePowers(s.arc, kSecondKindOfCos2x, 1, s.arcPower);
    sinePowers(s.foot, kSecondKindOfCos2x, 1, s.footPower);
    // 2k c_k T_k = k c_k (U_k - U_(k-2)).
    for (int j = 0; j < 7; ++j)
        for (int k = 1; k <= 6; ++k)
            s.slopePower[j] += k * s.arc.c[k - 1] * (kSecondKindOfCos2x.u[k + 1][j] - kSecondKindOfCos2x.u[k - 1][j]);
    return s;
}

bool shiftFalseOrigin(Kept<CodePair, Origins>& kept, int reader, ToGeographic inverse, int targetMode,
                      const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    // The copy carries the height through unchanged.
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
        // With false eastings of 500000 at the source and 200000 at the target, x = 510000 becomes
        // 210000.
        shifted.x = in.x - o->sourceFE + o->targetFE;
        shifted.y = in.y - o->sourceFN + o->targetFN;
    }
    // Runs for equal systems as well; geo serves the check alone and is then dropped.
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
