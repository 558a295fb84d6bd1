/*
 * Turns the third flattening n of an ellipsoid into the six coefficients of a sine series between
 * two latitudes, or of a Krueger series. Exact fractions in n are divided into tables of doubles
 * at compile time; latitudeSeries picks one of these tables and sums its polynomials at the given
 * n. The resulting SineSeries can be summed directly with the header's inline functions or passed
 * to sinePowers, which rewrites it as an ordinary polynomial. All tables are constant and the
 * functions keep no state, so calls need no set order.
 */
#include "projections/latitude_series.h"

namespace lm {
namespace {

// One coefficient: numerators and denominators of its powers n^1 ... n^6.
struct Polynomial {
    // Index i belongs to the power n^(i+1), so num[0] / den[0] is the factor of n itself.
    double num[6];
    // Where a numerator is 0 the denominator is 1, which makes the quotient a plain 0.
    double den[6];
};
using Table = Polynomial[6];

// Derived from the exact relations between the latitudes (Fourier coefficients computed to 60
// digits for several small n and fitted by polynomials in n; the rational values are exact).
constexpr Table kExactConformalOfGeodetic = {
    {{-2, 2, 4, -82, 32, 4642}, {1, 3, 3, 45, 45, 4725}},
    {{0, 5, -16, -13, 904, -1522}, {1, 3, 15, 9, 315, 945}},
    {{0, 0, -26, 34, 8, -12686}, {1, 1, 15, 21, 5, 2835}},
    {{0, 0, 0, 1237, -12, -24832}, {1, 1, 1, 630, 5, 14175}},
    {{0, 0, 0, 0, -734, 109598}, {1, 1, 1, 1, 315, 31185}},
    {{0, 0, 0, 0, 0, 444337}, {1, 1, 1, 1, 1, 155925}},
};
// Row k starts at n^(k+1), hence the zeros below the diagonal in each table. The first entry, 2n,
// mirrors the -2n of the opposite direction above.
constexpr Table kExactGeodeticOfConformal = {
    {{2, -2, -2, 116, 26, -2854}, {1, 3, 1, 45, 45, 675}},
    {{0, 7, -8, -227, 2704, 2323}, {1, 3, 5, 45, 315, 945}},
    {{0, 0, 56, -136, -1262, 73814}, {1, 1, 15, 35, 105, 2835}},
    {{0, 0, 0, 4279, -332, -399572}, {1, 1, 1, 630, 35, 14175}},
    {{0, 0, 0, 0, 4174, -144838}, {1, 1, 1, 1, 315, 6237}},
    {{0, 0, 0, 0, 0, 601676}, {1, 1, 1, 1, 1, 22275}},
};
constexpr Table kExactGeodeticOfAuthalic = {
    {{4, 4, -16, -2582, 60136, 28112932}, {3, 45, 35, 14175, 467775, 212837625}},
    {{0, 46, 152, -11966, -21016, 251310128}, {1, 45, 945, 14175, 51975, 638512875}},
    {{0, 0, 3044, 3802, -94388, -8797648}, {1, 1, 2835, 14175, 66825, 10945935}},
    {{0, 0, 0, 6059, 41072, -1472637812}, {1, 1, 1, 4725, 93555, 638512875}},
    {{0, 0, 0, 0, 768272, 455935736}, {1, 1, 1, 1, 467775, 638512875}},
    {{0, 0, 0, 0, 0, 4210684958}, {1, 1, 1, 1, 1, 1915538625}},
};
// Zeros right of the diagonal are true values here: the coefficient of sin(2k x) holds only powers
// of n with the parity of k, as in -3/2 n + 9/16 n^3 - 3/32 n^5 for k = 1.
constexpr Table kExactRectifyingOfGeodetic = {
    {{-3, 0, 9, 0, -3, 0}, {2, 1, 16, 1, 32, 1}},
    {{0, 15, 0, -15, 0, 135}, {1, 16, 1, 32, 1, 2048}},
    {{0, 0, -35, 0, 105, 0}, {1, 1, 48, 1, 256, 1}},
    {{0, 0, 0, 315, 0, -189}, {1, 1, 1, 512, 1, 512}},
    {{0, 0, 0, 0, -693, 0}, {1, 1, 1, 1, 1280, 1}},
    {{0, 0, 0, 0, 0, 1001}, {1, 1, 1, 1, 1, 2048}},
};
constexpr Table kExactGeodeticOfRectifying = {
    {{3, 0, -27, 0, 269, 0}, {2, 1, 32, 1, 512, 1}},
    {{0, 21, 0, -55, 0, 6759}, {1, 16, 1, 32, 1, 4096}},
    {{0, 0, 151, 0, -417, 0}, {1, 1, 96, 1, 128, 1}},
    {{0, 0, 0, 1097, 0, -15543}, {1, 1, 1, 512, 1, 2560}},
    {{0, 0, 0, 0, 8011, 0}, {1, 1, 1, 1, 2560, 1}},
    {{0, 0, 0, 0, 0, 293393}, {1, 1, 1, 1, 1, 61440}},
};
constexpr Table kExactKruegerForward = {
    {{1, -2, 5, 41, -127, 7891}, {2, 3, 16, 180, 288, 37800}},
    {{0, 13, -3, 557, 281, -1983433}, {1, 48, 5, 1440, 630, 1935360}},
    {{0, 0, 61, -103, 15061, 167603}, {1, 1, 240, 140, 26880, 181440}},
    {{0, 0, 0, 49561, -179, 6601661}, {1, 1, 1, 161280, 168, 7257600}},
    {{0, 0, 0, 0, 34729, -3418889}, {1, 1, 1, 1, 80640, 1995840}},
    {{0, 0, 0, 0, 0, 212378941}, {1, 1, 1, 1, 1, 319334400}},
};
// Both Krueger tables begin with +n/2, so the sign of the inverse direction is not in the numbers:
// its sum has to be subtracted.
constexpr Table kExactKruegerInverse = {
    {{1, -2, 37, -1, -81, 96199}, {2, 3, 96, 360, 512, 604800}},
    {{0, 1, 1, -437, 46, -1118711}, {1, 48, 15, 1440, 105, 3870720}},
    {{0, 0, 17, -37, -209, 5569}, {1, 1, 480, 840, 4480, 90720}},
    {{0, 0, 0, 4397, -11, -830251}, {1, 1, 1, 161280, 504, 7257600}},
    {{0, 0, 0, 0, 4583, -108847}, {1, 1, 1, 1, 161280, 3991680}},
    {{0, 0, 0, 0, 0, 20648693}, {1, 1, 1, 1, 1, 638668800}},
};

// The coefficients' rational values as doubles, divided once at compile time (the same
// correctly rounded quotients a division at run time gives).
struct Quotients {
    double q[6][6];
};

// A zero denominator would not be a constant expression, so such a typing error in a table stops
// the build.
constexpr Quotients quotients(const Table& t)
{
    Quotients r{};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 6; ++i)
            r.q[k][i] = t[k].num[i] / t[k].den[i];
    return r;
}

constexpr Quotients kConformalOfGeodetic = quotients(kExactConformalOfGeodetic);
constexpr Quotients kGeodeticOfConformal = quotients(kExactGeodeticOfConformal);
constexpr Quotients kGeodeticOfAuthalic = quotients(kExactGeodeticOfAuthalic);
constexpr Quotients kRectifyingOfGeodetic = quotients(kExactRectifyingOfGeodetic);
constexpr Quotients kGeodeticOfRectifying = quotients(kExactGeodeticOfRectifying);
constexpr Quotients kKruegerForward = quotients(kExactKruegerForward);
constexpr Quotients kKruegerInverse = quotients(kExactKruegerInverse);

SineSeries evaluate(const Quotients& t, double n)
{
    SineSeries s;
    for (int k = 0; k < 6; ++k) {
        double v = 0;
        // Horner's scheme from n^6 down, multiplying after each addition so that the lowest term
        // is n and not a constant. With n = 0, a sphere, every coefficient is therefore 0 and the
        // latitudes coincide.
        for (int i = 5; i >= 0; --i)
            v = (v + t.q[k][i]) * n;
        s.c[k] = v;
    }
    return s;
}

}  // namespace

