// The map-sheet exports of the 1:25000 series.
#include "landmath32.h"

#include "frame/lock.h"
#include "frame/state.h"
#include "measure/map_sheets.h"

#include <cstdint>
#include <initializer_list>

namespace {

// The element type gives the size reported with error 103, 2 for a short and 8 for a double. The
// first null pointer ends the check.
template <typename T>
bool missing(std::initializer_list<T*> results)
{
    for (T* p : results)
        if (p == nullptr) {
            lm::setErrorDetail(static_cast<std::int32_t>(sizeof(T)));
            lm::setLibError(103);
            return true;
        }
    return false;
}

}  // namespace

extern "C" {

int kartgeo2tk(double lon, double lat, short* sheet1, short* sheet2, short* sheet3, short* sheet4)
{
    lm::ExportGuard guard;
    if (missing<short>({sheet1, sheet2, sheet3, sheet4}))
        return 0;
    // Zeros to start with; the array is copied out whether or not geo2Tk succeeds, so the caller's
    // four values are overwritten in both cases.
    std::array<short, 4> sheets{};
    const bool ok = lm::geo2Tk(lon, lat, sheets);
    *sheet1 = sheets[0];
    *sheet2 = sheets[1];
    *sheet3 = sheets[2];
    *sheet4 = sheets[3];
    return ok ? 1 : 0;
}

int karttk2geo(int sheet, double* lon, double* lat)
{
    lm::ExportGuard guard;
    if (missing<double>({lon, lat}))
        return 0;
    // Locals take the result first, so a failure leaves the caller's lon and lat unchanged.
    double x = 0, y = 0;
    if (!lm::tk2Geo(sheet, x, y))
        return 0;
    *lon = x;
    *lat = y;
    return 1;
}

int karttknum(int sheet, short* sheet50, short* sheet100, short* sheet200)
{
    lm::ExportGuard guard;
    if (missing<short>({sheet50, sheet100, sheet200}))
        return 0;
    // The three numbers are handed over together after success; a failure changes none of them.
    short a = 0, b = 0, c = 0;
    if (!lm::tkNumbers(sheet, a, b, c))
        return 0;
    *sheet50 = a;
    *sheet100 = b;
    *sheet200 = c;
    return 1;
}

}  // extern "C"
