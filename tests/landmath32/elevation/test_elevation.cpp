// Elevation tiles: nearest cells of binary 3- and 30-arc-second tiles against GDAL
// reading the same files, bilinear interpolation, the stored no-height values, the
// tile names and their search, the list of eight open tiles, the conversion of ESRI
// ASCII grids (checked against GDAL's reader of the grid) and its failures. Tiles are
// sparse files holding the few cells a test reads.
#include "elevation/elev03_tiles.h"
#include "elevation/elev30_tiles.h"
#include "frame/pump.h"
#include "landmath32.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace lmtest;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kTile03Bytes = 72000000;

// A cell of a tile file: row from the north, column from the west.
struct Cell {
    int row, column;
    int value;
};

// A sparse file of `size` bytes with 16-bit little-endian values at the cells of rows
// `width` values long.
void sparseTile(const fs::path& file, std::uint64_t size, int width, std::initializer_list<Cell> cells)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    for (const Cell& c : cells) {
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(c.value));
        const unsigned char bytes[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
        const auto offset = (static_cast<std::uint64_t>(c.row) * static_cast<std::uint64_t>(width) +
                             static_cast<std::uint64_t>(c.column)) * 2;
        ASSERT_EQ(::pwrite(fd, bytes, 2, static_cast<off_t>(offset)), 2);
    }
    ::close(fd);
}

void tile03(const fs::path& file, std::initializer_list<Cell> cells) { sparseTile(file, kTile03Bytes, 6000, cells); }

// The centre of a cell of 3-second tile (c, r) and of a 30-second tile by its west and
// north edges.
struct Position {
    double lon, lat;
};
Position centre03(int c, int r, int row, int column)
{
    return {-180 + 5.0 * (c - 1) + (column + 0.5) / 1200, 60 - 5.0 * (r - 1) - (row + 0.5) / 1200};
}
Position centre30(double west, double north, int row, int column)
{
    return {west + (column + 0.5) / 120, north - (row + 0.5) / 120};
}

struct Height {
    int rc = -1;
    int error = 0;
    short h = -1;
};

Height elevation(int (*f)(double, double, int, short*), double lon, double lat, int interpolate = 0)
{
    Height r;
    r.rc = f(lon, lat, interpolate, &r.h);
    r.error = r.rc ? 0 : lm::state().error.code;
    return r;
}
Height e03(Position p, int interpolate = 0) { return elevation(getelevation03, p.lon, p.lat, interpolate); }
Height e30(Position p, int interpolate = 0) { return elevation(getelevation30, p.lon, p.lat, interpolate); }

