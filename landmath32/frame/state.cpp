/*
 * Resets and updates the single library state. A reset releases what the state owns and restores
 * the defaults; errors and resets also raise the generation, which makes kept constants fail their
 * check on next use.
 */
#include "frame/state.h"

#include "catalogue/catalogue.h"

#include <cstdlib>

namespace lm {

LibraryState::LibraryState() = default;

// Defined here, where Catalogue is a complete type: the unique_ptr member needs that to delete the
// object.
LibraryState::~LibraryState() { reset(); }

void LibraryState::reset()
{
    catalogue.reset();
    ntvGrid.reset();
    elevation3.reset();
    elevation30.reset();
    for (char*& slot : slots) {
        std::free(slot);
        slot = nullptr;
    }
    language = 1;
    stringAllocate = true;
    eventLoop = false;
    locking = false;
    silent = false;
    areaChecks = false;
    cachingOff = false;
    reload = true;
    cacheKey = {};
    ++generation;   // never goes back, so nothing kept before a re-attach survives it
    error = {};
    degPerRad = 57.29577951308232;
    libraryDirectory = "";
    ntvAutoFile = "";
    userSystem = {};
    userSource = {};
    userTarget = {};
    userTransition = {};
    pumpCounter = 0;
    attached = false;
}

// Bounds, detail and routine stay as they are, so callers can set them before the code.
void setLibError(Code code)
{
    LibraryState& s = state();
    s.error.code = code;
    s.cacheKey = {};
    ++s.generation;
}

void bumpGeneration() { ++state().generation; }

void setErrorBounds(double lower, double upper)
{
    state().error.lower = lower;
    state().error.upper = upper;
}

void setErrorDetail(std::int32_t detail) { state().error.detail = detail; }

void setErrorRoutine(const char* routine) { state().error.routine = routine; }

}  // namespace lm
