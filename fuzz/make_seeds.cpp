// Writes the seed corpora and the fault inputs of the fuzz targets:
//
//   kv_fuzz_seeds <project folder>
//
// fuzz/corpus/<target>/ and fuzz/faults/<target>/ are written anew. Every file is made here:
// from short texts of the formats, by the project's own writers (the catalogue compiler, the
// NTv2 conversion, the dBase module, the shell's settings) or from the project's test tables;
// nothing is copied from elsewhere. A fault input is the smallest input of a fault that was
// mended: its replay must pass from then on.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue_tables.h"
#include "catalogue_writer.h"
#include "frame/attach.h"
#include "kartovia/gps/nmea.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/config.h"
#include "kartovia/shell/languages.h"
#include "kartovia/shell/settings_files.h"
#include "landmath32.h"
#include "platform/dbase/dbase.h"

namespace {

namespace fs = std::filesystem;

fs::path gFuzz;

void write(const std::string& folder, const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = gFuzz / folder / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "kv_fuzz_seeds: cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
}
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    write("corpus", target, name, bytes);
}
void fault(const std::string& target, const std::string& name, const std::string& bytes) {
    write("faults", target, name, bytes);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary folder for the writers that need files.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "kvseeds-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::exit(1);
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// ---- the geodetic library ------------------------------------------------------------------

// A complete small catalogue table: a geographic and a projected system, a reference system,
// a user type and the code lists.
const char* const kSmallTable =
    "# A small catalogue: one geographic, one projected system.\n"
    "\n"
    "[system 1]\n"
    "source    = test: geographic\n"
    "type      = 101\n"
    "kind      = 99\n"
    "name.de   = Geographische Koordinaten\n"
    "name.en   = Geographic coordinates\n"
    "axis1     = L\xc3\xa4nge\n"
    "axis2     = Breite\n"
    "mask1     = \xc2\xb1ggg.gggggg\n"
    "mask2     = \xc2\xb1gg.gggggg\n"
    "west      = -180\n"
    "east      = 180\n"
    "south     = -90\n"
    "north     = 90\n"
    "reference = 10\n"
    "p1        = 3600\n"
    "p2        = 3600\n"
    "p3        = 0\n"
    "\n"
    "[system 2]\n"
    "source    = test: transverse Mercator\n"
    "type      = 1\n"
    "kind      = 1\n"
    "name      = Transverse Mercator\n"
    "axis1     = East\n"
    "axis2     = North\n"
    "mask1     = rrrrrrr\n"
    "mask2     = hhhhhhh\n"
    "west      = 7.5\n"
    "east      = 10.5\n"
    "south     = 47.2\n"
    "north     = 55.1\n"
    "reference = 10\n"
    "p1        = 9\n"
    "p2        = 0\n"
    "p3        = 3500000\n"
    "p4        = 0\n"
    "p5        = 1\n"
    "\n"
    "[reference 10]\n"
    "source    = EPSG:6326\n"
    "name      = WGS 84\n"
    "ellipsoid = WGS 84\n"
    "a         = 6378137\n"
    "invf      = 298.257223563\n"
    "\n"
    "[usertype 1]\n"
    "source      = test\n"
    "name        = Transverse Mercator\n"
    "param1      = Central meridian\n"
    "param1.min  = -180\n"
    "param1.max  = 180\n"
    "param2      = Scale\n"
    "param2.min  = 0.5\n"
    "param2.max  = 1.5\n"
    "\n"
    "[list alphanumeric]\n"
    "codes = \n"
    "\n"
    "[list equivalent]\n"
    "codes = 10\n";

std::string compiled(const std::vector<std::string>& tables) {
    return lmcatc::buildCatalogueFile(lmcatc::readTables(tables));
}

void catalogueSeeds(const fs::path& project, const Scratch& s) {
    const fs::path small = s.path / "small.tbl";
    std::ofstream(small, std::ios::binary) << kSmallTable;
    seed("lm_catalogue_tables", "small.tbl", kSmallTable);
    std::vector<std::string> basic;
    for (const auto& e : fs::directory_iterator(project / "tests/landmath32/fixtures/basic"))
        if (e.path().extension() == ".tbl") basic.push_back(e.path().string());
    std::sort(basic.begin(), basic.end());
    for (const std::string& t : basic) seed("lm_catalogue_tables", fs::path(t).filename(), readFile(t));

    const std::string smallFile = compiled({small.string()});
    const std::string basicFile = compiled(basic);
    // The first byte also steers the language the readers take.
    seed("lm_catalogue_file", "small.bin", smallFile);
    seed("lm_catalogue_file", "basic.bin", basicFile);
    seed("lm_catalogue_file", "basic-cut.bin", basicFile.substr(0, basicFile.size() / 3));
}

struct SubGrid {
    const char* name;
    const char* parent;
    double south, north, west, east, step;  // degrees, longitudes east positive
};

// An ASCII NTv2 file: header values from column 9, node values in columns 1, 11, 21 and 31.
std::string gsaText(const std::vector<SubGrid>& grids, const char* eol) {
    std::string out;
    char b[96];
    auto keyed = [&](const char* keyword, const std::string& value) { out += std::string(keyword) + value + eol; };
    auto real = [&](double v) {
        std::snprintf(b, sizeof b, "%.6f", v);
        return std::string(b);
    };
    keyed("NUM_OREC", " 11");
    keyed("NUM_SREC", " 11");
    keyed("NUM_FILE", " " + std::to_string(grids.size()));
    keyed("GS_TYPE ", "SECONDS");
    keyed("VERSION ", "NTv2.0");
    keyed("SYSTEM_F", "ETRS89");
    keyed("SYSTEM_T", "LOCAL");
    keyed("MAJOR_F ", "6378137.000");
    keyed("MINOR_F ", "6356752.314");
    keyed("MAJOR_T ", "6377397.155");
    keyed("MINOR_T ", "6356078.963");
    for (const SubGrid& g : grids) {
        const int rows = static_cast<int>((g.north - g.south) / g.step + 0.5) + 1;
        const int columns = static_cast<int>((g.east - g.west) / g.step + 0.5) + 1;
        keyed("SUB_NAME", g.name);
        keyed("PARENT  ", g.parent);
        keyed("CREATED ", "01-01-24");
        keyed("UPDATED ", "02-01-24");
        keyed("S_LAT   ", real(g.south * 3600));
        keyed("N_LAT   ", real(g.north * 3600));
        keyed("E_LONG  ", real(-g.east * 3600));
        keyed("W_LONG  ", real(-g.west * 3600));
        keyed("LAT_INC ", real(g.step * 3600));
        keyed("LONG_INC", real(g.step * 3600));
        keyed("GS_COUNT", " " + std::to_string(rows * columns));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                std::snprintf(b, sizeof b, "%10.6f%10.6f%10.6f%10.6f", 0.1 * r + 0.01 * c, -0.2 * c, 0.01, 0.02);
                out += std::string(b) + eol;
            }
    }
    keyed("END     ", "");
    return out;
}

