// Settings and information exports.
#include "landmath32.h"

#include "catalogue/catalogue.h"
#include "frame/error_texts.h"
#include "frame/lock.h"
#include "frame/result.h"
#include "frame/state.h"

namespace {

// Only the low 16 bits decide: 65536 becomes 0 and means off, while -1 becomes 65535 and means on.
bool flag(int on) { return static_cast<lm::Code>(on) != 0; }

// Shared body of the plain on/off setters: the member pointer picks the flag, which is stored
// under the library lock when locking is on. The generation stays as it is, so kept constants
// survive.
int setFlag(bool lm::LibraryState::*field, bool value)
{
    lm::ExportGuard guard;
    lm::state().*field = value;
    return 1;
}

#ifdef NDEBUG
constexpr const char* kFlavour = "Release";
#else
constexpr const char* kFlavour = "Debug";
#endif

}  // namespace

extern "C" {

int setlanguage(int language)
{
    lm::ExportGuard guard;
    const auto code = static_cast<lm::Code>(language);
    // Tested after the cut to 16 bits, so 65537 counts as 1. A refused language returns before the
    // state changes.
    if (code != 1 && code != 2)
        return 0;
    lm::LibraryState& s = lm::state();
    s.language = code;
    ++s.generation;   // constants that depend on language-dependent texts (input masks)
    // The catalogue pointer is null after a reset; the language is stored all the same.
    if (s.catalogue)
        s.catalogue->syncLanguage();
    return 1;
}

int setstringallocate(int on) { return setFlag(&lm::LibraryState::stringAllocate, flag(on)); }

int setstaticuse(int on)
{
    lm::ExportGuard guard;
    // Stored inverted, so 0 sets cachingOff. The generation then moves on, so constants kept under
    // the old setting no longer hold.
    lm::state().cachingOff = !flag(on);
    lm::bumpGeneration();
    return 1;
}

int setcoordarea(int on) { return setFlag(&lm::LibraryState::areaChecks, flag(on)); }

int setsilence(int on) { return setFlag(&lm::LibraryState::silent, flag(on)); }

int seteventloop(int on) { return setFlag(&lm::LibraryState::eventLoop, flag(on)); }

int setmultithreading(int on)
{
    // Switched without the lock: callers change it while no other call is running.
    lm::state().locking = flag(on);
    return 1;
}

int setinternerrsys(int)
{
    lm::ExportGuard guard;
    return 1;
}

int geterrorcode(char** text)
{
    lm::ExportGuard guard;
    lm::LibraryState& s = lm::state();
    const lm::LibText message = lm::errorText(s.error, s.language);
    // Cleared after the text is composed but before the hand-over, so a code set by a failing
    // returnText (18 or 103) stays for the next call.
    s.error.code = 0;
    return lm::returnText(message, lm::Slot::ErrorCode, text) ? 1 : 0;
}

int getdllversion(char** text)
{
    lm::ExportGuard guard;
    const lm::LibText version = lm::LibText("14.06 ") + kFlavour + " Win32";
    return lm::returnText(version, lm::Slot::DllVersion, text) ? 1 : 0;
}

int getauthor(char** text)
{
    lm::ExportGuard guard;
    const lm::LibText author("landmath32 geodetic library 14.06\r\n"
                             "Copyright (c) the kartovia developers\r\n"
                             "Coordinate transformations between the coordinate systems of the world");
    return lm::returnText(author, lm::Slot::Author, text) ? 1 : 0;
}

}  // extern "C"