std::string gdalLocationInfo()
{
    for (const char* p : {"/usr/bin/gdallocationinfo", "/usr/local/bin/gdallocationinfo"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

// gdallocationinfo with the lines of `input` on its standard input; its output lines.
std::vector<std::string> gdal(const std::vector<std::string>& args, const std::string& input)
{
    TempDir capture;
    writeFile(capture.path() / "in", input);
    const std::string outPath = capture.dir() + "out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (capture.dir() + "in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv{gdalLocationInfo()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    std::vector<std::string> lines;
    if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::istringstream out(readFile(outPath));
        for (std::string line; std::getline(out, line);)
            lines.push_back(line);
    }
    posix_spawn_file_actions_destroy(&actions);
    return lines;
}

// A VRT that describes a raw tile file of 16-bit little-endian rows for GDAL.
void rawVrt(const fs::path& vrt, const fs::path& tile, int width, int rows, double west, double north, double cell)
{
    std::ostringstream x;
    x.precision(17);
    x << "<VRTDataset rasterXSize=\"" << width << "\" rasterYSize=\"" << rows << "\">\n"
      << "  <GeoTransform>" << west << ", " << cell << ", 0, " << north << ", 0, " << -cell << "</GeoTransform>\n"
      << "  <VRTRasterBand dataType=\"Int16\" band=\"1\" subClass=\"VRTRawRasterBand\">\n"
      << "    <SourceFilename relativeToVRT=\"0\">" << tile.string() << "</SourceFilename>\n"
      << "    <ImageOffset>0</ImageOffset><PixelOffset>2</PixelOffset><LineOffset>" << 2 * width
      << "</LineOffset><ByteOrder>LSB</ByteOrder>\n"
      << "  </VRTRasterBand>\n</VRTDataset>\n";
    writeFile(vrt, x.str());
}

class Elevation : public TransformTest {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        setelev03datapath(tiles.dir().c_str());
        setelev30datapath(tiles.dir().c_str());
    }
    // A fresh library: the tile managers are created anew.
    void reattach()
    {
        lm::detachLibrary();
        lm::attachLibrary(transformFixture().c_str());
        setelev03datapath(tiles.dir().c_str());
        setelev30datapath(tiles.dir().c_str());
    }
    lm::Elev03Tiles& manager03() { return *lm::elev03Tiles(); }

    TempDir tiles;
};

TEST_F(Elevation, NearestCellsOfA3SecondTileAgreeWithGdal)
{
    // Tile 38/3: 5 to 10 degrees east, 45 to 50 degrees north.
    const fs::path file = tiles.path() / "SRTM_38_03";
    tile03(file, {{0, 0, 1111}, {0, 5999, 2222}, {5999, 0, -333}, {5999, 5999, 4444}, {1234, 4321, 1234}, {1, 0, 8848},
                  {2999, 3000, -12}});
    const struct {
        int row, column;
        int height;
    } rows[] = {{0, 0, 1111}, {0, 5999, 2222}, {5999, 0, -333}, {5999, 5999, 4444}, {1234, 4321, 1234},
                {1, 0, 8848}, {2999, 3000, -12}, {2999, 2999, 0}, {17, 4000, 0}};
    std::ostringstream input;
    input.precision(17);
    for (const auto& r : rows) {
        const Position p = centre03(38, 3, r.row, r.column);
        input << p.lon << ' ' << p.lat << '\n';
        const Height h = e03(p);
        EXPECT_EQ(h.rc, 1) << "row " << r.row << " column " << r.column << " error " << h.error;
        EXPECT_EQ(h.h, r.height) << "row " << r.row << " column " << r.column;
    }
    if (gdalLocationInfo().empty())
        GTEST_SKIP() << "gdallocationinfo is not installed (Debian package gdal-bin); GDAL comparison skipped";
    TempDir vrtDir;
    rawVrt(vrtDir.path() / "tile.vrt", file, 6000, 6000, 5, 50, 1.0 / 1200);
    const auto values = gdal({"-valonly", "-geoloc", (vrtDir.path() / "tile.vrt").string()}, input.str());
    ASSERT_EQ(values.size(), std::size(rows)) << "gdallocationinfo failed";
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::stoi(values[i]), e03(centre03(38, 3, rows[i].row, rows[i].column)).h) << "row " << i;
}

TEST_F(Elevation, NearestCellsOfA30SecondTileAgreeWithGdal)
{
    // Tile F: 90 degrees west to 0, the equator to 50 degrees north, 6000 rows.
    const fs::path file = tiles.path() / "F10G";
    sparseTile(file, 6000ull * 10800 * 2, 10800,
               {{0, 0, 3000}, {0, 10799, 1500}, {5999, 0, 7}, {5999, 10799, -500}, {2500, 6000, 321}, {2501, 6000, -2}});
    const struct {
        int row, column;
        int height;
    } rows[] = {{0, 0, 3000}, {0, 10799, 1500}, {5999, 0, 7}, {5999, 10799, 0}, {2500, 6000, 321}, {2501, 6000, -2}};
    std::ostringstream input;
    input.precision(17);
    for (const auto& r : rows) {
        const Position p = centre30(-90, 50, r.row, r.column);
        input << p.lon << ' ' << p.lat << '\n';
        const Height h = e30(p);
        EXPECT_EQ(h.rc, 1) << "row " << r.row << " column " << r.column << " error " << h.error;
        EXPECT_EQ(h.h, r.height) << "row " << r.row << " column " << r.column;
    }
    if (gdalLocationInfo().empty())
        GTEST_SKIP() << "gdallocationinfo is not installed (Debian package gdal-bin); GDAL comparison skipped";
    TempDir vrtDir;
    rawVrt(vrtDir.path() / "tile.vrt", file, 10800, 6000, -90, 50, 1.0 / 120);
    const auto values = gdal({"-valonly", "-geoloc", (vrtDir.path() / "tile.vrt").string()}, input.str());
    ASSERT_EQ(values.size(), std::size(rows)) << "gdallocationinfo failed";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int stored = std::stoi(values[i]);
        EXPECT_EQ(stored == -500 ? 0 : stored, rows[i].height) << "row " << i;
    }
}

