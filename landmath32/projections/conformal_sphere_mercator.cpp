#include "projections/conformal_sphere_mercator.h"

#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    double e = 0;
    double alpha = 0, invAlpha = 0;
    double sinB0 = 0, cosB0 = 0;
    double K = 0;
    double artanhB0 = 0;                      // artanh(sin b0) - K
    double expC0 = 0;                         // e^C at b0
    double Rk0 = 0, invRk0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
    ConformalSeries series;
    ConformalNear near;   // at the origin's latitude
    double expS0 = 0;     // e^S there
    double phi0 = 0;
    SpherePolynomials sphere;   // sin b, cos b of phi - phi0 and phi - phi0 of sin b - sin b0
};

bool compute(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    const double e2 = ell.e2, e = ell.e;
    const double phi0 = p[1] * kRadPerDeg;
    const double s = std::sin(phi0), cs = std::cos(phi0);
    const double R = ell.a * std::sqrt(1 - e2) / (1 - e2 * s * s);
    c.e = e;
    c.alpha = std::sqrt(1 + e2 * cs * cs * cs * cs / (1 - e2));
    c.invAlpha = 1 / c.alpha;
    const double b0 = std::asin(s / c.alpha);
    c.sinB0 = std::sin(b0);
    c.cosB0 = std::cos(b0);
    c.K = std::log(std::tan(kQuarterPi + b0 / 2)) - c.alpha * std::log(std::tan(kQuarterPi + phi0 / 2)) +
          c.alpha * e / 2 * std::log((1 + e * s) / (1 - e * s));
    c.artanhB0 = std::atanh(c.sinB0) - c.K;
    c.expC0 = std::exp(c.artanhB0 * c.invAlpha);
    c.Rk0 = R * p[6];
    c.invRk0 = 1 / c.Rk0;
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[4];
    c.FN = p[5];
    c.series = conformalSeries(ell);
    c.near = conformalNear(e, phi0);
    c.expS0 = std::exp(-c.alpha * c.near.logT + c.K);
    if (!std::isfinite(c.K))   // an origin at a pole turns no sphere
        return refuseParameters(system);
    // The isometric latitude of the sphere's b is artanh(sin b) = alpha psi + K.
    c.phi0 = phi0;
    c.sphere = conformalSphereAbout(e2, phi0, c.alpha, c.sinB0, c.cosB0);
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 6, side, compute);
}

}  // namespace

bool geo2SwissMerc(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    // S = alpha psi + K with psi = -ln t(phi) the isometric latitude; b = gd(S), whose sine,
    // cosine and tangent are tanh, 1 / cosh and sinh of S; ln((1 + sin b') / (1 - sin b')) / 2
    // = artanh(sin b'). Near the origin one arc tangent and series instead of fourteen
    // library calls.
    // Near the origin's latitude e^S = e^S0 e^(-alpha (ln t - ln t0)) by the series, without
    // sincos, log and the exponential.
    const double phi = geo.y * kRadPerDeg;
    const double l = c->alpha * longitudeDifference(geo.x, c->lambda0);
    double sinL = 0, versineL = 0;
    sinVersine(l, sinL, versineL);   // by their series within 0.25 rad of the central meridian
    const double cosL = 1 - versineL;
    // lP = atan(sin l / (sin b0 tan b + cos b0 cos l)), here times cos b, tan b = sinh S.
    double sinB = 0, cosB = 0, lP = 0;
    const double dPhi = phi - c->phi0;
    if (holds(c->sphere.sinChi, dPhi) && holds(c->sphere.cosChi, dPhi) && std::fabs(geo.y) <= 90) {
        // Near the origin's latitude b's sine and cosine from their polynomials, and lP, a
        // few hundredths of a radian over a country, by the arc tangent's series.
        const PowersOfT t = powersOfT(dPhi);
        sinB = evaluate(c->sphere.sinChi, t);
        cosB = evaluate(c->sphere.cosChi, t);
        lP = arcTangent(sinL * cosB / (c->sinB0 * sinB + c->cosB0 * cosL * cosB));
    } else {
        double d = 0;
        const Hyperbolic hb = logConformalTNear(c->near, c->e, phi, d) && std::fabs(c->alpha * d) <= 0.25
                                  ? hyperbolicOfExp(c->expS0 * expNearZero(-c->alpha * d))
                                  : hyperbolic(-c->alpha * logConformalT(c->e, std::sin(phi), std::cos(phi)) + c->K);
        sinB = hb.tanh;
        cosB = hb.sech;
        lP = std::atan(sinL / (c->sinB0 * hb.sinh + c->cosB0 * cosL));
    }
    double sinBP = c->cosB0 * sinB - c->sinB0 * cosB * cosL;
    sinBP = sinBP > 1 ? 1 : (sinBP < -1 ? -1 : sinBP);
    // artanh by its series within 800 km of the turned equator, the library's beyond.
    return deliver(out, c->FE + c->Rk0 * lP, c->FN + c->Rk0 * artanh(sinBP), geo.h);
}

