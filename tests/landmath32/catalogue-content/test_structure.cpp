// The compiled real catalogue (build/lib/LandmathBn.bin, read through the catalogue reader)
// against what the region tables, the zone lists and the position-status list rely on: names
// in both languages for every system and every reference system of the eight continent
// tables, every reference system 1 to 348 with its ellipsoid, the zoned systems and their central meridians, the
// position-status systems and their fixed references, the sister groups of the driver, the
// code lists, the default references and the user-definable types.
#include "catalogue/catalogue.h"
#include "content_support.h"
#include "frame/attach.h"
#include "landmath32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

// Folder that holds continents.tbl and the tables it names; each path is formed by appending a
// slash and a file name.
const std::string kRegions = LM_REGION_TABLES;

// Attaches the real catalogue and parses the region tables afresh before each test, so a test may
// change the language or the library state without affecting the next one. The helpers below turn
// reader failures into empty or zero results, which the tests then report with the system number.
class Structure : public ::testing::Test {
protected:
    void SetUp() override
    {
        lm::attachLibrary(LM_REAL_CATALOGUE_DIR);
        // The continent list names the table file of every continent in its last column.
        std::ifstream list(kRegions + "/continents.tbl");
        // Blank lines, comments and section headers are skipped; what remains is one row per
        // continent.
        for (std::string line; std::getline(list, line);) {
            if (line.empty() || line[0] == '#' || line[0] == '[')
                continue;
            // Takes the text after the last bar and trims it: a row ending in "| europe.tbl " with
            // a carriage return gives "europe.tbl". Without a bar, rfind returns npos, npos + 1
            // wraps to 0 and the whole line is taken as the name.
            std::string file = line.substr(line.rfind('|') + 1);
            file.erase(0, file.find_first_not_of(' '));
            // The carriage return is trimmed too, so a list saved with Windows line ends still
            // yields names that can be opened.
            file.erase(file.find_last_not_of(" \r") + 1);
            continents[file] = content::readRegionTable(kRegions + "/" + file);
        }
        // at() throws when the continent list lacks the table, so the test fails in the setup
        // instead of running on an empty table.
        europe = continents.at("europe.tbl");
        world = continents.at("world-wide.tbl");
    }
    void TearDown() override
    {
        // The language loops end in language 2; put 1 back while the library is still attached.
        setlanguage(1);
        lm::detachLibrary();
    }
    lm::Catalogue& cat() { return lm::catalogue(); }

    // The systems of the pair lists of all continents with the four universal systems that
    // the completion adds (user-defined numbers left out).
    std::set<int> tableSystems() const
    {
        // Being a set, the result holds a system once however many continents or groups list it,
        // which is what makes its size comparable with a fixed number.
        std::set<int> out = {6, 32, 1, 500};
        for (const auto& [file, t] : continents)
            for (const auto& [g, pairs] : t.pairs)
                for (const auto& [s, r] : pairs)
                    if (s < 1000)
                        out.insert(s);
        return out;
    }
    // The reference systems of the pair lists and reference lists of all continents with the
    // ones the completion adds (the special numbers 1000 and above left out).
    std::set<int> tableReferences() const
    {
        // References are gathered from two places, since a reference system may stand in a group's
        // reference list without being paired with a system there.
        std::set<int> out = {10, 208, 209};
        for (const auto& [file, t] : continents) {
            for (const auto& [g, pairs] : t.pairs)
                for (const auto& [s, r] : pairs)
                    if (r < 1000)
                        out.insert(r);
            for (const auto& [g, refs] : t.references)
                for (int r : refs)
                    if (r < 1000)
                        out.insert(r);
        }
        return out;
    }
    // Gives an empty string both when the reader fails and when the record is blank, so a test for
    // emptiness covers an unknown number and an unused one alike.
    std::string name(lm::Code system)
    {
        lm::LibText t;
        return cat().systemName(system, t) ? t.str() : std::string();
    }
    // Type 0 stands for a failed read as well as for a blank record.
    lm::Code type(lm::Code system)
    {
        lm::Code t = 0;
        return cat().projectionType(system, t) ? t : 0;
    }
    // Kind 0 likewise means that there is no usable entry. The kind is what selects the parameter
    // reader and what tells whether a system reports zones.
    lm::Code kind(lm::Code system)
    {
        lm::Code k = 0;
        return cat().projectionKind(system, k) ? k : 0;
    }
    lm::ParameterValues parameters(lm::Code system)
    {
        lm::ParameterValues v{};
        const lm::Code k = kind(system);
        // The parameters are read through the reader of the system's kind; kind 16 goes through
        // the reader of 13, which serves both. Values beyond the reader's count are zero, so
        // callers may compare slots that a type does not use.
        cat().projectionParameters(k == 16 ? 13 : k, system, v);
        return v;
    }
    std::map<std::string, content::RegionTable> continents;   // by table file
    content::RegionTable europe, world;
};