TEST_F(Elevation, BilinearInterpolation)
{
    // Base cell (x0, y0) at row 100, column 200 of tile 38/3: x0 = 222200, y0 = 167899.
    tile03(tiles.path() / "SRTM_38_03", {{100, 200, 100}, {99, 200, 200}, {99, 201, 400}, {100, 201, 300},
                                         {100, 300, 0}, {99, 300, 1}, {99, 301, 1}, {100, 301, 0},
                                         {100, 400, -1}, {99, 400, 0}, {99, 401, 0}, {100, 401, -1}});
    // Positions from seconds: c = 3 x0 + 3 fx, d = 3 y0 + 3 fy.
    auto at = [](double x, double y) { return Position{(3 * x - 648000) / 3600, (3 * y - 324000) / 3600}; };
    const struct {
        Position p;
        int height;
    } rows[] = {
        {at(222200, 167899), 100},                 // on the base cell
        {at(222200.25, 167899.5), 200},            // west 150, east 350
        {at(222200 + 1.0 / 3, 167899 + 2.0 / 3), 233},
        {at(222300, 167899.5), 1},                 // 0.5 rounds up
        {at(222400, 167899.5), 0},                 // -0.5 rounds up too
    };
    for (const auto& r : rows) {
        const Height h = e03(r.p, 1);
        EXPECT_EQ(h.rc, 1) << r.p.lon << " " << r.p.lat << " error " << h.error;
        EXPECT_EQ(h.h, r.height) << r.p.lon << " " << r.p.lat;
    }
}

TEST_F(Elevation, Bilinear30Seconds)
{
    // Tile G (0 to 90 degrees east, the equator to 50 north); the samples lie at the
    // cell centres, and positions count in whole seconds (truncated).
    sparseTile(tiles.path() / "G10G", 6000ull * 10800 * 2, 10800, {{2500, 6000, 10}, {2499, 6000, 20}, {2499, 6001, 40},
                                                                   {2500, 6001, 30}});
    const Position base = centre30(0, 50, 2500, 6000);
    const struct {
        double dlon, dlat;   // [arc seconds] from the centre of the base cell
        int height;
    } rows[] = {{0.2, 0.2, 10}, {15.2, 15.2, 25}, {0.2, 15.2, 15}, {7.7, 0.2, 15}, {9.2, 0.9, 16}};
    for (const auto& r : rows) {
        const Height h = e30({base.lon + r.dlon / 3600, base.lat + r.dlat / 3600}, 1);
        EXPECT_EQ(h.rc, 1) << r.dlon << " " << r.dlat << " error " << h.error;
        EXPECT_EQ(h.h, r.height) << r.dlon << " " << r.dlat;
    }
}

TEST_F(Elevation, NoHeightValues)
{
    tile03(tiles.path() / "SRTM_38_03", {{10, 10, -9999}, {10, 11, 9999}});
    const Height zero = e03(centre03(38, 3, 10, 10));
    EXPECT_EQ(zero.rc, 1);
    EXPECT_EQ(zero.h, 0) << "a stored -9999 reads as 0";
    // A stored 9999 is no height: a failure with an error to report.
    const Height none = e03(centre03(38, 3, 10, 11));
    EXPECT_EQ(none.rc, 0);
    EXPECT_EQ(none.h, 9999);
    EXPECT_EQ(none.error, 20);
    const Height interpolated = e03(centre03(38, 3, 10, 10), 1);
    EXPECT_EQ(interpolated.rc, 0) << "the neighbour east holds 9999";
    EXPECT_EQ(interpolated.h, 9999);
}

