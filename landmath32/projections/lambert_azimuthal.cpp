#include "projections/lambert_azimuthal.h"

#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    Ellipsoid ell;
    double invQP = 0;   // 1 / q(90 deg)
    double sinB1 = 0, cosB1 = 0;
    double Rq = 0, D = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
    AuthalicSeries series;
};

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    if (!catalogue().projectionParameters(10, system, p) || !ellipsoidOf(reference, c.ell))
        return false;
    const double phi1 = p[1] * kRadPerDeg;
    const double qP = authalicQ(c.ell, kHalfPi);
    c.invQP = 1 / qP;
    c.Rq = c.ell.a * std::sqrt(qP / 2);
    if (std::fabs(std::fabs(p[1]) - 90) < 1e-9) {
        // Polar centre: D's quotient tends to 1, and cos(beta1) is 0.
        c.sinB1 = p[1] > 0 ? 1 : -1;
        c.cosB1 = 0;
        c.D = 1;
    } else {
        const double beta1 = asinClamped(authalicQ(c.ell, phi1) * c.invQP);
        c.sinB1 = std::sin(beta1);
        c.cosB1 = std::cos(beta1);
        c.D = c.ell.a * parallelRadiusFactor(c.ell.e2, phi1) / (c.Rq * c.cosB1);
    }
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    c.series = authalicSeries(c.ell.e2);
    return true;
}

const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2LambertAzimuthal(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double beta = asinClamped(authalicQ(c->ell, geo.y * kRadPerDeg) * c->invQP);
    const double sinB = std::sin(beta), cosB = std::cos(beta);
    const double dl = geo.x * kRadPerDeg - c->lambda0;
    const double cosDl = std::cos(dl);
    const double B = c->Rq * std::sqrt(2 / (1 + c->sinB1 * sinB + c->cosB1 * cosB * cosDl));
    return deliver(out, c->FE + B * c->D * cosB * std::sin(dl),
                   c->FN + (B / c->D) * (c->cosB1 * sinB - c->sinB1 * cosB * cosDl), geo.h);
}

bool lambertAzimuthal2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double x = in.x - c->FE, y = in.y - c->FN;
    const double rho = std::hypot(x / c->D, c->D * y);
    double ce = 0, beta = 0, lambda = c->lambda0;
    if (rho == 0) {
        beta = std::asin(c->sinB1);
    } else {
        ce = 2 * asinClamped(rho / (2 * c->Rq));
        const double sinCe = std::sin(ce), cosCe = std::cos(ce);
        beta = asinClamped(cosCe * c->sinB1 + c->D * y * sinCe * c->cosB1 / rho);
        const double across = x * sinCe;
        const double denominator = c->D * rho * c->cosB1 * cosCe - c->D * c->D * y * c->sinB1 * sinCe;
        if (across != 0 || denominator < 0)
            lambda = c->lambda0 + std::atan2(across, denominator);
    }
    return deliver(geo, lambda * kRho, fromAuthalic(c->series, beta) * kRho, in.h);
}

}  // namespace lm