TEST_F(Structure, EverySystemOfTheListsHasNamesInBothLanguages)
{
    ASSERT_EQ(continents.size(), 8u) << "continents.tbl names eight continent tables";
    const auto systems = tableSystems();
    // Pins the size of the union: a system added to or dropped from a region table changes this
    // number, unless another table or the four fixed systems also hold it.
    EXPECT_EQ(systems.size(), 664u);
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        for (int s : systems) {
            EXPECT_FALSE(name(static_cast<lm::Code>(s)).empty()) << "system " << s << " language " << language;
            EXPECT_NE(kind(static_cast<lm::Code>(s)), 0) << "system " << s << " has no projection kind";
            lm::LibText a1, a2, m1, m2;
            // A failed read ends the test here, because the checks below would otherwise judge
            // texts that were never filled.
            ASSERT_TRUE(cat().axisNames(static_cast<lm::Code>(s), a1, a2)) << s;
            ASSERT_TRUE(cat().inputMasks(static_cast<lm::Code>(s), m1, m2)) << s;
            EXPECT_FALSE(a1.isEmpty()) << "system " << s << " has no caption of its first value";
            EXPECT_FALSE(m1.isEmpty()) << "system " << s << " has no input mask";
            // An empty second mask marks a one-text (alphanumeric) system.
            EXPECT_EQ(m2.isEmpty(), cat().isAlphanumeric(static_cast<lm::Code>(s))) << "system " << s;
            if (!m2.isEmpty()) {
                // The limit concerns only systems with two values; a one-text system has an empty
                // second mask and is exempt.
                EXPECT_LE(m1.length(), 13) << "system " << s << ": the mask leaves no room for decimals";
            }
        }
    }
}

TEST_F(Structure, EveryReferenceSystemOfTheListsHasNamesInBothLanguages)
{
    const auto references = tableReferences();
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        // The reads are asserted and end the test, while empty texts are only expected not to
        // occur, so one run lists every blank name it reaches.
        for (int r : references) {
            lm::LibText n, e;
            ASSERT_TRUE(cat().referenceName(static_cast<lm::Code>(r), n)) << r;
            ASSERT_TRUE(cat().ellipsoidName(static_cast<lm::Code>(r), e)) << r;
            EXPECT_FALSE(n.isEmpty()) << "reference " << r << " language " << language;
            EXPECT_FALSE(e.isEmpty()) << "ellipsoid " << r << " language " << language;
        }
    }
}

TEST_F(Structure, FirstPairOfEveryGroupIsARealSystem)
{
    for (const auto& [file, t] : continents)
        for (const auto& [g, pairs] : t.pairs) {
            // front() on an empty vector is undefined, so a group without pairs is passed over.
            if (pairs.empty())
                continue;
            const auto [s, r] = pairs.front();
            EXPECT_FALSE(name(static_cast<lm::Code>(s)).empty()) << file << " group " << g << " first system " << s;
            EXPECT_TRUE(kind(static_cast<lm::Code>(s)) != 0) << file << " group " << g << " first system " << s;
            // Numbers from 1000 up are special choices and not compiled reference systems; for
            // such a pair only the system half is checked.
            if (r < 1000) {
                lm::LibText n;
                EXPECT_TRUE(cat().referenceName(static_cast<lm::Code>(r), n) && !n.isEmpty())
                    << file << " group " << g << " first reference " << r;
            }
        }
}