void ntv2Seeds(const Scratch& s) {
    const std::vector<SubGrid> nested = {{"PARENT", "NONE", 47, 49, 8, 11, 1}, {"CHILD", "PARENT", 47.5, 48, 9, 10, 0.25}};
    const std::vector<SubGrid> single = {{"ONLY", "NONE", -41, -40, 174, 175, 0.5}};
    struct File {
        const char* name;
        std::string text;
    } files[] = {{"nested", gsaText(nested, "\r\n")}, {"single", gsaText(single, "\n")}};
    for (const File& f : files) {
        const fs::path gsa = s.path / (std::string(f.name) + ".gsa"), gsb = s.path / (std::string(f.name) + ".gsb");
        std::ofstream(gsa, std::ios::binary) << f.text;
        if (convntvascii2bin(gsa.c_str(), gsb.c_str()) != 1) {
            std::fprintf(stderr, "kv_fuzz_seeds: the NTv2 conversion refused %s\n", gsa.c_str());
            std::exit(1);
        }
        const std::string binary = readFile(gsb);
        seed("lm_ntv2_ascii", std::string(f.name) + ".gsa", f.text);
        seed("lm_ntv2_grid", std::string(f.name) + ".gsb", binary);
        seed("lm_ntv2_headers", std::string(f.name) + ".gsb", binary);
        seed("lm_ntv2_headers", std::string(f.name) + ".gsa", f.text);
    }

    // Overview headers that announce 2^31 - 1 sub-grids whose headers hold no record, or fewer
    // records than a sub-grid header has.
    auto overview = [](std::int32_t subgridRecords) {
        std::string bytes;
        auto record = [&](const char* keyword, std::int32_t value) {
            char b[16] = {};
            std::memcpy(b, keyword, 8);
            std::memcpy(b + 8, &value, 4);
            bytes.append(b, 16);
        };
        record("NUM_OREC", 0);
        record("NUM_SREC", subgridRecords);
        record("NUM_FILE", 2147483647);
        bytes.append(176 - bytes.size(), '\0');
        return bytes;
    };
    fault("lm_ntv2_headers", "subgrids-without-records.gsb", overview(0));
    fault("lm_ntv2_headers", "subgrids-of-ten-records.gsb", overview(10));
}

void elevationSeeds() {
    const std::string header =
        "ncols        6000\r\nnrows        6000\r\nxllcorner    0\r\nyllcorner    45\r\n"
        "cellsize     0.00083333333333333\r\nNODATA_value -9999\r\n";
    seed("lm_elevation", "header-and-rows.asc", header + "12 13 -9999 14.5\r\n15 16 17 18\r\n");
    std::string tile;
    for (int i = 0; i < 2048; ++i) {
        const std::int16_t h = static_cast<std::int16_t>(i % 7 == 0 ? -9999 : 100 + i);
        tile.append(reinterpret_cast<const char*>(&h), 2);
    }
    seed("lm_elevation", "heights.bin", tile);
    // Counts beyond the integers: must not wrap to 6000.
    fault("lm_elevation", "ncols-beyond-int.asc",
          "ncols 4294973296\nnrows 6000\nxllcorner 0\nyllcorner 45\ncellsize 0.000833333\nNODATA_value -9999\n"
          "1 2 3\n");
    fault("lm_elevation", "nrows-below-int.asc",
          "ncols 6000\nnrows -4294961296\nxllcorner 0\nyllcorner 45\ncellsize 0.000833333\nNODATA_value -9999\n"
          "1 2 3\n");
}

void notationSeeds() {
    // Two bytes choose the lettered system and the angle notation, then the text.
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"mgrs", std::string("\x00\x00", 2) + "32UMU 12345 67890"},
        {"letters", std::string("\x01\x01", 2) + "NY 12345 67890"},
        {"locator", std::string("\x04\x02", 2) + "JO62qm"},
        {"georef", std::string("\x05\x03", 2) + "PKDB1234567890"},
        {"numbers", std::string("\x02\x04", 2) + "134512.5 520030.25"},
        {"negative", std::string("\x03\x00", 2) + "-0.5 -89.999999"},
    };
    for (const auto& s : seeds) seed("lm_notation", s.name, s.bytes);
}

// ---- the program ---------------------------------------------------------------------------

void profileSeeds() {
    seed("kv_profile", "sections", std::string("\x10", 1) +
                                       "\xEF\xBB\xBF; comment\r\n[Config]\r\nSprache = ger \r\nQuoted=\"a b\"\r\n"
                                       "NoValue\r\n\r\n[config]\r\nSprache=eng\r\n[Other]\r\nk='x'\r\n");
    seed("kv_profile", "line-ends", std::string("\x03", 1) + "[A]\rk=1\n[ B ]\r\nk = 2\r\n=empty key\r\n[");
}

void configSeeds(const Scratch& s) {
    using namespace kv::shell;
    const std::string ini = (s.path / "kartovia.ini").string();
    std::ofstream(ini, std::ios::binary) << "[Copyright]\r\nVersion=KARTOVIA 17.02\r\n";
    Localisation languages(LanguageTable::SPRACHENLADEN(KVFUZZ_RESOURCES_DIR),
                           [](const char*) -> std::optional<std::string> { return std::nullopt; }, {});
    Config c;
    c.PROFILLADEN(ini, (s.path / "").string(), languages);
    c.programColours = {{{1, 2, 3}, {40, 50, 60}, {255, 0, 255}, {10, 20, 30}, {200, 210, 220}}};
    c.colourString = Config::colourText(c.programColours);
    c.gradientStrength = 4;
    c.gradientDirection = 2;
    c.tooltip = false;
    for (std::string* d : {&c.sourceDirectory, &c.targetDirectory, &c.gpsDirectory, &c.ntv2Directory,
                           &c.protocolDirectory, &c.pictureDirectory, &c.settingsDirectory})
        *d = "/tmp/";
    ChildWindowRegistry registry;
    registry.WININIT();
    c.PROFILSICHERN(ini, {120, 80, 700, 640}, false, languages, registry);
    std::ofstream(ini, std::ios::binary | std::ios::app)
        << "\r\n[GpsFenster]\r\nAnsicht=0001200345\r\n\r\n[ShapeQuellFenster]\r\nAnsicht=00001000020030000200\r\n";
    seed("kv_config", "written.ini", readFile(ini));
    seed("kv_config", "odd-values.ini",
         "[Config]\r\nAnsicht=00010-0020abcde00040\r\nFarben=2202502352552252252402252551532041532224022\r\n"
         "Tooltip=t\r\nGradient=\r\nGradDir=007\r\nSprache=GER\r\nFensOffen=GPS NTV2 xyz \r\n");
    fault("kv_config", "numbers-out-of-range.ini",
          "[Config]\r\nAnsicht=9e999\r\nGradient=1e10\r\nGradDir=1e10\r\n"
          "Farben=9e9-99999000000000000000000000000000000000000\r\n[GpsFenster]\r\nAnsicht=9e99900000\r\n");
}

