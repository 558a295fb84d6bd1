// The catalogue queries for names, captions, masks, kinds, areas and defaults: the user
// number rules (strict, lenient, marker), the mask lengthening, the height caption and
// mask, the comma cut of the default reference name, missing result pointers.
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <string>

using namespace lmtest;
using lmtest::w;

namespace {

// Checks what the catalogue queries return for catalogue systems, for the user numbers 1000 and
// 1100, and for unknown numbers. Results come back through pointers, and a return of 0 leaves the
// reason in the error code of the library state. Axis captions lie in slots of that state which
// related calls share, so a text is compared before the next call can replace it. A test starts
// with a newly attached catalogue and German texts; setlanguage and the user setters change what
// its later lines expect.
class Queries : public TransformTest {
protected:
    lm::Code error() const { return lm::state().error.code; }
    std::string name(int system)
    {
        char* text = nullptr;
        return getcoordname(system, &text) ? text : "<failed>";
    }
};

TEST_F(Queries, NamesOfSystemsUserSystemsAndTypes)
{
    EXPECT_EQ(name(sys::gk3), w("Gauß-Krüger (3°)"));
    EXPECT_EQ(name(1000), "1. benutzerdefiniertes Koordinatensystem") << "lenient before the definition";
    EXPECT_EQ(name(1100), "2. benutzerdefiniertes Koordinatensystem");
    // 777 is neither in the catalogue nor a user number, which gives code 12. A user number that
    // merely lacks its definition gives 10 in the strict queries.
    EXPECT_EQ(name(777), "<failed>");
    EXPECT_EQ(error(), 12);
    setlanguage(2);
    EXPECT_EQ(name(1000), "1st user-defined Coordinate System");
    EXPECT_EQ(name(sys::degrees), "Geographic coordinates (degrees)");
    char* text = nullptr;
    // The number is a projection type here, not a system. Type 99 has the caption that the
    // description of system 6 shows.
    ASSERT_EQ(getusercoordtyp(99, &text), 1);
    EXPECT_STREQ(text, "Geographic Projection");
    // The parameter captions are joined by CR LF with no break after the last one, and their
    // number depends on the type: three for 99, five for 1.
    ASSERT_EQ(getusercoordpar(99, &text), 1);
    EXPECT_STREQ(text, "Longitude units\r\nLatitude units\r\n[degrees] relative to Greenwich");
    ASSERT_EQ(getusercoordpar(1, &text), 1);
    EXPECT_STREQ(text, "Central meridian [degrees]\r\nLatitude of origin [degrees]\r\nFalse Easting [m]\r\n"
                       "False Northing [m]\r\nScale factor");
    EXPECT_EQ(getusercoordtyp(77, &text), 0);
    EXPECT_EQ(error(), 12);
}

TEST_F(Queries, AxisCaptionsAndTheHeightCaption)
{
    char *first = nullptr, *second = nullptr, *height = nullptr;
    ASSERT_EQ(getcoordaxis3d(sys::degrees, &first, &second, &height), 1);
    EXPECT_EQ(std::string(first), w("Länge"));
    EXPECT_EQ(std::string(second), "Breite");
    EXPECT_EQ(std::string(height), w("Ellips. Höhe"));
    char *a = nullptr, *b = nullptr;
    ASSERT_EQ(getcoordaxis(sys::utm, &a, &b), 1);
    EXPECT_STREQ(a, "Ostwert");
    // The pointers are compared, not the texts. Since the slot is reused, the captions fetched by
    // the earlier getcoordaxis3d call must not be read after this one.
    EXPECT_EQ(lm::state().slots[static_cast<int>(lm::Slot::Axis1)], a)
        << "getcoordaxis and getcoordaxis3d share their slots";
    // The geocentric system has a third axis of its own, so its caption replaces the general
    // height caption.
    ASSERT_EQ(getcoordaxis3d(sys::geocentric, &first, &second, &height), 1);
    EXPECT_STREQ(height, "Z");
    setlanguage(2);
    // The user system is still undefined, yet the lenient query succeeds with general captions.
    ASSERT_EQ(getcoordaxis3d(1000, &first, &second, &height), 1);
    EXPECT_STREQ(first, "1st val.");
    EXPECT_STREQ(height, "Ellips. Height");
}

// Copies of everything one mask query returned. The numbers start at -1 so that a written 0, such
// as len2 of a one-mask system, differs from a value the call left alone.
struct Form {
    std::string mask1, mask2, maskH;
    short len1 = -1, len2 = -1, lenH = -1, single = -1;
};

// A failed call is reported with its system number but does not end the helper; null masks become
// empty strings, so the caller can compare them without a check.
Form form(int system, int length)
{
    Form f;
    char *m1 = nullptr, *m2 = nullptr;
    EXPECT_EQ(getcoordform(system, length, &m1, &f.len1, &m2, &f.len2, &f.single), 1) << system;
    f.mask1 = m1 ? m1 : "";
    f.mask2 = m2 ? m2 : "";
    return f;
}

// Takes the height length separately, because the height mask is lengthened independently of the
// other two.
Form form3d(int system, int length, int lengthH)
{
    Form f;
    char *m1 = nullptr, *m2 = nullptr, *mh = nullptr;
    EXPECT_EQ(getcoordform3d(system, length, lengthH, &m1, &f.len1, &m2, &f.len2, &mh, &f.lenH, &f.single), 1);
    f.mask1 = m1 ? m1 : "";
    f.mask2 = m2 ? m2 : "";
    f.maskH = mh ? mh : "";
    return f;
}

TEST_F(Queries, InputMasksAndTheirLengthening)
{
    // System 6: "±ggg.gggggg" (11) and "±gg.gggggg" (10).
    const struct {
        // With d as the requested length minus the mask length, a mask gains a point and d - 1
        // letters: 14 gives 11 + 1 + 2 for the first mask and 10 + 1 + 3 for the second. At d = 1
        // only the point would fit, so nothing is added. 1000 and lengths below the mask's own
        // leave it unchanged, and 0 adds a point and one letter.
        int length;
        const char *mask1, *mask2;
    } rows[] = {
        {1000, "±ggg.gggggg", "±gg.gggggg"},
        {0, "±ggg.gggggg.g", "±gg.gggggg.g"},
        {14, "±ggg.gggggg.gg", "±gg.gggggg.ggg"},
        {12, "±ggg.gggggg", "±gg.gggggg.g"},   // d = 1 for the first mask: unchanged
        {5, "±ggg.gggggg", "±gg.gggggg"},
    };
    for (const auto& r : rows) {
        const Form f = form(sys::degrees, r.length);
        // The sign ± is two bytes in the UTF-8 source but one in Windows-1252, which is how the
        // first mask comes to 11.
        EXPECT_EQ(f.mask1, w(r.mask1)) << "length " << r.length;
        EXPECT_EQ(f.mask2, w(r.mask2)) << "length " << r.length;
        // The lengths stay 11 and 10 even when the text has grown to 14, so they do not give the
        // size of the returned mask.
        EXPECT_EQ(f.len1, 11) << "lengths as read";
        EXPECT_EQ(f.len2, 10);
        EXPECT_EQ(f.single, 0);
    }
    // One mask: single, never lengthened.
    for (int length : {0, 20, 1000}) {
        const Form f = form(sys::mgrs, length);
        EXPECT_EQ(f.mask1, "nnAAAeeeeennnnn") << length;
        EXPECT_EQ(f.single, 1);
        EXPECT_EQ(f.len2, 0);
    }
    // User systems.
    EXPECT_EQ(form(1100, 1000).mask1, "?xxxxxxx");
}

TEST_F(Queries, HeightMasks)
{
    const Form geocentric = form3d(sys::geocentric, 1000, 1000);
    EXPECT_EQ(geocentric.maskH, w("±xxxxxxx.xxx")) << "system 500 takes its first mask";
    const Form other = form3d(sys::degrees, 1000, 1000);
    EXPECT_EQ(other.maskH, w("±mmmmm"));
    EXPECT_EQ(other.lenH, 6);
    // The height mask has 6 characters, so 8 leaves d = 2: a point and one letter.
    EXPECT_EQ(form3d(sys::degrees, 1000, 8).maskH, w("±mmmmm.m"));
    // The height mask is lengthened also for a one-mask system.
    const Form single = form3d(sys::mgrs, 1000, 9);
    EXPECT_EQ(single.maskH, w("±mmmmm.mm"));
    EXPECT_EQ(single.mask1, "nnAAAeeeeennnnn");
}

TEST_F(Queries, KindStatusAndArea)
{
    short kind = -1;
    ASSERT_EQ(getcoordproj(sys::utm, &kind), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(getcoordproj(1000, &kind), 0) << "strict before the definition";
    EXPECT_EQ(error(), 10);
    // 7 is not a status expected here, so the checks show that the call wrote its result.
    int status = 7;
    ASSERT_EQ(getcoordstrstatus(sys::utm, &status), 1);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(getcoordstrstatus(sys::zonedNoStatus, &status), 1);
    EXPECT_EQ(status, 0) << "system 51 never has the status";
    ASSERT_EQ(getcoordstrstatus(sys::degrees, &status), 1);
    EXPECT_EQ(status, 0);
    // Restored to 7, because the call below fails and must still be seen to clear the variable.
    status = 7;
    EXPECT_EQ(getcoordstrstatus(1100, &status), 0);
    EXPECT_EQ(status, 0) << "set to 0 first";

    short west = 0, east = 0, south = 0, north = 0;
    ASSERT_EQ(getcoordarea(sys::gk3, &west, &east, &south, &north), 1);
    EXPECT_EQ(west, 5);
    EXPECT_EQ(east, 15);
    EXPECT_EQ(south, 47);
    EXPECT_EQ(north, 55);
    // Truncated toward zero: a user system with p1 = 19.5 has the west limit -0.5.
    ASSERT_EQ(setusercoordsys1(1, 19.5, 0, 0, 0, 1, 0, 0, 0), 1);
    // West is 19.5 - 20 = -0.5 and becomes 0, where rounding down would give -1. The same distance
    // to the east gives 39.5, cut to 39.
    ASSERT_EQ(getcoordarea(1000, &west, &east, &south, &north), 1);
    EXPECT_EQ(west, 0);
    EXPECT_EQ(east, 39);
    EXPECT_EQ(south, -89);
    ASSERT_EQ(getcoordarea(sys::lo29, &west, &east, &south, &north), 1);
    EXPECT_EQ(south, -35);
    EXPECT_EQ(north, -22);
}

TEST_F(Queries, DefaultReferenceName)
{
    char* text = nullptr;
    short r = -1;
    // The full German name is "DHDN, Potsdam", of which the part before the comma remains.
    ASSERT_EQ(getcoordstdrefsys(sys::gk3, &text, &r), 1);
    EXPECT_EQ(r, ref::dhdn);
    EXPECT_STREQ(text, "DHDN") << "cut before the first comma";
    // "WGS 84" has no comma, so only the number identifies the reference; getrefname gives the
    // full name.
    ASSERT_EQ(getcoordstdrefsys(sys::utm, &text, &r), 1);
    EXPECT_EQ(r, ref::wgs84);
    EXPECT_STREQ(text, "") << "a name without a comma gives an empty text";
    // An unknown system is no failure here, unlike in getcoordname. The call returns 1, and the
    // reference number 0 is the sign that nothing was found.
    ASSERT_EQ(getcoordstdrefsys(777, &text, &r), 1);
    EXPECT_EQ(r, 0);
    EXPECT_STREQ(text, "");
}

TEST_F(Queries, EllipsoidsAndReferences)
{
    char* text = nullptr;
    ASSERT_EQ(getellname(0, &text), 1);
    EXPECT_STREQ(text, "WGS 84");
    ASSERT_EQ(getellname(1000, &text), 1);
    EXPECT_STREQ(text, "Benutzerdefiniertes Ellipsoid");
    EXPECT_EQ(getellname(555, &text), 0);
    EXPECT_EQ(error(), 11);
    double a = 0, b = 0;
    // Source and target keep separate user axes under the same number 1000, so this call must not
    // affect getelltarget.
    ASSERT_EQ(setuserellsource(1000, 6500000, 6400000), 1);
    ASSERT_EQ(getellsource(1000, &a, &b), 1);
    EXPECT_EQ(a, 6500000);
    EXPECT_EQ(b, 6400000);
    ASSERT_EQ(getelltarget(1000, &a, &b), 1);
    EXPECT_EQ(a, 6378137) << "the target still has the axes of ellipsoid 10";
    ASSERT_EQ(getellsource(0, &a, &b), 1);
    EXPECT_EQ(a, 6378137);
    // ref::dhdn is used here as the ellipsoid number 1, whose major axis is that of Bessel 1841.
    ASSERT_EQ(getelltarget(ref::dhdn, &a, &b), 1);
    EXPECT_EQ(a, 6377397.155);
    // The name of the user reference is available without setuserrefsys, although getrefsys fails
    // for 1000 until it has been called.
    ASSERT_EQ(getrefname(1000, &text), 1);
    EXPECT_EQ(std::string(text), w("Benutzerdefiniertes geodätisches Bezugssystem"));
    ASSERT_EQ(getrefname(0, &text), 1);
    EXPECT_STREQ(text, "Standardbezugssystem");
    setlanguage(2);
    ASSERT_EQ(getrefname(ref::dhdn, &text), 1);
    EXPECT_STREQ(text, "DHDN, Potsdam datum");
}

TEST_F(Queries, MissingNumericResultPointersAreError103)
{
    char* text = nullptr;
    short s = 0;
    // The system number is valid, so the failure can only come from the missing pointer.
    EXPECT_EQ(getcoordproj(sys::utm, nullptr), 0);
    EXPECT_EQ(error(), 103);
    EXPECT_EQ(lm::state().error.detail, 2);
    EXPECT_EQ(getcoordarea(sys::utm, &s, &s, nullptr, &s), 0);
    EXPECT_EQ(getcoordstdrefsys(sys::utm, &text, nullptr), 0);
    EXPECT_EQ(getcoordform(sys::utm, 1000, &text, nullptr, &text, &s, &s), 0);
    double a = 0;
    EXPECT_EQ(getellsource(0, &a, nullptr), 0);
    EXPECT_EQ(error(), 103);
    // The detail is not the position of the argument: getellsource has three parameters and
    // reports 8, while getcoordproj reports 2.
    EXPECT_EQ(lm::state().error.detail, 8);
    EXPECT_EQ(getcoordname(sys::utm, nullptr), 0) << "a missing text pointer too";
    EXPECT_EQ(error(), 103);
}

}  // namespace
