// The catalogue compiler: refusals that name table, line and field; the file layout;
// deterministic output.
#include "catalogue/catalogue.h"
#include "catalogue/format.h"
#include "frame/attach.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

namespace fmt = lm::format;

// Reads little-endian: the bytes 7E 05 give 0x057E = 1406. Going through unsigned char keeps a
// byte of 0x80 or more from being sign-extended. Both at and at + 1 must lie inside b, since
// operator[] does not check.
std::uint16_t u16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// The low word comes first. The cast must stand before the shift: a 16-bit value would otherwise
// be promoted to int, and a high word of 0x8000 or more would not fit once shifted by 16.
std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16); }

// Calls the compiler as a process, with the inputs after the output path in the order given. An
// input may be a table file or a folder of tables. The result carries the exit status and standard
// error that the tests compare.
lmtest::RunResult compile(const std::vector<std::string>& inputs, const std::string& output)
{
    std::vector<std::string> argv = {LMCATC, "-o", output};
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    return lmtest::run(argv);
}

const char* kReference10 = "[reference 10]\nsource = EPSG:6326\nname = WGS 84\na = 6378137\ninvf = 298.257223563\n";

// Each case holds one mistake, and its message pins the file, the line and mostly the field
// reported. The number after the file name counts lines from 1 within that table, so a change to a
// table's text needs the number checked again. Errors about an absent field point to the header
// line of the block, since there is no line of their own to name.
TEST(Lmcatc, RefusesBadInputNamingTableLineAndField)
{
    // One byte more than the 120-byte slot, so the limit itself is tested.
    const std::string wide(121, 'n');
    const struct {
        const char* name;
        std::vector<std::string> tables;   // a.tbl, b.tbl, ...
        std::string message;               // expected standard error
    } cases[] = {
        {"name wider than its slot",
         {"[system 1]\nsource = x\ntype = 1\nkind = 1\nname = " + wide + "\n"},
         "a.tbl:5: field 'name': text of 121 bytes is wider than its slot of 120"},
        {"caption wider than its half of the slot",
         {"[system 1]\nsource = x\ntype = 1\nkind = 1\nname = n\naxis2.en = " + std::string(33, 'c') + "\n"},
         "a.tbl:6: field 'axis2.en': text of 33 bytes is wider than its slot of 32"},
        {"duplicate number across tables",
         {kReference10, std::string("# other file\n") + kReference10},
         "b.tbl:2: reference 10 is already defined at "},
        {"unknown projection type",
         {"[system 4]\nsource = x\ntype = 17\nkind = 1\nname = n\n"},
         "a.tbl:3: field 'type': unknown projection type 17"},
        {"unknown projection kind",
         {"[system 4]\nsource = x\ntype = 1\nkind = 17\nname = n\n"},
         "a.tbl:4: field 'kind': unknown projection kind 17 (1 to 16 or 99)"},
        {"code list naming a missing record",
         {std::string(kReference10) + "\n[list equivalent]\ncodes = 10 11\n"},
         "a.tbl:8: field 'codes': 11 names no reference of the catalogue"},
        {"alphanumeric list naming a missing system",
         {"[list alphanumeric]\ncodes = 3\n"},
         "a.tbl:2: field 'codes': 3 names no system of the catalogue"},
        {"duplicate code in a list",
         {std::string(kReference10) + "[list grid]\ncodes = 10\n[list grid]\ncodes = 10\n"},
         "a.tbl:9: field 'codes': 10 is already in the list at"},
        {"default reference that does not exist",
         {"[system 1]\nsource = x\ntype = 1\nkind = 1\nname = n\nreference = 12\n"},
         "a.tbl:6: field 'reference': 12 names no reference of the catalogue"},
        {"character without a Windows-1252 code",
         {"[system 1]\nsource = x\ntype = 1\nkind = 1\nname.en = n\nname.de = Gau\xC3\x9F \xC4\x80\n"},
         "a.tbl:6: field 'name.de': character at byte 7 is not valid UTF-8 or has no Windows-1252 code"},
        {"missing source",
         {"[reference 3]\nname = n\n"},
         "a.tbl:1: [reference 3] has no field 'source'"},
        {"missing name",
         {"[reference 3]\nsource = s\nname.de = n\n"},
         "a.tbl:1: [reference 3] has no field 'name' (or 'name.de' and 'name.en')"},
        {"unknown field",
         {"[reference 3]\nsource = s\nname = n\nshift = 1 2 3\n"},
         "a.tbl:4: unknown field 'shift' in a reference block"},
        {"field given twice",
         {"[reference 3]\nsource = s\nname = n\nname = m\n"},
         "a.tbl:4: field 'name' given twice (first on line 3)"},
        {"not a number",
         {"[reference 3]\nsource = s\nname = n\ndx = 1,5\n"},
         "a.tbl:4: field 'dx': '1,5' is not a number"},
        {"reserved number",
         {"[system 1000]\nsource = s\n"},
         "a.tbl:1: system number 1000 lies outside 1 to 999"},
        {"built-in user type",
         {"[usertype 99]\nsource = s\n"},
         "a.tbl:1: usertype number 99 lies outside 1 to 98"},
        {"bounds missing",
         {"[usertype 1]\nsource = s\nname = n\nparam2 = p\nparam2.min = 0\nparam2.max = 1\n"},
         "a.tbl:1: [usertype 1] has no field 'param1.min'"},
        {"more parameters than the kind reads",
         {"[system 1]\nsource = x\ntype = 9\nkind = 9\nname = n\np1 = 1\np2 = 2\np3 = 3\np4 = 4\np5 = 5\n"},
         "a.tbl:10: field 'p5': projection kind 9 has only 4 parameters"},
        {"gap in parameters",
         {"[system 1]\nsource = x\ntype = 1\nkind = 1\nname = n\np2 = 1\n"},
         "a.tbl:1: [system 1] gives p2 but not p1"},
        {"unknown block",
         {"[ellipsoid 1]\n"},
         "a.tbl:1: unknown block kind 'ellipsoid' (system, reference, usertype or list)"},
        {"field before any block",
         {"name = x\n"},
         "a.tbl:1: field outside a block"},
        {"unknown list",
         {"[list other]\ncodes = 1\n"},
         "a.tbl:1: unknown code list 'other' (alphanumeric, equivalent, grid or noshift)"},
        {"control character",
         {"[reference 3]\nsource = s\nname = a\tb\n"},
         "a.tbl:3: field 'name': text contains a control character"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the tables and output of one case from reaching the
        // next.
        lmtest::TempDir dir;
        std::vector<std::string> inputs;
        char letter = 'a';
        for (const std::string& t : c.tables) {
            // The first table becomes a.tbl and the second b.tbl, the names used in the expected
            // messages. The order also decides which of two duplicates is reported: the later one.
            const fs::path p = dir.path() / (std::string(1, letter++) + ".tbl");
            lmtest::writeFile(p, t);
            inputs.push_back(p.string());
        }
        const std::string output = dir.dir() + "LandmathBn.bin";
        // An older output is put in place first, so that a refused run can be seen to leave it as
        // it was.
        lmtest::writeFile(output, "previous");
        const lmtest::RunResult r = compile(inputs, output);
        EXPECT_EQ(r.status, 1) << c.name;
        const std::string expected = "lmcatc: " + dir.dir() + c.message;
        // Compares the beginning only, because some expected texts stop before a location that
        // follows, such as "is already defined at ". If the actual error is shorter, substr gives
        // what there is and the comparison fails.
        EXPECT_EQ(r.err.substr(0, expected.size()), expected) << c.name;
        EXPECT_EQ(lmtest::readFile(output), "previous") << c.name << ": output untouched";
        EXPECT_FALSE(fs::exists(output + ".tmp")) << c.name;
    }
}

// Checks the built fixture byte by byte against fixed numbers rather than through the reader, so
// that a mistake shared by writer and reader would still show.
TEST(Lmcatc, WritesTheLayoutOfVersion1406)
{
    const std::string bytes = lmtest::readFile(lmtest::basicFixture() + "LandmathBn.bin");
    // Stops here on a short file, because the header and directory reads below index without a
    // bounds check.
    ASSERT_GT(bytes.size(), 280u);
    EXPECT_EQ(u16(bytes, 10), 1406);
    EXPECT_EQ(u16(bytes, 8), 14) << "directory start H";
    EXPECT_EQ(u16(bytes, 12), 20) << "19 entries plus one";
    EXPECT_EQ(u32(bytes, 4), 14u + 19u * 14u) << "directory end";
    // Reads a 16-bit field of a directory entry. Entries are 14 bytes long and start at byte 14,
    // so entry 2 starts at 14 + 2 * 14 = 42. An entry holds the section's offset at 0 and its
    // length at 4, both 32 bits, then record length at 8, text length at 10 and record count at
    // 12.
    auto field = [&](int section, int offset) { return u16(bytes, 14 + 14 * static_cast<std::size_t>(section) + static_cast<std::size_t>(offset)); };
    const struct {
        int section;
        int recordLength, textLength, count;
    } rows[] = {
        {fmt::SystemTypes, 2, 0, 9},       {fmt::ValueCaptions, 128, 64, 9}, {fmt::SystemNames, 240, 120, 9},
        {fmt::InputMasks, 128, 64, 9},     {fmt::Areas, 32, 0, 9},           {fmt::DefaultReferences, 2, 0, 9},
        {fmt::Parameters, 64, 0, 9},       {fmt::Kinds, 2, 0, 9},            {fmt::References, 62, 0, 15},
        {fmt::ReferenceNames, 240, 120, 15}, {fmt::EllipsoidAxes, 16, 0, 15}, {fmt::EllipsoidNames, 160, 80, 15},
        {fmt::UserTypeNames, 160, 80, 3},  {fmt::UserTypeCaptions, 1024, 512, 3}, {fmt::TypeBounds, 210, 210, 3},
        {fmt::AlphanumericList, 2, 0, 1},  {fmt::EquivalentList, 2, 0, 2},   {fmt::GridList, 2, 0, 2},
        {fmt::NoShiftList, 2, 0, 1},
    };
    // The first section starts right where the directory ends, 14 + 19 * 14 = 280. The rows must
    // stand in file order, since each offset is expected to be the sum of the lengths before it: 9
    // records of 2 bytes put the second section at 298.
    std::uint32_t expectedOffset = 280;
    for (const auto& r : rows) {
        EXPECT_EQ(field(r.section, 8), r.recordLength) << "section " << r.section;
        EXPECT_EQ(field(r.section, 10), r.textLength) << "section " << r.section;
        EXPECT_EQ(field(r.section, 12), r.count) << "section " << r.section;
        const std::uint32_t offset = u32(bytes, 14 + 14 * static_cast<std::size_t>(r.section));
        const std::uint32_t length = u32(bytes, 18 + 14 * static_cast<std::size_t>(r.section));
        EXPECT_EQ(offset, expectedOffset) << "section " << r.section << " follows the previous one";
        EXPECT_EQ(length, static_cast<std::uint32_t>(r.recordLength * r.count)) << "section " << r.section;
        expectedOffset += length;
    }
    // No bytes may follow the last section.
    EXPECT_EQ(bytes.size(), expectedOffset);

    // Texts are Windows-1252, blank-padded, German slot first.
    const std::uint32_t names = u32(bytes, 14 + 14 * fmt::SystemNames);
    // Records are placed by number minus one, so system 2 starts one record of 240 bytes in, with
    // its German text in the first 120.
    const std::string system2 = bytes.substr(names + 240, 240);
    // In Windows-1252 the name takes 18 bytes, one for each character; in UTF-8 it would take 20.
    // The remaining 102 bytes of the slot are blanks.
    EXPECT_EQ(system2.substr(0, 18), lmtest::w("Gauß-Krüger Zone 3"));
    EXPECT_EQ(system2.substr(18, 102), std::string(102, ' '));
    const std::uint32_t refNames = u32(bytes, 14 + 14 * fmt::ReferenceNames);
    EXPECT_EQ(bytes.substr(refNames + 10 * 240 + 120, 34), "German main triangulation, Potsdam") << "English slot of 11";
    // A number that no table defines still takes up its record, which keeps the later systems at
    // their places.
    EXPECT_EQ(bytes.substr(names + 6 * 240, 240), std::string(240, ' ')) << "system 7 is a blank record";
}

TEST(Lmcatc, OutputIsDeterministic)
{
    lmtest::TempDir dir;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(LM_FIXTURE_TABLES))
        files.push_back(e.path().string());
    // The order of a directory iterator is unspecified. Sorting gives a definite order, and
    // reversing it below gives a different one as soon as there are two tables.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(compile(files, dir.dir() + "forward.bin").status, 0);
    std::reverse(files.begin(), files.end());
    ASSERT_EQ(compile(files, dir.dir() + "reverse.bin").status, 0);
    // Here the compiler gets the folder itself and has to find the tables on its own.
    ASSERT_EQ(compile({LM_FIXTURE_TABLES}, dir.dir() + "folder.bin").status, 0);
    const std::string forward = lmtest::readFile(dir.dir() + "forward.bin");
    EXPECT_EQ(forward, lmtest::readFile(dir.dir() + "reverse.bin")) << "table order does not matter";
    EXPECT_EQ(forward, lmtest::readFile(dir.dir() + "folder.bin"));
    EXPECT_EQ(forward, lmtest::readFile(lmtest::basicFixture() + "LandmathBn.bin")) << "same as the build's";
}