TEST_F(Structure, EveryReferenceSystemHasNamesAndAnEllipsoid)
{
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        // The upper bound is fixed here and not taken from the directory, so a catalogue that
        // loses its last references fails; one that gains some needs the bound raised.
        for (lm::Code r = 1; r <= 348; ++r) {
            lm::LibText n, e;
            ASSERT_TRUE(cat().referenceName(r, n)) << r;
            ASSERT_TRUE(cat().ellipsoidName(r, e)) << r;
            EXPECT_FALSE(n.isEmpty()) << "reference " << r << " language " << language;
            EXPECT_FALSE(e.isEmpty()) << "ellipsoid " << r << " language " << language;
            double a = 0, b = 0;
            ASSERT_TRUE(cat().ellipsoidAxes(r, a, b)) << "ellipsoid " << r;
            // The axes must be in metres and in the order a, b: 6377397.155 and 6356078.963 pass,
            // kilometres or swapped axes do not. Equal axes are allowed, which admits a sphere.
            EXPECT_TRUE(a > 6.3e6 && a < 6.4e6 && b > 6.3e6 && b <= a) << "ellipsoid " << r << ": " << a << " " << b;
        }
    }
}

// The zone rules of the zone lists: systems, zones and the central meridian of zone z in
// degrees, east positive.
struct ZoneRule {
    std::vector<int> systems;
    // Both ends are inclusive and use the zone numbers of the list, which need not start at 1:
    // system 89 has zones 19 to 31. The meridian function takes the same number.
    int first, last;
    std::function<double(int)> meridian;
};

const std::vector<ZoneRule>& zoneRules()
{
    // Built once and kept for the whole run, so the returned reference stays valid. The two-branch
    // rules fold longitudes past 180 to the west: for system 2 zone 61 gives -(360 - 183) = -177.
    // System 3 counts from 180 west, so zone 30 is -3 and zone 31 is 3, while system 4 counts from
    // Greenwich, so zone 30 is 177 and zone 31 is -177.
    static const std::vector<ZoneRule> rules = {
        {{2}, 1, 120, [](int z) { return z <= 60 ? 3.0 * z : -(360.0 - 3 * z); }},
        {{3, 60, 535}, 1, 60, [](int z) { return z <= 30 ? -(183.0 - 6 * z) : 6.0 * z - 183; }},
        {{4}, 1, 60, [](int z) { return z <= 30 ? 6.0 * z - 3 : -(363.0 - 6 * z); }},
        {{38, 96}, 4, 9, [](int z) { return 3.0 * z; }},
        {{88}, 1, 5, [](int z) { return 3.0 * z + 18; }},
        {{89}, 19, 31, [](int z) { return 1.0 * z; }},
        {{97}, 2, 5, [](int z) { return 6.0 * z - 3; }},
        {{100}, 3, 6, [](int z) { return 3.0 * z; }},
        {{466}, 1, 4, [](int z) { return 3.0 * z; }},
        {{583}, 2, 4, [](int z) { return 3.0 * z; }},
        {{468, 494}, 1, 6, [](int z) { return 3.0 * z; }},
        {{478, 479, 480, 481, 484, 486}, 3, 6, [](int z) { return 3.0 * z; }},
        {{638}, 3, 4, [](int z) { return 3.0 * z; }},
        {{470, 472}, 30, 33, [](int z) { return z <= 30 ? -(183.0 - 6 * z) : 6.0 * z - 183; }},
        {{637}, 32, 32, [](int z) { return 6.0 * z - 183; }},
        {{485}, 2, 3, [](int z) { return 6.0 * z - 3; }},
        {{523}, 34, 39, [](int z) { return 3.0 * z; }},
        {{524}, 48, 50, [](int z) { return 6.0 * z - 183; }},
        {{534, 625}, 5, 7, [](int z) { return 3.0 * z; }},
        {{575}, 5, 6, [](int z) { return 3.0 * z; }},
        {{579}, 1, 7, [](int z) { return -(75.0 - 3 * z); }},
        {{584, 585}, 1, 9, [](int z) { return 5.0 * z + 111; }},
        {{587, 588}, 47, 58, [](int z) { return 6.0 * z - 183; }},
        {{591}, 1, 7, [](int z) { return 139.0 + 2 * z; }},   // the sheets 54/2 (141 E) to 56/2
        {{655}, 25, 45, [](int z) { return 3.0 * z; }},
        {{656}, 13, 23, [](int z) { return 6.0 * z - 3; }},
    };
    return rules;
}

