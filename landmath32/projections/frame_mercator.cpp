#include "projections/frame_mercator.h"

#include "frame/kept.h"
#include "projections/projection_support.h"

#include <algorithm>

namespace lm {
namespace {

struct Constants {
    MeridianSeries arc;
    double ep2 = 0;
    double lambda0 = 0, M0 = 0;
    double x1 = 0, y1 = 0;
    double xmin = 0, ymin = 0;
    double xScale = 0, yScale = 0;   // (x2 - x1) / (xmax - xmin), (y2 - y1) / (ymax - ymin)
};

// Transverse Mercator of latitude phi [rad] and longitude difference dl [rad] from
// lambda0, northing from M0.
void project(const Constants& c, double phi, double dl, double& xt, double& yt)
{
    const MeridianSeries& s = c.arc;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = sinPhi / cosPhi;
    const double N = s.a / std::sqrt(1 - s.e2 * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = c.ep2 * cosPhi * cosPhi;
    const double A = dl * cosPhi;
    const double A2 = A * A, A4 = A2 * A2;
    xt = N * (A + (1 - T + C) * A * A2 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * c.ep2) * A * A4 / 120);
    yt = arcM(s, phi) - c.M0 +
         N * tanPhi *
             (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 + (61 - 58 * T + T * T + 600 * C - 330 * c.ep2) * A4 * A2 / 720);
}

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(11, system, p) || !ellipsoidOf(reference, ell))
        return false;
    c.arc = meridianSeries(ell);
    c.ep2 = ell.e2 / (1 - ell.e2);
    c.lambda0 = (p[0] + p[2]) / 2 * kRadPerDeg;
    const double phi0 = (p[1] + p[3]) / 2 * kRadPerDeg;
    c.M0 = phi0 == 0 ? 0 : arcM(c.arc, phi0);
    const double corners[4][2] = {{p[0], p[1]}, {p[2], p[1]}, {p[2], p[3]}, {p[0], p[3]}};
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < 4; ++i) {
        double xt = 0, yt = 0;
        project(c, corners[i][1] * kRadPerDeg, longitudeDifference(corners[i][0], c.lambda0), xt, yt);
        xmin = i == 0 ? xt : std::min(xmin, xt);
        xmax = i == 0 ? xt : std::max(xmax, xt);
        ymin = i == 0 ? yt : std::min(ymin, yt);
        ymax = i == 0 ? yt : std::max(ymax, yt);
    }
    c.x1 = p[4];
    c.y1 = p[5];
    c.xmin = xmin;
    c.ymin = ymin;
    c.xScale = (p[6] - p[4]) / (xmax - xmin);
    c.yScale = (p[7] - p[5]) / (ymax - ymin);
    // A frame of no size on either side maps nothing onto something (or the reverse).
    if (!(std::isfinite(c.xScale) && std::isfinite(c.yScale) && c.xScale != 0 && c.yScale != 0))
        return refuseParameters(system);
    return true;
}

const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

bool geo2FrameMerc(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    double xt = 0, yt = 0;
    project(*c, geo.y * kRadPerDeg, longitudeDifference(geo.x, c->lambda0), xt, yt);
    return deliver(out, c->x1 + c->xScale * (xt - c->xmin), c->y1 + c->yScale * (yt - c->ymin), geo.h);
}

bool frameMerc2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const MeridianSeries& s = c->arc;
    const double xt = c->xmin + (in.x - c->x1) / c->xScale;
    const double yt = c->ymin + (in.y - c->y1) / c->yScale;
    const double phi1 = footpoint(s, yt + c->M0);
    const double sin1 = std::sin(phi1), cos1 = std::cos(phi1), tan1 = sin1 / cos1;
    const double C1 = c->ep2 * cos1 * cos1;
    const double T1 = tan1 * tan1;
    const double w = 1 - s.e2 * sin1 * sin1;
    const double N1 = s.a / std::sqrt(w);
    const double R1 = s.a * (1 - s.e2) / (w * std::sqrt(w));
    const double D = xt / N1;
    const double D2 = D * D, D4 = D2 * D2;
    const double ep2 = c->ep2;
    const double lat =
        phi1 - (N1 * tan1 / R1) *
                   (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                    (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D4 * D2 / 720);
    double lon = (c->lambda0 +
                  (D - (1 + 2 * T1 + C1) * D * D2 / 6 + (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D * D4 / 120) /
                      cos1) *
                 kRho;
    if (lon > 180)
        lon -= 360;
    return deliver(geo, lon, lat * kRho, in.h);
}

}  // namespace lm
