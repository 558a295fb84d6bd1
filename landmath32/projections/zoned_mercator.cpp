/*
 * Converts between geographic degrees and transverse Mercator metres in numbered zones, where the
 * easting usually carries the zone number as its millions. The forward finds the natural zone of a
 * longitude, accepts a requested neighbour within limits and adds the prefix; the inverse takes
 * the zone from the prefix or from the caller and removes it again. A zone change chains the
 * inverse and the forward on one set of constants, while the shift between sister systems replaces
 * the false northing alone.
 */
#include "projections/zoned_mercator.h"

#include "area/area_check.h"
#include "catalogue/catalogue.h"
#include "core/cloned.h"
#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/tm_series.h"

#include <cmath>

namespace lm {
namespace {

constexpr double kPi = 3.14159265358979323846;

using Constants = ZoneMercConstants;
using KeptConstants = ZoneMercKept;
static_assert(sizeof(ZoneMercInputs) == 10 * sizeof(double), "compared as bytes: no padding");

// Inlined: every point passes the check.
[[gnu::always_inline]] inline const Constants* constantsFor(KeptConstants& kept, Code system, Code reference)
{
    const auto fetch = [&](ZoneMercInputs& in) {
        return catalogue().projectionParameters(2, system, in.p) && catalogue().ellipsoidAxes(reference, in.a, in.b);
    };
    const auto compute = [](const ZoneMercInputs& in, Constants& c) {
        const ParameterValues& p = in.p;
        // Written as a negated range so that NaN is rejected too.
        if (!(p[1] > 0 && p[1] <= 360)) {   // no zones without a positive width
            setLibError(12);
            return false;
        }
        tmSeries(in.a, in.b, p[4], c.series);
        c.lambda1 = p[0];
        c.width = p[1];
        c.perWidth = 1 / p[1];
        // One full width west of the central meridian of zone 1, so that dividing the distance
        // from here by the width gives the zone number itself at each central meridian.
        c.west = p[0] - p[1];
        c.zones = 360 / p[1];
        c.FE = p[2];
        c.FN = p[3];
        // The scaled arc from equator to pole: at 90 degrees the sine-cosine part of the arc
        // series vanishes and A * pi / 2 remains. Mode 2 adds it to the northing.
        c.quarter = p[4] * c.series.A * kPi / 2;
        return true;
    };
    // The series points into slots shared with other ellipsoids, so its powers are renewed here;
    // otherwise a slot taken over would send points down the slower sums, with different last
    // bits.
    return kept.get({system, reference}, fetch, compute, [](Constants& c) { renewPowers(c.series); });
}

double centralMeridian(const Constants& c, double zone) { return c.lambda1 + (zone - 1) * c.width; }

Code zoneCode(double zone)
{
    // Zones are 16-bit numbers; keep the conversion defined for any value.
    if (!(zone >= 0))
        return 0;
    if (zone >= 65535)
        return 65535;
    return static_cast<Code>(zone);
}

// fmod(E, 1,000,000) for 0 <= E < 2^53, without the library call: both products and the
// difference are exact, and the correction covers a quotient rounded up.
double remainderOfMillion(double E)
{
    double r = E - mathTrunc(E / 1000000.0) * 1000000.0;
    if (r < 0)
        r += 1000000.0;
    return r;
}

[[gnu::always_inline]] inline bool forward(const Constants& c, const Point& geo, Point& out, Side& side)
{
    const double lon = geo.x;
    // Natural zone; a position on a zone border belongs to the zone east of it. The
    // half-zone rule below corrects r when the product rounds across a whole number.
    const double d = lon - c.west;
    // With lambda1 = -177 and width 6, west is -183. Longitude 9 gives d = 192 and zone 32;
    // longitude 12 gives d = 195, r = 32 and q = 3, which the half-zone rule raises to 33.
    double r = mathTrunc(d * c.perWidth);
    const double q = d - r * c.width;
    const bool beyondHalf = std::fabs(q) >= c.width - std::fabs(q);
    r += (d >= 0 ? 1.0 : -1.0) * static_cast<double>(beyondHalf);   // without a branch: points fall either way
    // Close the circle: with 60 zones, longitude -181 yields 0 and becomes 60, and longitude 180
    // yields 61 and becomes 1.
    if (r < 1)
        r += c.zones;
    if (r > c.zones)
        r = 1;

    Code zone = side.zone;
    bool prefix = true;
    if (zone == 0) {
        zone = zoneCode(mathTrunc(r));
    } else {
        const double delta = zone - r;
        // A requested zone may lie up to three zones from the natural one, also across the date
        // line: zone 1 for a point in zone 60 gives delta = -59, and adding 60 leaves 1.
        if (!(std::fabs(delta) <= 3 || std::fabs(delta - c.zones) <= 3 || std::fabs(delta + c.zones) <= 3)) {
            setLibError(8);
            return false;
        }
        prefix = !side.withoutZone;
    }
    double dlambda = lon - centralMeridian(c, zone);
    // Brings far-off longitudes close first, so that the loops below take few turns. They matter
    // for neighbours across the date line: longitude 179.5 in zone 1 (-177) gives 356.5, then
    // -3.5.
    if (std::fabs(dlambda) > 540)
        dlambda = std::fmod(dlambda, 360);
    while (dlambda > 180)
        dlambda -= 360;
    while (dlambda <= -180)
        dlambda += 360;
    double x = 0, y = 0;
    tmForward(c.series, 0, geo.y * kRadPerDeg, dlambda * kRadPerDeg, x, y);
    double E = x + c.FE;
    if (prefix)
        E += zone * 1000000.0;
    const double N = side.mode == 2 ? y + c.FN + c.quarter : y + c.FN;
    out = {E, N, geo.h};
    // Reports the automatic choice to the caller; a requested zone stays as given.
    if (side.zone == 0)
        side.zone = zone;
    return true;
}

[[gnu::always_inline]] inline bool inverse(const Constants& c, const Point& in, Point& geo, const Side& side)
{
    const double E = in.x;
    double zone = side.zone;
    double x0 = E;
    // Only a given zone whose easting has no prefix skips this block; an automatic zone must be
    // read from the easting.
    if (!(side.zone != 0 && side.withoutZone)) {
        if (E < 0) {
            setLibError(1);
            return false;
        }
        if (side.zone != 0) {
            const double p = mathTrunc(E * 1e-6);
            if (std::fabs(side.zone - p) > 3) {   // no wrap-around here
                setLibError(8);
                return false;
            }
            // Subtracts the given zone, not the prefix read, because an easting may run out of its
            // own million: zone 33 with 32800000 has prefix 32 and yields -200000.
            x0 = E - side.zone * 1000000.0;
        } else {
            zone = mathTrunc(E * 1e-6);
            x0 = remainderOfMillion(E);
        }
    }
    const double x = x0 - c.FE;
    const double arc = side.mode == 2 ? in.y - c.FN - c.quarter : in.y - c.FN;
    double dlambda = 0, phi = 0;
    tmInverse(c.series, x, arc, dlambda, phi);
    double lon = centralMeridian(c, zone) + dlambda * kRho;
    if (lon > 180)
        lon -= 360;
    geo = {lon, phi * kRho, in.h};
    return true;
}

}  // namespace

LM_CLONED bool geo2ZoneMerc(const Point& geo, Point& out, Side& side)
{
    static KeptConstants kept;
    const Constants* c = constantsFor(kept, side.system, side.reference);
    return c && forward(*c, geo, out, side);
}

LM_CLONED bool zoneMerc2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptConstants kept;
    return zoneMerc2Geo(in, geo, side, kept);
}

