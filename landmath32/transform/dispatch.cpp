// The dispatch table of the transformation driver. Adding a projection or notation type
// is its routine file plus its include and its row here; a sister road or the NTv2 grid
// step is its routine in the prepared slot.
#include "transform/dispatch.h"

#include "datum/datum_shift.h"
#include "datum/ntv2_grid.h"
#include "notation/angle_notations.h"
#include "notation/georef.h"
#include "notation/locator.h"
#include "notation/mgrs.h"
#include "notation/national_grid.h"
#include "projections/transverse_mercator.h"
#include "projections/zoned_mercator.h"

#include <cstdint>
#include <iterator>

namespace lm {
namespace {

// type, mode, source side (to geographic), target side (from geographic), zone change, 3D only
constexpr ProjectionRoutines kProjections[] = {
    {1, 1, transMerc2Geo, geo2TransMerc},                   // transverse Mercator
    {119, 2, transMerc2Geo, geo2TransMerc},                 // transverse Mercator, south-orientated
    {2, 1, zoneMerc2Geo, geo2ZoneMerc, zoneMercChange},     // zoned transverse Mercator
    {118, 2, zoneMerc2Geo, geo2ZoneMerc, zoneMercChange},   // zoned, northing from the South Pole
    {3, 1, nullptr, nullptr},                               // Lambert conformal conic, one parallel
    {4, 1, nullptr, nullptr},                               // Lambert conformal conic, two parallels
    {5, 1, nullptr, nullptr},                               // Krovak
    {10, 1, nullptr, nullptr},                              // Lambert azimuthal equal-area
    {14, 1, nullptr, nullptr},                              // Albers equal-area conic
    {12, 1, nullptr, nullptr},                              // equidistant cylindrical
    {13, 1, nullptr, nullptr},                              // Bonne
    {117, 2, nullptr, nullptr},                             // Bonne, south-orientated
    {16, 1, nullptr, nullptr},                              // polyconic
    {116, 1, nullptr, nullptr, nullptr, true},              // geocentric cartesian (3D only)
    {6, 1, nullptr, nullptr},                               // Hotine oblique Mercator, centre origin
    {115, 2, nullptr, nullptr},                             // Hotine oblique Mercator, natural origin
    {15, 1, nullptr, nullptr},                              // Mercator
    {114, 1, nullptr, nullptr},                             // oblique Mercator of the conformal sphere
    {7, 1, nullptr, nullptr},                               // oblique stereographic
    {8, 1, nullptr, nullptr},                               // stereographic on the transverse Mercator
    {9, 1, nullptr, nullptr},                               // Cassini-Soldner
    {113, 2, nullptr, nullptr},                             // Cassini-Soldner, westward easting
    {11, 1, nullptr, nullptr},                              // framed transverse Mercator
    // Notations: mode 2 = the longitude is counted from the system's own prime meridian.
    {101, 1, dmsToGeographic, geographicToDms},             // packed degrees-minutes-seconds
    {102, 2, dmsToGeographic, geographicToDms},             // ... from a prime meridian of its own
    {103, 1, gonToGeographic, geographicToGon},             // gon
    {104, 2, gonToGeographic, geographicToGon},             // gon from a prime meridian of its own
    {105, 1, degOffsetToGeographic, geographicToDegOffset}, // degrees from a prime meridian of its own
    {106, 1, dmToGeographic, geographicToDm},               // packed degrees-minutes
    {107, 1, secToGeographic, geographicToSec},             // arc seconds
    // Lettered grids (alphanumeric): the reference travels in Side::text; for the
    // national grids the mode is the number of letters.
    {108, 1, mgrsToGeographic, geographicToMgrs},           // military grid reference (alphanumeric)
    {109, 1, locatorToGeographic, geographicToLocator},     // letter/digit locator (alphanumeric)
    {110, 2, letterGridToGeographic, geographicToLetterGrid}, // lettered national grid, two letters
    {111, 1, letterGridToGeographic, geographicToLetterGrid}, // lettered national grid, one letter
    {112, 1, georefToGeographic, geographicToGeoref},       // 15-degree quadrangle reference
};

// In the order in which the driver tests them (the groups are disjoint).
constexpr SisterGroup kSisters[] = {
    {{14, 29, 619, 622}, transMercShift},
    {{15, 30, 620, 623}, transMercShift},
    {{16, 31, 621, 624}, transMercShift},
    {{39, 40}, nullptr},                      // Cassini-Soldner sister shift
    {{41, 42}, nullptr},                      // Cassini-Soldner sister shift
    {{50, 618}, nullptr, SisterRule::Mirror}, // Cassini-Soldner sister shift as a mirror
    {{58, 59}, nullptr},                      // Lambert sister shift
    {{3, 60}, zoneMercShift, SisterRule::BothZonesZero},
    {{101, 102}, transMercShift},
    {{92, 503}, transMercShift},
    {{531, 532}, nullptr},                    // Cassini-Soldner sister shift
};

constexpr DatumRoutines kDatum = {
    datumShift,
    gridShift,      // NTv2 grid shift
    openAutoGrid,   // opening of the automatic NTv2 file
};

constexpr Code kHighestType = 119;

struct Index {
    std::array<const ProjectionRoutines*, kHighestType + 1> byType{};
    Index()
    {
        for (const ProjectionRoutines& r : kProjections)
            byType[r.type] = &r;
    }
};

// Group of each system number (index into kSisters), -1 for none.
struct SisterIndex {
    std::array<std::int8_t, 1000> groupOf{};
    SisterIndex()
    {
        groupOf.fill(-1);
        for (std::size_t g = 0; g < std::size(kSisters); ++g)
            for (Code m : kSisters[g].members)
                if (m != 0 && m < groupOf.size())
                    groupOf[m] = static_cast<std::int8_t>(g);
    }
};

}  // namespace

const ProjectionRoutines* projectionRoutines(Code type)
{
    static const Index index;
    return type <= kHighestType ? index.byType[type] : nullptr;
}

const SisterGroup* sisterGroup(Code sourceSystem, Code targetSystem)
{
    static const SisterIndex index;
    if (sourceSystem >= index.groupOf.size() || targetSystem >= index.groupOf.size())
        return nullptr;
    const int g = index.groupOf[sourceSystem];
    return g >= 0 && g == index.groupOf[targetSystem] ? &kSisters[g] : nullptr;
}

const DatumRoutines& datumRoutines() { return kDatum; }

}  // namespace lm
