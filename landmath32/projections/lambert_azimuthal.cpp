#include "projections/lambert_azimuthal.h"

#include "core/cloned.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    Ellipsoid ell;
    double invQP = 0;   // 1 / q(90 deg)
    double sinB1 = 0, cosB1 = 0;
    double beta1 = 0;     // atan2(sinB1, cosB1)
    bool polar = false;   // the centre at a pole
    double Rq = 0, D = 0;
    double RqD = 0, RqPerD = 0;   // Rq D, Rq / D
    double invD = 0, DPerRq = 0, invDRq = 0;   // 1 / D, D / Rq, 1 / (D Rq)
    double invRim2 = 0;   // 1 / (2 Rq)^2
    double lambda0 = 0;
    double FE = 0, FN = 0;
    AuthalicSeries series;
    AuthalicPowers powers;   // q / qP and (qP - q) / qP
    double phi1 = 0;
    Powers sinBeta, cosBeta;   // oblique and equatorial centres: of phi - phi1
    // Inverse: phi - phiB1 as a polynomial in tan((beta - beta1) / 2), phiB1 the latitude of
    // beta1 by the authalic series.
    double phiB1 = 0;
    Powers latitude;
};

// The authalic latitude beta = asin(q(phi) / qP) as its sine, its cosine and 1 - |sin
// beta|. The cosine is taken from that rest, computed from qP - q(|phi|) without its
// cancellation: near a pole 1 - |sin beta| lives in the last digits of the sine, and a
// cosine taken from the sine would put points a metre from the pole millimetres off (the
// pole itself, had the quotient rounded below 1, 9 cm). False when the quotient lies
// beyond 1 by more than rounding.
struct Authalic {
    double sin = 0, cos = 0, rest = 0;
};

[[gnu::always_inline]] inline bool authalic(const Constants& c, double latDeg, Authalic& b)
{
    double sinPhi = 0, cosPhi = 0;
    sinCosOfLatitude(latDeg, sinPhi, cosPhi);
    double x = 0;
    if (c.powers.valid) {
        // Both from the power series, side by side and without a branch on the latitude.
        x = std::fabs(sinPhi) == 1 ? sinPhi : scaledAuthalicQ(c.powers, sinPhi);
        b.rest = scaledAuthalicRest(c.powers, sinPhi, cosPhi);
    } else {
        // A product with the reciprocal keeps the division off the chain; the poles are
        // +-1 exactly, as the antipode's test needs. Up to |sin beta| = 0.9 (latitudes of
        // about 64 degrees) 1 - |sin beta| keeps its digits; beyond, the rest comes from
        // the pole.
        const double phi = latDeg * kRadPerDeg;
        x = std::fabs(sinPhi) == 1 ? sinPhi : authalicQ(c.ell, phi) * c.invQP;
        b.rest = std::fabs(x) <= 0.9 ? 1 - std::fabs(x) : authalicQFromPole(c.ell, phi) * c.invQP;
    }
    if (!(std::fabs(x) <= 1 + 1e-15))
        return false;
    b.sin = x > 1 ? 1 : (x < -1 ? -1 : x);
    b.cos = std::sqrt(b.rest * (2 - b.rest));
    return true;
}