// Same conversion with constants held by the caller, so its systems do not compete with those of
// the overload above.
LM_CLONED bool zoneMerc2Geo(const Point& in, Point& geo, Side& side, ZoneMercKept& kept)
{
    const Constants* c = constantsFor(kept, side.system, side.reference);
    return c && inverse(*c, in, geo, side);
}

LM_CLONED bool zoneMercChange(const Point& in, Point& out, Side& source, Side& target)
{
    static KeptConstants kept;
    // Both sides share system and reference, so the target's constants, and below its area, serve
    // the source as well.
    const Constants* c = constantsFor(kept, target.system, target.reference);
    if (!c)
        return false;
    Point geo;
    if (!inverse(*c, in, geo, source))
        return false;
    if (state().areaChecks && !checkSourceArea(geo.x, geo.y, target.system))
        return false;
    return forward(*c, geo, out, target);
}

LM_CLONED bool zoneMercShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    Point shifted = in;
    if (sourceSystem != targetSystem) {
        struct Origins {
            double sourceFN = 0, targetFN = 0;
        };
        static Kept<CodePair, Origins> kept;
        const Origins* o = kept.get({sourceSystem, targetSystem}, [&](Origins& d) {
            ParameterValues s, t;
            if (!catalogue().projectionParameters(2, sourceSystem, s) ||
                !catalogue().projectionParameters(2, targetSystem, t))
                return false;
            d = {s[3], t[3]};
            return true;
        });
        if (!o)
            return false;
        // The easting, zone prefix included, passes through unchanged.
        shifted.y = in.y - o->sourceFN + o->targetFN;
    }
    if (state().areaChecks) {
        // Zone 0 makes the inverse read the zone from the easting's prefix.
        Side target{targetSystem, targetReference, 1};
        Point geo;
        if (!zoneMerc2Geo(shifted, geo, target) || !checkTargetArea(geo.x, geo.y, targetSystem))
            return false;
    }
    out = shifted;
    return true;
}

}  // namespace lm
