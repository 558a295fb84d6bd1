#include "projections/cassini.h"

#include "core/cloned.h"
#include "frame/kept.h"
#include "projections/power_series.h"
#include "projections/projection_support.h"

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    double ep2 = 0;   // e^2 / (1 - e^2)
    double invA = 0;  // 1 / a
    double invQ = 0;  // 1 / (1 - e^2)
    double phi0 = 0, sinPhi0 = 0, cosPhi0 = 0;   // the latitude of origin
    // Inverse: the footpoint's latitude phi1 - phi0, sin phi1 and cos phi1 as polynomials in the
    // northing from the origin over a, about the origin's latitude.
    Powers footLatitude, footSin, footCos;
    double M0 = 0;
    double lambda0 = 0;
    double FE = 0, FN = 0;
};

bool compute(Code, const ProjectionInputs& in, Constants& c)
{
    const ParameterValues& p = in.p;
    Ellipsoid ell;
    if (!ellipsoidOfAxes(in.a, in.b, ell))
        return false;
    c.arc = meridianSeries(ell);
    c.ep2 = ell.e2 / (1 - ell.e2);
    c.invA = 1 / ell.a;
    c.invQ = 1 / (1 - ell.e2);
    c.phi0 = p[1] * kRadPerDeg;
    sinCos(c.phi0, c.sinPhi0, c.cosPhi0);
    c.M0 = arcM(c.arc, c.phi0);
    c.lambda0 = p[0] * kRadPerDeg;
    c.FE = p[2];
    c.FN = p[3];
    return true;
}

bool computeInverse(Code system, const ProjectionInputs& in, Constants& c)
{
    if (!compute(system, in, c))
        return false;
    const Series latitude = latitudeOfArc(c.arc.e2, c.phi0);
    Series sinPhi, cosPhi;
    sinCosOf(c.phi0, latitude, sinPhi, cosPhi);
    c.footLatitude = powersOf(latitude, 1e-17);
    c.footSin = powersOf(sinPhi, 1e-17);
    c.footCos = powersOf(cosPhi, 1e-17);
    return true;
}

inline const Constants* constantsFor(KeptProjection<Constants>& kept, const Side& side)
{
    return projectionConstants(kept, 9, side, compute);
}

}  // namespace

namespace {

KeptProjection<Constants> keptForward;

// The forward series from the latitude's sine and cosine, and the easting eastward.
[[gnu::always_inline]] inline void forwardSeries(const Constants& c, double phi, double sinPhi, double cosPhi,
                                                 double dl, double& x, double& y)
{
    const MeridianSeries& s = c.arc;
    const double N = s.a / std::sqrt(1 - s.e2 * sinPhi * sinPhi);
    const double C = c.ep2 * cosPhi * cosPhi;
    const double A = dl * cosPhi;
    const double A2 = A * A;
    // The series in A = dl cos phi and T = tan^2 phi, written with S = A tan phi = dl sin phi
    // (T A^2 = S^2, tan phi A^2 = A S): no tangent, so no quotient besides N's.
    const double S = dl * sinPhi;
    const double S2 = S * S;
    x = N * A * (1 - S2 * (1.0 / 6) - ((8 + 8 * C) * A2 - S2) * S2 * (1.0 / 120));
    y = arcM(s, phi, sinPhi, cosPhi) - c.M0 + N * A * S * (0.5 + ((5 + 6 * C) * A2 - S2) * (1.0 / 24));
}

// Every point; geo2Cassini below takes those near the origin's latitude in its own line and
// hands this the rest, so that its own holds no call but this one, as its last step, and
// saves no registers.
[[gnu::noinline]] bool geo2CassiniFull(const Point& geo, Point& out, Side& side)
{
    const Constants* c = constantsFor(keptForward, side);
    if (!c)
        return false;
    const double phi = geo.y * kRadPerDeg;
    // Within a degree of the origin's latitude (the systems' areas) its sine and cosine turned
    // by the difference, a short series, instead of the whole angle's.
    double sinPhi = 0, cosPhi = 0;
    if (std::fabs(phi - c->phi0) < 0.02)
        addSmallAngle(c->sinPhi0, c->cosPhi0, phi - c->phi0, sinPhi, cosPhi);
    else
        sinCos(phi, sinPhi, cosPhi);
    double x = 0, y = 0;
    forwardSeries(*c, phi, sinPhi, cosPhi, longitudeDifference(geo.x, c->lambda0), x, y);
    return deliver(out, side.mode == 2 ? c->FE - x : c->FE + x, c->FN + y, geo.h);
}

}  // namespace