void codepageSeeds() {
    seed("kv_codepage", "latin", std::string("\x0b\x0d", 2) + "M\xfcller \x80 Stra\xdf" "e");
    seed("kv_codepage", "utf8", std::string("\x0d\x0b", 2) + "M\xc3\xbcller \xe2\x82\xac \xed\xa0\x80");
    seed("kv_codepage", "multibyte", std::string("\x06\x0d", 2) + "\x82\xa0\x82\xa2\x81\x40\xff");
}

// A table whose header claims another number of records (bytes 4 to 7).
std::string withRecordCount(std::string table, std::uint32_t records) {
    for (std::size_t i = 0; i < 4; ++i) table[4 + i] = static_cast<char>(records >> (8 * i) & 0xFF);
    return table;
}

void dbaseSeeds(const Scratch& s) {
    namespace db = platform::dbase;
    db::setDefaultCodePage(1252);
    const std::string path = (s.path / "table.dbf").string();
    if (!db::create(path, {{"NAME", 'C', 12, 0}, {"EAST", 'N', 12, 3}, {"OK", 'L', 1, 0}, {"DAY", 'D', 8, 0}})) std::exit(1);
    {
        auto t = db::Table::open(path, false, false);
        const struct {
            const char* name;
            double east;
            bool ok;
        } rows[] = {{"M\xc3\xbcller", 3456789.125, true}, {"b", -0.5, false}, {"", 0, true}};
        for (const auto& r : rows) {
            t->append();
            t->fieldPut(1, platform::Value(std::string(r.name)));
            t->fieldPut(2, platform::Value(r.east));
            t->fieldPut(3, platform::Value(r.ok));
            t->fieldPut(4, platform::Value(platform::Date{std::chrono::year(2024) / 2 / 29}));
        }
        t->goTo(2);
        t->setDeleted(true);
        t->commit();
    }
    std::string table = readFile(path);
    // The header's date of the last change (bytes 1 to 3) fixed, so that the seed is the same
    // whenever it is made.
    table[1] = 124;
    table[2] = 2;
    table[3] = 29;
    seed("kv_dbase", "table.dbf", std::string("\x01", 1) + table);
    seed("kv_dbase", "table-deleted-shown.dbf", std::string("\x00", 1) + table);
    // The header's record length (bytes 10 and 11) below the fields' widths.
    std::string shortRecords = table;
    shortRecords[10] = 9;
    shortRecords[11] = 0;
    fault("kv_dbase", "fields-beyond-the-record.dbf", std::string("\x01", 1) + shortRecords);
    // A header that claims 2^31 - 1 records (bytes 4 to 7) in a file of three: opening and walking
    // it cost what the file holds.
    fault("kv_dbase", "header-claims-2-31-records.dbf", std::string("\x01", 1) + withRecordCount(table, 0x7FFFFFFF));
    fault("kv_dbase", "header-claims-2-31-records-deleted-shown.dbf",
          std::string("\x00", 1) + withRecordCount(table, 0x7FFFFFFF));
}

// The file runs' records: kind, options, position, skipped, separator, then the source.
void filerunRecordSeeds(const Scratch& s) {
    seed("kv_filerun_records", "csv-takeover", std::string("\x04\x0c\x02\x00\x00", 5) +
                                                   "A1;9.5;50.25;\"x;y\"\r\nA2;\"9,5\";50;\"\"q \"z\"\"\"\r\n\r\nbad;x;y\r\n");
    seed("kv_filerun_records", "csv-lettered-3d", std::string("\x22\x11\x01\x01\x00", 5) +
                                                      "32UNV1234567890;1,5;n\r\nAB;2\r\n33UUP1234512345;x\r\n");
    namespace db = platform::dbase;
    db::setDefaultCodePage(1252);
    const std::string path = (s.path / "records.dbf").string();
    if (!db::create(path, {{"NAME", 'C', 12, 0}, {"X", 'C', 12, 0}, {"Y", 'N', 12, 3}, {"DAY", 'D', 8, 0}})) std::exit(1);
    {
        auto t = db::Table::open(path, false, false);
        const struct {
            const char* name;
            const char* x;
            double y;
        } rows[] = {{"M\xc3\xbcller", "9.5", 50.25}, {"b", "12abc", 51}, {"", "", 0}, {"c", " 10,5 ", -0.5}};
        for (const auto& r : rows) {
            t->append();
            t->fieldPut(1, platform::Value(std::string(r.name)));
            t->fieldPut(2, platform::Value(std::string(r.x)));
            t->fieldPut(3, platform::Value(r.y));
            t->fieldPut(4, platform::Value(platform::Date{std::chrono::year(2024) / 2 / 29}));
        }
        t->commit();
    }
    std::string table = readFile(path);
    table[1] = 124;
    table[2] = 2;
    table[3] = 29;
    seed("kv_filerun_records", "dbase-takeover", std::string("\x01\x0d\x02\x01\x00", 5) + table);
    seed("kv_filerun_records", "dbase-lettered", std::string("\x03\x04\x02\x00\x00", 5) + table);
    fault("kv_filerun_records", "dbase-header-claims-2-31-records",
          std::string("\x01\x0d\x02\x01\x00", 5) + withRecordCount(table, 0x7FFFFFFF));
}

// The stream readers: reader, separator, three counts, the limit line, then the source.
void filerunStreamSeeds() {
    const std::string grid = "32UNV1234567890;123.4 33UUP9876543210;-5 Point 17: 32UMV1234512345 ";
    seed("kv_filerun_stream", "separator", std::string("\x01\x00\x63\x63\x63\n", 6) +
                                               "12.5;7.3\r\n1;2\r\n3;4 A;5 6;7 \"12\";\"7\" 12 ; 7 1.2.3;5 +-5;1");
    seed("kv_filerun_stream", "separator-comma-3d-limits",
         std::string("\xa5\x00\x63\x63\x63", 5) + "60\n12,5;7,3;1 1;2 3 1;2;a 5000;3000 " + std::string(990, ' ') +
             "12.345;6.5");
    seed("kv_filerun_stream", "counts", std::string("\x00\x00\x04\x04\x04\n", 6) + "  12  34 1234567890 x=12.5 y=7.3");
    seed("kv_filerun_stream", "lettered-separator-3d", std::string("\x23\x00\x0f\x0f\x0f\n", 6) + grid);
    seed("kv_filerun_stream", "lettered-counts", std::string("\x02\x00\x0f\x0f\x0f\n", 6) + "AB;12;X1Y " + grid);
}

void csvSeeds() {
    seed("kv_csv", "semicolon", std::string(";\"\x00", 3) + "a;\"b;c\";\"d\"\"e\";;12,5;\"\"\"\";x");
    seed("kv_csv", "tab-quote-all", std::string("\t'\x01", 3) + "one\ttwo 2\t'three'\n\tlast");
    // A field right at the length limit, written and read back: the reader stopped at its last
    // character and lost the fields after it. Found with a tab, a blank as qualifier and every
    // field quoted; here in its plain form and in that one.
    fault("kv_csv", "field-at-the-limit", std::string(";\"\x00", 3) + std::string(2048, 'y') + "\nb");
    fault("kv_csv", "field-at-the-limit-quoted", std::string("\t \x01", 3) + std::string(2048, 'y') + "\n\nb");
}

