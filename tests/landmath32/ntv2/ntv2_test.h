// Helpers of the NTv2 tests: the library attached to the NTv2 test catalogue
// (tests/landmath32/fixtures/ntv2), grid files made by the tests (binary and ASCII, from
// one description), and the real grids that PROJ installs.
#pragma once

#include "frame/attach.h"
#include "frame/state.h"
#include "landmath32.h"
#include "lm_test.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace lmtest::ntv2 {

namespace ref {
constexpr int wgs84 = 10, etrs89 = 4, dhdn = 1, ch1903 = 8;
constexpr int betaSource = 162, betaTarget = 163, chSource = 214, chTarget = 215;
constexpr int ntfSource = 274, ntfTarget = 275, nzSource = 212, nzTarget = 213;
constexpr int fileSource = 20, fileTarget = 21;   // axes from the grid file
}  // namespace ref
constexpr int kDegrees = 6;

inline int lastError() { return lm::state().error.code; }

// One sub-grid: extent and spacing in degrees (longitudes east positive, westLon <
// eastLon); the node shifts in arc seconds (latitude north, longitude positive west, as
// the file stores them) as a function of the node's longitude and latitude in degrees.
struct SubGrid {
    std::string name = "GRID";
    std::string parent = "NONE";
    double south = 0, north = 1, westLon = 0, eastLon = 1, latInc = 0.5, lonInc = 0.5;
    std::function<std::pair<double, double>(double lon, double lat)> shift = [](double, double) {
        return std::pair<double, double>{0, 0};
    };
    int extraNodes = 0;   // node records beyond the grid's own (GS_COUNT grows by them)

    int columns() const { return static_cast<int>((eastLon - westLon) / lonInc + 0.5) + 1; }
    int rows() const { return static_cast<int>((north - south) / latInc + 0.5) + 1; }
    // Rows run from south to north, each from east to west.
    double nodeLon(int column) const { return eastLon - column * lonInc; }
    double nodeLat(int row) const { return south + row * latInc; }
};

struct GridFile {
    std::vector<SubGrid> grids;
    std::string unit = "SECONDS";
    std::string from = "FROM", to = "TO";
    double majorF = 6378137, minorF = 6356752.314, majorT = 6378137, minorT = 6356752.314;
};

inline void putRecord(std::string& out, const char* keyword, const void* value)
{
    out.append(keyword, 8);
    out.append(static_cast<const char*>(value), 8);
}
inline void putInt(std::string& out, const char* keyword, std::int32_t v)
{
    char b[8] = {};
    std::memcpy(b, &v, 4);
    putRecord(out, keyword, b);
}
inline void putReal(std::string& out, const char* keyword, double v) { putRecord(out, keyword, &v); }
inline void putText(std::string& out, const char* keyword, std::string v)
{
    v.resize(8, ' ');
    putRecord(out, keyword, v.data());
}

// The binary file of a description.
inline std::string gsbBytes(const GridFile& f)
{
    std::string out;
    putInt(out, "NUM_OREC", 11);
    putInt(out, "NUM_SREC", 11);
    putInt(out, "NUM_FILE", static_cast<std::int32_t>(f.grids.size()));
    putText(out, "GS_TYPE ", f.unit);
    putText(out, "VERSION ", "NTv2.0");
    putText(out, "SYSTEM_F", f.from);
    putText(out, "SYSTEM_T", f.to);
    putReal(out, "MAJOR_F ", f.majorF);
    putReal(out, "MINOR_F ", f.minorF);
    putReal(out, "MAJOR_T ", f.majorT);
    putReal(out, "MINOR_T ", f.minorT);
    for (const SubGrid& g : f.grids) {
        putText(out, "SUB_NAME", g.name);
        putText(out, "PARENT  ", g.parent);
        putText(out, "CREATED ", "01-01-24");
        putText(out, "UPDATED ", "02-01-24");
        putReal(out, "S_LAT   ", g.south * 3600);
        putReal(out, "N_LAT   ", g.north * 3600);
        putReal(out, "E_LONG  ", -g.eastLon * 3600);
        putReal(out, "W_LONG  ", -g.westLon * 3600);
        putReal(out, "LAT_INC ", g.latInc * 3600);
        putReal(out, "LONG_INC", g.lonInc * 3600);
        putInt(out, "GS_COUNT", g.rows() * g.columns() + g.extraNodes);
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.columns(); ++c) {
                const auto [dLat, dLon] = g.shift(g.nodeLon(c), g.nodeLat(r));
                const float node[4] = {static_cast<float>(dLat), static_cast<float>(dLon), 0.01f, 0.02f};
                out.append(reinterpret_cast<const char*>(node), sizeof node);
            }
        for (int i = 0; i < g.extraNodes; ++i)
            out.append(16, '\0');
    }
    putText(out, "END     ", "");
    return out;
}