bool compute(Code system, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    if (!ellipsoidOfAxes(in.a, in.b, c.ell))
        return false;
    const double phi1 = p[1] * kRadPerDeg;
    const double qP = authalicQ(c.ell, kHalfPi);
    c.invQP = 1 / qP;
    c.Rq = c.ell.a * std::sqrt(qP / 2);
    c.powers = authalicPowers(c.ell, c.invQP);
    if (std::fabs(std::fabs(p[1]) - 90) < 1e-9) {
        // Polar centre: D's quotient tends to 1, and cos(beta1) is 0.
        c.sinB1 = p[1] > 0 ? 1 : -1;
        c.cosB1 = 0;
        c.D = 1;
        c.polar = true;
    } else {
        Authalic b1;
        if (!authalic(c, p[1], b1))
            return refuseParameters(system);
        c.sinB1 = b1.sin;
        c.cosB1 = b1.cos;
        c.D = c.ell.a * parallelRadiusFactor(c.ell.e2, phi1) / (c.Rq * c.cosB1);
    }
    c.beta1 = std::atan2(c.sinB1, c.cosB1);
    c.RqD = c.Rq * c.D;
    c.RqPerD = c.Rq / c.D;
    c.invD = 1 / c.D;
    c.DPerRq = c.D / c.Rq;
    c.invDRq = 1 / (c.D * c.Rq);
    c.invRim2 = 1 / (4 * c.Rq * c.Rq);
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    c.series = authalicSeries(c.ell);
    if (!c.polar) {
        // sin beta = q / qP and cos beta = sqrt(1 - sin^2 beta) about the centre's latitude. Both
        // are analytic through the poles (q is even about them), so the polynomials reach from
        // the centre as far as toward the equator.
        c.phi1 = phi1;
        const Series sinBeta = scaled(authalicQAbout(c.ell.e2, phi1), c.invQP);
        c.sinBeta = powersOf(sinBeta, 1e-17);
        c.cosBeta = powersOf(squareRoot(add(constantSeries(1), scaled(product(sinBeta, sinBeta), -1))), 1e-17);
        // The centre's own values, so that it lands on the false origin.
        c.sinBeta.c[0] = c.sinB1;
        c.cosBeta.c[0] = c.cosB1;
        // beta = beta1 + 2 atan(t), and the authalic series phi = beta + sum_k d_k sin 2k beta,
        // sin 2k beta by sin 2(k+1) beta = 2 cos 2beta sin 2k beta - sin 2(k-1) beta.
        const Series t2 = product(variableSeries(0, 1), variableSeries(0, 1));
        const Series twoAtan = scaled(integral(reciprocal(add(constantSeries(1), t2)), 0), 2);
        Series sin2, cos2;
        sinCosOf(2 * c.beta1, scaled(twoAtan, 2), sin2, cos2);
        const SineSeries d = latitudeSeries(LatitudeSeries::GeodeticOfAuthalic, c.ell.n);
        Series latitude = twoAtan, previous, current = sin2;
        for (int k = 0; k < 6; ++k) {
            latitude = add(latitude, scaled(current, d.c[k]));
            const Series next = add(scaled(product(cos2, current), 2), scaled(previous, -1));
            previous = current;
            current = next;
        }
        c.phiB1 = fromAuthalic(c.series, c.beta1, c.sinB1, c.cosB1);
        latitude.c[0] = 0;
        c.latitude = powersOf(latitude, 1e-17);
    }
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 10, side, compute);
}

}  // namespace

LM_CLONED bool geo2LambertAzimuthal(const Point& geo, Point& out, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    Authalic b;
    const double dPhi = geo.y * kRadPerDeg - c->phi1;
    if (holds(c->sinBeta, dPhi) && holds(c->cosBeta, dPhi) && std::fabs(geo.y) <= 90) {
        // Near the centre's latitude beta's sine and cosine from their polynomials (the rest
        // only serves a polar centre; a latitude written beyond a pole takes the closed forms,
        // which mirror it).
        const PowersOfT t = powersOfT(dPhi);
        b.sin = evaluate(c->sinBeta, t);
        b.cos = evaluate(c->cosBeta, t);
    } else if (!authalic(*c, geo.y, b)) {
        return refusePoint();
    }
    const double dl = geo.x * kRadPerDeg - c->lambda0;
    double sinDl = 0, cosDl = 0;
    sinCos(dl, sinDl, cosDl);
    // The antipode of the centre (for a polar centre the opposite pole, at any longitude)
    // maps onto the whole rim of the disk: no one point to answer.
    if (b.sin == -c->sinB1 && (c->polar || cosDl == -1))
        return refusePoint();
    // 1 + sin(beta1) sin(beta) + cos(beta1) cos(beta) cos(dl); for a polar centre 1 -+ |sin
    // beta|, from the rest so that it keeps its digits near the opposite pole.
    const double denominator = c->polar ? ((b.sin < 0) == (c->sinB1 < 0) ? 2 - b.rest : b.rest)
                                        : 1 + c->sinB1 * b.sin + c->cosB1 * b.cos * cosDl;
    if (!(denominator > 0))
        return refusePoint();
    // B / Rq = sqrt(2 / denominator), as sqrt(2 denominator) times the reciprocal: the root
    // and the division run side by side instead of one after the other.
    const double root = std::sqrt(2 * denominator) * (1 / denominator);
    return deliver(out, c->FE + root * c->RqD * b.cos * sinDl,
                   c->FN + root * c->RqPerD * (c->cosB1 * b.sin - c->sinB1 * b.cos * cosDl), geo.h);
}