TEST_F(Elevation, PositionsOutsideTheSets)
{
    const double nan = std::nan("");
    const struct {
        double lon, lat;
        int error03, error30;
    } rows[] = {
        {181, 10, 1, 1}, {-180.001, 10, 1, 1}, {nan, 10, 1, 1}, {10, 60.5, 2, 19},
        {10, -60.001, 2, 19}, {10, 90.5, 2, 2}, {10, nan, 2, 2}, {181, 91, 1, 1},
    };
    for (const auto& r : rows) {
        for (int interpolate : {0, 1}) {
            const Height a = elevation(getelevation03, r.lon, r.lat, interpolate);
            EXPECT_EQ(a.rc, 0) << r.lon << " " << r.lat;
            EXPECT_EQ(a.error, r.error03) << r.lon << " " << r.lat;
            EXPECT_EQ(a.h, 9999);
            const Height b = elevation(getelevation30, r.lon, r.lat, interpolate);
            EXPECT_EQ(b.error, r.error30) << r.lon << " " << r.lat << " (no 30-second tiles here)";
        }
    }
}

TEST_F(Elevation, PolarRowsWithoutTiles)
{
    const struct {
        double lat;
        int height;
    } rows[] = {{-90, 2777}, {-89.996, 2777}, {90, 0}, {89.996, 0}};
    for (const auto& r : rows)
        for (int interpolate : {0, 1}) {
            const Height h = elevation(getelevation30, 10, r.lat, interpolate);
            EXPECT_EQ(h.rc, 1) << r.lat << " interpolate " << interpolate;
            EXPECT_EQ(h.h, r.height) << r.lat << " interpolate " << interpolate;
        }
}

TEST_F(Elevation, The33LookUpFallsBackToThe30SecondSet)
{
    // Tile C: 0 to 90 degrees east, 50 to 90 degrees north, 4800 rows.
    sparseTile(tiles.path() / "C10G", 4800ull * 10800 * 2, 10800, {{3540, 600, 123}});
    const Position p = centre30(0, 90, 3540, 600);   // 5.004 east, 60.496 north
    const Height h03 = e03(p);
    EXPECT_EQ(h03.error, 2);
    const Height h = elevation(getelevation33, p.lon, p.lat, 0);
    EXPECT_EQ(h.rc, 1);
    EXPECT_EQ(h.h, 123);
    EXPECT_EQ(lm::state().error.code, 0) << "the 3-second error was reset";
    // Where the 30-second set fails too, its error decides.
    const Height none = elevation(getelevation33, 100, 10, 0);
    EXPECT_EQ(none.rc, 0);
    EXPECT_EQ(none.error, 19);
    EXPECT_EQ(none.h, 9999);
}

TEST_F(Elevation, BilinearAtSixtyNorthFails)
{
    // Tile 38/1 holds 55 to 60 degrees north.
    tile03(tiles.path() / "SRTM_38_01", {{0, 0, 500}, {0, 1, 500}});
    const Height nearest = e03({5 + 0.5 / 1200, 60});
    EXPECT_EQ(nearest.rc, 1);
    EXPECT_EQ(nearest.h, 500);
    for (const double lat : {60.0, 60 - 0.5 / 1200}) {
        // No tile holds the row above, nor at exactly 60 degrees the base row.
        const Height h = e03({5 + 0.5 / 1200, lat}, 1);
        EXPECT_EQ(h.rc, 0) << lat;
        EXPECT_EQ(h.error, 19) << lat;
        EXPECT_EQ(h.h, 9999) << lat;
    }
}

