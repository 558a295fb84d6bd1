// The series in the third flattening behind the projections, on ellipsoids with flattenings
// from 1/150 to 1/400: the auxiliary latitudes against their exact relations (the conformal
// and authalic latitudes in closed form, the rectifying latitude from the meridian arc
// integrated numerically), and the transverse Mercator forward and inverse against PROJ's
// +proj=tmerc out to 10 degrees from the central meridian, and the transverse Mercator's
// polynomials in cos^2 phi against its sums in tan^2 phi and eta^2 that they stand for.
#include "projections/projection_support.h"
#include "projections/tm_series.h"
#include "proj_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace lmtest;

namespace {

constexpr double kA = 6378137;
constexpr double kDeg = M_PI / 180;
const double kInverseFlattenings[] = {150, 200, 298.257223563, 400};

lm::Ellipsoid ellipsoid(double invf)
{
    lm::Ellipsoid e;
    e.a = kA;
    e.b = kA * (1 - 1 / invf);
    e.e2 = (e.a * e.a - e.b * e.b) / (e.a * e.a);
    e.e = std::sqrt(e.e2);
    e.n = (e.a - e.b) / (e.a + e.b);
    return e;
}

double conformal(const lm::Ellipsoid& ell, double phi)
{
    const double es = ell.e * std::sin(phi);
    return 2 * std::atan(std::tan(M_PI / 4 + phi / 2) * std::pow((1 - es) / (1 + es), ell.e / 2)) - M_PI / 2;
}

double authalic(const lm::Ellipsoid& ell, double phi)
{
    const auto q = [&](double p) {
        const double s = std::sin(p);
        return (1 - ell.e2) * (s / (1 - ell.e2 * s * s) + std::atanh(ell.e * s) / ell.e);
    };
    const double qp = q(M_PI / 2), qphi = q(phi);
    return std::atan2(qphi, std::sqrt((qp - qphi) * (qp + qphi)));
}

// Meridian arc from the equator by Simpson's rule (2000 intervals: exact to rounding for
// this smooth integrand).
double meridianArc(const lm::Ellipsoid& ell, double phi)
{
    const auto f = [&](double p) {
        const double s = std::sin(p);
        return ell.a * (1 - ell.e2) / std::pow(1 - ell.e2 * s * s, 1.5);
    };
    const int n = 2000;
    const double h = phi / n;
    double sum = f(0) + f(phi);
    for (int i = 1; i < n; ++i)
        sum += f(i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

TEST(LatitudeSeries, AgreeWithTheExactRelations)
{
    for (double invf : kInverseFlattenings) {
        const lm::Ellipsoid ell = ellipsoid(invf);
        const lm::ConformalSeries toConformal = lm::latitudeSeries(lm::LatitudeSeries::ConformalOfGeodetic, ell.n);
        const lm::ConformalSeries fromConformal = lm::conformalSeries(ell);
        const lm::AuthalicSeries fromAuthalic = lm::authalicSeries(ell);
        const lm::MeridianSeries arc = lm::meridianSeries(ell);
        const double quarter = meridianArc(ell, M_PI / 2);
        double worst[5] = {};
        for (double deg = -89.5; deg <= 89.5; deg += 0.5) {
            const double phi = deg * kDeg;
            const double chi = conformal(ell, phi), beta = authalic(ell, phi);
            const double M = meridianArc(ell, phi);
            const double errors[5] = {
                phi + lm::sineSum(toConformal, std::sin(2 * phi), std::cos(2 * phi)) - chi,
                lm::fromConformal(fromConformal, chi) - phi,
                lm::fromAuthalic(fromAuthalic, beta) - phi,
                (lm::arcM(arc, phi) - M) / ell.a,
                lm::footpoint(arc, M) - phi,
            };
            for (int k = 0; k < 5; ++k)
                worst[k] = std::max(worst[k], std::fabs(errors[k]));
        }
        std::printf("1/%-12g conformal %.2g, of conformal %.2g, of authalic %.2g, arc %.2g, footpoint %.2g rad\n", invf,
                    worst[0], worst[1], worst[2], worst[3], worst[4]);
        // 1e-14 rad is 0.06 um on the ground; the closed form of the authalic latitude itself
        // rounds to a few 1e-14 rad near the poles. A quarter meridian is a A0 pi / 2.
        for (int k = 0; k < 5; ++k)
            EXPECT_LE(worst[k], k == 2 ? 1e-13 : 1e-14) << "series " << k << " on 1/" << invf;
        EXPECT_NEAR(arc.A0 * ell.a * M_PI / 2, quarter, 1e-7) << "1/" << invf;
    }
}

TEST(TransverseMercatorSeries, AgreeWithProjOutToTenDegreesOnEveryFlattening)
{
    std::string why;
    if (!ProjOracle::available(&why))
        GTEST_SKIP() << why;
    std::vector<Triple> points;
    for (double lat : {-84.0, -70.0, -50.0, -30.0, -10.0, 0.0, 5.0, 20.0, 40.0, 55.0, 65.0, 80.0, 84.0})
        for (double dl : {-10.0, -8.0, -6.0, -3.0, 0.0, 0.5, 2.0, 4.5, 7.0, 9.0, 10.0})
            points.push_back({dl, lat, 0});
    for (double invf : kInverseFlattenings) {
        const lm::Ellipsoid ell = ellipsoid(invf);
        lm::TmSeries s;
        lm::tmSeries(ell.a, ell.b, 0.9996, s);
        char pipeline[160];
        std::snprintf(pipeline, sizeof pipeline, "+proj=tmerc +lon_0=0 +k=0.9996 +a=%.17g +rf=%.17g", kA, invf);
        const auto expected = ProjOracle::run(pipeline, points);
        ASSERT_TRUE(expected) << pipeline;
        double forward = 0, inverse = 0, roundTrip = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double lon = points[i][0], lat = points[i][1];
            const std::string where = "1/" + std::to_string(invf) + " at " + std::to_string(lon) + " " + std::to_string(lat);
            double x = 0, y = 0;
            lm::tmForward(s, 0, lat * kDeg, lon * kDeg, x, y);
            const double px = (*expected)[i][0], py = (*expected)[i][1];
            const double f = std::hypot(x - px, y - py);
            EXPECT_LE(f, 1e-4) << where << " forward: " << x << " " << y << ", PROJ " << px << " " << py;
            // Latitude and longitude differences as metres on the ground.
            const auto ground = [&](double dl, double phi) {
                return std::hypot((dl - lon * kDeg) * ell.a * std::cos(lat * kDeg), (phi - lat * kDeg) * ell.a);
            };
            double dl = 0, phi = 0;
            lm::tmInverse(s, px, py, dl, phi);
            const double b = ground(dl, phi);
            EXPECT_LE(b, 1e-4) << where << " inverse";
            lm::tmInverse(s, x, y, dl, phi);
            const double r = ground(dl, phi);
            EXPECT_LE(r, 1e-5) << where << " forward and inverse";
            forward = std::max(forward, f);
            inverse = std::max(inverse, b);
            roundTrip = std::max(roundTrip, r);
        }
        std::printf("transverse Mercator on 1/%g out to 10 degrees: forward %.2g mm, inverse %.2g mm, round trip %.2g mm\n",
                    invf, forward * 1000, inverse * 1000, roundTrip * 1000);
    }
}

// Near the central meridian the series run on polynomials in cos^2 phi expanded once per
// ellipsoid; a series without them takes the sums in tan^2 phi and eta^2. Both must give
// the same points to rounding, in every latitude up to the edge of the reach (about 2.6
// degrees from the central meridian at 45 degrees), where a wrong coefficient would show
// first.
TEST(TransverseMercatorSeries, PolynomialsInTheCosineGiveTheSumsTheyStandFor)
{
    for (double invf : kInverseFlattenings) {
        const lm::Ellipsoid ell = ellipsoid(invf);
        lm::TmSeries fast;
        lm::tmSeries(ell.a, ell.b, 0.9996, fast);
        ASSERT_NE(fast.powers, nullptr) << "1/" << invf;
        lm::TmSeries sums = fast;
        sums.powers = nullptr;
        double forward = 0, inverse = 0;
        for (double lat = -89.5; lat <= 89.5; lat += 0.5) {
            const double c2 = std::cos(lat * kDeg) * std::cos(lat * kDeg);
            const double edge = std::sqrt(fast.reach / std::max(c2, 1 - c2));   // dlambda at w = reach
            for (double f : {-0.999, -0.6, -0.1, 0.0, 0.05, 0.3, 0.8, 0.999}) {
                const double dl = f * edge;
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                lm::tmForward(fast, 0, lat * kDeg, dl, x1, y1);
                lm::tmForward(sums, 0, lat * kDeg, dl, x2, y2);
                forward = std::max(forward, std::hypot(x1 - x2, y1 - y2));
                double dl1 = 0, phi1 = 0, dl2 = 0, phi2 = 0;
                lm::tmInverse(fast, x2, y2, dl1, phi1);
                lm::tmInverse(sums, x2, y2, dl2, phi2);
                inverse = std::max(inverse, std::hypot((dl1 - dl2) * std::cos(lat * kDeg), phi1 - phi2) * ell.a);
            }
        }
        EXPECT_LE(forward, 1e-8) << "forward on 1/" << invf;
        EXPECT_LE(inverse, 1e-8) << "inverse on 1/" << invf;
    }
}

}  // namespace
