/*
 * Converts points both ways between geographic degrees and the plane. The forward turns the
 * latitude into the conformal latitude, projects that sphere transversally, corrects the pair (xi,
 * eta) by the alpha series and applies the tangent map in real arithmetic; the inverse undoes
 * these steps in reverse order with the beta and delta series. Both rely on one set of constants,
 * computed from the projection's parameters and the reference's ellipsoid, and fail when it cannot
 * be had.
 */
#include "projections/krueger_stereographic.h"

#include "core/cloned.h"
#include "core/numeric.h"
#include "frame/kept.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

// Angles are in radians, lengths in metres. M0 is the origin's meridian arc before k0 is applied,
// since the scale enters only with the tangent map.
struct Constants {
    double e = 0;
    double A = 0, invA = 0;
    double alpha[4] = {}, beta[4] = {}, delta[4] = {};
    double M0 = 0;
    double R = 0, twoR = 0;
    double k0 = 1, invK0 = 1;
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

// With e = 0 the power is 1 and phi itself comes back.
[[gnu::always_inline]] inline double conformalLatitude(double e, double phi)
{
    const double es = e * std::sin(phi);
    return 2 * std::atan(std::tan(kQuarterPi + phi / 2) * std::pow((1 - es) / (1 + es), e / 2)) - kHalfPi;
}

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(8, system, p) || !ellipsoidOf(reference, ell))
        return false;
    const double n = (ell.a - ell.b) / (ell.a + ell.b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    c.e = ell.e;
    c.A = ell.a / (1 + n) * (1 + n2 / 4 + n4 / 64 + n4 * n2 / 256 + 25 * n4 * n4 / 16384);
    c.invA = 1 / c.A;
    // alpha leads from the conformal sphere to the rectified plane, beta back, delta from
    // conformal to geodetic latitude. On a sphere n = 0, so all of them vanish and A = a.
    c.alpha[0] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180;
    c.alpha[1] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440;
    c.alpha[2] = 61 * n3 / 240 - 103 * n4 / 140;
    c.alpha[3] = 49561 * n4 / 161280;
    c.beta[0] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360;
    c.beta[1] = n2 / 48 + n3 / 15 - 437 * n4 / 1440;
    c.beta[2] = 17 * n3 / 480 - 37 * n4 / 840;
    c.beta[3] = 4397 * n4 / 161280;
    c.delta[0] = 2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45;
    c.delta[1] = 7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45;
    c.delta[2] = 56 * n3 / 15 - 136 * n4 / 35;
    c.delta[3] = 4279 * n4 / 630;
    const double phi0 = p[1] * kRadPerDeg;
    // The arc is the forward's own alpha series at xi = chi0, eta = 0, so the origin gets Y = 0
    // and lands on FE, FN.
    const double chi0 = conformalLatitude(ell.e, phi0);
    double arc = chi0;
    for (int j = 1; j <= 4; ++j)
        arc += c.alpha[j - 1] * std::sin(2 * j * chi0);
    c.M0 = c.A * arc;
    const double s = std::sin(phi0);
    // Geometric mean of the meridian's and the prime vertical's radii of curvature at phi0.
    c.R = ell.a * std::sqrt(1 - ell.e2) / (1 - ell.e2 * s * s);
    c.twoR = 2 * c.R;
    c.k0 = p[4];
    c.invK0 = 1 / p[4];
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

// xi + sign sum_j k_j sin(2j xi) cosh(2j eta) and eta + sign sum_j k_j cos(2j xi) sinh(2j eta),
// j = 1 to 4, the multiple angles by their addition theorems from those of 2 xi and 2 eta.
[[gnu::always_inline]] inline void series(const double (&k)[4], double sign, double xi, double eta, double& xiOut, double& etaOut)
{
    const double s2 = std::sin(2 * xi), c2 = std::cos(2 * xi);
    const double sh2 = std::sinh(2 * eta), ch2 = std::cosh(2 * eta);
    double s = s2, c = c2, sh = sh2, ch = ch2;
    double dxi = 0, deta = 0;
    for (int j = 0; j < 4; ++j) {
        dxi += k[j] * s * ch;
        deta += k[j] * c * sh;
        // All four products need the old values, hence the temporaries: from j = 1, sin 4xi = 2
        // sin 2xi cos 2xi.
        const double sNext = s * c2 + c * s2, cNext = c * c2 - s * s2;
        const double shNext = sh * ch2 + ch * sh2, chNext = ch * ch2 + sh * sh2;
        s = sNext;
        c = cNext;
        sh = shNext;
        ch = chNext;
    }
    xiOut = xi + sign * dxi;
    etaOut = eta + sign * deta;
}

// The key holds both codes because the parameters depend on the system and the ellipsoid on the
// reference.
inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

LM_CLONED bool geo2KruegerStereo(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double chi = conformalLatitude(c->e, geo.y * kRadPerDeg);
    // Only the sine and cosine of dl are used, so it needs no reduction: -179 against a meridian
    // of 179 gives -358 degrees, which acts as 2.
    const double dl = geo.x * kRadPerDeg - c->lambda0;
    const double xiP = std::atan(std::tan(chi) / std::cos(dl));
    const double etaP = mathArtanh(std::cos(chi) * std::sin(dl));
    double xi = 0, eta = 0;
    series(c->alpha, 1, xiP, etaP, xi, eta);
    const double X = c->A * eta / c->R;
    const double Y = (c->A * xi - c->M0) / c->R;
    // tan((Y + iX) / 2) = (sin Y + i sinh X) / (cos Y + cosh X). At the origin K = 2 and scale =
    // k0 R, so small distances come out multiplied by k0.
    const double K = std::cos(Y) + std::cosh(X);
    const double scale = c->k0 * c->twoR / K;
    return deliver(out, c->FE + scale * std::sinh(X), c->FN + scale * std::sin(Y), geo.h);
}

LM_CLONED bool kruegerStereo2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    // The scale was applied last in the forward, so it is removed first.
    const double u = (in.x - c->FE) * c->invK0, v = (in.y - c->FN) * c->invK0;
    // 2R atan(w / 2R), w = v + iu, through w^7.
    const double r2 = c->R * c->R, r4 = r2 * r2, r6 = r4 * r2;
    const double u2 = u * u, u4 = u2 * u2, u6 = u4 * u2;
    const double v2 = v * v, v4 = v2 * v2, v6 = v4 * v2;
    // Real part of w - w^3 / 12R^2 + w^5 / 80R^4 - w^7 / 448R^6, shifted back by M0; X is the
    // imaginary part. For v = 100 km, u = 0 and R = 6380 km the cubic term is about 2 m, the
    // fifth-order one below 0.1 mm.
    const double Y = c->M0 + v - v * v2 / (12 * r2) + u2 * v / (4 * r2) + v * v4 / (80 * r4) - u2 * v * v2 / (8 * r4) +
                     u4 * v / (16 * r4) - v * v6 / (448 * r6) + 3 * u2 * v * v4 / (64 * r6) - 5 * u4 * v * v2 / (64 * r6) +
                     u6 * v / (64 * r6);
    const double X = u + u * u2 / (12 * r2) - u * v2 / (4 * r2) + u * u4 / (80 * r4) - u * u2 * v2 / (8 * r4) +
                     u * v4 / (16 * r4) + u * u6 / (448 * r6) - 3 * u * u4 * v2 / (64 * r6) + 5 * u * u2 * v4 / (64 * r6) -
                     u * v6 / (64 * r6);
    const double xi = Y * c->invA, eta = X * c->invA;
    double xiP = 0, etaP = 0;
    series(c->beta, -1, xi, eta, xiP, etaP);
    // sech and tanh of eta' are the cosine and sine of its Gudermannian, the angular distance from
    // the central meridian.
    const double cosG = 1 / std::cosh(etaP), sinG = std::tanh(etaP);
    const double s = std::sin(xiP) * cosG;
    // This is asin(s); at s = 1 the quotient is infinite and the arc tangent still gives 90
    // degrees.
    const double chi = std::atan(s / std::sqrt(1 - s * s));
    const double lon = (c->lambda0 + std::atan(sinG / (std::cos(xiP) * cosG))) * kRho;
    // chi + sum_j delta_j sin(2j chi), the multiple angles from those of 2 chi.
    const double s2 = std::sin(2 * chi), c2 = std::cos(2 * chi);
    double lat = chi, sj = s2, cj = c2;
    for (int j = 0; j < 4; ++j) {
        lat += c->delta[j] * sj;
        // cj must be updated while sj still holds the old sine, so the new one waits in next.
        const double next = sj * c2 + cj * s2;
        cj = cj * c2 - sj * s2;
        sj = next;
    }
    return deliver(geo, lon, lat * kRho, in.h);
}

}  // namespace lm
