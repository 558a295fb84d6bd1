// The distance exports: argument checks (ranges while area checks are on, numbers always), the
// ellipsoid number, the geodesic routines, and for distanceutm the zoned inverse of system 3.
#include "landmath32.h"

#include "frame/lock.h"
#include "frame/state.h"
#include "measure/geodesic.h"
#include "projections/zoned_mercator.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

// The UTM system of the catalogue, whose zones distanceutm reads.
constexpr lm::Code kUtmSystem = 3;

// 0 is the library's default ellipsoid 10, 1000 the user ellipsoid of the source side.
lm::Code ellipsoidNumber(int ell)
{
    const auto e = static_cast<lm::Code>(ell);
    if (e == 0)
        return 10;
    if (e == 1000)
        return 1001;
    return e;
}

// Error 103 with the size a result pointer must have when the caller left one out;
// otherwise every result is set to 0.
bool resultsReady(std::initializer_list<double*> results)
{
    for (double* p : results)
        if (p == nullptr) {
            lm::setErrorDetail(static_cast<std::int32_t>(sizeof(double)));
            lm::setLibError(103);
            return false;
        }
    for (double* p : results)
        *p = 0;
    return true;
}

bool within(double value, double lower, double upper) { return value >= lower && value <= upper; }   // NaN is not

bool outside(lm::Code code, double lower, double upper)
{
    lm::setErrorBounds(lower, upper);
    lm::setLibError(code);
    return false;
}

// The checks made while area checks are on: longitudes first, then latitudes. Without them
// a position that is not a number is still refused (error 6): it would give a NaN result
// reported as success.
bool positionsValid(std::initializer_list<double> lons, std::initializer_list<double> lats)
{
    if (!lm::state().areaChecks) {
        for (const auto& values : {lons, lats})
            for (double v : values)
                if (!std::isfinite(v)) {
                    lm::setLibError(6);
                    return false;
                }
        return true;
    }
    for (double lon : lons)
        if (!within(lon, -180, 180))
            return outside(101, -180, 180);
    for (double lat : lats)
        if (!within(lat, -90, 90))
            return outside(102, -90, 90);
    return true;
}

// The zone prefix of a UTM easting must name one of the 60 zones.
bool utmEasting(double E)
{
    const double zone = std::trunc(E * 1e-6);
    return zone >= 1 && zone <= 60;
}

}  // namespace

extern "C" {

int distancesphere(double lon1, double lat1, double lon2, double lat2, double* dist)
{
    lm::ExportGuard guard;
    if (!resultsReady({dist}) || !positionsValid({lon1, lon2}, {lat1, lat2}))
        return 0;
    *dist = lm::sphereDistance(lon1, lat1, lon2, lat2);
    return 1;
}

int distancegeo(double lon1, double lat1, double lon2, double lat2, double* dist, int ell)
{
    lm::ExportGuard guard;
    if (!resultsReady({dist}) || !positionsValid({lon1, lon2}, {lat1, lat2}))
        return 0;
    double d = 0, az1 = 0, az2 = 0;
    if (!lm::vincInverse(lon1, lat1, lon2, lat2, d, az1, az2, ellipsoidNumber(ell)))
        return 0;
    *dist = d;
    return 1;
}

int distanceinverse(double lon1, double lat1, double lon2, double lat2, double* dist, double* az1, double* az2,
                    int ell)
{
    lm::ExportGuard guard;
    if (!resultsReady({dist, az1, az2}) || !positionsValid({lon1, lon2}, {lat1, lat2}))
        return 0;
    double d = 0, a1 = 0, a2 = 0;
    if (!lm::vincInverse(lon1, lat1, lon2, lat2, d, a1, a2, ellipsoidNumber(ell)))
        return 0;
    *dist = d;
    *az1 = a1;
    *az2 = a2;
    return 1;
}

int distancedirect(double lon, double lat, double dist, double az, double* lon2, double* lat2, double* az2, int ell)
{
    lm::ExportGuard guard;
    if (!resultsReady({lon2, lat2, az2}) || !positionsValid({lon}, {lat}))
        return 0;
    if (lm::state().areaChecks && !within(az, 0, 360))
        return outside(100, 0, 360);
    double x = 0, y = 0, back = 0;
    if (!lm::vincDirect(lon, lat, dist, az, x, y, back, ellipsoidNumber(ell)))
        return 0;
    *lon2 = x;
    *lat2 = y;
    *az2 = back;
    return 1;
}

int distanceutm(double E1, double N1, double E2, double N2, double* dist, int ell)
{
    lm::ExportGuard guard;
    if (!resultsReady({dist}))
        return 0;
    if (!utmEasting(E1) || !utmEasting(E2)) {
        lm::setLibError(6);
        return 0;
    }
    // Constants of its own: a transformation's zoned constants stay where they are.
    static lm::ZoneMercKept kept;
    const lm::Code ellipsoid = ellipsoidNumber(ell);
    lm::Point geo1, geo2;
    lm::Side side1{kUtmSystem, ellipsoid, 1};
    lm::Side side2{kUtmSystem, ellipsoid, 1};
    if (!lm::zoneMerc2Geo({E1, N1, 0}, geo1, side1, kept) || !lm::zoneMerc2Geo({E2, N2, 0}, geo2, side2, kept))
        return 0;
    double d = 0, az1 = 0, az2 = 0;
    if (!lm::vincInverse(geo1.x, geo1.y, geo2.x, geo2.y, d, az1, az2, ellipsoid))
        return 0;
    *dist = d;
    return 1;
}

}  // extern "C"
