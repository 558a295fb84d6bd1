// The routines the transformation driver dispatches to, by projection type, by sister
// group and for the datum step. transform/dispatch.cpp is the one place that lists them;
// a routine that is not built yet is a null pointer there and answers error 12.
#pragma once

#include "projections/routine.h"

#include <array>
#include <cstdint>

namespace lm {

// One projection type (1 to 16 map projections, 101 to 119 notations and variants).
struct ProjectionRoutines {
    Code type = 0;
    int mode = 1;                             // passed in Side::mode
    ToGeographic toGeographic = nullptr;      // source side; null: error 12
    FromGeographic fromGeographic = nullptr;  // target side; null: error 12
    ZoneChange zoneChange = nullptr;          // zoned types: the zone change of the driver
    bool needs3D = false;                     // a 2D call fails with 22
};

// The routines of a projection type, or nullptr for type 0 and every type not listed:
// their coordinates are geographic degrees already.
const ProjectionRoutines* projectionRoutines(Code type);

// Sister systems: systems of one projection that differ only in their false origin.
enum class SisterRule {
    Plain,           // the routine converts between the two systems
    Mirror,          // the routine is called with the target system on both sides; the
                     // easting changes its sign between two different members
    BothZonesZero,   // only when both zones are 0 (automatic)
};

// Parameter values a sister road converts (bit i: value i + 1 in reader order).
constexpr std::uint8_t kFalseEasting = 1 << 2, kFalseNorthing = 1 << 3, kFalseOrigin = kFalseEasting | kFalseNorthing;

struct SisterGroup {
    std::array<Code, 4> members{};   // unused places are 0
    SisterShift shift = nullptr;     // null: error 12
    SisterRule rule = SisterRule::Plain;
    // What the road assumes of two members (the driver takes it only then): both of
    // projection type `type` (a Mirror group: one of `type` and one of `mirrored`), and
    // the same parameter values, read with the reader of `type`, except those in `moves`:
    // a Plain road moves them freely, a Mirror road turns their sign.
    Code type = 0;
    Code mirrored = 0;
    std::uint8_t moves = 0;
};

// The group that holds both systems, tested in the driver's order, or nullptr.
const SisterGroup* sisterGroup(Code sourceSystem, Code targetSystem);

// Opens the automatic NTv2 file named by setntvbinautofile as the library's grid:
// true on success, false after setting the error (the driver then discards the grid
// object and the file name). Like every event that changes what the catalogue answers
// (here the axes of grid-based references), a successful opening calls bumpGeneration().
using GridOpener = bool (*)(const LibText& path);

struct DatumRoutines {
    DatumStep parameters = nullptr;   // Helmert / Molodenski through geocentric coordinates
    DatumStep grid = nullptr;         // NTv2 grid shift; null: error 12
    GridOpener openGrid = nullptr;    // null: error 12
};

const DatumRoutines& datumRoutines();

}  // namespace lm