// Brings a longitude into the range above -180 up to and including 180: 183 becomes -177 and -180
// becomes 180. Both sides of the meridian comparison pass through it, so values that differ by
// whole turns count as equal.
double normalised(double lon)
{
    while (lon > 180)
        lon -= 360;
    while (lon <= -180)
        lon += 360;
    return lon;
}

TEST_F(Structure, ZonedSystemsFollowTheZoneLists)
{
    // Collects the systems that have a rule; the second loop uses it to find those that must not
    // report zones.
    std::set<int> zoned;
    for (const auto& rule : zoneRules())
        for (int s : rule.systems) {
            zoned.insert(s);
            const auto sys = static_cast<lm::Code>(s);
            ASSERT_FALSE(name(sys).empty()) << "system " << s << " has a zone list but no entry";
            EXPECT_EQ(kind(sys), 2) << "system " << s << " has a zone list, so it must report zones";
            // Two projection types share the zoned kind 2, so the type is checked apart from the
            // kind.
            EXPECT_TRUE(type(sys) == 2 || type(sys) == 118) << "system " << s << " type " << type(sys);
            // The first value is the central meridian of zone 1 and the second the zone width, so
            // zone z lies at p[0] + (z - 1) * p[1]. For system 3 the rule asks for -177 and 6:
            // zone 32 is -177 + 31 * 6 = 9, the same as 6 * 32 - 183. System 2 reaches 3 + 119 * 3
            // = 360 in zone 120, which needs normalising to 0.
            const auto p = parameters(sys);
            for (int z = rule.first; z <= rule.last; ++z)
                EXPECT_NEAR(normalised(p[0] + (z - 1) * p[1]), normalised(rule.meridian(z)), 1e-9)
                    << "system " << s << " zone " << z;
            // The zone of the zone list must be reachable from its own central meridian.
            EXPECT_LE(rule.last, static_cast<int>(std::lround(360 / p[1]))) << "system " << s;
        }
    // Every other system of the lists must not report zones, or its zone box would be empty.
    for (int s : tableSystems()) {
        if (zoned.count(s))
            continue;
        const lm::Code k = kind(static_cast<lm::Code>(s));
        // The one system of the lists that may be of the zoned kind without a rule above; a second
        // one would need its own exception or a zone list.
        if (s == 51) {
            EXPECT_EQ(k, 2) << "system 51 (MGRS) has the zoned parameters but no zone list";
        } else {
            EXPECT_NE(k, 2) << "system " << s << " would report zones without a zone list";
        }
    }
}

TEST_F(Structure, PositionStatusSystemsCarryTheirReference)
{
    const std::vector<int> status = {466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478, 479, 480,
                                     481, 482, 483, 484, 485, 486, 487, 488, 489, 490, 491, 494, 583, 637, 638};
    std::map<int, int> pairRef;
    // The pair list of group 33 is turned into a lookup from system to reference; a system listed
    // twice would keep its last reference.
    for (const auto& [s, r] : europe.pairs.at(33))
        pairRef[s] = r;
    // Equal sizes together with the membership check in the loop make the two lists the same set,
    // so an extra system in group 33 fails as well as a missing one.
    ASSERT_EQ(pairRef.size(), status.size());
    for (int s : status) {
        ASSERT_TRUE(pairRef.count(s)) << "position-status system " << s << " is not in group 33";
        const lm::Code def = cat().defaultReference(static_cast<lm::Code>(s));
        // The reference can be stated in two places, the compiled entry and the region table, and
        // both must name the same one.
        EXPECT_EQ(def, pairRef[s]) << "position-status system " << s;
        lm::LibText n;
        EXPECT_TRUE(cat().referenceName(def, n) && !n.isEmpty()) << s;
    }
}

