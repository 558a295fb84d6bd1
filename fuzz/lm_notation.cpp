// Coordinates as text: the lettered grid references (MGRS, national grid letters, locator,
// GEOREF) read into geographic degrees and written from them, and the angle notations (packed
// degrees-minutes-seconds, degrees-minutes, seconds, gon and their prime meridians) of numbers
// read from the text, both ways. The systems are those of the
// catalogue, each on its own reference system.

#include <charconv>
#include <vector>

#include "catalogue/catalogue.h"
#include "frame/attach.h"
#include "frame/state.h"
#include "fuzz_support.h"
#include "landmath32.h"

namespace {

constexpr int kDegrees = 6;  // geographic coordinates in decimal degrees

struct System {
    int number;
    int reference;
};
std::vector<System> gLettered, gAngles;

// The number at the start of the text after blanks, 0 when there is none.
double numberAt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    lm::Catalogue& c = lm::catalogue();
    for (int n = 1; n < 1000; ++n) {
        const auto code = static_cast<lm::Code>(n);
        const int reference = c.defaultReference(code) != 0 ? c.defaultReference(code) : 10;
        lm::Code kind = 0, type = 0;
        if (c.isAlphanumeric(code)) gLettered.push_back({n, reference});
        else if (c.projectionKind(code, kind) && kind == 99 && c.projectionType(code, type) && type > 100 &&
                 type < 116)
            gAngles.push_back({n, reference});
    }
    lm::state().error = {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (gLettered.empty() || gAngles.empty()) return 0;
    kvfuzz::Input in(data, size);
    const System lettered = gLettered[in.choice(gLettered.size())];
    const System angles = gAngles[in.choice(gAngles.size())];
    const std::string text(in.rest());
    // Numbers as the program reads them from its fields: "x y".
    const double x = numberAt(text);
    const std::size_t blank = text.find(' ');
    const double y = blank == std::string::npos ? 0 : numberAt(std::string_view(text).substr(blank + 1));

    double xOut = 0, yOut = 0;
    char* alnum = nullptr;
    coordtransex(0, 0, text.c_str(), lettered.number, lettered.reference, 0, 0, &xOut, &yOut, &alnum, kDegrees,
                 lettered.reference, 0, 0);
    coordtransex(x, y, "", kDegrees, lettered.reference, 0, 0, &xOut, &yOut, &alnum, lettered.number,
                 lettered.reference, 0, 0);
    coordtransex(x, y, "", angles.number, angles.reference, 0, 0, &xOut, &yOut, &alnum, kDegrees, angles.reference,
                 0, 0);
    coordtransex(x, y, "", kDegrees, angles.reference, 0, 0, &xOut, &yOut, &alnum, angles.number, angles.reference,
                 0, 0);
    return 0;
}