LM_CLONED bool lambertAzimuthal2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double x = in.x - c->FE, y = in.y - c->FN;
    const double xd = x * c->invD, yd = c->D * y;
    const double rho2 = xd * xd + yd * yd;
    double beta = c->beta1, sinBeta = c->sinB1, cosBeta = c->cosB1, lambda = c->lambda0;
    if (rho2 != 0) {
        // The image of the whole ellipsoid is the disk of radius 2 Rq: rim = rho / (2 Rq),
        // taken squared, so that rho itself needs no root.
        const double rim2 = rho2 * c->invRim2;
        if (!(rim2 <= 1 + 2e-15))
            return refusePoint();
        // ce = 2 asin(rim) by the half angle: cos ce = 1 - 2 rim^2, and sin ce / rho = cos(ce /
        // 2) / Rq, so that no quotient by rho is left.
        const double sinHalf2 = rim2 > 1 ? 1 : rim2;
        const double cosHalf = std::sqrt(1 - sinHalf2);
        const double cosCe = 1 - 2 * sinHalf2;
        const double yk = c->DPerRq * y * cosHalf;   // D y sin ce / rho
        // beta = asin(cos ce sin beta1 + D y sin ce cos beta1 / rho), as the arc tangent of
        // that sine over its cosine, the length of the longitude's (across, denominator) /
        // (D rho): the asin would lose half the digits near the poles. The two are beta's
        // sine and cosine but for rounding, which the series' few millimetres of latitude
        // do not see.
        const double across = x * cosHalf * c->invDRq;   // x sin ce / (D rho)
        const double denominator = c->cosB1 * cosCe - c->sinB1 * yk;
        sinBeta = cosCe * c->sinB1 + yk * c->cosB1;
        cosBeta = std::sqrt(across * across + denominator * denominator);
        // Both angles by their half angle, tan(a / 2) = y / (r + x), where the sum does not
        // cancel: an arc tangent of a quotient each instead of atan2. beta's cosine is not
        // negative and its length 1 but for rounding; the longitude's (across, denominator)
        // has the length cos beta and is mirrored east of the axis, lambda = +-pi - lambda'
        // west of it (chosen by the sign's arithmetic; across = +-0 there gives +-pi).
        if (across != 0 || denominator < 0) {
            const double east = std::copysign(1.0, denominator);
            const double mirrored = 2 * arcTangent(across / (cosBeta + std::fabs(denominator)));
            lambda = c->lambda0 + ((1 - east) * 0.5 * std::copysign(kPi, across) + east * mirrored);
        }
        // Near the centre the latitude is the polynomial in tan((beta - beta1) / 2), from the
        // sine and cosine of beta - beta1.
        const double sinD = sinBeta * c->cosB1 - cosBeta * c->sinB1, cosD = cosBeta * c->cosB1 + sinBeta * c->sinB1;
        const double t = sinD / (1 + cosD);
        if (holds(c->latitude, t))
            return deliver(geo, lambda * kRho, (c->phiB1 + change(c->latitude, powersOfT(t))) * kRho, in.h);
        beta = 2 * std::atan(sinBeta / (1 + cosBeta));
    }
    return deliver(geo, lambda * kRho, fromAuthalic(c->series, beta, sinBeta, cosBeta) * kRho, in.h);
}

}  // namespace lm
