// Helpers of the catalogue content tests: the source tables and region tables as text, the
// EPSG codes named in the entries' sources, and PROJ as the oracle: its library answering
// through the test helper lm_proj_batch, a few processes that each take many requests.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace content {

// One block of a catalogue source table: kind ("system", "reference", ...), number, fields.
struct Block {
    std::string kind;
    int number = 0;
    std::map<std::string, std::string> fields;
    std::string where;   // table:line

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    std::string text(const std::string& key) const;
    double value(const std::string& key, double fallback = 0) const;
};

// Every block of every *.tbl file of a folder (list blocks carry number 0).
std::vector<Block> readTables(const std::string& folder);
std::map<int, Block> byNumber(const std::vector<Block>& blocks, const std::string& kind);

// Pair lists and reference lists of one region table (group -> list).
struct RegionTable {
    std::map<int, std::vector<std::pair<int, int>>> pairs;
    std::map<int, std::vector<int>> references;
};
RegionTable readRegionTable(const std::string& path);

// EPSG codes written as "EPSG:<digits>" in a text, in order.
std::vector<int> epsgCodes(const std::string& text);

// The PROJ objects that an entry's source names as its definition: the "EPSG:<digits>" and
// "ESRI:<digits>" written before the first parenthesis when the source begins with one of
// them; empty for any other source.
std::vector<std::string> definingIds(const Block& entry);

// True when PROJ's test helper lm_proj_batch runs (it is built where PROJ's library is
// installed).
bool projAvailable();

// PROJ's view of an EPSG object, as projinfo -o PROJ shows it: its PROJ string (joined to
// one line) and the bounding box of its area of use (west, south, east, north).
struct ProjDefinition {
    std::string proj;
    std::array<double, 4> bbox{};
    bool hasBox = false;
};
// id: "EPSG:<code>" or "ESRI:<code>"; kind: "crs" or "operation". Results are cached per process.
std::optional<ProjDefinition> projDefinition(const std::string& id, const std::string& kind);
// Runs fn(0) ... fn(count - 1) on one thread per core (at least two; the comparisons wait
// mostly for PROJ's helper processes).
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& fn);
// Fetches many definitions at once, several helper processes in parallel.
void prefetch(const std::vector<std::pair<std::string, std::string>>& objects);

// A CRS string made fit for cct: +towgs84, +nadgrids, +type=crs, +no_defs and the unit
// (+units, +to_meter) removed, so that the output is in metres as in the catalogue (PROJ's
// false origins are in metres whatever the unit); a +datum replaced by its ellipsoid; the
// +axis value taken out (so the output is PROJ's plain east/north order) and returned
// through `axis` (empty when none).
std::string forCct(const std::string& crs, std::string* axis = nullptr);
// The value of "+key=" in a PROJ string, or nullopt.
std::optional<std::string> projValue(const std::string& proj, const std::string& key);

// The points (x y per point, z = t = 0) through a PROJ pipeline as cct runs it; the first
// two output values of each point; nullopt when PROJ fails or an output is not a finite
// number.
std::optional<std::vector<std::pair<double, double>>> cct(const std::string& pipeline,
                                                           const std::vector<std::pair<double, double>>& in);

// n x n points spread over the rectangle, 5 % away from its borders.
std::vector<std::pair<double, double>> grid(double west, double east, double south, double north, int n);
// n x n points spread over the rectangle from border to border.
std::vector<std::pair<double, double>> gridToBorders(double west, double east, double south, double north, int n);

// The zone of a zoned system that a single-zone EPSG CRS stands for, and whether its false
// easting carries the zone prefix; nullopt when the CRS is not one of the system's zones.
struct ZoneOfCrs {
    int zone = 0;
    bool prefix = false;
};
std::optional<ZoneOfCrs> zoneOfCrs(const std::string& proj, double firstMeridian, double width, double falseEasting);

// The PROJ string of a catalogue system built from its type and parameters (p1 ... p8, degrees
// and metres as in the tables), for a zoned system in one zone with or without prefix.
// nullopt when PROJ has no equivalent of the type. The output is PROJ's east/north
// (for Krovak: the negative westing and southing).
std::optional<std::string> projOfSystem(int type, const std::vector<double>& p, double a, double b, int zone = 0,
                                        bool prefix = false);

// Ellipsoid axes in PROJ terms.
std::string ellipsoidArgs(double a, double b);

// The semi-axes of a reference system entry (a with b or invf).
struct Axes {
    double a = 0, b = 0;
};
Axes axesOf(const Block& reference);
// A PROJ string with its ellipsoid (and datum) replaced by semi-axes a and b.
std::string onEllipsoid(const std::string& proj, double a, double b);

}  // namespace content
