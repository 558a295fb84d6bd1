// The power series behind the projections' polynomials (projections/power_series.h) and the
// series of the small arc tangents and arc sines and of the sines of degrees (core/trig_series.h), against the closed
// forms they stand for, evaluated in long double: on ellipsoids with flattenings from 1/150
// to 1/400 and a sphere, about latitudes from the equator to 80 degrees, every polynomial at
// points across its whole reach.
#include "core/trig_series.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using L = long double;

constexpr double kDeg = M_PI / 180;
const double kFlattenings[] = {0, 1 / 150.0, 1 / 298.257223563, 1 / 400.0};
const double kOrigins[] = {0, -15, 30, 52.5, 66, 80};

double e2Of(double f) { return f * (2 - f); }

// Four units in the last place of values up to 2 (measured: at most 1e-15).
constexpr double kRounding = 1.8e-15;

// psi(phi) = artanh(sin phi) - e artanh(e sin phi).
L isometric(L e, L phi)
{
    const L s = sinl(phi);
    return atanhl(s) - (e > 0 ? e * atanhl(e * s) : 0);
}

// The latitude of an isometric latitude, by the fixed-point passes in long double.
L latitudeOf(L e, L psi)
{
    L phi = 2 * atanl(expl(psi)) - M_PIl / 2;
    for (int i = 0; i < 200; ++i)
        phi = 2 * atanl(expl(psi + (e > 0 ? e * atanhl(e * sinl(phi)) : 0))) - M_PIl / 2;
    return phi;
}

L authalicQ(L e2, L phi)
{
    const L s = sinl(phi);
    if (e2 == 0)
        return 2 * s;
    const L e = sqrtl(e2);
    return (1 - e2) * (s / (1 - e2 * s * s) + atanhl(e * s) / e);
}