TEST(Lmcatc, RealCatalogueHoldsWgs84AsReference10)
{
    lmtest::TempDir dir;
    ASSERT_EQ(compile({LM_REAL_TABLES}, dir.dir() + "LandmathBn.bin").status, 0);
    // The catalogue compiled here must equal the one at LM_REAL_CATALOGUE byte for byte before it
    // is read through the library.
    EXPECT_EQ(lmtest::readFile(dir.dir() + "LandmathBn.bin"), lmtest::readFile(LM_REAL_CATALOGUE));
    // The library is process-wide state, so it is attached to the temporary folder here and
    // detached at the end, while the folder still exists.
    lm::attachLibrary(dir.dir().c_str());
    lm::LibText name;
    double a = 0, b = 0;
    EXPECT_TRUE(lm::catalogue().referenceName(10, name));
    EXPECT_EQ(name, "WGS 84, Welt");
    EXPECT_TRUE(lm::catalogue().ellipsoidAxes(10, a, b));
    EXPECT_EQ(a, 6378137.0);
    // With an inverse flattening of 298.257223563, b = a - a / 298.257223563 = 6356752.314245. The
    // tolerance allows for the rounded literal.
    EXPECT_NEAR(b, 6356752.314245, 1e-6);
    // No user ellipsoid was set in this test, so this is the value the source ellipsoid starts
    // with.
    EXPECT_EQ(lm::state().userSource.a, 6378137.0);
    lm::detachLibrary();
}

TEST(Lmcatc, UsageErrors)
{
    // An incomplete command line ends with status 2, while an input that cannot be read or is
    // refused ends with 1.
    EXPECT_EQ(lmtest::run({LMCATC}).status, 2);
    EXPECT_EQ(lmtest::run({LMCATC, "-o", "/tmp/x.bin"}).status, 2);
    lmtest::TempDir dir;
    const lmtest::RunResult r = compile({dir.dir() + "missing.tbl"}, dir.dir() + "out.bin");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lmcatc: " + dir.dir() + "missing.tbl: cannot be read\n");
}

}  // namespace