void languageSeeds() {
    const std::string file =
        "[LANGUAGE]\r\nLANG_ISO=fzz\r\nLANG_TEXT=Fuzz\r\nLANG_CODEPAGE_FILE=1252\r\nLANG_CODEPAGE_COMP=1252\r\n"
        "[WINSHELL_STRING]\r\nSTRING_001=Caption\r\nSTRING_002=M\xfcller<LF>zwei <#>2\r\nSTRING_004=Four\r\n"
        "[WINSHELL_CONTROL]\r\nOK_C=OK\r\nOK_D=Take<LF>it\r\n"
        "[WINSHELL_MENUE]\r\nPROGRAMM_C=&Program\r\nPROGRAMM_D=Menu\r\n"
        "[DLGEINHEIT_UNIT]\r\nSTRING_001=m\r\n[WINSHELL_LIST]\r\nA=Entr\xe9" "e\r\n";
    seed("kv_language", "own.lng", std::string("\x00", 1) + file);
    seed("kv_language", "as-english.lng", std::string("\x01", 1) + file);
    seed("kv_language", "greek.lng", std::string("\x00", 1) +
                                         "[LANGUAGE]\r\nLANG_TEXT=\xc5\xeb\xeb\xe7\xed\xe9\xea\xdc\r\n"
                                         "LANG_CODEPAGE_FILE=1253\r\n[WINSHELL_STRING]\r\nSTRING_001=\xd3\xf6\xdc\xeb\xec\xe1\r\n");
    fault("kv_language", "codepage-comp-out-of-range.lng",
          std::string("\x00", 1) + "[LANGUAGE]\r\nLANG_TEXT=Wide\r\nLANG_CODEPAGE_COMP=1e10\r\n"
                                   "LANG_CODEPAGE_FILE=4294968548\r\n");
}

void readlineSeeds() {
    // The first byte chooses the maximum: 1, 2, 4, 100, 256, 1001 or 64 MiB.
    seed("kv_readline", "line-ends", std::string("\x04", 1) + "a\r\nb\nc\rd\r\n\r\nlast");
    seed("kv_readline", "pieces", std::string("\x02", 1) + "abcdefghij\r\nk\r");
    std::string lines(1, '\x06');
    for (int i = 0; i < 1000; ++i) lines += "line " + std::to_string(i) + "\r\n";
    fault("kv_readline", "short-lines-large-maximum.txt", lines);
}

// Viewer commands: the file up to the first line feed, then the configured command.
void viewerCommandSeeds() {
    seed("kv_viewer_command", "quoted", "/tmp/my files/a b;c $(x).csv\n\"/opt/My Editor/edit\" --tab \"\"\"x\"\"\"");
    seed("kv_viewer_command", "blanks", "protokol.dat\n \t gedit\t --new-window  ");
    seed("kv_viewer_command", "whole-path", "x.dbf\n/bin/sh");
    seed("kv_viewer_command", "open-quote", "\n\"a b\"\"c d");
}