TEST_F(Elevation, TileNames)
{
    // The Z name, any case, and the SRTM name before it.
    tile03(tiles.path() / "Z_38_3", {{5, 5, 10}});
    tile03(tiles.path() / "srtm_39_03", {{5, 5, 20}});
    tile03(tiles.path() / "SRTM_40_03", {{5, 5, 30}});
    tile03(tiles.path() / "Z_40_3", {{5, 5, 31}});
    EXPECT_EQ(e03(centre03(38, 3, 5, 5)).h, 10);
    EXPECT_EQ(e03(centre03(39, 3, 5, 5)).h, 20);
    EXPECT_EQ(e03(centre03(40, 3, 5, 5)).h, 30);
    EXPECT_EQ(lm::Elev03Tiles::srtmName(1, 1), "SRTM_01_01");
    EXPECT_EQ(lm::Elev03Tiles::zName(72, 24), "Z_72_24");
    // Longitude 180 is the first column again; -180 too.
    tile03(tiles.path() / "SRTM_01_05", {{0, 0, 77}});
    EXPECT_EQ(e03({180, 40 - 0.5 / 1200}).h, 77);
    EXPECT_EQ(e03({-180, 40 - 0.5 / 1200}).h, 77);
}

TEST_F(Elevation, MissingTilesStayMissing)
{
    const Position p = centre03(38, 3, 5, 5);
    const Height missing = e03(p);
    EXPECT_EQ(missing.rc, 0);
    EXPECT_EQ(missing.error, 19);
    EXPECT_EQ(missing.h, 9999);
    // Found missing once, it is not looked for again until the library is loaded anew.
    tile03(tiles.path() / "SRTM_38_03", {{5, 5, 42}});
    EXPECT_EQ(e03(p).error, 19);
    reattach();
    EXPECT_EQ(e03(p).h, 42);
}

TEST_F(Elevation, EightTilesStayOpen)
{
    for (int c = 1; c <= 9; ++c)
        tile03(tiles.path() / lm::Elev03Tiles::srtmName(c, 10), {{0, 0, 100 + c}});
    for (int c = 1; c <= 8; ++c)
        ASSERT_EQ(e03(centre03(c, 10, 0, 0)).h, 100 + c);
    EXPECT_EQ(manager03().openCount(), 8u);
    // An open tile reads from its open file even when the name is gone.
    const fs::path first = tiles.path() / lm::Elev03Tiles::srtmName(1, 10);
    fs::rename(first, tiles.path() / "away");
    EXPECT_EQ(e03(centre03(1, 10, 0, 0)).h, 101);
    // The ninth closes the first one opened; it is looked for again (and is missing now).
    EXPECT_EQ(e03(centre03(9, 10, 0, 0)).h, 109);
    EXPECT_EQ(manager03().openCount(), 8u);
    EXPECT_EQ(e03(centre03(2, 10, 0, 0)).h, 102) << "the second stays open";
    EXPECT_EQ(e03(centre03(1, 10, 0, 0)).error, 19);
}

TEST_F(Elevation, ATileThatFailsAReadIsLookedForAgainOncePushedOut)
{
    const fs::path file = tiles.path() / "SRTM_38_03";
    tile03(file, {{5999, 5999, 9}});
    const Position p = centre03(38, 3, 5999, 5999);
    ASSERT_EQ(e03(p).h, 9);
    fs::resize_file(file, 1000);
    const Height broken = e03(p);
    EXPECT_EQ(broken.rc, 0);
    EXPECT_EQ(broken.error, 20);
    EXPECT_EQ(e03(p).error, 19) << "missing now";
    tile03(file, {{5999, 5999, 9}});
    for (int c = 1; c <= 8; ++c)
        tile03(tiles.path() / lm::Elev03Tiles::srtmName(c, 10), {{0, 0, 1}});
    for (int c = 1; c <= 8; ++c)
        ASSERT_EQ(e03(centre03(c, 10, 0, 0)).h, 1);
    EXPECT_EQ(e03(p).h, 9) << "pushed out of the list, it is opened again";
}

TEST_F(Elevation, DataPathsGetTheirSeparator)
{
    TempDir other;
    tile03(other.path() / "SRTM_38_03", {{5, 5, 55}});
    EXPECT_EQ(setelev03datapath(other.path().string().c_str()), 1);   // without "/"
    EXPECT_EQ(manager03().directory(), other.dir());
    EXPECT_EQ(e03(centre03(38, 3, 5, 5)).h, 55);
    EXPECT_EQ(setelev03datapath(nullptr), 1);
    EXPECT_EQ(manager03().directory(), other.dir()) << "no path leaves the directory alone";
    // The managers start in the library's directory.
    reattach();
    lm::detachLibrary();
    lm::attachLibrary(transformFixture().c_str());
    EXPECT_EQ(manager03().directory(), transformFixture());
}

