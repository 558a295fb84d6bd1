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
#include "projections/albers.h"
#include "projections/bonne.h"
#include "projections/cartesian.h"
#include "projections/cassini.h"
#include "projections/conformal_sphere_mercator.h"
#include "projections/equidistant_cylindrical.h"
#include "projections/frame_mercator.h"
#include "projections/hotine.h"
#include "projections/krovak.h"
#include "projections/krueger_stereographic.h"
#include "projections/lambert_azimuthal.h"
#include "projections/lambert_conformal.h"
#include "projections/mercator.h"
#include "projections/oblique_stereographic.h"
#include "projections/polyconic.h"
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
    {3, 1, lambertOne2Geo, geo2LambertOne},                 // Lambert conformal conic, one parallel
    {4, 1, lambertTwo2Geo, geo2LambertTwo},                 // Lambert conformal conic, two parallels
    {5, 1, krovak2Geo, geo2Krovak},                         // Krovak
    {10, 1, lambertAzimuthal2Geo, geo2LambertAzimuthal},    // Lambert azimuthal equal-area
    {14, 1, albers2Geo, geo2Albers},                        // Albers equal-area conic
    {12, 1, equiCyl2Geo, geo2EquiCyl},                      // equidistant cylindrical
    {13, 1, bonne2Geo, geo2Bonne},                          // Bonne
    {117, 2, bonne2Geo, geo2Bonne},                         // Bonne, south-orientated
    {16, 1, polycon2Geo, geo2Polycon},                      // polyconic
    {116, 1, cartesian2Geo, geo2Cartesian, nullptr, true},  // geocentric cartesian (3D only)
    {6, 1, hotine2Geo, geo2Hotine},                         // Hotine oblique Mercator, centre origin
    {115, 2, hotine2Geo, geo2Hotine},                       // Hotine oblique Mercator, natural origin
    {15, 1, mercator2Geo, geo2Mercator},                    // Mercator
    {114, 1, swissMerc2Geo, geo2SwissMerc},                 // oblique Mercator of the conformal sphere
    {7, 1, obliqStereo2Geo, geo2ObliqStereo},               // oblique stereographic
    {8, 1, kruegerStereo2Geo, geo2KruegerStereo},           // stereographic on the transverse Mercator
    {9, 1, cassini2Geo, geo2Cassini},                       // Cassini-Soldner
    {113, 2, cassini2Geo, geo2Cassini},                     // Cassini-Soldner, westward easting
    {11, 1, frameMerc2Geo, geo2FrameMerc},                  // framed transverse Mercator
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
    {{14, 29, 619, 622}, transMercShift, SisterRule::Plain, 1, 0, kFalseOrigin},
    {{15, 30, 620, 623}, transMercShift, SisterRule::Plain, 1, 0, kFalseOrigin},
    {{16, 31, 621, 624}, transMercShift, SisterRule::Plain, 1, 0, kFalseOrigin},
    {{39, 40}, cassiniShift, SisterRule::Plain, 9, 0, kFalseOrigin},
    {{41, 42}, cassiniShift, SisterRule::Plain, 9, 0, kFalseOrigin},
    {{50, 618}, cassiniShift, SisterRule::Mirror, 9, 113, kFalseEasting},
    {{58, 59}, lambertShift, SisterRule::Plain, 3, 0, kFalseOrigin},
    {{3, 60}, zoneMercShift, SisterRule::BothZonesZero, 2, 0, kFalseNorthing},   // the easting stays
    {{101, 102}, transMercShift, SisterRule::Plain, 1, 0, kFalseOrigin},
    {{92, 503}, transMercShift, SisterRule::Plain, 1, 0, kFalseOrigin},
    {{531, 532}, cassiniShift, SisterRule::Plain, 9, 0, kFalseOrigin},
};

constexpr DatumRoutines kDatum = {
    datumShift,
    gridShift,      // NTv2 grid shift
    openAutoGrid,   // opening of the automatic NTv2 file
};

constexpr Code kHighestType = 119;

// Built at compile time: the driver looks types and groups up on every reload, and a
// guarded local would be checked on each of them.
struct Index {
    std::array<const ProjectionRoutines*, kHighestType + 1> byType{};
    constexpr Index()
    {
        for (const ProjectionRoutines& r : kProjections)
            byType[r.type] = &r;
    }
};

// Group of each system number (index into kSisters), -1 for none.
struct SisterIndex {
    std::array<std::int8_t, 1000> groupOf{};
    constexpr SisterIndex()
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
    static constexpr Index index;
    return type <= kHighestType ? index.byType[type] : nullptr;
}

const SisterGroup* sisterGroup(Code sourceSystem, Code targetSystem)
{
    static constexpr SisterIndex index;
    if (sourceSystem >= index.groupOf.size() || targetSystem >= index.groupOf.size())
        return nullptr;
    const int g = index.groupOf[sourceSystem];
    return g >= 0 && g == index.groupOf[targetSystem] ? &kSisters[g] : nullptr;
}

const DatumRoutines& datumRoutines() { return kDatum; }

}  // namespace lm
