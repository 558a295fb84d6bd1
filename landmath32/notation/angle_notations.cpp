/*
 * Converts longitude and latitude between degrees and the packed, gon, arc-second and
 * offset-degree notations. Each in-place conversion hands one small formula to toGeographic or
 * fromGeographic, which handle the prime meridian, the value check and the write-back. The
 * routines taking a Point and a Side run the same conversions through convertPoint. Conversions
 * that take a system each own a static store for the fetched meridian, which outlives the call.
 * Rounding with carry stands apart: no conversion calls it.
 */
#include "notation/angle_notations.h"

#include "catalogue/catalogue.h"
#include "core/numeric.h"
#include "frame/kept.h"

#include <algorithm>
#include <cmath>

namespace lm {
namespace {

double T(double x) { return mathTrunc(x); }

// Truncation and fmod both keep the sign, so all three parts of a negative angle are negative and
// add up to one signed number: 12.5125 gives 45 + 120000 + 3000 = 123045, and -12.5125 gives
// -123045.
double toDms(double x)
{
    const double s = 3600 * x;
    const double m = T(std::fmod(s, 3600) / 60);
    return std::fmod(s, 60) + 10000 * T(x) + 100 * m;
}
// Inverse of toDms: 123045 splits into 12 degrees, 30 minutes and 45 seconds, and 12 + (45 + 1800)
// / 3600 is 12.5125.
double fromDms(double x) { return T(x / 10000) + (std::fmod(x, 100) + 60 * std::fmod(T(x / 100), 100)) / 3600; }
// 12.5125 degrees is 750.75 minutes; the remainder 30.75 plus 1200 gives 1230.75.
double toDm(double x) { return std::fmod(60 * x, 60) + 100 * T(x); }
double fromDm(double x) { return std::fmod(x, 100) / 60 + T(x / 100); }
double toGon(double x) { return x * 400 / 360; }
double fromGon(double x) { return x * 360 / 400; }
double toSec(double x) { return 3600 * x; }
double fromSec(double x) { return x / 3600; }

// Whole minutes or seconds above 59, judged on the magnitude.
bool badDms(double x)
{
    const double a = std::fabs(x);
    // Truncation lets fractions above 59 pass: 125959.99 is accepted, while 125960 (seconds) and
    // 126000 (minutes) are refused.
    return T(a / 100) - 100 * T(a / 10000) > 59 || T(a) - 100 * T(a / 100) > 59;
}
bool badDm(double x)
{
    const double a = std::fabs(x);
    return T(a) - 100 * T(a / 100) > 59;
}

// The prime meridian of a notation system, kept by each routine for the system it was
// fetched for.
using KeptOffset = Kept<Code, double>;

// Yields nullptr when the catalogue query fails; the callers then return false without setting an
// error of their own.
const double* primeMeridian(KeptOffset& kept, Code sys)
{
    return kept.get(sys, [sys](double& offset) {
        ParameterValues p;
        if (!catalogue().projectionParameters(kGeographicReader, sys, p))
            return false;
        offset = p[2];
        return true;
    });
}

using Convert = double (*)(double);
using Check = bool (*)(double);

// Degrees to a notation: the offset comes off the longitude first.
bool fromGeographic(double& lon, double& lat, Code sys, KeptOffset* kept, Convert convert)
{
    double offset = 0;
    // Without a store or with system 0 the catalogue is not asked and the offset stays 0.
    if (kept && sys != 0) {
        const double* o = primeMeridian(*kept, sys);
        if (!o)
            return false;
        offset = *o;
    }
    // Both results are computed before either argument is overwritten, so a failure above leaves
    // the pair as it was.
    const double x = convert(lon - offset), y = convert(lat);
    lon = x;
    lat = y;
    return true;
}

// A notation to degrees: offset fetched, values checked, converted, offset added.
bool toGeographic(double& lon, double& lat, Code sys, KeptOffset* kept, Convert convert, Check bad)
{
    double offset = 0;
    if (kept && sys != 0) {
        const double* o = primeMeridian(*kept, sys);
        if (!o)
            return false;
        offset = *o;
    }
    // The check comes after the offset fetch, so a failed catalogue query is reported ahead of
    // error 14. It looks at the raw notation values, before conversion hides an overflow such as
    // 60 minutes. Notations without packed parts pass a null check.
    if (bad && state().areaChecks && (bad(lon) || bad(lat))) {
        setLibError(14);
        return false;
    }
    // The offset is in degrees, so it is added after the conversion, mirroring its subtraction
    // before conversion in fromGeographic.
    const double x = convert(lon) + offset, y = convert(lat);
    lon = x;
    lat = y;
    return true;
}

// The driver's routines: both coordinates through one of the routines above.
template <typename Routine>
bool convertPoint(const Point& in, Point& out, Routine routine)
{
    // Working on copies keeps out untouched on failure and lets in and out be the same point. The
    // height passes through unchanged.
    double x = in.x, y = in.y;
    if (!routine(x, y))
        return false;
    out = {x, y, in.h};
    return true;
}

// Returning 0 is what switches the offset off in toGeographic and fromGeographic.
Code offsetSystem(const Side& side) { return side.mode == 2 ? side.system : 0; }

// Rounding counts are 16-bit signed numbers of at most 9 digits either way.
int decimalsOf(int decimals) { return std::clamp<int>(static_cast<std::int16_t>(decimals), -9, 9); }

}  // namespace

bool dms2Geo(double& lon, double& lat, Code sys)
{
    static KeptOffset kept;
    return toGeographic(lon, lat, sys, &kept, fromDms, badDms);
}

bool geo2Dms(double& lon, double& lat, Code sys)
{
    static KeptOffset kept;
    return fromGeographic(lon, lat, sys, &kept, toDms);
}

bool gon2Geo(double& lon, double& lat, Code sys)
{
    static KeptOffset kept;
    return toGeographic(lon, lat, sys, &kept, fromGon, nullptr);
}

bool geo2Gon(double& lon, double& lat, Code sys)
{
    static KeptOffset kept;
    return fromGeographic(lon, lat, sys, &kept, toGon);
}

bool degOffset2Geo(double& lon, double& lat, Code sys)
{
    static KeptOffset kept;
    return toGeographic(lon, lat, sys, &kept, [](double x) { return x; }, nullptr);
}

bool geo2DegOffset(double& lon, double& lat, Code sys)
{
    static KeptOffset kept;
    return fromGeographic(lon, lat, sys, &kept, [](double x) { return x; });
}

// These four pass no store, so they need no system and cannot fail on the catalogue.
bool dm2Geo(double& lon, double& lat) { return toGeographic(lon, lat, 0, nullptr, fromDm, badDm); }
bool geo2Dm(double& lon, double& lat) { return fromGeographic(lon, lat, 0, nullptr, toDm); }
bool sec2Geo(double& lon, double& lat) { return toGeographic(lon, lat, 0, nullptr, fromSec, nullptr); }
bool geo2Sec(double& lon, double& lat) { return fromGeographic(lon, lat, 0, nullptr, toSec); }

double roundPackedDms(double value, int decimals)
{
    double b = mathRound(value, decimalsOf(decimals));
    const double away = b < 0 ? -1 : 1;
    double a = std::fabs(b);
    // Rounding can lift the seconds to 60: 125959.96 to one decimal becomes 125960, and adding 40
    // turns that into 126000.
    if (T(a) - 100 * T(a / 100) > 59) {   // 60 seconds: one minute more
        b += 40 * away;
        // The minute test needs the magnitude after the seconds carry: 126000 now shows 60
        // minutes, and adding 4000 gives 130000.
        a = std::fabs(b);
    }
    if (T(a / 100) - 100 * T(a / 10000) > 59)   // 60 minutes: one degree more
        b += 4000 * away;
    return b;
}

double roundPackedDm(double value, int decimals)
{
    double b = mathRound(value, decimalsOf(decimals));
    const double a = std::fabs(b);
    // 1259.96 to one decimal becomes 1260, and adding 40 gives 1300; negative values move away
    // from zero likewise.
    if (T(a) - 100 * T(a / 100) > 59)   // 60 minutes: one degree more
        b += b < 0 ? -40 : 40;
    return b;
}

bool dmsToGeographic(const Point& in, Point& geo, Side& side)
{
    return convertPoint(in, geo, [&](double& x, double& y) { return dms2Geo(x, y, offsetSystem(side)); });
}

bool geographicToDms(const Point& geo, Point& out, Side& side)
{
    return convertPoint(geo, out, [&](double& x, double& y) { return geo2Dms(x, y, offsetSystem(side)); });
}

bool gonToGeographic(const Point& in, Point& geo, Side& side)
{
    return convertPoint(in, geo, [&](double& x, double& y) { return gon2Geo(x, y, offsetSystem(side)); });
}

bool geographicToGon(const Point& geo, Point& out, Side& side)
{
    return convertPoint(geo, out, [&](double& x, double& y) { return geo2Gon(x, y, offsetSystem(side)); });
}

bool degOffsetToGeographic(const Point& in, Point& geo, Side& side)
{
    // The system goes in directly, not through offsetSystem, so the mode has no influence here.
    return convertPoint(in, geo, [&](double& x, double& y) { return degOffset2Geo(x, y, side.system); });
}

bool geographicToDegOffset(const Point& geo, Point& out, Side& side)
{
    return convertPoint(geo, out, [&](double& x, double& y) { return geo2DegOffset(x, y, side.system); });
}

bool dmToGeographic(const Point& in, Point& geo, Side&) { return convertPoint(in, geo, dm2Geo); }
bool geographicToDm(const Point& geo, Point& out, Side&) { return convertPoint(geo, out, geo2Dm); }
bool secToGeographic(const Point& in, Point& geo, Side&) { return convertPoint(in, geo, sec2Geo); }
bool geographicToSec(const Point& geo, Point& out, Side&) { return convertPoint(geo, out, geo2Sec); }

}  // namespace lm