TEST_F(Structure, SisterGroupsDifferOnlyInTheirFalseOrigin)
{
    // {92, 503} is left out: the region tables place 92 in Finland and 503 in Reunion, whose
    // projections differ; the driver's fit check takes the general road between them.
    const std::vector<std::vector<int>> groups = {{14, 29, 619, 622}, {15, 30, 620, 623}, {16, 31, 621, 624},
                                                  {101, 102}, {39, 40}, {41, 42}, {531, 532}, {58, 59}};
    for (const auto& g : groups) {
        // Group members without a catalogue entry are dropped, and a group left with fewer than
        // two has nothing to compare.
        std::vector<int> present;
        for (int s : g)
            if (!name(static_cast<lm::Code>(s)).empty())
                present.push_back(s);
        if (present.size() < 2)
            continue;
        const auto base = parameters(static_cast<lm::Code>(present[0]));
        for (int s : present) {
            EXPECT_EQ(type(static_cast<lm::Code>(s)), type(static_cast<lm::Code>(present[0]))) << s;
            const auto p = parameters(static_cast<lm::Code>(s));
            // Indices 2 and 3, the false easting and northing, are left out because they are what
            // the sisters may differ in. The other slots must agree, or coordinates could not be
            // carried from one sister to another by a plain offset.
            for (int i : {0, 1, 4, 5, 6})
                EXPECT_NEAR(p[static_cast<std::size_t>(i)], base[static_cast<std::size_t>(i)], 1e-12)
                    << "sister " << s << " of " << present[0] << " parameter " << i + 1;
        }
    }
    // {3, 60}: zoned, only the false northing differs.
    const auto utmN = parameters(3), utmS = parameters(60);
    // Index 3, the false northing, is skipped; the rest must be bit-for-bit equal, without the
    // tolerance used above.
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(utmN[static_cast<std::size_t>(i)], utmS[static_cast<std::size_t>(i)]) << "parameter " << i + 1;
    // {50, 618}: the same Cassini origin, the easting mirrored.
    const auto b = parameters(50), m = parameters(618);
    // The mirrored axis has a projection type of its own, so the types differ although only the
    // sign of the third value changes.
    EXPECT_EQ(type(50), 9);
    EXPECT_EQ(type(618), 113);
    EXPECT_EQ(b[0], m[0]);
    EXPECT_EQ(b[1], m[1]);
    EXPECT_EQ(b[2], -m[2]);
    EXPECT_EQ(b[3], m[3]);
}