inline std::string text(const char* fmt, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

// The ASCII file of a description (header values from column 9, node values in columns
// 1, 11, 21 and 31), lines ended by `eol`.
inline std::string gsaText(const GridFile& f, const std::string& eol = "\r\n")
{
    std::string out;
    auto line = [&](const std::string& l) { out += l + eol; };
    auto keyed = [&](const char* k, const std::string& v) { line(std::string(k, 8) + v); };
    keyed("NUM_OREC", " 11");
    keyed("NUM_SREC", " 11");
    keyed("NUM_FILE", " " + std::to_string(f.grids.size()));
    keyed("GS_TYPE ", f.unit);
    keyed("VERSION ", "NTv2.0");
    keyed("SYSTEM_F", f.from);
    keyed("SYSTEM_T", f.to);
    keyed("MAJOR_F ", text("%.3f", f.majorF));
    keyed("MINOR_F ", text("%.3f", f.minorF));
    keyed("MAJOR_T ", text("%.3f", f.majorT));
    keyed("MINOR_T ", text("%.3f", f.minorT));
    for (const SubGrid& g : f.grids) {
        keyed("SUB_NAME", g.name);
        keyed("PARENT  ", g.parent);
        keyed("CREATED ", "01-01-24");
        keyed("UPDATED ", "02-01-24");
        keyed("S_LAT   ", text("%.6f", g.south * 3600));
        keyed("N_LAT   ", text("%.6f", g.north * 3600));
        keyed("E_LONG  ", text("%.6f", -g.eastLon * 3600));
        keyed("W_LONG  ", text("%.6f", -g.westLon * 3600));
        keyed("LAT_INC ", text("%.6f", g.latInc * 3600));
        keyed("LONG_INC", text("%.6f", g.lonInc * 3600));
        keyed("GS_COUNT", " " + std::to_string(g.rows() * g.columns() + g.extraNodes));
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.columns(); ++c) {
                const auto [dLat, dLon] = g.shift(g.nodeLon(c), g.nodeLat(r));
                line(text("%10.6f", dLat) + text("%10.6f", dLon) + text("%10.6f", 0.01) + text("%10.6f", 0.02));
            }
        for (int i = 0; i < g.extraNodes; ++i)
            line("  0.000000  0.000000  0.000000  0.000000");
    }
    keyed("END     ", "");
    return out;
}

// The real grids of Debian's proj-data.
inline std::string realGrid(const std::string& name)
{
    const std::string path = "/usr/share/proj/" + name;
    return ::access(path.c_str(), R_OK) == 0 ? path : "";
}

class NtvTest : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(LM_FIXTURE_NTV2); }
    void TearDown() override { lm::detachLibrary(); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.dir() + name;
        writeFile(path, bytes);
        return path;
    }

    TempDir dir;
};

// A shift through the driver between two references in geographic degrees.
inline Outcome shift(double lon, double lat, int from, int to)
{
    return ex(lon, lat, {kDegrees, from}, {kDegrees, to});
}

}  // namespace lmtest::ntv2
