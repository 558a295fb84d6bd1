// The coordinate transformation exports: check the arguments, take the lock, call the
// driver and hand its result over.
#include "landmath32.h"

#include "catalogue/catalogue.h"
#include "frame/lock.h"
#include "frame/result.h"
#include "frame/state.h"
#include "transform/driver.h"

namespace {

lm::Code code(int value) { return static_cast<lm::Code>(value); }

bool flag(int value) { return code(value) != 0; }

// How an alphanumeric result reaches the caller.
enum class TextOut { Slot, CallerBuffer };

// The exports fill this by position, so the order of the fields matters: {x_out, y_out, nullptr,
// alnum_out} puts the text pointer fourth. Trailing fields left out keep their defaults; {x_out,
// y_out} alone means no height, no text target and TextOut::Slot.
struct Outputs {
    double* x = nullptr;
    double* y = nullptr;
    double* h = nullptr;       // 3D only
    char** text = nullptr;     // TextOut::Slot
    char* buffer = nullptr;    // TextOut::CallerBuffer
    TextOut how = TextOut::Slot;
};

// Records error 103, with the size of a double as its detail, and answers true, so that the caller
// can test a pointer and leave with 0 in one step.
bool missing(const void* p)
{
    if (p != nullptr)
        return false;
    lm::setErrorDetail(static_cast<std::int32_t>(sizeof(double)));
    lm::setLibError(103);
    return true;
}

// Inlined into each export: the per-point road of a file run passes here.
[[gnu::always_inline]] inline int transform(const lm::TransformRequest& request, const Outputs& out)
{
    lm::TransformResult r;
    // A failed transformation leaves here with 0 and sets no error of its own.
    if (!lm::coordTransform(request, r))
        return 0;
    // The height pointer is checked before anything is written, so a 3D call without one leaves
    // the caller's x, y and text as they were.
    if (request.key.threeD && missing(out.h))
        return 0;
    // A text result replaces x and y: the two pointers are neither checked nor written on this
    // branch, so they may be null when the target system is alphanumeric.
    if (r.text) {
        const bool handed = out.how == TextOut::Slot ? lm::returnText(*r.text, lm::Slot::TransformResult, out.text)
                                                     : lm::copyToCallerBuffer(*r.text, out.buffer);
        if (!handed)
            return 0;
    } else {
        // Both pointers are checked before the first write, so the caller gets both coordinates or
        // neither.
        if (missing(out.x) || missing(out.y))
            return 0;
        *out.x = r.x;
        *out.y = r.y;
    }
    // The height comes last, after the text or the coordinates have been handed over, and its
    // pointer was already checked above.
    if (request.key.threeD)
        *out.h = r.h;
    return 1;
}

[[gnu::always_inline]] inline lm::TransformRequest request(double x, double y, double h, const char* text, int srcSys, int srcRef, int srcZone,
                             int srcNoZone, int tgtSys, int tgtRef, int tgtZone, int tgtNoZone, bool threeD)
{
    // The flags pass through code() before they are compared with 0, like the system, reference
    // and zone numbers. The last argument decides whether the height takes part; the 2D exports
    // pass 0 for h and false here.
    lm::TransformRequest r;
    r.x = x;
    r.y = y;
    r.h = h;
    r.text = text;
    r.key = lm::roadRequest(code(srcSys), code(srcRef), code(srcZone), flag(srcNoZone), code(tgtSys), code(tgtRef),
                            code(tgtZone), flag(tgtNoZone), threeD);
    return r;
}

// System 1 of coordtrans3 and coordtrans3d3 stands for the geographic system of a form.
int formSystem(int system, int form)
{
    // Only system 1 is translated; with another system the form is ignored. System 1 with form 3
    // becomes 33, while system 5 with form 3 stays 5.
    if (code(system) != 1)
        return system;
    switch (code(form)) {
    case 0:
        return 6;
    case 2:
        return 32;
    case 3:
        return 33;
    case 4:
        return 34;
    // Form 1 and unknown forms keep system 1.
    default:
        return system;
    }
}

// The numeric-only exports refuse alphanumeric systems with error 15.
bool numeric(int srcSys, int tgtSys)
{
    // Callers pass the system after formSystem has translated it, and they already hold the guard
    // when the catalogue is asked. One alphanumeric side, source or target, is enough for the
    // refusal.
    lm::Catalogue& cat = lm::catalogue();
    if (cat.isAlphanumeric(code(srcSys)) || cat.isAlphanumeric(code(tgtSys))) {
        lm::setLibError(15);
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

// Each export builds its request before it takes the guard: the request touches nothing
// shared, and built first its key leaves the registers as the two words the driver reads.
int coordtransex(double x, double y, const char* alnum_in, int src_sys, int src_ref, int src_zone, int src_nozone,
                 double* x_out, double* y_out, char** alnum_out, int tgt_sys, int tgt_ref, int tgt_zone,
                 int tgt_nozone)
{
    const lm::TransformRequest rq = request(x, y, 0, alnum_in, src_sys, src_ref, src_zone, src_nozone, tgt_sys,
                                            tgt_ref, tgt_zone, tgt_nozone, false);
    lm::ExportGuard guard;
    // The height pointer may be null here because the request was built with threeD false, and
    // transform looks at it for 3D requests alone.
    return transform(rq, {x_out, y_out, nullptr, alnum_out});
}

int coordtrans3dex(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref, int src_zone,
                   int src_nozone, double* x_out, double* y_out, char** alnum_out, double* h_out, int tgt_sys,
                   int tgt_ref, int tgt_zone, int tgt_nozone)
{
    const lm::TransformRequest rq = request(x, y, h, alnum_in, src_sys, src_ref, src_zone, src_nozone, tgt_sys,
                                            tgt_ref, tgt_zone, tgt_nozone, true);
    lm::ExportGuard guard;
    return transform(rq, {x_out, y_out, h_out, alnum_out});
}

int coordtrans(double x, double y, const char* alnum_in, int src_sys, int src_ref, double* x_out, double* y_out,
               char** alnum_out, int tgt_sys, int tgt_ref, int tgt_zone)
{
    // This shorter signature has no source zone and no no-zone flags, so all three go into the
    // request as 0.
    const lm::TransformRequest rq =
        request(x, y, 0, alnum_in, src_sys, src_ref, 0, 0, tgt_sys, tgt_ref, tgt_zone, 0, false);
    lm::ExportGuard guard;
    return transform(rq, {x_out, y_out, nullptr, alnum_out});
}

int coordtrans3d(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref, double* x_out,
                 double* y_out, char** alnum_out, double* h_out, int tgt_sys, int tgt_ref, int tgt_zone)
{
    const lm::TransformRequest rq =
        request(x, y, h, alnum_in, src_sys, src_ref, 0, 0, tgt_sys, tgt_ref, tgt_zone, 0, true);
    lm::ExportGuard guard;
    return transform(rq, {x_out, y_out, h_out, alnum_out});
}

int coordtrans2(double x, double y, const char* alnum_in, int src_sys, int src_ref, double* x_out, double* y_out,
                char* alnum_buf, int tgt_sys, int tgt_ref, int tgt_zone)
{
    const lm::TransformRequest rq =
        request(x, y, 0, alnum_in, src_sys, src_ref, 0, 0, tgt_sys, tgt_ref, tgt_zone, 0, false);
    lm::ExportGuard guard;
    // The text slot stays null because TextOut::CallerBuffer sends a text result to alnum_buf
    // instead. The fifth and sixth values must both be given, since the default is the slot.
    return transform(rq, {x_out, y_out, nullptr, nullptr, alnum_buf, TextOut::CallerBuffer});
}

int coordtrans3d2(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref, double* x_out,
                  double* y_out, char* alnum_buf, double* h_out, int tgt_sys, int tgt_ref, int tgt_zone)
{
    const lm::TransformRequest rq =
        request(x, y, h, alnum_in, src_sys, src_ref, 0, 0, tgt_sys, tgt_ref, tgt_zone, 0, true);
    lm::ExportGuard guard;
    return transform(rq, {x_out, y_out, h_out, nullptr, alnum_buf, TextOut::CallerBuffer});
}

int coordtrans3(double x, double y, int src_sys, int src_ref, int src_form, double* x_out, double* y_out,
                int tgt_sys, int tgt_ref, int tgt_form, int tgt_zone)
{
    // Unlike the exports above, this one needs the guard before it builds the request, because
    // numeric() consults the catalogue and may record an error.
    lm::ExportGuard guard;
    // The forms are resolved first, so both the alphanumeric check and the request see the final
    // system numbers.
    const int source = formSystem(src_sys, src_form), target = formSystem(tgt_sys, tgt_form);
    if (!numeric(source, target))
        return 0;
    return transform(request(x, y, 0, nullptr, source, src_ref, 0, 0, target, tgt_ref, tgt_zone, 0, false),
                     {x_out, y_out});
}

int coordtrans3d3(double x, double y, double h, int src_sys, int src_ref, int src_form, double* x_out, double* y_out,
                  double* h_out, int tgt_sys, int tgt_ref, int tgt_form, int tgt_zone)
{
    lm::ExportGuard guard;
    const int source = formSystem(src_sys, src_form), target = formSystem(tgt_sys, tgt_form);
    if (!numeric(source, target))
        return 0;
    return transform(request(x, y, h, nullptr, source, src_ref, 0, 0, target, tgt_ref, tgt_zone, 0, true),
                     {x_out, y_out, h_out});
}

int coordtrans4(double x, double y, int src_sys, int src_ref, double* x_out, double* y_out, int tgt_sys, int tgt_ref,
                int tgt_zone)
{
    lm::ExportGuard guard;
    // There is no form argument here, so system 1 is passed on unchanged.
    if (!numeric(src_sys, tgt_sys))
        return 0;
    return transform(request(x, y, 0, nullptr, src_sys, src_ref, 0, 0, tgt_sys, tgt_ref, tgt_zone, 0, false),
                     {x_out, y_out});
}

int meritrans(double x, double y, double* x_out, double* y_out, int sys, int ref, int zone)
{
    lm::ExportGuard guard;
    lm::Code type = 0;
    // An unknown system ends the call here; this function adds no error of its own.
    if (!lm::catalogue().projectionType(code(sys), type))
        return 0;
    // Only projection type 2 is accepted; other types get error 12.
    if (type != 2) {
        lm::setLibError(12);
        return 0;
    }
    // Source and target are the same system and reference, and the zone is given for the target
    // alone. The result is therefore the same point expressed in the requested zone.
    return transform(request(x, y, 0, nullptr, sys, ref, 0, 0, sys, ref, zone, 0, false), {x_out, y_out});
}

}  // extern "C"
