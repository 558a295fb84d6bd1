#include "projections/polyconic.h"

#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    // The arc's sine sum and its derivative's cosine sum as polynomials in y = cos 2phi:
    // sum c_k sin 2k phi = sin 2phi sum arcPower_j y^j and sum 2k c_k cos 2k phi = sum
    // slopePower_j y^j (sin 2k phi = sin 2phi U_{k-1}(y), cos 2k phi = T_k(y)), so that the
    // inverse's passes sum them pairwise instead of along Clenshaw's chain.
    double arcPower[6] = {};
    double slopePower[7] = {};
    double M0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

// The coefficients of U_0 ... U_5 and T_1 ... T_6 in powers of y, whole numbers.
void powerForms(const SineSeries& series, double (&arc)[6], double (&slope)[7])
{
    double uPrevious[7] = {}, u[7] = {1};            // U_{-1}, U_0
    double tPrevious[7] = {1}, t[7] = {0, 1};        // T_0, T_1
    for (int k = 1; k <= 6; ++k) {
        const double c = series.c[k - 1];
        for (int j = 0; j < 6; ++j)
            arc[j] += c * u[j];        // c_k U_{k-1}
        for (int j = 0; j < 7; ++j)
            slope[j] += 2 * k * c * t[j];   // 2k c_k T_k
        // U_k = 2y U_{k-1} - U_{k-2}, T_{k+1} = 2y T_k - T_{k-1}.
        double uNext[7] = {}, tNext[7] = {};
        for (int j = 0; j < 7; ++j) {
            uNext[j] = (j > 0 ? 2 * u[j - 1] : 0) - uPrevious[j];
            tNext[j] = (j > 0 ? 2 * t[j - 1] : 0) - tPrevious[j];
        }
        for (int j = 0; j < 7; ++j) {
            uPrevious[j] = u[j];
            u[j] = uNext[j];
            tPrevious[j] = t[j];
            t[j] = tNext[j];
        }
    }
}

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(13, system, p) || !ellipsoidOf(reference, ell))
        return false;
    c.arc = meridianSeries(ell);
    powerForms(c.arc.arc, c.arcPower, c.slopePower);
    c.M0 = arcM(c.arc, p[1] * kRadPerDeg);
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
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
    double sinEp = 0, versEp = 0;   // sin Ep, 1 - cos Ep
    sinVersine(Ep, sinEp, versEp);
    return deliver(out, c->FE + N1cot * sinEp, c->FN + arcM(s, phi, sinPhi, cosPhi) - c->M0 + N1cot * versEp, geo.h);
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
        // The pass's angles come from sin 2phi and cos 2phi, which follow phi's steps by
        // the addition theorem (small steps) instead of a sincos per pass.
        double sin2 = std::sin(2 * phi), cos2 = std::cos(2 * phi);
        double r = 0, u = 0, previous = HUGE_VAL;
        for (int pass = 1;; ++pass) {
            if (pass == 25000)
                return refuseIteration("polycon2Geo()");
            // With u = 1 + cos 2phi = 2 cos^2 phi and r = sqrt(1 - e^2 sin^2 phi), C = r sin 2phi / u;
            // numerator and denominator of the step are taken times 4 r u sin 2phi, which
            // leaves one division.
            r = std::sqrt(1 - s.e2 * (1 - cos2) / 2);
            u = 1 + cos2;
            const double y2 = cos2 * cos2, y4 = y2 * y2;
            const double* P = c->arcPower;
            const double* S = c->slopePower;
            const double Ma = s.A0 * phi + sin2 * ((P[0] + P[1] * cos2) + y2 * (P[2] + P[3] * cos2) +
                                                   y4 * (P[4] + P[5] * cos2));
            const double Mp = s.A0 + ((S[0] + S[1] * cos2) + y2 * (S[2] + S[3] * cos2) +
                                      y4 * ((S[4] + S[5] * cos2) + y2 * S[6]));
            const double rs = r * sin2;
            const double Q = Ma * Ma + B - 2 * A * Ma;
            const double numerator = 4 * rs * (A * (rs * Ma + u) - u * Ma - (Ma * Ma + B) * rs / 2);
            const double denominator =
                s.e2 * Q * u * u * sin2 + 4 * r * (A - Ma) * (rs * sin2 * Mp - 2 * u) - 4 * rs * u * Mp;
            const double delta = numerator / denominator;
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
            if (std::fabs(delta) < 0.01) {
                addSmallAngle(sin2, cos2, -2 * delta, sin2, cos2);
            } else {
                sin2 = std::sin(2 * phi);
                cos2 = std::cos(2 * phi);
            }
        }
        const double C = r * sin2 / u;   // of the last pass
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
