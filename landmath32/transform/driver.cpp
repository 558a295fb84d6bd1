#include "transform/driver.h"

#include "area/area_check.h"
#include "catalogue/catalogue.h"
#include "core/numeric.h"
#include "frame/kept.h"
#include "transform/dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lm {
namespace {

// What the driver decided for one request: everything before the point itself. It
// depends only on the request's systems, references, zones, zone-prefix flags and
// dimension and on what the catalogue and the library state answer, so while the
// definitions generation stands still a call with the same request takes the same road
// without asking again.
struct Road {
    RoadRequest request;            // the request it was decided for
    std::uint64_t generation = 0;   // 0: nothing decided
    // The decisions.
    CacheKey key;                   // the resolved systems and references
    bool sourceText = false, targetText = false;
    bool shift = false;
    bool grid = false;              // the datum step is the NTv2 grid shift
    DatumStep datumStep = nullptr;
    bool direct = false;
    bool snap = false;              // the identity snap applies (see convert)
    enum class Kind : std::uint8_t { ZoneChange, Sister, General } kind = Kind::General;
    const ProjectionRoutines* sourceRoutines = nullptr;
    const ProjectionRoutines* targetRoutines = nullptr;   // General only
    const SisterGroup* group = nullptr;                   // Sister only
    // The sides the routines take: source and target on the general road, the two zones
    // of a zone change. Each call hands a routine a copy, as a forward routine writes the
    // zone it used.
    Side from, to;