LM_CLONED bool geo2Cassini(const Point& geo, Point& out, Side& side)
{
    const Constants* c = keptForward.held({side.system, side.reference});
    const double phi = geo.y * kRadPerDeg;
    const double dl = geo.x * kRadPerDeg - (c ? c->lambda0 : 0);
    if (!c || !(std::fabs(phi - c->phi0) < 0.02 && std::fabs(dl) <= kPi))
        return geo2CassiniFull(geo, out, side);
    double sinPhi = 0, cosPhi = 0, x = 0, y = 0;
    addSmallAngle(c->sinPhi0, c->cosPhi0, phi - c->phi0, sinPhi, cosPhi);
    forwardSeries(*c, phi, sinPhi, cosPhi, dl, x, y);
    x = side.mode == 2 ? c->FE - x : c->FE + x;
    y = c->FN + y;
    if (!(std::isfinite(x) && std::isfinite(y)))
        return geo2CassiniFull(geo, out, side);
    out = {x, y, geo.h};
    return true;
}

LM_CLONED bool cassini2Geo(const Point& in, Point& geo, Side& side)
{
    static KeptProjection<Constants> kept;
    const Constants* c = projectionConstants(kept, 9, side, computeInverse);
    if (!c)
        return false;
    const MeridianSeries& s = c->arc;
    const double arc = c->M0 + (in.y - c->FN);
    double sin1 = 0, cos1 = 0, phi1 = 0;
    const double u = (in.y - c->FN) * c->invA;
    if (holds(c->footLatitude, u) && holds(c->footSin, u) && holds(c->footCos, u)) {
        // Near the origin the footpoint from its polynomials.
        const PowersOfT t = powersOfT(u);
        phi1 = c->phi0 + change(c->footLatitude, t);
        sin1 = evaluate(c->footSin, t);
        cos1 = evaluate(c->footCos, t);
    } else {
        phi1 = footpoint(s, arc, sin1, cos1);
    }
    // With w = 1 - e^2 sin^2 phi1: D = x / N1 = x sqrt(w) / a and N1 / R1 = w / (1 - e^2), so
    // that one reciprocal, of cos phi1, is the series' only division.
    const double perCos1 = 1 / cos1;
    const double tan1 = sin1 * perCos1;
    const double T1 = tan1 * tan1;
    const double w = 1 - s.e2 * sin1 * sin1;
    const double x = side.mode == 2 ? c->FE - in.x : in.x - c->FE;
    const double D = x * std::sqrt(w) * c->invA;
    const double D2 = D * D;
    double phi = phi1 - (tan1 * w * c->invQ) * (D2 / 2 - (1 + 3 * T1) * D2 * D2 / 24);
    const double dl = (D - T1 * D * D2 / 3 + (1 + 3 * T1) * T1 * D * D2 * D2 / 15) * perCos1;
    // The series is the inverse of the exact projection, not quite of the forward series
    // that defines the coordinates (0.45 mm apart 60 km from the central meridian, 1.3 cm
    // at 200 km). Newton's method on the forward series, in the latitude and A = dl cos phi,
    // closes that gap: from the series' start one pass reaches rounding within 400 km.
    double sinPhi = 0, cosPhi = 0;
    addSmallAngle(sin1, cos1, phi - phi1, sinPhi, cosPhi);
    double A = dl * cosPhi;
    // Each pass with three reciprocals, of cos phi, sqrt(1 - e^2 sin^2 phi) and the Jacobian; the
    // last pass's 1 / cos phi followed to the latitude found to first order (its step lies
    // below 1e-9 rad).
    double perCos = 0, lastTan = 0, lastStep = 0;
    for (int pass = 0;; ++pass) {
        perCos = 1 / cosPhi;
        const double t = sinPhi * perCos, T = t * t;
        const double w2 = 1 - s.e2 * sinPhi * sinPhi;
        const double perRoot = 1 / std::sqrt(w2), perW2 = perRoot * perRoot;
        const double N = s.a * perRoot;
        const double C = c->ep2 * cosPhi * cosPhi;
        const double A2 = A * A;
        const double k5 = (8 - T + 8 * C) * T;
        const double P = 1 - T * A2 / 6 - k5 * A2 * A2 / 120;
        const double q5 = 5 - T + 6 * C;
        const double Q = A2 / 2 + q5 * A2 * A2 / 24;
        const double F = N * A * P - x;
        const double G = arcM(s, phi, sinPhi, cosPhi) - arc + N * t * Q;
        // Derivatives by phi of N, T, C and the arc (R), and the Jacobian.
        const double dN = N * s.e2 * sinPhi * cosPhi * perW2;
        const double dT = 2 * t * (1 + T);
        const double dC = -2 * c->ep2 * sinPhi * cosPhi;
        const double R = N * (1 - s.e2) * perW2;
        const double dk5 = (-dT + 8 * dC) * T + (8 - T + 8 * C) * dT;
        const double FA = N * (P + A * (-T * A / 3 - k5 * A * A2 / 30));
        const double Fphi = dN * A * P + N * A * (-dT * A2 / 6 - dk5 * A2 * A2 / 120);
        const double GA = N * t * (A + q5 * A * A2 / 6);
        const double Gphi = R + (dN * t + N * (1 + T)) * Q + N * t * (-dT + 6 * dC) * A2 * A2 / 24;
        const double perDet = 1 / (FA * Gphi - Fphi * GA);
        const double dPhi = (F * GA - G * FA) * perDet;
        const double dA = (G * Fphi - F * Gphi) * perDet;
        phi += dPhi;
        A += dA;
        lastTan = t;
        lastStep = dPhi;
        double sinNext = 0, cosNext = 0;
        addSmallAngle(sinPhi, cosPhi, dPhi, sinNext, cosNext);
        sinPhi = sinNext;
        cosPhi = cosNext;
        // Newton's method squares the error each pass (the factor is of order one in
        // radians): after a step below 1e-9 the next would stay below 1e-17 rad, under the
        // rounding of the result, so the pass that would find it is spared.
        if (!(std::fabs(dPhi) > 1e-9 || std::fabs(dA) > 1e-9) || pass == 4 || !std::isfinite(phi))
            break;
    }
    const double perCosPhi = std::fabs(lastStep) <= 1e-9 ? perCos * (1 + lastTan * lastStep) : 1 / cosPhi;
    return deliver(geo, (c->lambda0 + A * perCosPhi) * kRho, phi * kRho, in.h);
}

LM_CLONED bool cassiniShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference)
{
    // The area check inverts the shifted point in the target's own direction of the
    // easting: a westward target (type 113) read eastward would check the mirror image.
    int targetMode = 1;
    if (state().areaChecks) {
        struct TargetType {
            int mode = 1;
        };
        static Kept<Code, TargetType> keptType;
        const TargetType* t = keptType.get(targetSystem, [&](TargetType& d) {
            Code type = 0;
            if (!catalogue().projectionType(targetSystem, type))
                return false;
            d.mode = type == 113 ? 2 : 1;
            return true;
        });
        if (!t)
            return false;
        targetMode = t->mode;
    }
    static Kept<CodePair, Origins> kept;
    return shiftFalseOrigin(kept, 9, cassini2Geo, targetMode, in, out, sourceSystem, targetSystem, targetReference);
}

}  // namespace lm
