// The record readers against the fixture catalogue compiled from
// tests/landmath32/fixtures/basic: every reader gives back the tables' values, answers
// the user and reserved numbers, and keeps its four-entry cache.
#include "catalogue/catalogue.h"
#include "frame/attach.h"
#include "landmath32.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using lmtest::w;

namespace {

// Attaches the fixture catalogue anew for each test. The tests that count file reads rely on this,
// because they expect the first access to a record to reach the file.
class Readers : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(lmtest::basicFixture().c_str()); }
    void TearDown() override { lm::detachLibrary(); }
    lm::Catalogue& cat() { return lm::catalogue(); }
    // The readers answer false and leave the reason in the library state; the tests read it there.
    lm::Code error() const { return lm::state().error.code; }
    // Called between failing reads that expect the same code, so that a code left by the first
    // cannot satisfy the check of the second.
    void clearError() { lm::state().error = {}; }
};

TEST_F(Readers, SystemTextsInBothLanguages)
{
    // Language 1 takes the German columns and 2 the English ones, while the masks have a single
    // column because they do not depend on the language. System 7 shows that a blank record is a
    // successful read with empty texts, not an error.
    const struct {
        lm::Code system;
        const char *nameDe, *nameEn, *axis1De, *axis1En, *axis2De, *axis2En, *mask1, *mask2;
    } rows[] = {
        {1, "Geographische Koordinaten (Grad)", "Geographic coordinates (degrees)", "Länge", "Longitude", "Breite",
         "Latitude", "±ggg.gggggg", "±gg.gggggg"},
        {2, "Gauß-Krüger Zone 3", "Gauß-Krüger Zone 3", "Rechtswert", "Rechtswert", "Hochwert", "Hochwert", "rrrrrrr",
         "hhhhhhh"},
        // Captions and masks filling their whole width keep their last character.
        {3, "Zoned system", "Zoned system", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
         "Second caption of 32 characters!", "Second caption of 32 characters!", "12345678901234567890123456789012", ""},
        {7, "", "", "", "", "", "", "", ""},   // no entry: a blank record
        {9, "Lettered grid", "Lettered grid", "", "", "", "", "AAnnnnnnnnnn", ""},
    };
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        for (const auto& r : rows) {
            lm::LibText name, a1, a2, m1, m2;
            ASSERT_TRUE(cat().systemName(r.system, name)) << r.system;
            ASSERT_TRUE(cat().axisNames(r.system, a1, a2)) << r.system;
            ASSERT_TRUE(cat().inputMasks(r.system, m1, m2)) << r.system;
            const bool de = language == 1;
            EXPECT_EQ(name.str(), w(de ? r.nameDe : r.nameEn)) << "system " << r.system << " language " << language;
            EXPECT_EQ(a1.str(), w(de ? r.axis1De : r.axis1En)) << "system " << r.system << " language " << language;
            EXPECT_EQ(a2.str(), w(de ? r.axis2De : r.axis2En)) << "system " << r.system << " language " << language;
            EXPECT_EQ(m1.str(), w(r.mask1)) << "system " << r.system;
            EXPECT_EQ(m2.str(), w(r.mask2)) << "system " << r.system;
        }
    }
}

