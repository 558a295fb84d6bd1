/*
 * Writes and reads quadrangle references by shifting the position to count from 180 west and 90
 * south, then splitting it into 15-degree cells, whole degrees and hundredths of a minute. The
 * Point routines wrap these two functions and carry the reference in the Side's text, without
 * which they fail with error 15.
 */
#include "notation/georef.h"

#include "core/numeric.h"
#include "notation/letters.h"

#include <cmath>
#include <string>

namespace lm {
namespace {

using namespace letters;

bool fail(Code code)
{
    setLibError(code);
    return false;
}

double T(double x) { return mathTrunc(x); }

// Minutes of one half of the digits: the first two are whole minutes, the rest their
// decimals ("1234" is 12.34, "12" is 12, "" is 0).
double minutesOf(const LibText& half)
{
    const double whole = half.left(2).toDouble();
    const LibText decimals = half.from(3);
    return whole + LibText(("0." + decimals.str()).c_str()).toDouble();
}

}  // namespace

bool geo2Georef(double lon, double lat, LibText& out)
{
    double x = lon + 180, y = lat + 90;
    // The upper edge would index a 25th column; pulled in slightly, longitude 180 falls into the
    // last cell, with indexes 23 and 14. The latitude of the pole is treated alike.
    if (x == 360)
        x = 360 - 0.00001;
    if (y == 180)
        y = 180 - 0.00001;
    const double a = T(x / 15), b = T(y / 15), c = T(std::fmod(x, 15)), d = T(std::fmod(y, 15));
    // Negative positions fail like indexes beyond the letters.
    if (!(x >= 0 && y >= 0 && a < 24 && b < 12 && c < 15 && d < 15))
        return fail(6);
    LibText reference;
    for (double index : {a, b, c, d})
        reference += LibText(at(kAlphabet24, static_cast<int>(index) + 1));
    // A degree has 6000 hundredths of a minute: longitude 13.4 has the fraction 0.4 and gives
    // 2400. The small addend keeps a product just below a whole number from being cut to 2399.
    reference += LibText::formatUInt16Zero(static_cast<std::uint32_t>(T(std::fmod(x, 1) * 6000 + 5e-9)), 4);
    reference += LibText::formatUInt16Zero(static_cast<std::uint32_t>(T(std::fmod(y, 1) * 6000 + 5e-9)), 4);
    out = reference;
    return true;
}

bool georef2Geo(const LibText& in, double& lon, double& lat)
{
    LibText r = in;
    r.toUpper();
    if (r.length() < 2)   // not even a 15-degree quadrangle
        return fail(6);
    // For a two-letter reference place returns 1 for the absent third and fourth letters, which
    // selects the south-west degree cell: "NK" starts at 0 east, 45 north.
    const int a = place(kAlphabet24, r, 1), b = place(kAlphabet24, r, 2);
    const int c = place(kAlphabet24, r, 3), d = place(kAlphabet24, r, 4);
    if (a < 1 || a > 24 || b < 1 || b > 12 || c < 1 || c > 15 || d < 1 || d > 15)
        return fail(6);
    double x = 15.0 * (a - 1) - 180 + (c - 1);
    double y = 15.0 * (b - 1) - 90 + (d - 1);
    const LibText rest = r.from(5);
    if (rest.length() % 2 != 0 || !allDigits(rest, 1, rest.length()))
        return fail(6);
    const int half = rest.length() / 2;
    const double east = minutesOf(rest.left(half)), north = minutesOf(rest.from(half + 1));
    // Exactly 60 minutes is accepted and means the edge of the next degree.
    if (east > 60 || east < 0 || north > 60 || north < 0)
        return fail(6);
    lon = x + east / 60;
    lat = y + north / 60;
    return true;
}

bool georefToGeographic(const Point& in, Point& geo, Side& side)
{
    if (!side.text)
        return fail(15);
    double lon = 0, lat = 0;
    if (!georef2Geo(*side.text, lon, lat))
        return false;
    geo = {lon, lat, in.h};
    return true;
}

bool geographicToGeoref(const Point& geo, Point& out, Side& side)
{
    if (!side.text)
        return fail(15);
    if (!geo2Georef(geo.x, geo.y, *side.text))
        return false;
    out = geo;
    return true;
}

}  // namespace lm
