// The catalogue data file (LandmathBn.bin): opening (header, directory, code lists) and every
// record reader on the first records of every section and on the numbers the library answers
// without the file. The fatal report of the loading library is left out: a file that cannot be
// opened is refused here with its message, as the report would show it.

#include <array>

#include "catalogue/catalogue.h"
#include "frame/attach.h"
#include "fuzz_support.h"

namespace {

// The first records of a section, the numbers around the user-defined and reserved ones, and
// the ends of the range.
constexpr std::array<lm::Code, 17> kCodes = {0, 1, 2, 3, 4, 5, 6, 7, 10, 99, 999, 1000, 1001, 1050, 1100, 1101, 65535};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers report through the library's error record.
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const lm::Code language = in.byte() % 2 + 1;
    const std::string path = kvfuzz::writeScratch("LandmathBn.bin", kvfuzz::bytesOf(data, size));
    lm::LibText failure;
    const std::unique_ptr<lm::Catalogue> c = lm::Catalogue::open(path, language, failure);
    if (!c) return 0;
    for (const lm::Code n : kCodes) {
        lm::LibText a, b;
        lm::Code code = 0;
        c->systemName(n, a);
        c->axisNames(n, a, b);
        c->inputMasks(n, a, b);
        c->referenceName(n, a);
        c->ellipsoidName(n, a);
        c->userTypeName(n, a);
        int count = 0;
        lm::TypeCaptions captions;
        c->userTypeCaptions(n, count, captions);
        c->projectionType(n, code);
        c->projectionKind(n, code);
        c->defaultReference(n);
        lm::Area area;
        c->systemArea(n, area);
        lm::ParameterValues values;
        for (int reader = 1; reader <= 15; ++reader) c->projectionParameters(reader, n, values);
        c->projectionParameters(lm::kGeographicReader, n, values);
        double major = 0, minor = 0;
        c->ellipsoidAxes(n, major, minor);
        lm::ShiftParameters shift;
        for (const lm::Code other : {lm::Code{1}, lm::Code{10}, n}) c->shiftParameters(n, other, shift);
        lm::GridRelations relations;
        c->gridRelations(n, relations);
        c->gridSide(n, code);
        c->gridPartner(n);
        c->gridEquivalent(n);
        lm::UserTypeBounds bounds;
        c->userTypeBounds(n, bounds);
        c->isAlphanumeric(n);
        c->isGridReference(n);
        c->hasNoShiftParameters(n);
        c->shiftNeeded(n, 10);
    }
    return 0;
}
