// NTv2 grid files as files: the conversion of the ASCII form into the binary one (byte
// for byte as the tests write the binary form, long lines, CR LF, the keyword rules,
// failures that leave no partial file), a real grid through the ASCII form and back,
// the number of sub-grids and the header texts of both forms.
#include "datum/ntv2_grid.h"
#include "ntv2_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using lmtest::Outcome;
using lmtest::readFile;
using namespace lmtest::ntv2;

namespace {

// Each test describes a grid in a GridFile, or takes a real one, turns it into text or bytes and
// writes that into the fixture's folder before calling the library's C functions on the path.
// Those functions return 1 or 0, and after a failure lastError() gives the reason, so it is read
// before another library call can replace it. threeGrids() supplies the common grid, and the two
// expected header texts further down are spelled out from its numbers, so changing one means
// changing the other. The language set by setlanguage() is library state that decides the labels
// of the header texts.
class NtvFiles : public NtvTest {};

// Shifts a float holds exactly and the ASCII form writes exactly.
std::pair<double, double> quarterSteps(double lon, double lat) { return {0.25 * lon - 0.5 * lat, 0.125 * lat + lon}; }

// One parent with two children side by side inside it. The parent has (55 - 47) / 1 + 1 = 9 rows
// and (15 - 5) / 2 + 1 = 6 columns, 54 nodes; each child has 3 x 3 = 9. The header texts below
// repeat these counts. The target axes keep the defaults of GridFile.
GridFile threeGrids()
{
    GridFile f;
    f.from = "DHDN90";
    f.to = "ETRS89";
    f.majorF = 6377397.155;
    f.minorF = 6356078.963;
    SubGrid a;
    a.name = "PARENT";
    a.south = 47;
    a.north = 55;
    a.westLon = 5;
    a.eastLon = 15;
    a.latInc = 1;
    a.lonInc = 2;
    a.shift = quarterSteps;
    // Copied after the parent is complete, so that the child takes over its shift function; only
    // what differs is set again.
    SubGrid b = a;
    b.name = "CHILD";
    b.parent = "PARENT";
    b.south = 50;
    b.north = 51;
    b.westLon = 8;
    b.eastLon = 9;
    b.latInc = b.lonInc = 0.5;
    SubGrid c = b;
    c.name = "SIBLING";
    c.westLon = 10;
    c.eastLon = 11;
    f.grids = {a, b, c};
    return f;
}

// Node values of a binary file, sub-grid after sub-grid (latitude, longitude shift).
std::vector<float> nodeShifts(const std::string& bytes)
{
    std::vector<float> out;
    // A record is 16 bytes, 8 of keyword and 8 of value, so the values of the first three records
    // lie at bytes 8, 24 and 40.
    std::int32_t orec = 0, srec = 0, count = 0;
    std::memcpy(&orec, &bytes[8], 4);
    std::memcpy(&srec, &bytes[24], 4);
    std::memcpy(&count, &bytes[40], 4);
    // Eleven overview records put the first sub-grid header at byte 176.
    std::size_t at = static_cast<std::size_t>(orec) * 16;
    for (int g = 0; g < count; ++g) {
        std::int32_t n = 0;
        // GS_COUNT is the record with index 10 of the sub-grid header. It has to be read before
        // the position moves on past that header.
        std::memcpy(&n, &bytes[at + 10 * 16 + 8], 4);
        at += static_cast<std::size_t>(srec) * 16;
        // A node is four floats in 16 bytes. The first two are the shifts; the accuracies behind
        // them are stepped over.
        for (int k = 0; k < n; ++k, at += 16) {
            float v[2];
            std::memcpy(v, &bytes[at], 8);
            out.push_back(v[0]);
            out.push_back(v[1]);
        }
    }
    return out;
}

TEST_F(NtvFiles, AsciiConvertsToTheBinaryForm)
{
    const GridFile f = threeGrids();
    // Both passes use the same two file names, so the second conversion also has to replace an
    // existing binary file.
    for (const char* eol : {"\r\n", "\n"}) {
        const std::string gsa = write("three.gsa", gsaText(f, eol));
        const std::string gsb = dir.dir() + "three.gsb";
        ASSERT_EQ(convntvascii2bin(gsa.c_str(), gsb.c_str()), 1);
        // The accuracy columns (0.01, 0.02) are written as floats of their text.
        EXPECT_EQ(readFile(gsb), gsbBytes(f)) << "line ends " << (eol[0] == '\r' ? "CR LF" : "LF");
    }
    // No temporary file stays behind.
    int files = 0;
    // Counts what is left in the folder: three.gsa and three.gsb make 2, and a leftover under any
    // other name would raise the number.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(NtvFiles, LinesAreReadWhole)
{
    // Long header values and data lines with a trailing comment: nothing is split off
    // into a line of its own, and no character but the line end is removed.
    std::string gsa = gsaText(threeGrids());
    std::string longLines;
    std::size_t start = 0;
    // Takes the text apart at each CR LF; moving on by end + 2 skips both characters.
    for (std::size_t end; (end = gsa.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = gsa.substr(start, end - start);
        // Added to header, node and END lines alike. The six leading blanks matter: a value such
        // as DHDN90 is still filled up to eight characters with blanks, and a number is still
        // separated from the words behind it.
        line += "      and then some text that makes the line longer than fifty characters";
        longLines += line + "\r\n";
    }
    // Without a line end after the last line.
    longLines.erase(longLines.size() - 2);
    const std::string path = write("long.gsa", longLines), out = dir.dir() + "long.gsb";
    ASSERT_EQ(convntvascii2bin(path.c_str(), out.c_str()), 1);
    const std::string bytes = readFile(out);
    ASSERT_EQ(bytes.size(), gsbBytes(threeGrids()).size());
    // The sizes are compared first, since an extra record from a split line would show there; then
    // the shifts are compared node by node.
    EXPECT_EQ(nodeShifts(bytes), nodeShifts(gsbBytes(threeGrids())));
    // Text values are the 8 characters from column 9.
    EXPECT_EQ(bytes.substr(5 * 16, 16), std::string("SYSTEM_FDHDN90  "));
}

TEST_F(NtvFiles, KeywordRules)
{
    // Eleven overview lines, then a sub-grid header of a single line. The conversion still
    // succeeds, so it goes line by line and does not insist on complete sub-grid headers.
    const std::string gsa = "NUM_OREC 11\nNUM_SREC 11\nNUM_FILE 1\nGS_TYPE SEC\nVERSION NTv2.0 and more\n"
                            "SYSTEM_FX\nSYSTEM_TY\nMAJOR_F 6378137.5\nMINOR_F -1e3\nMAJOR_T 6378137\nMINOR_T 6356752\n"
                            "\n"                                                    // skipped
                            "x\n"                                                   // skipped: one character
                            "SUB_NAME ONE\n"
                            "  1.500000  2.500000  0.000000  0.000000\n"           // a data line
                            "NUM_FILE 7\n"                                          // now data
                            "GS_COUNT 12\n"                                         // still a keyword
                            "END\n";                                                // a keyword with blanks added
    const std::string path = write("rules.gsa", gsa), out = dir.dir() + "rules.gsb";
    ASSERT_EQ(convntvascii2bin(path.c_str(), out.c_str()), 1);
    const std::string b = readFile(out);
    // Eleven overview records, SUB_NAME, two data records, GS_COUNT and END make 16. The empty
    // line and the line of one character add nothing.
    ASSERT_EQ(b.size(), 16u * 16);
    auto record = [&](int i) { return b.substr(static_cast<std::size_t>(i) * 16, 16); };
    // Integers take the first four bytes of the value field, which starts at byte 8 of the record.
    auto intOf = [&](int i) {
        std::int32_t v = 0;
        std::memcpy(&v, &b[static_cast<std::size_t>(i) * 16 + 8], 4);
        return v;
    };
    auto realOf = [&](int i) {
        double v = 0;
        std::memcpy(&v, &b[static_cast<std::size_t>(i) * 16 + 8], 8);
        return v;
    };
    EXPECT_EQ(intOf(2), 1);
    // The four bytes an integer leaves over in its record must be zero, not whatever was in the
    // buffer.
    EXPECT_EQ(b.substr(2 * 16 + 12, 4), std::string(4, '\0'));
    EXPECT_EQ(record(3).substr(8), "SEC     ");        // three characters, five blanks
    EXPECT_EQ(record(4).substr(8), "NTv2.0 a");        // cut to eight
    EXPECT_EQ(record(5), "SYSTEM_FX       ");
    EXPECT_EQ(realOf(7), 6378137.5);
    // The exponent of "-1e3" has to be read; stopping at the letter would give -1.
    EXPECT_EQ(realOf(8), -1000);
    EXPECT_EQ(record(11).substr(0, 8), "SUB_NAME");
    float data[4];
    // Record 12 follows the eleven overview records and SUB_NAME, and holds the four floats of the
    // first data line.
    std::memcpy(data, &b[12 * 16], 16);
    EXPECT_EQ(data[0], 1.5f);
    EXPECT_EQ(data[1], 2.5f);
    // "NUM_FILE" after the first data line is a data line: four zeros.
    std::memcpy(data, &b[13 * 16], 16);
    EXPECT_EQ(data[0], 0.0f);
    EXPECT_EQ(data[3], 0.0f);
    EXPECT_EQ(record(14).substr(0, 8), "GS_COUNT");
    EXPECT_EQ(intOf(14), 12);
    EXPECT_EQ(record(15), "END             ");
}

TEST_F(NtvFiles, AFailedConversionLeavesNoFile)
{
    const std::string gsa = write("three.gsa", gsaText(threeGrids()));
    // An input that cannot be opened is error 19, an output that cannot be created is 28. A null
    // pointer counts as such a file on either side, as the calls below check.
    EXPECT_EQ(convntvascii2bin((dir.dir() + "missing.gsa").c_str(), (dir.dir() + "a.gsb").c_str()), 0);
    EXPECT_EQ(lastError(), 19);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.gsb"));
    EXPECT_EQ(convntvascii2bin(gsa.c_str(), (dir.dir() + "no/such/folder/a.gsb").c_str()), 0);
    EXPECT_EQ(lastError(), 28);
    EXPECT_EQ(convntvascii2bin(gsa.c_str(), nullptr), 0);
    EXPECT_EQ(lastError(), 28);
    // A folder in the place of the target must neither be replaced nor receive a temporary file.
    std::filesystem::create_directory(dir.path() / "folder.gsb");
    EXPECT_EQ(convntvascii2bin(gsa.c_str(), (dir.dir() + "folder.gsb").c_str()), 0);
    EXPECT_EQ(lastError(), 28);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder.gsb"));
    EXPECT_EQ(convntvascii2bin(nullptr, (dir.dir() + "a.gsb").c_str()), 0);
    EXPECT_EQ(lastError(), 19);

    // A write that fails half-way (the file size limit of the process): error 21, the
    // earlier file of that name is kept and no partial file is left for an opening.
    const std::string target = write("kept.gsb", "earlier contents");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write beyond the limit
    // fails with an error code instead, which the conversion can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The 72 nodes alone take 72 x 16 = 1152 bytes, so the binary file cannot fit into 1024 and
    // the write fails after part of it could be written. Only the soft limit is lowered, because a
    // process may raise that again up to the hard limit.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are kept and checked after the limit and the signal handler are restored, so
    // that the output of a failing check is not itself cut off by the limit.
    const int rc = convntvascii2bin(gsa.c_str(), target.c_str());
    const int error = lastError();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(error, 21);
    EXPECT_EQ(readFile(target), "earlier contents");
    // folder.gsb from above is still there but is not a regular file, so three.gsa and kept.gsb
    // are the two that count.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2) << "only the ASCII file and the earlier binary file";
}

TEST_F(NtvFiles, ARealGridThroughTheAsciiFormAndBack)
{
    const std::string real = realGrid("BETA2007.gsb");
    if (real.empty())
        GTEST_SKIP() << "BETA2007.gsb of proj-data is not installed";
    const std::string original = readFile(real);
    // The ASCII form of the real file, written by the test from its records.
    std::string gsa;
    std::int32_t orec = 0, srec = 0;
    std::memcpy(&orec, &original[8], 4);
    std::memcpy(&srec, &original[24], 4);
    // Appends one header record as an ASCII line. The type follows from the position: in the
    // overview, records 0 to 2 are integers, 3 to 6 text and 7 to 10 reals; in a sub-grid header,
    // 0 to 3 are text, 4 to 9 reals and 10 is an integer.
    auto header = [&](std::size_t at, int index, bool overview) {
        const std::string key = original.substr(at, 8);
        std::string value;
        const bool integer = overview ? index <= 2 : index == 10;
        const bool real = overview ? index >= 7 : (index >= 4 && index <= 9);
        if (integer) {
            std::int32_t v = 0;
            std::memcpy(&v, &original[at + 8], 4);
            value = " " + std::to_string(v);
        } else if (real) {
            double v = 0;
            std::memcpy(&v, &original[at + 8], 8);
            // Six decimals must be enough to give back the same double, since the headers are
            // compared byte for byte at the end.
            value = text("%.6f", v);
        } else {
            // All eight characters are copied with their blanks, which puts the text at column 9,
            // where the conversion expects it.
            value = original.substr(at + 8, 8);
        }
        gsa += key + value + "\r\n";
    };
    std::size_t at = 0;
    for (int i = 0; i < orec; ++i, at += 16)
        header(at, i, true);
    // One sub-grid header and its nodes are copied, then END. The test relies on the real file
    // holding a single sub-grid; the comparison of sizes below would fail otherwise.
    std::int32_t n = 0;
    for (int i = 0; i < srec; ++i, at += 16) {
        header(at, i, false);
        if (i == 10)
            std::memcpy(&n, &original[at + 8], 4);
    }
    for (int k = 0; k < n; ++k, at += 16) {
        float v[4];
        std::memcpy(v, &original[at], 16);
        // Four columns of ten characters with six decimals, the rounding that sets the tolerance
        // of the node comparison.
        gsa += text("%10.6f", v[0]) + text("%10.6f", v[1]) + text("%10.6f", v[2]) + text("%10.6f", v[3]) + "\r\n";
    }
    gsa += "END     \r\n";
    const std::string path = write("beta.gsa", gsa), back = dir.dir() + "beta.gsb";
    ASSERT_EQ(convntvascii2bin(path.c_str(), back.c_str()), 1);
    const std::string converted = readFile(back);
    ASSERT_EQ(converted.size(), original.size());
    // Headers byte for byte, nodes within the six decimals of the ASCII form.
    EXPECT_EQ(converted.substr(0, 22 * 16), original.substr(0, 22 * 16));
    const auto a = nodeShifts(original), b = nodeShifts(converted);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), 2u * 5208);
    // Rounding to six decimals moves a value by at most 5e-7; the remaining 0.1e-7 leaves room for
    // the conversion to float.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 5.1e-7) << "node value " << i;
    // The converted file is a grid the library opens.
    EXPECT_EQ(setntvbinaryfile(back.c_str()), 1);
}

TEST_F(NtvFiles, SubGridCount)
{
    const GridFile f = threeGrids();
    const std::string gsb = write("three.gsb", gsbBytes(f)), gsa = write("three.gsa", gsaText(f));
    // Set to -1 before the successful calls, so that a count the function did not write is
    // noticed. A failing call has to set it to 0, as checked below.
    short count = -1;
    EXPECT_EQ(getntvgridcount(gsb.c_str(), 0, &count), 1);
    EXPECT_EQ(count, 3);
    count = -1;
    EXPECT_EQ(getntvgridcount(gsa.c_str(), 1, &count), 1);
    EXPECT_EQ(count, 3);
    // The wrong form, a missing file.
    EXPECT_EQ(getntvgridcount(gsa.c_str(), 0, &count), 0);
    EXPECT_EQ(lastError(), 20);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(getntvgridcount(gsb.c_str(), 1, &count), 0);
    EXPECT_EQ(lastError(), 20);
    EXPECT_EQ(getntvgridcount((dir.dir() + "missing").c_str(), 0, &count), 0);
    EXPECT_EQ(lastError(), 19);
    EXPECT_EQ(getntvgridcount(gsb.c_str(), 0, nullptr), 0);
    EXPECT_EQ(lastError(), 103);
}

// The heading names the file without its folder. Axes are printed with three decimals, so
// 6356078.963 appears unchanged, and each line ends with CR LF, including the last.
const char* kOverviewEnglish =
    "Header of the NTv2 file three.gsb\r\n"
    "Number of file header records:  11\r\n"
    "Number of sub grid header records:  11\r\n"
    "Number of sub grids:  3\r\n"
    "Unit of shift values:  SECONDS\r\n"
    "Version description:  NTv2.0\r\n"
    "Name of source Reference System:  DHDN90\r\n"
    "Name of target Reference System:  ETRS89\r\n"
    "Semi-major axis of source ellipsoid [meter]:  6377397.155\r\n"
    "Semi-minor axis of source ellipsoid [meter]:  6356078.963\r\n"
    "Semi-major axis of target ellipsoid [meter]:  6378137.000\r\n"
    "Semi-minor axis of target ellipsoid [meter]:  6356752.314\r\n";

// The blocks for sub-grid number 0, which stands for all of them. An empty line separates two
// blocks but none follows the last. Longitudes are printed positive to the east, as in
// threeGrids(), so the parent's eastern border is 15 and its western 5.
const char* kSubGridsEnglish =
    "Header of the sub grid No. 1\r\n"
    "Name of the sub grid:  PARENT\r\n"
    "Name of the parent grid:  NONE\r\n"
    "Date of creation:  01-01-24\r\n"
    "Date of change:  02-01-24\r\n"
    "South border [degree]:  47.00000\r\n"
    "North border [degree]:  55.00000\r\n"
    "East border [degree]:  15.00000\r\n"
    "West border [degree]:  5.00000\r\n"
    "grid spacing on latitude [degree]:  1.00000\r\n"
    "grid spacing on longitude [degree]:  2.00000\r\n"
    "Number of grid values:  54\r\n"
    "\r\n"
    "Header of the sub grid No. 2\r\n"
    "Name of the sub grid:  CHILD\r\n"
    "Name of the parent grid:  PARENT\r\n"
    "Date of creation:  01-01-24\r\n"
    "Date of change:  02-01-24\r\n"
    "South border [degree]:  50.00000\r\n"
    "North border [degree]:  51.00000\r\n"
    "East border [degree]:  9.00000\r\n"
    "West border [degree]:  8.00000\r\n"
    "grid spacing on latitude [degree]:  0.50000\r\n"
    "grid spacing on longitude [degree]:  0.50000\r\n"
    "Number of grid values:  9\r\n"
    "\r\n"
    "Header of the sub grid No. 3\r\n"
    "Name of the sub grid:  SIBLING\r\n"
    "Name of the parent grid:  PARENT\r\n"
    "Date of creation:  01-01-24\r\n"
    "Date of change:  02-01-24\r\n"
    "South border [degree]:  50.00000\r\n"
    "North border [degree]:  51.00000\r\n"
    "East border [degree]:  11.00000\r\n"
    "West border [degree]:  10.00000\r\n"
    "grid spacing on latitude [degree]:  0.50000\r\n"
    "grid spacing on longitude [degree]:  0.50000\r\n"
    "Number of grid values:  9\r\n";

TEST_F(NtvFiles, HeaderTextsOfBothForms)
{
    setlanguage(2);
    const GridFile f = threeGrids();
    const std::string gsb = write("three.gsb", gsbBytes(f)), gsa = write("three.gsa", gsaText(f));
    // The flag tells the functions which form the file has. Both forms must give the same texts
    // apart from the file name in the heading.
    for (int ascii : {0, 1}) {
        const std::string& path = ascii ? gsa : gsb;
        char* text = nullptr;
        ASSERT_EQ(getntvheader(path.c_str(), ascii, &text), 1) << ascii;
        std::string expected = kOverviewEnglish;
        // Both names have nine characters, so the replacement changes nothing but the name.
        if (ascii)
            expected.replace(expected.find("three.gsb"), 9, "three.gsa");
        EXPECT_EQ(std::string(text), expected) << ascii;
        ASSERT_EQ(getntvgridheader(path.c_str(), ascii, 0, &text), 1) << ascii;
        EXPECT_EQ(std::string(text), kSubGridsEnglish) << ascii;
        // Sub-grids are numbered from 1. With three in the file, number 4 below is error 27, which
        // is distinct from 20 for a file that cannot be read as NTv2.
        ASSERT_EQ(getntvgridheader(path.c_str(), ascii, 2, &text), 1) << ascii;
        const std::string all = kSubGridsEnglish;
        const std::size_t from = all.find("Header of the sub grid No. 2");
        // The block ends at the first empty line after its heading. Adding 2 keeps the CR LF of
        // its last line and leaves out the one that forms the empty line.
        EXPECT_EQ(std::string(text), all.substr(from, all.find("\r\n\r\n", from) + 2 - from)) << ascii;
        EXPECT_EQ(getntvgridheader(path.c_str(), ascii, 4, &text), 0) << ascii;
        EXPECT_EQ(lastError(), 27);
    }
    // German labels in Windows-1252.
    setlanguage(1);
    char* text = nullptr;
    ASSERT_EQ(getntvgridheader(gsb.c_str(), 0, 1, &text), 1);
    EXPECT_NE(std::string(text).find(lmtest::w("Östliche Begrenzung [Grad]:  15.00000\r\n")), std::string::npos);
    EXPECT_NE(std::string(text).find(lmtest::w("Letzte Änderung:  02-01-24\r\n")), std::string::npos);
    ASSERT_EQ(getntvheader(gsb.c_str(), 0, &text), 1);
    // The 32 characters include the CR, so the file name must be followed directly by the line
    // end.
    EXPECT_EQ(std::string(text).substr(0, 32), "Header der NTv2-Datei three.gsb\r");
    EXPECT_NE(std::string(text).find(lmtest::w("Großer Halbmesser des Quell-Ellipsoids [Meter]:  6377397.155")),
              std::string::npos);
    // Not an NTv2 file, missing.
    const std::string other = write("other.gsb", std::string(200, 'x'));
    EXPECT_EQ(getntvheader(other.c_str(), 0, &text), 0);
    EXPECT_EQ(lastError(), 20);
    EXPECT_EQ(getntvgridheader(other.c_str(), 1, 1, &text), 0);
    EXPECT_EQ(lastError(), 20);
    EXPECT_EQ(getntvheader((dir.dir() + "missing").c_str(), 1, &text), 0);
    EXPECT_EQ(lastError(), 19);
}

TEST_F(NtvFiles, SubGridHeadersMustHoldTheirElevenRecords)
{
    // NUM_SREC 0 and GS_COUNT 0: a header walk that trusted them would read the same
    // record again for every one of the 2^31 - 1 sub-grids NUM_FILE claims.
    std::string bytes;
    putInt(bytes, "NUM_OREC", 0);
    putInt(bytes, "NUM_SREC", 0);
    putInt(bytes, "NUM_FILE", INT32_MAX);
    // Filled with zeros to 11 x 16 = 176 bytes, the length of a whole overview, so that the file
    // is not refused just for being short.
    bytes.resize(176, '\0');
    const std::string empty = write("empty.gsb", bytes);
    // NUM_SREC 10: one record short of the eleven the description reads.
    std::string shortBytes = gsbBytes(threeGrids());
    // Byte 24 is the low byte of the NUM_SREC value, which is stored little-endian; the other
    // three are cleared.
    std::memset(&shortBytes[24], 0, 4);
    shortBytes[24] = 10;
    const std::string shortGsb = write("short.gsb", shortBytes);
    std::string shortText = gsaText(threeGrids());
    // The replacement has the same length, so no other line moves.
    shortText.replace(shortText.find("NUM_SREC 11"), 11, "NUM_SREC 10");
    const std::string shortGsa = write("short.gsa", shortText);
    const struct {
        const char* label;
        std::string path;
        int ascii;
    } files[] = {{"NUM_SREC 0", empty, 0}, {"NUM_SREC 10", shortGsb, 0}, {"NUM_SREC 10, ASCII", shortGsa, 1}};
    // Number 0 asks for all sub-grids, 1 for the first, and INT32_MAX for the last one claimed.
    // The error is 20 and not 27 throughout, so the record count is judged before the number
    // matters.
    for (const auto& f : files)
        for (int gridNo : {0, 1, INT32_MAX}) {
            char* text = nullptr;
            EXPECT_EQ(getntvgridheader(f.path.c_str(), f.ascii, gridNo, &text), 0) << f.label << " " << gridNo;
            EXPECT_EQ(lastError(), 20) << f.label << " " << gridNo;
        }
    // The overview alone is still described.
    char* text = nullptr;
    // The same file with NUM_SREC 10 succeeds here, because this call describes the overview and
    // needs no sub-grid header.
    EXPECT_EQ(getntvheader(shortGsb.c_str(), 0, &text), 1);
}

TEST_F(NtvFiles, TheHeaderWalkEndsWithTheFile)
{
    // Eleven records per sub-grid header but no nodes, and far fewer headers than
    // NUM_FILE claims: the walk stops at the end of the file.
    GridFile f = threeGrids();
    // Keeps PARENT alone; the number of sub-grids in the overview is overwritten further down.
    f.grids.resize(1);
    std::string bytes = gsbBytes(f);
    bytes.resize(11 * 16 + 11 * 16);   // the overview and the one sub-grid header
    // With no nodes to step over, the next header would begin at byte 352, exactly where the file
    // ends.
    std::memset(&bytes[11 * 16 + 10 * 16 + 8], 0, 4);   // GS_COUNT 0
    const std::int32_t many = INT32_MAX;
    std::memcpy(&bytes[40], &many, 4);
    const std::string gsb = write("claims.gsb", bytes);
    setlanguage(2);
    char* text = nullptr;
    // The first header is complete, so it can be described although the file ends right behind it.
    ASSERT_EQ(getntvgridheader(gsb.c_str(), 0, 1, &text), 1);
    EXPECT_NE(std::string(text).find("Name of the sub grid:  PARENT\r\n"), std::string::npos);
    // Number 0 needs all the claimed headers and 2 the first one that is absent. Both are within
    // NUM_FILE, so the end of the file gives error 20 instead of 27.
    for (int gridNo : {0, 2, INT32_MAX}) {
        EXPECT_EQ(getntvgridheader(gsb.c_str(), 0, gridNo, &text), 0) << gridNo;
        EXPECT_EQ(lastError(), 20) << gridNo;
    }
}

TEST_F(NtvFiles, OnlyRegularFilesAreReadAndNoneIsWaitedFor)
{
    // A FIFO without a writer, a folder and a device: each a file that cannot be opened.
    const std::string gsa = write("three.gsa", gsaText(threeGrids()));
    std::filesystem::create_directory(dir.path() / "folder");
    // The link leads to a device that delivers zeros without end, so reading it to its end would
    // never finish. The check has to look at the target of the link.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero");
    // One entry for each library function that takes a path. Where a function reads both forms,
    // the two results are added: since each is 0 or 1, a sum of 0 means that both calls failed.
    const std::function<int(const std::string&)> calls[] = {
        [](const std::string& p) { return setntvbinaryfile(p.c_str()); },
        [&](const std::string& p) { return convntvascii2bin(p.c_str(), (dir.dir() + "out.gsb").c_str()); },
        [](const std::string& p) {
            short count = 0;
            return getntvgridcount(p.c_str(), 0, &count) + getntvgridcount(p.c_str(), 1, &count);
        },
        [](const std::string& p) {
            char* text = nullptr;
            return getntvheader(p.c_str(), 0, &text) + getntvheader(p.c_str(), 1, &text);
        },
        [](const std::string& p) {
            char* text = nullptr;
            return getntvgridheader(p.c_str(), 0, 0, &text) + getntvgridheader(p.c_str(), 1, 1, &text);
        },
    };
    int i = 0;
    for (const auto& call : calls) {
        ++i;
        // Every call gets a pipe name of its own, pipe1 to pipe5, so no call meets a pipe used by
        // an earlier one. The checks run inside the function handed over, next to the call they
        // belong to.
        EXPECT_TRUE(lmtest::returnsWithoutAWriter(dir.path() / ("pipe" + std::to_string(i)), [&] {
            EXPECT_EQ(call(dir.dir() + "pipe" + std::to_string(i)), 0) << i;
            EXPECT_EQ(lastError(), 19) << i;
        })) << i;
        for (const char* name : {"folder", "zero"}) {
            EXPECT_EQ(call(dir.dir() + name), 0) << i << " " << name;
            EXPECT_EQ(lastError(), 19) << i << " " << name;
        }
    }
    // The conversion was among the calls, and none of its refused inputs may have created the
    // output.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.gsb"));
}

TEST_F(NtvFiles, HeaderTextOfARealGrid)
{
    const std::string real = realGrid("nzgd2kgrid0005.gsb");
    if (real.empty())
        GTEST_SKIP() << "nzgd2kgrid0005.gsb of proj-data is not installed";
    setlanguage(2);
    char* text = nullptr;
    // Sub-grid 1 of a file south of the equator, so the latitudes must keep their minus sign. The
    // count agrees with the borders: 14 degrees at 0.1 give 141 rows and 141 columns, 19881 nodes.
    ASSERT_EQ(getntvgridheader(real.c_str(), 0, 1, &text), 1);
    EXPECT_EQ(std::string(text),
              "Header of the sub grid No. 1\r\n"
              "Name of the sub grid:  NZNAT\r\n"
              "Name of the parent grid:  NONE\r\n"
              "Date of creation:  20111999\r\n"
              "Date of change:  20111999\r\n"
              "South border [degree]:  -48.00000\r\n"
              "North border [degree]:  -34.00000\r\n"
              "East border [degree]:  180.00000\r\n"
              "West border [degree]:  166.00000\r\n"
              "grid spacing on latitude [degree]:  0.10000\r\n"
              "grid spacing on longitude [degree]:  0.10000\r\n"
              "Number of grid values:  19881\r\n");
}

}  // namespace
