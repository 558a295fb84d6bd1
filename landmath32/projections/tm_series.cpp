#include "projections/tm_series.h"

#include <cmath>

namespace lm {
namespace {

// The series' divisors as factors.
constexpr double k1_2 = 1.0 / 2, k1_6 = 1.0 / 6, k1_12 = 1.0 / 12, k1_120 = 1.0 / 120, k1_360 = 1.0 / 360,
                 k1_5040 = 1.0 / 5040;

}  // namespace

TmSeries tmSeries(double a, double b, double k0)
{
    TmSeries s;
    s.a = a;
    s.e2 = (a * a - b * b) / (a * a);
    const double e = (a * a - b * b) / (b * b);
    s.ep2 = e;
    const double n = (a - b) / (a + b);
    const double c = a / std::sqrt(1 - s.e2);
    s.A = a * (1 + n * n / 4) / (1 + n);
    const double e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e;
    s.C2 = c * (-3.0 / 4 * e + 45.0 / 64 * e2 - 175.0 / 256 * e3 + 11025.0 / 16384 * e4 - 10828.125 / 16384 * e5);
    s.C4 = c * (15.0 / 32 * e2 - 175.0 / 384 * e3 + 3675.0 / 8192 * e4 - 4331.25 / 8192 * e5);
    s.C6 = c * (-746.5 / 2048 * e3 + 735.0 / 2048 * e4);
    s.C8 = c * (315.0 / 1024 * e4 - 866.25 / 1024 * e5);
    s.D2 = 3.0 / 4 * e - 45.0 / 64 * e2 + 175.0 / 256 * e3 - 11025.0 / 16384 * e4 + e5;
    s.D4 = 21.0 / 32 * e2 - 1477.0 / 1024 * e3 + 19413.0 / 8192 * e4 - (170539.34166666667 / 8192) * e5;
    s.D6 = 151.0 / 192 * e3 - 17121.0 / 6144 * e4 + (169183.60714285713 / 6144) * e5;
    s.D8 = 1097.0 / 1024 * e4 - (12207.914285714285 / 1024) * e5;
    s.k0 = k0;
    s.k0a = k0 * a;
    s.invK0a = 1 / (k0 * a);
    s.invK0A = 1 / (k0 * s.A);
    return s;
}

namespace {

double arc(const TmSeries& s, double phi, double sinPhi, double cosPhi)
{
    const double c2 = cosPhi * cosPhi;
    return s.A * phi + sinPhi * cosPhi * (s.C2 + c2 * (s.C4 + c2 * (s.C6 + c2 * s.C8)));
}

}  // namespace

double meridianArc(const TmSeries& s, double phi) { return arc(s, phi, std::sin(phi), std::cos(phi)); }

void tmForward(const TmSeries& s, double G0, double phi, double dlambda, double& x, double& y)
{
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double t = sinPhi / cosPhi;
    const double T = t * t;
    const double eta2 = s.ep2 * cosPhi * cosPhi;
    const double k0N = s.k0a / std::sqrt(1 - s.e2 * sinPhi * sinPhi);   // k0 * N
    const double l = dlambda * cosPhi;
    const double l2 = l * l;
    x = k0N * l *
        (1 + l2 * ((1 - T + eta2) * k1_6 +
                   l2 * ((5 - 18 * T + T * T + eta2 * (14 - 58 * T)) * k1_120 +
                         l2 * (61 - 479 * T + 179 * T * T - T * T * T) * k1_5040)));
    y = s.k0 * (arc(s, phi, sinPhi, cosPhi) - G0) +
        k0N * t * l2 * k1_2 *
            (1 + l2 * ((5 - T + 9 * eta2 + 4 * eta2 * eta2) * k1_12 +
                       l2 * (61 - 58 * T + T * T + 270 * eta2 - 330 * T * eta2) * k1_360));
}

void tmInverse(const TmSeries& s, double x, double arc, double& dlambda, double& phi)
{
    const double mu = arc * s.invK0A;
    const double sinMu = std::sin(mu);
    const double cosMu = std::cos(mu);
    const double cm2 = cosMu * cosMu;
    const double delta = sinMu * cosMu * (s.D2 + cm2 * (s.D4 + cm2 * (s.D6 + cm2 * s.D8)));
    const double phiF = mu + delta;
    // sin and cos of the footpoint latitude from those of mu: the correction delta stays
    // below 0.003 rad on the earth's ellipsoids, where its series end below 1e-17.
    double sinF, cosF;
    if (std::fabs(delta) < 0.01) {
        const double d2 = delta * delta;
        const double sinD = delta * (1 - d2 * (1.0 / 6 - d2 * (1.0 / 120)));
        const double cosD = 1 - d2 * (0.5 - d2 * (1.0 / 24 - d2 * (1.0 / 720)));
        sinF = sinMu * cosD + cosMu * sinD;
        cosF = cosMu * cosD - sinMu * sinD;
    } else {
        sinF = std::sin(phiF);
        cosF = std::cos(phiF);
    }
    const double secF = 1 / cosF;
    const double tanF = sinF * secF;
    const double Tf = tanF * tanF;
    const double eta2 = s.ep2 * cosF * cosF;
    const double D = x * std::sqrt(1 - s.e2 * sinF * sinF) * s.invK0a;   // x / (k0 * Nf)
    const double D2 = D * D;
    dlambda = D *
              (1 - D2 * ((1 + 2 * Tf + eta2) * k1_6 -
                         D2 * ((5 + 28 * Tf + 24 * Tf * Tf + eta2 * (6 + 8 * Tf)) * k1_120 -
                               D2 * (61 + 662 * Tf + 1320 * Tf * Tf + 720 * Tf * Tf * Tf) * k1_5040))) *
              secF;
    phi = phiF - (1 + eta2) * tanF * D2 * k1_2 *
                     (1 - D2 * ((5 + 3 * Tf + eta2 * (1 - 9 * Tf) - 4 * eta2 * eta2) * k1_12 -
                                D2 * (61 + 90 * Tf + 45 * Tf * Tf + eta2 * (46 - 252 * Tf - 90 * Tf * Tf)) * k1_360));
}

}  // namespace lm
