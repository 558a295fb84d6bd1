// The equal-area projections' latitude functions by their power series against the closed
// forms on ellipsoids with flattenings from 1/130 to 1/400 and the sphere, out to the poles;
// and their sine and cosine series against the library.
#include "projections/projection_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kA = 6378137;
constexpr double kDeg = M_PI / 180;

lm::Ellipsoid ellipsoid(double invf)
{
    lm::Ellipsoid e;
    e.a = kA;
    e.b = invf == 0 ? kA : kA * (1 - 1 / invf);
    e.e2 = (e.a * e.a - e.b * e.b) / (e.a * e.a);
    e.e = std::sqrt(e.e2);
    e.n = (e.a - e.b) / (e.a + e.b);
    return e;
}

std::vector<double> latitudes()
{
    std::vector<double> deg;
    for (double d = -90; d <= 90; d += 0.25)
        deg.push_back(d);
    for (double d : {1e-9, 1e-4, 0.01, 0.1}) {   // to the poles: the rest lives in the last digits of q
        deg.push_back(90 - d);
        deg.push_back(-90 + d);
    }
    return deg;
}

TEST(AuthalicPowers, AgreeWithTheClosedForms)
{
    // 0 is the sphere.
    for (double invf : {0.0, 130.0, 150.0, 200.0, 298.257223563, 400.0}) {
        const lm::Ellipsoid ell = ellipsoid(invf);
        const double scale = 0.75;   // the coefficients carry the caller's factor
        const lm::AuthalicPowers p = lm::authalicPowers(ell, scale);
        ASSERT_TRUE(p.valid) << "1/" << invf;
        const double qP = lm::authalicQ(ell, M_PI / 2);
        EXPECT_NEAR(p.pole, scale * qP, 4e-16 * qP) << "1/" << invf;
        double worstQ = 0, worstRest = 0;
        for (double deg : latitudes()) {
            const double phi = deg * kDeg, s = std::sin(phi), c = std::cos(phi);
            const double q = scale * lm::authalicQ(ell, phi), rest = scale * lm::authalicQFromPole(ell, phi);
            const double relQ = std::fabs(lm::scaledAuthalicQ(p, s) - q) / std::max(std::fabs(q), 1e-300);
            const double relRest = std::fabs(lm::scaledAuthalicRest(p, s, c) - rest) / rest;
            worstQ = std::max(worstQ, relQ);
            worstRest = std::max(worstRest, relRest);
        }
        std::printf("1/%-12g q %.2g, qP - q %.2g (relative)\n", invf, worstQ, worstRest);
        EXPECT_LE(worstQ, 1e-15) << "1/" << invf;
        EXPECT_LE(worstRest, 2e-15) << "1/" << invf;
    }
    // Beyond e^2 = 1/64 the series are not carried far enough: the closed forms hold there.
    EXPECT_FALSE(lm::authalicPowers(ellipsoid(60), 1).valid);
}

TEST(SinCos, AgreesWithTheLibrary)
{
    double worst = 0;
    for (int i = -1500; i <= 1500; ++i) {
        for (double d : {i * 0.001, i * 0.001 + 1e-4 / 3}) {
            double s = 0, c = 0;
            lm::sinCos(d, s, c);
            worst = std::max({worst, std::fabs(s - std::sin(d)), std::fabs(c - std::cos(d))});
        }
    }
    for (double d : {0.0, -0.0, 1.0, -1.0, std::nextafter(1.0, 2.0)}) {
        double s = 0, c = 0;
        lm::sinCos(d, s, c);
        EXPECT_NEAR(s, std::sin(d), 2.3e-16) << d;
        EXPECT_NEAR(c, std::cos(d), 2.3e-16) << d;
    }
    std::printf("sin and cos within %.2g of the library\n", worst);
    EXPECT_LE(worst, 2.3e-16);   // two units in the last place of the largest values
}

TEST(SinCos, OfALatitudeKeepTheCosineAtThePoles)
{
    double worst = 0, worstPolar = 0;
    for (double deg : latitudes()) {
        double s = 0, c = 0;
        lm::sinCosOfLatitude(deg, s, c);
        worst = std::max({worst, std::fabs(s - std::sin(deg * kDeg)), std::fabs(c - std::cos(deg * kDeg))});
        if (std::fabs(deg) > 45 && std::fabs(deg) < 90) {   // the cosine against the colatitude's sine
            const double colatitude = (90 - std::fabs(deg)) * kDeg;
            worstPolar = std::max(worstPolar, std::fabs(c / std::sin(colatitude) - 1));
        }
    }
    std::printf("sin and cos of latitudes within %.2g of the library, cos near the poles within %.2g\n", worst,
                worstPolar);
    EXPECT_LE(worst, 2.3e-16);        // at the poles the library cosine is that of lat * pi / 180 rounded
    EXPECT_LE(worstPolar, 3.4e-16);   // relative, 1e-9 degrees from the poles as well
    for (double pole : {90.0, -90.0}) {
        double s = 0, c = 0;
        lm::sinCosOfLatitude(pole, s, c);
        EXPECT_EQ(s, pole > 0 ? 1 : -1);
        EXPECT_EQ(c, 0);
    }
    // Beyond the poles (the library takes such latitudes without area checks) as the library.
    for (double deg : {91.0, 135.0, 179.0, 200.0, 300.0, 1000.0}) {
        for (double lat : {deg, -deg}) {
            double s = 0, c = 0;
            lm::sinCosOfLatitude(lat, s, c);
            // to the rounding of the angle in radians (an ulp of 17 rad is 3.6e-15)
            EXPECT_NEAR(s, std::sin(lat * kDeg), 1e-14) << lat;
            EXPECT_NEAR(c, std::cos(lat * kDeg), 1e-14) << lat;
        }
    }
    double s = 0, c = 0;
    lm::sinCosOfLatitude(std::nan(""), s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

}  // namespace
