/*
 * Turns positions into ten-character locators and back. Writing peels off one cell size after
 * another per axis, carrying the remainder down, and interleaves longitude and latitude
 * characters. Reading runs readAxis once per axis over every second character and returns the
 * centre of the smallest cell given. The Point routines exchange the locator through the Side's
 * text and fail with error 15 without one.
 */
#include "notation/locator.h"

#include "core/numeric.h"
#include "notation/letters.h"

#include <algorithm>

namespace lm {
namespace {

using namespace letters;

constexpr std::string_view kDigits = "0123456789";

// Cell sizes in degrees: 1/12, 1/24, 1/120, 1/240, 1/2880, 1/5760.
constexpr double c12 = 0.08333333333333333, c24 = 0.041666666666666664;
// Each step divides the one before: 1/12 by 10 gives 1/120, and that by 24 gives 1/2880; the
// latitude sizes are half as large.
constexpr double c120 = 0.008333333333333333, c240 = 0.004166666666666667;
constexpr double c2880 = 0.00034722222222222224, c5760 = 0.00017361111111111112;

bool fail()
{
    setLibError(6);
    return false;
}

double T(double x) { return mathTrunc(x); }

// The quotients of the cell sizes may round up onto the next cell at the upper edge;
// such an index stays in the last cell.
void appendAt(LibText& text, std::string_view alphabet, double index)
{
    // A remainder that yields index 24 in a 24-letter alphabet is written as the last letter,
    // index 23.
    const double last = static_cast<double>(alphabet.size() - 1);
    text.append(alphabet.substr(static_cast<std::size_t>(std::clamp(index, 0.0, last)), 1));
}

// One axis of a reference: characters at positions first, first + 2, ... (field letter,
// square digit, subsquare letter, extended digit, extended letter). Returns false for a
// character outside its set; value is the centre of the cell.
bool readAxis(const LibText& r, int first, double fieldSize, double squareSize, double subSize, double extSize,
              double extSubSize, double origin, double& value)
{
    const int field = place(kLocatorLetters, r, first);
    const int square = place(kDigits, r, first + 2);
    const int sub = place(kLocatorLetters, r, first + 4);
    if (field < 1 || field > 18 || square < 1 || sub < 1 || sub > 24)
        return false;
    // For the longitude of "JO62QM", J gives 180 - 180 = 0, 6 adds 12 and Q adds 16/12, so the
    // cell starts at 13.3333; half its width makes 13.375.
    value = fieldSize * (field - 1) + origin + squareSize * (square - 1) + (sub - 1) * subSize;
    double width = subSize;
    // Finer characters count only in pairs, so a seventh or ninth character is ignored. Each pair
    // read shrinks the width whose half is added at the end.
    if (r.length() >= 8) {
        const int ext = place(kDigits, r, first + 6);
        if (ext < 1)
            return false;
        value += (ext - 1) * extSize;
        width = extSize;
    }
    if (r.length() >= 10) {
        const int extSub = place(kLocatorLetters, r, first + 8);
        if (extSub < 1 || extSub > 24)
            return false;
        value += (extSub - 1) * extSubSize;
        width = extSubSize;
    }
    value += width / 2;
    return true;
}

}  // namespace

bool geo2Locator(double lon, double lat, LibText& out)
{
    double x = lon + 180, y = lat + 90;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(x >= 0 && x <= 360 && y >= 0 && y <= 180))
        return fail();
    double i = T(x / 20), j = T(y / 10);
    if (i < 18) {
        x -= 20 * i;
    } else {
        // Only the upper edge gets here: longitude 180 gives index 18, one past the last field. It
        // is moved to just inside field 17, so the following digits and letters come out as the
        // last ones.
        i = 17;
        x = 19.999999999999;
    }
    if (j < 18) {
        y -= 10 * j;
    } else {
        j = 17;
        y = 9.999999999999;
    }
    // Squares are 2 degrees wide in longitude but 1 in latitude. From here longitude 13.405,
    // already written as J with 13.405 left, gives 6, Q, 8 and O.
    const double k = T(x * 0.5);
    x -= 2 * k;
    const double l = T(y);
    y -= l;
    const double m = T(x / c12);
    x -= m * c12;
    const double p = T(y / c24);
    y -= p * c24;
    const double q = T(x / c120);
    x -= q * c120;
    const double r = T(y / c240);
    y -= r * c240;
    const double s = T(x / c2880), u = T(y / c5760);

    LibText reference;
    appendAt(reference, kLocatorLetters, i);
    appendAt(reference, kLocatorLetters, j);
    appendAt(reference, kDigits, k);
    appendAt(reference, kDigits, l);
    appendAt(reference, kLocatorLetters, m);
    appendAt(reference, kLocatorLetters, p);
    appendAt(reference, kDigits, q);
    appendAt(reference, kDigits, r);
    appendAt(reference, kLocatorLetters, s);
    appendAt(reference, kLocatorLetters, u);
    out = reference;
    return true;
}

bool locator2Geo(const LibText& in, double& lon, double& lat)
{
    LibText r = in;
    r.toUpper();
    // Shorter text must be stopped here, because place would take a missing character for the
    // first of its set and quietly complete the reference.
    if (r.length() <= 5)
        return fail();
    double x = 0, y = 0;
    if (!readAxis(r, 1, 20, 2, c12, c120, c2880, -180, x) || !readAxis(r, 2, 10, 1, c24, c240, c5760, -90, y))
        return fail();
    if (x > 180)
        x -= 360;
    // Assigned only after both axes were read, so a refused locator leaves the caller's values
    // alone.
    lon = x;
    lat = std::min(y, 90.0);
    return true;
}

bool locatorToGeographic(const Point& in, Point& geo, Side& side)
{
    if (!side.text) {
        setLibError(15);
        return false;
    }
    double lon = 0, lat = 0;
    if (!locator2Geo(*side.text, lon, lat))
        return false;
    geo = {lon, lat, in.h};
    return true;
}

bool geographicToLocator(const Point& geo, Point& out, Side& side)
{
    if (!side.text) {
        setLibError(15);
        return false;
    }
    if (!geo2Locator(geo.x, geo.y, *side.text))
        return false;
    // The locator itself went into the Side's text; the output point just repeats the input
    // position.
    out = geo;
    return true;
}

}  // namespace lm
