// The NTv2 exports: the library's grid file (opened now or on the first grid-based
// transformation), the conversion of ASCII grid files, their header texts and the grid
// relations of the reference systems.
#include "landmath32.h"

#include "catalogue/catalogue.h"
#include "datum/ntv2_files.h"
#include "datum/ntv2_grid.h"
#include "frame/lock.h"
#include "frame/result.h"
#include "frame/state.h"

#include <cstdint>
#include <new>

namespace {

lm::Code code(int value) { return static_cast<lm::Code>(value); }

// Grid files may be large: running out of memory on one is error 18, not the end of
// the host program.
template <typename Work>
int guarded(Work work)
{
    try {
        return work() ? 1 : 0;
    } catch (const std::bad_alloc&) {
        lm::setLibError(18);
        return 0;
    }
}

bool missing(const void* p, std::size_t size)
{
    if (p != nullptr)
        return false;
    lm::setErrorDetail(static_cast<std::int32_t>(size));
    lm::setLibError(103);
    return true;
}

}  // namespace

extern "C" {

int setntvbinaryfile(const char* path)
{
    lm::ExportGuard guard;
    return guarded([&] { return lm::openGridFile(path); });
}

int setntvbinautofile(const char* path)
{
    lm::ExportGuard guard;
    lm::state().ntvAutoFile = path;
    return 1;
}

int convntvascii2bin(const char* ascii_path, const char* binary_path)
{
    lm::ExportGuard guard;
    return guarded([&] { return lm::convertNtvAsciiToBinary(ascii_path, binary_path); });
}

int getntvgridcount(const char* path, int ascii, short* count)
{
    lm::ExportGuard guard;
    if (missing(count, sizeof(short)))
        return 0;
    std::int16_t n = 0;
    const int rc = guarded([&] { return lm::ntvGridCount(path, ascii != 0, n); });
    *count = rc ? n : 0;
    return rc;
}

int getntvheader(const char* path, int ascii, char** text)
{
    lm::ExportGuard guard;
    return guarded([&] {
        lm::LibText header;
        return lm::ntvHeaderText(path, ascii != 0, header) && lm::returnText(header, lm::Slot::NtvHeader, text);
    });
}

int getntvgridheader(const char* path, int ascii, int grid_no, char** text)
{
    lm::ExportGuard guard;
    return guarded([&] {
        lm::LibText header;
        return lm::ntvGridHeaderText(path, ascii != 0, grid_no, header) &&
               lm::returnText(header, lm::Slot::NtvGridHeader, text);
    });
}

int getntvrefstatus(int ref, int* status)
{
    lm::ExportGuard guard;
    if (missing(status, sizeof(int)))
        return 0;
    *status = lm::catalogue().isGridReference(code(ref)) ? 1 : 0;
    return 1;
}

int getntvrefbelong(int ref, short* partner)
{
    lm::ExportGuard guard;
    if (missing(partner, sizeof(short)))
        return 0;
    const lm::Code p = lm::catalogue().gridPartner(code(ref));
    *partner = static_cast<short>(p);
    return p != 0 ? 1 : 0;
}

int getntvrefequiv(int ref, short* equiv)
{
    lm::ExportGuard guard;
    if (missing(equiv, sizeof(short)))
        return 0;
    const lm::Code e = lm::catalogue().gridEquivalent(code(ref));
    *equiv = static_cast<short>(e);
    return e != 0 ? 1 : 0;
}

}  // extern "C"
