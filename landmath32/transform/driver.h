// The transformation driver (coordTransform): carries one point from a source
// coordinate system and reference system to a target coordinate system and reference
// system. It is the only place that knows the order of the steps: user systems, input
// and height checks, special reference numbers, the shift decision, the reload
// decision, the zone change, the sister-system roads, and on the general road source
// routine, source area, datum step, target area, target routine; then the identity
// snap. The routines it calls are listed in transform/dispatch.cpp. A request like the
// last successful one, under unchanged definitions, takes the road kept from it: only
// the point's own checks run again.
#pragma once

#include "frame/libtext.h"
#include "frame/state.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lm {

// The part of a request that decides the driver's road. Its bytes are its value (no
// padding), so the road kept from the last call is matched by one comparison.
struct RoadRequest {
    Code sourceSystem = 0, sourceReference = 0, sourceZone = 0;
    Code targetSystem = 0, targetReference = 0, targetZone = 0;
    bool sourceWithoutZone = false;
    bool targetWithoutZone = false;
    bool threeD = false;
    bool filler = false;           // always false: fills what would be padding
};

// A request's key built in registers and stored as two whole words. The driver compares
// it as words straight after the export has stored it; a load that spans several narrower
// stores cannot take its value from them and waits until they have left the store queue.
inline RoadRequest roadRequest(Code sourceSystem, Code sourceReference, Code sourceZone, bool sourceWithoutZone,
                               Code targetSystem, Code targetReference, Code targetZone, bool targetWithoutZone,
                               bool threeD)
{
    static_assert(std::endian::native == std::endian::little && sizeof(RoadRequest) == 16 &&
                  offsetof(RoadRequest, sourceReference) == 2 && offsetof(RoadRequest, sourceZone) == 4 &&
                  offsetof(RoadRequest, targetSystem) == 6 && offsetof(RoadRequest, targetReference) == 8 &&
                  offsetof(RoadRequest, targetZone) == 10 && offsetof(RoadRequest, sourceWithoutZone) == 12 &&
                  offsetof(RoadRequest, targetWithoutZone) == 13 && offsetof(RoadRequest, threeD) == 14);
    using W = std::uint64_t;
    const W words[2] = {W{sourceSystem} | W{sourceReference} << 16 | W{sourceZone} << 32 | W{targetSystem} << 48,
                        W{targetReference} | W{targetZone} << 16 | W{sourceWithoutZone} << 32 |
                            W{targetWithoutZone} << 40 | W{threeD} << 48};
    RoadRequest key;
    std::memcpy(&key, words, sizeof key);
    return key;
}

struct TransformRequest {
    double x = 0;                  // easting, longitude or X
    double y = 0;                  // northing, latitude or Y
    double h = 0;                  // ellipsoidal height or Z (3D only)
    const char* text = nullptr;    // alphanumeric source coordinate
    RoadRequest key;
};

struct TransformResult {
    double x = 0, y = 0, h = 0;
    // Alphanumeric target: the reference text (owned by the driver, valid until the
    // next transformation); nullptr for a numeric target.
    const LibText* text = nullptr;
};

// True on success; false after setting the library error, with `result` untouched.
bool coordTransform(const TransformRequest& request, TransformResult& result);

}  // namespace lm
