// The one signature family of the projection, notation and lettered-grid routines that
// the transformation driver dispatches to (transform/dispatch.cpp).
//
// Contract of every routine:
// - geographic values are decimal degrees, longitude first, east and north positive;
//   projected values are metres, the easting (or first coordinate) first;
// - the result is true on success and false after the library error has been set;
//   `out` is written only on success, so a failure leaves it as it was;
// - a routine that does not compute a height copies in.h to out.h;
// - constants derived from the catalogue are kept with lm::Kept (frame/kept.h), keyed by
//   everything they were computed from;
// - routines take no lock: they run inside the lock of the export that reaches them.
#pragma once

#include "frame/libtext.h"
#include "frame/state.h"

namespace lm {

// Degrees per radian: angles are divided by it on the way in (multiplied by its
// reciprocal) and multiplied by it on the way out.
constexpr double kRho = 57.29577951308232;
constexpr double kRadPerDeg = 1 / kRho;

// A point between the steps of a conversion: x = easting, longitude or X; y = northing,
// latitude or Y; h = ellipsoidal height or Z (3D calls only).
struct Point {
    double x = 0;
    double y = 0;
    double h = 0;
};

// One side of a conversion as a routine sees it.
struct Side {
    Code system = 0;            // resolved coordinate-system number
    Code reference = 0;         // reference system; selects the ellipsoid
    int mode = 1;               // paired types: 1 = first type of the pair, 2 = second
    Code zone = 0;              // zoned types: 0 = automatic; a forward routine writes the zone used
    bool withoutZone = false;   // a given zone's easting carries no zone prefix
    bool threeD = false;        // the conversion carries a height
    LibText* text = nullptr;    // alphanumeric types: the reference read (source) or written (target)
};

// Source side: the system's coordinates to geographic degrees on the side's ellipsoid.
using ToGeographic = bool (*)(const Point& in, Point& geo, Side& side);

// Target side: geographic degrees on the side's ellipsoid to the system's coordinates.
using FromGeographic = bool (*)(const Point& geo, Point& out, Side& side);

// Zone change within one zoned system (both sides share system and reference).
using ZoneChange = bool (*)(const Point& in, Point& out, Side& source, Side& target);

// Direct conversion between sister systems that differ only in their false origin.
using SisterShift = bool (*)(const Point& in, Point& out, Code sourceSystem, Code targetSystem,
                             Code targetReference);

// Datum step between two reference systems: geographic degrees on the ellipsoid of
// `from` to geographic degrees on the ellipsoid of `to`; in 3D out.h is the height on
// the target ellipsoid, in 2D out.h = geo.h.
using DatumStep = bool (*)(const Point& geo, Point& out, Code from, Code to, bool threeD);

}  // namespace lm
