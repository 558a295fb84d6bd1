// The ten transformation exports: how each one calls the driver (zones, flags, forms,
// 2D or 3D), the hand-over of alphanumeric results into the result slot or a caller
// buffer, and missing or unusable result pointers.
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

using namespace lmtest;

namespace {

// Calls the exported functions directly and checks them against the fixture helpers ex and ex3d or
// against literal results. Exact equality is used between an export and its reference because both
// are meant to take the same path through the driver, so even a rounding difference would show a
// wrongly passed argument. Outputs seeded with -1 or a known text reveal a write that should not
// happen. Error codes, string slots and the area and allocation settings live in shared library
// state, so the order of calls within a test matters.
class Exports : public TransformTest {
protected:
    // Reads shared state, so call it straight after the export under test, before another call can
    // replace the code.
    lm::Code error() const { return lm::state().error.code; }
};

TEST_F(Exports, OlderFormsTakeAnAutomaticSourceZoneAndNoFlags)
{
    // Source zone 0 takes zone 32 from the leading digits of 32535460.446. Target zone 3 with flag
    // 0 keeps the prefix in the easting, which is the behaviour the forms without flag parameters
    // must reproduce.
    const Outcome reference = ex(32535460.446, 5594344.786, {sys::utm, 0, 0, 0}, {sys::gk3, 0, 3, 0});
    ASSERT_EQ(reference.rc, 1) << reference;
    double x = 0, y = 0, h = 0;
    char* text = nullptr;
    ASSERT_EQ(coordtrans(32535460.446, 5594344.786, nullptr, sys::utm, 0, &x, &y, &text, sys::gk3, 0, 3), 1);
    EXPECT_EQ(x, reference.x);
    EXPECT_EQ(y, reference.y);
    EXPECT_EQ(text, nullptr) << "a numeric target leaves alnum_out alone";
    char buffer[8] = "keep";
    ASSERT_EQ(coordtrans2(32535460.446, 5594344.786, nullptr, sys::utm, 0, &x, &y, buffer, sys::gk3, 0, 3), 1);
    EXPECT_EQ(x, reference.x);
    EXPECT_STREQ(buffer, "keep");
    ASSERT_EQ(coordtrans4(32535460.446, 5594344.786, sys::utm, 0, &x, &y, sys::gk3, 0, 3), 1);
    EXPECT_EQ(x, reference.x);
    // The extra 0 after each reference is the form. It changes nothing here, since forms act only
    // on system 1 and neither side uses it.
    ASSERT_EQ(coordtrans3(32535460.446, 5594344.786, sys::utm, 0, 0, &x, &y, sys::gk3, 0, 0, 3), 1);
    EXPECT_EQ(x, reference.x);

    const Outcome reference3d = ex3d(32535460.446, 5594344.786, 250, {sys::utm, 0}, {sys::gk3, 0, 3, 0});
    ASSERT_EQ(coordtrans3d(32535460.446, 5594344.786, nullptr, 250, sys::utm, 0, &x, &y, &text, &h, sys::gk3, 0, 3), 1);
    EXPECT_EQ(h, reference3d.h);
    EXPECT_NE(h, 250) << "the datum shift changes the height";
    ASSERT_EQ(coordtrans3d2(32535460.446, 5594344.786, nullptr, 250, sys::utm, 0, &x, &y, buffer, &h, sys::gk3, 0, 3), 1);
    EXPECT_EQ(h, reference3d.h);
    ASSERT_EQ(coordtrans3d3(32535460.446, 5594344.786, 250, sys::utm, 0, 0, &x, &y, &h, sys::gk3, 0, 0, 3), 1);
    EXPECT_EQ(x, reference3d.x);
    EXPECT_EQ(h, reference3d.h);
}

TEST_F(Exports, FormsReplaceSystemOne)
{
    // Target side: the form's system is recognised by its area (areas of the test
    // catalogue: 32 from 10 to 11 east, 33 from 20 to 21, 34 from 30 to 31).
    setcoordarea(1);
    // Longitude 5 lies west of all three areas, so each call must fail, and the bounds stored with
    // the error tell which system was chosen. Form 2, for example, must report 10 and 11, which
    // identifies system 32.
    const struct {
        int form;
        double west, east;
    } rows[] = {{2, 10, 11}, {3, 20, 21}, {4, 30, 31}};
    for (const auto& r : rows) {
        double x = -1, y = -1;
        EXPECT_EQ(coordtrans3(5, 50, sys::degrees, 0, 0, &x, &y, sys::dms, 0, r.form, 0), 0) << "form " << r.form;
        EXPECT_EQ(error(), 101) << "form " << r.form;
        EXPECT_EQ(lm::state().error.lower, r.west) << "form " << r.form;
        EXPECT_EQ(lm::state().error.upper, r.east) << "form " << r.form;
        EXPECT_EQ(x, -1);
    }
    double x = 0, y = 0;
    ASSERT_EQ(coordtrans3(5.25, 50.5, sys::dms, 0, 0, &x, &y, sys::dms, 0, 0, 0), 1) << "form 0 is system 6 on both sides";
    EXPECT_EQ(x, 5.25);
    EXPECT_EQ(y, 50.5);
    setcoordarea(0);
    // Source side and the forms that keep system 1: the same as naming the system.
    for (int form : {0, 1, 2, 3, 4, 5, -1}) {
        // Forms 1, 5 and -1 leave system 1 in place, so unknown values are not rejected as forms;
        // form 3, for example, must act like naming system 33.
        const int system = form == 0 ? 6 : form == 2 ? 32 : form == 3 ? 33 : form == 4 ? 34 : 1;
        double x3 = -1, y3 = -1, x4 = -1, y4 = -1;
        // Cleared before each of the two calls so that a code left by the first cannot pass for
        // the result of the second. If both calls fail, the -1 seeds still compare equal.
        lm::state().error = {};
        const int rc3 = coordtrans3(501230.5, 100000, sys::dms, 0, form, &x3, &y3, sys::degrees, 0, 0, 0);
        const lm::Code e3 = error();
        lm::state().error = {};
        const int rc4 = coordtrans4(501230.5, 100000, system, 0, &x4, &y4, sys::degrees, 0, 0);
        EXPECT_EQ(rc3, rc4) << "form " << form;
        EXPECT_EQ(e3, error()) << "form " << form;
        EXPECT_EQ(x3, x4) << "form " << form;
    }
}

// These exports have no text parameter, so an alphanumeric system is refused on either side,
// before any output is written.
TEST_F(Exports, NumericOnlyFormsRefuseAlphanumericSystems)
{
    double x = -1, y = -1, h = -1;
    EXPECT_EQ(coordtrans4(10, 50, sys::degrees, 0, &x, &y, sys::mgrs, 0, 0), 0);
    EXPECT_EQ(error(), 15);
    EXPECT_EQ(coordtrans3(10, 50, sys::textPass, 0, 0, &x, &y, sys::degrees, 0, 0, 0), 0);
    EXPECT_EQ(error(), 15);
    EXPECT_EQ(coordtrans3d3(10, 50, 0, sys::degrees, 0, 0, &x, &y, &h, sys::mgrs, 0, 0, 0), 0);
    EXPECT_EQ(error(), 15);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(h, -1);
}

TEST_F(Exports, AlphanumericResultsGoToTheSharedSlot)
{
    // System 91 passes its text through unchanged (type 0, alphanumeric).
    double x = -1, y = -1;
    char* text = nullptr;
    ASSERT_EQ(coordtransex(0, 0, "32UMA1234567890", sys::textPass, 0, 0, 0, &x, &y, &text, sys::textPass, 0, 0, 0), 1);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "32UMA1234567890");
    EXPECT_EQ(x, -1) << "an alphanumeric target never writes x_out";
    EXPECT_EQ(y, -1);
    // coordtrans, coordtrans3d, coordtransex and coordtrans3dex share the slot.
    char* again = nullptr;
    double h = -1;
    ASSERT_EQ(coordtrans3d(0, 0, "ABC", 5, sys::textPass, 0, &x, &y, &again, &h, sys::textPass, 0, 0), 1);
    EXPECT_STREQ(again, "ABC");
    EXPECT_EQ(h, 5);
    // The caller receives the slot's own pointer, not a private copy, so a later call that fills
    // the slot may invalidate text obtained earlier.
    EXPECT_EQ(lm::state().slots[static_cast<int>(lm::Slot::TransformResult)], again) << "one slot";
    // A NULL source text is error 18.
    EXPECT_EQ(coordtransex(0, 0, nullptr, sys::textPass, 0, 0, 0, &x, &y, &text, sys::textPass, 0, 0, 0), 0);
    EXPECT_EQ(error(), 18);
    // The source text is ignored for a numeric source.
    ASSERT_EQ(coordtransex(1, 2, nullptr, sys::degrees, 0, 0, 0, &x, &y, &text, sys::textPass, 0, 0, 0), 1);
    // A numeric source supplies no text to pass through, so the call succeeds with an empty
    // string, not a null pointer.
    EXPECT_STREQ(text, "");
}