    bool decidedFor(const TransformRequest& rq, const LibraryState& s) const
    {
        return generation == s.generation && !s.cachingOff && sameBytes(request, rq.key) && s.cacheKey == key &&
               (!grid || s.ntvGrid);
    }
};

// What the driver keeps between calls: its alphanumeric text, the projection types of
// the two sides, whether two reference systems share one ellipsoid, whether two sister
// systems fit their road, and the last road taken. Each kept value is recorded with the
// numbers it belongs to (frame/kept.h).
// A system's projection type with the routines the dispatch table lists for it.
struct TypeEntry {
    Code type = 0;
    const ProjectionRoutines* routines = nullptr;
};

struct DriverKept {
    LibText text;
    Kept<Code, TypeEntry> sourceType, targetType;
    Kept<CodePair, bool> sameEllipsoid;
    Kept<CodePair, bool> sistersFit;
    Road last;   // the road of the last successful request
};

[[gnu::always_inline]] inline DriverKept& kept()
{
    // Never destroyed, like the library state: exports may run during process exit.
    static DriverKept* const k = new DriverKept;
    return *k;
}

bool isUserSystem(Code n) { return (n >= 1001 && n <= 1099) || (n >= 1101 && n <= 1199); }

// 1000 becomes 1000 + the type of user coordinate system 1, 1100 becomes 1100 + the
// type of user coordinate system 2; error 10 while that type is not above 0.
inline bool resolveUserSystem(Code& system)
{
    if (system != 1000 && system != 1100) [[likely]]
        return true;
    const double type = mathTrunc(state().userSystem[system == 1100 ? 1 : 0].type);
    if (!(type > 0) || type > 65535 - system) {
        setLibError(10);
        return false;
    }
    system = static_cast<Code>(system + type);
    return true;
}

const TypeEntry* projectionType(Kept<Code, TypeEntry>& keptType, Code system)
{
    return keptType.get(system, [system](TypeEntry& e) {
        if (!catalogue().projectionType(system, e.type))
            return false;
        e.routines = projectionRoutines(e.type);
        // A catalogue projection without any area of use is an entry whose parameters were
        // never filled in: converting with them would give coordinates that look right and
        // are not, even while area checks are off.
        if (e.routines && system < 1000) {
            Area area;
            if (!catalogue().systemArea(system, area))
                return false;
            if (area.west == 0 && area.east == 0 && area.south == 0 && area.north == 0) {
                setLibError(12);
                return false;
            }
        }
        return true;
    });
}

bool fail(Code code)
{
    setLibError(code);
    return false;
}

bool withinSnap(double out, double in) { return std::fabs(out - in) <= std::max(2e-6 * std::fabs(out), 2e-6); }

// Whether two reference systems have the same ellipsoid axes. A reference without axes
// in the catalogue counts as different; the query leaves no error behind.
bool sameEllipsoid(Code a, Code b)
{
    if (a == b)
        return true;
    const bool* same = kept().sameEllipsoid.get({a, b}, [a, b](bool& v) {
        LibraryState& s = state();
        const ErrorRecord error = s.error;
        const CacheKey key = s.cacheKey;
        double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
        if (catalogue().ellipsoidAxes(a, a1, b1) && catalogue().ellipsoidAxes(b, a2, b2)) {
            v = a1 == a2 && b1 == b2;
        } else {
            v = false;
            s.error = error;
            s.cacheKey = key;
        }
        return true;
    });
    return same && *same;
}

// Whether the sister road of `group` converts correctly between the two systems: the
// group lists system numbers only, and a catalogue may give one of them another
// projection. The road is taken only when both systems have the projection its routine
// serves and the same parameters apart from those the road converts (SisterGroup); a
// system with itself needs only the type. Null after a catalogue error.
const bool* sistersFit(const SisterGroup& group, Code source, Code target)
{
    DriverKept& k = kept();
    return k.sistersFit.get({source, target}, [&](bool& fit) {
        const TypeEntry* s = projectionType(k.sourceType, source);
        const TypeEntry* t = s ? projectionType(k.targetType, target) : nullptr;
        if (!t)
            return false;
        const bool mirror = group.rule == SisterRule::Mirror;
        const auto served = [&](Code type) { return type == group.type || (mirror && type == group.mirrored); };
        if (source == target) {
            fit = served(s->type);
            return true;
        }
        fit = mirror ? served(s->type) && served(t->type) && s->type != t->type
                     : s->type == group.type && t->type == group.type;
        if (!fit)
            return true;
        ParameterValues ps, pt;
        if (!catalogue().projectionParameters(group.type, source, ps) ||
            !catalogue().projectionParameters(group.type, target, pt))
            return false;
        for (int i = 0; i < parameterCount(group.type); ++i) {
            const auto n = static_cast<std::size_t>(i);
            if (!(group.moves & (1u << i)))
                fit = fit && ps[n] == pt[n];
            else if (mirror)
                fit = fit && ps[n] == -pt[n];
        }
        return true;
    });
}

// Input and height checks of a numeric source.
bool inputInRange(const TransformRequest& rq)
{
    if (!(rq.x >= -130000000.0 && rq.x <= 130000000.0 && rq.y >= -100000000.0 && rq.y <= 100000000.0))
        return fail(6);
    return true;
}

bool heightInRange(const TransformRequest& rq, Code sourceSystem)
{
    if (sourceSystem == 500) {
        if (!(rq.h >= -10000000.0 && rq.h <= 10000000.0))
            return fail(6);
    } else if (!(rq.h >= -50000.0 && rq.h <= 50000.0)) {
        return fail(29);
    }
    return true;
}

// Everything the driver decides before it converts: user systems, the special reference
// numbers, the shift decision, the reload decision and which road the point takes. The
// input checks run between the user systems and the references, as the errors' order
// requires.
bool decideRoad(const TransformRequest& rq, Road& road)
{
    LibraryState& s = state();
    Catalogue& cat = catalogue();
    DriverKept& k = kept();

    // User systems.
    Code sourceSystem = rq.key.sourceSystem, targetSystem = rq.key.targetSystem;
    if (!resolveUserSystem(sourceSystem) || !resolveUserSystem(targetSystem))
        return false;

    // Numeric or alphanumeric sides; input and height checks.
    const bool sourceText = cat.isAlphanumeric(sourceSystem);
    const bool targetText = cat.isAlphanumeric(targetSystem);
    if (sourceText) {
        if (rq.text == nullptr)
            return fail(18);
    } else if (!inputInRange(rq)) {
        return false;
    }
    if (rq.key.threeD && !heightInRange(rq, sourceSystem))
        return false;

    // Reference systems and the special numbers 1000, 1100, 1150 and 1200.
    Code a = rq.key.sourceReference, b = rq.key.targetReference;
    bool shift = true, defaults = true, testShift = true;
    if (a >= 1000 || b >= 1000) {
        if (a == 1000 || b == 1000) {   // user transition between the user ellipsoids
            a = 1001;
            b = 1002;
            defaults = false;
        } else if (a == 1100 || b == 1100) {   // no transition, standard ellipsoids
            a = isUserSystem(sourceSystem) ? 1001 : 0;
            b = isUserSystem(targetSystem) ? 1002 : 0;
            shift = false;
        } else if (a == 1150 || b == 1150) {   // no transition, user ellipsoids
            a = 1001;
            b = 1002;
            shift = false;
            defaults = false;
            testShift = false;
        } else if (a == 1200 || b == 1200) {   // no transition, no ellipsoid change
            a = b = cat.defaultReference(sourceSystem);
            shift = false;
        } else {
            const bool noParametersA = cat.hasNoShiftParameters(a), noParametersB = cat.hasNoShiftParameters(b);
            if (!noParametersA && !noParametersB)
                return fail(9);
            shift = false;
        }
    }
    if (defaults) {
        if (a == 0)
            a = cat.defaultReference(sourceSystem);
        if (b == 0)
            b = cat.defaultReference(targetSystem);
    }
    if (shift && testShift)
        shift = cat.shiftNeeded(a, b);

    // Grid-based pairs take the NTv2 grid shift.
    DatumStep datumStep = nullptr;
    if (shift) {
        const bool gridA = cat.isGridReference(a), gridB = cat.isGridReference(b);
        if (gridA != gridB)
            return fail(9);
        if (gridA) {
            if (!s.ntvGrid) {
                if (s.ntvAutoFile.isEmpty())
                    return fail(23);
                const GridOpener open = datumRoutines().openGrid;
                if (open == nullptr)
                    return fail(12);
                if (!open(s.ntvAutoFile)) {
                    s.ntvGrid.reset();
                    s.ntvAutoFile = "";
                    return false;
                }
            }
            if (cat.gridPartner(a) != b)
                return fail(9);
            datumStep = datumRoutines().grid;
            road.grid = true;
        } else {
            datumStep = datumRoutines().parameters;
        }
    }

    // Reload decision. Kept constants are keyed by what they depend on, so the key only
    // tells them to look again (frame/kept.h).
    const CacheKey key{sourceSystem, targetSystem, a, b};
    if (s.cachingOff) {
        s.reload = true;
    } else if (s.cacheKey == key) {
        s.reload = false;
    } else {
        s.cacheKey = key;
        s.reload = true;
    }
    if (s.reload)
        bumpGeneration();

    const TypeEntry* sourceType = projectionType(k.sourceType, sourceSystem);
    if (!sourceType)
        return false;
    const ProjectionRoutines* sourceRoutines = sourceType->routines;

    road.key = key;
    road.sourceText = sourceText;
    road.targetText = targetText;
    road.shift = shift;
    road.datumStep = datumStep;
    road.sourceRoutines = sourceRoutines;

    // The zone change and the sister roads convert on one ellipsoid. Without a datum
    // shift the two sides may still sit on different ellipsoids (1150 between two user
    // ellipsoids, 1100 between user systems); those take the general road.
    road.direct = !shift && sameEllipsoid(a, b);
    road.snap = road.direct && sourceSystem == targetSystem && !sourceText;

    // Zone change within one zoned system.
    if (road.direct && sourceSystem == targetSystem && rq.key.sourceZone != rq.key.targetZone && sourceRoutines &&
        sourceRoutines->zoneChange) {
        road.kind = Road::Kind::ZoneChange;
        road.from = {targetSystem, b, sourceRoutines->mode, rq.key.sourceZone, rq.key.sourceWithoutZone, rq.key.threeD};
        road.to = {targetSystem, b, sourceRoutines->mode, rq.key.targetZone, rq.key.targetWithoutZone, rq.key.threeD};
        return true;
    }

    // Direct conversions between sister systems.
    if (road.direct) {
        const SisterGroup* group = sisterGroup(sourceSystem, targetSystem);
        const bool zonesFit = group && (group->rule != SisterRule::BothZonesZero || (rq.key.sourceZone == 0 && rq.key.targetZone == 0));
        const bool* fit = zonesFit ? sistersFit(*group, sourceSystem, targetSystem) : nullptr;
        if (zonesFit && !fit)
            return false;
        if (fit && *fit) {
            if (group->shift == nullptr)
                return fail(12);
            road.kind = Road::Kind::Sister;
            road.group = group;
            return true;
        }
    }
    road.kind = Road::Kind::General;
    if (sourceRoutines)
        road.from = {sourceSystem,          a,         sourceRoutines->mode, rq.key.sourceZone,
                     rq.key.sourceWithoutZone, rq.key.threeD, sourceText ? &k.text : nullptr};
    return true;
}

// The conversion of the point along a decided road, then the identity snap. `known`: the
// road was kept from an earlier call (its target routines are known too). Inlined: the
// kept road's call passes here for every point.
[[gnu::always_inline]] inline bool convert(const TransformRequest& rq, Road& road, bool known, TransformResult& result,
                                           const LibraryState& s, DriverKept& k)
{
    if (road.sourceText) {
        k.text = rq.text;
    } else if (!k.text.isEmpty()) {
        k.text = "";
    }

    const Code sourceSystem = road.key.sourceSystem, targetSystem = road.key.targetSystem;
    const Code a = road.key.sourceReference, b = road.key.targetReference;
    const bool shift = road.shift, threeD = rq.key.threeD;
    const ProjectionRoutines* sourceRoutines = road.sourceRoutines;
    const Point in{rq.x, rq.y, rq.h};
    Point out;

    switch (road.kind) {
    case Road::Kind::ZoneChange: {   // zone change within one zoned system
        Side from = road.from, to = road.to;
        if (!sourceRoutines->zoneChange(in, out, from, to))
            return false;
        break;
    }
    case Road::Kind::Sister: {   // direct conversion between sister systems
        Point p = in;
        Code from = sourceSystem;
        if (road.group->rule == SisterRule::Mirror) {
            if (sourceSystem != targetSystem)
                p.x = -p.x;
            from = targetSystem;
        }
        if (!road.group->shift(p, out, from, targetSystem, b))
            return false;
        break;
    }
    case Road::Kind::General: {
        Point geo = in;
        // A kept road passed the checks of its routines on its first call.
        if (sourceRoutines) {
            if (!known && sourceRoutines->needs3D && !threeD)
                return fail(22);
            if (!known && sourceRoutines->toGeographic == nullptr)
                return fail(12);
            Side source = road.from;
            if (!sourceRoutines->toGeographic(in, geo, source))
                return false;
        }
        if (s.areaChecks && !checkSourceArea(geo.x, geo.y, sourceSystem))
            return false;
        if (shift) {
            if (!known && road.datumStep == nullptr)
                return fail(12);
            Point moved;
            if (!road.datumStep(geo, moved, a, b, threeD))
                return false;
            geo = moved;
        }
        if (s.areaChecks && (shift || sourceSystem != targetSystem) && !checkTargetArea(geo.x, geo.y, targetSystem))
            return false;
        if (!known) {
            const TypeEntry* targetType = projectionType(k.targetType, targetSystem);
            if (!targetType)
                return false;
            road.targetRoutines = targetType->routines;
            if (road.targetRoutines)
                road.to = {targetSystem,          b,      road.targetRoutines->mode, rq.key.targetZone,
                           rq.key.targetWithoutZone, threeD, road.targetText ? &k.text : nullptr};
        }
        const ProjectionRoutines* targetRoutines = road.targetRoutines;
        if (targetRoutines) {
            if (!known && targetRoutines->needs3D && !threeD)
                return fail(22);
            if (!known && targetRoutines->fromGeographic == nullptr)
                return fail(12);
            Side target = road.to;
            if (!targetRoutines->fromGeographic(geo, out, target))
                return false;
        } else {
            out = geo;
        }
        break;
    }
    }

    // Identity snap: a conversion of a system into itself on one ellipsoid gives back the
    // input when both coordinates agree within 2e-6 of their size.
    if (road.snap && withinSnap(out.x, in.x) && withinSnap(out.y, in.y))
        out = {in.x, in.y, threeD ? in.h : out.h};

    result.x = out.x;
    result.y = out.y;
    result.h = out.h;
    result.text = road.targetText ? &k.text : nullptr;

    return true;
}

// A request unlike the last one, or under definitions that have changed since: the road
// is decided anew and, after a successful conversion, kept for the next call.
[[gnu::noinline]] bool convertOnNewRoad(const TransformRequest& rq, TransformResult& result)
{
    Road fresh;
    LibraryState& s = state();
    DriverKept& k = kept();
    if (!decideRoad(rq, fresh) || !convert(rq, fresh, false, result, s, k))
        return false;
    // Kept under the definitions as they stand now (the routines may have moved the
    // generation on while recovering from a catalogue answer).
    if (!s.cachingOff) {
        fresh.request = rq.key;
        fresh.generation = s.generation;
        k.last = fresh;
    }
    return true;
}

}  // namespace

bool coordTransform(const TransformRequest& rq, TransformResult& result)
{
    // A request like the last successful one under the same definitions takes its road:
    // only the point's own checks remain.
    LibraryState& s = state();
    DriverKept& k = kept();
    Road& last = k.last;
    if (!last.decidedFor(rq, s))
        return convertOnNewRoad(rq, result);
    if (last.sourceText) {
        if (rq.text == nullptr)
            return fail(18);
    } else if (!inputInRange(rq)) {
        return false;
    }
    if (rq.key.threeD && !heightInRange(rq, last.key.sourceSystem))
        return false;
    s.reload = false;
    return convert(rq, last, true, result, s, k);
}

}  // namespace lm
