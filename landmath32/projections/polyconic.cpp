#include "projections/polyconic.h"

#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    double M0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(13, system, p) || !ellipsoidOf(reference, ell))
        return false;
    c.arc = meridianSeries(ell);
    c.M0 = arcM(c.arc, p[1] * kRadPerDeg);
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2Polycon(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double dl = longitudeDifference(geo.x, c->lambda0);
    if (std::fabs(dl) > kHalfPi)
        return refusePoint();
    const double phi = geo.y * kRadPerDeg;
    const MeridianSeries& s = c->arc;
    if (phi == 0)
        return deliver(out, c->FE + s.a * dl, c->FN - c->M0, geo.h);
    // One sincos of phi for N, the cotangent and the meridian arc.
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double Ep = dl * sinPhi;
    const double N1cot = s.a / std::sqrt(1 - s.e2 * sinPhi * sinPhi) * (cosPhi / sinPhi);
    return deliver(out, c->FE + N1cot * std::sin(Ep),
                   c->FN + arcM(s, phi, sinPhi, cosPhi) - c->M0 + N1cot * (1 - std::cos(Ep)), geo.h);
}

bool polycon2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const MeridianSeries& s = c->arc;
    const double x = in.x - c->FE, y = in.y - c->FN;
    double phi = 0, lambda = c->lambda0;
    if (std::fabs(y + c->M0) < 1) {   // on the equator
        lambda = c->lambda0 + x / s.a;
    } else {
        const double A = (c->M0 + y) / s.a;
        const double B = x * x / (s.a * s.a) + A * A;
        phi = A;
        double C = 0, previous = HUGE_VAL;
        for (int pass = 1;; ++pass) {
            if (pass == 25000)
                return refuseIteration("polycon2Geo()");
            // Every angle of the pass from 2 phi: sin^2 phi = (1 - cos 2phi) / 2,
            // tan phi = sin 2phi / (1 + cos 2phi), and the arc's multiple angles by its recurrence.
            const double sin2 = std::sin(2 * phi), cos2 = std::cos(2 * phi);
            C = std::sqrt(1 - s.e2 * (1 - cos2) / 2) * (sin2 / (1 + cos2));
            const double Ma = s.A0 * phi + sineSum(s.arc, sin2, cos2);
            const double Mp = s.A0 + sineSumDerivative(s.arc, cos2);
            const double delta = (A * (C * Ma + 1) - Ma - (Ma * Ma + B) * C / 2) /
                                 (s.e2 * sin2 * (Ma * Ma + B - 2 * A * Ma) / (4 * C) + (A - Ma) * (C * Mp - 2 / sin2) - Mp);
            // Near the poles the quotient is evaluated with a rounding error above 1e-13: the
            // steps stop shrinking and swing about the root, and their middle is the answer.
            if (std::fabs(delta) <= 1e-7 && std::fabs(delta) >= previous) {
                phi -= delta / 2;
                break;
            }
            phi -= delta;
            if (!std::isfinite(phi))
                return refuseIteration("polycon2Geo()");
            if (std::fabs(delta) <= 1e-13)
                break;
            previous = std::fabs(delta);
        }
        phi = phi > kHalfPi ? kHalfPi : (phi < -kHalfPi ? -kHalfPi : phi);
        if (!(std::fabs(std::fabs(phi) - kHalfPi) <= 1e-5 || phi == 0))
            lambda = c->lambda0 + asinClamped(x * C / s.a) / std::sin(phi);
    }
    if (lambda > kPi)
        lambda -= 2 * kPi;
    else if (lambda < -kPi)
        lambda += 2 * kPi;
    lambda = lambda > kPi ? kPi : (lambda < -kPi ? -kPi : lambda);
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
