/*
 * Turns geographic positions into lettered grid references and back, passing through transverse
 * Mercator eastings and northings in metres. Encoding projects, rounds to the centimetre, picks
 * the letters and cuts the digits; decoding adds the letters' offsets to the digits and
 * unprojects. The dispatch routines at the end carry the reference in Side::text and the letter
 * count in Side::mode.
 */
#include "notation/national_grid.h"

#include "core/numeric.h"
#include "notation/letters.h"
#include "projections/transverse_mercator.h"

#include <algorithm>
#include <cmath>

namespace lm {
namespace {

using namespace letters;

bool fail(Code code)
{
    setLibError(code);
    return false;
}

const int* digitsOf(Code sys, int letters)
{
    // One cache per letter count: the key is the system alone, and the same mask gives different
    // digit counts for one and two letters.
    static Kept<Code, int> two, one;
    return letters == 2 ? axisDigits(two, sys, 2) : axisDigits(one, sys, 1);
}

// The 500-km letters by easting square (0, 500 km) and northing square (0, 500, 1000 km).
constexpr char kSquares500[2][3] = {{'S', 'N', 'H'}, {'T', 'O', 'J'}};

LibText oneLetter(char c) { return LibText(c); }

}  // namespace

bool geo2LetterGrid(double lon, double lat, LibText& out, Code sys, Code ref, int letters)
{
    out = "";
    Side side{sys, ref, 1};
    Point projected;
    if (!geo2TransMerc({lon, lat, 0}, projected, side))
        return false;
    // Rounding comes before the range test, so 699999.996 becomes 700000 and is refused instead of
    // getting a square outside the scheme.
    double E = mathRound(projected.x, 2), N = mathRound(projected.y, 2);
    const int* digits = digitsOf(sys, letters);
    if (!digits)
        return false;
    const int t = *digits;
    const bool inside = letters == 2 ? E >= 0 && E < 700000 && N >= 0 && N < 1300000
                                     : E >= 0 && E < 500000 && N >= 0 && N < 500000;
    if (!inside)   // also catches a one-letter position that the letters cannot express
        return fail(6);
    LibText eDecimals, nDecimals;
    // The centimetres must be taken before the floor below drops them.
    if (t > 5) {
        eDecimals = LibText::formatIntZero(static_cast<std::int32_t>(mathRound(100 * mathFrac(E), 0)), 2);
        nDecimals = LibText::formatIntZero(static_cast<std::int32_t>(mathRound(100 * mathFrac(N), 0)), 2);
    }
    E = std::floor(E);
    N = std::floor(N);
    LibText reference;
    if (letters == 2) {
        reference = oneLetter(kSquares500[E < 500000 ? 0 : 1][N < 500000 ? 0 : N < 1000000 ? 1 : 2]);
        E = mathMod(E, 500000);
        N = mathMod(N, 500000);
    }
    // Rows of five letters run from north to south, columns from west to east, counted from 1. E
    // 530000, N 180000 gives T, leaves 30000 and 180000, and takes letter 16 + 0, Q.
    const int rowBase = N >= 400000 ? 1 : N >= 300000 ? 6 : N >= 200000 ? 11 : N >= 100000 ? 16 : 21;
    const int column = E >= 400000 ? 4 : E >= 300000 ? 3 : E >= 200000 ? 2 : E >= 100000 ? 1 : 0;
    reference += oneLetter(at(kNationalLetters, rowBase + column));
    const LibText Es = LibText::formatIntZero(static_cast<std::int32_t>(E), 6) + eDecimals;
    const LibText Ns = LibText::formatIntZero(static_cast<std::int32_t>(N), 6) + nDecimals;
    // Starting at the second of six digits skips the 100-km digit, which the letter already holds.
    // Cutting instead of rounding keeps the south-west corner.
    reference += Es.substring(2, t);
    reference += Ns.substring(2, t);
    out = reference;
    return true;
}

bool letterGrid2Geo(const LibText& in, double& lon, double& lat, Code sys, Code ref, int letters)
{
    LibText r = in;
    r.toUpper();
    double E = 0, N = 0;
    // These offsets mirror kSquares500; change both together.
    if (letters == 2) {
        switch (r.firstCode()) {
        case 'S':
            break;
        case 'N':
            N = 500000;
            break;
        case 'H':
            N = 1000000;
            break;
        case 'T':
            E = 500000;
            break;
        case 'O':
            E = N = 500000;
            break;
        case 'J':
            E = 500000;
            N = 1000000;
            break;
        default:
            return fail(6);
        }
    }
    const int square = place(kNationalLetters, r, letters);
    if (square < 1 || square > 25)
        return fail(6);
    // Letter 16 gives f = 15: column 0, and row 3 from the north, so 100 km of northing.
    const int f = square - 1;
    E += (f % 5) * 100000.0;
    N += (4 - f / 5) * 100000.0;

    const int count = r.length() - letters;
    if (count < 0 || count % 2 != 0 || !allDigits(r, letters + 1, r.length()))
        return fail(6);
    const int n = count / 2;
    const int* digits = digitsOf(sys, letters);
    if (!digits)
        return false;
    // Surplus digits are accepted; only too few are refused.
    if (n < *digits)
        return fail(30);
    // Digits beyond the eighth of an axis are below the tenth of a millimetre.
    for (int i = 1; i <= std::min(n, 8); ++i) {
        E += digit(r, letters + i) * std::pow(10.0, 5 - i);
        N += digit(r, letters + n + i) * std::pow(10.0, 5 - i);
    }
    // The projection gets mode 1, not the letter count that the dispatch routines receive in
    // Side::mode.
    Side side{sys, ref, 1};
    Point geo;
    if (!transMerc2Geo({mathRound(E, 2), mathRound(N, 2), 0}, geo, side))
        return false;
    lon = geo.x;
    lat = geo.y;
    return true;
}

bool letterGridToGeographic(const Point& in, Point& geo, Side& side)
{
    if (!side.text)
        return fail(15);
    double lon = 0, lat = 0;
    if (!letterGrid2Geo(*side.text, lon, lat, side.system, side.reference, side.mode))
        return false;
    geo = {lon, lat, in.h};
    return true;
}

bool geographicToLetterGrid(const Point& geo, Point& out, Side& side)
{
    if (!side.text)
        return fail(15);
    if (!geo2LetterGrid(geo.x, geo.y, *side.text, side.system, side.reference, side.mode))
        return false;
    // The point passes through unchanged; the result is in side.text.
    out = geo;
    return true;
}

}  // namespace lm