TEST_F(Readers, SystemNumbers)
{
    // Type and kind are separate: system 5 is of type 13 but kind 16, and system 8 has a kind
    // without a type. Reference 0 says that the entry names no default.
    const struct {
        lm::Code system, type, kind, reference;
        lm::Area area;
    } rows[] = {
        {1, 101, 99, 10, {-180, 180, -90, 90}},
        {2, 1, 1, 11, {7.5, 10.5, 47.2, 55.1}},
        {3, 2, 2, 15, {0, 0, 0, 0}},
        {4, 3, 3, 0, {0, 0, 0, 0}},
        {5, 13, 16, 0, {0, 0, 0, 0}},
        {7, 0, 0, 0, {0, 0, 0, 0}},
        {8, 0, 99, 0, {0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        // Both start at 99, so the zeros expected for system 7 must have been written by the
        // readers.
        lm::Code type = 99, kind = 99;
        lm::Area area;
        ASSERT_TRUE(cat().projectionType(r.system, type)) << r.system;
        ASSERT_TRUE(cat().projectionKind(r.system, kind)) << r.system;
        ASSERT_TRUE(cat().systemArea(r.system, area)) << r.system;
        EXPECT_EQ(type, r.type) << "system " << r.system;
        EXPECT_EQ(kind, r.kind) << "system " << r.system;
        EXPECT_EQ(cat().defaultReference(r.system), r.reference) << "system " << r.system;
        EXPECT_EQ(area.west, r.area.west) << "system " << r.system;
        EXPECT_EQ(area.east, r.area.east) << "system " << r.system;
        EXPECT_EQ(area.south, r.area.south) << "system " << r.system;
        EXPECT_EQ(area.north, r.area.north) << "system " << r.system;
    }
}

TEST_F(Readers, ProjectionParameters)
{
    lm::ParameterValues v;
    // The first argument chooses the reader, and with it how many values are wanted; the second is
    // the system. Slots beyond the reader's count must come back as zero, even if v held something
    // before.
    ASSERT_TRUE(cat().projectionParameters(1, 2, v));
    EXPECT_EQ(v, (lm::ParameterValues{9, 0, 3500000, 0, 1, 0, 0, 0}));
    ASSERT_TRUE(cat().projectionParameters(lm::kGeographicReader, 1, v));
    EXPECT_EQ(v, (lm::ParameterValues{3600, 3600, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(cat().projectionParameters(13, 5, v));
    EXPECT_EQ(v, (lm::ParameterValues{1, 2, 3, 4, 0, 0, 0, 0}));

    // An entry cached by a reader with fewer values does not answer one that needs more.
    ASSERT_TRUE(cat().projectionParameters(1, 6, v));
    EXPECT_EQ(v, (lm::ParameterValues{1.5, 2.5, 3.5, 4.5, 5.5, 0, 0, 0}));
    // The first read of system 6 fetched five values. Reader 5 wants seven, so the cached entry is
    // too short and the file is read once more. Reader 9 wants four, finds the longer entry and
    // gets its first four values with the rest zeroed.
    const auto reads = cat().fileReads();
    ASSERT_TRUE(cat().projectionParameters(5, 6, v));
    EXPECT_EQ(v, (lm::ParameterValues{1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 0}));
    EXPECT_EQ(cat().fileReads(), reads + 1);
    ASSERT_TRUE(cat().projectionParameters(9, 6, v));
    EXPECT_EQ(v, (lm::ParameterValues{1.5, 2.5, 3.5, 4.5, 0, 0, 0, 0}));
    EXPECT_EQ(cat().fileReads(), reads + 1) << "the entry of seven values answers a reader of four";

    EXPECT_FALSE(cat().projectionParameters(11, 2, v)) << "type 11 exists only as a user definition";
    EXPECT_EQ(error(), 12);
    clearError();
    // The fixture has no system 10, which gives the same code as an unsuitable reader.
    EXPECT_FALSE(cat().projectionParameters(1, 10, v));
    EXPECT_EQ(error(), 12);
}

TEST_F(Readers, ReferenceSystemsAndEllipsoids)
{
    // The shorter axis follows from the flattening as b = a * (1 - f), here about 6356752.314.
    const double wgsB = 6378137 * (1 - 1 / 298.257223563);
    // Reference 14 has no ellipsoid name and still has axes, so an empty name is no sign of a
    // missing ellipsoid.
    const struct {
        lm::Code reference;
        const char *nameDe, *nameEn, *ellDe, *ellEn;
        double a, b;
    } rows[] = {
        {10, "WGS 84", "WGS 84", "WGS 84", "WGS 84", 6378137, wgsB},
        {11, "Deutsches Hauptdreiecksnetz, Potsdam", "German main triangulation, Potsdam", "Bessel 1841 (Erdmessung)",
         "Bessel 1841", 6377397.155, 6356078.962818189},
        {14, "Lokales System", "Lokales System", "", "", 6378388, 6378388 * (1 - 1 / 297.0)},
        {15, "ETRS89", "ETRS89", "GRS 1980", "GRS 1980", 6378137, 6378137 * (1 - 1 / 298.257222101)},
    };
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        for (const auto& r : rows) {
            lm::LibText name, ell;
            double a = 0, b = 0;
            ASSERT_TRUE(cat().referenceName(r.reference, name)) << r.reference;
            ASSERT_TRUE(cat().ellipsoidName(r.reference, ell)) << r.reference;
            ASSERT_TRUE(cat().ellipsoidAxes(r.reference, a, b)) << r.reference;
            EXPECT_EQ(name.str(), w(language == 1 ? r.nameDe : r.nameEn)) << "reference " << r.reference;
            EXPECT_EQ(ell.str(), w(language == 1 ? r.ellDe : r.ellEn)) << "reference " << r.reference;
            // The longer axis must come back exactly; the shorter one may be off by the rounding
            // of its computation.
            EXPECT_EQ(a, r.a) << "reference " << r.reference;
            EXPECT_DOUBLE_EQ(b, r.b) << "reference " << r.reference;
        }
    }
}

TEST_F(Readers, ShiftParametersAreTheDifferenceOfTwoRecords)
{
    lm::ShiftParameters p;
    // The result is the first record minus the second. Reference 15 has 0.5 in dx, so -598.1 - 0.5
    // = -598.6; the other values of its record are zero and leave those of 11 as they are.
    ASSERT_TRUE(cat().shiftParameters(11, 15, p));
    EXPECT_DOUBLE_EQ(p.dx, -598.1 - 0.5);
    EXPECT_DOUBLE_EQ(p.dy, -73.7);
    EXPECT_DOUBLE_EQ(p.dz, -418.2);
    EXPECT_DOUBLE_EQ(p.rx, 0.202);
    EXPECT_DOUBLE_EQ(p.ry, 0.045);
    EXPECT_DOUBLE_EQ(p.rz, -2.455);
    EXPECT_DOUBLE_EQ(p.scale, 1 - 6.7e-6);
    ASSERT_TRUE(cat().shiftParameters(15, 11, p));
    EXPECT_DOUBLE_EQ(p.dx, 598.1 + 0.5);
    // The reverse direction changes the sign of the scale difference and does not take the
    // reciprocal: 1 + 6.7e-6 and not 1 / (1 - 6.7e-6), which differs by about 4.5e-11 and would
    // fail this comparison.
    EXPECT_DOUBLE_EQ(p.scale, 1 + 6.7e-6);
    // A reference against itself gives the neutral transition, with a scale of 1 and not 0.
    ASSERT_TRUE(cat().shiftParameters(11, 11, p));
    EXPECT_EQ(p.dx, 0);
    EXPECT_EQ(p.rz, 0);
    EXPECT_EQ(p.scale, 1);

    EXPECT_FALSE(cat().shiftParameters(1001, 1002, p));
    EXPECT_EQ(error(), 10) << "user transition not defined";
    // The leading 1 marks the transition as defined; the six shifts and rotations and the scale
    // factor follow. They are handed out as they stand, without any difference being formed.
    lm::state().userTransition = {1, 1, 2, 3, 4, 5, 6, 1.000002};
    ASSERT_TRUE(cat().shiftParameters(1001, 1002, p));
    EXPECT_EQ(p.dz, 3);
    EXPECT_EQ(p.scale, 1.000002);
    clearError();
    // Error 9 is raised whichever of the two numbers is unknown: 16 as the target here, 0 as the
    // source below.
    EXPECT_FALSE(cat().shiftParameters(10, 16, p));
    EXPECT_EQ(error(), 9);
    clearError();
    EXPECT_FALSE(cat().shiftParameters(0, 10, p));
    EXPECT_EQ(error(), 9);
}

TEST_F(Readers, GridRelations)
{
    lm::GridRelations r;
    ASSERT_TRUE(cat().gridRelations(12, r));
    EXPECT_EQ(r.side, 1);
    EXPECT_EQ(r.partner, 13);
    EXPECT_EQ(r.equivalent, 11);
    // Starts at 9, so the 0 expected for reference 13 has to come from the reader.
    lm::Code side = 9;
    ASSERT_TRUE(cat().gridSide(13, side));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(cat().gridPartner(13), 12);
    EXPECT_EQ(cat().gridEquivalent(12), 11);
    clearError();
    // Reference 13 belongs to a grid but names no equivalent. The answer is 0 with error 26, a
    // code apart from the 9 given for a reference that is not grid-based at all.
    EXPECT_EQ(cat().gridEquivalent(13), 0);
    EXPECT_EQ(error(), 26);
    clearError();
    EXPECT_FALSE(cat().gridRelations(10, r));
    EXPECT_EQ(error(), 9) << "not grid-based";
    EXPECT_EQ(cat().gridPartner(10), 0);
    // A shift is needed unless the two numbers are the same or both are in the equivalent list.
    EXPECT_TRUE(cat().shiftNeeded(10, 11));
    EXPECT_FALSE(cat().shiftNeeded(10, 15)) << "both equivalent";
    EXPECT_FALSE(cat().shiftNeeded(11, 11));
}

TEST_F(Readers, EllipsoidAxesOfGridReferencesComeFromTheOpenGrid)
{
    double a = 0, b = 0;
    // Grid references take their axes from the grid file, so without one the read fails although
    // the reference itself exists.
    EXPECT_FALSE(cat().ellipsoidAxes(12, a, b)) << "no grid open";
    EXPECT_EQ(error(), 11);
    // The order is source a, source b, target a, target b. Reference 12 is on side 1 and takes the
    // first two, 13 on side 0 the last two.
    cat().setOpenGridAxes(lm::GridAxes{6377397.155, 6356078.963, 6378137, 6356752.314});
    ASSERT_TRUE(cat().ellipsoidAxes(12, a, b));
    EXPECT_EQ(a, 6377397.155) << "grid side 1: source axes";
    ASSERT_TRUE(cat().ellipsoidAxes(13, a, b));
    EXPECT_EQ(b, 6356752.314) << "grid side 0: target axes";
    // Another grid file: the axes cached from the first one are dropped, the catalogue's kept.
    ASSERT_TRUE(cat().ellipsoidAxes(10, a, b));
    cat().setOpenGridAxes(lm::GridAxes{1, 2, 3, 4});
    const auto reads = cat().fileReads();
    ASSERT_TRUE(cat().ellipsoidAxes(12, a, b));
    EXPECT_EQ(a, 1);
    ASSERT_TRUE(cat().ellipsoidAxes(10, a, b));
    // The one further read belongs to reference 12, whose cached axes were dropped with the old
    // grid; 10 was answered without the file.
    EXPECT_EQ(cat().fileReads(), reads + 1) << "ellipsoid 10 stayed cached";
    // Without a grid the cached grid axes must go as well, or 13 would still be answered from the
    // closed one.
    cat().setOpenGridAxes(std::nullopt);
    clearError();
    EXPECT_FALSE(cat().ellipsoidAxes(13, a, b));
    EXPECT_EQ(error(), 11);
}

TEST_F(Readers, UserTypes)
{
    lm::LibText name;
    lm::TypeCaptions captions;
    int count = 0;
    lm::UserTypeBounds bounds;
    ASSERT_TRUE(cat().userTypeName(1, name));
    EXPECT_EQ(name, "Transversale Mercatorprojektion");
    ASSERT_TRUE(cat().userTypeCaptions(1, count, captions));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(captions[0], "Mittelmeridian [Grad]");
    EXPECT_EQ(captions[3], "False Northing [m]");
    EXPECT_EQ(captions[4], "1234567890123456789012345678901234567890123456789012345678901234") << "full width";
    // Captions past the count are empty, so nothing of a neighbouring record shows through.
    EXPECT_EQ(captions[5], "");
    ASSERT_TRUE(cat().userTypeBounds(1, bounds));
    EXPECT_EQ(bounds.count, 5);
    EXPECT_EQ(bounds.minimum[0], -180);
    EXPECT_EQ(bounds.maximum[1], 90);
    EXPECT_EQ(bounds.excluded[2], 0);
    EXPECT_EQ(bounds.excluded[0], 1.7e308);
    // The order slot of the fourth parameter holds 3, that of the first 0xFFFF; the two are
    // checked side by side so that a shifted slot would be noticed.
    EXPECT_EQ(bounds.order[3], 3);
    EXPECT_EQ(bounds.order[0], 0xFFFF);
    EXPECT_EQ(bounds.minimum[4], 0.5);
    EXPECT_EQ(bounds.excluded[7], 1.7e308);

    ASSERT_EQ(setlanguage(2), 1);
    ASSERT_TRUE(cat().userTypeCaptions(1, count, captions));
    EXPECT_EQ(captions[0], "Central meridian [degrees]");
    ASSERT_TRUE(cat().userTypeCaptions(2, count, captions));
    // The count is the position of the last filled caption and not the number of filled ones: 1, 2
    // and 5 give 5, and the two gaps are kept as empty captions.
    EXPECT_EQ(count, 5) << "captions 1, 2 and 5 filled";
    ASSERT_TRUE(cat().userTypeCaptions(3, count, captions));
    EXPECT_EQ(count, 1) << "only caption 1";
    ASSERT_TRUE(cat().userTypeBounds(3, bounds));
    EXPECT_EQ(bounds.count, 1);
}

TEST_F(Readers, AnswersForUserAndReservedNumbers)
{
    // One question whose answer is a single text. The lambda fits readers that return several
    // texts to this shape and throws the others away.
    struct TextRow {
        const char* name;
        std::function<bool(lm::LibText&)> read;
        const char *german, *english;
    };
    auto& c = cat();
    // Numbers from 1001 belong to the first user system and those from 1101 to the second, with
    // the projection type in the last two digits, so 1005 and 1105 are both of type 5. The type 99
    // stands for the geographic projection, which is why 1099 and 1199 are answered although 1051
    // is not.
    const TextRow rows[] = {
        {"systemName 1001", [&](lm::LibText& t) { return c.systemName(1001, t); },
         "1. benutzerdefiniertes Koordinatensystem", "1st user-defined Coordinate System"},
        {"systemName 1050", [&](lm::LibText& t) { return c.systemName(1050, t); },
         "1. benutzerdefiniertes Koordinatensystem", "1st user-defined Coordinate System"},
        {"systemName 1199", [&](lm::LibText& t) { return c.systemName(1199, t); },
         "2. benutzerdefiniertes Koordinatensystem", "2nd user-defined Coordinate System"},
        {"axis 1 of 1005", [&](lm::LibText& t) { lm::LibText x; return c.axisNames(1005, t, x); }, "1. Wert", "1st val."},
        {"axis 2 of 1105", [&](lm::LibText& t) { lm::LibText x; return c.axisNames(1105, x, t); }, "2. Wert", "2nd val."},
        {"mask 1 of 1099", [&](lm::LibText& t) { lm::LibText x; return c.inputMasks(1099, t, x); }, "?xxxxxxx", "?xxxxxxx"},
        {"mask 2 of 1101", [&](lm::LibText& t) { lm::LibText x; return c.inputMasks(1101, x, t); }, "?yyyyyyy", "?yyyyyyy"},
        {"referenceName 0", [&](lm::LibText& t) { return c.referenceName(0, t); }, "Standardbezugssystem",
         "Default Reference System"},
        {"referenceName 1002", [&](lm::LibText& t) { return c.referenceName(1002, t); },
         "Benutzerdefiniertes geodätisches Bezugssystem", "User-defined geodetic Reference System"},
        {"referenceName 1100", [&](lm::LibText& t) { return c.referenceName(1100, t); },
         "Ohne Bezugssystemwechsel auf Standard-Ellipsoiden", "Without Reference System Transition on standard ellipsoids"},
        {"referenceName 1150", [&](lm::LibText& t) { return c.referenceName(1150, t); },
         "Ohne Bezugssystemwechsel auf benutzerdef. Ellipsoiden",
         "Without Reference System Transition on user defined ellipsoids"},
        {"referenceName 1200", [&](lm::LibText& t) { return c.referenceName(1200, t); },
         "Ohne Bezugssystemwechsel und ohne Ellipsoidübergang",
         "Without Reference System Transition and Ellipsoid Transition"},
        {"ellipsoidName 1001", [&](lm::LibText& t) { return c.ellipsoidName(1001, t); }, "Benutzerdefiniertes Ellipsoid",
         "User-defined ellipsoid"},
        {"userTypeName 99", [&](lm::LibText& t) { return c.userTypeName(99, t); }, "Geographische Projektion",
         "Geographic Projection"},
        {"caption 1 of 99", [&](lm::LibText& t) { lm::TypeCaptions k; int n; bool ok = c.userTypeCaptions(99, n, k); t = k[0]; return ok && n == 3; },
         "Längeneinheiten", "Longitude units"},
        {"caption 3 of 99", [&](lm::LibText& t) { lm::TypeCaptions k; int n; bool ok = c.userTypeCaptions(99, n, k); t = k[2]; return ok; },
         "[Grad] relativ zu Greenwich", "[degrees] relative to Greenwich"},
    };
    // These texts are built in. Taking the count before the loop and comparing it after both
    // languages shows that neither a question nor a language change reads the file.
    const auto readsBefore = cat().fileReads();
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        for (const TextRow& r : rows) {
            lm::LibText t;
            EXPECT_TRUE(r.read(t)) << r.name;
            EXPECT_EQ(t.str(), w(language == 1 ? r.german : r.english)) << r.name << " language " << language;
        }
    }
    EXPECT_EQ(cat().fileReads(), readsBefore) << "answered without the file";

    // Each lambda must return false. The code tells which kind of number was refused: 12 for
    // systems and types, 9 for references and 11 for ellipsoids. The first row also fails if the
    // text is not emptied, since it starts as "x" and its lambda would then return true.
    const struct {
        const char* name;
        std::function<bool()> read;
        lm::Code error;
    } failures[] = {
        {"systemName 1051", [&] { lm::LibText t("x"); return c.systemName(1051, t) || t != ""; }, 12},
        {"systemName 0", [&] { lm::LibText t; return c.systemName(0, t); }, 12},
        {"axisNames 1100", [&] { lm::LibText a, b; return c.axisNames(1100, a, b); }, 12},
        {"inputMasks 10", [&] { lm::LibText a, b; return c.inputMasks(10, a, b); }, 12},
        {"referenceName 1000", [&] { lm::LibText t; return c.referenceName(1000, t); }, 9},
        {"ellipsoidName 1000", [&] { lm::LibText t; return c.ellipsoidName(1000, t); }, 11},
        {"userTypeName 4", [&] { lm::LibText t; return c.userTypeName(4, t); }, 12},
        {"userTypeCaptions 98", [&] { lm::TypeCaptions k; int n; return c.userTypeCaptions(98, n, k); }, 12},
        {"userTypeBounds 0", [&] { lm::UserTypeBounds b; return c.userTypeBounds(0, b); }, 12},
        {"projectionType 1017", [&] { lm::Code t; return c.projectionType(1017, t); }, 12},
        {"projectionKind 1000", [&] { lm::Code t; return c.projectionKind(1000, t); }, 12},
        {"systemArea 1099", [&] { lm::Area a; return c.systemArea(1099, a); }, 12},
        {"ellipsoidAxes 0", [&] { double a, b; return c.ellipsoidAxes(0, a, b); }, 11},
        {"ellipsoidAxes 1003", [&] { double a, b; return c.ellipsoidAxes(1003, a, b); }, 11},
    };
    for (const auto& f : failures) {
        clearError();
        EXPECT_FALSE(f.read()) << f.name;
        EXPECT_EQ(error(), f.error) << f.name;
    }

    lm::Code type = 0;
    // The type is the number less 1000 or 1100: 1016 gives 16 and 1107 gives 7. No user system has
    // been defined at this point, so the answer comes from the number alone.
    EXPECT_TRUE(cat().projectionType(1016, type));
    EXPECT_EQ(type, 16);
    EXPECT_TRUE(cat().projectionKind(1107, type));
    EXPECT_EQ(type, 7);
    // The user systems default to reference 10. The base number 1000 is not one of them and gives
    // 0, as does 500, which the fixture does not contain.
    EXPECT_EQ(cat().defaultReference(1000), 0);
    EXPECT_EQ(cat().defaultReference(1050), 10);
    EXPECT_EQ(cat().defaultReference(1150), 10);
    EXPECT_EQ(cat().defaultReference(500), 0);
    lm::UserTypeBounds geographic;
    // The bounds of the geographic type do not come from the file. The upper limits are 3600 times
    // the lower ones: 180 * 3600 = 648000 and 90 * 3600 = 324000.
    ASSERT_TRUE(cat().userTypeBounds(99, geographic));
    EXPECT_EQ(geographic.count, 3);
    EXPECT_EQ(geographic.minimum[0], 180);
    EXPECT_EQ(geographic.maximum[0], 648000);
    EXPECT_EQ(geographic.minimum[1], 90);
    EXPECT_EQ(geographic.maximum[1], 324000);
    EXPECT_EQ(geographic.maximum[2], 180);
    EXPECT_EQ(geographic.excluded[2], 1.7e308);
    EXPECT_EQ(geographic.order[1], 0xFFFF);
    double a = 0, b = 0;
    // Ellipsoid 1002 is answered from the axes the user has set for the target side, in the order
    // a, b.
    lm::state().userTarget = {6400000, 6300000};
    ASSERT_TRUE(cat().ellipsoidAxes(1002, a, b));
    EXPECT_EQ(a, 6400000);
    EXPECT_EQ(b, 6300000);
}

TEST_F(Readers, UserParametersAndAreas)
{
    // Slot 0 serves the numbers 10xx and slot 1 the numbers 11xx. Each slot holds eight values,
    // and the reader passes on as many as its type has: five for 1, four for 13, eight for 11. The
    // type stored in slot 0 is 13, yet 1001 is answered, so it is the number that must suit the
    // reader.
    lm::state().userSystem[0] = {13, {1, 2, 3, 4, 5, 6, 7, 8}};
    lm::state().userSystem[1] = {16, {11, 12, 13, 14, 15, 16, 17, 18}};
    lm::ParameterValues v;
    ASSERT_TRUE(cat().projectionParameters(1, 1001, v));
    EXPECT_EQ(v, (lm::ParameterValues{1, 2, 3, 4, 5, 0, 0, 0}));
    ASSERT_TRUE(cat().projectionParameters(13, 1113, v));
    EXPECT_EQ(v, (lm::ParameterValues{11, 12, 13, 14, 0, 0, 0, 0}));
    // The reader of type 13 also serves type 16, so it answers the type-16 user numbers.
    ASSERT_TRUE(cat().projectionParameters(13, 1016, v));
    EXPECT_EQ(v, (lm::ParameterValues{1, 2, 3, 4, 0, 0, 0, 0}));
    ASSERT_TRUE(cat().projectionParameters(13, 1116, v));
    EXPECT_EQ(v, (lm::ParameterValues{11, 12, 13, 14, 0, 0, 0, 0}));
    ASSERT_TRUE(cat().projectionParameters(11, 1111, v));
    EXPECT_EQ(v, (lm::ParameterValues{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_FALSE(cat().projectionParameters(2, 1001, v)) << "not its user number";
    EXPECT_FALSE(cat().projectionParameters(lm::kGeographicReader, 1099, v));

    // The areas below follow from these values. Type 1 takes 20 degrees on each side of 170, which
    // gives 150 to 190, cut to 180. Type 4 is built around the third value: -175 - 20 is cut to
    // -180 and -175 + 20 = -155. Type 5 also takes 80 - 20 = 60 as its southern edge, while 80 +
    // 20 is cut to 89.
    lm::state().userSystem[0].p = {170, 80, -175, 85, 0, 0, 0, 0};
    // Type 9 reaches 5 degrees around 170 and 80. Type 11 spans two points with a margin of 10:
    // west is 170 - 10 = 160 and east -175 + 10 = -165, so west is greater than east and the area
    // crosses the 180 degree meridian; 85 + 10 is cut to 90. The numbers 11xx use slot 1: 11 - 20
    // = -9 and 11 + 20 = 31.
    const struct {
        lm::Code system;
        lm::Area expected;
    } rows[] = {
        {1001, {150, 180, -89, 89}},
        {1003, {150, 180, -89, 89}},
        {1004, {-180, -155, -89, 89}},
        {1014, {-180, -145, -89, 89}},
        {1005, {150, 180, 60, 89}},
        {1010, {150, 180, 60, 89}},
        {1009, {165, 175, 75, 85}},
        {1011, {160, -165, 70, 90}},
        {1002, {-180, 180, -89, 89}},
        {1015, {-180, 180, -89, 89}},
        {1013, {-180, 180, -90, 90}},
        {1016, {-180, 180, -90, 90}},
        {1116, {-180, 180, -89, 89}},
        {1112, {-180, 180, -89, 89}},
        {1113, {-180, 180, -90, 90}},
        {1101, {-9, 31, -89, 89}},
        {1106, {-9, 31, -8, 32}},
    };
    for (const auto& r : rows) {
        lm::Area area;
        ASSERT_TRUE(cat().systemArea(r.system, area)) << r.system;
        EXPECT_EQ(area.west, r.expected.west) << "system " << r.system;
        EXPECT_EQ(area.east, r.expected.east) << "system " << r.system;
        EXPECT_EQ(area.south, r.expected.south) << "system " << r.system;
        EXPECT_EQ(area.north, r.expected.north) << "system " << r.system;
    }
}

TEST_F(Readers, CacheIsFirstInFirstOutAndHitsDoNotReorder)
{
    lm::LibText name;
    // Returns how many file reads one name request costs: 0 for a hit and 1 for a miss. It also
    // requires the request to succeed.
    auto readsFor = [&](lm::Code system) {
        const auto before = cat().fileReads();
        EXPECT_TRUE(cat().systemName(system, name)) << system;
        return cat().fileReads() - before;
    };
    // The letters stand for systems 1 to 5 in order, and the cache has four places. Replacing the
    // oldest entry makes 5 drop 1, then 1 drop 2, then 2 drop 3. Had the hit on 1 renewed its
    // place, 5 would have dropped 2 and the next request for 1 would cost no read.
    const struct {
        lm::Code system;
        std::uint64_t reads;
    } steps[] = {
        {1, 1}, {2, 1}, {3, 1}, {4, 1},
        {1, 0},   // A is still cached
        {5, 1},   // E drops A although A was used last: hits do not reorder
        {1, 1},   // so A comes from the file again ...
        {4, 0},   // ... D stays (cache now A E D C)
        {2, 1},   // B was dropped by A
    };
    int step = 0;
    for (const auto& s : steps)
        EXPECT_EQ(readsFor(s.system), s.reads) << "step " << ++step << " (system " << s.system << ")";
}

TEST_F(Readers, LanguageChangeEmptiesOnlyTheTextCaches)
{
    lm::LibText name;
    lm::Area area;
    ASSERT_TRUE(cat().referenceName(11, name));
    ASSERT_TRUE(cat().systemArea(2, area));
    EXPECT_EQ(name.str(), "Deutsches Hauptdreiecksnetz, Potsdam");
    // Taken after both the name and the area have been loaded, so any increase from here on is a
    // repeated read.
    const auto reads = cat().fileReads();
    ASSERT_EQ(setlanguage(2), 1);
    // Areas do not depend on the language and are therefore still answered from the cache after
    // the change.
    ASSERT_TRUE(cat().systemArea(2, area));
    EXPECT_EQ(cat().fileReads(), reads) << "the area cache keeps its entries";
    ASSERT_TRUE(cat().referenceName(11, name));
    EXPECT_EQ(name.str(), "German main triangulation, Potsdam");
    EXPECT_EQ(cat().fileReads(), reads + 1) << "names come from the English slots";
    // Setting the language already in force must not empty the caches, so the English name is not
    // fetched a second time.
    ASSERT_EQ(setlanguage(2), 1);
    ASSERT_TRUE(cat().referenceName(11, name));
    EXPECT_EQ(cat().fileReads(), reads + 1) << "the same language keeps the cache";
}

TEST_F(Readers, ShortReadIsError20AndNothingIsCached)
{
    lmtest::TempDir dir;
    const std::string file = dir.dir() + "LandmathBn.bin";
    // Works on a private copy, because the file is cut short below and the fixture is shared with
    // the other tests.
    lmtest::writeFile(file, lmtest::readFile(lmtest::basicFixture() + "LandmathBn.bin"));
    // Attaches the copy in place of the fixture from the setup; from here on cat() refers to the
    // copy.
    lm::attachLibrary(dir.dir().c_str());
    // The catalogue was complete when it was opened, so the checks made on opening have passed and
    // only the later record read can notice the loss.
    ASSERT_EQ(::truncate(file.c_str(), 290), 0);   // the file shrinks while it is open
    lm::LibText name("kept");
    EXPECT_FALSE(cat().systemName(9, name));
    EXPECT_EQ(error(), 20);
    // The second request must reach the file again. Had the failed record been cached, it would be
    // answered without a read and could pass for a valid entry.
    const auto reads = cat().fileReads();
    EXPECT_FALSE(cat().systemName(9, name));
    EXPECT_EQ(cat().fileReads(), reads + 1) << "the failed read was not cached";
    lm::Code type = 0;
    // Without this the 20 from the name reader would satisfy the check on the type reader.
    clearError();
    EXPECT_FALSE(cat().projectionType(9, type));
    EXPECT_EQ(error(), 20);
    char* text = nullptr;
    // The error text follows the language set when it is asked for, not the one in force when the
    // read failed.
    ASSERT_EQ(setlanguage(2), 1);
    ASSERT_EQ(geterrorcode(&text), 1);
    EXPECT_STREQ(text, "Error on reading from a file");
}

}  // namespace
