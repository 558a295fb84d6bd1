/*
 * Solves the great-circle distance on a sphere and the two geodesic problems on an ellipsoid. The
 * ellipsoid routines fetch their axes from the catalogue, turn latitudes into reduced latitudes on
 * an auxiliary sphere and iterate there, the inverse on the longitude difference and the direct
 * one on the angular distance. Both use the same series helpers with opposite signs, so a change
 * to a helper must suit both directions. Angles come in and go out in degrees and are radians in
 * between.
 */
#include "measure/geodesic.h"

#include "catalogue/catalogue.h"
#include "projections/routine.h"

#include <algorithm>
#include <cmath>

namespace lm {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Fails without an error of its own: the catalogue has set it.
bool axes(Code ellipsoid, double& a, double& b, double& f)
{
    if (!catalogue().ellipsoidAxes(ellipsoid, a, b))
        return false;
    f = (a - b) / a;
    return true;
}

// A turns an angle on the auxiliary sphere into a length and B scales the correction in
// deltaSigma. Along the equator cos2Alpha is 0, which gives A = 1 and B = 0, so the distance is
// simply b * sigma.
void series(double cos2Alpha, double a, double b, double& A, double& B)
{
    const double u2 = cos2Alpha * (a * a - b * b) / (b * b);
    A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
    B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
}

// The gap between sigma and dist / (b * A): vincInverse subtracts it to get the distance,
// vincDirect adds it to get sigma.
double deltaSigma(double B, double sinSigma, double cosSigma, double cos2SigmaM)
{
    const double c2 = cos2SigmaM * cos2SigmaM;
    return B * sinSigma *
           (cos2SigmaM + B / 4 *
                             (cosSigma * (2 * c2 - 1) -
                              B / 6 * cos2SigmaM * (4 * sinSigma * sinSigma - 3) * (4 * c2 - 3)));
}

// The excess of the longitude difference on the auxiliary sphere over that on the ellipsoid. It is
// 0 along a meridian, where sinAlpha is 0. vincInverse adds it to L, vincDirect subtracts it from
// lambda.
double angleTerm(double f, double C, double sinAlpha, double sigma, double sinSigma, double cosSigma,
                 double cos2SigmaM)
{
    return (1 - C) * f * sinAlpha *
           (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
}

bool notPlausible(const char* routine)
{
    setErrorRoutine(routine);
    setLibError(104);
    return false;
}

}  // namespace

double sphereDistance(double lon1, double lat1, double lon2, double lat2)
{
    const double phi1 = lat1 / kRho, phi2 = lat2 / kRho;
    const double c = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos((lon2 - lon1) / kRho);
    // Rounding can carry the cosine of coincident or antipodal points past +-1.
    return std::acos(std::clamp(c, -1.0, 1.0)) * kSphereRadius;
}

bool vincInverse(double lon1, double lat1, double lon2, double lat2, double& dist, double& az1, double& az2,
                 Code ellipsoid)
{
    double a = 0, b = 0, f = 0;
    if (!axes(ellipsoid, a, b, f))
        return false;
    // The longitude difference in (-180, 180]: the remainder is exact, so a whole turn
    // either way is no difference at all.
    double dlon = std::remainder(lon2 - lon1, 360.0);
    // The remainder resolves a tie at half a turn towards the even multiple, so 180 stays 180 but
    // 540 gives -180. Folding both to 180 gives one result for the same pair of meridians.
    if (dlon == -180)
        dlon = 180;
    const double L = dlon / kRho;
    // Reduced latitudes need no special case at the poles: the tangent of the rounded right angle
    // is huge but finite.
    const double U1 = std::atan((1 - f) * std::tan(lat1 / kRho));
    const double U2 = std::atan((1 - f) * std::tan(lat2 / kRho));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

    // The auxiliary-sphere quantities of a longitude difference lambda on it.
    struct Sphere {
        double sinLambda, cosLambda, sinSigma, cosSigma, sigma, sinAlpha, cos2Alpha, cos2SigmaM;
    };
    auto sphere = [&](double lambda) {
        Sphere q{};
        q.sinLambda = std::sin(lambda);
        q.cosLambda = std::cos(lambda);
        const double p1 = cosU2 * q.sinLambda;
        const double p2 = cosU1 * sinU2 - sinU1 * cosU2 * q.cosLambda;
        q.sinSigma = std::sqrt(p1 * p1 + p2 * p2);
        q.cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * q.cosLambda;
        q.sigma = std::atan2(q.sinSigma, q.cosSigma);
        q.sinAlpha = q.sinSigma != 0 ? cosU1 * cosU2 * q.sinLambda / q.sinSigma : 0;
        q.cos2Alpha = 1 - q.sinAlpha * q.sinAlpha;
        // On the equator the midpoint term would divide by 0. Any finite value serves there,
        // because B and C vanish with cos2Alpha and cancel it.
        q.cos2SigmaM = q.cos2Alpha != 0 ? q.cosSigma - 2 * sinU1 * sinU2 / q.cos2Alpha : 0;
        return q;
    };

    double lambda = L;
    bool settled = false;
    for (int pass = 0; pass < 19 && !settled; ++pass) {
        const Sphere q = sphere(lambda);
        if (q.sinSigma == 0) {   // coincident points
            dist = az1 = az2 = 0;
            return true;
        }
        const double C = f / 16 * q.cos2Alpha * (4 + f * (4 - 3 * q.cos2Alpha));
        const double previous = lambda;
        // The correction is worked out afresh and added to the fixed L each pass; adding it to the
        // previous lambda would accumulate it.
        lambda = L + angleTerm(f, C, q.sinAlpha, q.sigma, q.sinSigma, q.cosSigma, q.cos2SigmaM);
        settled = std::fabs(lambda - previous) <= 1e-12;   // NaN never settles
    }
    // The results have not been written at this point, so the caller's variables keep their
    // values.
    if (!settled)
        return notPlausible("vincInverse()");

    // The distance and azimuths of the settled lambda (the last pass's quantities
    // belong to the lambda before it, up to 1e-12 rad or 6 micrometres away).
    const Sphere q = sphere(lambda);
    const double sinLambda = q.sinLambda, cosLambda = q.cosLambda, sinSigma = q.sinSigma, cosSigma = q.cosSigma,
                 sigma = q.sigma, cos2Alpha = q.cos2Alpha, cos2SigmaM = q.cos2SigmaM;
    double A = 0, B = 0;
    series(cos2Alpha, a, b, A, B);
    dist = std::fabs(b * A * (sigma - deltaSigma(B, sinSigma, cosSigma, cos2SigmaM)));
    double forward = std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
    if (forward < 0)
        forward += kTwoPi;
    double back = std::atan2(cosU1 * sinLambda, cosU1 * sinU2 * cosLambda - sinU1 * cosU2);
    if (back < 0)
        back += kTwoPi;
    // So far back is the direction in which the line continues at point 2; half a turn makes it
    // look towards point 1. A heading of 270 degrees becomes 450 and, less a whole turn, 90.
    back = std::fmod(back + kPi, kTwoPi);
    az1 = forward * kRho;
    az2 = back * kRho;
    // A value just below a whole turn may round up to it.
    if (az1 >= 360)
        az1 -= 360;
    if (az2 >= 360)
        az2 -= 360;
    return true;
}

bool vincDirect(double lon, double lat, double dist, double az, double& lon2, double& lat2, double& az2,
                Code ellipsoid)
{
    double a = 0, b = 0, f = 0;
    if (!axes(ellipsoid, a, b, f))
        return false;
    const double alpha1 = std::fmod(az / kRho, kTwoPi);
    const double sinAlpha1 = std::sin(alpha1), cosAlpha1 = std::cos(alpha1);
    const double tanU1 = (1 - f) * std::tan(lat / kRho);
    const double cosU1 = 1 / std::sqrt(1 + tanU1 * tanU1);
    const double sinU1 = tanU1 * cosU1;
    // Angular distance from the line's equator crossing to the start, so 2 * sigma1 + sigma is
    // twice that of the midpoint.
    const double sigma1 = std::atan2(tanU1, cosAlpha1);
    const double sinAlpha = cosU1 * sinAlpha1;
    const double cos2Alpha = 1 - sinAlpha * sinAlpha;
    double A = 0, B = 0;
    series(cos2Alpha, a, b, A, B);

    // A contraction (B is below 0.01), so a few passes settle any finite distance; the
    // limit only ends the loop for input that is not finite.
    const double sigma0 = dist / (b * A);
    double sigma = sigma0;
    bool settled = false;
    for (int pass = 0; pass < 100 && !settled; ++pass) {
        const double cos2SigmaM = std::cos(2 * sigma1 + sigma);
        const double previous = sigma;
        // As in the inverse, the correction is added to the fixed starting value, not to the
        // previous sigma.
        sigma = sigma0 + deltaSigma(B, std::sin(previous), std::cos(previous), cos2SigmaM);
        settled = std::fabs(sigma - previous) <= 1e-12;
    }
    if (!settled)
        return notPlausible("vincDirect()");

    const double sinSigma = std::sin(sigma), cosSigma = std::cos(sigma);
    const double cos2SigmaM = std::cos(2 * sigma1 + sigma);
    // sinAlpha and -t are the east and north parts of the direction at the end point, scaled by
    // the cosine of its reduced latitude. They therefore serve both the latitude and the back
    // azimuth.
    const double t = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double phi2 =
        std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1, (1 - f) * std::sqrt(sinAlpha * sinAlpha + t * t));
    const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double C = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
    const double L = lambda - angleTerm(f, C, sinAlpha, sigma, sinSigma, cosSigma, cos2SigmaM);
    double lambda2 = lon / kRho + L;
    // At most one turn is taken off: 170 plus 20 degrees gives 190, which becomes -170.
    if (std::fabs(lambda2) > kPi)
        lambda2 -= std::copysign(kTwoPi, lambda2);
    lon2 = lambda2 * kRho;
    lat2 = phi2 * kRho;
    // The added half turn makes the azimuth look back: a short line due north arrives heading 0
    // and gives 180.
    az2 = (std::atan2(sinAlpha, -t) + kPi) * kRho;
    if (az2 <= 0)   // atan2 of a negative zero: due north is 360
        az2 += 360;
    return true;
}

}  // namespace lm
