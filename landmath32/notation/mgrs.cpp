#include "notation/mgrs.h"

#include "core/numeric.h"
#include "notation/letters.h"
#include "projections/zoned_mercator.h"

#include <cmath>

namespace lm {
namespace {

using namespace letters;

bool fail(Code code)
{
    setLibError(code);
    return false;
}

// Zone of a position: the natural one, except in Svalbard and south-western Norway.
Code specialZone(double lon, double lat)
{
    if (lat >= 72 && lon >= 0 && lon < 42)
        return lon < 9 ? 31 : lon < 21 ? 33 : lon < 33 ? 35 : 37;
    if (lat >= 56 && lat < 64 && lon >= 3 && lon < 12)
        return 32;
    return 0;
}

// Value of the decimal digits from..from+n-1, the first one worth 10^4.
double digitValue(const LibText& text, int from, int n)
{
    double value = 0;
    for (int i = 1; i <= n; ++i)
        value += digit(text, from + i - 1) * std::pow(10.0, 5 - i);
    return value;
}

}  // namespace

bool geo2Mgrs(double lon, double lat, LibText& out, Code sys, Code ref)
{
    // Beyond the bands C to X the band letter could only be clamped into a reference
    // that reads back elsewhere (or not at all).
    if (!(lat >= -80 && lat <= 84) || !std::isfinite(lon))
        return fail(6);
    Side side{sys, ref, 1, specialZone(lon, lat)};
    Point projected;
    if (!geo2ZoneMerc({lon, lat, 0}, projected, side))
        return false;
    const double E = mathRound(projected.x, 2), N = mathRound(projected.y, 2);
    static Kept<Code, int> keptDigits;
    const int* digits = axisDigits(keptDigits, sys, 5);
    if (!digits)
        return false;
    const int t = *digits;
    if (!(E >= 1000000 && E < 61000000 && N > -10000000 && N < 10000000))
        return fail(6);
    LibText eDecimals, nDecimals;
    if (t > 5) {
        // The centimetres of the northing as it is written, counted from 10,000 km south
        // of the equator: a southern northing is negative.
        eDecimals = LibText::formatIntZero(static_cast<std::int32_t>(mathRound(100 * mathFrac(E), 0)), 2);
        nDecimals = LibText::formatIntZero(static_cast<std::int32_t>(mathRound(100 * mathFrac(N + 10000000), 0)), 2);
    }
    const auto e = static_cast<std::int32_t>(std::floor(E));
    const auto n = static_cast<std::int32_t>(std::floor(N));
    const LibText Es = LibText::formatIntZero(e, 8);
    const LibText Ns = LibText::formatIntZero(n + 10000000, 8);

    const int zone = e / 1000000;
    int band = static_cast<int>(mathTrunc((lat + 104 + 1e-10) * 0.125));
    band = band < 3 ? 3 : band > 22 ? 22 : band;   // 84 degrees itself belongs to band X
    const int column = digit(Es, 3) + (zone % 3 == 1 ? 0 : zone % 3 == 2 ? 8 : 16);
    if (column < 1 || column > static_cast<int>(kAlphabet24Wrap.size()))
        return fail(6);
    const int row = (n + 10000000) / 100000 % 20 + (zone % 2 == 1 ? 1 : 6);

    LibText reference = Es.left(2);
    reference.append(std::string_view(&kAlphabet24Wrap[static_cast<std::size_t>(band - 1)], 1));
    reference.append(std::string_view(&kAlphabet24Wrap[static_cast<std::size_t>(column - 1)], 1));
    reference.append(std::string_view(&kRowsWrap[static_cast<std::size_t>(row - 1)], 1));
    reference += (Es.substring(4, 5) + eDecimals).left(t);
    reference += (Ns.substring(4, 5) + nDecimals).left(t);
    out = reference;
    return true;
}

bool mgrs2Geo(const LibText& in, double& lon, double& lat, Code sys, Code ref)
{
    LibText r = in;
    r.toUpper();
    if (r.length() < 2 || !isDigit(r.at(2)))
        r = "0" + r;   // a one-digit zone
    // Zone digits, three letters, then digits only.
    if (r.length() < 5 || !allDigits(r, 1, 2) || !allDigits(r, 6, r.length()))
        return fail(6);
    for (int p = 3; p <= 5; ++p)
        if (place(kAlphabet24, r, p) == 0)
            return fail(6);

    const int zone = digit(r, 1) * 10 + digit(r, 2);
    if (zone < 1 || zone > 60)
        return fail(6);
    const int band = place(kAlphabet24, r, 3);
    if (band < 3 || band > 22)
        return fail(6);
    if (band == 22 && (zone == 32 || zone == 34 || zone == 36))
        return fail(6);
    const double bandSouth = 8.0 * band - 104;

    Side side{sys, ref, 1, static_cast<Code>(zone)};
    Point corner;
    if (!geo2ZoneMerc({6.0 * zone - 183, bandSouth, 0}, corner, side))
        return false;
    const double bandNorthing = corner.y;

    const int column = place(kAlphabet24, r, 4) - (zone % 3 == 2 ? 8 : zone % 3 == 0 ? 16 : 0);
    if (column < 1 || column > 8)
        return fail(6);
    double E = zone * 1000000.0 + 100000.0 * column;

    if ((r.length() - 5) % 2 != 0)
        return fail(6);
    const int n = (r.length() - 5) / 2;
    static Kept<Code, int> keptDigits;
    const int* digits = axisDigits(keptDigits, sys, 5);
    if (!digits)
        return false;
    if (n < *digits)
        return fail(30);
    E += digitValue(r, 6, n);

    const int row = place(zone % 2 == 1 ? kRowsOdd : kRowsEven, r, 5);
    if (row < 1 || row > 20)
        return fail(6);
    const double M = 100000.0 * (row - 1) + digitValue(r, 6 + n, n);

    // The 2000-km cycle of row letters that holds the band's southern edge, and the
    // first repetition of the row letter from there that lies in the band. A reference
    // written for a point just inside the band may name a cell corner up to a metre
    // south of its edge, hence the same tolerance as the band test.
    const double cycle = mathTrunc((bandNorthing + 10000000) / 2000000) * 2000000 - 10000000;
    const double height = band == 22 ? 12 : 8;
    constexpr double kSlack = 0.00001;
    Side unzoned{sys, ref, 1};
    for (int k = -1; k <= 1; ++k) {
        Point geo;
        if (!zoneMerc2Geo({E, cycle + M + 2000000.0 * k, 0}, geo, unzoned))
            return false;
        if (geo.y >= bandSouth - kSlack) {
            if (geo.y >= bandSouth + height + kSlack)
                return fail(6);
            lon = geo.x;
            lat = geo.y;
            return true;
        }
    }
    return fail(6);
}

bool mgrsToGeographic(const Point& in, Point& geo, Side& side)
{
    if (!side.text)
        return fail(15);
    double lon = 0, lat = 0;
    if (!mgrs2Geo(*side.text, lon, lat, side.system, side.reference))
        return false;
    geo = {lon, lat, in.h};
    return true;
}

bool geographicToMgrs(const Point& geo, Point& out, Side& side)
{
    if (!side.text)
        return fail(15);
    if (!geo2Mgrs(geo.x, geo.y, *side.text, side.system, side.reference))
        return false;
    out = geo;
    return true;
}

}  // namespace lm
