// The catalogue queries for names, captions, input masks, kinds, areas and default
// reference systems. The three descriptions are in descriptions.cpp.
#include "landmath32.h"

#include "catalogue/catalogue.h"
#include "frame/lock.h"
#include "frame/result.h"
#include "frame/state.h"
#include "queries/resolve.h"

#include <cmath>
#include <cstdint>

namespace {

lm::Code code(int value) { return static_cast<lm::Code>(value); }

// A numeric result pointer the caller left out: error 103 with the size it must have.
bool missing(const void* p, std::size_t size)
{
    // The exports join these calls with ||, which stops at the first null pointer, so the error
    // detail holds the size belonging to that one.
    if (p != nullptr)
        return false;
    lm::setErrorDetail(static_cast<std::int32_t>(size));
    lm::setLibError(103);
    return true;
}

// Cuts toward zero, so -5.9 gives -5 and 5.9 gives 5. Values beyond the range of short are clamped
// before the cast, which would otherwise be undefined: 40000 gives 32767. The negated test also
// catches NaN, for which both inner comparisons are false and the result is 0.
short truncated(double degrees)
{
    const double t = std::trunc(degrees);
    if (!(t >= -32768 && t <= 32767))
        return t < 0 ? -32768 : (t > 0 ? 32767 : 0);
    return static_cast<short>(t);
}

// Lengthens a mask to the requested length (see getcoordform).
void lengthen(lm::LibText& mask, int requested)
{
    if (mask.isEmpty())
        return;
    // Positions in LibText count from 1, so length() is the last one; its character is repeated
    // for the decimals.
    const char last = mask.at(mask.length());
    lm::LibText tail;
    if (requested == 0) {
        tail.fill(1, last);
    } else {
        // A point and at least one decimal need two characters, so a smaller difference changes
        // nothing. A mask of 7 with 10 requested gives d = 3: the point and 2 repeated characters.
        const auto d = static_cast<std::int16_t>(requested - mask.length());
        if (d < 2)
            return;
        tail.fill(d - 1, last);
    }
    mask += ".";
    mask += tail;
}

// An empty second mask marks a system written as one text; height stays empty unless it was asked
// for.
struct Masks {
    lm::LibText first, second, height;
};

// Reads the masks of a system (lenient rule) and the lengths as read.
bool readMasks(int sys, bool withHeight, Masks& m, short* len1, short* len2, short* lenH, short* single)
{
    // The lengths and the single flag are cleared before the lookup, so they are defined even when
    // it fails. They describe the masks as read; the lengthening in the callers comes later and
    // does not change them.
    lm::Code system = code(sys);
    lm::resolveSystem(lm::UserRule::Lenient, system);
    *len1 = 0;
    *len2 = 0;
    *single = 0;
    if (lenH)
        *lenH = 0;
    if (!lm::catalogue().inputMasks(system, m.first, m.second))
        return false;
    // For system 500, whose third axis is named Z, the third coordinate takes the first mask. \xB1
    // is the plus-minus sign in Windows-1252.
    if (withHeight)
        m.height = system == 500 ? m.first : lm::LibText("\xB1mmmmm");
    *len1 = static_cast<short>(m.first.length());
    *len2 = static_cast<short>(m.second.length());
    if (lenH)
        *lenH = static_cast<short>(m.height.length());
    *single = m.second.isEmpty() ? 1 : 0;
    return true;
}

}  // namespace