// File runs: the first bytes choose the reader, the filters and the limits (kv_filerun_text.cpp),
// the rest is the source file of a whole run.
void filerunSeeds() {
    seed("kv_filerun_text", "lettered-positions", std::string("\x22" "\x00" "\x00" "\x00" "\x00" "\x0f" "\x01" "\x06" "\x00" "\x0a" "\x0a" "\x0a" "32UMV1234567890 12.5\x0d" "\x0a" "  32UNV1234 \x0d" "\x0a" "no digits here\x0d" "\x0a", 64));
    seed("kv_filerun_text", "lettered-separator", std::string("\x13" "\x00" "\x02" "\x00" "\x00" "\x00" "\x00" "\x00" "\x01" "\x0a" "\x0a" "\x0a" "p1;32UMV1234567890;corner\x0d" "\x0a" "p2;\x22" "32UNV12345 \x22" ";x\x0d" "\x0a" "ABC;\x0d" "\x0a" "123;\x0d" "\x0a", 71));
    seed("kv_filerun_text", "positions-swap-3d", std::string("(\x10" "\x03" "\x00" "\x02" "\x09" "\x0a" "\x07" "\x02" "\x0a" "\x0a" "\x0a" "P1 008.50000 050.250000 0100.5\x0d" "\x0a" "P2 -07.5 48.25 12\x0d" "\x0a" "       \x0d" "\x0a" "P3 1.2.3 4.5\x0d" "\x0a", 86));
    seed("kv_filerun_text", "separator-comma-takeover", std::string("U\x00" "\x01" "\x00" "\x00" "\x00" "\x00" "\x00" "\x01" "\x0a" "\x0a" "\x0a" "8,5;50,25;100\x0d" "\x0a" "\x22" "9,5\x22" ";\x22" "51,5\x22" ";\x22" "12,5\x22" "\x0d" "\x0a" "+-5;50\x0d" "\x0a" "1,2,3;50\x0d" "\x0a" "P12;50\x0d" "\x0a" "\x0d" "\x0a" "8,5;50,25;xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x0d" "\x0a" "8,5;50,25;yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\x0d" "\x0a" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\x0d" "\x0a" "7;48\x0d" "7,5;48,5\x0a" "8;49;-12,5", 3606));
    seed("kv_filerun_text", "separator-filters-limits", std::string("\xc1" "{\x02" "\x01" "\x00" "\x00" "\x00" "\x00" "\x00" "skip\x0a" "keep\x0a" "60\x0a" "head;8.5;50.25 keep\x0d" "\x0a" "id;7;48;skip\x0d" "\x0a" "id;99;99;keep\x0d" "\x0a" "\x0d" "\x0a" "id;\x22" "8\x22" ";\x22" "49\x22" " keep\x0d" "\x0a" "id;8;49\x0d", 100));
}

// ---- GPS ---------------------------------------------------------------------------------

// One sentence with its checksum and CR LF.
std::string sentence(const std::string& body) { return "$" + body + "*" + kv::gps::CHECKSUM(body) + "\r\n"; }

void nmeaSeeds() {
    const std::string rmc = "GPRMC,125106,A,3854.5087,N,07726.4523,W,0.0,0.0,241011,10.5,W,A";
    const std::string gga = "GPGGA,125106,3854.5087,N,07726.4523,W,1,10,2.0,268.8,M,-33.9,M,,";
    // As a receiver delivers them: the tail of a lost sentence first, the next one still arriving.
    seed("kv_nmea", "gps-fix", "5,W,S*28\r\n" + sentence(gga) + sentence("GPGSA,A,3,03,07,08,,,3.6,2.0,3.0") +
                                   sentence(rmc) + "$GPGGA,125107,38");
    seed("kv_nmea", "combined-south-east",
         sentence("GNGGA,171926.00,4404.14063,S,12118.85478,E,1,12,0.91,1147.2,M,,M,,") +
             sentence("GNRMC,171926.00,A,4404.14063,S,12118.85478,E,0.117,,180315,,,A") +
             sentence("BDGGA,171927.00,4404.14063,S,12118.85478,E,2,08,0.91,,M,-21.3,M,,"));
    seed("kv_nmea", "no-fix", sentence("GPRMC,125106,V,,,,,,,241011,,,N") + sentence("GPGGA,125106,,,,,0,00,,,M,,M,,"));
    std::string bad = sentence(rmc);
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    seed("kv_nmea", "bad-checksums", bad + "$GPGGA,125106,3854.5087,N,07726.4523,W,1,10,2.0,268.8,M,-33.9,M,,*ZZ\r\n" +
                                         "$GPRMC,1,A,2,N,3,E,4,5\r\n$GLRMC,,A\r\n");
    std::string overlong = "GPRMC,125106.000000000000000000000000000001,A," + std::string(300, '9') + ".5087,N,";
    overlong += std::string(400, '0') + "7726.4523,W," + std::string(200, '1') + ",1e308,241011,,,A";
    seed("kv_nmea", "overlong-fields",
         sentence(overlong) + sentence("GPGGA,1,2,S,3,W,1e400,-1e400," + std::string(1000, ',') + "M,1e308,M,1e308,M"));
    std::string many = "\r\n";
    for (int i = 0; i < 30; ++i) many += sentence(i % 2 ? rmc : gga) + "\n\n";
    seed("kv_nmea", "more-than-twenty", "    " + many);
    // Values at the limits a receiver can have, and just beyond them.
    seed("kv_nmea", "limits",
         sentence("GPRMC,235960.99,A,9000.0000,S,18000.0000,W,9999.9999,359.9,311299,,,A") +
             sentence("GPGGA,000000,5959.99999,N,17959.99999,E,1,99,0.9,99999.99,M,-9999.99,M,,") +
             sentence("GNRMC,126000,A,4860.0000,N,00000.0000,E,1e999,,010100,,,A") +
             sentence("GNGGA,240000,9000.0001,N,18000.0001,W,4,100,0.9,100000.0,M,0.0,M,,"));
    // Numbers spelled as infinite or undefined, and signs where the hemisphere gives them.
    seed("kv_nmea", "spelled-infinite",
         sentence("GPRMC,125106,A,3854.5087,N,07726.4523,W,inf,NaN,241011,,,A") +
             sentence("GPGGA,125106,-3854.5087,N,07726.4523,W,1,nan(1),2.0,-Infinity,M,+INF,M,,") +
             sentence("GNRMC,125960,A,3854.5087,N,-07726.4523,W,-0.5,360.5,241011,,,A") +
             sentence("GNGGA,235960.5,3854.5087,N,07726.4523,W,NAN,-1,2.0,268.8,M,-33.9,M,,"));
}

// ---- shapefiles --------------------------------------------------------------------------

struct ShapePoint {
    double x, y;
};

class ShapeBytes {
public:
    ShapeBytes& i32(std::int32_t v) {
        std::uint8_t b[4];
        kv::shapefile::putLittleEndian32(b, v);
        bytes.append(reinterpret_cast<const char*>(b), 4);
        return *this;
    }
    ShapeBytes& f64(double v) {
        std::uint8_t b[8];
        kv::shapefile::putLittleEndianDouble(b, v);
        bytes.append(reinterpret_cast<const char*>(b), 8);
        return *this;
    }
    std::string bytes;
};

std::string shapePoint(ShapePoint p) { return ShapeBytes().i32(kv::shapefile::kPoint).f64(p.x).f64(p.y).bytes; }

// A polyline, polygon or multipatch record (a multipatch with Z 1, 2, ... and M 0).
std::string shapeParts(std::int32_t type, const std::vector<std::vector<ShapePoint>>& parts,
                       const std::vector<std::int32_t>& partTypes = {}) {
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    std::int32_t points = 0;
    for (const auto& part : parts)
        for (const ShapePoint& p : part) {
            xmin = std::min(xmin, p.x);
            ymin = std::min(ymin, p.y);
            xmax = std::max(xmax, p.x);
            ymax = std::max(ymax, p.y);
            ++points;
        }
    ShapeBytes b;
    b.i32(type).f64(xmin).f64(ymin).f64(xmax).f64(ymax).i32(static_cast<std::int32_t>(parts.size())).i32(points);
    std::int32_t start = 0;
    for (const auto& part : parts) {
        b.i32(start);
        start += static_cast<std::int32_t>(part.size());
    }
    for (std::int32_t t : partTypes) b.i32(t);
    for (const auto& part : parts)
        for (const ShapePoint& p : part) b.f64(p.x).f64(p.y);
    if (type == kv::shapefile::kMultiPatch) {
        b.f64(1).f64(points);
        for (std::int32_t i = 1; i <= points; ++i) b.f64(i);
        b.f64(0).f64(0);
        for (std::int32_t i = 0; i < points; ++i) b.f64(0);
    }
    return b.bytes;
}

// The .shp and the .shx of the records (contents after the record header).
std::pair<std::string, std::string> shapefilePair(std::int32_t type, const std::vector<std::string>& records,
                                                  kv::shapefile::Box box) {
    namespace sf = kv::shapefile;
    std::string shp, index;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto words = static_cast<std::int32_t>(records[i].size() / 2);
        const auto head = sf::encodeRecordHeader({static_cast<std::int32_t>(i + 1), words});
        const auto entry = sf::encodeRecordHeader({static_cast<std::int32_t>((sf::kHeaderSize + shp.size()) / 2), words});
        index.append(entry.begin(), entry.end());
        shp.append(head.begin(), head.end());
        shp += records[i];
    }
    sf::MainHeader h;
    h.shapeType = type;
    h.box = box;
    h.fileLengthWords = static_cast<std::int32_t>((sf::kHeaderSize + shp.size()) / 2);
    const auto shpHead = sf::encodeMainHeader(h);
    h.fileLengthWords = static_cast<std::int32_t>((sf::kHeaderSize + index.size()) / 2);
    const auto shxHead = sf::encodeMainHeader(h);
    return {std::string(shpHead.begin(), shpHead.end()) + shp, std::string(shxHead.begin(), shxHead.end()) + index};
}

// A fuzz input of kv_shape_reader: the flags (1 with the .shx, 2 the pass visits), the .shx
// with its length, the .shp.
std::string shapeReaderInput(const std::string& shp, const std::string* index) {
    std::string input(1, static_cast<char>(2 | (index ? 1 : 0)));
    if (index) {
        const std::size_t n = index->size();
        input += static_cast<char>(n & 0xFF);
        input += static_cast<char>(n >> 8);
        input += *index;
    }
    return input + shp;
}

std::string shapefileInput(std::int32_t type, const std::vector<std::string>& records, bool shx,
                           kv::shapefile::Box box) {
    const auto [shp, index] = shapefilePair(type, records, box);
    return shapeReaderInput(shp, shx ? &index : nullptr);
}

// Ways a .shx can lie about its .shp, each with the name of its seed: cut short of its header's
// length, an entry before the main header, past the end, falling back onto the entry before it,
// or leaving the last record out.
std::vector<std::pair<std::string, std::string>> lyingIndexes(const std::string& shp, const std::string& index) {
    namespace sf = kv::shapefile;
    const auto word = [](std::string shx, std::size_t at, std::int32_t value) {
        sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(shx.data()) + at, value);
        return shx;
    };
    // The offset of the second entry, in 16-bit words.
    const auto second = [&](std::int32_t offsetWords) { return word(index, sf::kHeaderSize + 8, offsetWords); };
    const std::string leavesOut = index.substr(0, index.size() - 8);
    return {{"index-cut-short", index.substr(0, index.size() - 5)},
            {"index-entry-in-header", second(10)},
            {"index-entry-past-end", second(static_cast<std::int32_t>(shp.size() / 2 + 4))},
            {"index-entry-falls-back", second(static_cast<std::int32_t>(sf::kHeaderSize / 2))},
            {"index-leaves-a-record-out",
             word(leavesOut, sf::kHeaderFileLength, static_cast<std::int32_t>(leavesOut.size() / 2))}};
}

