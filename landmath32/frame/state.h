// The one process-wide state of the library: settings, the last error, the user
// definitions, the catalogue and the result slots. Every export works on it under the
// library lock (see lock.h) while locking is on.
#pragma once

#include "frame/libtext.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace lm {

class Catalogue;

using Code = std::uint16_t;   // coordinate-system, reference, ellipsoid, type, zone numbers

// Base of the objects the state owns on behalf of later subsystems (the NTv2 grid, the
// elevation tile managers); detach destroys them through this base.
class LibraryObject {
public:
    virtual ~LibraryObject() = default;
};

struct ErrorRecord {
    Code code = 0;
    double lower = 0;          // codes 100 to 102
    double upper = 0;
    std::int32_t detail = 0;   // codes 103 and 105
    LibText routine;           // code 104
};

// Equality of two values whose bytes are their value: one comparison of the bytes
// instead of one per member.
template <typename T>
inline bool sameBytes(const T& l, const T& r)
{
    static_assert(std::has_unique_object_representations_v<T>, "padding bytes would take part");
    return std::memcmp(&l, &r, sizeof(T)) == 0;
}

struct CacheKey {
    Code sourceSystem = 0;
    Code targetSystem = 0;
    Code sourceReference = 0;
    Code targetReference = 0;
    friend bool operator==(const CacheKey& l, const CacheKey& r) { return sameBytes(l, r); }
};

struct UserCoordSystem {
    double type = 0;                   // 0 = undefined
    std::array<double, 8> p{};         // parameters p1 to p8
};

struct UserEllipsoid {
    double a = 0;   // semi-major axis [m]
    double b = 0;   // semi-minor axis [m]
};

struct UserTransition {
    double defined = 0;   // 0 or 1
    double dx = 0, dy = 0, dz = 0;   // [m]
    double rx = 0, ry = 0, rz = 0;   // [arc seconds]
    double scale = 0;                // factor 1 + ppm * 1e-6 while defined
};

// One library-owned copy per slot under the returned-string policy.
enum class Slot : int {
    TransformResult,   // coordtrans, coordtrans3d, coordtransex, coordtrans3dex
    Axis1,             // getcoordaxis, getcoordaxis3d (shared)
    Axis2,
    Axis3,             // getcoordaxis3d
    Form1,             // getcoordform, getcoordform3d (shared)
    Form2,
    Form3,             // getcoordform3d
    Author,
    DllVersion,
    ErrorCode,
    CoordName,
    CoordStdRefSys,
    CoordSys,
    EllName,
    EllSys,
    RefName,
    RefSys,
    UserCoordPar,
    UserCoordTyp,
    NtvHeader,
    NtvGridHeader,
    Count
};

struct LibraryState {
    LibraryState();
    ~LibraryState();
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;

    Code language = 1;            // 1 German, 2 English
    bool stringAllocate = true;   // returned-string policy
    bool eventLoop = false;
    bool locking = false;
    bool silent = false;
    bool areaChecks = false;
    bool cachingOff = false;
    bool reload = true;
    CacheKey cacheKey;
    // Definitions generation: bumped by every event after which constants computed
    // before may no longer hold (a reload, an error, a user definition, an opened NTv2
    // grid, setstaticuse, setlanguage). Kept constants record the generation they were
    // computed in and are recomputed when it has moved on.
    std::uint64_t generation = 1;
    ErrorRecord error;
    double degPerRad = 57.29577951308232;
    LibText libraryDirectory;     // ends with '/'
    LibText ntvAutoFile;
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<LibraryObject> ntvGrid;
    std::unique_ptr<LibraryObject> elevation3;
    std::unique_ptr<LibraryObject> elevation30;
    std::array<UserCoordSystem, 2> userSystem;   // [0] = 1000 + type, [1] = 1100 + type
    UserEllipsoid userSource;                    // ellipsoid 1001
    UserEllipsoid userTarget;                    // ellipsoid 1002
    UserTransition userTransition;               // reference 1000 (1001 -> 1002)
    std::array<char*, static_cast<int>(Slot::Count)> slots{};
    std::uint32_t pumpCounter = 0;
    bool attached = false;

    // Back to the values at attach; frees the catalogue, the owned objects and the slots.
    void reset();
};

// The state exists from the first use to the end of the process; attach and detach set
// and release its contents. Never destroyed: detach may run after the static
// destructors of the process.
inline LibraryState& state()
{
    static LibraryState* const instance = new LibraryState;
    return *instance;
}

// The catalogue of the attached library (never null while attached).
inline Catalogue& catalogue() { return *state().catalogue; }

// Stores an error code, clears the transformation cache key and bumps the definitions
// generation.
void setLibError(Code code);

// Marks every kept constant of the library as stale.
void bumpGeneration();
void setErrorBounds(double lower, double upper);
void setErrorDetail(std::int32_t detail);
void setErrorRoutine(const char* routine);

}  // namespace lm
