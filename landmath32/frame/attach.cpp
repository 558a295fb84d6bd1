#include "frame/attach.h"

#include "catalogue/catalogue.h"
#include "frame/state.h"

namespace lm {

void attachLibrary(const LibText& directory)
{
    LibraryState& s = state();
    if (s.attached)
        detachLibrary();
    s.reset();
    s.libraryDirectory = directory;
    if (s.libraryDirectory.isEmpty())
        s.libraryDirectory = "./";
    else if (s.libraryDirectory.right(1) != "/")
        s.libraryDirectory += "/";
    openCatalogue();
    double a = 0, b = 0;
    if (s.catalogue->ellipsoidAxes(10, a, b)) {
        s.userSource = {a, b};
        s.userTarget = {a, b};
    } else {
        // A catalogue without ellipsoid 10 leaves the user ellipsoids unset; loading
        // itself reports no error to the first caller.
        s.error = {};
        s.cacheKey = {};
    }
    s.userSystem = {};
    s.userTransition = {};
    s.attached = true;
}

void detachLibrary()
{
    LibraryState& s = state();
    closeCatalogue();
    s.reset();
}

}  // namespace lm