void shapeSeeds() {
    namespace sf = kv::shapefile;
    const sf::Box box{3500000, 5500000, 3500400, 5500300};
    seed("kv_shape_reader", "points.shp",
         shapefileInput(sf::kPoint,
                        {shapePoint({3500000, 5500000}), ShapeBytes().i32(sf::kNullShape).bytes,
                         shapePoint({3500400, 5500300})},
                        true, box));
    seed("kv_shape_reader", "polylines-without-shx.shp",
         shapefileInput(sf::kPolyLine,
                        {shapeParts(sf::kPolyLine, {{{3500000, 5500000}, {3500100, 5500200}},
                                                    {{3500300, 5500300}, {3500400, 5500100}, {3500200, 5500000}}}),
                         shapeParts(sf::kPolyLine, {{{3500000, 5500300}, {3500400, 5500300}}})},
                        false, box));
    const std::vector<std::vector<ShapePoint>> rings = {
        {{3500000, 5500000}, {3500000, 5500300}, {3500400, 5500300}, {3500400, 5500000}, {3500000, 5500000}},
        {{3500100, 5500100}, {3500200, 5500100}, {3500200, 5500200}, {3500100, 5500100}}};
    const std::string polygons = shapefileInput(sf::kPolygon, {shapeParts(sf::kPolygon, rings)}, true, box);
    seed("kv_shape_reader", "polygon-with-hole.shp", polygons);
    seed("kv_shape_reader", "multipatch.shp",
         shapefileInput(sf::kMultiPatch,
                        {shapeParts(sf::kMultiPatch,
                                    {{{3500000, 5500000}, {3500100, 5500000}, {3500000, 5500100}, {3500100, 5500100}},
                                     rings[0], rings[1]},
                                    {sf::kTriangleStrip, sf::kOuterRing, sf::kInnerRing})},
                        true, box));
    // Cut inside the polygon's points: the header's file length runs past the end.
    seed("kv_shape_reader", "polygon-truncated.shp", polygons.substr(0, polygons.size() - 37));
    std::vector<std::string> points;
    for (int i = 0; i < 6; ++i) points.push_back(shapePoint({3500000.0 + 50 * i, 5500000.0 + 40 * i}));
    const auto [shp, index] = shapefilePair(sf::kPoint, points, box);
    for (const auto& [name, shx] : lyingIndexes(shp, index))
        seed("kv_shape_reader", name + ".shp", shapeReaderInput(shp, &shx));
    // Cut at a record's end: the records before it, and the file ended short of its header.
    seed("kv_shape_reader", "points-cut-at-a-record.shp", shapeReaderInput(shp.substr(0, shp.size() - 28), &index));
}

// A fuzz input of kv_geometry: the road (1 a generate source; bits 1-2 the target kind: text,
// shapefile, generate, KML; 16 3-D mode; 32 text takeover), the source, the .shx behind
// "\n--shx--\n".
void geometrySeeds() {
    namespace sf = kv::shapefile;
    const sf::Box box{8, 50, 9, 51};
    const std::vector<std::vector<ShapePoint>> rings = {
        {{8, 50}, {8, 51}, {9, 51}, {9, 50}, {8, 50}}, {{8.2, 50.2}, {8.4, 50.2}, {8.4, 50.4}, {8.2, 50.2}}};
    const auto [polygonShp, polygonShx] = shapefilePair(sf::kPolygon, {shapeParts(sf::kPolygon, rings)}, box);
    const auto [lineShp, lineShx] = shapefilePair(
        sf::kPolyLine, {shapeParts(sf::kPolyLine, {{{8, 50}, {8.5, 50.5}}, {{8.6, 50.6}, {9, 51}}}),
                        ShapeBytes().i32(sf::kNullShape).bytes, shapePoint({8.5, 50.5})},
        box);
    const std::string shx = "\n--shx--\n";
    seed("kv_geometry", "polygon-to-kml", std::string(1, '\x06') + polygonShp + shx + polygonShx);
    seed("kv_geometry", "polygon-to-shape", std::string(1, '\x02') + polygonShp + shx + polygonShx);
    seed("kv_geometry", "lines-to-generate-3d", std::string(1, '\x14') + lineShp + shx + lineShx);
    seed("kv_geometry", "lines-without-shx-to-text", std::string(1, '\x20') + lineShp);
    seed("kv_geometry", "generate-to-shape", std::string(1, '\x03') +
                                                 "7,8.5,50.5\n8,50\n8,51\n9,51\nEND\n3\n8 50\n9 51\nEND\nEND\n");
    seed("kv_geometry", "generate-points-to-kml", std::string(1, '\x07') + "1,8.0,50.0\n2 9 51 100\nEND\n");
    // Lying indexes: the records read in order, through the point file and shape to shape.
    std::vector<std::string> points;
    for (int i = 0; i < 5; ++i) points.push_back(shapePoint({8.0 + 0.2 * i, 50.0 + 0.2 * i}));
    const auto [pointShp, pointShx] = shapefilePair(sf::kPoint, points, box);
    for (const auto& [name, index] : lyingIndexes(pointShp, pointShx)) {
        seed("kv_geometry", name + "-to-shape", std::string(1, '\x02') + pointShp + shx + index);
        seed("kv_geometry", name + "-to-kml", std::string(1, '\x06') + pointShp + shx + index);
    }
    seed("kv_geometry", "points-cut-at-a-record-to-shape",
         std::string(1, '\x02') + pointShp.substr(0, pointShp.size() - 28) + shx + pointShx);
}

// ---- settings files ------------------------------------------------------------------------