TEST_F(Structure, CodeListsAgreeWithTheEntries)
{
    const auto& dir = cat().directory();
    // Sections 0 and 8 of the directory hold the systems and the reference systems. These loops
    // cover every record of the file, not just the numbers that the region tables use.
    const int systems = dir[0].recordCount, references = dir[8].recordCount;
    for (int s = 1; s <= systems; ++s) {
        const lm::Code t = type(static_cast<lm::Code>(s));
        // Types 108 to 112 are the one-text systems. The list and the type must agree in both
        // directions; a blank record has type 0 and so must not be listed.
        EXPECT_EQ(cat().isAlphanumeric(static_cast<lm::Code>(s)), t >= 108 && t <= 112) << "system " << s;
    }
    for (int r = 1; r <= references; ++r) {
        const auto ref = static_cast<lm::Code>(r);
        lm::ShiftParameters p;
        ASSERT_TRUE(cat().shiftParameters(ref, 10, p)) << r;
        // True for the identity transition. The scale is a factor and not a difference, so its
        // neutral value is 1. The comparison is exact because these values should be stored as
        // such, not computed.
        const bool zero = p.dx == 0 && p.dy == 0 && p.dz == 0 && p.rx == 0 && p.ry == 0 && p.rz == 0 && p.scale == 1;
        // Grid references come in pairs that point at each other and take opposite sides of one
        // grid, as 12 on side 1 and 13 on side 0 do in the fixture catalogue.
        if (cat().isGridReference(ref)) {
            lm::GridRelations g;
            ASSERT_TRUE(cat().gridRelations(ref, g)) << r;
            EXPECT_TRUE(cat().isGridReference(g.partner)) << "grid reference " << r << " partner " << g.partner;
            lm::GridRelations back;
            ASSERT_TRUE(cat().gridRelations(g.partner, back)) << g.partner;
            EXPECT_EQ(back.partner, r) << "grid partners of " << r;
            EXPECT_NE(back.side != 0, g.side != 0) << "grid reference " << r << " and its partner on one side";
            EXPECT_NE(g.equivalent, 0) << "grid reference " << r << " has no equivalent";
            // The equivalent must be an ordinary reference, so replacing a grid reference by it
            // takes one step and never leads to another grid.
            EXPECT_FALSE(cat().isGridReference(g.equivalent)) << "equivalent of " << r;
            EXPECT_TRUE(zero) << "grid reference " << r << " carries shift parameters";
        }
        if (cat().hasNoShiftParameters(ref)) {
            EXPECT_TRUE(zero) << "reference " << r << " is listed without parameters but has some";
        }
        // No shift is needed between members of the equivalent list, nor from a reference to
        // itself; reference 10 is excluded since it would pass for that second reason.
        if (cat().shiftNeeded(ref, 10) == 0 && r != 10) {
            EXPECT_TRUE(zero) << "reference " << r << " is equivalent to WGS 84 but shifted";
        }
    }
}

TEST_F(Structure, EverySystemHasAnExistingDefaultReference)
{
    const int systems = cat().directory()[0].recordCount;
    for (int s = 1; s <= systems; ++s) {
        // Unused numbers within the record count have blank names and are not held to the rule.
        if (name(static_cast<lm::Code>(s)).empty())
            continue;
        const lm::Code r = cat().defaultReference(static_cast<lm::Code>(s));
        lm::LibText n;
        // A default of 0 means that the entry names none, which the real catalogue may not contain
        // for a named system.
        EXPECT_TRUE(r != 0 && cat().referenceName(r, n) && !n.isEmpty()) << "system " << s << " reference " << r;
    }
}

TEST_F(Structure, UserTypesNameTheirParameters)
{
    for (lm::Code language : {1, 2}) {
        ASSERT_EQ(setlanguage(language), 1);
        for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19}) {
            const auto type = static_cast<lm::Code>(t);
            lm::LibText n;
            ASSERT_TRUE(cat().userTypeName(type, n)) << t;
            EXPECT_FALSE(n.isEmpty()) << "type " << t;
            int count = 0;
            lm::TypeCaptions captions;
            ASSERT_TRUE(cat().userTypeCaptions(type, count, captions)) << t;
            lm::UserTypeBounds bounds;
            ASSERT_TRUE(cat().userTypeBounds(type, bounds)) << t;
            // Types 16 and 19 take the parameter counts of 13 and 1. The count derived from the
            // captions and the one stored with the bounds must both match it.
            const int expected = lm::parameterCount(t == 16 ? 13 : t == 19 ? 1 : t);
            EXPECT_EQ(count, expected) << "type " << t;
            EXPECT_EQ(bounds.count, expected) << "type " << t;
            // The caption count is the position of the last filled caption, so a gap before it
            // does not lower the count and has to be looked for here.
            for (int i = 0; i < count; ++i)
                EXPECT_FALSE(captions[static_cast<std::size_t>(i)].isEmpty()) << "type " << t << " caption " << i + 1;
        }
    }
    lm::UserTypeBounds zoned;
    ASSERT_TRUE(cat().userTypeBounds(2, zoned));
    // The second parameter of type 2 is the zone width, by which 360 is divided; a minimum of 0
    // would allow a division by zero.
    EXPECT_GT(zoned.minimum[1], 0);
    EXPECT_LE(zoned.maximum[1], 360);
    EXPECT_LE(std::floor(360 / zoned.minimum[1]), 999) << "a zone width at its minimum gives more than 999 zones";
}

}  // namespace