// The meridian arc from phi0 to phi on an ellipsoid of semi-major axis 1, by Simpson's rule
// (600 intervals over at most half a radian: exact to rounding for this smooth integrand).
L meridianArc(L e2, L phi0, L phi)
{
    const int n = 600;
    const auto f = [&](L p) {
        const L s = sinl(p), w = 1 - e2 * s * s;
        return (1 - e2) / (w * sqrtl(w));
    };
    const L h = (phi - phi0) / n;
    L sum = f(phi0) + f(phi);
    for (int i = 1; i < n; ++i)
        sum += f(phi0 + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// The polynomial at 41 points across (-reach, reach) against the closed form; the worst
// difference. What remains is the rounding of the polynomial's sum in doubles (its
// truncation lies below 1e-17): a few units in the last place of values of order 1.
double worstOver(const lm::Powers& p, const std::function<L(L)>& exact)
{
    double worst = 0;
    for (int i = -20; i <= 20; ++i) {
        const double t = p.reach * 0.999 * i / 20;
        EXPECT_TRUE(lm::holds(p, t));
        worst = std::fmax(worst, static_cast<double>(fabsl(lm::evaluate(p, t) - exact(t))));
    }
    return worst;
}

// An ellipsoid and an origin of every kind: the first eccentricity squared and its root, the
// origin [rad] and their label.
struct Origin {
    double e2, phi0;
    L e;
    std::string where;
};
std::vector<Origin> origins()
{
    std::vector<Origin> all;
    for (double f : kFlattenings)
        for (double lat0 : kOrigins)
            all.push_back({e2Of(f), lat0 * kDeg, sqrtl(static_cast<L>(e2Of(f))),
                           "f " + std::to_string(f) + " at " + std::to_string(lat0)});
    return all;
}

TEST(PowerSeries, LatitudeFunctionsAboutAnOriginAgreeWithTheirClosedForms)
{
    for (const auto& [e2, phi0, e, where] : origins()) {
        const lm::Powers psi = lm::powersOf(lm::isometricAbout(e2, phi0), 1e-17);
        // The isometric latitude is singular at the poles: its reach shrinks with the distance.
        EXPECT_GT(psi.reach, 0.15 * (M_PI / 2 - std::fabs(phi0))) << where;
        EXPECT_LE(worstOver(psi, [&](L t) { return isometric(e, phi0 + t) - isometric(e, phi0); }), kRounding) << where;
        const lm::Powers q = lm::powersOf(lm::authalicQAbout(e2, phi0), 1e-17);
        EXPECT_GT(q.reach, 0.3) << where;
        EXPECT_LE(worstOver(q, [&](L t) { return authalicQ(e2, phi0 + t); }), kRounding) << where;
        const lm::Powers m = lm::powersOf(lm::meridianArcAbout(e2, phi0), 1e-17);
        EXPECT_GT(m.reach, 0.3) << where;
        EXPECT_LE(worstOver(m, [&](L t) { return meridianArc(e2, phi0, phi0 + t); }), kRounding)
            << where;
    }
}

TEST(PowerSeries, InverseLatitudesGiveBackTheirVariable)
{
    for (const auto& [e2, phi0, e, where] : origins()) {
        // The latitude of u = r / r0 - 1 on a cone of n = 0.7 (psi - psi0 = -ln(1 + u) / n),
        // and of s = sin chi - sin chi0 on a conformal sphere of alpha = 1.0007.
        const double n = 0.7;
        const lm::Powers cone = lm::powersOf(
            lm::latitudeOfIsometric(e2, phi0, lm::scaled(lm::logarithm(lm::variableSeries(1, 1)), -1 / n)), 1e-17);
        EXPECT_GT(cone.reach, 0.1) << where;
        const L psi0 = isometric(e, phi0);
        EXPECT_LE(worstOver(cone, [&](L u) { return latitudeOf(e, psi0 - log1pl(u) / n) - phi0; }), kRounding) << where;
        const double alpha = 1.0007, s0 = std::sin(phi0) * 0.999;
        const lm::SpherePolynomials sphere = lm::conformalSphereAbout(e2, phi0, alpha, s0, std::sqrt(1 - s0 * s0));
        EXPECT_GT(sphere.latitude.reach, 0.15 * (1 - std::fabs(s0))) << where;   // artanh is singular at 1
        EXPECT_LE(worstOver(sphere.latitude,
                            [&](L s) { return latitudeOf(e, psi0 + (atanhl(s0 + s) - atanhl(s0)) / alpha) - phi0; }),
                  kRounding)
            << where;
        // The same sphere's latitude of the ellipsoid's: sin chi = tanh w and cos chi = 1 / cosh w.
        const auto w = [&](L t) { return atanhl(s0) + alpha * (isometric(e, phi0 + t) - psi0); };
        EXPECT_LE(worstOver(sphere.sinChi, [&](L t) { return tanhl(w(t)); }), kRounding) << where;
        EXPECT_LE(worstOver(sphere.cosChi, [&](L t) { return 1 / coshl(w(t)); }), kRounding) << where;
        // The latitude of a meridian arc.
        const lm::Powers arc = lm::powersOf(lm::latitudeOfArc(e2, phi0), 1e-17);
        EXPECT_GT(arc.reach, 0.3) << where;
        double worst = 0;
        for (int i = -20; i <= 20; ++i) {
            const double u = arc.reach * 0.999 * i / 20;
            const L phi = phi0 + lm::evaluate(arc, u);
            worst = std::fmax(worst, static_cast<double>(fabsl(meridianArc(e2, phi0, phi) - u)));
        }
        EXPECT_LE(worst, kRounding) << where;
    }
}

TEST(PowerSeries, FewerOrdersHoldTheirToleranceAndPairsGiveTheSameBits)
{
    // The meridian arc in 10 orders to 1e-11 over its (shorter) reach against the closed form,
    // and a pair of polynomials against each evaluated alone, in both forms.
    for (const auto& [e2, phi0, e, where] : origins()) {
        const lm::Series arc = lm::meridianArcAbout(e2, phi0);
        const lm::Powers full = lm::powersOf(arc, 1e-17), ten = lm::powersOf(arc, 1e-11, 10);
        EXPECT_GT(ten.reach, 0.3) << where;
        for (int k = 10; k < lm::kPowerTerms; ++k)
            EXPECT_EQ(ten.c[k], 0) << where;
        EXPECT_LE(worstOver(ten, [&](L t) { return meridianArc(e2, phi0, phi0 + t); }), 1e-11 + kRounding) << where;
        const lm::PowersPair pair = lm::pairOf(full, ten);
        EXPECT_EQ(pair.reach, std::fmin(full.reach, ten.reach)) << where;
        for (int i = -10; i <= 10; ++i) {
            const lm::PowersOfT t = lm::powersOfT(pair.reach * 0.999 * i / 10);
            const lm::DoublePair whole = lm::evaluateWhole(pair, t), last = lm::evaluate(pair, t);
            EXPECT_EQ(whole[0], lm::evaluateWhole(full, t)) << where;
            EXPECT_EQ(whole[1], lm::evaluateWhole(ten, t)) << where;
            EXPECT_EQ(last[0], lm::evaluate(full, t)) << where;
            EXPECT_EQ(last[1], lm::evaluate(ten, t)) << where;
        }
    }
}

TEST(PowerSeries, NoReachWhereTheSeriesIsNotFinite)
{
    // At a pole the isometric latitude is infinite: no polynomial, so that the routines take
    // their closed forms.
    EXPECT_EQ(lm::powersOf(lm::isometricAbout(e2Of(1 / 298.257223563), M_PI / 2), 1e-17).reach, 0);
    EXPECT_EQ(lm::powersOf(lm::latitudeOfIsometric(e2Of(1 / 298.257223563), M_PI / 2, lm::variableSeries(0, 1)), 1e-17).reach,
              0);
    EXPECT_FALSE(lm::holds(lm::Powers{}, 0));
}

// Points (y, x) in every octant, across the borders between the eighths of the arc
// tangent's table, at the axes and the diagonals, from tiny to huge coordinates.
std::vector<std::pair<double, double>> arcTangentPoints()
{
    std::vector<double> ratios = {0, 1e-300, 1e-17, 1e-9, 0.3, 0.5, 1 - 1e-16, 1};
    for (int k = 0; k < 8; ++k)
        for (double d : {-1e-15, 0.0, 1e-15})
            ratios.push_back((k + 0.5) / 8 + d);   // the borders between two eighths
    for (int i = 0; i <= 1000; ++i)
        ratios.push_back(i / 1000.0);
    std::vector<std::pair<double, double>> points;
    for (const double scale : {1e-300, 1e-5, 1.0, 6378137.0, 1e300})
        for (const double ratio : ratios)
            for (const bool steep : {false, true})
                for (const double sx : {1.0, -1.0})
                    for (const double sy : {1.0, -1.0}) {
                        const double small = ratio * scale, large = scale;
                        points.emplace_back(sy * (steep ? large : small), sx * (steep ? small : large));
                    }
    return points;
}

// Where the arc tangent hands over to the library (zeros, infinities, NaN): got against
// the library's atan2(y, x), to the bit and the sign.
const std::vector<std::pair<double, double>> kLibraryCases = {
    {0.0, 0.0},      {-0.0, 0.0},     {0.0, -0.0}, {-0.0, -0.0},    {0.0, -1.0},          {-0.0, -1.0},
    {1.0, 0.0},      {1.0, -0.0},     {-1.0, -0.0}, {HUGE_VAL, 1.0}, {1.0, -HUGE_VAL},    {HUGE_VAL, HUGE_VAL},
    {-HUGE_VAL, -HUGE_VAL}, {std::nan(""), 1.0}, {1.0, std::nan("")}};
void expectLibrary(double got, double y, double x)
{
    const double expected = std::atan2(y, x);
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got)) << y << " " << x;
    else
        EXPECT_EQ(got, expected) << y << " " << x;
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << y << " " << x;
}