// A main window's *.kna file as a default window saves it, with a few values of its own.
std::string knaFile(const std::string& description, const std::string& coordinates) {
    return kv::shell::settingsFileBytes(
        kv::shell::kKNA,
        {"ParaKoord           " + coordinates, "ParaDateiQ          /tmp/in.txt", "ParaDateiZ          ",
         "ParaDezimal         AA", "ParaKonstCheck      FTFF", "ParaAddKonstQuell   0000000010.50000000000.0",
         "ParaAddKonstZiel    0000000000.00000000000.0", "ParaMultiplikQuell  0000000001.00000000001.0",
         "ParaMultiplikZiel   0000000001.00000000001.0", "Para3D              T", "ParaDateiNtv2BinAuto",
         "ParaKomKoTr         " + description,
         "ParaBezSys          0000000000.00000000000.00000000000.00000000000.00000000000.00000000000.0"
         "0000000000.00000000000.00000000000.00000000000.00000000000.00000000000.00000000000.00000000000.011",
         "ParaKomBezSys       ",
         "ParaKoordSys1       -00000000177.0000000000006.0000000500000.0000000000000.0000000000.9996"
         "000000000000.0000000000000.0000000000000.002",
         "ParaKoordSys2       -00000000177.0000000000006.0000000500000.0000000000000.0000000000.9996"
         "000000000000.0000000000000.0000000000000.002",
         "ParaKomKoordSys     ", "ParaEllipsQ         0006378137.06356752.31420010",
         "ParaEllipsZ         0006378137.06356752.31420010", "ParaKomEllips       ",
         "ParaDateiKonf       001000000999999000;TXTFFFFF0FF0FFFFFFF2;TFFFFTXTFFFFFFFFFFF", "ParaWortFilter      ",
         "ParaWortSelekt      ", "ParaWertBeschr      ", "ParaKomDatei        "});
}

void gpsSettingsSeeds() {
    namespace shell = kv::shell;
    seed("kv_gps_settings", "saved.kng",
         shell::settingsFileBytes(shell::kKNG, {"3", "5", "2", "1", "0", "T", "T", "F", "T", "T", "F", "T", "F", "T", "F",
                                                 "T", "T", "42", "/data/Track 1.gps", "Messung S\xc3\xbc" "d"}));
    seed("kv_gps_settings", "out-of-range.kng",
         shell::settingsFileBytes(shell::kKNG, {"11", "-4", "999", "3", "1", "t", "", "TT", "x", "T", "F", "T", "F", "T",
                                                 "F", "T", "T", "1e9", "", ""}));
    seed("kv_gps_settings", "short.kng", "KARTOVIA KNG\r\n2\r\n5\r\nT\r\n");
}

void settingsSeeds() {
    namespace shell = kv::shell;
    // The first byte chooses the kind: KNA, KND, KNG, KNK, KNE, KNT.
    seed("kv_settings_file", "kna", std::string("\x00", 1) + knaFile("M\xc3\xbcller", "00040004000300040000F00040004000300040000F"));
    seed("kv_settings_file", "knd-windows-1252", "\x01" + kv::shell::settingsFileBytes(kv::shell::kKND, {"Stra\xdf" "e;\xe4", "", "x"}));
    seed("kv_settings_file", "kng-bom-lf", "\x02\xef\xbb\xbfKARTOVIA KNG\nA=1\r\r\nlast");
    seed("kv_settings_file", "wrong-header", "\x03KARTOVIA KNE\r\nParaKoord\r\n");
    seed("kv_kna_profile", "default.kna", std::string("\x00", 1) + knaFile("Default settings", "00040004000300040000F00040004000300040000F"));
    seed("kv_kna_profile", "other-systems.kna",
         std::string("\x00", 1) + knaFile("\xc3\xa4", "00080001000300100000F00080001000300100000T"));
    seed("kv_kna_profile", "only-some-keys.kna",
         std::string("\x00", 1) + "KARTOVIA KNA\r\nParaKoord           0004x\r\nParaDateiKonf       0030200\r\n"
                                  "ParaDezimal         \xff\r\nParaAddKonstQuell   ************0000000002.0\r\n");
    // A target name of blanks: the profile holds the same whatever the working folder holds.
    std::string blankTarget = knaFile("Default settings", "00040004000300040000F00040004000300040000F");
    const std::string emptyTarget = "ParaDateiZ          \r\n";
    blankTarget.replace(blankTarget.find(emptyTarget), emptyTarget.size(), "ParaDateiZ             \r\n");
    fault("kv_kna_profile", "blank-target.kna", std::string("\x00", 1) + blankTarget);
    fault("kv_kna_profile", "blank-target.ini", "\x01[ProgrammFen]\r\nParaDateiZ=\" \"\r\n");
    {
        // Target axes the library refuses, one of them beyond its field's width: they stayed in
        // the window and were stored again as stars.
        static const char bytes[] =
            "\x00KARTOVIA KNA\r\nParaKoord           00080001000300100000F00080001000300100000T\r\nParaD000000.002\r\n"
            "ParaKomKoordS\xf9s     \r\nParaEllipsQ         0006278137.0635\xcc\xc8\xca\xcd.31420010\r\n"
            "ParaEllipsZ         0300E78137.0$35\xca\xc8\xca\xcd\xd1\xcc\xce\xd0" "20010\r\nParaKomEllips       \r\nPar9\xbb"
            "Datei\xb5\x98nf       001000000999999000;TXTFFFFF0FF0FFFFFF@2;TFFFFTXTFFFFFFFFFFF\r\nParaWortFilt\x01\x00  "
            "\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85"
            "\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85\x85    \r\n";
        fault("kv_kna_profile", "refused-axes-beyond-their-field.kna", std::string(bytes, sizeof bytes - 1));
    }
    seed("kv_kna_profile", "user.ini",
         "\x01[ProgrammFen]\r\nParaKoord=00040004000300040000F00040004000300040000F\r\nParaDezimal=AA\r\n"
         "ParaKomDatei=\" lead\"\r\nPara3D=T\r\nParaMultiplikQuell=1e999\r\nParaDateiKonf=;;;;\r\n");
}

