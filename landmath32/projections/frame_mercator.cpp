/*
 * Chains a transverse Mercator with a linear map per axis, and undoes the two in reverse order.
 * The constants are found by sending the rectangle's four corners through the same projection the
 * forward conversion uses, so the extent and the converted points share one origin. Both
 * directions keep these constants under the pair of system and reference, and return false if they
 * cannot be had.
 */
#include "projections/frame_mercator.h"

#include "core/cloned.h"
#include "frame/kept.h"
#include "projections/projection_support.h"
#include "projections/tm_series.h"

#include <algorithm>

namespace lm {
namespace {

struct Constants {
    TmSeries series;   // scale factor 1
    double lambda0 = 0, M0 = 0;
    double x1 = 0, y1 = 0;
    double xmin = 0, ymin = 0;
    // Negative where the target coordinate falls as the projected one grows, as with pixel rows
    // counted downwards.
    double xScale = 0, yScale = 0;   // (x2 - x1) / (xmax - xmin), (y2 - y1) / (ymax - ymin)
};

// Transverse Mercator of latitude phi [rad] and longitude difference dl [rad] from
// lambda0, northing from M0.
void project(const Constants& c, double phi, double dl, double& xt, double& yt)
{
    tmForward(c.series, c.M0, phi, dl, xt, yt);
}

bool compute(Code system, Code reference, Constants& c)
{
    ParameterValues p;
    Ellipsoid ell;
    if (!catalogue().projectionParameters(11, system, p) || !ellipsoidOf(reference, ell))
        return false;
    tmSeries(ell.a, ell.b, 1, c.series);
    c.lambda0 = (p[0] + p[2]) / 2 * kRadPerDeg;
    const double phi0 = (p[1] + p[3]) / 2 * kRadPerDeg;
    // The series and M0 must be set before the corner loop, since project() reads both.
    c.M0 = phi0 == 0 ? 0 : meridianArc(c.series, phi0);
    const double corners[4][2] = {{p[0], p[1]}, {p[2], p[1]}, {p[2], p[3]}, {p[0], p[3]}};
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < 4; ++i) {
        double xt = 0, yt = 0;
        project(c, corners[i][1] * kRadPerDeg, longitudeDifference(corners[i][0], c.lambda0), xt, yt);
        // The first corner seeds the extremes; starting from 0 would wrongly pull the origin into
        // the extent.
        xmin = i == 0 ? xt : std::min(xmin, xt);
        xmax = i == 0 ? xt : std::max(xmax, xt);
        ymin = i == 0 ? yt : std::min(ymin, yt);
        ymax = i == 0 ? yt : std::max(ymax, yt);
    }
    c.x1 = p[4];
    c.y1 = p[5];
    c.xmin = xmin;
    c.ymin = ymin;
    // For example, x from 0 to 1000 over a projected width of 50000 m gives 0.02.
    c.xScale = (p[6] - p[4]) / (xmax - xmin);
    c.yScale = (p[7] - p[5]) / (ymax - ymin);
    // A frame of no size on either side maps nothing onto something (or the reverse).
    if (!(std::isfinite(c.xScale) && std::isfinite(c.yScale) && c.xScale != 0 && c.yScale != 0))
        return refuseParameters(system);
    return true;
}

inline const Constants* constantsFor(Kept<CodePair, Constants>& kept, const Side& side)
{
    return kept.get({side.system, side.reference}, [&](Constants& c) { return compute(side.system, side.reference, c); });
}

}  // namespace

LM_CLONED bool geo2FrameMerc(const Point& geo, Point& out, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    double xt = 0, yt = 0;
    // Nothing here clips to the frame: a point outside it continues the same linear map.
    project(*c, geo.y * kRadPerDeg, longitudeDifference(geo.x, c->lambda0), xt, yt);
    return deliver(out, c->x1 + c->xScale * (xt - c->xmin), c->y1 + c->yScale * (yt - c->ymin), geo.h);
}

LM_CLONED bool frameMerc2Geo(const Point& in, Point& geo, Side& side)
{
    static Kept<CodePair, Constants> kept;
    const Constants* c = constantsFor(kept, side);
    if (!c)
        return false;
    const double xt = c->xmin + (in.x - c->x1) / c->xScale;
    const double yt = c->ymin + (in.y - c->y1) / c->yScale;
    double dl = 0, phi = 0;
    // The frame's northings count from M0, so it is added back before the inverse series.
    tmInverse(c->series, xt, yt + c->M0, dl, phi);
    double lon = (c->lambda0 + dl) * kRho;
    // A central meridian of 179 and a difference of 2 degrees give 181, returned as -179.
    if (lon > 180)
        lon -= 360;
    return deliver(geo, lon, phi * kRho, in.h);
}

}  // namespace lm