// The relative error of got against atan2l(y, x), with the sign checked.
double arcTangentError(double got, double y, double x)
{
    const L exact = atan2l(y, x);
    EXPECT_EQ(std::signbit(got), std::signbit(static_cast<double>(exact))) << y << " " << x;
    return static_cast<double>(fabsl(got - exact) / (fabsl(exact) + 1e-300));
}

// The whole turn's arc tangent against the library's on those points, and where it hands
// over to the library.
TEST(TrigSeries, ArcTangentOfTwoAgreesWithTheLibrary)
{
    double worst = 0;
    for (const auto& [y, x] : arcTangentPoints())
        worst = std::fmax(worst, arcTangentError(lm::arcTangent2(y, x), y, x));
    // A few units in the last place.
    EXPECT_LE(worst, 1e-15);
    for (const auto& [y, x] : kLibraryCases)
        expectLibrary(lm::arcTangent2(y, x), y, x);
}

// The paired arc tangent against long double on the same points, each beside another of a
// different octant and scale, and with the library's cases in either half (which then go
// to arcTangent2, the other half too).
TEST(TrigSeries, PairedArcTangentsOfTwoAgreeWithLongDouble)
{
    const std::vector<std::pair<double, double>> points = arcTangentPoints();
    double worst = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto [y0, x0] = points[i];
        const auto [y1, x1] = points[(i * 7919 + 13) % n];
        double a0 = 0, a1 = 0;
        lm::arcTangent2Pair(y0, x0, y1, x1, a0, a1);
        worst = std::fmax(worst, std::fmax(arcTangentError(a0, y0, x0), arcTangentError(a1, y1, x1)));
    }
    EXPECT_LE(worst, 1e-15);
    for (const auto& [y, x] : kLibraryCases) {
        double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        lm::arcTangent2Pair(y, x, 3.0, -4.0, a0, a1);
        lm::arcTangent2Pair(3.0, -4.0, y, x, b1, b0);
        EXPECT_EQ(a1, lm::arcTangent2(3.0, -4.0));
        EXPECT_EQ(b1, lm::arcTangent2(3.0, -4.0));
        expectLibrary(a0, y, x);
        expectLibrary(b0, y, x);
    }
}