// The parameter windows' files: a byte choosing the kind, then the file.
void paramFileSeeds() {
    namespace shell = kv::shell;
    seed("kv_param_files", "mercator.knk",
         std::string("\x00", 1) + shell::settingsFileBytes(shell::kKNK, {"15", "02", "12.5", "0.0", "500000.0", "0.0",
                                                                          "0.9996", "", "", "", "-177.0", "6.0",
                                                                          "500000.0", "0.0", "0.9996", "0.0", "0.0",
                                                                          "0.0", "Mercator"}));
    seed("kv_param_files", "bad-type.knk", std::string("\x00", 1) + "KARTOVIA KNK\r\n17\r\n20\r\nx\r\n");
    seed("kv_param_files", "own-target.kne",
         "\x01" + shell::settingsFileBytes(shell::kKNE, {"0010", "1000", "6378137.0", "6356752.314245", "6400000.0",
                                                         "6380000.0", "own target"}));
    seed("kv_param_files", "short.kne", "\x01KARTOVIA KNE\r\n1000\r\n0077\r\n-5\r\n");
    seed("kv_param_files", "molodenski.knt",
         "\x02" + shell::settingsFileBytes(shell::kKNT, {"4", "1", "582.0", "105.0", "414.0", "0.0", "0.0", "0.0",
                                                         "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                                                         "shift"}));
    seed("kv_param_files", "method-7.knt", "\x02KARTOVIA KNT\r\n7\r\n9\r\n1,5\r\nabc\r\n");
    // Numbers whose rounded integer part leaves one place of the field's length, which
    // normalising fills with a leading blank: the file saved from the fields must read back to
    // itself. An axis of 13 integer digits (length 14) and a flattening of 9 (length 10), a
    // system's and a set's parameter of 11 (length 12).
    fault("kv_param_files", "axis-of-13-digits.kne",
          "\x01" + shell::settingsFileBytes(shell::kKNE, {"0010", "1000", "6378137.0", "56752.314245",
                                                          "6400006356752.314245", "6400000.0", "6380000.0",
                                                          "own target"}));
    // Ellipsoid numbers no button stands for, read after other inputs had set the main window's
    // ellipsoids: the library answered the axes of the user ellipsoids the load then overwrote,
    // so the file saved again differed. Such files are refused now. A file of four lines, and a
    // pair found in one run, the first setting the main window for the second (the replay takes
    // the folder's files in the order of their names).
    fault("kv_param_files", "four-lines-after-others.kne",
          "\x01KARTOVIA KNE\r\n0010\r\n1001\r\n6378137.0\r\n6356752.314245\r\x02K" + std::string(20, '\x82') + "ARTO");
    fault("kv_param_files", "unoffered-number-1-sets-the-main-window.kne",
          "\x01KARTOVIA KNE\r\n11Flattening [1/f]00\r\n0010\r\n63781j7.0\r\n123456789.5\r\n6378137.0\r\n"
          "6356752.314245\r\nown source\r\n");
    fault("kv_param_files", "unoffered-number-2-after-it.kne",
          "\x01KARTOVIA KNE\r\n0010\t\n1001\r1.25\r\n0.0\r\n0.9996\r\n\r\n\r\n\r\n-177.0\r\n\n6378137.0\r\n"
          "6356752.314245\r\x02K" + std::string(20, '\x82') + "ARTO");
    {
        // An axis of its own beyond what its field shows: saved as stars, read back as none.
        static const char bytes[] =
            "\x01KARTOVIA KNE\r\n0010\r\n1000\x04\n}378137.0\r\x00\x00\x00\x00\x00\x00\x00\x00" "5\r\n6400000.\xc9\xc7"
            "52.314245\r\n640000635600752.314245\r\n6400000.0;\r\n6380002\xca\xcf" "14245\r\n8010\r\r\n";
        fault("kv_param_files", "own-axis-beyond-its-field.kne", std::string(bytes, sizeof bytes - 1));
    }
    fault("kv_param_files", "flattening-of-9-digits.kne",
          "\x01" + shell::settingsFileBytes(shell::kKNE, {"1000", "0010", "6378137.0", "123456789.5", "6378137.0",
                                                          "6356752.314245", "own source"}));
    fault("kv_param_files", "parameter-of-11-digits.knk",
          std::string("\x00", 1) + shell::settingsFileBytes(shell::kKNK, {"15", "02", "12.5", "0.0", "12345678901.25",
                                                                           "0.0", "0.9996", "", "", "", "-177.0", "6.0",
                                                                           "500000.0", "0.0", "0.9996", "0.0", "0.0",
                                                                           "0.0", "Mercator"}));
    fault("kv_param_files", "parameter-of-11-digits.knt",
          "\x02" + shell::settingsFileBytes(shell::kKNT, {"4", "1", "12345678901.25", "105.0", "414.0", "0.0", "0.0",
                                                          "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                                                          "0.0", "shift"}));
}

// KND files of the file-settings window: a whole one, a short one, one of the Windows program,
// one with texts beyond the fields' limits.
void kndSeeds() {
    const std::vector<std::string> whole = {
        "Pr\xc3\xbc" "fpunkte", "CSV", "F", "T", ";", "2", "1", "", "", "", "", "T", "F", "1", "T", "T", "ABC", "", "",
        "T", "F", "", "", "", "F", "T", "600000.0", "700000.0", "5000000.0", "6000000.0", "KML", "2", "T", "F", "F",
        " ", "F", "F", "T", "F", "F", "F", "F", "F", "T", "F"};
    seed("kv_knd_file", "whole.knd", kv::shell::settingsFileBytes(kv::shell::kKND, whole));
    seed("kv_knd_file", "short.knd",
         kv::shell::settingsFileBytes(kv::shell::kKND, std::vector<std::string>(whole.begin(), whole.begin() + 19)));
    std::vector<std::string> windows = whole;
    windows[0] = "Stra\xdf" "e \xe4";
    windows[1] = "XYZ";
    seed("kv_knd_file", "windows-1252.knd", kv::shell::settingsFileBytes(kv::shell::kKND, windows));
    std::vector<std::string> wide = whole;
    wide[5] = std::string(300, '9');
    wide[3] = "";
    wide.push_back("beyond the last line");
    seed("kv_knd_file", "wide-values.knd", kv::shell::settingsFileBytes(kv::shell::kKND, wide));
}

void batchSeeds(const fs::path& project) {
    seed("kv_batch_control", "sample", readFile(project / "resources" / "samples" / "kartovia.$$$"));
    seed("kv_batch_control", "patterns",
         "$input = $userpath/*.txt\r\n$OUTPUT = $USERPATH/out/*.*\r\n$RUN // go\r\n$INPUT = c.csv\r\n$RUN\r\n");
    seed("kv_batch_control", "chained", "$INPUT = a.txt\n$OUTPUT = b.txt\n$INPUT = b.txt\n$OUTPUT = a.txt\n$RUN\n");
    seed("kv_batch_control", "unusable",
         "$CONFIG =\r$FOO\r$INPUT = *.none\r$RUN\r$RANGEOFF\r$RANGEON\r$MINIMIZE\r$MAXIMIZE\r");
    seed("kv_batch_control", "rename-close",
         "$CONFIG = x.kna\n$INPUT = a.txt\n$RUN\n$BATCHRENAME = $APPPATH/kartovia.$$$\n$APPCLOSE\n");
    seed("kv_batch_control", "long-line", "$INPUT = " + std::string(70000, 'x') + "\n$RUN\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_fuzz_seeds <project folder>\n");
        return 2;
    }
    const fs::path project = argv[1];
    gFuzz = project / "fuzz";
    for (const char* folder : {"corpus", "faults"}) fs::remove_all(gFuzz / folder);
    const Scratch scratch;
    // The NTv2 conversion runs in the library attached to the catalogue beside it.
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    catalogueSeeds(project, scratch);
    ntv2Seeds(scratch);
    elevationSeeds();
    notationSeeds();
    profileSeeds();
    configSeeds(scratch);
    codepageSeeds();
    dbaseSeeds(scratch);
    filerunRecordSeeds(scratch);
    csvSeeds();
    languageSeeds();
    readlineSeeds();
    viewerCommandSeeds();
    filerunSeeds();
    filerunStreamSeeds();
    nmeaSeeds();
    shapeSeeds();
    geometrySeeds();
    settingsSeeds();
    paramFileSeeds();
    gpsSettingsSeeds();
    kndSeeds();
    batchSeeds(project);
    return 0;
}