TEST_F(Elevation, VersionsOfA30SecondTile)
{
    EXPECT_EQ(lm::Elev30Tiles::versionValue("A10G"), 10);
    EXPECT_EQ(lm::Elev30Tiles::versionValue("A11B"), 111);
    EXPECT_EQ(lm::Elev30Tiles::versionValue("A11b"), 11);
    const Position p = centre30(-180, 90, 100, 100);   // tile A
    {
        TempDir dir;
        sparseTile(dir.path() / "A10G", 4800ull * 10800 * 2, 10800, {{100, 100, 10}});
        sparseTile(dir.path() / "A11G", 4800ull * 10800 * 2, 10800, {{100, 100, 11}});
        setelev30datapath(dir.dir().c_str());
        EXPECT_EQ(e30(p).h, 11);
    }
    reattach();
    {
        TempDir dir;
        sparseTile(dir.path() / "A11G", 4800ull * 10800 * 2, 10800, {{100, 100, 11}});
        sparseTile(dir.path() / "a10b", 4800ull * 10800 * 2, 10800, {{100, 100, 110}});
        sparseTile(dir.path() / "A10B", 4800ull * 10800 * 2, 10800, {{100, 100, 110}});
        sparseTile(dir.path() / "A10G.zip", 100, 10, {});
        setelev30datapath(dir.dir().c_str());
        EXPECT_EQ(e30(p).h, 110);
    }
}

TEST_F(Elevation, MissingHeightPointer)
{
    EXPECT_EQ(getelevation03(10, 10, 0, nullptr), 0);
    EXPECT_EQ(lm::state().error.code, 103);
    EXPECT_EQ(getelevation30(10, 10, 0, nullptr), 0);
    EXPECT_EQ(getelevation33(10, 10, 0, nullptr), 0);
}

// An ESRI ASCII grid of 6001 x 6001 values in the layout of the 3-second tiles.
// Its first row and column hold values that must be dropped; cell (row, column) of the
// south-east block carries `value` in the text `text` when listed.
struct AsciiCell {
    int row, column;   // of the south-east 6000 x 6000 block
    const char* text;
};

void asciiTile(const fs::path& file, std::initializer_list<AsciiCell> cells)
{
    std::ofstream out(file, std::ios::binary);
    out << "ncols        6001\r\nnrows        6001\r\nxllcorner    4.999583333333\r\n"
           "yllcorner    44.999583333333\r\ncellsize     0.000833333333\r\nNODATA_value -9999\r\n";
    std::string dropped = "5", plain = "6";
    for (int i = 0; i < 6000; ++i) {
        dropped += " 5";
        plain += " 0";
    }
    out << dropped << "\r\n";
    for (int r = 0; r < 6000; ++r) {
        bool special = false;
        for (const AsciiCell& cell : cells)
            special = special || cell.row == r;
        if (!special) {
            out << plain << "\r\n";
            continue;
        }
        std::string line = "6";
        for (int c = 0; c < 6000; ++c) {
            const char* text = "0";
            for (const AsciiCell& cell : cells)
                if (cell.row == r && cell.column == c)
                    text = cell.text;
            line += ' ';
            line += text;
        }
        out << line << "\r\n";
    }
}