// The sine and cosine of degrees over whole turns against long double, the quarter taken off
// in long double exactly too: every tenth of a degree over +-2 turns, the quarters' borders
// (45 + 90 k) and the axes to the last unit, tiny and large angles, and the library beyond.
TEST(TrigSeries, SineAndCosineOfDegreesAgreeWithLongDouble)
{
    std::vector<double> angles = {0.0, -0.0, 1e-300, -1e-300, 1e-9, 1e6 + 0.1, -1e9 - 45, 123456789012.345, 9.9e14,
                                  -9.9e14 - 0.5};
    for (int i = -7200; i <= 7200; ++i)
        angles.push_back(i / 10.0);
    for (int k = -9; k <= 9; ++k)
        for (const double base : {45.0 * (2 * k + 1), 90.0 * k})
            for (const double step : {-1.0, 0.0, 1.0})
                angles.push_back(step == 0 ? base : std::nextafter(base, base + step * HUGE_VAL));
    double worst = 0, worstSmall = 0;
    for (const double deg : angles) {
        double s = 0, c = 0;
        lm::sinCosOfDegrees(deg, s, c);
        const L r = fmodl(static_cast<L>(deg), 360) * (3.14159265358979323846264338327950288L / 180);
        const L es = sinl(r), ec = cosl(r);
        worst = std::fmax(worst, static_cast<double>(std::fmax(fabsl(s - es), fabsl(c - ec))));
        if (std::fabs(deg) <= 45 && fabsl(es) >= 1e-300)   // small angles to the last units of their sines
            worstSmall = std::fmax(worstSmall, static_cast<double>(fabsl(s - es) / fabsl(es)));
        ASSERT_LE(s * s + c * c, 1 + 1e-15) << deg;
    }
    // A few units in the last place of 1 (the degree's factor alone rounds to 1.1e-16).
    EXPECT_LE(worst, 4e-16);
    EXPECT_LE(worstSmall, 4e-16);
    for (const double deg : {1e15 * 1.5, -1e300, HUGE_VAL, std::nan("")}) {
        double s = 0, c = 0;
        lm::sinCosOfDegrees(deg, s, c);
        const double r = deg * (1 / 57.29577951308232);
        if (std::isnan(std::sin(r))) {
            EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << deg;
        } else {
            EXPECT_EQ(s, std::sin(r)) << deg;
            EXPECT_EQ(c, std::cos(r)) << deg;
        }
    }
}

TEST(TrigSeries, SmallArcTangentsAndArcSinesAgreeWithTheLibrary)
{
    double worstAtan = 0, worstAsin = 0;
    for (int i = -4000; i <= 4000; ++i) {
        const double t = 0.3 * i / 4000;   // past the series' reach too
        const double a = lm::arcTangent(t);
        worstAtan = std::fmax(worstAtan, static_cast<double>(fabsl(a - atanl(t)) / (fabsl(atanl(t)) + 1e-300)));
        const double q = lm::arcSineOverSine(t);
        const L exact = t == 0 ? 1 : asinl(t) / t;
        worstAsin = std::fmax(worstAsin, static_cast<double>(fabsl(q - exact) / exact));
    }
    // Within two units in the last place (measured: 4.1e-16 relative).
    EXPECT_LE(worstAtan, 4.5e-16);
    EXPECT_LE(worstAsin, 4.5e-16);
    EXPECT_EQ(lm::arcTangent(0), 0);
    EXPECT_EQ(lm::arcSineOverSine(0), 1);
}

}  // namespace
