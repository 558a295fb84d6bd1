#include "projections/mercator.h"

#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

// The forward's isometric latitude by bands of 2.5 degrees of |phi|, each a polynomial about
// its middle (psi is odd), as far toward the pole as the polynomials' reach, which shrinks
// there, still covers their band (85 degrees on the ellipsoids of the earth).
constexpr int kBands = 35;
constexpr double kBandWidth = 2.5;   // degrees

struct Constants {
    double e = 0;
    bool sphere = false;
    double ak0 = 0, invAk0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
    ConformalSeries series;
    double bandedUpTo = 0;   // |phi| [deg] below which the bands hold
    Powers band[kBands];     // psi of the band's middle + t, t [rad]
};

bool compute(Code, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    c.e = ell.e;
    c.sphere = ell.a == ell.b;
    c.ak0 = ell.a * p[4];
    c.invAk0 = 1 / c.ak0;
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    c.series = conformalSeries(ell);
    return true;
}

bool computeForward(Code system, const ProjectionInputs& in, Constants& c)
{
    if (!compute(system, in, c))
        return false;
    const double e = c.sphere ? 0 : c.e;
    for (int i = 0; i < kBands; ++i) {
        const double middle = (kBandWidth * i + kBandWidth / 2) * kRadPerDeg;
        c.band[i] = powersOf(isometricAbout(e * e, middle), 1e-17);
        c.band[i].c[0] = -logConformalT(e, std::sin(middle), std::cos(middle));
        if (!(c.band[i].reach > kBandWidth / 2 * kRadPerDeg))
            break;
        c.bandedUpTo = kBandWidth * (i + 1);
    }
    return true;
}

}  // namespace

bool geo2Mercator(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = projectionConstants(kept, 15, side, computeForward);
    if (!c)
        return false;
    if (!(std::fabs(geo.y) < 90))
        return refusePoint();
    const double x = c->FE + c->ak0 * longitudeDifference(geo.x, c->lambda0);
    const double a = std::fabs(geo.y);
    if (a < c->bandedUpTo) {
        // The polynomial of |phi|'s band: no sincos, division or logarithm.
        const int i = static_cast<int>(a * (1 / kBandWidth));
        const double t = (a - (kBandWidth * i + kBandWidth / 2)) * kRadPerDeg;
        return deliver(out, x, c->FN + c->ak0 * std::copysign(evaluate(c->band[i], t), geo.y), geo.h);
    }
    const double phi = geo.y * kRadPerDeg;
    // psi = ln tan(pi/4 + phi/2) + e/2 ln((1 - e sin phi) / (1 + e sin phi)) = -ln t(phi):
    // one sincos, log and artanh instead of tan, sin and two log. The sine and cosine by the
    // series of the latitude up to 1 rad, beyond by that of the colatitude (exact there).
    double sinPhi = 0, cosPhi = 0;
    if (std::fabs(phi) <= 1) {
        sinCos(phi, sinPhi, cosPhi);
    } else {
        sinCos((90 - std::fabs(geo.y)) * kRadPerDeg, cosPhi, sinPhi);
        sinPhi = std::copysign(sinPhi, geo.y);
    }
    const double psi = -logConformalT(c->sphere ? 0 : c->e, sinPhi, cosPhi);
    return deliver(out, x, c->FN + c->ak0 * psi, geo.h);
}

bool mercator2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = projectionConstants(kept, 15, side, compute);
    if (!c)
        return false;
    const double t = std::exp((c->FN - in.y) * c->invAk0);
    const double chi = kHalfPi - 2 * std::atan(t);
    const double phi = c->sphere ? chi : fromConformal(c->series, chi);
    return deliver(geo, (c->lambda0 + (in.x - c->FE) * c->invAk0) * kRho, phi * kRho, in.h);
}

}  // namespace lm