bool swissMerc2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    // Every latitude here is a Gudermannian 2 atan(exp u) - pi/2 = atan(sinh u), whose sine
    // and cosine are tanh u and 1 / cosh u: one expm1 each instead of exp, atan and sincos.
    const double lP = (in.x - c->FE) * c->invRk0;
    const Hyperbolic u = hyperbolic((in.y - c->FN) * c->invRk0);
    const double sinBP = u.tanh, cosBP = u.sech;
    double sinLP = 0, versineLP = 0;
    sinVersine(lP, sinLP, versineLP);   // by their series within 1600 km of the origin's meridian
    const double cosLP = 1 - versineLP;
    double sinB = c->cosB0 * sinBP + c->sinB0 * cosBP * cosLP;
    sinB = sinB > 1 ? 1 : (sinB < -1 ? -1 : sinB);
    // A few hundredths of a radian over a country: the arc tangent's series.
    const double l = arcTangent(sinLP / (c->cosB0 * cosLP - c->sinB0 * u.sinh));
    const double lambda = c->lambda0 + l * c->invAlpha;
    // Near the origin the latitude is the polynomial in sin b - sin b0.
    const double dSinB = sinB - c->sinB0;
    if (holds(c->sphere.latitude, dSinB))
        return deliver(geo, lambda * kRho, (c->phi0 + change(c->sphere.latitude, powersOfT(dSinB))) * kRho, in.h);
    // log tan(pi/4 + b/2) = artanh(sin b); at the sphere's pole itself the tangent's form.
    // From the conformal latitude's series rather than from b: two passes instead of six.
    double phi = 0;
    bool settled = false;
    if (std::fabs(sinB) < 1) {
        // artanh(sin b) = artanh(sin b0) + artanh((sin b - sin b0) / (1 - sin b sin b0)), the
        // second by its series within some 800 km of the origin: one division instead of
        // the library's artanh.
        // e^C = e^C0 e^(C - C0) with the second by its series where it holds (C - C0 is that
        // artanh over alpha): no exponential.
        const double dC = artanh(dSinB / (1 - sinB * c->sinB0)) * c->invAlpha;
        const double C = c->artanhB0 * c->invAlpha + dC;
        settled = latitudeOfIsometric(c->series, c->e, C,
                                      std::fabs(dC) <= 0.25 ? hyperbolicOfExp(c->expC0 * expNearZero(dC)) : hyperbolic(C),
                                      phi);
    } else {
        const double C = (std::log(std::tan(kQuarterPi + std::asin(sinB) / 2)) - c->K) * c->invAlpha;
        settled = latitudeOfIsometric(c->series, c->e, C, phi);
    }
    if (!settled)
        return refuseIteration("swissMerc2Geo()");
    return deliver(geo, lambda * kRho, phi * kRho, in.h);
}

}  // namespace lm