SineSeries latitudeSeries(LatitudeSeries which, double n)
{
    switch (which) {
    case LatitudeSeries::ConformalOfGeodetic:
        return evaluate(kConformalOfGeodetic, n);
    case LatitudeSeries::GeodeticOfConformal:
        return evaluate(kGeodeticOfConformal, n);
    case LatitudeSeries::GeodeticOfAuthalic:
        return evaluate(kGeodeticOfAuthalic, n);
    case LatitudeSeries::RectifyingOfGeodetic:
        return evaluate(kRectifyingOfGeodetic, n);
    case LatitudeSeries::GeodeticOfRectifying:
        return evaluate(kGeodeticOfRectifying, n);
    case LatitudeSeries::KruegerForward:
        return evaluate(kKruegerForward, n);
    case LatitudeSeries::KruegerInverse:
        return evaluate(kKruegerInverse, n);
    }
    // Reached only by a value outside the enumerators; the zero coefficients make the sum vanish.
    return {};
}

double rectifyingRadius(double a, double n)
{
    const double n2 = n * n;
    // The 1.0 keeps the quotients in floating point, as 1 / 4 in integers would be 0. For n = 0
    // the result is a itself.
    return a / (1 + n) * (1 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
}

// Overwrites out rather than adding to it. out must not be the array of series itself, because
// out[0] is cleared before the coefficients are read.
void sinePowers(const SineSeries& series, const SecondKind& table, double scale, SinePowers& out)
{
    for (int j = 0; j < 6; ++j) {
        out[j] = 0;
        // Row k of the table holds U_(k-1), whose degree is at most 5, so six powers suffice. For
        // k = 2 and the table of cos 2x, U_1 = 2v adds 2 scale c_2 to out[1]; with offset -1 and
        // factor 2, U_1 = 4v - 2 adds -2 scale c_2 to out[0] and 4 scale c_2 to out[1].
        for (int k = 1; k <= 6; ++k)
            out[j] += scale * series.c[k - 1] * table.u[k][j];
    }
}

}  // namespace lm