extern "C" {

int getcoordname(int sys, char** name)
{
    lm::ExportGuard guard;
    lm::Code system = code(sys);
    // Lenient, so a user system without a type is still looked up, as 1001 or 1101.
    lm::resolveSystem(lm::UserRule::Lenient, system);
    lm::LibText text;
    if (!lm::catalogue().systemName(system, text))
        return 0;
    return lm::returnText(text, lm::Slot::CoordName, name) ? 1 : 0;
}

int getcoordaxis(int sys, char** first, char** second)
{
    lm::ExportGuard guard;
    lm::Code system = code(sys);
    lm::resolveSystem(lm::UserRule::Lenient, system);
    lm::LibText a, b;
    if (!lm::catalogue().axisNames(system, a, b))
        return 0;
    return lm::returnText(a, lm::Slot::Axis1, first) && lm::returnText(b, lm::Slot::Axis2, second) ? 1 : 0;
}

int getcoordaxis3d(int sys, char** first, char** second, char** height)
{
    lm::ExportGuard guard;
    lm::Code system = code(sys);
    lm::resolveSystem(lm::UserRule::Lenient, system);
    lm::LibText a, b;
    if (!lm::catalogue().axisNames(system, a, b))
        return 0;
    const lm::LibText h = system == 500 ? lm::LibText("Z") : lm::byLanguage("Ellips. Höhe", "Ellips. Height");
    return lm::returnText(a, lm::Slot::Axis1, first) && lm::returnText(b, lm::Slot::Axis2, second) &&
                   lm::returnText(h, lm::Slot::Axis3, height)
               ? 1
               : 0;
}

int getcoordform(int sys, int length, char** mask1, short* len1, char** mask2, short* len2, short* single)
{
    lm::ExportGuard guard;
    if (missing(len1, sizeof(short)) || missing(len2, sizeof(short)) || missing(single, sizeof(short)))
        return 0;
    Masks m;
    if (!readMasks(sys, false, m, len1, len2, nullptr, single))
        return 0;
    // 1000 asks for the masks as read. A system with an empty second mask is left alone too,
    // because its single text takes no decimals.
    if (length != 1000 && !m.second.isEmpty()) {
        lengthen(m.first, length);
        lengthen(m.second, length);
    }
    return lm::returnText(m.first, lm::Slot::Form1, mask1) && lm::returnText(m.second, lm::Slot::Form2, mask2) ? 1
                                                                                                                  : 0;
}

int getcoordform3d(int sys, int length_xy, int length_h, char** mask1, short* len1, char** mask2, short* len2,
                   char** mask_h, short* len_h, short* single)
{
    lm::ExportGuard guard;
    if (missing(len1, sizeof(short)) || missing(len2, sizeof(short)) || missing(len_h, sizeof(short)) ||
        missing(single, sizeof(short)))
        return 0;
    Masks m;
    if (!readMasks(sys, true, m, len1, len2, len_h, single))
        return 0;
    if (length_xy != 1000 && !m.second.isEmpty()) {
        lengthen(m.first, length_xy);
        lengthen(m.second, length_xy);
    }
    // The height is lengthened independently of the second mask: its 6-character form with 10
    // requested gets a point and three m.
    if (length_h != 1000)
        lengthen(m.height, length_h);
    return lm::returnText(m.first, lm::Slot::Form1, mask1) && lm::returnText(m.second, lm::Slot::Form2, mask2) &&
                   lm::returnText(m.height, lm::Slot::Form3, mask_h)
               ? 1
               : 0;
}

int getcoordproj(int sys, short* kind)
{
    lm::ExportGuard guard;
    if (missing(kind, sizeof(short)))
        return 0;
    lm::Code system = code(sys);
    if (!lm::resolveSystem(lm::UserRule::Strict, system))
        return 0;
    // The kind is read into a local first, so *kind keeps the caller's value when a lookup fails.
    lm::Code k = 0;
    if (!lm::catalogue().projectionKind(system, k))
        return 0;
    *kind = static_cast<short>(k);
    return 1;
}

int getcoordstrstatus(int sys, int* status)
{
    lm::ExportGuard guard;
    if (missing(status, sizeof(int)))
        return 0;
    *status = 0;
    lm::Code system = code(sys);
    if (!lm::resolveSystem(lm::UserRule::Strict, system))
        return 0;
    // The status becomes 1 for projection kind 2, with system 51 excepted; the 0 set above remains
    // for the early returns.
    lm::Code kind = 0;
    if (!lm::catalogue().projectionKind(system, kind))
        return 0;
    *status = kind == 2 && system != 51 ? 1 : 0;
    return 1;
}

int getcoordarea(int sys, short* west, short* east, short* south, short* north)
{
    lm::ExportGuard guard;
    if (missing(west, sizeof(short)) || missing(east, sizeof(short)) || missing(south, sizeof(short)) ||
        missing(north, sizeof(short)))
        return 0;
    lm::Code system = code(sys);
    if (!lm::resolveSystem(lm::UserRule::Strict, system))
        return 0;
    // The four limits are written together after the lookup, so a failure leaves none of them
    // changed.
    lm::Area area;
    if (!lm::catalogue().systemArea(system, area))
        return 0;
    *west = truncated(area.west);
    *east = truncated(area.east);
    *south = truncated(area.south);
    *north = truncated(area.north);
    return 1;
}

int getcoordstdrefsys(int sys, char** name, short* ref)
{
    lm::ExportGuard guard;
    if (missing(ref, sizeof(short)))
        return 0;
    // *ref is set before the name lookup, so the number reaches the caller even if the name is not
    // found and the result is 0.
    const lm::Code reference = lm::catalogue().defaultReference(code(sys));
    *ref = static_cast<short>(reference);
    lm::LibText full;
    if (!lm::catalogue().referenceName(reference, full))
        return 0;
    // The position counts from 1: in "ABC, D" the comma is at 4 and left(3) keeps "ABC".
    const int comma = full.find(",");
    const lm::LibText cut = full.left(comma - 1);   // no comma: position 0, the empty text
    return lm::returnText(cut, lm::Slot::CoordStdRefSys, name) ? 1 : 0;
}

int getellname(int ell, char** name)
{
    lm::ExportGuard guard;
    lm::Code e = code(ell);
    // 1000 is the user ellipsoid, which the catalogue knows as 1001; 0 stands for number 10, as in
    // ellipsoidAxes.
    if (e == 1000)
        e = 1001;
    else if (e == 0)
        e = 10;
    lm::LibText text;
    if (!lm::catalogue().ellipsoidName(e, text))
        return 0;
    return lm::returnText(text, lm::Slot::EllName, name) ? 1 : 0;
}

namespace {

// Takes no guard itself: both callers hold theirs while the user ellipsoid is read by reference.
// 1000 is answered from user, the one point where source and target differ; other numbers go to
// the catalogue.
int ellipsoidAxes(int ell, const lm::UserEllipsoid& user, double* a, double* b)
{
    if (missing(a, sizeof(double)) || missing(b, sizeof(double)))
        return 0;
    lm::Code e = code(ell);
    if (e == 1000) {
        *a = user.a;
        *b = user.b;
        return 1;
    }
    if (e == 0)
        e = 10;
    double ea = 0, eb = 0;
    if (!lm::catalogue().ellipsoidAxes(e, ea, eb))
        return 0;
    *a = ea;
    *b = eb;
    return 1;
}

}  // namespace

int getellsource(int ell, double* a, double* b)
{
    lm::ExportGuard guard;
    return ellipsoidAxes(ell, lm::state().userSource, a, b);
}

int getelltarget(int ell, double* a, double* b)
{
    lm::ExportGuard guard;
    return ellipsoidAxes(ell, lm::state().userTarget, a, b);
}

int getrefname(int ref, char** name)
{
    lm::ExportGuard guard;
    lm::Code r = code(ref);
    // Here 0 has no substitute, unlike in getellname, and goes to the catalogue as it is.
    if (r == 1000)
        r = 1001;
    lm::LibText text;
    if (!lm::catalogue().referenceName(r, text))
        return 0;
    return lm::returnText(text, lm::Slot::RefName, name) ? 1 : 0;
}

int getusercoordtyp(int type, char** name)
{
    lm::ExportGuard guard;
    lm::LibText text;
    if (!lm::catalogue().userTypeName(code(type), text))
        return 0;
    return lm::returnText(text, lm::Slot::UserCoordTyp, name) ? 1 : 0;
}

int getusercoordpar(int type, char** text)
{
    lm::ExportGuard guard;
    int count = 0;
    lm::TypeCaptions captions;
    if (!lm::catalogue().userTypeCaptions(code(type), count, captions))
        return 0;
    lm::LibText joined;
    // Line ends go between the captions, with none after the last; a count of 0 gives an empty
    // text.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            joined += lm::kCrLf;
        joined += captions[static_cast<std::size_t>(i)];
    }
    return lm::returnText(joined, lm::Slot::UserCoordPar, text) ? 1 : 0;
}

}  // extern "C"
