// The multi-line descriptions of the catalogue queries: a coordinate system with its
// parameters and area (getcoordsys), the ellipsoids of a conversion (getellsys) and the
// reference-system transition with its parameters (getrefsys).
#include "landmath32.h"

#include "catalogue/catalogue.h"
#include "frame/lock.h"
#include "frame/result.h"
#include "frame/state.h"
#include "queries/resolve.h"

#include <array>
#include <cstddef>

namespace {

using lm::byLanguage;
using lm::kCrLf;
using lm::LibText;

// Narrows the int of the C interface to the catalogue's number type; the user numbers 1000 and
// 1100 are resolved afterwards, in resolveSystem.
lm::Code code(int value) { return static_cast<lm::Code>(value); }

LibText Z(double x, int w, int d) { return LibText::formatDoubleZero(x, w, d); }

// No decimals are asked for, and the padding of the four-character field is cut so that the number
// can stand inside a sentence.
LibText degrees(double x) { return LibText::formatDouble(x, 4, 0).trimLeft(); }

// Parameter reader and decimals of each projection kind.
struct KindFormat {
    // The reader is kept apart from the kind because two kinds can share one: kind 16 reads its
    // parameters with reader 13. decimals[i] belongs to value i in the reader's order; the entries
    // from count on are zero and are not used.
    int kind;
    int reader;
    std::array<int, 8> decimals;
    int count;
};

// The counts agree with readerValues in tools/catalogue_tables.cpp, which limits how many
// parameters a system entry may give. A kind without a row here makes getcoordsys return 0 for its
// systems.
constexpr KindFormat kKinds[] = {
    {1, 1, {7, 7, 2, 2, 9}, 5},          {2, 2, {7, 9, 2, 2, 9}, 5},
    {3, 3, {7, 7, 2, 2, 9}, 5},          {4, 4, {7, 7, 7, 7, 2, 2}, 6},
    {5, 5, {7, 7, 7, 7, 9, 2, 2}, 7},    {6, 6, {7, 7, 7, 7, 2, 2, 9}, 7},
    {7, 7, {7, 7, 2, 2, 9}, 5},          {8, 8, {7, 7, 2, 2, 9}, 5},
    {9, 9, {7, 7, 2, 2}, 4},             {10, 10, {7, 7, 2, 2}, 4},
    {11, 11, {7, 7, 7, 7, 5, 5, 5, 5}, 8}, {12, 12, {7, 7, 2, 2}, 4},
    {13, 13, {7, 7, 2, 2}, 4},           {14, 14, {7, 7, 7, 7, 2, 2}, 6},
    {15, 15, {7, 7, 2, 2, 9}, 5},        {16, 13, {7, 7, 2, 2}, 4},
    {99, lm::kGeographicReader, {0, 0, 7}, 3},
};

const KindFormat* kindFormat(lm::Code kind)
{
    for (const KindFormat& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Reads a name whose absence only counts as empty: the failure leaves no error behind.
LibText nameOrEmpty(lm::Code ellipsoid)
{
    // getrefsys compares two names for a line of information. Error record and cache key are saved
    // before the lookup and put back if it fails, so a missing name cannot leave an error on a
    // query that succeeds.
    lm::LibraryState& s = lm::state();
    const lm::ErrorRecord error = s.error;
    const lm::CacheKey key = s.cacheKey;
    LibText name;
    if (!lm::catalogue().ellipsoidName(ellipsoid, name)) {
        s.error = error;
        s.cacheKey = key;
        return LibText();
    }
    return name;
}

// Reference 0 replaced by the default reference of its system (0 when there is none).
lm::Code orDefault(lm::Code reference, lm::Code system)
{
    return reference == 0 ? lm::catalogue().defaultReference(system) : reference;
}

// Appends one block and leaves its last line without a line end, so the caller decides on the
// separators. Name and axes are both read before the first append: on false, text is unchanged.
bool ellipsoidLines(lm::Code e, const char* headingDe, const char* headingEn, LibText& text)
{
    LibText name;
    double a = 0, b = 0;
    if (!lm::catalogue().ellipsoidName(e, name) || !lm::catalogue().ellipsoidAxes(e, a, b))
        return false;
    text += byLanguage(headingDe, headingEn);
    text += kCrLf;
    text += name;
    text += kCrLf;
    text += Z(a, 12, 4) + byLanguage(" Große Halbachse [Meter]", " Semi-major axis [meter]");
    text += kCrLf;
    text += Z(b, 12, 4) + byLanguage(" Kleine Halbachse [Meter]", " Semi-minor axis [meter]");
    // A sphere has a = b and the quotient would divide by zero, so the flattening line is dropped.
    // With a = 6378137 and b = 6356752.3142 the difference is 21384.6858 and the line shows about
    // 298.257.
    if (b < a) {
        text += kCrLf;
        text += Z(a / (a - b), 12, 6) + byLanguage(" Inverses Flattening [1/f]", " Inverse flattening [1/f]");
    }
    return true;
}

}  // namespace

extern "C" {

// Follows a chain of lookups from system to kind to format to parameters and assembles the text in
// a local. It is handed over at the very end, so an early return 0 delivers no partial text.
int getcoordsys(int sys, char** text)
{
    lm::ExportGuard guard;
    lm::Catalogue& cat = lm::catalogue();
    lm::Code system = code(sys);
    // The strict rule is needed because parameters are read: user system 1000 with type 2 becomes
    // 1002, and without a type the query ends with error 10.
    if (!lm::resolveSystem(lm::UserRule::Strict, system))
        return 0;
    lm::Code kind = 0;
    if (!cat.projectionKind(system, kind))
        return 0;
    const KindFormat* format = kindFormat(kind);
    if (format == nullptr)
        return 0;
    lm::ParameterValues values;
    if (!cat.projectionParameters(format->reader, system, values))
        return 0;
    LibText name, typeName;
    int count = 0;
    lm::TypeCaptions captions;
    if (!cat.systemName(system, name) || !cat.userTypeName(kind, typeName) ||
        !cat.userTypeCaptions(kind, count, captions))
        return 0;

    LibText out = name;
    out += kCrLf;
    out += typeName;
    out += kCrLf;
    // The captions set the number of lines, the format the number of values. A caption at or
    // beyond format->count gets a line with just the blank and the caption.
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (i < format->count)
            out += Z(values[k], 12, format->decimals[k]);
        out += " ";
        out += captions[k];
        out += kCrLf;
    }
    out += kCrLf;
    out += byLanguage("Bereichsgrenzen des Koordinatensystems:", "Coordinate System range:");
    out += kCrLf;
    if (lm::state().areaChecks) {
        lm::Area area;
        if (!cat.systemArea(system, area))
            return 0;
        if (lm::state().language == 1) {
            // LibText takes these bytes as they are, so the umlaut is written as its Windows-1252
            // code; byLanguage would convert it from UTF-8. The n ends the hex escape.
            out += LibText("L\xE4nge ") + degrees(area.west) + " bis " + degrees(area.east) + " Grad";
            out += kCrLf;
            out += LibText("Breite ") + degrees(area.south) + " bis " + degrees(area.north) + " Grad";
        } else {
            out += LibText("Longitude ") + degrees(area.west) + " to " + degrees(area.east) + " degrees";
            out += kCrLf;
            out += LibText("Latitude ") + degrees(area.south) + " to " + degrees(area.north) + " degrees";
        }
    } else {
        out += byLanguage("Ignoriert", "Ignored");
    }
    lm::setLibError(0);
    return lm::returnText(out, lm::Slot::CoordSys, text) ? 1 : 0;
}

int getellsys(int src_ref, int tgt_ref, int src_sys, int tgt_sys, char** text)
{
    lm::ExportGuard guard;
    lm::Code ss = code(src_sys), ts = code(tgt_sys);
    // The marker rule cannot fail, so the results are ignored. It turns 1000 and 1100 into 1001
    // and 1101 without asking for a type, since just the fact of a user system matters here.
    lm::resolveSystem(lm::UserRule::Marker, ss);
    lm::resolveSystem(lm::UserRule::Marker, ts);
    const lm::Code a = code(src_ref), b = code(tgt_ref);
    lm::Code e1 = 0, e2 = 0;
    bool change = true;
    auto user = [](lm::Code s) { return s == 1001 || s == 1101; };
    // The first matching test decides for both sides: 1000 on one side and 1100 on the other gives
    // the user ellipsoids.
    if (a < 1000 && b < 1000) {
        // The reference number doubles as the ellipsoid number, so the result goes straight to
        // ellipsoidLines.
        e1 = orDefault(a, ss);
        e2 = orDefault(b, ts);
        if (e1 == 0 || e2 == 0)
            return 0;
    } else if (a == 1000 || b == 1000) {
        e1 = 1001;
        e2 = 1002;
    } else if (a == 1100 || b == 1100) {
        // User ellipsoids are told apart by side, not by system number: with 1000 on both sides ss
        // and ts are both 1001, yet the source takes 1001 and the target 1002.
        e1 = user(ss) ? 1001 : lm::catalogue().defaultReference(ss);
        e2 = user(ts) ? 1002 : lm::catalogue().defaultReference(ts);
        if (e1 == 0 || e2 == 0)
            return 0;
    } else if (a == 1150 || b == 1150) {
        e1 = 1001;
        e2 = 1002;
    } else if (a == 1200 || b == 1200) {
        change = false;
    } else {
        lm::setLibError(9);
        return 0;
    }
    LibText out;
    if (change) {
        if (!ellipsoidLines(e1, "Ellipsoid des Quellsystems:", "Ellipsoid of the source system:", out))
            return 0;
        out += kCrLf;
        out += kCrLf;
        if (!ellipsoidLines(e2, "Ellipsoid des Zielsystems:", "Ellipsoid of the target system:", out))
            return 0;
    } else {
        out += byLanguage("Ellipsoide des Quell- und Zielsystems:", "Ellipsoids of the source and target systems:");
        out += kCrLf;
        out += byLanguage("Kein Ellipsoidübergang", "No ellipsoid tansition");
    }
    return lm::returnText(out, lm::Slot::EllSys, text) ? 1 : 0;
}

int getrefsys(int src_ref, int tgt_ref, int src_sys, int tgt_sys, char** text)
{
    lm::ExportGuard guard;
    lm::Catalogue& cat = lm::catalogue();
    lm::Code ss = code(src_sys), ts = code(tgt_sys);
    lm::resolveSystem(lm::UserRule::Marker, ss);
    lm::resolveSystem(lm::UserRule::Marker, ts);
    lm::Code a = code(src_ref), b = code(tgt_ref);
    auto special = [](lm::Code r) { return r == 1100 || r == 1150 || r == 1200; };
    LibText out;
    if ((a < 1000 && b < 1000) || a == 1000 || b == 1000) {
        if (a == 1000 || b == 1000) {
            if (!(lm::state().userTransition.defined > 0)) {
                lm::setLibError(10);
                return 0;
            }
            // One 1000 is enough to replace both sides: with 1000 and 5 the 5 is dropped and the
            // user pair 1001 to 1002 is described.
            a = 1001;
            b = 1002;
        } else {
            a = orDefault(a, ss);
            b = orDefault(b, ts);
            if (a == 0 || b == 0) {
                lm::setLibError(12);
                return 0;
            }
        }
        LibText nameA, nameB;
        if (!cat.referenceName(a, nameA) || !cat.referenceName(b, nameB))
            return 0;
        bool needed = cat.shiftNeeded(a, b);
        bool undefined = false;
        bool helmert = false;
        lm::ShiftParameters p;
        double ppm = 0;
        if (needed) {
            // Tested before shiftParameters is called, so missing parameters are reported as
            // undefined rather than as an error or as a shift of zero.
            if (cat.hasNoShiftParameters(a) || cat.hasNoShiftParameters(b)) {
                needed = false;
                undefined = true;
            } else {
                if (!cat.shiftParameters(a, b, p))
                    return 0;
                // The scale is a factor near 1: 1.000005 is shown as about 5 ppm.
                ppm = (p.scale - 1) * 1000000;
                // Decides among three outcomes by exact comparison with zero. A rotation or a
                // scale makes it a 7-parameter transformation; translations alone keep needed true
                // with helmert false, the 3-parameter form; with seven zeros there is nothing to
                // apply and needed is withdrawn.
                if (p.rx == 0 && p.ry == 0 && p.rz == 0 && ppm == 0) {
                    if (p.dx == 0 && p.dy == 0 && p.dz == 0)
                        needed = false;
                } else {
                    helmert = true;
                }
            }
        }
        out = nameA;
        out += kCrLf;
        if (a != 1001) {
            out += byLanguage("   nach", "   to");
            out += kCrLf;
            out += nameB;
            out += kCrLf;
        }
        out += kCrLf;
        if (needed) {
            out += byLanguage("Transformationsparameter:", "Transformation parameters:");
            out += kCrLf;
            if (helmert) {
                out += byLanguage("7 Parameter Helmert-Transformation (Bursa-Wolf)",
                                  "7 parameter Helmert transformation (Bursa-Wolf)");
                out += kCrLf;
                out += "  Coordinate Frame Rotation";
            } else {
                out += byLanguage("3 Parameter Molodenski-Transformation", "3 parameter Molodenski transformation");
                out += kCrLf;
                out += "  Geocentric Transformation";
            }
            out += kCrLf;
            out += Z(p.dx, 12, 6) + byLanguage(" Verschiebung auf der X-Achse [Meter]", " Translation vector for X-axis [meter]");
            out += kCrLf;
            out += Z(p.dy, 12, 6) + byLanguage(" Verschiebung auf der Y-Achse [Meter]", " Translation vector for Y-axis [meter]");
            out += kCrLf;
            out += Z(p.dz, 12, 6) + byLanguage(" Verschiebung auf der Z-Achse [Meter]", " Translation vector for Z-axis [meter]");
            if (helmert) {
                out += kCrLf;
                out += Z(p.rx, 12, 8) + byLanguage(" Rotation um die X-Achse [Sekunden]", " Rotation around the X-axis [seconds]");
                out += kCrLf;
                out += Z(p.ry, 12, 8) + byLanguage(" Rotation um die Y-Achse [Sekunden]", " Rotation around the Y-axis [seconds]");
                out += kCrLf;
                out += Z(p.rz, 12, 8) + byLanguage(" Rotation um die Z-Achse [Sekunden]", " Rotation around the Z-axis [seconds]");
                out += kCrLf;
                out += Z(ppm, 12, 7) + byLanguage(" Maßstabsfaktor [ppm]", " Scale correction factor [ppm]");
            }
        } else {
            out += "Transformation:";
            out += kCrLf;
            if (undefined) {
                out += byLanguage("Parameter für Bezugssystemwechsel undefiniert",
                                  "Parameter for Reference System Transition not defined");
                out += kCrLf;
                // Names are compared, not axes. Two missing names both come back empty and so
                // count as the same ellipsoid.
                out += nameOrEmpty(a) == nameOrEmpty(b)
                           ? byLanguage("Kein Ellipsoidübergang erforderlich", "No Ellipsoid Transition required")
                           : byLanguage("Nur Ellipsoidübergang erforderlich", "Only Ellipsoid Transition required");
            } else if (cat.isGridReference(a) && cat.isGridReference(b)) {
                // Reached when no parameters are to be applied and both sides are grid references,
                // including the case where seven zero parameters withdrew needed above.
                out += byLanguage("Gitterbasierter Bezugssystemwechsel mit NTv2-Datei",
                                  "grid based Reference System with NTv2 file");
            } else {
                out += byLanguage("Kein Bezugssystemwechsel erforderlich", "No Reference System Transition required");
            }
        }
    } else if (special(a) || special(b)) {
        // A 0 on the other side must have a default reference system.
        if ((a == 0 && orDefault(a, ss) == 0) || (b == 0 && orDefault(b, ts) == 0)) {
            lm::setLibError(12);
            return 0;
        }
        out = "Transformation:";
        out += kCrLf;
        // 1100 wins over 1150 and 1150 over 1200, the same precedence as in getellsys, so both
        // queries describe a mixed pair alike: 1200 with 1100 is reported as standard ellipsoids.
        if (a == 1100 || b == 1100)
            out += byLanguage("Ohne Bezugssystemwechsel auf Standard-Ellipsoiden",
                              "Without Reference System Transition on standard ellipsoids");
        else if (a == 1150 || b == 1150)
            out += byLanguage("Ohne Bezugssystemwechsel auf benutzerdef. Ellipsoiden",
                              "Without Reference System Transition on user defined ellipsoids");
        else
            out += byLanguage("Ohne Bezugssystemwechsel und ohne Ellipsoidübergang",
                              "Without Reference System Transition and ellipsoid tansition");
    } else {
        lm::setLibError(9);
        return 0;
    }
    return lm::returnText(out, lm::Slot::RefSys, text) ? 1 : 0;
}

}  // extern "C"