TEST_F(Exports, AlphanumericResultsIntoACallerBuffer)
{
    double x = -1, y = -1, h = -1;
    char buffer[32];
    ASSERT_EQ(coordtrans2(0, 0, "33UUP05", sys::textPass, 0, &x, &y, buffer, sys::textPass, 0, 0), 1);
    EXPECT_STREQ(buffer, "33UUP05");
    ASSERT_EQ(coordtrans3d2(0, 0, "XY", 7, sys::textPass, 0, &x, &y, buffer, &h, sys::textPass, 0, 0), 1);
    EXPECT_STREQ(buffer, "XY");
    EXPECT_EQ(h, 7);
    // Both calls above wrote into the caller's buffer although allocation is switched on, so these
    // exports must bypass the policy without altering the shared flag.
    EXPECT_TRUE(lm::state().stringAllocate) << "the policy is not changed";
    // A buffer that cannot be written: error 103 with the byte count.
    const long page = sysconf(_SC_PAGESIZE);
    // A read-only page gives a pointer that is not null yet cannot be written. The export has to
    // detect this before copying, because a plain write would end the test process with a signal.
    void* ro = mmap(nullptr, static_cast<std::size_t>(page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(ro, MAP_FAILED);
    EXPECT_EQ(coordtrans2(0, 0, "33UUP05", sys::textPass, 0, &x, &y, static_cast<char*>(ro), sys::textPass, 0, 0), 0);
    EXPECT_EQ(error(), 103);
    // Seven characters of 33UUP05 plus the terminating zero make 8 bytes.
    EXPECT_EQ(lm::state().error.detail, 8);
    EXPECT_EQ(coordtrans2(0, 0, "33UUP05", sys::textPass, 0, &x, &y, nullptr, sys::textPass, 0, 0), 0);
    EXPECT_EQ(error(), 103);
    munmap(ro, static_cast<std::size_t>(page));
}

TEST_F(Exports, AlphanumericResultsUnderThePolicyOff)
{
    ASSERT_EQ(setstringallocate(0), 1);
    char buffer[32] = "";
    // With allocation off, the export writes through the pointer already stored in out, so it must
    // point to a large enough buffer before the call.
    char* out = buffer;
    double x = 0, y = 0;
    ASSERT_EQ(coordtransex(0, 0, "ABCDEF", sys::textPass, 0, 0, 0, &x, &y, &out, sys::textPass, 0, 0, 0), 1);
    EXPECT_STREQ(buffer, "ABCDEF");
}

TEST_F(Exports, MissingResultPointersAreError103)
{
    double x = -1;
    char* text = nullptr;
    // Only the northing pointer is missing, yet x must stay -1: the result pointers are checked
    // before the first output is stored.
    EXPECT_EQ(coordtransex(10, 50, nullptr, sys::degrees, 0, 0, 0, &x, nullptr, &text, sys::utm, 0, 0, 0), 0);
    EXPECT_EQ(error(), 103);
    EXPECT_EQ(x, -1) << "nothing written";
    double y = -1;
    EXPECT_EQ(coordtrans3dex(10, 50, nullptr, 0, sys::degrees, 0, 0, 0, &x, &y, &text, nullptr, sys::utm, 0, 0, 0), 0);
    EXPECT_EQ(error(), 103);
    EXPECT_EQ(x, -1);
    // The text pointer is required here because the target is alphanumeric.
    EXPECT_EQ(coordtransex(0, 0, "A", sys::textPass, 0, 0, 0, &x, &y, nullptr, sys::textPass, 0, 0, 0), 0);
    EXPECT_EQ(error(), 103);
}

TEST_F(Exports, OnlyTheLow16BitsOfCodesCount)
{
    const Outcome plain = ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 32, 1});
    // The zone 32 + 0x10000 reduces to 32, and the flag 0x10000 reduces to 0 even though the full
    // integer is nonzero. Testing the flag before cutting it to 16 bits would drop the prefix and
    // leave the easting 32,000,000 too small.
    const Outcome high = ex(9.5, 50.5, {sys::degrees + 0x10000, ref::wgs84 + 0x20000},
                            {sys::utm + 0x30000, ref::wgs84, 32 + 0x10000, 0x10000});
    EXPECT_EQ(plain.x + 32e6, high.x) << "zone 32 with a flag of 0 in its low bits carries the prefix";
    EXPECT_EQ(plain.y, high.y);
}

}  // namespace
