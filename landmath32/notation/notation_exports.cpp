// The angle-format exports: one angle converted or rounded in place, never with a prime
// meridian. A failure leaves the value as it was.
#include "landmath32.h"

#include "frame/lock.h"
#include "frame/state.h"
#include "notation/angle_notations.h"

#include <cstdint>

namespace {

bool missing(const double* value)
{
    if (value != nullptr)
        return false;
    lm::setErrorDetail(static_cast<std::int32_t>(sizeof(double)));
    lm::setLibError(103);
    return true;
}

// The value goes in as the longitude, with a latitude of 0 whose result is dropped.
template <typename Routine>
int convert(double* value, Routine routine)
{
    lm::ExportGuard guard;
    if (missing(value))
        return 0;
    double lon = *value, lat = 0;
    if (!routine(lon, lat))
        return 0;
    *value = lon;
    return 1;
}

template <typename Rounding>
int round(double* value, int decimals, Rounding rounding)
{
    lm::ExportGuard guard;
    if (missing(value))
        return 0;
    *value = rounding(*value, decimals);
    return 1;
}

}  // namespace

extern "C" {

int umfd2g(double* value)
{
    return convert(value, [](double& lon, double& lat) { return lm::geo2Dms(lon, lat, 0); });
}

int umfg2d(double* value)
{
    return convert(value, [](double& lon, double& lat) { return lm::dms2Geo(lon, lat, 0); });
}

int umfd2gn(double* value)
{
    return convert(value, [](double& lon, double& lat) { return lm::geo2Gon(lon, lat, 0); });
}

int umfgn2d(double* value)
{
    return convert(value, [](double& lon, double& lat) { return lm::gon2Geo(lon, lat, 0); });
}

int umfd2n(double* value) { return convert(value, lm::geo2Dm); }
int umfn2d(double* value) { return convert(value, lm::dm2Geo); }
int umfd2s(double* value) { return convert(value, lm::geo2Sec); }
int umfs2d(double* value) { return convert(value, lm::sec2Geo); }

int umfroundg(double* value, int decimals) { return round(value, decimals, lm::roundPackedDms); }
int umfroundn(double* value, int decimals) { return round(value, decimals, lm::roundPackedDm); }

}  // extern "C"
