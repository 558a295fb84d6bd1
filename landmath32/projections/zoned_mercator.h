// Zoned transverse Mercator: projection type 2 (mode 1) and its variant 118 (mode 2,
// northing counted from the South Pole by a quarter of the rectifying meridian), with
// zone numbers, the automatic zone choice and the zone prefix of the easting
// (zone * 1,000,000); the zone change within one system; the direct conversion between
// sister systems of type 2.
//
// Parameters (reader of type 2): central meridian of zone 1, zone width [deg], false
// easting, false northing [m], scale factor. Zone z has the central meridian
// lambda1 + (z - 1) * width. Series and accuracy: tm_series.h.
#pragma once

#include "catalogue/catalogue.h"
#include "frame/kept.h"
#include "projections/routine.h"
#include "projections/tm_series.h"

namespace lm {

// Constants of a zoned system on one ellipsoid.
struct ZoneMercConstants {
    TmSeries series;
    double lambda1 = 0;   // central meridian of zone 1 [deg]
    double width = 0;     // zone width [deg]
    double perWidth = 0;  // 1 / width
    double west = 0;      // lambda1 - width
    double zones = 0;     // 360 / width (a real number)
    double FE = 0, FN = 0;
    double quarter = 0;   // k0 * A * pi / 2, the origin of the northing of type 118
};

// What the constants are computed from: the projection parameters and the ellipsoid axes.
struct ZoneMercInputs {
    ParameterValues p;
    double a, b;
};

// Every routine keeps its constants in an entry of its own, keyed by (system, reference).
using ZoneMercKept = KeptFrom<CodePair, ZoneMercInputs, ZoneMercConstants>;

// side.zone 0: the natural zone of the position is used, written into side.zone and
// carried as prefix. A given zone must lie within 3 zones of the natural one (also
// across the wrap-around), else error 8; its easting carries the prefix unless
// side.withoutZone.
bool geo2ZoneMerc(const Point& geo, Point& out, Side& side);

// side.zone 0: the zone is the easting's prefix. A given zone with side.withoutZone:
// the easting has no prefix; without the flag the prefix must lie within 3 zones of the
// given zone (error 8). A negative easting with a prefix expected is error 1.
bool zoneMerc2Geo(const Point& in, Point& geo, Side& side);

// The same inverse with constants kept by the caller: callers outside the
// transformation (distanceutm) keep their own entry, so the driver's stays in place.
bool zoneMerc2Geo(const Point& in, Point& geo, Side& side, ZoneMercKept& kept);

// Both sides in the same system and reference: inverse with the source zone, source
// area check (area checks on), forward with the target zone.
bool zoneMercChange(const Point& in, Point& out, Side& source, Side& target);

// Easting unchanged, N - FN(source) + FN(target); with area checks on, the result is
// checked against the target system's area (read with zone 0).
bool zoneMercShift(const Point& in, Point& out, Code sourceSystem, Code targetSystem, Code targetReference);

}  // namespace lm