int storedValue(const fs::path& binary, int row, int column)
{
    std::ifstream in(binary, std::ios::binary);
    in.seekg((static_cast<std::streamoff>(row) * 6000 + column) * 2);
    unsigned char b[2] = {0, 0};
    in.read(reinterpret_cast<char*>(b), 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

TEST_F(Elevation, AsciiTileConvertedOnFirstUse)
{
    const fs::path ascii = tiles.path() / "srtm_38_03.asc";
    asciiTile(ascii, {{0, 0, "1111"}, {5999, 5999, "-42"}, {2000, 3000, "777.6"}, {10, 10, "-9999"}, {0, 5999, "32767"},
                      {5999, 0, "-32768"}});
    static int dispatched = 0;
    dispatched = 0;
    lm::setEventDispatcher([] { ++dispatched; });
    seteventloop(1);
    const Height first = e03(centre03(38, 3, 0, 0));
    seteventloop(0);
    lm::setEventDispatcher(nullptr);
    ASSERT_EQ(first.rc, 1) << "error " << first.error;
    EXPECT_EQ(first.h, 1111);
    EXPECT_GE(dispatched, 50) << "the conversion pumps events between rows";
    const fs::path binary = tiles.path() / "SRTM_38_03";
    ASSERT_TRUE(fs::exists(binary));
    EXPECT_EQ(fs::file_size(binary), kTile03Bytes);
    const struct {
        int row, column, stored, height;
    } rows[] = {
        {0, 0, 1111, 1111},  {5999, 5999, -42, -42}, {2000, 3000, 777, 777}, {10, 10, -9999, 0},
        {0, 5999, 32767, 32767}, {5999, 0, -32768, -32768}, {1, 1, 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(storedValue(binary, r.row, r.column), r.stored) << "row " << r.row << " column " << r.column;
        EXPECT_EQ(e03(centre03(38, 3, r.row, r.column)).h, r.height) << "row " << r.row << " column " << r.column;
    }
    if (!gdalLocationInfo().empty()) {
        // GDAL's reader of the grid: pixel (column + 1, row + 1) of the full grid. The
        // rows near the top suffice (GDAL reads down to the last row asked for), and a
        // given data type spares it a scan of the whole file.
        std::ostringstream input;
        std::vector<int> probed;
        for (std::size_t i = 0; i < std::size(rows); ++i)
            if (rows[i].row <= 2000) {
                input << rows[i].column + 1 << ' ' << rows[i].row + 1 << '\n';
                probed.push_back(rows[i].stored);
            }
        const auto values = gdal({"--config", "AAIGRID_DATATYPE", "Float64", "-valonly", ascii.string()}, input.str());
        ASSERT_EQ(values.size(), probed.size()) << "gdallocationinfo failed";
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(static_cast<int>(std::trunc(std::stod(values[i]))), probed[i]) << "probe " << i;
    }
    // Later look-ups, also of a library loaded anew, open the binary file.
    fs::remove(ascii);
    reattach();
    EXPECT_EQ(e03(centre03(38, 3, 5999, 5999)).h, -42);
}

TEST_F(Elevation, ConversionFailuresLeaveNothingBehind)
{
    const std::string header = "ncols 6000\nnrows 6000\nxllcorner 5\nyllcorner 45\ncellsize 0.000833333\nNODATA_value -9999\n";
    std::string fullRow;
    for (int i = 0; i < 6000; ++i)
        fullRow += "1 ";
    const struct {
        const char* name;
        std::string content;
        int error;
    } rows[] = {
        {"no rows", header, 20},
        {"three rows", header + fullRow + "\n" + fullRow + "\n" + fullRow + "\n", 20},
        {"a short row", header + "1 2 3\n", 20},
        {"no header", "", 20},
        {"a header without numbers", "ncols many\nnrows 6000\n", 20},
        // Numbers beyond 32 bits must not wrap around to a usable size (4294973296 is
        // 2^32 + 6000, -4294961296 is 6000 - 2^32).
        {"a column count beyond 32 bits", "ncols 4294973296\nnrows 6000\n" + header.substr(header.find("xll")), 19},
        {"a row count beyond 32 bits", "ncols 6000\nnrows -4294961296\n" + header.substr(header.find("xll")), 19},
        {"a column count just beyond 31 bits", "ncols 2147483648\nnrows 6000\n" + header.substr(header.find("xll")), 19},
        {"a row too long", header + std::string(60000, '1') + "\n", 20},
    };
    for (const auto& r : rows) {
        TempDir dir;
        writeFile(dir.path() / "tile.asc", r.content);
        // A binary tile present before stays as it was.
        writeFile(dir.path() / "tile", "previous");
        EXPECT_EQ(convelev03ascii2bin((dir.dir() + "tile.asc").c_str()), 0) << r.name;
        EXPECT_EQ(lm::state().error.code, r.error) << r.name;
        EXPECT_EQ(readFile(dir.path() / "tile"), "previous") << r.name;
        int entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 2) << r.name << ": no partial output";
    }
    TempDir dir;
    EXPECT_EQ(convelev03ascii2bin((dir.dir() + "absent.asc").c_str()), 0);
    EXPECT_EQ(lm::state().error.code, 19);
    EXPECT_EQ(convelev03ascii2bin(nullptr), 0);
    EXPECT_EQ(lm::state().error.code, 19);
    // Only a "." of the file name counts: a folder's must not cut the path.
    fs::create_directory(dir.path() / "grids.v1");
    writeFile(dir.path() / "grids.v1" / "tile", header);
    EXPECT_EQ(convelev03ascii2bin((dir.dir() + "grids.v1/tile").c_str()), 0);
    EXPECT_EQ(lm::state().error.code, 19);
    EXPECT_FALSE(fs::exists(dir.path() / "grids")) << "nothing created beside the folder";
    if (::geteuid() != 0) {
        fs::create_directory(dir.path() / "readonly");
        writeFile(dir.path() / "readonly" / "tile.asc", header);
        fs::permissions(dir.path() / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(convelev03ascii2bin((dir.dir() + "readonly/tile.asc").c_str()), 0);
        EXPECT_EQ(lm::state().error.code, 28);
        fs::permissions(dir.path() / "readonly", fs::perms::owner_all);
    }
}

TEST_F(Elevation, OnlyRegularFilesAreReadAndNoneIsWaitedFor)
{
    // A FIFO without a writer, a folder and a device given as the ASCII grid, each
    // refused as a file that cannot be read.
    TempDir dir;
    EXPECT_TRUE(returnsWithoutAWriter(dir.path() / "pipe.asc", [&] {
        EXPECT_EQ(convelev03ascii2bin((dir.dir() + "pipe.asc").c_str()), 0);
        EXPECT_EQ(lm::state().error.code, 19);
    }));
    fs::create_directory(dir.path() / "folder.asc");
    EXPECT_EQ(convelev03ascii2bin((dir.dir() + "folder.asc").c_str()), 0);
    EXPECT_EQ(lm::state().error.code, 19);
    fs::create_symlink("/dev/null", dir.path() / "null.asc");
    EXPECT_EQ(convelev03ascii2bin((dir.dir() + "null.asc").c_str()), 0);
    EXPECT_EQ(lm::state().error.code, 19);
    for (const char* name : {"pipe", "folder", "null"})
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    // Tiles under the names the look-ups try: the binary tile and its ASCII grid as
    // FIFOs, a folder as the 30-second tile.
    EXPECT_TRUE(returnsWithoutAWriter(tiles.path() / "SRTM_38_03", [&] {
        ::mkfifo((tiles.path() / "SRTM_38_03.asc").c_str(), 0600);
        const Height h = e03(centre03(38, 3, 5, 5));
        EXPECT_EQ(h.rc, 0);
        EXPECT_EQ(h.error, 19);
    }));
    fs::create_directory(tiles.path() / "A10G");
    const Height a = e30(centre30(-180, 90, 100, 100));
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.error, 19);
}

TEST_F(Elevation, AFailedConversionMakesTheTileMissing)
{
    writeFile(tiles.path() / "SRTM_38_03.ASC", "ncols 6000\nnrows 6000\n1\n2\n3\n4\n5 5 5\n");
    const Height h = e03(centre03(38, 3, 0, 0));
    EXPECT_EQ(h.rc, 0);
    EXPECT_EQ(h.error, 20) << "the conversion's error";
    EXPECT_FALSE(fs::exists(tiles.path() / "SRTM_38_03"));
    EXPECT_EQ(e03(centre03(38, 3, 0, 0)).error, 19);
}

}  // namespace
